/*
 * Wiremill's view procedures, layered on the shared drawing-window view. They add the sheet tab
 * strip beside the horizontal scroll bar and a stored view for each sheet. A zoom change works in
 * a fixed order: it recomputes the canvas size in pixels from its size in mils, rescales the items
 * and resets the bar ranges. It then sets the bar positions with scroll events held back and
 * finally sends the bars' values through the scroll handlers. Changing sheets stores the live
 * sheet's view first, switches sheets, then applies the stored view of the newly live sheet.
 */
#include "schematic_editor/view.h"

#include <algorithm>
#include <cmath>

#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_drawing.h"
#include "schematic_editor/sheet_tabs.h"

namespace wiremill {

namespace {

// Height in pixels of the tab strip, which sits directly below the view window.
constexpr int32_t kTabStripHeight = 18;

// std::nearbyint uses the current rounding mode; under the default mode ties go to the even value,
// so 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEvenTo32(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

void InitView(gdi::Colour backColor) {
    ::InitView(backColor);
}

void ArrangeViewWindows(int32_t left, int32_t top, int32_t width, int32_t height) {
    ::ArrangeViewWindows(left, top, width, height);
    ArrangeSheetTabsAndHScrollbar();
}

void ArrangeSheetTabsAndHScrollbar() {
    const ViewTransform& v = View();
    // Example with ViewWidth 600: tabs wanting 50 give 58, raised to 120 (a fifth); tabs wanting
    // 400 give 408, cut to 300 (half).
    int32_t strip = GetSheetTabsWidth() + 8;
    strip = std::max(strip, RoundHalfEvenTo32(v.ViewWidth / 5.0));
    strip = std::min(strip, RoundHalfEvenTo32(v.ViewWidth / 2.0));
    PlaceSheetTabsWindow(v.ViewLeft, v.ViewTop + v.ViewHeight, strip, kTabStripHeight);
    PlaceHorizontalScrollbar(v.ViewLeft + strip, v.ViewWidth - strip);
}

void ZoomToFitLayout(int16_t repaint) {
    const gdi::Rect extents = GetLayoutExtents();
    ZoomToFitExtents(extents, 1.05f, repaint);
}

void SetZoomAndCenter(float zoom, gdi::Point origin, int16_t repaint) {
    ViewTransform& v = View();
    if (zoom != 0) {
        v.Zoom = zoom;
        v.CanvasWidthPixels = RoundHalfEvenTo32(static_cast<double>(zoom) * v.CanvasWidthMils);
        v.CanvasHeightPixels = RoundHalfEvenTo32(static_cast<double>(zoom) * v.CanvasHeightMils);
        RescaleLayout();
        SetScrollBarRanges();
        UpdateCenterMarkSize();
        v.SuppressScrollEvents = kTrue;
        // The bar value that centres the given origin: with ViewWidth 800, origin.x 1000 and
        // HScrollScale 0.5 the value is (400 + 1000) × 0.5 = 700.
        SetHorizontalScrollPosition(RoundHalfEvenTo32((v.ViewWidth / 2.0 + origin.x) * v.HScrollScale));
        SetVerticalScrollPosition(RoundHalfEvenTo32((v.ViewHeight / 2.0 + origin.y) * v.VScrollScale));
        v.SuppressScrollEvents = kFalse;
        // The offsets follow the bars' values even where a value did not change.
        OnHorizontalScroll(static_cast<int16_t>(HScrollbar().Value), kFalse);
        OnVerticalScroll(static_cast<int16_t>(VScrollbar().Value), kFalse);
    } else {
        ZoomToFitLayout(kFalse);
    }
    if (repaint != kFalse) RedrawView();
    // Recorded on both branches, after any repaint, so the fitted view counts as the previous view
    // as well.
    v.PreviousZoom = v.Zoom;
    v.PreviousHScrollValue = HScrollbar().Value;
    v.PreviousVScrollValue = VScrollbar().Value;
}

void RescaleLayout() {
    UpdateEdgeHandleSize();
    UpdateCornerMarkerSize();
    ScaleItemsInLayout();
}

void DrawSheetForView(gdi::HDC dc, const Rect& clip) {
    DrawLayout(dc, clip, kTrue, kTrue, kTrue, kTrue, kFalse);
}

void RedrawView() {
    RedrawViewWith(DrawSheetForView);
}

void RepaintDirtyRect() {
    RepaintDirtyRectWith(DrawSheetForView);
}

void KeepLiveSheetView() {
    const ViewTransform& v = View();
    SetLiveSheetView({v.Zoom, v.ScrollX, v.ScrollY});
}

void ShowLiveSheet() {
    SelectSheetTabByName(LiveSheetName(), kFalse);
    const SheetView stored = LiveSheetView();
    SetZoomAndCenter(stored.Zoom, {stored.ScrollX, stored.ScrollY}, kTrue);
    DrawSheetTabs();
}

bool ShowSheet(const std::string& name) {
    // An unknown name returns at once, so neither the stored view nor the live sheet changes.
    if (!IsSheetNameUsed(name)) return false;
    // This must come before SwitchToSheet, because only then does LiveSheetView still mean the
    // sheet being left.
    KeepLiveSheetView();
    SwitchToSheet(name);
    ShowLiveSheet();
    return true;
}

void RefreshSheetTabs() {
    SyncSheetTabsWithBank();
    ArrangeSheetTabsAndHScrollbar();
    DrawSheetTabs();
}

void ShowSchematicAfterLoad() {
    SyncSheetTabsWithBank();
    ArrangeSheetTabsAndHScrollbar();
    SelectSheetTabByName(LiveSheetName(), kFalse);
    // After a load the view is fitted to the layout rather than taken from a stored view.
    ZoomToFitLayout(kTrue);
    DrawSheetTabs();
}

}  // namespace wiremill
