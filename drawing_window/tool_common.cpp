/*
 * Shared helpers for the drawing window's editing tools: converting a window point to canvas
 * pixels, mils or snapped mils through the view's scroll and zoom, testing the press and run-step
 * thresholds, reading the layer display flags for hit tests, and the press, move, release, key and
 * wheel steps that the click-by-click tools share. Most helpers read or change the single gesture
 * state returned by Gesture(). A tool's handler calls PressReachesTool first, then leaves Idle
 * through EnterRightHeld or StartDragPastThreshold, and returns to Idle through EndGestureState,
 * CancelDrag or EndSelectGesture. The last two also restore or free the view background that was
 * saved when the gesture began.
 */
#include "drawing_window/tool_common.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/editor_state.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/item_rect.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/timers.h"

// Adds the scroll offset and nothing else, so the result is in zoomed canvas pixels: window
// (10,20) with scroll (100,0) gives (110,20).
Point CanvasPointOf(Point window) {
    return {window.x + View().ScrollX, window.y + View().ScrollY};
}

// Adds the scroll and divides by the zoom in double before rounding: at zoom 4, window x 10 with
// scroll 0 is 2.5 mils and rounds to 2 (halves go to even); at zoom 0.5 it is 20.
Point MilsPointOf(Point window) {
    const ViewTransform& v = View();
    return {RoundHalfEven((window.x + static_cast<double>(v.ScrollX)) / v.Zoom),
            RoundHalfEven((window.y + static_cast<double>(v.ScrollY)) / v.Zoom)};
}

// Delegates entirely to WindowToMils; the header says snapping applies there.
Point SnappedPointOf(Point window) {
    return WindowToMils(window);
}

// Subtracts the scroll, the inverse of CanvasPointOf.
Rect CanvasToWindowRect(const Rect& canvas) {
    const int32_t sx = View().ScrollX;
    const int32_t sy = View().ScrollY;
    return {canvas.left - sx, canvas.top - sy, canvas.right - sx, canvas.bottom - sy};
}

double NowSeconds() {
    return platform::MonotonicSeconds();
}

// The anchor is kept in canvas pixels, so a scroll while the button is held counts as movement.
// Example: anchor (100,100) with the pointer now at canvas (104,105) passes through the y
// difference.
bool PassedPressThreshold(Point window) {
    const Point p = CanvasPointOf(window);
    const Point a = Gesture().Anchor;
    return std::abs(p.x - a.x) >= 5 || std::abs(p.y - a.y) >= 5;
}

// Multiplying the mil difference by the zoom gives canvas pixels: at zoom 0.25 a step of 20 mils
// is 5 pixels and passes, while 16 mils (4 pixels) does not.
bool IsRunStepLongEnough(Point from, Point to) {
    const double zoom = View().Zoom;
    return zoom * std::abs(to.x - from.x) >= 5 || zoom * std::abs(to.y - from.y) >= 5;
}

ShownLayers ShownLayersNow() {
    const LayerDisplayFlags& shown = LayerDisplay();
    ShownLayers layers;
    layers.Top = shown.Top;
    layers.Bottom = shown.Bottom;
    layers.Silkscreen = shown.Silkscreen;
    layers.BottomMask = shown.BottomMask;
    layers.TopMask = shown.TopMask;
    layers.InnerPower = shown.InnerPower;
    layers.InnerGround = shown.InnerGround;
    return layers;
}

// Hidden is tested first, so planes that are both hidden and locked count as hidden.
int16_t HitPlaneModeNow() {
    const LayerDisplayFlags& shown = LayerDisplay();
    if (shown.HidePlanes != kFalse) return HitPlaneMode::Hidden;
    if (shown.LockPlanes != kFalse) return HitPlaneMode::Locked;
    return HitPlaneMode::Normal;
}

bool BothCopperLayersShown() {
    return LayerDisplay().Top != kFalse && LayerDisplay().Bottom != kFalse;
}

