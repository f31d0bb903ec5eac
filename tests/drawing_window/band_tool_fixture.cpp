/*
 * Implements the tool as five handlers that share the Gesture() state and append every call to
 * g_calls. A left press in Idle saves the window background and an anchor, and enters
 * SelectPressedOnEmpty. The first move 5 or more pixels away switches to SelectRubberBand; after
 * that, each move auto-scrolls and redraws the band. Left release or Esc restores the background
 * and returns to Idle through EndGesture. InstallBandTestTool must run before events are sent, and
 * ResetBandTestTool undoes it.
 */
#include "band_tool_fixture.h"

#include <cstdlib>

#include "drawing_window/editor_state.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/view_transform.h"
#include "platform/timers.h"

namespace {

constexpr int16_t kPressed = GestureValue::SelectPressedOnEmpty;
constexpr int16_t kBand = GestureValue::SelectRubberBand;
constexpr int16_t kRightHeld = GestureValue::SelectRightHeld;

// Each handler logs its event before any early return, so ignored events are recorded too.
std::vector<BandToolCall> g_calls;

void EndGesture() {
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    Gesture().GestureState = GestureValue::Idle;
}

// A middle press goes to panning whatever the state. Other presses are ignored while panning or
// during an open gesture, so a second button cannot start a second gesture.
void Down(int16_t buttons, int16_t shift, Point p, int16_t) {
    g_calls.push_back({'d', buttons, shift, p, 0});
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) {
        PanMouseDownHandler(buttons, shift, p);
        return;
    }
    if (g.Panning != kFalse || g.GestureState != GestureValue::Idle) return;
    if (buttons & MouseButton::Right) {
        g.GestureState = kRightHeld;
        g.NextAutoScrollTime = platform::MonotonicSeconds();
        return;
    }
    if (buttons & MouseButton::Left) {
        // The anchor is stored in scrolled coordinates (window point plus scroll), so it stays on
        // the same document spot when auto-scroll moves the view.
        g.Anchor = {p.x + View().ScrollX, p.y + View().ScrollY};
        SaveViewBackground(ViewWindowDC());
        g.GestureState = kPressed;
    }
}

void Move(int16_t buttons, int16_t shift, Point p, int16_t) {
    g_calls.push_back({'m', buttons, shift, p, 0});
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseMovingHandler(buttons, shift, p);
    if (g.GestureState == kRightHeld && (buttons & MouseButton::Right)) {
        AutoScrollView(ViewWindowDC(), buttons, shift, p, kFalse);
        return;
    }
    if ((buttons & MouseButton::Left) == 0) return;
    if (g.GestureState == kPressed) {
        // This is a dead zone. With the anchor at (100,100), a pointer at (104,103) stays pressed,
        // while one at (105,100) starts the band.
        if (std::abs(p.x + View().ScrollX - g.Anchor.x) < 5 &&
            std::abs(p.y + View().ScrollY - g.Anchor.y) < 5) {
            return;
        }
        g.DragOutline = {p.x, p.y, p.x, p.y};
        g.GestureState = kBand;
        g.NextAutoScrollTime = platform::MonotonicSeconds();
    }
    if (g.GestureState != kBand) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, p, kTrue);
    // The anchor is converted back to window coordinates after AutoScrollView, because that call
    // may have changed the scroll.
    const int32_t ax = g.Anchor.x - View().ScrollX;
    const int32_t ay = g.Anchor.y - View().ScrollY;
    Rect band;
    // The band is normalised so that right and bottom are exclusive. For example, anchor (50,40)
    // and pointer (20,60) give {20,40,51,61}.
    band.left = p.x < ax ? p.x : ax;
    band.right = p.x < ax ? ax + 1 : p.x + 1;
    band.top = p.y < ay ? p.y : ay;
    band.bottom = p.y < ay ? ay + 1 : p.y + 1;
    DrawOutlineOverBackground(ViewWindowDC(), band, 0, [&band](gdi::HDC dc) { DrawDottedBand(dc, band); });
}

// A gesture ends only on the release of its own button. Releasing with no gesture open still stops
// the auto-scroll timer.
void Up(int16_t buttons, int16_t shift, Point p, int16_t) {
    g_calls.push_back({'u', buttons, shift, p, 0});
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseUpHandler(buttons, shift, p);
    if ((g.GestureState == kPressed || g.GestureState == kBand) && (buttons & MouseButton::Left)) {
        RestoreViewBackground(ViewWindowDC());
        EndGesture();
    } else if (g.GestureState == kRightHeld && (buttons & MouseButton::Right)) {
        EndGesture();
    } else if (g.GestureState == GestureValue::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
    }
}

// Key 27 (Esc) cancels a pressed or band gesture. Any other key during one goes to the drag
// shortcuts.
void Key(int16_t key, int16_t) {
    g_calls.push_back({'k', 0, 0, {}, key});
    ViewInteractionState& g = Gesture();
    if (g.GestureState == GestureValue::Idle) {
        ViewWndShortcutKeyHandler(key);
    } else if (g.GestureState == kRightHeld) {
        ZoomShortcutKeyHandler(key);
    } else if (key == 27) {
        RestoreViewBackground(ViewWindowDC());
        EndGesture();
    } else {
        DragShortcutKeyHandler(key);
    }
}

void Wheel(int16_t notches) {
    g_calls.push_back({'w', 0, 0, {}, notches});
    if (Gesture().GestureState == kPressed || Gesture().GestureState == kBand) {
        ZoomWithWheelWhileDragging(notches);
    } else {
        ZoomWithWheel(notches);
    }
}

}  // namespace

void InstallBandTestTool() {
    ToolEventHandlers h;
    h.MouseDown = Down;
    h.MouseMoving = Move;
    h.MouseUp = Up;
    h.KeyPress = Key;
    h.ScrollWheel = Wheel;
    InstallToolHandlers(ToolFamily::Select, h);
    Editor().CurrentTool = ToolType::Select;
    g_calls.clear();
}

std::vector<BandToolCall>& BandToolCalls() {
    return g_calls;
}

// Ends any open gesture before the handlers are removed.
void ResetBandTestTool() {
    EndGesture();
    RemoveAllToolHandlers();
    g_calls.clear();
}
