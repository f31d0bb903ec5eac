#include "drawing_window/gesture_state.h"

#include "layout_document/program_roles.h"

namespace {

ViewInteractionState g_gesture;

}  // namespace

ViewInteractionState& Gesture() {
    return g_gesture;
}

void ResetGestureState() {
    g_gesture = ViewInteractionState{};
    g_gesture.GestureState = GestureValue::Idle;
    g_gesture.PopupEntry = 0;
    g_gesture.Panning = kFalse;
}

void RecordLastMouseEvent(int16_t buttons, int16_t shift, Point point) {
    g_gesture.LastMousePoint = point;
    g_gesture.LastShift = shift;
    g_gesture.LastButtons = buttons;
}

void ResendLastMouseMove() {
    // The message carries each coordinate as a signed 16-bit value of its own half of the point word.
    const Point p{static_cast<int16_t>(g_gesture.LastMousePoint.x),
                  static_cast<int16_t>(g_gesture.LastMousePoint.y)};
    // Through the role: the schematic program's tools get the move from its own dispatcher.
    CallViewWndMouseMovingHandler(
        g_gesture.LastButtons & (MouseButton::Left | MouseButton::Right | MouseButton::Middle),
        g_gesture.LastShift & (ShiftKey::Shift | ShiftKey::Ctrl), p);
}
