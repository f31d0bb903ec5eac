#include "layout_document/selection_list.h"

#include <algorithm>

#include "layout_document/dirty_rect.h"
#include "layout_document/group_chains.h"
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

// Calls visit for the entry and, for a group, its whole member tree, members before their group,
// depth first in chain order; a row is entered only while `enter` admits it (not selected yet, or
// still selected). The walk keeps its own stack, so a deep tree cannot exhaust the program's; every
// step counts, and a walk of more steps than the table has rows has met a repeat (a chain that loops,
// a group its own member or ancestor): it is reported and stops there.
template <class Enter>
void WalkEntryTree(int32_t entry, const char* walk, Enter enter, void (*visit)(int32_t)) {
    if (!enter(entry)) return;
    if (!IsGroupEntry(entry)) {
        visit(entry);
        return;
    }
    struct Frame {
        int32_t Group;
        int32_t Next;  // the member to look at next
    };
    std::vector<Frame> stack{{entry, FirstMemberOf(entry)}};
    const int32_t limit = GroupWalkLimit();
    int32_t steps = 0;
    while (!stack.empty()) {
        const Frame top = stack.back();
        if (!IsMemberOf(top.Next, top.Group)) {
            stack.pop_back();
            visit(top.Group);
            continue;
        }
        if (++steps > limit) {
            ReportGroupLinkFault(walk);
            return;
        }
        stack.back().Next = LayoutEntryAt(top.Next).NextMember;
        if (!enter(top.Next)) continue;
        if (IsGroupEntry(top.Next)) {
            stack.push_back({top.Next, FirstMemberOf(top.Next)});
        } else {
            visit(top.Next);
        }
    }
}

// Climbs from the entry while each row is in use with the given selection state (0 not selected,
// otherwise selected) and returns the top-level row reached; 0 when the climb stops earlier (a row in
// the other state, or a parent that is not in use). A climb longer than the table is a loop of
// parents: reported, 0.
int32_t ClimbWhile(int32_t entry, const char* walk, int16_t selected) {
    const int32_t limit = GroupWalkLimit();
    int32_t current = entry;
    for (int32_t steps = 0; IsLayoutEntryInUse(current); ++steps) {
        if ((LayoutEntryAt(current).Selected != 0) != (selected != 0)) return 0;
        if (LayoutEntryAt(current).Parent == 0) return current;
        if (steps >= limit) {
            ReportGroupLinkFault(walk);
            return 0;
        }
        current = LayoutEntryAt(current).Parent;
    }
    return 0;
}

// The states of a group row while the selection is rebuilt.
constexpr int8_t kUnknown = 0;
constexpr int8_t kOnPath = 1;  // being looked at
constexpr int8_t kFirstSelected = 2;
constexpr int8_t kFirstNotSelected = 3;
constexpr int8_t kWalked = 4;  // its member tree is selected

// Whether the group's first member is selected, a nested group's counting as selected when its own
// first member is. The answer is kept for every group on the way down; meeting a group on the way
// again is a loop of first members, reported and counted as not selected.
bool IsFirstMemberSelected(int32_t group, std::vector<int8_t>* state) {
    std::vector<int32_t> path;
    int32_t m = group;
    bool selected = false;
    for (;;) {
        if (!IsGroupEntry(m) || LayoutEntryAt(m).Selected != 0) {
            selected = IsLayoutEntryInUse(m) && LayoutEntryAt(m).Selected != 0;
            break;
        }
        int8_t& at = (*state)[static_cast<size_t>(m)];
        if (at == kFirstSelected || at == kFirstNotSelected) {
            selected = at == kFirstSelected;
            break;
        }
        if (at == kOnPath) {
            ReportGroupLinkFault("RebuildSelectionList");
            break;
        }
        at = kOnPath;
        path.push_back(m);
        const int32_t first = FirstMemberOf(m);
        m = IsMemberOf(first, m) ? first : 0;
    }
    for (int32_t p : path) (*state)[static_cast<size_t>(p)] = selected ? kFirstSelected : kFirstNotSelected;
    return selected;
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
    WalkEntryTree(
        entry, "SelectEntryTree",
        [](int32_t e) { return IsLayoutEntryInUse(e) && LayoutEntryAt(e).Selected == 0; },
        &AddEntryToSelection);
}

void DeselectEntryTree(int32_t entry) {
    WalkEntryTree(
        entry, "DeselectEntryTree",
        [](int32_t e) { return IsLayoutEntryInUse(e) && LayoutEntryAt(e).Selected != 0; },
        &RemoveEntryFromSelection);
}

void SelectEntryWithGroup(int32_t entry) {
    const int32_t top = ClimbWhile(entry, "SelectEntryWithGroup", 0);
    if (top != 0) SelectEntryTree(top);
}

void DeselectEntryWithGroup(int32_t entry) {
    const int32_t top = ClimbWhile(entry, "DeselectEntryWithGroup", kTrue);
    if (top != 0) DeselectEntryTree(top);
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
    // A group whose first member came back selected is selected again (through nested groups, whose
    // own first members decide theirs), and a selected group has its whole member tree selected: a
    // command on the selection never meets part of a group.
    std::vector<int8_t> state(static_cast<size_t>(highest) + 1, kUnknown);
    for (int32_t i = 1; i <= highest; ++i) {
        if (IsGroupEntry(i) && LayoutEntryAt(i).Selected == 0 && IsFirstMemberSelected(i, &state)) {
            SetLayoutEntrySelected(i, kTrue);
        }
    }
    std::vector<int32_t> groups;
    for (int32_t i = 1; i <= highest; ++i) {
        if (!IsGroupEntry(i) || LayoutEntryAt(i).Selected == 0 || state[static_cast<size_t>(i)] == kWalked)
            continue;
        // Each group's chain is walked once, however the trees nest.
        state[static_cast<size_t>(i)] = kWalked;
        groups.assign(1, i);
        while (!groups.empty()) {
            const int32_t group = groups.back();
            groups.pop_back();
            ForEachMemberOf(group, [&](int32_t member) {
                SetLayoutEntrySelected(member, kTrue);
                if (member <= highest && IsGroupEntry(member) &&
                    state[static_cast<size_t>(member)] != kWalked) {
                    state[static_cast<size_t>(member)] = kWalked;
                    groups.push_back(member);
                }
            });
        }
    }
    for (int32_t i = 1; i <= highest; ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::Free && row.Selected != 0) Append(i);
    }
}
