// The zoom tool: a dotted band dragged over the area to show; a click without a drag does nothing.
#include "drawing_window/tool_zoom.h"

#include <algorithm>

#include "drawing_window/tool_common.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"

namespace {

// Pressed lasts until the drag passes the press threshold, band while the rectangle is dragged,
// and right-held for the right-button hold.
constexpr int16_t kPressed = GestureValue::ZoomPressed;
constexpr int16_t kBand = GestureValue::ZoomBand;
constexpr int16_t kRightHeld = GestureValue::ZoomRightHeld;
// The same ceiling that ZoomInByFactor applies.
constexpr float kMaxZoom = 10.0f;

}  // namespace

void ZoomMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != GestureValue::Idle) return;
    if (EnterRightHeld(buttons, kRightHeld)) {
        ZoomMouseMovingHandler(buttons, shift, point);
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    g.Anchor = CanvasPointOf(point);
    // The background is saved at the press so the dotted band can later be drawn and erased over
    // it.
    SaveViewBackground(ViewWindowDC());
    g.GestureState = kPressed;
}

void ZoomMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(kRightHeld, buttons, shift, point) || (buttons & MouseButton::Left) == 0) return;
    if (g.GestureState == kPressed) {
        if (!PassedPressThreshold(point)) return;
        // The band starts at the current window point once the threshold is passed.
        g.DragOutline = {point.x, point.y, point.x, point.y};
        g.GestureState = kBand;
        g.NextAutoScrollTime = NowSeconds();
    }
    if (g.GestureState == kBand) DragDottedBand(buttons, shift, point);
}

void ZoomMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if ((buttons & MouseButton::Middle) != 0) PanMouseUpHandler(buttons, shift, point);
    switch (g.GestureState) {
        case GestureValue::Idle:
            SetAutoScrollTimerEnabled(kFalse);
            return;
        case kPressed:
            if ((buttons & MouseButton::Left) == 0) return;
            FreeViewBackground();
            EndGestureState();
            return;
        case kBand: {
            if ((buttons & MouseButton::Left) == 0) return;
            const Point p = CanvasPointOf(point);
            const int32_t xl = std::min(g.Anchor.x, p.x);
            const int32_t xr = std::max(g.Anchor.x, p.x);
            const int32_t yt = std::min(g.Anchor.y, p.y);
            const int32_t yb = std::max(g.Anchor.y, p.y);
            // A band under 8 canvas pixels in either direction does not zoom; the saved background
            // is put back, which erases the band.
            if (xr - xl < 8 || yb - yt < 8) {
                RestoreViewBackground(ViewWindowDC());
            } else {
                const float zoom = View().Zoom;
                // Band size in mils, and the zoom that fits it into the view. For example, 300 by
                // 100 pixels at zoom 0.15 is 2000 by 667 mils; in a 600 by 400 view that gives
                // min(0.3, 0.6) = 0.3.
                const float w = static_cast<float>(xr - xl) / zoom;
                const float h = static_cast<float>(yb - yt) / zoom;
                float newZoom = std::min(static_cast<float>(View().ViewWidth) / w,
                                         static_cast<float>(View().ViewHeight) / h);
                newZoom = std::min(newZoom, kMaxZoom);
                // The band's centre in mils. CallZoomToPoint puts it at the view's centre and
                // repaints.
                const Point centre{RoundHalfEven((xl + xr) / 2.0 / zoom), RoundHalfEven((yt + yb) / 2.0 / zoom)};
                CallZoomToPoint(newZoom, centre, kTrue);
            }
            FreeViewBackground();
            EndGestureState();
            return;
        }
        case kRightHeld:
            // Right-held ends only on a release that reports the right button.
            if ((buttons & MouseButton::Right) != 0) EndGestureState();
            return;
        default:
            return;
    }
}

void ZoomKeyPressHandler(int16_t keyCode) {
    ViewInteractionState& g = Gesture();
    switch (g.GestureState) {
        case GestureValue::Idle:
            // When idle, keys that NudgeKey does not take go to the view's shortcut handler.
            if (!NudgeKey(keyCode)) CallViewWndShortcutKeyHandler(keyCode);
            return;
        case kPressed:
        case kBand:
            // Esc cancels a press or band; other keys go to the drag shortcuts.
            if (keyCode == KeyCode::Esc)
                CancelDrag();
            else
                DragShortcutKeyHandler(keyCode);
            return;
        case kRightHeld:
            ZoomShortcutKeyHandler(keyCode);
            return;
        default:
            return;
    }
}

void ZoomScrollWheelHandler(int16_t notches) {
    const int16_t state = Gesture().GestureState;
    // The wheel is told whether a press or band is under way.
    RunScrollWheel(notches, state == kPressed || state == kBand);
}
