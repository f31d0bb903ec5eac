/*
 * Keeps the wire corner records in a slot array where an InUse of 0 marks a free slot, together
 * with one marker half size that every corner shares. UpdateCornerMarkerSize sets that size.
 * GetCornerScreenRect then writes each corner's canvas position into its record. DrawCorner,
 * DrawCornerCenterMark and DrawCornerJunctionDot read only that cached position and the shared
 * size, so they draw at stale places until the screen rectangle has been refreshed after a zoom or
 * a move.
 */
#include "schematic_document/item_corner.h"

#include "layout_document/geometry.h"
#include "layout_document/item_trace.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_pin.h"

namespace wiremill {

namespace {

struct CornerSlotTraits {
    static bool IsFree(const WireCornerRecord& r) { return r.InUse == 0; }
    static void MarkFree(WireCornerRecord& r) { r.InUse = 0; }
};

RecordArray<WireCornerRecord, CornerSlotTraits> g_corners;
// Starts at 1 and keeps that value until UpdateCornerMarkerSize first runs.
int32_t g_markerSize = 1;

}  // namespace

void InitCorners() {
    g_corners.Init();
}

int32_t AddCorner(WireCornerRecord record) {
    // Marked in use once stored (the store passes the slot by): the copy of a record changed just
    // before would wait on that change.
    const int32_t index = g_corners.Store(record);
    g_corners[index].InUse = 1;
    return index;
}
void DeleteCornerRecord(int32_t index) {
    g_corners.Free(index);
}
WireCornerRecord& CornerRecordAt(int32_t index) {
    return g_corners[index];
}
int32_t CornerRecordCapacity() {
    return g_corners.Capacity();
}
bool IsCornerRecordInUse(int32_t index) {
    return g_corners.IsInUse(index);
}

void UpdateCornerMarkerSize() {
    // At zoom 1 this gives 7.5, which rounds to 8. At zoom 0.1 it gives 0.75, which rounds to 1
    // and is stored as 2. At zoom 0.04 it gives 0.3, which rounds to 0 and is stored as 1.
    const int32_t m = RoundHalfEven(CurrentZoom() * 15 / 2);
    g_markerSize = m == 1 ? 2 : (m <= 0 ? 1 : m);
}

int32_t CornerMarkerSize() {
    return g_markerSize;
}

void GetCornerScreenRect(int32_t index, gdi::Rect* rect) {
    WireCornerRecord& c = g_corners[index];
    const double zoom = CurrentZoom();
    c.ScreenX = ToCanvas(c.X, zoom);
    c.ScreenY = ToCanvas(c.Y, zoom);
    // The box reaches one pixel past the marker on each side. With m 2 and a corner at 100, the
    // box spans 97 to 103, while the marker covers 98 to 102.
    const int32_t m = g_markerSize;
    *rect = {c.ScreenX - m - 1, c.ScreenY - m - 1, c.ScreenX + m + 1, c.ScreenY + m + 1};
}

void DrawCorner(gdi::HDC dc, int32_t index, int16_t selected) {
    const WireCornerRecord& c = g_corners[index];
    const ViewTransform& v = View();
    PrepareDCForTraces(dc);
    const DrawingColors& colors = TheDrawingColors();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(selected ? colors.Selected : colors.Corner);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    // The null pen leaves the square unoutlined, so only the brush colour shows.
    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    const int32_t m = g_markerSize;
    const int32_t wx = c.ScreenX - v.ScrollX;
    const int32_t wy = c.ScreenY - v.ScrollY;
    // The +1 on the right and bottom gives a square 2m+1 pixels wide, centred on the corner.
    gdi::Rectangle(dc, wx - m, wy - m, wx + m + 1, wy + m + 1);
    // The old objects are put back before the brush is deleted, because a GDI object must not be
    // deleted while it is selected into a device context.
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}

void DrawCornerCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const WireCornerRecord& c = g_corners[index];
    const ViewTransform& v = View();
    // dx and dy shift the mark in pixels from the cached position; the scroll offset turns canvas
    // coordinates into window coordinates.
    DrawCenterMark(dc, c.ScreenX + dx - v.ScrollX, c.ScreenY + dy - v.ScrollY);
}

void DrawCornerJunctionDot(gdi::HDC dc, int32_t index) {
    const WireCornerRecord& c = g_corners[index];
    const ViewTransform& v = View();
    DrawJunctionDotAt(dc, c.ScreenX - v.ScrollX, c.ScreenY - v.ScrollY);
}

}  // namespace wiremill