// Anything other than top copper maps to top copper, including a non-copper layer.
int16_t OtherCopperLayer(int16_t layer) {
    return layer == Layer::TopCopper ? Layer::BottomCopper : Layer::TopCopper;
}

void EndGestureState() {
    SetAutoScrollTimerEnabled(kFalse);
    Gesture().GestureState = GestureValue::Idle;
}

void ShowChooseLayerMessage() {
    platform::MessageBox("Before clicking on the board, select a layer from the top toolbar.",
                         platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

int16_t LowerCaseKeyCode(int16_t keyCode) {
    return (keyCode >= 'A' && keyCode <= 'Z') ? static_cast<int16_t>(keyCode - 'A' + 'a') : keyCode;
}

// A middle press goes to the pan handler and is used up, even when another button is down too.
bool PressReachesTool(int16_t buttons, int16_t shift, Point point) {
    if ((buttons & MouseButton::Middle) != 0) {
        PanMouseDownHandler(buttons, shift, point);
        return false;
    }
    return Gesture().Panning == kFalse;
}

// Does not check for Idle itself; the callers do. Restarting NextAutoScrollTime at the press paces
// the first auto-scroll from now.
bool EnterRightHeld(int16_t buttons, int16_t rightHeldState) {
    if ((buttons & MouseButton::Right) == 0) return false;
    Gesture().GestureState = rightHeldState;
    Gesture().NextAutoScrollTime = NowSeconds();
    return true;
}

// Returns true in the right-held state even when the right button is up, so the move never reaches
// the tool.
bool RightHeldMove(int16_t rightHeldState, int16_t buttons, int16_t shift, Point point) {
    if (Gesture().GestureState != rightHeldState) return false;
    if ((buttons & MouseButton::Right) != 0) AutoScrollView(ViewWindowDC(), buttons, shift, point, kFalse);
    return true;
}

// The state is read before the pan handler runs. While drawing, the click-by-click tools keep the
// mouse captured across releases; the right-held state ends only on a release that includes the
// right button.
void RunMouseUp(int16_t buttons, int16_t shift, Point point, int16_t drawingState, int16_t rightHeldState) {
    const int16_t state = Gesture().GestureState;
    if ((buttons & MouseButton::Middle) != 0) PanMouseUpHandler(buttons, shift, point);
    if (state == drawingState) {
        CallCaptureMouse(kTrue);
    } else if (state == rightHeldState && (buttons & MouseButton::Right) != 0) {
        EndGestureState();
    }
}

void RunScrollWheel(int16_t notches, bool dragging) {
    if (dragging)
        ZoomWithWheelWhileDragging(notches);
    else
        ZoomWithWheel(notches);
}

// With only one copper layer shown, "l" or "L" is swallowed and does nothing.
void IdleKeyWithLayerSwitch(int16_t keyCode) {
    if (LowerCaseKeyCode(keyCode) != 'l') {
        ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    if (BothCopperLayersShown()) CallSetToolbarLayer(OtherCopperLayer(CallGetToolbarLayer()));
}

// ResendLastMouseMove redraws the rubber outline with the new layer at once.
void SwitchRunLayer(int16_t* layer) {
    if (!BothCopperLayersShown()) return;
    *layer = OtherCopperLayer(*layer);
    CallSetToolbarLayer(*layer);
    ResendLastMouseMove();
}

// The timer goes off before the background is restored, so no auto-scroll step draws over the
// restored view; the restore erases the outline, and only then is the background freed.
void CancelDrag() {
    SetAutoScrollTimerEnabled(kFalse);
    RestoreViewBackground(ViewWindowDC());
    FreeViewBackground();
    Gesture().GestureState = GestureValue::Idle;
}

// The step comes from the zoom (zoom 0.25 gives 4 mils); left and up move by the negative step.
bool NudgeKey(int16_t keyCode) {
    const int32_t s = NudgeStep(View().Zoom);
    switch (keyCode) {
        case KeyCode::ShiftLeft:
            CallNudgeSelection(-s, 0);
            return true;
        case KeyCode::ShiftRight:
            CallNudgeSelection(s, 0);
            return true;
        case KeyCode::ShiftUp:
            CallNudgeSelection(0, -s);
            return true;
        case KeyCode::ShiftDown:
            CallNudgeSelection(0, s);
            return true;
        default:
            return false;
    }
}

// Auto-scroll runs first because it may change the scroll, and the canvas anchor is converted to
// window pixels only afterwards. Right and bottom get +1 so the band covers the pointer's pixel:
// anchor x 50 with pointer x 40 gives left 40 and right 51.
void DragDottedBand(int16_t buttons, int16_t shift, Point point) {
    const ViewInteractionState& g = Gesture();
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    const int32_t ax = g.Anchor.x - View().ScrollX;
    const int32_t ay = g.Anchor.y - View().ScrollY;
    Rect band;
    band.left = point.x < ax ? point.x : ax;
    band.right = point.x < ax ? ax + 1 : point.x + 1;
    band.top = point.y < ay ? point.y : ay;
    band.bottom = point.y < ay ? ay + 1 : point.y + 1;
    DrawOutlineOverBackground(ViewWindowDC(), band, 0, [&band](gdi::HDC dc) { DrawDottedBand(dc, band); });
}

// Only clamps each side; a rectangle lying wholly outside the view is not reordered.
Rect ClipOutlineToView(const Rect& outline) {
    return {std::max(outline.left, 0), std::max(outline.top, 0), std::min(outline.right, View().ViewWidth - 1),
            std::min(outline.bottom, View().ViewHeight - 1)};
}

// Example: a dirty rectangle (10,10,20,20) is repainted as (6,6,24,24); an empty one is left as it
// is.
void RepaintGrownDirtyRect() {
    const Rect d = DirtyRect();
    if (!IsRectEmpty(d)) AddDirtyRect({d.left - 4, d.top - 4, d.right + 4, d.bottom + 4});
    CallRepaintDirtyRect();
}

// The outline collapses to the pointer's window point, so the first drawing has nothing old to
// erase.
bool StartDragPastThreshold(int16_t next, Point point) {
    if (!PassedPressThreshold(point)) return false;
    ViewInteractionState& g = Gesture();
    g.DragOutline = {point.x, point.y, point.x, point.y};
    g.GestureState = next;
    g.NextAutoScrollTime = NowSeconds();
    return true;
}

void EndSelectGesture() {
    FreeViewBackground();
    EndGestureState();
}

// Example: left 10 and right 50, with side 1 dragged to x 60: 60 is not below 50, so left becomes
// 50 and right becomes 60.
void ApplyDraggedRectSide(int16_t side, Point q, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    // Sides 1 and 2 keep the low coordinate, 3 and 4 the high one; past the opposite side they swap.
    auto low = [](int32_t v, int32_t* lo, int32_t* hi) {
        if (v < *hi) {
            *lo = v;
        } else {
            *lo = *hi;
            *hi = v;
        }
    };
    auto high = [](int32_t v, int32_t* lo, int32_t* hi) {
        if (*lo < v) {
            *hi = v;
        } else {
            *hi = *lo;
            *lo = v;
        }
    };
    switch (side) {
        case 1: low(q.x, left, right); break;
        case 2: low(q.y, top, bottom); break;
        case 3: high(q.x, left, right); break;
        case 4: high(q.y, top, bottom); break;
        default: break;
    }
}

// The old raster mode, brush and pen are put back in reverse order, and the pen is deleted only
// after it has been deselected. Under the NOT mode a second identical drawing restores the pixels.
void DrawInvertingOutline(gdi::HDC dc, const std::function<void(gdi::HDC)>& draw) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    const gdi::Rop2 oldMode = gdi::SetROP2(dc, gdi::Rop2::Not);
    draw(dc);
    gdi::SetROP2(dc, oldMode);
    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

// Zoom 0.3 gives 1/0.3 = 3.33, so 3 mils; zoom 2 gives 0.5, which rounds to 0 and is raised to 1.
int32_t NudgeStep(float zoom) {
    return std::max(1, RoundHalfEven(1.0 / zoom));
}
