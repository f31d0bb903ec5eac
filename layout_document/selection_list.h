// The selection list: the entry indices of the selected items in the order they were selected, kept in
// step with the rows' Selected flags. Owns the list; changed only through the procedures here (the
// selection commands, the edit operations that select a new group or drop a deleted entry, and undo).
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kRemovedSelectionSlot = -1;  // a slot whose entry left the selection

struct SelectionList {
    std::vector<int32_t> Slots;  // 1-based: Slots[1..Capacity]; slot 0 is never used
    int32_t NextSlot = 1;        // where the next entry goes; 1 when the list is empty
    int32_t LiveCount = 0;       // slots that are not kRemovedSelectionSlot
    int32_t Capacity = 0;        // grows by 100, never shrinks
};

const SelectionList& Selection();

// Appends one entry (no group logic): nothing when it is already selected or is the outline's origin
// marker. Marks the row selected and adds its repaint rectangle to the dirty rectangle.
void AddEntryToSelection(int32_t entry);
// Removes one entry (no group logic): nothing when it is not selected.
void RemoveEntryFromSelection(int32_t entry);
// Deselects every live entry and empties the list; the capacity stays.
void ClearSelection();
// Rebuilds the list from the rows' Selected flags, in entry order (after an undo).
void RebuildSelectionList();
