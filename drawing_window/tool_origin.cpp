// The set-origin mode: the user origin follows the pointer while the left button is held, the release
// sets it and Esc puts back the origin of the press; either way the tool in use before the mode
// returns.
#include "drawing_window/tool_origin.h"

#include <cmath>

#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"

namespace {

// The mode's two gesture states: a left press that EnterRightHeld does not claim enters kDragging,
// and kRightHeld is the state EnterRightHeld and RightHeldMove are handed.
constexpr int16_t kDragging = GestureValue::OriginDragging;
constexpr int16_t kRightHeld = GestureValue::OriginRightHeld;

// The nearest multiple of the spacing counted from 0, halves upwards.
int32_t SnapFromZero(int32_t c, double spacing) {
    // A spacing that is zero, negative, NaN or infinite leaves the coordinate as it is; the
    // negated comparison also catches NaN.
    if (!(spacing > 0) || !std::isfinite(spacing)) return c;
    // Example with spacing 5: c = 12 gives floor(2.4 + 0.5) = 2, so 10; c = -7 gives floor(-0.9) =
    // -1, so -5. With spacing 10, c = -5 gives floor(0) = 0, so the half goes upwards.
    return RoundHalfEven(std::floor(c / spacing + 0.5) * spacing);
}

// Shared by the Esc path: clears the info line, stops edge scrolling, returns the gesture to Idle
// and restores the tool in use before the mode.
void LeaveMode() {
    SetInfoLine("");
    SetAutoScrollTimerEnabled(kFalse);
    Gesture().GestureState = GestureValue::Idle;
    CallRestorePreviousTool();
}

}  // namespace

void SetOriginMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    // Presses the tool does not receive, or that arrive while any gesture runs, are ignored.
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != GestureValue::Idle) return;
    if (!EnterRightHeld(buttons, kRightHeld)) {
        if ((buttons & MouseButton::Left) == 0) return;
        // The origin of the press is kept so Esc can put it back.
        g.SavedOrigin = CallUserOrigin();
        g.GestureState = kDragging;
    }
    // Running the move handler at once moves the origin under the pointer on the press itself, and
    // also serves the right-held state.
    SetOriginMouseMovingHandler(buttons, shift, point);
}

void SetOriginMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point)) return;
    if (g.GestureState != kDragging || (buttons & MouseButton::Left) == 0) return;
    // The point is converted only after AutoScrollView, which may move the view.
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kFalse);
    Point p = MilsPointOf(point);
    // The live origin snaps to multiples of the spacing counted from 0 in mils, through
    // SnapFromZero.
    if (Settings().SnapToGrid != kFalse) {
        p.x = SnapFromZero(p.x, Settings().SnapSpacing);
        p.y = SnapFromZero(p.y, Settings().SnapSpacing);
    }
    CallUserOrigin() = p;
    CallRedrawView();
    ShowAbsoluteCursorCoordinates(point.x, point.y);
    RefreshCoordinateLabels();
}

void SetOriginMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseUpHandler(buttons, shift, point);
    switch (g.GestureState) {
        case GestureValue::Idle:
            SetAutoScrollTimerEnabled(kFalse);
            return;
        case kDragging:
            // Only a left release ends the drag; releases of other buttons leave it running.
            if ((buttons & MouseButton::Left) == 0) return;
            // The final origin comes from SnappedPointOf, not from SnapFromZero as during the
            // move.
            CallUserOrigin() = SnappedPointOf(point);
            CallRedrawView();
            SetInfoLine("");
            UpdateCursorCoordinates(point.x, point.y);
            CallRestorePreviousTool();
            SetAutoScrollTimerEnabled(kFalse);
            g.GestureState = GestureValue::Idle;
            return;
        case kRightHeld:
            // The right-held state ends only on a right release, and the mode stays active.
            if ((buttons & MouseButton::Right) != 0) EndGestureState();
            return;
        default:
            return;
    }
}

void SetOriginKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    // Keys other than Esc go to the view window's shortcuts and keep the mode.
    if (keyCode != KeyCode::Esc) {
        CallViewWndShortcutKeyHandler(keyCode);
        return;
    }
    // Esc during a drag puts back the origin saved at the press; in any other state the origin is
    // left as it is, and the mode is left either way.
    if (g.GestureState == kDragging) {
        CallUserOrigin() = g.SavedOrigin;
        CallRedrawView();
    }
    // A key carries no point, so the last mouse position is used for the coordinate display.
    UpdateCursorCoordinates(g.LastMousePoint.x, g.LastMousePoint.y);
    LeaveMode();
}
