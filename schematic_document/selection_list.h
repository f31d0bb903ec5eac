// The live sheet's selection list: the slots of the selected entries in the order they were selected,
// kept in step with the entries' selected flags. Owns the list; changed only through the procedures
// here. Removed rows hold -1 and are not compacted.
#pragma once

#include <cstdint>

#include "layout_document/selection_list.h"

namespace wiremill {

const SelectionList& Selection();

// Start-up: an empty list without storage.
void InitSelection();
// Appends one entry: nothing when it is selected already or is the page border's fixed vertex.
// Sets its flag and adds its bounds to the dirty rectangle.
void AddEntryToSelection(int32_t slot);
// Deselects every listed entry and empties the list; the capacity stays.
void ClearSelection();
// The list from the entries' flags in slot order, after a group whose first member is selected was
// raised too (undo, a parked sheet made live).
void RebuildSelectionList();

}  // namespace wiremill
