// The trace tool on a layer that takes no traces (silkscreen, a solder-mask view): a polyline of
// independent line items clicked point by point, with the width of the chosen trace type.
#include "drawing_window/tool_line.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/edit_operations.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace {

// The line tool's two gesture states, handed to the shared helpers in tool_common.
constexpr int16_t kDrawing = GestureValue::LineDrawing;
constexpr int16_t kRightHeld = GestureValue::LineRightHeld;

// Indexed by LinePointCount, which starts at 1. Slot k holds the start point of segment k and,
// once the segment is added, its layout entry; AddLineSegment and UndoLastLineSegment rely on this
// pairing.
LinePoint& CurrentElement() {
    ViewInteractionState& g = Gesture();
    return g.LinePoints[static_cast<size_t>(g.LinePointCount)];
}

// A TempRecord of 0 or less means there is no rubber line; a positive one must also still be in
// use.
bool IsRubberInUse() {
    const int32_t r = Gesture().TempRecord;
    return r > 0 && IsLineRecordInUse(r);
}

// Takes the selected trace type's width. The coordinates are left at their defaults until the next
// move fills them in.
int32_t NewRubberLine(int16_t layer) {
    LineRecord rubber;
    rubber.Width = TraceWidthAt(CallGetSelectedTraceType()).Width;
    rubber.Layer = layer;
    return AddLine(rubber);
}

}  // namespace

void SetLinePoint(Point mils) {
    CurrentElement().X = mils.x;
    CurrentElement().Y = mils.y;
}

Point GetLinePoint() {
    return {CurrentElement().X, CurrentElement().Y};
}

// Count starts at 1, so a run holds at most kMaxRunPoints - 1 segments. When full it returns
// false, leaving the rubber line and the count unchanged.
bool AddLineSegment(Point from, Point to, int32_t width, int16_t layer) {
    ViewInteractionState& g = Gesture();
    if (g.LinePointCount >= kMaxRunPoints) return false;
    LineRecord line;
    line.X1 = from.x;
    line.Y1 = from.y;
    line.X2 = to.x;
    line.Y2 = to.y;
    line.Width = width;
    line.Layer = layer;
    CurrentElement().LineEntry = AddLineToLayout(line);
    ++g.LinePointCount;
    return true;
}

// A count below 2 means no segment has been added yet. The decrement comes first, so
// CurrentElement is the last segment's slot and GetLinePoint returns to that segment's start.
void UndoLastLineSegment() {
    ViewInteractionState& g = Gesture();
    if (g.LinePointCount < 2) return;
    --g.LinePointCount;
    // Through the roles: the schematic program's polylines step back with its own deletion.
    CallDeleteLine(CurrentElement().LineEntry);
}

// Stops at 1, the state right after the first click.
void UndoAllLineSegments() {
    while (Gesture().LinePointCount > 1) UndoLastLineSegment();
}

// The background is restored before EndLineDrawing frees it, which erases the rubber line's last
// drawing; the added segments stay.
void FinishLineDrawing() {
    RestoreViewBackground(ViewWindowDC());
    EndLineDrawing();
    CallRepaintDirtyRect();
}

// Releases the mouse capture that RunMouseUp renews after each release while drawing.
void EndLineDrawing() {
    ViewInteractionState& g = Gesture();
    // The rubber line is a record of the running program's line kind (TempItemKind).
    if (g.TempRecord > 0) CallDeleteItem(g.TempItemKind, g.TempRecord);
    g.TempRecord = 0;
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    CallCaptureMouse(kFalse);
    g.GestureState = GestureValue::Idle;
}

