// The selection list: the entry indices of the selected items in the order they were selected, kept in
// step with the rows' Selected flags. Owns the list; changed only through the procedures here (the
// selection commands, the edit operations that select a new group or drop a deleted entry, and undo).
// selection_commands.cpp holds the deletion of the selection and the queries menus and tools ask.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kRemovedSelectionSlot = -1;  // a slot whose entry left the selection

struct SelectionList {
    std::vector<int32_t> Slots;  // 1-based: Slots[1..Capacity]; slot 0 is never used
    int32_t NextSlot = 1;        // where the next entry goes; 1 when the list is empty
    int32_t LiveCount = 0;       // slots that are not kRemovedSelectionSlot
    int32_t Capacity = 0;        // grows by 100, never shrinks
};

const SelectionList& Selection();

// The list storage both programs' selections share: appends an entry in the next row, growing the list
// by 100 rows when full, and counts it live.
void AppendSelectionRow(SelectionList* list, int32_t entry);

// Start-up: an empty list without storage. The internal clipboard is emptied by its own init.
void InitSelection();

// Appends one entry (no group logic): nothing when it is already selected or is the outline's origin
// marker. Marks the row selected and adds its repaint rectangle to the dirty rectangle.
void AddEntryToSelection(int32_t entry);
// Removes one entry (no group logic): nothing when it is not selected.
void RemoveEntryFromSelection(int32_t entry);
// The entry and, for a group, its whole member tree, members (depth first, chain order) before the
// group itself. Nothing when the entry is already selected.
void SelectEntryTree(int32_t entry);
void DeselectEntryTree(int32_t entry);
// The outermost group tree holding the entry (the entry alone when it has no parent). Nothing when the
// entry or a group above it is already selected.
void SelectEntryWithGroup(int32_t entry);
// The reverse: nothing when the climb meets an entry that is not selected.
void DeselectEntryWithGroup(int32_t entry);
void ToggleEntrySelection(int32_t entry);
// Deselects every live entry and empties the list; the capacity stays.
void ClearSelection();
// Rebuilds the list from the rows' Selected flags, in entry order (after an undo).
void RebuildSelectionList();

// Deletes every selected item with the deletion repairs, items other than pads and corners first. The
// caller opens the undo step and repaints. A marker or corner whose deletion is refused stays
// selected; every other slot ends removed.
void DeleteSelectedItems();

// Queries. Flags are kTrue / kFalse.
// Both programs: whether the program's selection list names an entry in use, and whether it holds two
// or more top-level items (the CountSelectedEntries and CountSelectedTopLevelItems roles).
int16_t IsAnythingSelected();
// The layout program's listed entries in use.
int32_t CountSelectedEntries();
// Exactly one selected marker, pad, corner, text, rectangle, line, arc or plane; groups, traces and
// legacy components are not counted.
int16_t IsSingleItemSelected();
// Exactly one selected pad, text, rectangle, line, arc or plane, and no group, marker, corner or trace.
int16_t IsSingleEditableItemSelected();
// Selected entries without a parent that are groups, pads, traces, texts, rectangles, lines, arcs or
// planes; pads: how many of them are pads.
void CountSelectedTopLevelItems(int32_t* count, int32_t* pads);
int16_t AreSeveralItemsSelected(int32_t* pads);
// Exactly one selected entry without a parent and at least one with one. The outputs name the first
// top-level group of the walk (0 and 0 when none), whatever the result.
int16_t IsSingleGroupSelected(int16_t* groupKind, int32_t* groupEntry);
// The only selected entry is a filled plane: its entry and how many of its vertices are selected.
// Both outputs are 0 when the result is false.
int16_t IsSinglePlaneSelected(int32_t* planeEntry, int16_t* selectedVertices);
int32_t CountSelectedItemsOfKind(int16_t kind);
// The component name of the first selected component group; "" when none is selected.
std::string GetSelectedComponentName();
