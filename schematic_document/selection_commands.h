// The commands and queries that work on the live sheet's selection: deleting it, the counts and
// checks the menus and tools ask, and its extent on screen and in mils. Keeps no state.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// Deletes the selection in two passes (wires and other items, then pins and corners). The caller opens
// the undo step and repaints. A refused vertex or corner stays selected in its row.
void DeleteSelectedItems();

// IsAnythingSelected and AreSeveralItemsSelected are the shared ones (layout_document/selection_list.h),
// which reach this program's list through the CountSelectedEntries and CountSelectedTopLevelItems roles.
// Listed entries still in use.
int32_t CountSelectedEntries();
// Exactly one selected page-edge vertex, pin, corner, text, rectangle, line or arc (groups and wires
// are not counted).
int16_t IsSingleItemSelected();
// Exactly one selected entry, a text, rectangle, line or arc.
int16_t IsSingleEditableItemSelected();
// Selected entries without a parent group that are groups, pins, wires, texts, rectangles, lines or arcs.
void CountSelectedTopLevelItems(int32_t* count, int32_t* pins);
// One top-level item and at least one member; groupKind and groupSlot name the top-level group seen.
int16_t IsSingleGroupSelected(int16_t* groupKind, int32_t* groupSlot);
// The kind of the last selected group whose kind is not 0; the flag tells whether a group was seen.
int16_t GetSelectedGroupKind(int16_t* groupKind);
int32_t CountSelectedItemsOfKind(int16_t kind);
// Union of the selected items' bounds in canvas pixels (groups and wires add nothing).
void GetSelectionScreenRect(gdi::Rect* rect);
// Centre and bounds in mils of the selected pins, corners, texts, rectangles, lines and arcs;
// centre (0, 0) when none.
gdi::Point GetSelectionCenter(gdi::Rect* bounds);

// Empties the undo list, selects each of the two items that is not 0 with its whole group tree (a
// wire with its two end nodes) and zooms the view onto them: at most 0.5 pixels per mil, the bounds
// widened to at least 100 mils a side and given 15% room.
void SelectAndShowItems(int32_t slotA, int32_t slotB);

// Calls the visitor with the slot and row of every listed entry that is still in use.
template <class Visit>
void ForEachSelectedEntry(Visit visit);

}  // namespace wiremill

#include "schematic_document/selection_list.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

template <class Visit>
void ForEachSelectedEntry(Visit visit) {
    const SelectionList& list = Selection();
    for (int32_t i = 1; i < list.NextSlot; ++i) {
        const int32_t slot = list.Slots[i];
        if (slot == kRemovedSelectionSlot) continue;
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind == SchematicItemKind::Free) continue;
        visit(slot, row);
    }
}

}  // namespace wiremill
