/*
 * Keeps the view's zoom, its scroll offsets and its two scroll bars in step. Bar values run over a
 * fixed span that covers the whole canvas at any zoom, and each axis has a scale recomputed on
 * every zoom change. ScrollX and ScrollY are derived from a bar value read as the canvas pixel at
 * the view's centre. Zoom changes go through SetZoom, which keeps the previous zoom and bar values
 * for ZoomToPrevious. Callers then set the bars with scroll events suppressed and redraw once, and
 * each change to bar state is reported through TellWidget.
 */
#include "drawing_window/view.h"

#include <algorithm>
#include <cmath>

#include "drawing_window/layer_display.h"
#include "drawing_window/repaint.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/program_roles.h"
#include "layout_document/trace_widths.h"
#include "layout_document/units.h"
#include "layout_document/view_scope.h"
#include "layout_document/view_transform.h"

namespace {

// The span of bar units that covers the canvas, at every zoom.
constexpr double kScrollUnitsPerCanvas = 21500.0;

// Bar state this file keeps; the widget reads it through HScrollbar and VScrollbar after
// TellWidget.
ScrollBarState g_hbar;
ScrollBarState g_vbar;

void TellWidget() {
    CallViewWindowsChanged();
}

// A bar value from a position computed in double precision: clamped to the bars' range before it is
// rounded, so that a point far off the canvas (or a tiny fitted zoom) cannot overflow the conversion.
int32_t BarValueFor(double position) {
    // NaN maps to 0.
    if (std::isnan(position)) return 0;
    position = std::clamp(position, static_cast<double>(kScrollBarMin), static_cast<double>(kScrollBarMax));
    return RoundHalfEven(position);
}

// Bar units per canvas pixel. A canvas of less than one pixel (a fitted zoom far below the menu's
// limit) counts as one pixel, so the scale stays finite.
float ScrollScaleFor(int32_t canvasPixels) {
    // For example, 18000 mils at zoom 0.15 is 2700 pixels, giving about 7.96 units per pixel.
    return static_cast<float>(kScrollUnitsPerCanvas / std::max(canvasPixels, 1));
}

void SetBarSteps(ScrollBarState* bar, float scale, int32_t viewSize) {
    bar->Min = kScrollBarMin;
    bar->Max = kScrollBarMax;
    // The large step is one view length in bar units, clamped to 1..32000, and the small step is a
    // fifteenth of it. At scale 7.96 and a 600-pixel view this gives 4778 and 319.
    float large = scale * static_cast<float>(viewSize);
    if (large < 1) large = 1;
    if (large > 32000) large = 32000;
    float small = large / 15;
    if (small < 1) small = 1;
    bar->LargeChange = RoundHalfEven(large);
    bar->SmallChange = RoundHalfEven(small);
    bar->Value = std::clamp(bar->Value, bar->Min, bar->Max);
}

int32_t ScrollOffsetFor(int16_t value, float scale, int32_t viewSize) {
    const float position = static_cast<float>(value) / scale;
    // The bar value divided by the scale is the canvas pixel at the view's centre. For example,
    // 10750 at scale 7.963 gives 1350, and minus half of a 600-pixel view gives a ScrollX of 1050.
    return RoundHalfEven(static_cast<double>(position) - viewSize / 2.0);
}

// Sets a bar's value; a changed value raises the bar's change event as the platform's bars do.
void SetBarValue(ScrollBarState* bar, int32_t value, void (*changeEvent)(int16_t, int16_t)) {
    value = std::clamp(value, bar->Min, bar->Max);
    // An unchanged value raises no event. A changed one calls the event with scroll kTrue, so the
    // contents scroll unless SuppressScrollEvents is set.
    if (value == bar->Value) return;
    bar->Value = value;
    TellWidget();
    changeEvent(static_cast<int16_t>(value), kTrue);
}

gdi::Point CursorInWindow() {
    return CallCursorPosition();
}

// Zooms to a new value keeping the mil point under the pointer at the same window pixel.
void ZoomAboutCursor(float zoom) {
    ViewTransform& v = View();
    const gdi::Point c = CursorInWindow();
    // Finds the mil point under the cursor and the cursor's offset from the view's centre. After
    // the zoom, the bar is set to that point's new pixel minus the offset, which puts the point
    // back under the cursor. For example, a cursor at x=100 in a 600-pixel view gives dx=-200.
    const int32_t px = RoundHalfEven((c.x + static_cast<double>(v.ScrollX)) / v.Zoom);
    const int32_t py = RoundHalfEven((c.y + static_cast<double>(v.ScrollY)) / v.Zoom);
    const int32_t dx = RoundHalfEven(c.x - v.ViewWidth / 2.0);
    const int32_t dy = RoundHalfEven(c.y - v.ViewHeight / 2.0);
    SetZoom(zoom, kFalse);
    // Suppressed so the two bar changes do not each scroll; one redraw follows.
    v.SuppressScrollEvents = kTrue;
    SetHorizontalScrollPosition(BarValueFor(
        v.HScrollScale * (static_cast<double>(RoundHalfEven(static_cast<double>(v.Zoom) * px)) - dx)));
    SetVerticalScrollPosition(BarValueFor(
        v.VScrollScale * (static_cast<double>(RoundHalfEven(static_cast<double>(v.Zoom) * py)) - dy)));
    v.SuppressScrollEvents = kFalse;
    CallRedrawView();
}

}  // namespace

