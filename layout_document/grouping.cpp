#include "layout_document/grouping.h"

#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"

namespace {

constexpr int32_t kNewGroupLabelHeight = 50;  // mils

int32_t LiveEntryInSlot(int32_t slot) {
    const int32_t entry = Selection().Slots[static_cast<size_t>(slot)];
    return entry == kRemovedSelectionSlot ? 0 : entry;
}

bool CanBeGrouped(int32_t entry) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    return row.Parent == 0 && row.Kind != ItemKind::Free && row.Kind != ItemKind::BoardEdge &&
           row.Kind != ItemKind::LegacyComponent;
}

int32_t MakeGroup(int16_t groupKind, int32_t entry, int32_t firstMember) {
    Point centre{};
    Rect bounds{};
    GetSelectionCenter(&centre, &bounds, kFalse);
    GroupRecord group;
    group.Kind = groupKind;
    group.FirstMember = firstMember;
    group.LabelOrientation = 1;
    group.LabelHeight = kNewGroupLabelHeight;
    group.LabelX = bounds.right;
    group.LabelY = centre.y - 50;
    group.LabelShown = kTrue;
    if (entry == 0) return AddGroupToLayout(std::move(group), kTrue);
    InsertGroupAt(std::move(group), entry, 0, 0, kFalse);
    return entry;
}

}  // namespace

int32_t GroupSelectedItems(int16_t groupKind, int32_t entry) {
    int32_t count = 0;
    int32_t pads = 0;
    CountSelectedTopLevelItems(&count, &pads);
    if (count == 0) return 0;
    // The group may take a free entry or a row that only reserves its index (no record, as the old
    // file reader keeps a component's index); writing over an item would lose it.
    if (entry != 0 && IsLayoutEntryInUse(entry) && LayoutEntryAt(entry).RecordIndex != 0) return 0;
    // The new group joins the selection behind the slots walked here; it must not become its own member.
    const int32_t endSlot = Selection().NextSlot;
    int32_t group = 0;
    int32_t previous = 0;
    for (int32_t slot = 1; slot < endSlot; ++slot) {
        const int32_t member = LiveEntryInSlot(slot);
        if (member == 0 || !CanBeGrouped(member)) continue;
        if (group == 0) {
            group = MakeGroup(groupKind, entry, member);
        } else {
            SetItemGroupLinks(previous, group, member);
        }
        SetItemGroupLinks(member, group, 0);
        previous = member;
    }
    return group;
}

void UngroupSelectedGroup() {
    int16_t groupKind = 0;
    int32_t firstGroup = 0;
    if (IsSingleGroupSelected(&groupKind, &firstGroup) == kFalse) return;
    int32_t group = 0;
    for (int32_t slot = 1; slot < Selection().NextSlot && group == 0; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0 && LayoutEntryAt(entry).Kind == ItemKind::Group && LayoutEntryAt(entry).Parent == 0)
            group = entry;
    }
    // The callers offer the command only for a selected group; anything else is left as it is.
    if (group == 0) return;
    // Every direct member is unlinked, selected or not, so that no row keeps naming the freed entry:
    // the group's deletion unlinks its chain; a selected row that names the group from outside the chain
    // is unlinked here.
    DeleteGroup(group);  // also takes the group out of the selection
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0 && LayoutEntryAt(entry).Parent == group) SetItemGroupLinks(entry, 0, 0);
    }
}
