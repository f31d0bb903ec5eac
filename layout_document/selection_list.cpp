#include "layout_document/selection_list.h"

#include <algorithm>

#include "layout_document/dirty_rect.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_group.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"

namespace {

constexpr int32_t kGrowth = 100;

SelectionList g_selection;
// The slot each entry was last appended in, by entry index, so that taking an entry out of a long list
// (deleting the whole selection item by item) does not search the slots before it. Only a hint: a
// slot it names counts when it still holds the entry, and the list is searched otherwise.
std::vector<int32_t> g_slotOfEntry;

void Append(int32_t entry) {
    if (entry >= 1) {
        if (static_cast<size_t>(entry) >= g_slotOfEntry.size()) {
            g_slotOfEntry.resize(std::max(g_slotOfEntry.size() * 2, static_cast<size_t>(entry) + 1), 0);
        }
        g_slotOfEntry[static_cast<size_t>(entry)] = g_selection.NextSlot;
    }
    AppendSelectionRow(&g_selection, entry);
}

// The slot that holds the entry, 0 when none does.
int32_t FindSlotOf(int32_t entry) {
    if (entry >= 1 && static_cast<size_t>(entry) < g_slotOfEntry.size()) {
        const int32_t slot = g_slotOfEntry[static_cast<size_t>(entry)];
        if (slot >= 1 && slot < g_selection.NextSlot &&
            g_selection.Slots[static_cast<size_t>(slot)] == entry) {
            return slot;
        }
    }
    for (int32_t i = 1; i < g_selection.NextSlot; ++i) {
        if (g_selection.Slots[static_cast<size_t>(i)] == entry) return i;
    }
    return 0;
}

// A selected plane's vertex handles belong to the plane's own editing; they start clear whenever the
// plane enters or leaves the selection.
void DeselectVerticesOfPlane(int32_t entry) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind == ItemKind::Plane && IsPlaneRecordInUse(row.RecordIndex)) {
        DeselectPlaneVertices(row.RecordIndex);
    }
}

bool IsOriginMarker(const LayoutEntry& row) {
    return row.Kind == ItemKind::BoardEdge && IsBoardEdgeRecordInUse(row.RecordIndex) &&
           BoardEdgeRecordAt(row.RecordIndex).OriginFlag == kTrue;
}

}  // namespace

void AppendSelectionRow(SelectionList* list, int32_t entry) {
    if (list->NextSlot > list->Capacity) {
        list->Capacity += kGrowth;
        list->Slots.resize(static_cast<size_t>(list->Capacity) + 1, kRemovedSelectionSlot);
    }
    list->Slots[list->NextSlot] = entry;
    list->NextSlot += 1;
    list->LiveCount += 1;
}

const SelectionList& Selection() {
    return g_selection;
}

void InitSelection() {
    g_selection = SelectionList{};
    g_slotOfEntry.clear();
    g_slotOfEntry.shrink_to_fit();
}

void AddEntryToSelection(int32_t entry) {
    if (!IsLayoutEntryInUse(entry)) return;
    if (LayoutEntryAt(entry).Selected != 0) return;
    if (IsOriginMarker(LayoutEntryAt(entry))) return;
    DeselectVerticesOfPlane(entry);
    Append(entry);
    SetLayoutEntrySelected(entry, kTrue);
    InvalidateItem(entry);
}

void RemoveEntryFromSelection(int32_t entry) {
    if (!IsLayoutEntryInUse(entry)) return;
    if (LayoutEntryAt(entry).Selected == 0) return;
    DeselectVerticesOfPlane(entry);
    SetLayoutEntrySelected(entry, kFalse);
    g_selection.LiveCount -= 1;
    const int32_t slot = FindSlotOf(entry);
    if (slot == 0) return;
    g_selection.Slots[static_cast<size_t>(slot)] = kRemovedSelectionSlot;
    InvalidateItem(entry);
}

void SelectEntryTree(int32_t entry) {
    if (!IsLayoutEntryInUse(entry) || LayoutEntryAt(entry).Selected != 0) return;
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind == ItemKind::Group && IsGroupRecordInUse(row.RecordIndex)) {
        // Links are checked for loops when a file is read, so the chain ends.
        for (int32_t m = GroupRecordAt(row.RecordIndex).FirstMember; m != 0;
             m = LayoutEntryAt(m).NextMember) {
            SelectEntryTree(m);
        }
    }
    AddEntryToSelection(entry);
}

void DeselectEntryTree(int32_t entry) {
    if (!IsLayoutEntryInUse(entry) || LayoutEntryAt(entry).Selected == 0) return;
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind == ItemKind::Group && IsGroupRecordInUse(row.RecordIndex)) {
        for (int32_t m = GroupRecordAt(row.RecordIndex).FirstMember; m != 0;
             m = LayoutEntryAt(m).NextMember) {
            DeselectEntryTree(m);
        }
    }
    RemoveEntryFromSelection(entry);
}

void SelectEntryWithGroup(int32_t entry) {
    for (int32_t current = entry; IsLayoutEntryInUse(current) && LayoutEntryAt(current).Selected == 0;
         current = LayoutEntryAt(current).Parent) {
        if (LayoutEntryAt(current).Parent == 0) {
            SelectEntryTree(current);
            return;
        }
    }
}

void DeselectEntryWithGroup(int32_t entry) {
    for (int32_t current = entry; IsLayoutEntryInUse(current) && LayoutEntryAt(current).Selected != 0;
         current = LayoutEntryAt(current).Parent) {
        if (LayoutEntryAt(current).Parent == 0) {
            DeselectEntryTree(current);
            return;
        }
    }
}

void ToggleEntrySelection(int32_t entry) {
    if (LayoutEntryAt(entry).Selected != 0) {
        DeselectEntryWithGroup(entry);
    } else {
        SelectEntryWithGroup(entry);
    }
}

void ClearSelection() {
    for (int32_t i = 1; i < g_selection.NextSlot; ++i) {
        const int32_t entry = g_selection.Slots[i];
        if (entry == kRemovedSelectionSlot || !IsLayoutEntryInUse(entry)) continue;
        SetLayoutEntrySelected(entry, kFalse);
        InvalidateItem(entry);
        DeselectVerticesOfPlane(entry);
    }
    g_selection.NextSlot = 1;
    g_selection.LiveCount = 0;
}

void RebuildSelectionList() {
    g_selection.NextSlot = 1;
    g_selection.LiveCount = 0;
    const int32_t highest = LayoutHighestUsed();
    // A group whose members came back selected is selected again with them.
    for (int32_t i = 1; i <= highest; ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::Group || row.Selected != 0) continue;
        if (!IsGroupRecordInUse(row.RecordIndex)) continue;
        const int32_t first = GroupRecordAt(row.RecordIndex).FirstMember;
        if (first != 0 && IsLayoutEntryInUse(first) && LayoutEntryAt(first).Selected != 0) {
            SetLayoutEntrySelected(i, kTrue);
        }
    }
    for (int32_t i = 1; i <= highest; ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::Free && row.Selected != 0) Append(i);
    }
}
