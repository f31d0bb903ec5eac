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
// Removes one entry: its flag clears, the row holding it becomes -1 (rows are not compacted). The
// deletion of an entry calls it too, so no row names a freed slot that a later entry may take.
void RemoveEntryFromSelection(int32_t slot);
// The entry and, for a group, its members recursively in chain order (members enter before the group).
// A member chain that meets an entry twice or names a free slot ends the walk with the internal-error
// box "Invalid group link in SelectEntryTree()" (DeselectEntryTree likewise).
void SelectEntryTree(int32_t slot);
void DeselectEntryTree(int32_t slot);
// The entry's whole top-level group tree; nothing when the climb meets an entry already selected.
// Parents that run in a ring end the climb with the internal-error box.
void SelectEntryWithGroup(int32_t slot);
// The reverse; nothing when the climb meets an unselected entry.
void DeselectEntryWithGroup(int32_t slot);
void ToggleEntrySelection(int32_t slot);
// Empties the list without touching the entries' flags (a sheet parked or made live).
void ResetSelectionList();
// The deletion of the selection: a row whose entry was deleted holds -1; afterwards the live count is 0.
void DropSelectionRow(int32_t row);
void ZeroSelectionLiveCount();
// Deselects every listed entry and empties the list; the capacity stays.
void ClearSelection();
// The list from the entries' flags in slot order, after a group whose first member is selected was
// raised too, with every member of its tree (undo, a parked sheet made live).
void RebuildSelectionList();

}  // namespace wiremill
