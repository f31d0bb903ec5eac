#include "schematic_document/grouping.h"

#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/selection_commands.h"

namespace wiremill {

namespace {

constexpr int32_t kLabelHeight = 60;
constexpr int32_t kLabelOffset = 50;

bool IsGroupable(const SchematicEntry& row) {
    return row.Parent == 0 && row.Kind != SchematicItemKind::PageEdge && row.Kind != SchematicItemKind::Free;
}

GroupLabel NewLabel(int32_t x, int32_t y) {
    GroupLabel label;
    label.Orientation = 1;
    label.Height = kLabelHeight;
    label.X = x;
    label.Y = y;
    label.Shown = kTrue;
    return label;
}

}  // namespace

int32_t GroupSelectedItems(int16_t groupKind) {
    int32_t count = 0;
    int32_t pins = 0;
    CountSelectedTopLevelItems(&count, &pins);
    if (count == 0) return 0;
    const int32_t rows = Selection().NextSlot;  // the new group joins the list and is not visited
    int32_t group = 0;
    int32_t previous = 0;
    for (int32_t i = 1; i < rows; ++i) {
        const int32_t slot = Selection().Slots[i];
        // The new group sits in the lowest free slot; should a row still name that slot, the group
        // must not become its own member.
        if (slot == kRemovedSelectionSlot || slot == group || !IsGroupable(EntryAt(slot))) continue;
        if (group == 0) {
            gdi::Rect bounds;
            const gdi::Point c = GetSelectionCenter(&bounds);
            // A selection of wires and groups only has no extent of its own: the labels then sit at
            // the centre rather than at the far-off empty bounds, which no file could hold.
            const int32_t right = bounds.left <= bounds.right ? bounds.right : c.x;
            SchematicGroupRecord record;
            record.Kind = groupKind;
            record.FirstMember = slot;
            record.Label1 = NewLabel(right, c.y + kLabelOffset);
            record.Label2 = NewLabel(right, c.y - kLabelOffset);
            group = AddGroupToLayout(record, kTrue);
        } else {
            SetItemGroupLinks(previous, group, slot);
        }
        SetItemGroupLinks(slot, group, 0);
        previous = slot;
    }
    return group;
}

void UngroupSelectedGroup() {
    int16_t kind = 0;
    int32_t unused = 0;
    if (!IsSingleGroupSelected(&kind, &unused)) return;
    int32_t group = 0;
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        if (group == 0 && row.Kind == SchematicItemKind::Group && row.Parent == 0) group = slot;
    });
    if (group == 0) return;
    RemoveEntryFromSelection(group);
    DeleteGroup(group);  // which makes its members top-level items
}

}  // namespace wiremill
