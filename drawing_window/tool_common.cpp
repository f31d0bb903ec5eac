#include "drawing_window/tool_common.h"

#include <cstdlib>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "layout_document/board_settings.h"
#include "layout_document/item_rect.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/timers.h"

Point CanvasPointOf(Point window) {
    return {window.x + View().ScrollX, window.y + View().ScrollY};
}

Point MilsPointOf(Point window) {
    const ViewTransform& v = View();
    return {RoundHalfEven((window.x + static_cast<double>(v.ScrollX)) / v.Zoom),
            RoundHalfEven((window.y + static_cast<double>(v.ScrollY)) / v.Zoom)};
}

Point SnappedPointOf(Point window) {
    return WindowToMils(window);
}

Rect CanvasToWindowRect(const Rect& canvas) {
    const int32_t sx = View().ScrollX;
    const int32_t sy = View().ScrollY;
    return {canvas.left - sx, canvas.top - sy, canvas.right - sx, canvas.bottom - sy};
}

double NowSeconds() {
    return platform::MonotonicSeconds();
}

bool PassedPressThreshold(Point window) {
    const Point p = CanvasPointOf(window);
    const Point a = Gesture().Anchor;
    return std::abs(p.x - a.x) >= 5 || std::abs(p.y - a.y) >= 5;
}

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

int16_t HitPlaneModeNow() {
    const LayerDisplayFlags& shown = LayerDisplay();
    if (shown.HidePlanes != kFalse) return HitPlaneMode::Hidden;
    if (shown.LockPlanes != kFalse) return HitPlaneMode::Locked;
    return HitPlaneMode::Normal;
}

bool BothCopperLayersShown() {
    return LayerDisplay().Top != kFalse && LayerDisplay().Bottom != kFalse;
}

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

bool PressReachesTool(int16_t buttons, int16_t shift, Point point) {
    if ((buttons & MouseButton::Middle) != 0) {
        PanMouseDownHandler(buttons, shift, point);
        return false;
    }
    return Gesture().Panning == kFalse;
}

bool EnterRightHeld(int16_t buttons, int16_t rightHeldState) {
    if ((buttons & MouseButton::Right) == 0) return false;
    Gesture().GestureState = rightHeldState;
    Gesture().NextAutoScrollTime = NowSeconds();
    return true;
}

bool RightHeldMove(int16_t rightHeldState, int16_t buttons, int16_t shift, Point point) {
    if (Gesture().GestureState != rightHeldState) return false;
    if ((buttons & MouseButton::Right) != 0) AutoScrollView(ViewWindowDC(), buttons, shift, point, kFalse);
    return true;
}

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

void IdleKeyWithLayerSwitch(int16_t keyCode) {
    if (LowerCaseKeyCode(keyCode) != 'l') {
        ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    if (BothCopperLayersShown()) CallSetToolbarLayer(OtherCopperLayer(CallGetToolbarLayer()));
}

void SwitchRunLayer(int16_t* layer) {
    if (!BothCopperLayersShown()) return;
    *layer = OtherCopperLayer(*layer);
    CallSetToolbarLayer(*layer);
    ResendLastMouseMove();
}

void CancelDrag() {
    SetAutoScrollTimerEnabled(kFalse);
    RestoreViewBackground(ViewWindowDC());
    FreeViewBackground();
    Gesture().GestureState = GestureValue::Idle;
}

bool NudgeKey(int16_t keyCode) {
    const int32_t s = NudgeStep(View().Zoom);
    switch (keyCode) {
        case KeyCode::ShiftLeft:
            NudgeSelection(-s, 0);
            return true;
        case KeyCode::ShiftRight:
            NudgeSelection(s, 0);
            return true;
        case KeyCode::ShiftUp:
            NudgeSelection(0, -s);
            return true;
        case KeyCode::ShiftDown:
            NudgeSelection(0, s);
            return true;
        default:
            return false;
    }
}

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
