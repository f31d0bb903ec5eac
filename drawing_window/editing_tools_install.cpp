// The editing tools' families in the dispatchers' table, and the end of an open gesture when another
// tool is chosen in the middle of it.
#include "drawing_window/editing_tools.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/program_roles.h"

namespace {

using Handler = void (*)(int16_t, int16_t, Point);

// Adapts a three-argument mouse handler to the table's four-argument form by dropping the last
// argument.
template <Handler H>
void Plain(int16_t buttons, int16_t shift, Point point, int16_t) {
    H(buttons, shift, point);
}

// Adapts a one-argument key handler to the table's two-argument form by dropping the second
// argument.
template <void (*H)(int16_t)>
void PlainKey(int16_t keyCode, int16_t) {
    H(keyCode);
}

// Among the mouse-down handlers wrapped in this file, only the trace handler receives the fourth
// argument, as its disconnect flag.
void TraceDown(int16_t buttons, int16_t shift, Point point, int16_t disconnect) {
    TraceMouseDownHandler(buttons, shift, point, disconnect);
}

}  // namespace

// The gesture ender is registered here, so a program that installs only the zoom family still has
// EndOpenGesture.
void InstallZoomToolHandlers() {
    ToolEventHandlers zoom;
    zoom.MouseDown = Plain<ZoomMouseDownHandler>;
    zoom.MouseMoving = Plain<ZoomMouseMovingHandler>;
    zoom.MouseUp = Plain<ZoomMouseUpHandler>;
    zoom.KeyPress = PlainKey<ZoomKeyPressHandler>;
    zoom.ScrollWheel = ZoomScrollWheelHandler;
    InstallToolHandlers(ToolFamily::Zoom, zoom);
    // Since InstallEditingTools calls this, the ender is registered by that path too.
    InstallGestureEnder(EndOpenGesture);
}

void InstallEditingTools() {
    ToolEventHandlers select;
    select.MouseDown = Plain<SelectMouseDownHandler>;
    select.MouseMoving = Plain<SelectMouseMovingHandler>;
    select.MouseUp = Plain<SelectMouseUpHandler>;
    select.KeyPress = PlainKey<SelectKeyPressHandler>;
    select.ScrollWheel = SelectScrollWheelHandler;
    InstallToolHandlers(ToolFamily::Select, select);

    InstallZoomToolHandlers();

    ToolEventHandlers trace;
    trace.MouseDown = TraceDown;
    trace.MouseMoving = Plain<TraceMouseMovingHandler>;
    trace.MouseUp = Plain<TraceMouseUpHandler>;
    trace.KeyPress = PlainKey<TraceKeyPressHandler>;
    trace.ScrollWheel = TraceScrollWheelHandler;
    InstallToolHandlers(ToolFamily::Trace, trace);

    ToolEventHandlers line;
    // The line handlers already have the table's signatures and are stored without adapters.
    line.MouseDown = LineMouseDownHandler;
    line.MouseMoving = LineMouseMovingHandler;
    line.MouseUp = LineMouseUpHandler;
    line.KeyPress = LineKeyPressHandler;
    line.ScrollWheel = LineScrollWheelHandler;
    InstallToolHandlers(ToolFamily::Line, line);

    ToolEventHandlers plane;
    plane.MouseDown = Plain<FilledPlaneMouseDownHandler>;
    plane.MouseMoving = Plain<FilledPlaneMouseMovingHandler>;
    plane.MouseUp = Plain<FilledPlaneMouseUpHandler>;
    plane.KeyPress = PlainKey<FilledPlaneKeyPressHandler>;
    plane.ScrollWheel = FilledPlaneScrollWheelHandler;
    InstallToolHandlers(ToolFamily::FilledPlane, plane);

    // No ScrollWheel is set for set-origin, so that entry keeps the default of ToolEventHandlers.
    ToolEventHandlers origin;
    origin.MouseDown = Plain<SetOriginMouseDownHandler>;
    origin.MouseMoving = Plain<SetOriginMouseMovingHandler>;
    origin.MouseUp = Plain<SetOriginMouseUpHandler>;
    origin.KeyPress = PlainKey<SetOriginKeyPressHandler>;
    InstallToolHandlers(ToolFamily::SetOrigin, origin);
}

// Trace, line and plane gestures end through their own finish call and return without the shared
// reset at the end. Drag states return after CancelDrag. An origin drag puts back SavedOrigin and
// redraws before the reset. The right-held states get only the reset.
void EndOpenGesture() {
    ViewInteractionState& g = Gesture();
    switch (g.GestureState) {
        case GestureValue::Idle:
            return;
        case GestureValue::TraceRouting:
            FinishTraceDrawing();
            return;
        case GestureValue::LineDrawing:
            FinishLineDrawing();
            return;
        case GestureValue::PlaneDrawing:
            FinishFilledPlane();
            return;
        case GestureValue::OriginDragging:
            CallUserOrigin() = g.SavedOrigin;
            CallRedrawView();
            break;
        case GestureValue::SelectPressedOnItem:
        case GestureValue::SelectMoving:
        case GestureValue::SelectPressedOnEmpty:
        case GestureValue::SelectRubberBand:
        case GestureValue::SelectRectSide:
        case GestureValue::SelectLineEnd:
        case GestureValue::ZoomPressed:
        case GestureValue::ZoomBand:
        case GestureValue::LabelPressed:
        case GestureValue::LabelDragging:
        case GestureValue::VertexPressed:
        case GestureValue::EdgeHandlePressed:
        case GestureValue::VertexDragging:
            CancelDrag();
            return;
        case GestureValue::SelectRightHeld:
        case GestureValue::ZoomRightHeld:
        case GestureValue::TraceRightHeld:
        case GestureValue::LineRightHeld:
        case GestureValue::PlaneRightHeld:
        case GestureValue::OriginRightHeld:
        case GestureValue::PlaceRightHeld:
        case GestureValue::InfoRightHeld:
            break;
        default:
            // Dragging an item being placed ends with that tool, which frees its temporary item.
            return;
    }
    // Reached only from an origin drag and the right-held states: the auto-scroll timer stops, the
    // saved view background is freed and the gesture returns to Idle.
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    g.GestureState = GestureValue::Idle;
}
