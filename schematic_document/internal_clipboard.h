// Copy and paste of schematic items through the program's internal clipboard (the shared row storage
// of layout_document/internal_clipboard.h). A copy keeps a detached record of every selected item with
// its entry links; a paste adds fresh copies to the live sheet and re-points wire ends and group links
// at the new slots. Wires whose end nodes were not copied get made-up corners, whose source numbers
// are negative so that no slot of any sheet can be mistaken for one. Owns no state.
#pragma once

#include <cstdint>

namespace wiremill {

// Replaces the clipboard by the selection: nodes first, then the other items in selection order, each
// wire right after the corners made for its unselected ends.
void CopySelectionToClipboard();
// Appends one row for the entry with a detached copy of its record.
void CopyItemToClipboard(int32_t slot);
// Adds the clipboard's items so that the middle of their bounds lands near (x, y) mils, the offset
// snapped to the grid; selects them. Every addition and link is recorded in the open undo step.
void PasteClipboardIntoLayout(int32_t x, int32_t y);

}  // namespace wiremill
