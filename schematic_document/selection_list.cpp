#include "schematic_document/selection_list.h"

#include "layout_document/item_board_edge.h"
#include "schematic_document/invalidate_item.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

SelectionList g_selection;

void Append(int32_t slot) {
    AppendSelectionRow(&g_selection, slot);
}

bool IsFixedVertex(const SchematicEntry& row) {
    return row.Kind == SchematicItemKind::PageEdge && BoardEdgeRecordAt(row.RecordIndex).OriginFlag == kTrue;
}

}  // namespace

const SelectionList& Selection() {
    return g_selection;
}

void InitSelection() {
    g_selection = SelectionList{};
}

void AddEntryToSelection(int32_t slot) {
    SchematicEntry& row = MutableEntry(slot);
    if (row.Kind == SchematicItemKind::Free || row.Selected != 0 || IsFixedVertex(row)) return;
    Append(slot);
    row.Selected = kTrue;
    InvalidateItem(slot);
}

void RemoveEntryFromSelection(int32_t slot) {
    SchematicEntry& row = MutableEntry(slot);
    if (row.Kind == SchematicItemKind::Free || row.Selected == 0) return;
    row.Selected = kFalse;
    --g_selection.LiveCount;
    for (int32_t i = 1; i < g_selection.NextSlot; ++i) {
        if (g_selection.Slots[i] == slot) {
            g_selection.Slots[i] = kRemovedSelectionSlot;
            break;
        }
    }
    InvalidateItem(slot);
}

namespace {

template <class Visit>
void ForEachMember(int32_t groupSlot, Visit visit) {
    int32_t member = GroupRecordAt(EntryAt(groupSlot).RecordIndex).FirstMember;
    while (member != 0) {
        const int32_t next = EntryAt(member).NextMember;
        visit(member);
        member = next;
    }
}

}  // namespace

void SelectEntryTree(int32_t slot) {
    const SchematicEntry& row = EntryAt(slot);
    if (row.Kind == SchematicItemKind::Free || row.Selected != 0) return;
    if (row.Kind == SchematicItemKind::Group) ForEachMember(slot, [](int32_t m) { SelectEntryTree(m); });
    AddEntryToSelection(slot);
}

void DeselectEntryTree(int32_t slot) {
    const SchematicEntry& row = EntryAt(slot);
    if (row.Kind == SchematicItemKind::Free || row.Selected == 0) return;
    if (row.Kind == SchematicItemKind::Group) ForEachMember(slot, [](int32_t m) { DeselectEntryTree(m); });
    RemoveEntryFromSelection(slot);
}

void SelectEntryWithGroup(int32_t slot) {
    int32_t current = slot;
    while (EntryAt(current).Kind != SchematicItemKind::Free && EntryAt(current).Selected == 0) {
        const int32_t parent = EntryAt(current).Parent;
        if (parent == 0) {
            SelectEntryTree(current);
            return;
        }
        current = parent;
    }
}

void DeselectEntryWithGroup(int32_t slot) {
    int32_t current = slot;
    while (EntryAt(current).Kind != SchematicItemKind::Free && EntryAt(current).Selected != 0) {
        const int32_t parent = EntryAt(current).Parent;
        if (parent == 0) {
            DeselectEntryTree(current);
            return;
        }
        current = parent;
    }
}

void ToggleEntrySelection(int32_t slot) {
    if (EntryAt(slot).Selected != 0) {
        DeselectEntryWithGroup(slot);
    } else {
        SelectEntryWithGroup(slot);
    }
}

void ResetSelectionList() {
    g_selection.NextSlot = 1;
    g_selection.LiveCount = 0;
}

void DropSelectionRow(int32_t row) {
    if (row >= 1 && row < g_selection.NextSlot) g_selection.Slots[row] = kRemovedSelectionSlot;
}

void ZeroSelectionLiveCount() {
    g_selection.LiveCount = 0;
}

void ClearSelection() {
    for (int32_t i = 1; i < g_selection.NextSlot; ++i) {
        const int32_t slot = g_selection.Slots[i];
        if (slot == kRemovedSelectionSlot) continue;
        MutableEntry(slot).Selected = kFalse;
        InvalidateItem(slot);
    }
    g_selection.NextSlot = 1;
    g_selection.LiveCount = 0;
}

void RebuildSelectionList() {
    g_selection.NextSlot = 1;
    g_selection.LiveCount = 0;
    const int32_t highest = LayoutHighestUsed();
    for (int32_t slot = 1; slot <= highest; ++slot) {
        SchematicEntry& row = MutableEntry(slot);
        if (row.Kind != SchematicItemKind::Group || row.Selected != 0) continue;
        const int32_t first = GroupRecordAt(row.RecordIndex).FirstMember;
        if (first != 0 && EntryAt(first).Selected != 0) row.Selected = kTrue;
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind != SchematicItemKind::Free && row.Selected != 0) Append(slot);
    }
}

}  // namespace wiremill
