#include "schematic_document/selection_list.h"

#include <string>
#include <vector>

#include "layout_document/item_board_edge.h"
#include "platform/message_box.h"
#include "schematic_document/invalidate_item.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

SelectionList g_selection;
// The row each slot was last listed in, so that removing an entry needs no search of the list. A row
// is trusted only while it is in use and still names the slot.
std::vector<int32_t> g_rowOfSlot;

void Append(int32_t slot) {
    AppendSelectionRow(&g_selection, slot);
    if (static_cast<size_t>(slot) >= g_rowOfSlot.size()) g_rowOfSlot.resize(static_cast<size_t>(slot) + 1);
    g_rowOfSlot[static_cast<size_t>(slot)] = g_selection.NextSlot - 1;
}

// The row that lists the slot, 0 when none does.
int32_t RowOf(int32_t slot) {
    if (slot >= 1 && static_cast<size_t>(slot) < g_rowOfSlot.size()) {
        const int32_t row = g_rowOfSlot[static_cast<size_t>(slot)];
        if (row >= 1 && row < g_selection.NextSlot && g_selection.Slots[row] == slot) return row;
    }
    for (int32_t i = 1; i < g_selection.NextSlot; ++i) {
        if (g_selection.Slots[i] == slot) return i;
    }
    return 0;
}

bool IsFixedVertex(const SchematicEntry& row) {
    return row.Kind == SchematicItemKind::PageEdge && BoardEdgeRecordAt(row.RecordIndex).OriginFlag == kTrue;
}

void ReportBrokenLink(const char* where) {
    platform::ShowInternalError(std::string("Invalid group link in ") + where + "()");
}

// Marks the slots one walk has met, so that a walk can tell a repeat: a member chain that runs back on
// itself, or a group that is its own member or ancestor. A new walk takes a new mark, which spares
// clearing the marks of the one before.
class WalkMarks {
   public:
    WalkMarks() {
        if (++Generation() == 0) {
            Marks().assign(Marks().size(), 0);
            Generation() = 1;
        }
    }
    // False when the slot was met before in this walk.
    bool Enter(int32_t slot) {
        std::vector<uint32_t>& marks = Marks();
        if (static_cast<size_t>(slot) >= marks.size())
            marks.resize(static_cast<size_t>(LayoutCapacity()) + 1 + slot);
        if (marks[static_cast<size_t>(slot)] == Generation()) return false;
        marks[static_cast<size_t>(slot)] = Generation();
        return true;
    }

   private:
    static std::vector<uint32_t>& Marks() {
        static std::vector<uint32_t> marks;
        return marks;
    }
    static uint32_t& Generation() {
        static uint32_t generation = 0;
        return generation;
    }
};

// The group tree under the slot, members before their group and each chain in order, as the recursive
// walk visits it, but with a stack of its own. take(slot) tells whether an entry is visited at all
// (with its members when it is a group); visit(slot) comes after its members. A slot met twice, or a
// chain longer than the table, ends the walk with the internal-error box naming the caller.
template <class Take, class Visit>
void WalkTree(int32_t root, const char* caller, Take take, Visit visit) {
    struct Frame {
        int32_t slot;
        int32_t member;  // the next member to walk, 0 when the chain is done
    };
    WalkMarks marks;
    std::vector<Frame> stack;
    // Every entry met counts for the repeat test, also one that is not taken, as a chain may run
    // back through it.
    const auto push = [&](int32_t slot) {
        if (!marks.Enter(slot)) return false;
        if (!take(slot)) return true;
        const SchematicEntry& row = EntryAt(slot);
        const int32_t first =
            row.Kind == SchematicItemKind::Group ? GroupRecordAt(row.RecordIndex).FirstMember : 0;
        stack.push_back({slot, first});
        return true;
    };
    if (!push(root)) return ReportBrokenLink(caller);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.member == 0) {
            const int32_t slot = top.slot;
            stack.pop_back();
            visit(slot);
            continue;
        }
        const int32_t member = top.member;
        top.member = EntryAt(member).NextMember;
        if (!IsEntryInUse(member) || !push(member)) return ReportBrokenLink(caller);
    }
}

// Climbs from the slot through its parents while step(slot) says to go on. The slot where the climb
// stopped, or 0 after the internal-error box when the parents run in a ring.
template <class Step>
int32_t Climb(int32_t slot, const char* caller, Step step) {
    WalkMarks marks;
    int32_t current = slot;
    while (step(current)) {
        if (!marks.Enter(current)) {
            ReportBrokenLink(caller);
            return 0;
        }
        current = EntryAt(current).Parent;
    }
    return current;
}

}  // namespace

const SelectionList& Selection() {
    return g_selection;
}

void InitSelection() {
    g_selection = SelectionList{};
    g_rowOfSlot.clear();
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
    const int32_t listed = RowOf(slot);
    if (listed != 0) g_selection.Slots[listed] = kRemovedSelectionSlot;
    InvalidateItem(slot);
}

void SelectEntryTree(int32_t slot) {
    WalkTree(
        slot, "SelectEntryTree", [](int32_t s) { return IsEntryInUse(s) && EntryAt(s).Selected == 0; },
        [](int32_t s) { AddEntryToSelection(s); });
}

void DeselectEntryTree(int32_t slot) {
    WalkTree(
        slot, "DeselectEntryTree", [](int32_t s) { return IsEntryInUse(s) && EntryAt(s).Selected != 0; },
        [](int32_t s) { RemoveEntryFromSelection(s); });
}

void SelectEntryWithGroup(int32_t slot) {
    // The climb ends on the top-level entry, or on an entry that is selected or free.
    const int32_t top = Climb(slot, "SelectEntryWithGroup", [](int32_t s) {
        return IsEntryInUse(s) && EntryAt(s).Selected == 0 && EntryAt(s).Parent != 0;
    });
    if (top != 0 && IsEntryInUse(top) && EntryAt(top).Selected == 0) SelectEntryTree(top);
}

void DeselectEntryWithGroup(int32_t slot) {
    const int32_t top = Climb(slot, "DeselectEntryWithGroup", [](int32_t s) {
        return IsEntryInUse(s) && EntryAt(s).Selected != 0 && EntryAt(s).Parent != 0;
    });
    if (top != 0 && IsEntryInUse(top) && EntryAt(top).Selected != 0) DeselectEntryTree(top);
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
    // A group comes back selected when its first member is, and then with every member of its tree, so
    // that no later command meets a selected group with members left out. A group whose first member
    // it is comes back with it.
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind != SchematicItemKind::Group || row.Selected != 0) continue;
        const int32_t first = GroupRecordAt(row.RecordIndex).FirstMember;
        if (first == 0 || EntryAt(first).Selected == 0) continue;
        const int32_t top = Climb(slot, "RebuildSelectionList", [](int32_t s) {
            const SchematicEntry& parent = EntryAt(EntryAt(s).Parent);
            return parent.Kind == SchematicItemKind::Group && parent.Selected == 0 &&
                   GroupRecordAt(parent.RecordIndex).FirstMember == s;
        });
        if (top == 0) continue;
        WalkTree(
            top, "RebuildSelectionList", [](int32_t s) { return IsEntryInUse(s); },
            [](int32_t s) { MutableEntry(s).Selected = kTrue; });
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind != SchematicItemKind::Free && row.Selected != 0) Append(slot);
    }
}

}  // namespace wiremill