// The layer check comes before EnterRightHeld, so with no layer chosen even a right press only
// shows the message. A first left press clears the selection and the undo list, and saves the
// background before the rubber line is first drawn. Each later left press turns the rubber line
// into a real segment and starts a new rubber line at q. A right press ends the run and keeps the
// segments.
void LineMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t layer) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point)) return;
    g.Anchor = CanvasPointOf(point);
    const Point q = SnappedPointOf(point);
    if (g.GestureState == GestureValue::Idle) {
        if (layer == Layer::NoneChosen) {
            ShowChooseLayerMessage();
            return;
        }
        if (EnterRightHeld(buttons, kRightHeld)) {
            LineMouseMovingHandler(buttons, shift, point, layer);
            return;
        }
        if ((buttons & MouseButton::Left) == 0) return;
        ClearSelection();
        ClearUndoList();
        CallRepaintDirtyRect();
        SaveViewBackground(ViewWindowDC());
        g.LinePointCount = 1;
        SetLinePoint(q);
        g.TempItemKind = ItemKind::Line;
        g.TempRecord = NewRubberLine(layer);
        g.DragOutline = {};
        g.NextAutoScrollTime = NowSeconds();
        g.GestureState = kDrawing;
        LineMouseMovingHandler(buttons, shift, point, layer);
        return;
    }
    if (g.GestureState != kDrawing) return;
    if ((buttons & MouseButton::Right) != 0) {
        FinishLineDrawing();
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    const Point from = GetLinePoint();
    // Example: at zoom 0.25, a click 16 mils from the last point is 4 pixels and is ignored.
    if (!IsRunStepLongEnough(from, q) || !IsRubberInUse()) return;
    const LineRecord rubber = LineRecordAt(g.TempRecord);
    if (!AddLineSegment(from, q, rubber.Width, rubber.Layer)) return;
    DeleteLineRecord(g.TempRecord);
    InvalidateDragOutline();
    CallRepaintDirtyRect();
    // The background is saved again so that it includes the new segment; later rubber drawing
    // restores it, not the old one.
    ResaveViewBackground(ViewWindowDC());
    SetLinePoint(q);
    g.TempRecord = NewRubberLine(layer);
    g.DragOutline = {};
    LineMouseMovingHandler(buttons, shift, point, layer);
}

// Both the mil and the canvas ends are set. The box is grown by the width in canvas pixels so the
// thick line fits: at zoom 0.5 and width 20, by 10 on each side.
void LineMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point)) return;
    if (g.GestureState != kDrawing || !IsRubberInUse()) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point q = SnappedPointOf(point);
    const Point from = GetLinePoint();
    const double zoom = View().Zoom;
    LineRecord& rubber = LineRecordAt(g.TempRecord);
    rubber.X1 = from.x;
    rubber.Y1 = from.y;
    rubber.X2 = q.x;
    rubber.Y2 = q.y;
    rubber.CanvasX1 = RoundHalfEven(zoom * from.x);
    rubber.CanvasY1 = RoundHalfEven(zoom * from.y);
    rubber.CanvasX2 = RoundHalfEven(zoom * q.x);
    rubber.CanvasY2 = RoundHalfEven(zoom * q.y);
    const int32_t grow = static_cast<int16_t>(RoundHalfEven(zoom * rubber.Width));
    const Rect box{std::min(rubber.CanvasX1, rubber.CanvasX2) - grow,
                   std::min(rubber.CanvasY1, rubber.CanvasY2) - grow,
                   std::max(rubber.CanvasX1, rubber.CanvasX2) + grow,
                   std::max(rubber.CanvasY1, rubber.CanvasY2) + grow};
    const int32_t record = g.TempRecord;
    DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(box), 0,
                              [record](gdi::HDC dc) { DrawLineItem(dc, record, kFalse); });
}

void LineMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    RunMouseUp(buttons, shift, point, kDrawing, kRightHeld);
}

// In Idle every key is a view shortcut; in the right-held state only zoom keys work. Space or
// Enter keeps the segments; Backspace or Delete removes the last one and resends the move so the
// rubber line restarts from the previous point; Esc removes every segment and then ends the run.
void LineKeyPressHandler(int16_t keyCode, int16_t) {
    ViewInteractionState& g = Gesture();
    switch (g.GestureState) {
        case GestureValue::Idle:
            ViewWndShortcutKeyHandler(keyCode);
            return;
        case kRightHeld:
            ZoomShortcutKeyHandler(keyCode);
            return;
        case kDrawing:
            break;
        default:
            return;
    }
    switch (keyCode) {
        case ' ':
        case KeyCode::Enter:
            FinishLineDrawing();
            return;
        case KeyCode::Backspace:
        case KeyCode::Delete:
            if (g.LinePointCount < 2) return;
            UndoLastLineSegment();
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            ResaveViewBackground(ViewWindowDC());
            ResendLastMouseMove();
            return;
        case KeyCode::Esc:
            UndoAllLineSegments();
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            EndLineDrawing();
            return;
        default:
            DragShortcutKeyHandler(keyCode);
            return;
    }
}

// While drawing, the rubber line follows the zoom.
void LineScrollWheelHandler(int16_t notches) {
    RunScrollWheel(notches, Gesture().GestureState == kDrawing);
}
