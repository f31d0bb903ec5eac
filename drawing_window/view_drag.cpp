/*
 * Gives the tools the view services they use during a gesture. A drag first copies the whole view
 * into a background buffer. Each outline is then built from that copy in a scratch bitmap, and
 * only the finished area is copied to the view. ResaveViewBackground refreshes the copy after the
 * view scrolls or zooms under the gesture. Panning, zooming and auto-scroll set the scroll bars
 * with scroll events suppressed and scroll the picture once themselves. They then rebuild
 * Gesture().Anchor from its point in mils and resend the last mouse move, so the tool redraws its
 * outline. AutoScrollView starts a timer that keeps resending that move while the pointer stays
 * outside the window.
 */
#include "drawing_window/view_drag.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/gesture_state.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/hit_testing.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "platform/events.h"
#include "platform/timers.h"

namespace {

// Steps are spaced by this pause, about 17 a second. The timer fires every 5 ms, and
// AutoScrollView drops each call that comes before NextAutoScrollTime.
constexpr double kAutoScrollPause = 0.057;  // seconds between two auto-scroll steps
constexpr int32_t kAutoScrollIntervalMs = 5;
constexpr float kKeyZoomFactor = 1.5f;
// This factor is multiplied by the notch count, not raised to it (see ZoomWithWheel).
constexpr float kWheelZoomPerNotch = 1.2f;

// Holds the timer id; 0 means no timer is running, which is what IsAutoScrollTimerEnabled reports.
int32_t g_autoScrollTimer = 0;

// An inclusive rectangle, the form BlitRect takes: a 300 by 200 window gives 0,0 to 299,199.
Rect WholeView() {
    return {0, 0, View().ViewWidth - 1, View().ViewHeight - 1};
}

// RequestViewUpdate takes right and bottom one past the last pixel, so here the full width and
// height are passed, unlike WholeView.
void TellWholeViewChanged() {
    RequestViewUpdate({0, 0, View().ViewWidth, View().ViewHeight});
}

// These gestures keep a live anchor while drawing. Panning is allowed during them, and their
// anchor must be rebuilt after the view moves.
bool IsDrawingState(int16_t state) {
    return state == GestureValue::TraceRouting || state == GestureValue::LineDrawing ||
           state == GestureValue::PlaneDrawing;
}

// The anchor is in canvas pixels at the current zoom; dividing by the zoom gives mils, which
// survive a zoom change. Example: anchor x 300 at zoom 0.15 is 2000 mils.
Point AnchorInMils() {
    const ViewInteractionState& g = Gesture();
    const double zoom = View().Zoom;
    return {RoundHalfEven(g.Anchor.x / zoom), RoundHalfEven(g.Anchor.y / zoom)};
}

// After the view changed under a gesture: the clean picture becomes the background, the anchor keeps
// its point in mils and the outline starts afresh.
void FollowViewChange(Point anchorMils) {
    ViewInteractionState& g = Gesture();
    // The view already shows the new zoom or scroll, so its contents become the buffer; this does
    // nothing when there is no buffer.
    ResaveViewBackground(ViewWindowDC());
    const double zoom = View().Zoom;
    // Continuing the example: 2000 mils at zoom 0.225 puts the anchor at 450.
    g.Anchor = {RoundHalfEven(zoom * anchorMils.x), RoundHalfEven(zoom * anchorMils.y)};
    // The old outline's coordinates no longer match the view, so the next
    // DrawOutlineOverBackground must not unite with them.
    g.DragOutline = {};
}

// Zoom keys during a drag and the wheel during a drag share these steps.
void ZoomDuringDrag(int16_t (*zoom)(float, int16_t), float factor) {
    // Read before zooming, while the anchor is still in the old zoom's pixels.
    const Point anchor = AnchorInMils();
    // aboutCursor is kTrue here, even for keys. A kFalse result means the zoom did nothing, so the
    // gesture is left untouched.
    if (zoom(factor, kTrue) == kFalse) return;
    FollowViewChange(anchor);
    // The moving selection's screen rectangle is in pixels and has to be taken again at the new
    // zoom.
    if (Gesture().GestureState == GestureValue::SelectMoving)
        CallGetSelectionScreenRect(&Gesture().SelectionRect);
    // Replaying the last move makes the tool redraw at the new scale without waiting for the
    // pointer to move.
    ResendLastMouseMove();
}

// Only A to Z are folded, so letter shortcuts match either case; every other key passes through
// unchanged.
int16_t LowerCaseKey(int16_t key) {
    if (key >= 'A' && key <= 'Z') return static_cast<int16_t>(key - 'A' + 'a');
    return key;
}

// The zoom keys that every key handler shares; false when the key is none of them.
bool HandleZoomKey(int16_t key) {
    // When idle, key zooms pass kFalse for aboutCursor, unlike the wheel and the in-drag variant.
    switch (key) {
        case '+':
        case '=':
            ZoomInByFactor(kKeyZoomFactor, kFalse);
            return true;
        case '-':
            ZoomOutByFactor(kKeyZoomFactor, kFalse);
            return true;
        case 'f':
            CallZoomToFitLayout(kTrue);
            return true;
        case '*':
            ZoomToPrevious();
            return true;
        default:
            return false;
    }
}

// These are the same limits as the bars' Min and Max, so a value computed here stays in the range
// the widget shows.
int32_t ClampBar(int32_t value) {
    return std::clamp(value, kScrollBarMin, kScrollBarMax);
}

// With SuppressScrollEvents set, the change events still move the scroll offset but do not scroll
// the picture. Both axes can then change before the caller scrolls once.
void SetBarsQuietly(int32_t h, int32_t v) {
    ViewTransform& view = View();
    view.SuppressScrollEvents = kTrue;
    SetHorizontalScrollPosition(h);
    SetVerticalScrollPosition(v);
    view.SuppressScrollEvents = kFalse;
}

// One small step of a bar; the bar's change event scrolls the picture.
void StepScrollBar(const ScrollBarState& bar, int32_t direction, void (*setPosition)(int32_t)) {
    const int32_t old = bar.Value;
    // At the bar's limit the clamp gives back the old value and the function returns before the
    // tip. Events are not suppressed, so setting the value scrolls the picture.
    const int32_t value = ClampBar(old + direction * bar.SmallChange);
    if (value == old) return;
    setPosition(value);
    ShowMoveTip();
}

}  // namespace

