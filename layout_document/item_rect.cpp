/*
 * Keeps the rectangle records in a slot array and draws them from canvas corners cached in each
 * record. GetRectRecordScreenRect has to run after the corners or the zoom change, because
 * drawing, handle placement and the pour clearance all read CanvasLeft to CanvasBottom rather than
 * the mil corners. Colours come from one shared set and are chosen by layer, selection and
 * dimming. Every drawing routine turns canvas pixels into window pixels by subtracting the view
 * scroll, and the filling routines put back the pen and brush they select.
 */
#include "layout_document/item_rect.h"

#include "layout_document/board_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/layer_colour_set.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

// Kind 0 marks a free slot. Freeing touches nothing else, so a freed slot keeps its old corners.
struct RectSlotTraits {
    static bool IsFree(const RectRecord& r) { return r.Kind == 0; }
    static void MarkFree(RectRecord& r) { r.Kind = 0; }
};

using RectColors = LayerColourSet;

RecordArray<RectRecord, RectSlotTraits> g_rects;
RectColors g_colors;

double Zoom() {
    return static_cast<double>(View().Zoom);
}

bool IsCopperLayer(int16_t layer) {
    return layer == Layer::TopCopper || layer == Layer::BottomCopper;
}

// Selection wins over layer. Only the copper layers have dimmed shades, and the bottom mask
// borrows the bottom copper colour.
gdi::Colour FillColor(const RectRecord& r, int16_t selected, int16_t dimmed) {
    if (selected) return g_colors.selected;
    switch (r.Layer) {
        case Layer::Silkscreen:
            return g_colors.silkscreen;
        case Layer::TopCopper:
            return dimmed ? g_colors.darkerTop : g_colors.top;
        case Layer::BottomCopper:
            return dimmed ? g_colors.darkerBottom : g_colors.bottom;
        case Layer::BottomMask:
            return g_colors.bottom;
        default:  // the top solder mask and anything unknown
            return g_colors.top;
    }
}

// Handles show where the rectangle lies, so they keep the plain layer colour even when selected.
gdi::Colour HandleColor(const RectRecord& r) {
    if (r.Layer == Layer::Silkscreen) return g_colors.silkscreen;
    if (r.Layer == Layer::BottomCopper || r.Layer == Layer::BottomMask) return g_colors.bottom;
    return g_colors.top;
}

// Fills a canvas rectangle in window pixels, its right and bottom pixel columns included, with a
// solid brush and the null pen; both are put back and the brush deleted.
void FillCanvasBox(gdi::HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   gdi::Colour colour) {
    const ViewTransform& v = View();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::Rectangle(dc, left - v.ScrollX, top - v.ScrollY, right - v.ScrollX + 1, bottom - v.ScrollY + 1);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}

// Reads the cached canvas corners, so a rectangle whose corners round to the same pixel column or
// row at the current zoom counts as empty even when it has area in mils.
bool HasNoArea(const RectRecord& r) {
    return r.CanvasRight - r.CanvasLeft == 0 || r.CanvasBottom - r.CanvasTop == 0;
}

}  // namespace

void InitRects() {
    g_rects.Init();
    // The colours go back to a default-constructed set, and drawing before SetRectColors uses that
    // set.
    g_colors = RectColors{};
}

void SetRectColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour silkscreenColor,
                   gdi::Colour selectedColor) {
    g_colors = MakeLayerColourSet(topColor, bottomColor, silkscreenColor, selectedColor);
}

int32_t AddRect(const RectRecord& record) {
    return g_rects.Store(record);
}
RecordFill<RectRecord> RectRecordFill() {
    return MakeRecordFill<g_rects, RectRecord>();
}
void DeleteRectRecord(int32_t index) {
    g_rects.Free(index);
}
RectRecord& RectRecordAt(int32_t index) {
    // There is no range check here, unlike PlaneRecordAt; the index has to name a slot within
    // capacity.
    return g_rects[index];
}
int32_t RectRecordCapacity() {
    return g_rects.Capacity();
}
bool IsRectRecordInUse(int32_t index) {
    return g_rects.IsInUse(index);
}

void GetRectScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetRectRecordScreenRect(g_rects[index], itemRect, repaintRect);
}

void GetRectRecordScreenRect(RectRecord& r, Rect* itemRect, Rect* repaintRect) {
    const double zoom = Zoom();
    // Half-even rounding: at zoom 0.5, an X1 of 103 gives 51.5, which is stored as 52.
    r.CanvasLeft = RoundHalfEven(zoom * r.X1);
    r.CanvasTop = RoundHalfEven(zoom * r.Y1);
    r.CanvasRight = RoundHalfEven(zoom * r.X2);
    r.CanvasBottom = RoundHalfEven(zoom * r.Y2);
    *itemRect = {r.CanvasLeft, r.CanvasTop, r.CanvasRight, r.CanvasBottom};
    *repaintRect = *itemRect;
    if (IsCopperLayer(r.Layer)) {
        // Grows by the scaled clearance plus one pixel. Zoom 0.5 and a clearance of 10 give 6, one
        // more than the 5 pixels DrawRectPourClearance paints.
        const int32_t grow = RoundHalfEven(zoom * Board().TraceClearance + 1);
        *repaintRect = {itemRect->left - grow, itemRect->top - grow, itemRect->right + grow,
                        itemRect->bottom + grow};
    }
}

