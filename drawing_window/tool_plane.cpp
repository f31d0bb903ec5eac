// The filled-plane tool: a polygon clicked vertex by vertex with a rubber vertex under the pointer,
// added to the board in one step when it is finished and large enough.
#include "drawing_window/tool_plane.h"

#include <algorithm>
#include <cmath>

#include "drawing_window/editor_state.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/edit_operations.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace {

// The gesture state while vertices are being clicked in; kRightHeld is the state while the right
// button is held for panning before any plane is started.
constexpr int16_t kDrawing = GestureValue::PlaneDrawing;
constexpr int16_t kRightHeld = GestureValue::PlaneRightHeld;

// A TempRecord of zero or less means no working plane, so a record is only reported in use when
// the index is positive and the record is still live.
bool IsPlaneInUse() {
    const int32_t r = Gesture().TempRecord;
    return r > 0 && IsPlaneRecordInUse(r);
}

// Callers check IsPlaneInUse before calling this, because it indexes TempRecord without checking
// it.
PlaneRecord& WorkPlane() {
    return PlaneRecordAt(Gesture().TempRecord);
}

// Vertex numbers are one-based. For example, vertex 1 is slot 0 and vertex n is slot n-1.
PlaneVertex& Vertex(PlaneRecord& plane, int32_t n) {
    return plane.PlaneVertices[static_cast<size_t>(n - 1)];
}

// The item rectangle is discarded and only the repaint rectangle is turned into window
// coordinates; two callers below drop the result and call it only for its call to
// GetPlaneScreenRect.
Rect PlaneWindowRect() {
    Rect item;
    Rect repaint;
    GetPlaneScreenRect(Gesture().TempRecord, &item, &repaint);
    return CanvasToWindowRect(repaint);
}

// Storage grows to fit the count but never shrinks, so slots beyond VertexCount can hold stale
// vertices; VertexCount alone says how many are in use.
void SetVertexCount(PlaneRecord& plane, int16_t count) {
    plane.VertexCount = count;
    if (static_cast<int32_t>(plane.PlaneVertices.size()) < count)
        plane.PlaneVertices.resize(static_cast<size_t>(count));
}

// The layer is chosen in order: inner power if shown, then inner ground if shown, then the tool
// bar layer; with none of these the gesture returns to Idle and a message asks for a layer.
void StartPlane(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    ClearSelection();
    ClearUndoList();
    CallRepaintDirtyRect();
    int16_t layer = CallGetToolbarLayer();
    if (LayerDisplay().InnerPower != kFalse)
        layer = Layer::InnerPower;
    else if (LayerDisplay().InnerGround != kFalse)
        layer = Layer::InnerGround;
    else if (layer == Layer::NoneChosen) {
        g.GestureState = GestureValue::Idle;
        ShowChooseLayerMessage();
        return;
    }
    const Point q = SnappedPointOf(point);
    PlaneRecord plane;
    plane.Kind = CallGetToolbarFilledPlaneType();
    plane.Layer = layer;
    // Two vertices start at the snapped press point: vertex 1 is fixed, and the last vertex is the
    // rubber one that follows the pointer.
    SetVertexCount(plane, 2);
    plane.PlaneVertices[0] = {q.x, q.y, 0};
    plane.PlaneVertices[1] = {q.x, q.y, 0};
    g.TempRecord = AddPlane(plane);
    g.DragOutline = PlaneWindowRect();
    // The background is saved only after the plane record exists, and before the move handler
    // below draws its first outline over it.
    SaveViewBackground(ViewWindowDC());
    g.NextAutoScrollTime = NowSeconds();
    g.GestureState = kDrawing;
    // Runs the move handler at once so the outline appears without waiting for the pointer to
    // move.
    FilledPlaneMouseMovingHandler(buttons, shift, point);
}

// Vertex n is the rubber vertex, so n-1 is the last fixed one. A click within a rounded distance
// of 5 of it adds nothing: from (10,10), a click at (13,14) is 5 away and is ignored, while
// (14,14) is about 5.66 away, rounds to 6 and is added.
void AddVertexAt(Point q) {
    PlaneRecord& plane = WorkPlane();
    const int16_t n = plane.VertexCount;
    const PlaneVertex& lastFixed = Vertex(plane, n - 1);
    const double dx = q.x - lastFixed.X;
    const double dy = q.y - lastFixed.Y;
    if (RoundHalfEven(std::sqrt(dx * dx + dy * dy)) <= 5) return;
    // The click fixes the rubber slot at q, then a new rubber vertex n+1 is appended at the same
    // point for the pointer to pull.
    Vertex(plane, n) = {q.x, q.y, 0};
    SetVertexCount(plane, static_cast<int16_t>(n + 1));
    Vertex(plane, n + 1) = {q.x, q.y, 0};
    PlaneWindowRect();
}

}  // namespace

