/*
 * Helpers for making and placing overlays. A check refuses a selection that holds an overlay or a
 * page-edge vertex. The wire-end step gives each selected wire's ends corners of their own,
 * copying pins and shared corners, and selects them. Placement moves the overlay so the centre of
 * its items lands on the position kept in its second label, and can then ungroup it and merge it
 * with what it touches. All edits go through the entry operations and the selection list.
 */
#include "schematic_document/overlays.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/link_lookup.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"

namespace wiremill {

namespace {

// The record is copied, one end is renamed (1 is end A, anything else end B), and the whole record
// is handed back to ReplaceTrace.
void PointWireEndAt(int32_t wireSlot, int16_t end, int32_t node) {
    WireRecord wire = TraceRecordAt(EntryAt(wireSlot).RecordIndex);
    (end == 1 ? wire.EndA : wire.EndB) = node;
    ReplaceTrace(wireSlot, wire);
}

// True when some wire other than wireSlot is listed at the node; wireSlot itself does not count,
// however often it is listed.
bool OtherWireEndsOn(int32_t node, int32_t wireSlot) {
    std::vector<int32_t> wires;
    FindWiresAtNode(node, &wires);
    return std::any_of(wires.begin(), wires.end(), [&](int32_t slot) { return slot != wireSlot; });
}

}  // namespace

int16_t CheckItemsCanBeGroupedAsOverlay() {
    std::string refusal;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        // The first refusal found is kept, and later entries are skipped.
        if (!refusal.empty()) return;
        if (row.Kind == SchematicItemKind::Group && GroupRecordAt(row.RecordIndex).Kind == SchematicGroupKind::Overlay) {
            refusal =
                "An overlay can not be built if it includes another overlay.  The items being grouped\r\nalready "
                "include an overlay.  That overlay must first be \"ungrouped\".";
        } else if (row.Kind == SchematicItemKind::PageEdge) {
            refusal = "\"Edge perimeter markers\" can not be included when building an overlay.";
        }
    });
    if (refusal.empty()) return -1;
    platform::MessageBox(refusal, "Wiremill", platform::Buttons::Ok, platform::Icon::None);
    return 0;
}

void GiveWireEndOwnCorner(int32_t wireSlot, int16_t end) {
    const WireRecord& wire = TraceRecordAt(EntryAt(wireSlot).RecordIndex);
    const int32_t node = end == 1 ? wire.EndA : wire.EndB;
    // A freed slot, or an end that is already selected, is left alone.
    if (!IsEntryInUse(node) || EntryAt(node).Selected != 0) return;
    const SchematicEntry& row = EntryAt(node);
    if (row.Kind == SchematicItemKind::Pin) {
        const PinRecord& pin = PadRecordAt(row.RecordIndex);
        WireCornerRecord corner;
        corner.InUse = 1;
        corner.X = pin.X;
        corner.Y = pin.Y;
        corner.ScreenX = pin.ScreenX;
        corner.ScreenY = pin.ScreenY;
        const int32_t own = AddCornerToLayout(corner);
        PointWireEndAt(wireSlot, end, own);
        SelectEntryWithGroup(own);
    } else if (row.Kind == SchematicItemKind::WireCorner) {
        int32_t own = node;
        // A corner that no other wire ends on already belongs to this wire, so it is only
        // selected.
        if (OtherWireEndsOn(node, wireSlot)) {
            own = AddCornerToLayout(CornerRecordAt(row.RecordIndex));
            PointWireEndAt(wireSlot, end, own);
        }
        SelectEntryWithGroup(own);
    }
}

void GiveSelectedWiresOwnEndCorners() {
    // The walk selects new corners, so the wires are listed first.
    std::vector<int32_t> wires;
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        if (row.Kind == SchematicItemKind::Wire) wires.push_back(slot);
    });
    // Two selected wires may end on one unselected corner that nothing else ends on: the first
    // gets a copy, after which the second is the only wire left on the original and just selects
    // it.
    for (int32_t wire : wires) {
        GiveWireEndOwnCorner(wire, 1);
        GiveWireEndOwnCorner(wire, 2);
    }
}

void PlaceOverlayAtStoredPosition(int32_t overlaySlot, int16_t merge) {
    ClearSelection();
    SelectEntryWithGroup(overlaySlot);
    gdi::Rect bounds;
    const gdi::Point centre = GetSelectionCenter(&bounds);
    const GroupLabel& stored = GroupRecordAt(EntryAt(overlaySlot).RecordIndex).Label2;
    // Example: items centred at (2000, 3000) with a stored (2500, 3000) move 500 to the right and
    // not at all vertically.
    MoveSelectedItems(stored.X - centre.x, stored.Y - centre.y, 0);
    // Without merge the overlay stays grouped and selected.
    if (merge == 0) return;
    UngroupSelectedGroup();
    // -1 stands for true, so the merge joins items without asking.
    int16_t noQuestion = -1;
    MergeSelectionWithTouchingItems(&noQuestion);
    ClearSelection();
}

}  // namespace wiremill