const ScrollBarState& HScrollbar() {
    return g_hbar;
}
const ScrollBarState& VScrollbar() {
    return g_vbar;
}


void InitView(gdi::Colour backColor) {
    ViewTransform& v = View();
    ViewWndToSet() = ViewWindowState{};
    ViewWndToSet().BackColor = backColor;
    g_hbar = ScrollBarState{};
    g_vbar = ScrollBarState{};
    // Starts with an 18000-mil square canvas at zoom 0.15 and a placeholder view size until
    // ArrangeViewWindows runs.
    v.CanvasWidthMils = 18000;
    v.CanvasHeightMils = 18000;
    v.Zoom = 0.15f;
    v.ViewWidth = 300;
    v.ViewHeight = 200;
    v.ScrollX = 0;
    v.ScrollY = 0;
    InitLayerDisplayFlags();
    ClearDirtyRect();
    v.LastDrawnRect = {};
    v.SuppressScrollEvents = kFalse;
    TellWidget();
}

void ArrangeViewWindows(int32_t left, int32_t top, int32_t width, int32_t height) {
    ViewTransform& v = View();
    // Each bar is 18 pixels thick, and the view is 21 pixels short of the given size each way,
    // inset 2 pixels. The horizontal bar sits under the view and the vertical bar to its right.
    v.ScrollBarThickness = 18;
    v.HScrollBarWidth = width - 21;
    v.VScrollBarHeight = height - 21;
    v.ViewLeft = left + 2;
    v.ViewTop = top + 2;
    v.ViewWidth = width - 21;
    v.ViewHeight = height - 21;

    g_hbar.Left = v.ViewLeft;
    g_hbar.Top = v.ViewTop + v.ViewHeight;
    g_hbar.Width = v.HScrollBarWidth;
    g_hbar.Height = v.ScrollBarThickness;
    g_vbar.Left = v.ViewLeft + v.ViewWidth;
    g_vbar.Top = v.ViewTop;
    g_vbar.Width = v.ScrollBarThickness;
    g_vbar.Height = v.VScrollBarHeight;
    ViewWndToSet().Left = v.ViewLeft;
    ViewWndToSet().Top = v.ViewTop;
    ViewWndToSet().Width = v.ViewWidth;
    ViewWndToSet().Height = v.ViewHeight;

    SetScrollBarRanges();
    // Recomputes the offsets for the new view size with scroll kFalse, so the contents are not
    // scrolled.
    OnHorizontalScroll(static_cast<int16_t>(g_hbar.Value), kFalse);
    OnVerticalScroll(static_cast<int16_t>(g_vbar.Value), kFalse);
    TellWidget();
}