void ScrollViewLeft() {
    StepScrollBar(HScrollbar(), -1, SetHorizontalScrollPosition);
}
void ScrollViewRight() {
    StepScrollBar(HScrollbar(), 1, SetHorizontalScrollPosition);
}
void ScrollViewUp() {
    StepScrollBar(VScrollbar(), -1, SetVerticalScrollPosition);
}
void ScrollViewDown() {
    StepScrollBar(VScrollbar(), 1, SetVerticalScrollPosition);
}

void ShowMoveTip() {
    if (IsAnythingSelected() != kFalse) SetInfoLine("Tip:  Use Ctrl-Arrow keys to move selected objects.");
}

void PanMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    // A middle press starts panning only when idle or during a drawing gesture; during any other
    // gesture it is ignored.
    if (g.GestureState != GestureValue::Idle && !IsDrawingState(g.GestureState)) return;
    CallShowPanCursor(kTrue);
    const ViewTransform& v = View();
    // The grab point is the mils under the pointer: window pixel plus scroll offset, divided by
    // the zoom. Example: x 100, ScrollX 500, zoom 0.15 gives 4000.
    g.PanGrabPoint = {RoundHalfEven((point.x + static_cast<double>(v.ScrollX)) / v.Zoom),
                      RoundHalfEven((point.y + static_cast<double>(v.ScrollY)) / v.Zoom)};
    g.Panning = kTrue;
}

void PanMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (g.Panning == kFalse) return;
    // A move that arrives without the middle button ends the pan here, as the up handler would.
    if ((buttons & MouseButton::Middle) == 0) {
        g.Panning = kFalse;
        return;
    }
    const bool drawing = IsDrawingState(g.GestureState);
    // If another gesture has started, Panning stays set but the view does not move.
    if (!drawing && g.GestureState != GestureValue::Idle) return;
    const Point anchor = drawing ? AnchorInMils() : Point{};

    const ViewTransform& v = View();
    const double zoom = v.Zoom;
    // Computes the bar value that keeps the grab point under the pointer. Its canvas pixel minus
    // the pointer is the scroll offset, half the window is added, and HScrollScale converts to bar
    // units. Example: 4000 mils at zoom 0.15 is 600; pointer 150 gives 450; adding 150 for a
    // 300-wide window gives 600 before scaling.
    const double h = static_cast<double>(v.HScrollScale) *
                     RoundHalfEven(zoom * g.PanGrabPoint.x - point.x + v.ViewWidth / 2.0);
    const double vv = static_cast<double>(v.VScrollScale) *
                      RoundHalfEven(zoom * g.PanGrabPoint.y - point.y + v.ViewHeight / 2.0);
    // Clamping in double keeps the rounding to int32 in range at extreme zooms; the bars then
    // clamp to their own range.
    SetBarsQuietly(RoundHalfEven(std::clamp(h, -1e9, 1e9)), RoundHalfEven(std::clamp(vv, -1e9, 1e9)));
    if (!drawing) {
        // When idle, the picture is shifted by the change in offset rather than redrawn.
        ScrollViewContents({});
        return;
    }
    // During a drawing gesture the view is redrawn in full, then the buffer and anchor follow,
    // because the buffer still holds the old scroll.
    CallRedrawView();
    FollowViewChange(anchor);
}

void PanMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (g.Panning == kFalse) return;
    CallShowPanCursor(kFalse);
    // Replaces the pan cursor with the current tool's own cursor.
    CallSetMouseCursorIcon(Editor().CurrentTool);
    g.Panning = kFalse;
}

int16_t ZoomWithWheel(int16_t notches) {
    if (notches == 0) return kFalse;
    // The factor grows linearly with the notches: one gives 1.2, two give 2.4, three give 3.6.
    const float factor = static_cast<float>(std::abs(notches)) * kWheelZoomPerNotch;
    if (notches > 0) return ZoomInByFactor(factor, kTrue);
    return ZoomOutByFactor(factor, kTrue);
}

void ZoomWithWheelWhileDragging(int16_t notches) {
    const Point anchor = AnchorInMils();
    // Same steps as ZoomDuringDrag, using the wheel's factor.
    if (ZoomWithWheel(notches) == kFalse) return;
    FollowViewChange(anchor);
    if (Gesture().GestureState == GestureValue::SelectMoving)
        CallGetSelectionScreenRect(&Gesture().SelectionRect);
    ResendLastMouseMove();
}

void ZoomShortcutKeyHandler(int16_t keyCode) {
    // The result is dropped; a key that is not a zoom key does nothing.
    HandleZoomKey(LowerCaseKey(keyCode));
}

void DragShortcutKeyHandler(int16_t keyCode) {
    // During a drag only zoom in, zoom out and snap toggling act; 'f' and '*' do nothing here.
    switch (LowerCaseKey(keyCode)) {
        case '+':
        case '=':
            ZoomDuringDrag(ZoomInByFactor, kKeyZoomFactor);
            return;
        case '-':
            ZoomDuringDrag(ZoomOutByFactor, kKeyZoomFactor);
            return;
        case 'g':
            ToggleSnapToGrid();
            return;
        default:
            return;
    }
}

void SaveViewBackground(gdi::HDC viewDc) {
    // Any existing buffer is released first, so a second call does not leave the earlier bitmap
    // allocated.
    FreeViewBackground();
    ViewInteractionState& g = Gesture();
    CreateMemoryDC(viewDc, View().ViewWidth, View().ViewHeight, &g.BackgroundDC, &g.BackgroundBitmap);
    // BlitRect copies from its first DC to its second: here from the view into the buffer.
    BlitRect(viewDc, g.BackgroundDC, WholeView());
}

void ResaveViewBackground(gdi::HDC viewDc) {
    const ViewInteractionState& g = Gesture();
    if (!g.BackgroundDC) return;
    // The buffer keeps the size it was created with; only SaveViewBackground makes a new one.
    BlitRect(viewDc, g.BackgroundDC, WholeView());
}

void RestoreViewBackground(gdi::HDC viewDc) {
    const ViewInteractionState& g = Gesture();
    if (!g.BackgroundDC) return;
    // The direction is reversed: the buffer overwrites the view, then the whole window is marked
    // for update.
    BlitRect(g.BackgroundDC, viewDc, WholeView());
    TellWholeViewChanged();
}

void FreeViewBackground() {
    ViewInteractionState& g = Gesture();
    if (!g.BackgroundDC) return;
    DeleteMemoryDC(g.BackgroundDC, g.BackgroundBitmap);
    // The handles are reset so that later checks of BackgroundDC see no buffer and a repeated call
    // does nothing.
    g.BackgroundDC = {};
    g.BackgroundBitmap = {};
}

void InvalidateDragOutline() {
    ViewInteractionState& g = Gesture();
    // Adding the scroll offset turns window pixels into canvas pixels. The change is made in
    // place, so a second call would shift the outline again.
    g.DragOutline.left += View().ScrollX;
    g.DragOutline.right += View().ScrollX;
    g.DragOutline.top += View().ScrollY;
    g.DragOutline.bottom += View().ScrollY;
    AddDirtyRect(g.DragOutline);
}