void GetRectCopperRect(int32_t index, Rect* rect) {
    const RectRecord& r = g_rects[index];
    *rect = IsCopperLayer(r.Layer) ? Rect{r.X1, r.Y1, r.X2, r.Y2} : Rect{};
}

void DrawRect(gdi::HDC dc, int32_t index, int16_t selected, int16_t dimmed, int32_t parentEntry) {
    const RectRecord& r = g_rects[index];
    // A zero-area rectangle draws nothing at all, neither fill nor handles.
    if (HasNoArea(r)) return;
    FillCanvasBox(dc, r.CanvasLeft, r.CanvasTop, r.CanvasRight, r.CanvasBottom,
                  FillColor(r, selected, dimmed));

    // Handles of a grouped rectangle would suggest it can be stretched apart from its group.
    if (!selected || parentEntry != 0) return;
    // Below 8 pixels in either direction, two 4-pixel handles on opposite edges would touch or
    // overlap, so small rectangles show none.
    if (r.CanvasRight - r.CanvasLeft < 8 || r.CanvasBottom - r.CanvasTop < 8) return;
    const ViewTransform& v = View();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(HandleColor(r));
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    // Handles 1 to 4 are placed by GetRectHandleRect from the same cached corners and drawn with
    // their right and bottom pixels included.
    for (int16_t handle = 1; handle <= 4; ++handle) {
        Rect h;
        GetRectHandleRect(handle, index, &h);
        gdi::Rectangle(dc, h.left - v.ScrollX, h.top - v.ScrollY, h.right - v.ScrollX + 1,
                       h.bottom - v.ScrollY + 1);
    }
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}

void DrawRectPourClearance(gdi::HDC dc, int32_t index) {
    const RectRecord& r = g_rects[index];
    if (HasNoArea(r)) return;
    // The band is the board's trace clearance, scaled and rounded, added on every side of the
    // cached rectangle.
    const int32_t c = RoundHalfEven(Zoom() * Board().TraceClearance);
    FillCanvasBox(dc, r.CanvasLeft - c, r.CanvasTop - c, r.CanvasRight + c, r.CanvasBottom + c,
                  PlaneCutColor());
}

void DrawRectGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const RectRecord& r = g_rects[index];
    const ViewTransform& v = View();
    // Only the outline is drawn. dx and dy are the drag offsets in pixels, added before the scroll
    // is removed.
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    gdi::Rectangle(dc, r.CanvasLeft + dx - v.ScrollX, r.CanvasTop + dy - v.ScrollY,
                   r.CanvasRight + dx - v.ScrollX + 1, r.CanvasBottom + dy - v.ScrollY + 1);
}

void DrawRubberBandRect(gdi::HDC dc, const Rect& canvasRect) {
    const ViewTransform& v = View();
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    // The Not mix inverts whatever lies under the outline, so the pen's own colour does not show.
    const gdi::Rop2 oldMode = gdi::SetROP2(dc, gdi::Rop2::Not);
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    gdi::Rectangle(dc, canvasRect.left - v.ScrollX, canvasRect.top - v.ScrollY,
                   canvasRect.right - v.ScrollX + 1, canvasRect.bottom - v.ScrollY + 1);
    gdi::SetROP2(dc, oldMode);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void GetRectHandleRect(int16_t handle, int32_t index, Rect* rect) {
    const RectRecord& r = g_rects[index];
    const int32_t l = r.CanvasLeft;
    const int32_t t = r.CanvasTop;
    const int32_t rr = r.CanvasRight;
    const int32_t b = r.CanvasBottom;
    // Subtracting 2 before rounding centres a 4-pixel square on the edge's midpoint. With left 10
    // and right 30, xm is 18 and the top handle spans 18 to 22.
    const int32_t ym = RoundHalfEven((static_cast<double>(t) + b) / 2.0 - 2.0);
    const int32_t xm = RoundHalfEven((static_cast<double>(l) + rr) / 2.0 - 2.0);
    switch (handle) {
        case 1:
            *rect = {l, ym, l + 4, ym + 4};
            break;
        case 2:
            *rect = {xm, t, xm + 4, t + 4};
            break;
        case 3:
            *rect = {rr - 4, ym, rr, ym + 4};
            break;
        case 4:
            *rect = {xm, b - 4, xm + 4, b};
            break;
        default:
            break;
    }
}
