/*
 * Keeps the trace corner records in a file-local record array, together with three shared brushes
 * and a zoom-dependent marker size. SetCornerColors replaces the brushes and DeleteCornerBrushes
 * frees them. UpdateCornerMarkerSize must run after each zoom change, since both the screen
 * rectangle and the drawing read the size it stores. GetCornerRecordScreenRect caches the canvas
 * position that the draw procedures read.
 */
#include "layout_document/item_corner.h"

#include "layout_document/geometry.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

struct CornerSlotTraits {
    // Layer -1 marks a free slot, so a record stored with layer -1 would read as free.
    static bool IsFree(const CornerRecord& r) { return r.Layer == -1; }
    static void MarkFree(CornerRecord& r) { r.Layer = -1; }
};

struct CornerColors {
    gdi::Colour top = 0;
    gdi::Colour bottom = 0;
    gdi::Colour selected = 0;
    gdi::HBRUSH topBrush;
    gdi::HBRUSH bottomBrush;
    gdi::HBRUSH selectedBrush;
};

RecordArray<CornerRecord, CornerSlotTraits> g_corners;
CornerColors g_colors;
int32_t g_markerSize = 0;  // 0 until the first zoom is set

// The handle is reset after deletion, so a second call finds it empty and deletes nothing.
void DeleteBrush(gdi::HBRUSH* brush) {
    if (*brush) gdi::DeleteObject(*brush);
    *brush = gdi::HBRUSH{};
}

}  // namespace

void InitCorners() {
    g_corners.Init();
    // Start-up has no brushes yet; the handles are forgotten rather than deleted.
    g_colors = CornerColors{};
    SetCornerColors(0, 0, 0);
}

void SetCornerColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour selectedColor) {
    g_colors.top = topColor;
    g_colors.bottom = bottomColor;
    g_colors.selected = selectedColor;
    // The old brushes are deleted before the new ones are made, so repeated calls do not pile up
    // brushes.
    DeleteCornerBrushes();
    g_colors.topBrush = gdi::CreateSolidBrush(topColor);
    g_colors.bottomBrush = gdi::CreateSolidBrush(bottomColor);
    g_colors.selectedBrush = gdi::CreateSolidBrush(selectedColor);
}

void DeleteCornerBrushes() {
    DeleteBrush(&g_colors.topBrush);
    DeleteBrush(&g_colors.bottomBrush);
    DeleteBrush(&g_colors.selectedBrush);
}

int32_t AddCorner(const CornerRecord& record) {
    return g_corners.Store(record);
}
RecordFill<CornerRecord> CornerRecordFill() {
    return MakeRecordFill<g_corners, CornerRecord>();
}

void DeleteCornerRecord(int32_t index) {
    g_corners.Free(index);
}

CornerRecord& CornerRecordAt(int32_t index) {
    return g_corners[index];
}

int32_t CornerRecordCapacity() {
    return g_corners.Capacity();
}

bool IsCornerRecordInUse(int32_t index) {
    return g_corners.IsInUse(index);
}

void UpdateCornerMarkerSize() {
    // Markers stay at least 3 pixels across, and 5 once the zoom gives them any size at all.
    int32_t s = RoundHalfEven(static_cast<double>(View().Zoom) * 12 / 2);
    // s is 6 mils at the current zoom: zoom 1 gives 6, zoom 0.2 rounds 1.2 to 1 and raises it to
    // 2, and zoom 0.05 rounds to 0 and raises it to 1.
    if (s == 1) {
        s = 2;
    } else if (s <= 0) {
        s = 1;
    }
    g_markerSize = s;
}

int32_t CornerMarkerSize() {
    return g_markerSize;
}

void GetCornerScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetCornerRecordScreenRect(g_corners[index], itemRect, repaintRect);
}

void GetCornerRecordScreenRect(CornerRecord& corner, Rect* itemRect, Rect* repaintRect) {
    double zoom = static_cast<double>(View().Zoom);
    corner.CanvasX = RoundHalfEven(zoom * corner.X);
    corner.CanvasY = RoundHalfEven(zoom * corner.Y);
    // One pixel past the marker's half size on each side, in canvas pixels with no scroll.
    int32_t reach = g_markerSize + 1;
    Rect r = {corner.CanvasX - reach, corner.CanvasY - reach, corner.CanvasX + reach, corner.CanvasY + reach};
    *itemRect = r;
    *repaintRect = r;
}

void DrawCorner(gdi::HDC dc, int32_t index, int16_t selected) {
    const CornerRecord& corner = g_corners[index];
    // Any layer other than TopCopper gets the bottom brush. The brush is left selected in the DC,
    // and the outline uses whatever pen the DC holds.
    gdi::HBRUSH brush = selected != 0                      ? g_colors.selectedBrush
                        : corner.Layer == Layer::TopCopper ? g_colors.topBrush
                                                           : g_colors.bottomBrush;
    gdi::SelectObject(dc, brush);
    int32_t cx = corner.CanvasX - View().ScrollX;
    int32_t cy = corner.CanvasY - View().ScrollY;
    int32_t s = g_markerSize;
    // Uses the cached canvas centre, so GetCornerScreenRect must have run at the current zoom.
    gdi::Rectangle(dc, cx - s, cy - s, cx + s + 1, cy + s + 1);
}

void DrawCornerCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const CornerRecord& corner = g_corners[index];
    DrawCenterMark(dc, corner.CanvasX + dx - View().ScrollX, corner.CanvasY + dy - View().ScrollY);
}