void DrawOutlineOverBackground(gdi::HDC viewDc, const Rect& outline, int32_t grow,
                               const std::function<void(gdi::HDC)>& draw) {
    ViewInteractionState& g = Gesture();
    if (!g.BackgroundDC) return;
    // The union covers the old outline, to erase it, and the new one, to draw it. grow adds room
    // for pixels the drawing puts beyond the rectangle.
    Rect area = UnionRects(outline, g.DragOutline);
    area = {area.left - grow, area.top - grow, area.right + grow, area.bottom + grow};
    gdi::HDC memory;
    gdi::HBITMAP bitmap;
    // The scratch bitmap is window-sized. Background and new outline are combined there, and only
    // the finished area reaches the view.
    CreateMemoryDC(viewDc, View().ViewWidth, View().ViewHeight, &memory, &bitmap);
    BlitRect(g.BackgroundDC, memory, area);
    draw(memory);
    BlitRect(memory, viewDc, area);
    DeleteMemoryDC(memory, bitmap);
    RequestViewUpdate({area.left, area.top, area.right + 1, area.bottom + 1});
    // Kept in window pixels; this is the area the next call erases.
    g.DragOutline = outline;
}

void DrawDottedBand(gdi::HDC dc, const Rect& band) {
    // The complement is masked to 24 bits: background 0x202020 gives 0xDFDFDF, so the band
    // contrasts with any background colour.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Dot, 1, ~Settings().RgbBackground & 0xFFFFFFu);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    // The null brush leaves the inside unfilled, and the transparent mode leaves the gaps between
    // dots unpainted.
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    const gdi::BkMode oldMode = gdi::SetBkMode(dc, gdi::BkMode::Transparent);
    // GDI's Rectangle stops one pixel short of right and bottom, so adding 1 makes the band's
    // corners inclusive.
    gdi::Rectangle(dc, band.left, band.top, band.right + 1, band.bottom + 1);
    gdi::SetBkMode(dc, oldMode);
    gdi::SelectObject(dc, oldBrush);
    // The old objects are selected back before DeleteObject, so the pen is no longer selected into
    // the DC when it is deleted.
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void AutoScrollView(gdi::HDC viewDc, int16_t buttons, int16_t shift, Point point, int16_t resave) {
    ViewInteractionState& g = Gesture();
    const ViewTransform& v = View();
    // When the pointer is back inside the window, the timer stops and no step is taken.
    if (point.x >= 0 && point.x < v.ViewWidth && point.y >= 0 && point.y < v.ViewHeight) {
        SetAutoScrollTimerEnabled(kFalse);
        return;
    }
    const double now = platform::MonotonicSeconds();
    if (now < g.NextAutoScrollTime) return;
    g.NextAutoScrollTime = now + kAutoScrollPause;
    // The timer keeps resending the last move, so the tool's move handler keeps running while the
    // pointer rests outside.
    SetAutoScrollTimerEnabled(kTrue);

    const int32_t h = HScrollbar().Value;
    const int32_t vv = VScrollbar().Value;
    // Each step is 1.5 small changes, rounded: a SmallChange of 100 gives 150.
    const int32_t dh = RoundHalfEven(1.5 * HScrollbar().SmallChange);
    const int32_t dv = RoundHalfEven(1.5 * VScrollbar().SmallChange);
    int32_t newH = h;
    if (point.x < 0) newH = ClampBar(h - dh);
    // Both axes are checked separately, so a pointer beyond a corner scrolls diagonally.
    if (point.x > v.ViewWidth) newH = ClampBar(h + dh);
    int32_t newV = vv;
    if (point.y < 0) newV = ClampBar(vv - dv);
    if (point.y > v.ViewHeight) newV = ClampBar(vv + dv);
    // With both bars at their limits nothing scrolls, but the timer stays on.
    if (newH == h && newV == vv) return;

    SetBarsQuietly(newH, newV);
    // With resave, the buffer is handed to the scroll and then copied again from the view, so
    // later outlines match the scrolled picture.
    if (resave != kFalse && g.BackgroundDC) {
        ScrollViewContents(g.BackgroundDC);
        ResaveViewBackground(viewDc);
    } else {
        ScrollViewContents({});
    }
}

void SetAutoScrollTimerEnabled(int16_t enabled) {
    if (enabled != kFalse) {
        // Only one timer exists; enabling it again while it runs keeps the existing one.
        if (g_autoScrollTimer == 0) {
            g_autoScrollTimer = platform::StartTimer(kAutoScrollIntervalMs, true, ResendLastMouseMove);
        }
        return;
    }
    // Disabling stops the timer and clears the id, whether or not one was running.
    platform::StopTimer(g_autoScrollTimer);
    g_autoScrollTimer = 0;
}

int16_t IsAutoScrollTimerEnabled() {
    return g_autoScrollTimer != 0 ? kTrue : kFalse;
}
