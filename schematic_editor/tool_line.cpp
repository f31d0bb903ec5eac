/*
 * Runs the line tool's gesture, with its state in the shared Gesture() record (GestureState,
 * TempRecord, LinePointCount, LinePoints). A left press from idle starts a polyline: it saves the
 * view background and creates a rubber line record. Each move rewrites the rubber record's screen
 * ends and draws it over that background. Each later left press commits a segment through
 * AddLineSegment and replaces the rubber record. A right press or Space/Enter finishes;
 * Backspace/Delete step back one segment; Esc drops them all.
 */
#include "schematic_editor/tool_line.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/editing_tools.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_line.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/tool_place_component.h"

namespace wiremill {

namespace {

// Local names for the two gesture states, passed to the shared right-held and mouse-up helpers.
constexpr int16_t kDrawing = GestureValue::LineDrawing;
constexpr int16_t kRightHeld = GestureValue::LineRightHeld;

// TempRecord 0 means there is no rubber line. The record must also still be in use before it is
// redrawn or committed.
bool IsRubberInUse() {
    const int32_t r = Gesture().TempRecord;
    return r > 0 && IsLineRecordInUse(r);
}

// The rubber line: a line record without an entry that carries the rubber segment's screen ends.
void NewRubberLine() {
    ViewInteractionState& g = Gesture();
    g.TempItemKind = SchematicItemKind::Line;
    g.TempRecord = AddLine(SchematicLineRecord{});
}

// The selection is cleared and the repaint done before the background is saved, so the saved image
// carries no selection highlight. The undo list starts empty for the polyline, and the press point
// becomes point 1.
void StartPolyline(Point q) {
    ViewInteractionState& g = Gesture();
    ClearSelection();
    ClearUndoList();
    CallRepaintDirtyRect();
    SaveViewBackground(ViewWindowDC());
    g.LinePointCount = 1;
    SetLinePoint(q);
    NewRubberLine();
    g.DragOutline = {};
    g.NextAutoScrollTime = NowSeconds();
    g.GestureState = kDrawing;
}

// False when the press was too close to the current point or the list is full.
bool CommitLine(Point q) {
    // The rubber record is deleted and TempRecord zeroed before the repaint. The background is
    // then saved again, so the committed segment is part of the image the next rubber line is
    // drawn over.
    ViewInteractionState& g = Gesture();
    const Point from = GetLinePoint();
    if (!IsRunStepLongEnough(from, q) || !IsRubberInUse()) return false;
    if (!AddLineSegment(from, q)) return false;
    DeleteLineRecord(g.TempRecord);
    g.TempRecord = 0;
    InvalidateDragOutline();
    CallRepaintDirtyRect();
    ResaveViewBackground(ViewWindowDC());
    SetLinePoint(q);
    NewRubberLine();
    g.DragOutline = {};
    return true;
}

}  // namespace

// Stores the new entry at index LinePointCount, then counts it. With a count of 1, the first
// segment goes to LinePoints[1] and the count becomes 2.
bool AddLineSegment(Point from, Point to) {
    ViewInteractionState& g = Gesture();
    if (g.LinePointCount >= kMaxRunPoints) return false;
    SchematicLineRecord line;
    line.X1 = from.x;
    line.Y1 = from.y;
    line.X2 = to.x;
    line.Y2 = to.y;
    g.LinePoints[static_cast<size_t>(g.LinePointCount)].LineEntry = AddLineToLayout(line);
    ++g.LinePointCount;
    return true;
}

// From idle, a right press enters right-held; otherwise only a left press starts a polyline.
// Either way the moving handler runs at once, so the first rubber line appears without waiting for
// a move.
void LineMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point)) return;
    g.Anchor = CanvasPointOf(point);
    const Point q = SnappedPointOf(point);
    if (g.GestureState == GestureValue::Idle) {
        if (!EnterRightHeld(buttons, kRightHeld)) {
            if ((buttons & MouseButton::Left) == 0) return;
            StartPolyline(q);
        }
        LineMouseMovingHandler(buttons, shift, point);
        return;
    }
    if (g.GestureState != kDrawing) return;
    // While drawing, a right press finishes the polyline. A left press that is refused (too short,
    // or the list is full) leaves the rubber line as it is.
    if ((buttons & MouseButton::Right) != 0) {
        FinishLineDrawing();
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    if (CommitLine(q)) LineMouseMovingHandler(buttons, shift, point);
}

void LineMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    // Panning does not return, so a middle drag while drawing also updates the rubber line.
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point)) return;
    if (g.GestureState != kDrawing || !IsRubberInUse()) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point q = SnappedPointOf(point);
    const Point from = GetLinePoint();
    const double zoom = View().Zoom;
    SchematicLineRecord& rubber = LineRecordAt(g.TempRecord);
    // Canvas mils times zoom, rounded half to even. At zoom 0.5 an x of 125 becomes 62.5, which
    // rounds to 62.
    rubber.ScreenX1 = RoundHalfEven(zoom * from.x);
    rubber.ScreenY1 = RoundHalfEven(zoom * from.y);
    rubber.ScreenX2 = RoundHalfEven(zoom * q.x);
    rubber.ScreenY2 = RoundHalfEven(zoom * q.y);
    // Widens the redraw box by 10 mils scaled by the zoom on every side.
    const int32_t grow = RoundHalfEven(zoom * 10);
    const Rect box{std::min(rubber.ScreenX1, rubber.ScreenX2) - grow, std::min(rubber.ScreenY1, rubber.ScreenY2) - grow,
                   std::max(rubber.ScreenX1, rubber.ScreenX2) + grow, std::max(rubber.ScreenY1, rubber.ScreenY2) + grow};
    // The record is copied into the lambda by value, so the draw uses the record as it was when
    // the box was built.
    const int32_t record = g.TempRecord;
    DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(box), 0,
                              [record](gdi::HDC dc) { DrawLineItem(dc, record, kFalse); });
}

void LineMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    RunMouseUp(buttons, shift, point, kDrawing, kRightHeld);
}

void LineKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    if (g.GestureState == GestureValue::Idle) {
        ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    if (g.GestureState == kRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
        return;
    }
    if (g.GestureState != kDrawing) return;
    switch (keyCode) {
        case ' ':
        case KeyCode::Enter:
            FinishLineDrawing();
            return;
        case KeyCode::Backspace:
        case KeyCode::Delete:
            // With fewer than 2 points no segment exists yet, so there is nothing to step back.
            // After stepping back, the background is saved again and the last move resent, so the
            // rubber line is redrawn from the previous point.
            if (g.LinePointCount < 2) return;
            UndoLastLineSegment();
            InvalidateDragOutline();
            CallRepaintDirtyRect();
            ResaveViewBackground(ViewWindowDC());
            ResendLastMouseMove();
            return;
        case KeyCode::Esc:
            // Removes every committed segment before ending, so Esc leaves nothing of the
            // polyline.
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

}  // namespace wiremill