void PlaceHorizontalScrollbar(int32_t left, int32_t width) {
    View().HScrollBarWidth = width;
    g_hbar.Left = left;
    g_hbar.Width = width;
    TellWidget();
}

void SetScrollBarRanges() {
    ViewTransform& v = View();
    v.HScrollScale = ScrollScaleFor(v.CanvasWidthPixels);
    v.VScrollScale = ScrollScaleFor(v.CanvasHeightPixels);
    SetBarSteps(&g_hbar, v.HScrollScale, v.ViewWidth);
    SetBarSteps(&g_vbar, v.VScrollScale, v.ViewHeight);
    TellWidget();
}

void SetZoom(float zoom, int16_t repaint) {
    ViewTransform& v = View();
    v.PreviousZoom = v.Zoom;
    v.PreviousHScrollValue = g_hbar.Value;
    v.PreviousVScrollValue = g_vbar.Value;
    v.Zoom = zoom;
    // Pixel sizes come first because the bar scales depend on them. Since bar units span the whole
    // canvas, the unchanged bar values then keep the same mil point at the view's centre.
    v.CanvasWidthPixels = RoundHalfEven(static_cast<double>(v.Zoom) * v.CanvasWidthMils);
    v.CanvasHeightPixels = RoundHalfEven(static_cast<double>(v.Zoom) * v.CanvasHeightMils);
    CallRescaleLayout();
    SetScrollBarRanges();
    UpdateCenterMarkSize();
    OnHorizontalScroll(static_cast<int16_t>(g_hbar.Value), kFalse);
    OnVerticalScroll(static_cast<int16_t>(g_vbar.Value), kFalse);
    if (repaint != kFalse) CallRedrawView();
}

int16_t ZoomInByFactor(float factor, int16_t aboutCursor) {
    const float zoom = View().Zoom * factor;
    // Written this way so a NaN product is refused too; a refusal returns kFalse and leaves the
    // zoom unchanged.
    if (!(zoom < 10.0f)) return kFalse;
    if (aboutCursor == kFalse) {
        SetZoom(zoom, kTrue);
    } else {
        ZoomAboutCursor(zoom);
    }
    return kTrue;
}

int16_t ZoomOutByFactor(float factor, int16_t aboutCursor) {
    const float zoom = View().Zoom / factor;
    if (!(zoom > 0.01f)) return kFalse;
    if (aboutCursor == kFalse) {
        SetZoom(zoom, kTrue);
    } else {
        ZoomAboutCursor(zoom);
    }
    return kTrue;
}

void ZoomToFitLayout(int16_t repaint) {
    Rect extents;
    GetLayoutExtents(&extents);
    ZoomToFitExtents(extents, 1.15f, repaint);
}

void ZoomToFitExtents(const Rect& extents, float margin, int16_t repaint) {
    // In 64 bits: an empty document's box spans 200 million mils the wrong way round.
    const int64_t w = static_cast<int64_t>(extents.right) - extents.left;
    const int64_t h = static_cast<int64_t>(extents.bottom) - extents.top;
    // An empty or inverted box leaves the zoom unchanged.
    if (w <= 0 || h <= 0) return;
    const ViewTransform& v = View();
    // With margin 1.15 the extents fill about 87 percent of the tighter axis. For example, 4000
    // mils in a 600-pixel view gives 0.13.
    const float zx = static_cast<float>(v.ViewWidth) / (static_cast<float>(w) * margin);
    const float zy = static_cast<float>(v.ViewHeight) / (static_cast<float>(h) * margin);
    float zoom = std::min(zx, zy);
    if (zoom > 10) zoom = 10;
    const int32_t cx = RoundHalfEven(static_cast<double>(w) / 2 + extents.left);
    const int32_t cy = RoundHalfEven(static_cast<double>(h) / 2 + extents.top);
    ZoomToPoint(zoom, {cx, cy}, repaint);
}

