/*
 * Implements the overlay commands: grouping the selection as an overlay, moving it back to its
 * stored position, and merging it back in, plus enabling their menu items. Grouping first refuses
 * nested overlays and board edges, then gives the selected traces' ends their own corners so the
 * overlay can move without dragging unselected pads or other traces. It then stores the selection
 * centre in the group's label position. Restore and merge later move the overlay until its centre
 * is back on that stored point, and merge also ungroups it and joins its pads and corners with the
 * ones underneath. Each command clears the undo list before changing the layout.
 */
#include "shell_common/overlay_menu.h"

#include <QAction>
#include <string>
#include <vector>

#include "drawing_window/view_events.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "shell_common/component_menu.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

bool Idle() {
    return Gesture().GestureState == GestureValue::Idle;
}

// Does nothing when there is no main form or no menu item registered under that name.
void Enable(const char* name, bool enabled) {
    if (MainFormBase* frame = MainForm())
        if (QAction* item = frame->MenuItem(name)) item->setEnabled(enabled);
}

// The one selected overlay's entry, 0 when the selection is not exactly one overlay. Both programs
// number the overlay group kind 5.
int32_t SelectedOverlay() {
    int16_t kind = 0;
    int32_t entry = 0;
    if (CallIsSingleGroupSelected(&kind, &entry) == kFalse || kind != GroupKind::Overlay) return 0;
    return entry;
}

// Points the trace's end at another node and stores the trace.
void MoveTraceEnd(int32_t traceEntry, int16_t end, int32_t node) {
    // The record is copied, edited and written back through ReplaceTrace rather than edited in
    // place.
    TraceRecord trace = TraceRecordAt(LayoutEntryAt(traceEntry).RecordIndex);
    (end == 1 ? trace.End1 : trace.End2) = node;
    ReplaceTrace(traceEntry, trace);
}

bool OtherTraceEndsOn(int32_t node, int32_t traceEntry) {
    const int32_t highest = LayoutHighestUsed();
    // Entries are numbered from 1 to LayoutHighestUsed; unused entries, non-traces and the trace
    // itself are skipped.
    for (int32_t i = 1; i <= highest; ++i) {
        if (i == traceEntry || !IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Trace) continue;
        const TraceRecord& t = TraceRecordAt(LayoutEntryAt(i).RecordIndex);
        if (t.End1 == node || t.End2 == node) return true;
    }
    return false;
}

}  // namespace

void EnableOverlayMenuItems() {
    const bool oneOverlay = SelectedOverlay() != 0;
    // Group as overlay is offered only when something is selected and that selection is not
    // already exactly one overlay.
    Enable("GroupOverlayMnu", !oneOverlay && IsAnythingSelected() != kFalse);
    for (const char* name : {"UngroupOverlayMnu", "RestorePositionOverlayMnu", "MergeBackOverlayMnu"})
        Enable(name, oneOverlay);
}

