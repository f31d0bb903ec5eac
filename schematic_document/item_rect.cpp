/*
 * Keeps the schematic rectangles in a slot array and draws them. GetRectScreenRect computes the
 * canvas box with its margins and caches it in the record. DrawRect uses that cached box to skip
 * empty rectangles and to decide whether the handles fit. The outline and the handles themselves
 * are recomputed from the mil coordinates at the current zoom. Handles are small squares centred
 * on the midpoint of each side; they are held in canvas pixels and the scroll is subtracted when
 * drawing.
 */
#include "schematic_document/item_rect.h"

#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace wiremill {

namespace {

constexpr int32_t kMarginMils = 6;  // half the 10-mil pen and one more
// Measured on the cached box, margins included, in both directions.
constexpr int32_t kHandleMinimumPixels = 12;

struct RectSlotTraits {
    static bool IsFree(const SchematicRectRecord& r) { return r.InUse == 0; }
    // Freeing only clears the flag; the coordinates stay in the slot.
    static void MarkFree(SchematicRectRecord& r) { r.InUse = 0; }
};

RecordArray<SchematicRectRecord, RectSlotTraits> g_rects;

// The outline's corners in window pixels, moved by (dx, dy), as four lines.
void DrawOutline(gdi::HDC dc, const SchematicRectRecord& r, int32_t dx, int32_t dy) {
    const ViewTransform& v = View();
    const double z = CurrentZoom();
    // Each corner is rounded once from zoom x mils minus scroll plus the drag offset, so with dx =
    // dy = 0 the ghost lands on the outline's pixels.
    const int32_t x1 = RoundHalfEven(z * r.Left - v.ScrollX + dx);
    const int32_t y1 = RoundHalfEven(z * r.Top - v.ScrollY + dy);
    const int32_t x2 = RoundHalfEven(z * r.Right - v.ScrollX + dx);
    const int32_t y2 = RoundHalfEven(z * r.Bottom - v.ScrollY + dy);
    gdi::MoveToEx(dc, x1, y1);
    gdi::LineTo(dc, x2, y1);
    gdi::LineTo(dc, x2, y2);
    gdi::LineTo(dc, x1, y2);
    gdi::LineTo(dc, x1, y1);
}

}  // namespace

void InitRects() {
    g_rects.Init();
}

int32_t AddRect(SchematicRectRecord record) {
    record.InUse = 1;
    return g_rects.Store(record);
}
void DeleteRectRecord(int32_t index) {
    g_rects.Free(index);
}
SchematicRectRecord& RectRecordAt(int32_t index) {
    return g_rects[index];
}
int32_t RectRecordCapacity() {
    return g_rects.Capacity();
}
bool IsRectRecordInUse(int32_t index) {
    return g_rects.IsInUse(index);
}

void GetRectScreenRect(int32_t index, gdi::Rect* rect) {
    SchematicRectRecord& r = g_rects[index];
    // The extra 3 pixels cover the handles, which reach 3 pixels past each side.
    r.Screen = {ToCanvas(r.Left - kMarginMils) - 3, ToCanvas(r.Top - kMarginMils) - 3,
                ToCanvas(r.Right + kMarginMils) + 3, ToCanvas(r.Bottom + kMarginMils) + 3};
    *rect = r.Screen;
}

void DrawRect(gdi::HDC dc, int32_t index, int16_t selected, int32_t parent) {
    const SchematicRectRecord& r = g_rects[index];
    const int32_t width = r.Screen.right - r.Screen.left;
    const int32_t height = r.Screen.bottom - r.Screen.top;
    // A cached box with no width or height draws nothing.
    if (width == 0 || height == 0) return;
    const DrawingColors& colors = TheDrawingColors();
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, ToCanvas(10), selected ? colors.Selected : colors.WiresAndParts);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    DrawOutline(dc, r, 0, 0);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);

    // Handles are drawn only when selected, not inside a group (parent 0), and when both cached
    // dimensions reach 12 pixels.
    if (!selected || parent != 0 || width < kHandleMinimumPixels || height < kHandleMinimumPixels) return;
    const ViewTransform& v = View();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colors.WiresAndParts);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    for (int16_t handle = 1; handle <= 4; ++handle) {
        gdi::Rect h;
        GetRectHandleRect(handle, index, &h);
        // GDI leaves out the right and bottom edges; the +1 makes each handle 7 pixels square in
        // window coordinates.
        gdi::Rectangle(dc, h.left - v.ScrollX, h.top - v.ScrollY, h.right - v.ScrollX + 1, h.bottom - v.ScrollY + 1);
    }
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}

void DrawRectGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    DrawOutline(dc, g_rects[index], dx, dy);
}

void GetRectHandleRect(int16_t handle, int32_t index, gdi::Rect* rect) {
    const SchematicRectRecord& r = g_rects[index];
    const int32_t x1 = ToCanvas(r.Left);
    const int32_t x2 = ToCanvas(r.Right);
    const int32_t y1 = ToCanvas(r.Top);
    const int32_t y2 = ToCanvas(r.Bottom);
    // Example: x1 = 100 and x2 = 150 give mx = 122, so handles 2 and 4 span 122 to 128, centred on
    // 125.
    const int32_t mx = RoundHalfEven((x1 + x2) / 2.0 - 3);
    const int32_t my = RoundHalfEven((y1 + y2) / 2.0 - 3);
    switch (handle) {
        case 1:
            *rect = {x1 - 3, my, x1 + 3, my + 6};
            break;
        case 2:
            *rect = {mx, y1 - 3, mx + 6, y1 + 3};
            break;
        case 3:
            *rect = {x2 - 3, my, x2 + 3, my + 6};
            break;
        case 4:
            *rect = {mx, y2 - 3, mx + 6, y2 + 3};
            break;
        default:
            break;
    }
}

}  // namespace wiremill