int16_t ZoomToPrevious() {
    ViewTransform& v = View();
    // A zero PreviousZoom means there is nothing to return to. Calling this twice toggles, because
    // SetZoom records the current zoom as the previous one.
    if (v.PreviousZoom == 0) return kFalse;
    // Read before SetZoom overwrites them.
    const int32_t hvalue = v.PreviousHScrollValue;
    const int32_t vvalue = v.PreviousVScrollValue;
    SetZoom(v.PreviousZoom, kFalse);
    v.SuppressScrollEvents = kTrue;
    SetHorizontalScrollPosition(hvalue);
    SetVerticalScrollPosition(vvalue);
    v.SuppressScrollEvents = kFalse;
    CallRedrawView();
    return kTrue;
}

void ZoomToPoint(float zoom, Point mils, int16_t repaint) {
    ViewTransform& v = View();
    SetZoom(zoom, kFalse);
    v.SuppressScrollEvents = kTrue;
    // The bar value is the point's canvas pixel times the scale, which centres the point. For
    // example, zoom 0.3 and x=2000 give pixel 600, and at scale 21500/5400 that is about 2389.
    SetHorizontalScrollPosition(BarValueFor(static_cast<double>(v.Zoom) * mils.x * v.HScrollScale));
    SetVerticalScrollPosition(BarValueFor(static_cast<double>(v.Zoom) * mils.y * v.VScrollScale));
    v.SuppressScrollEvents = kFalse;
    if (repaint != kFalse) CallRedrawView();
}

void SetHorizontalScrollPosition(int32_t value) {
    SetBarValue(&g_hbar, value, OnHorizontalScroll);
}
void SetVerticalScrollPosition(int32_t value) {
    SetBarValue(&g_vbar, value, OnVerticalScroll);
}

void OnHorizontalScroll(int16_t value, int16_t scroll) {
    ViewTransform& v = View();
    v.ScrollX = ScrollOffsetFor(value, v.HScrollScale, v.ViewWidth);
    if (scroll != kFalse && v.SuppressScrollEvents == kFalse) ScrollViewContents({});
}

void OnVerticalScroll(int16_t value, int16_t scroll) {
    ViewTransform& v = View();
    v.ScrollY = ScrollOffsetFor(value, v.VScrollScale, v.ViewHeight);
    if (scroll != kFalse && v.SuppressScrollEvents == kFalse) ScrollViewContents({});
}

void HorizontalScrollbarMoved(int32_t value) {
    // From the widget itself: the value is clamped and applied with scrolling, bypassing
    // SetBarValue, so TellWidget is not called.
    g_hbar.Value = std::clamp(value, g_hbar.Min, g_hbar.Max);
    OnHorizontalScroll(static_cast<int16_t>(g_hbar.Value), kTrue);
}

void VerticalScrollbarMoved(int32_t value) {
    g_vbar.Value = std::clamp(value, g_vbar.Min, g_vbar.Max);
    OnVerticalScroll(static_cast<int16_t>(g_vbar.Value), kTrue);
}

void RescaleLayout() {
    RescaleLayoutForView();
}

void RecomputePixelSizeTables() {
    RecomputeZoomSizes();
}

Point WindowToMils(Point window) {
    const ViewTransform& v = View();
    // With grid snapping on, a round trip through MilsToWindow can move a point onto the grid. For
    // example, window x 50 with ScrollX 1050 at zoom 0.15 gives 7333 mils before snapping.
    Point mils{RoundHalfEven((window.x + static_cast<double>(v.ScrollX)) / v.Zoom),
               RoundHalfEven((window.y + static_cast<double>(v.ScrollY)) / v.Zoom)};
    if (Settings().SnapToGrid != kFalse) SnapPointToGrid(&mils.x, &mils.y);
    return mils;
}

Point MilsToWindow(Point mils) {
    const Point canvas = MilsToCanvas(mils);
    return {canvas.x - View().ScrollX, canvas.y - View().ScrollY};
}
