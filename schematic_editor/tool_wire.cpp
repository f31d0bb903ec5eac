/*
 * Draws wires as runs of segments, with a rubber wire record that follows the pointer from the
 * run's current point. A left press while idle starts a run. In disconnect mode the press first
 * takes the wire under it off the sheet, keeps a copy, and starts the run from the end farther
 * from the press. Each later left press commits a segment as two new corners and a wire. A right
 * press, Space or Enter finishes the run through ::FinishTraceDrawing; Backspace or Delete undoes
 * the last segment; Esc undoes them all and puts a disconnected wire back. The run's rows, the
 * rubber record and the saved copy live in Gesture(), and EndTraceDrawing frees them and returns
 * to Idle.
 */
#include "schematic_editor/tool_wire.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/editing_tools.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/status_bar.h"
#include "schematic_editor/tool_place_component.h"

namespace wiremill {

namespace {

constexpr int16_t kRouting = GestureValue::TraceRouting;
constexpr int16_t kRightHeld = GestureValue::TraceRightHeld;

// TempRecord 0 means there is no rubber wire. The in-use check keeps the code from drawing with a
// record that has already been deleted.
bool IsRubberInUse() {
    const int32_t r = Gesture().TempRecord;
    return r > 0 && IsTraceRecordInUse(r);
}

// The rubber wire: a record without an entry that carries the rubber segment's screen points.
int32_t NewRubberWire() {
    // Only InUse is set; the moving handler fills in the screen ends before each draw.
    WireRecord rubber;
    rubber.InUse = 1;
    return AddTrace(rubber);
}

void FreeRubberWire() {
    if (IsRubberInUse()) DeleteTraceRecord(Gesture().TempRecord);
    // TempRecord is zeroed, so a second call deletes nothing.
    Gesture().TempRecord = 0;
}

// (0, 0) and (3, 4) are 7 apart.
int32_t ManhattanDistance(Point a, Point b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The wire a disconnect took out, put back by Esc (an empty run's finish puts it back itself).
void PutSavedWireBack() {
    AddTraceToLayout(TraceRecordAt(Gesture().DisconnectedRecord));
}

void FreeSavedWire() {
    // Same pattern as FreeRubberWire, for the copy kept by a disconnect.
    ViewInteractionState& g = Gesture();
    if (g.DisconnectedRecord > 0 && IsTraceRecordInUse(g.DisconnectedRecord)) DeleteTraceRecord(g.DisconnectedRecord);
    g.DisconnectedRecord = 0;
}

// "Connecting to" the pin near the point, or an empty info line.
void ShowPinNear(Point mils) {
    int32_t pin = 0;
    if (FindNearestPad(mils, &pin) != 0)
        ShowConnectingToPinMessage(pin);
    else
        SetInfoLine("");
}

// A disconnect looks for a wire at Gesture().Anchor. If it finds none, or finds something other
// than a wire, the press ends still Idle, with the selection and undo list already cleared.
// Otherwise a copy is added as a record, the sheet wire is deleted, and the tool bar switches to
// the wire tool.
void StartRun(int16_t buttons, int16_t shift, Point point, int16_t disconnect) {
    ViewInteractionState& g = Gesture();
    Point q = SnappedPointOf(point);
    ClearSelection();
    ClearUndoList();
    g.DisconnectMode = disconnect != 0 ? kTrue : kFalse;
    if (g.DisconnectMode != kFalse) {
        int32_t slot = 0;
        if (FindTraceAtPoint(g.Anchor, &slot) == 0 || EntryAt(slot).Kind != SchematicItemKind::Wire) return;
        const WireRecord taken = TraceRecordAt(EntryAt(slot).RecordIndex);
        g.DisconnectedRecord = AddTrace(taken);
        g.DisconnectedEnd1 = taken.EndA;
        g.DisconnectedEnd2 = taken.EndB;
        DeleteTrace(slot);
        CallSideToolbarHandler(SchematicTool::Wire);
        const Point a = GetItemAPos(taken.EndA);
        const Point b = GetItemAPos(taken.EndB);
        // The nearer end comes off (end A on a tie); the run starts at the other.
        const bool offA = ManhattanDistance(a, q) <= ManhattanDistance(b, q);
        // For ends at (0, 0) and (100, 0) and a press at (30, 0), the distances are 30 and 70, so
        // end A comes off and the run starts at (100, 0).
        q = offA ? b : a;
        ShowDisconnectingFromPinMessage(offA ? taken.EndA : taken.EndB);
    }
    CallRepaintDirtyRect();
    SaveViewBackground(ViewWindowDC());
    // A count of 1 means the run holds only its start point and no committed segment.
    g.TracePointCount = 1;
    SetTracePoint(q);
    g.TempRecord = NewRubberWire();
    if (g.DisconnectMode == kFalse) ShowPinNear(q);
    g.DragOutline = {};
    g.NextAutoScrollTime = NowSeconds();
    g.GestureState = kRouting;
    TraceMouseMovingHandler(buttons, shift, point);
}

// A step that is too short, a missing rubber wire or a full run leaves everything as it was. After
// a commit the background is saved again so it contains the new segment, and a fresh rubber wire
// starts at the new point.
void CommitSegment(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    const Point q = SnappedPointOf(point);
    const Point from = GetTracePoint();
    if (!IsRunStepLongEnough(from, q) || !IsRubberInUse()) return;
    if (!AddTraceSegment(from, q, TraceRecordAt(g.TempRecord))) return;
    FreeRubberWire();
    ShowPinNear(q);
    InvalidateDragOutline();
    CallRepaintDirtyRect();
    ResaveViewBackground(ViewWindowDC());
    SetTracePoint(q);
    g.TempRecord = NewRubberWire();
    g.DragOutline = {};
    TraceMouseMovingHandler(buttons, shift, point);
}

}  // namespace

// The anchor is set before StartRun because a disconnect searches at it. During a run a right
// press finishes and a left press commits, each time with a fresh anchor.
void TraceMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t disconnect) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point)) return;
    if (g.GestureState == GestureValue::Idle) {
        g.Anchor = CanvasPointOf(point);
        if (EnterRightHeld(buttons, kRightHeld)) {
            TraceMouseMovingHandler(buttons, shift, point);
            return;
        }
        if ((buttons & MouseButton::Left) == 0) return;
        StartRun(buttons, shift, point, disconnect);
        return;
    }
    if (g.GestureState != kRouting) return;
    if ((buttons & MouseButton::Right) != 0) {
        ::FinishTraceDrawing();
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    g.Anchor = CanvasPointOf(point);
    CommitSegment(buttons, shift, point);
}

void TraceMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point)) return;
    if (g.GestureState != kRouting || !IsRubberInUse()) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point q = SnappedPointOf(point);
    const Point from = GetTracePoint();
    const double zoom = View().Zoom;
    WireRecord& rubber = TraceRecordAt(g.TempRecord);
    // The rubber's screen ends are the mil points times the zoom, rounded half to even.
    rubber.EndAScreenX = RoundHalfEven(zoom * from.x);
    rubber.EndAScreenY = RoundHalfEven(zoom * from.y);
    rubber.EndBScreenX = RoundHalfEven(zoom * q.x);
    rubber.EndBScreenY = RoundHalfEven(zoom * q.y);
    // The redraw box is grown by the wire's half width plus one pixel, so the drawn stroke fits
    // inside it.
    const int32_t grow = GetTraceHalfWidth(g.TempRecord) + 1;
    const Rect box{std::min(rubber.EndAScreenX, rubber.EndBScreenX) - grow,
                   std::min(rubber.EndAScreenY, rubber.EndBScreenY) - grow,
                   std::max(rubber.EndAScreenX, rubber.EndBScreenX) + grow,
                   std::max(rubber.EndAScreenY, rubber.EndBScreenY) + grow};
    const int32_t record = g.TempRecord;
    DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(box), 0,
                              [record](gdi::HDC dc) { DrawTrace(dc, record, 0); });
}

void TraceKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    if (g.GestureState == GestureValue::Idle) {
        ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    if (g.GestureState == kRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
        return;
    }
    if (g.GestureState != kRouting) return;
    switch (LowerCaseKeyCode(keyCode)) {
        case ' ':
        case KeyCode::Enter:
            ::FinishTraceDrawing();
            return;
        case KeyCode::Backspace:
        case KeyCode::Delete:
            // At least one committed segment is needed, which means a count of 2 or more.
            // Resending the last mouse move redraws the rubber from the new last point.
            if (g.TracePointCount < 2) return;
            UndoLastTraceSegment();
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            SetInfoLine("");
            ResaveViewBackground(ViewWindowDC());
            ResendLastMouseMove();
            return;
        case KeyCode::Esc:
            // The saved wire goes back before the segments are undone; EndTraceDrawing then frees
            // the saved copy.
            if (g.DisconnectMode != kFalse) PutSavedWireBack();
            UndoAllTraceSegments();
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            EndTraceDrawing();
            return;
        default:
            DragShortcutKeyHandler(keyCode);
            return;
    }
}

// Writes row TracePointCount, so the first segment of a run lands in row 1. Each segment gets two
// new corners, even where it meets the previous segment, and only InUse is taken from the pattern.
// Returns false, adding nothing, once the count reaches kMaxRunPoints.
bool AddTraceSegment(Point from, Point to, const WireRecord& pattern) {
    ViewInteractionState& g = Gesture();
    if (g.TracePointCount >= kMaxRunPoints) return false;
    TracePoint& row = g.TracePoints[static_cast<size_t>(g.TracePointCount)];
    WireCornerRecord corner;
    corner.X = from.x;
    corner.Y = from.y;
    row.StartCornerEntry = AddCornerToLayout(corner);
    corner.X = to.x;
    corner.Y = to.y;
    row.EndCornerEntry = AddCornerToLayout(corner);
    WireRecord wire;
    wire.InUse = pattern.InUse;
    wire.EndA = row.StartCornerEntry;
    wire.EndB = row.EndCornerEntry;
    row.SegmentEntry = AddTraceToLayout(wire);
    ++g.TracePointCount;
    return true;
}

void EndTraceDrawing() {
    ViewInteractionState& g = Gesture();
    // A disconnect run switches the tool bar back to the disconnect tool before the state is
    // cleared.
    if (g.DisconnectMode != kFalse) CallSideToolbarHandler(SchematicTool::Disconnect);
    FreeRubberWire();
    FreeSavedWire();
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    CallCaptureMouse(kFalse);
    g.GestureState = GestureValue::Idle;
    SetInfoLine("");
}

void ConnectDrawnTraceNodes() {
    const ViewInteractionState& g = Gesture();
    // Rows 1 to TracePointCount - 1 hold the committed segments.
    for (int32_t k = 1; k <= g.TracePointCount - 1; ++k) {
        const TracePoint& row = g.TracePoints[static_cast<size_t>(k)];
        // A corner merged away by an earlier join is no longer a corner.
        for (int32_t corner : {row.StartCornerEntry, row.EndCornerEntry})
            if (EntryAt(corner).Kind == SchematicItemKind::WireCorner) ConnectItemToItemUnderIt(corner);
    }
}

}  // namespace wiremill