// While Idle, a press either enters the right-held panning state or, with the left button, starts
// a plane. While drawing, a right press finishes the plane and a left press fixes a vertex.
void FilledPlaneMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point)) return;
    if (g.GestureState == GestureValue::Idle) {
        if (EnterRightHeld(buttons, kRightHeld)) {
            FilledPlaneMouseMovingHandler(buttons, shift, point);
            return;
        }
        if ((buttons & MouseButton::Left) != 0) StartPlane(buttons, shift, point);
        return;
    }
    if (g.GestureState != kDrawing || !IsPlaneInUse()) return;
    if ((buttons & MouseButton::Right) != 0) {
        FinishFilledPlane();
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    AddVertexAt(SnappedPointOf(point));
    FilledPlaneMouseMovingHandler(buttons, shift, point);
}

void FilledPlaneMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    // Middle-button panning runs in every state, and a right-held move consumes the event before
    // any plane drawing.
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point)) return;
    if (g.GestureState != kDrawing || !IsPlaneInUse()) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const Point q = SnappedPointOf(point);
    PlaneRecord& plane = WorkPlane();
    // Only the last vertex, the rubber one, follows the snapped pointer; the fixed vertices stay
    // where they were clicked.
    Vertex(plane, plane.VertexCount) = {q.x, q.y, 0};
    const int32_t record = g.TempRecord;
    DrawOutlineOverBackground(ViewWindowDC(), PlaneWindowRect(), 0,
                              [record](gdi::HDC dc) { DrawPlaneBeingPlaced(dc, record); });
}

void FilledPlaneMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    RunMouseUp(buttons, shift, point, kDrawing, kRightHeld);
}

// The key is lower-cased, so 'L' and 'l' both switch the plane's layer.
void FilledPlaneKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    const int16_t key = LowerCaseKeyCode(keyCode);
    if (g.GestureState == GestureValue::Idle) {
        IdleKeyWithLayerSwitch(keyCode);
        return;
    }
    if (g.GestureState == kRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
        return;
    }
    if (g.GestureState != kDrawing || !IsPlaneInUse()) return;
    switch (key) {
        case ' ':
        case KeyCode::Enter:
            FinishFilledPlane();
            return;
        case KeyCode::Backspace:
        // Lowering the count hides the rubber slot, and the resent move puts the new last vertex
        // at the pointer, so the last fixed vertex is dropped. For example, a count of 4 (3 fixed
        // plus rubber) becomes 3. Below 3 the first vertex and the rubber vertex are kept.
        case KeyCode::Delete: {
            PlaneRecord& plane = WorkPlane();
            if (plane.VertexCount < 3) return;
            plane.VertexCount = static_cast<int16_t>(plane.VertexCount - 1);
            PlaneWindowRect();
            ResendLastMouseMove();
            return;
        }
        case KeyCode::Esc:
            EndFilledPlaneDrawing();
            return;
        case 'l':
            SwitchRunLayer(&WorkPlane().Layer);
            return;
        default:
            DragShortcutKeyHandler(keyCode);
            return;
    }
}

void FilledPlaneScrollWheelHandler(int16_t notches) {
    RunScrollWheel(notches, Gesture().GestureState == kDrawing);
}

// The copy leaves out the rubber vertex and is trimmed to that count. It is added only when it is
// wider and taller than 5 and has at least 3 vertices; otherwise it is dropped without a message.
// The temp record is then deleted either way.
void FinishFilledPlane() {
    if (IsPlaneInUse()) {
        PlaneRecord copy = WorkPlane();
        copy.VertexCount = static_cast<int16_t>(copy.VertexCount - 1);
        copy.PlaneVertices.resize(static_cast<size_t>(std::max<int16_t>(copy.VertexCount, 0)));
        int32_t width = 0;
        int32_t height = 0;
        GetUnplacedPlaneSize(copy, &width, &height);
        if (width > 5 && height > 5 && copy.VertexCount > 2) AddPlaneToLayout(copy);
    }
    EndFilledPlaneDrawing();
}

// The teardown steps run even when no plane is in use, so Esc and the finish path both leave the
// tool Idle with capture, timer and background released.
void EndFilledPlaneDrawing() {
    ViewInteractionState& g = Gesture();
    if (IsPlaneInUse()) DeletePlaneRecord(g.TempRecord);
    g.TempRecord = 0;
    InvalidateDragOutline();
    CallRepaintDirtyRect();
    FreeViewBackground();
    SetAutoScrollTimerEnabled(kFalse);
    CallCaptureMouse(kFalse);
    g.GestureState = GestureValue::Idle;
}
