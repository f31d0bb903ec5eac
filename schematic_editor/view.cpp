#include "schematic_editor/view.h"

#include <algorithm>
#include <cmath>

#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_trace.h"
#include "layout_document/view_transform.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/sheet_tabs.h"

namespace wiremill {

namespace {

constexpr int32_t kTabStripHeight = 18;

int32_t RoundHalfEvenTo32(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

bool Touches(const gdi::Rect& bounds, const Rect& clip) {
    return bounds.left <= clip.right && bounds.right >= clip.left && bounds.top <= clip.bottom &&
           bounds.bottom >= clip.top;
}

// Each entry of the kind whose bounds reach the clip, in slot order.
template <class F>
void ForEachInClip(int16_t kind, const Rect& clip, F draw) {
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind == kind && Touches(e.Bounds, clip)) draw(e);
    }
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
    int32_t strip = GetSheetTabsWidth() + 8;
    strip = std::max(strip, RoundHalfEvenTo32(v.ViewWidth / 5.0));
    strip = std::min(strip, RoundHalfEvenTo32(v.ViewWidth / 2.0));
    PlaceSheetTabsWindow(v.ViewLeft, v.ViewTop + v.ViewHeight, strip, kTabStripHeight);
    PlaceHorizontalScrollbar(v.ViewLeft + strip, v.ViewWidth - strip);
}

void ZoomToFitLayout(int16_t repaint) {
    const gdi::Rect extents = GetLayoutExtents();
    const int64_t w = static_cast<int64_t>(extents.right) - extents.left;
    const int64_t h = static_cast<int64_t>(extents.bottom) - extents.top;
    if (w <= 0 || h <= 0) return;
    const ViewTransform& v = View();
    const float zx = static_cast<float>(v.ViewWidth) / (static_cast<float>(w) * 1.05f);
    const float zy = static_cast<float>(v.ViewHeight) / (static_cast<float>(h) * 1.05f);
    float zoom = std::min(zx, zy);
    if (zoom > 10) zoom = 10;
    const int32_t cx = RoundHalfEvenTo32(static_cast<double>(w) / 2 + extents.left);
    const int32_t cy = RoundHalfEvenTo32(static_cast<double>(h) / 2 + extents.top);
    ZoomToPoint(zoom, {cx, cy}, repaint);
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
    v.PreviousZoom = v.Zoom;
    v.PreviousHScrollValue = HScrollbar().Value;
    v.PreviousVScrollValue = VScrollbar().Value;
}

void RescaleLayout() {
    UpdateEdgeHandleSize();
    UpdateCornerMarkerSize();
    RescaleSheetItems();
}

void RescaleSheetItems() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
            const int16_t kind = EntryAt(slot).Kind;
            if (kind == SchematicItemKind::Free) continue;
            if ((kind == SchematicItemKind::Wire) == (pass == 1)) RefreshEntryBounds(slot);
        }
    }
}

void DrawSheetForView(gdi::HDC dc, const Rect& clip) {
    const ViewTransform& v = View();
    gdi::HBRUSH background = gdi::CreateSolidBrush(Settings().RgbBackground);
    gdi::FillRect(dc, {0, 0, v.ViewWidth + 1, v.ViewHeight + 1}, background);
    gdi::DeleteObject(background);
    ForEachInClip(SchematicItemKind::Rectangle, clip,
                  [&](const SchematicEntry& e) { DrawRect(dc, e.RecordIndex, e.Selected, e.Parent); });
    ForEachInClip(SchematicItemKind::Line, clip,
                  [&](const SchematicEntry& e) { DrawLineItem(dc, e.RecordIndex, e.Selected); });
    ForEachInClip(SchematicItemKind::Arc, clip,
                  [&](const SchematicEntry& e) { DrawArcItem(dc, e.RecordIndex, e.Selected); });
    ForEachInClip(SchematicItemKind::Text, clip,
                  [&](const SchematicEntry& e) { DrawTextItem(dc, e.RecordIndex, e.Selected); });
    PrepareDCForTraces(dc);
    ForEachInClip(SchematicItemKind::Wire, clip,
                  [&](const SchematicEntry& e) { DrawTrace(dc, e.RecordIndex, e.Selected); });
    ForEachInClip(SchematicItemKind::Pin, clip, [&](const SchematicEntry& e) {
        DrawPad(dc, e.RecordIndex, e.Selected);
        DrawPinLabels(dc, e.RecordIndex, e.Selected);
    });
    ForEachInClip(SchematicItemKind::WireCorner, clip,
                  [&](const SchematicEntry& e) { DrawCorner(dc, e.RecordIndex, e.Selected); });
    ForEachInClip(SchematicItemKind::Group, clip,
                  [&](const SchematicEntry& e) { DrawGroupLabel(dc, e.RecordIndex, e.Selected); });
    ForEachInClip(SchematicItemKind::PageEdge, clip,
                  [&](const SchematicEntry& e) { DrawBoardEdge(dc, e.RecordIndex, e.Selected, kTrue); });
}

void RedrawView() {
    RedrawViewWith(DrawSheetForView);
}

void RepaintDirtyRect() {
    RepaintDirtyRectWith(DrawSheetForView);
}

bool ShowSheet(const std::string& name) {
    if (!IsSheetNameUsed(name)) return false;
    const ViewTransform& v = View();
    SetLiveSheetView({v.Zoom, v.ScrollX, v.ScrollY});
    SwitchToSheet(name);
    SelectSheetTabByName(name, kFalse);
    const SheetView stored = LiveSheetView();
    SetZoomAndCenter(stored.Zoom, {stored.ScrollX, stored.ScrollY}, kTrue);
    DrawSheetTabs();
    return true;
}

void ShowSchematicAfterLoad() {
    SyncSheetTabsWithBank();
    ArrangeSheetTabsAndHScrollbar();
    SelectSheetTabByName(LiveSheetName(), kFalse);
    ZoomToFitLayout(kTrue);
    DrawSheetTabs();
}

}  // namespace wiremill