bool CheckItemsCanBeGroupedAsOverlay() {
    for (int32_t entry : LiveSelectedEntries()) {
        const LayoutEntry& row = LayoutEntryAt(entry);
        std::string refusal;
        // The first refused item stops the check with its message; nothing has been changed at
        // that point.
        if (row.Kind == ItemKind::Group && GroupRecordAt(row.RecordIndex).Kind == GroupKind::Overlay)
            refusal =
                "An overlay can not be built if it includes another overlay.  The items being grouped\r\nalready "
                "include an overlay.  That overlay must first be \"ungrouped\".";
        if (row.Kind == ItemKind::BoardEdge)
            refusal = "\"Edge perimeter markers\" can not be included when building an overlay.";
        if (!refusal.empty()) {
            platform::MessageBox(refusal, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
            return false;
        }
    }
    return true;
}

void GiveTraceEndOwnCorner(int32_t traceEntry, int16_t end) {
    const TraceRecord& trace = TraceRecordAt(LayoutEntryAt(traceEntry).RecordIndex);
    const int32_t node = end == 1 ? trace.End1 : trace.End2;
    const int16_t layer = trace.Layer;
    // A selected end node already moves with the selection, and an unused one has nothing to
    // detach, so both are left as they are.
    if (!IsLayoutEntryInUse(node) || LayoutEntryAt(node).Selected != kFalse) return;
    const LayoutEntry& row = LayoutEntryAt(node);
    // A pad end gets a new corner at the pad's position on the trace's layer, so moving the
    // overlay leaves the pad where it is.
    if (row.Kind == ItemKind::Pad) {
        const PadRecord& pad = PadRecordAt(row.RecordIndex);
        CornerRecord corner;
        corner.X = pad.X;
        corner.Y = pad.Y;
        corner.CanvasX = pad.CanvasX;
        corner.CanvasY = pad.CanvasY;
        corner.Layer = layer;
        const int32_t own = AddCornerToLayout(corner);
        MoveTraceEnd(traceEntry, end, own);
        SelectEntryWithGroup(own);
    } else if (row.Kind == ItemKind::Corner) {
        int32_t used = node;
        // A corner shared with another trace is copied for this trace alone; a corner used only by
        // this trace is kept as it is.
        if (OtherTraceEndsOn(node, traceEntry)) {
            used = AddCornerToLayout(CornerRecordAt(row.RecordIndex));
            MoveTraceEnd(traceEntry, end, used);
        }
        // Selecting the corner brings it into the group built next, so it moves with its trace.
        SelectEntryWithGroup(used);
    }
}

void GiveSelectedTracesOwnCorners() {
    for (int32_t entry : LiveSelectedEntries()) {
        if (LayoutEntryAt(entry).Kind != ItemKind::Trace) continue;
        GiveTraceEndOwnCorner(entry, 1);
        GiveTraceEndOwnCorner(entry, 2);
    }
}

void GroupSelectionAsOverlay() {
    if (!Idle() || !CheckItemsCanBeGroupedAsOverlay()) return;
    ClearUndoList();
    GiveSelectedTracesOwnCorners();
    // A result of 0 means no group was made; the undo list is already cleared and the new corners
    // remain.
    const int32_t overlay = GroupSelectedItems(GroupKind::Overlay, 0);
    if (overlay == 0) return;
    Point centre;
    Rect bounds;
    GetSelectionCenter(&centre, &bounds, kFalse);
    GroupRecord record = GroupRecordAt(LayoutEntryAt(overlay).RecordIndex);
    // The overlay's centre at grouping time is kept in the label fields as its home position for
    // restore and merge.
    record.LabelX = centre.x;
    record.LabelY = centre.y;
    ReplaceGroup(overlay, record);
    CallRepaintDirtyRect();
    EditOverlayProperties(overlay);
}

void PlaceOverlayAtStoredPosition(int32_t overlayEntry, int16_t merge) {
    ClearSelection();
    SelectEntryWithGroup(overlayEntry);
    Point centre;
    Rect bounds;
    GetSelectionCenter(&centre, &bounds, kFalse);
    const GroupRecord& record = GroupRecordAt(LayoutEntryAt(overlayEntry).RecordIndex);
    // The move is the stored centre minus the current one; for example, stored (1000, 500) and
    // current (1300, 200) give a move of (-300, +300).
    MoveSelectedItems(record.LabelX - centre.x, record.LabelY - centre.y, kFalse);
    if (merge == kFalse) return;
    // Merging only happens once the overlay has been moved home, so its pads and corners land on
    // the ones they came from.
    UngroupSelectedGroup();
    MergeSelectedPadsAndCorners();
    ClearSelection();
}

void RestoreOverlayPosition() {
    if (!Idle()) return;
    const int32_t overlay = SelectedOverlay();
    if (overlay == 0) return;
    ClearUndoList();
    // Goes through the program role rather than calling PlaceOverlayAtStoredPosition directly.
    CallPlaceOverlayAtStoredPosition(overlay, kFalse);
    CallRepaintDirtyRect();
}

void MergeBackOverlay() {
    if (!Idle()) return;
    const int32_t overlay = SelectedOverlay();
    if (overlay == 0) return;
    // Anything but OK leaves the overlay and the undo list unchanged.
    if (platform::MessageBox("Ungroup the overlay and merge it back to its original position?", platform::ProgramName(),
                             platform::Buttons::OkCancel, platform::Icon::Question) != platform::Answer::Ok)
        return;
    ClearUndoList();
    CallPlaceOverlayAtStoredPosition(overlay, kTrue);
    CallRepaintDirtyRect();
}
