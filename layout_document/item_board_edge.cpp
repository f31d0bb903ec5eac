/*
 * Keeps the board-edge markers in a file-local record array and draws the outline from them. Each
 * marker's Next link names an entry of the layout table. NextMarker turns it into a marker record
 * only when that entry is a board edge in use, and each segment runs from a marker to that next
 * marker. GetBoardEdgeScreenRect caches the canvas positions that the segment, handle and
 * centre-mark drawing read, so it must run after a zoom or a move and before drawing.
 * UpdateEdgeHandleSize likewise sets the handle size that the rectangles and the drawing share.
 */
#include "layout_document/item_board_edge.h"

#include <algorithm>

#include "layout_document/geometry.h"
#include "layout_document/layout_table.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

// Kind 0 marks a free slot, so a record stored with Kind 0 would read as free.
struct BoardEdgeSlotTraits {
    static bool IsFree(const BoardEdgeRecord& r) { return r.Kind == 0; }
    static void MarkFree(BoardEdgeRecord& r) { r.Kind = 0; }
};

RecordArray<BoardEdgeRecord, BoardEdgeSlotTraits> g_edges;
gdi::Colour g_edgeColor = 0;
gdi::Colour g_selectedColor = 0;
// Half the handle size in pixels; 2 until UpdateEdgeHandleSize first runs.
int32_t g_handleSize = 2;

// The record of the marker's next marker, or none when it has no next marker or the link does not
// name a marker (a ring broken by bad input must not send the drawing into another kind's array).
const BoardEdgeRecord* NextMarker(const BoardEdgeRecord& marker) {
    if (marker.Next == 0) return nullptr;
    const LayoutEntry& entry = LayoutEntryAt(marker.Next);
    if (entry.Kind != ItemKind::BoardEdge || !g_edges.IsInUse(entry.RecordIndex)) return nullptr;
    return &g_edges[entry.RecordIndex];
}

int32_t ToPixels(int32_t mils) {
    return RoundHalfEven(static_cast<double>(View().Zoom) * mils);
}

// The outline segment from the marker to its next marker, in window pixels, with the given pen.
void DrawSegment(gdi::HDC dc, const BoardEdgeRecord& marker, const BoardEdgeRecord& next, gdi::HPEN pen) {
    // Both ends come from the cached canvas positions, so both markers must have had
    // GetBoardEdgeScreenRect run at the current zoom; the pen is selected only for this line and
    // the previous one is put back.
    const ViewTransform& v = View();
    gdi::HPEN old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, marker.CanvasX - v.ScrollX, marker.CanvasY - v.ScrollY);
    gdi::LineTo(dc, next.CanvasX - v.ScrollX, next.CanvasY - v.ScrollY);
    gdi::SelectObject(dc, old);
}

}  // namespace

void InitBoardEdges() {
    g_edges.Init();
    SetBoardEdgeColors(0, 0);
}

void SetBoardEdgeColors(gdi::Colour edgeColor, gdi::Colour selectedColor) {
    g_edgeColor = edgeColor;
    g_selectedColor = selectedColor;
}

int32_t AddBoardEdge(const BoardEdgeRecord& record) {
    return g_edges.Store(record);
}
RecordFill<BoardEdgeRecord> BoardEdgeRecordFill() {
    return MakeRecordFill<g_edges, BoardEdgeRecord>();
}
void DeleteBoardEdgeRecord(int32_t index) {
    g_edges.Free(index);
}
BoardEdgeRecord& BoardEdgeRecordAt(int32_t index) {
    return g_edges[index];
}
int32_t BoardEdgeRecordCapacity() {
    return g_edges.Capacity();
}
bool IsBoardEdgeRecordInUse(int32_t index) {
    return g_edges.IsInUse(index);
}

void UpdateEdgeHandleSize() {
    // h is 15 mils at the current zoom, with a floor of 2: zoom 0.2 gives 3, a 7-pixel handle, and
    // zoom 0.05 gives 2.
    g_handleSize = std::max(2, RoundHalfEven(static_cast<double>(View().Zoom) * 30 / 2));
}

int32_t EdgeHandleSize() {
    return g_handleSize;
}

void GetBoardEdgeScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    BoardEdgeRecord& marker = g_edges[index];
    marker.CanvasX = ToPixels(marker.X);
    marker.CanvasY = ToPixels(marker.Y);

    Rect box{marker.CanvasX, marker.CanvasY, marker.CanvasX, marker.CanvasY};
    // The box spans the marker and its next marker, so it covers the segment this marker owns; a
    // marker with no valid next marker boxes only its own point.
    if (const BoardEdgeRecord* next = NextMarker(marker)) {
        // From the next marker's mils: its cache may still hold the previous zoom during a rescale.
        const int32_t nx = ToPixels(next->X);
        const int32_t ny = ToPixels(next->Y);
        box = {std::min(box.left, nx), std::min(box.top, ny), std::max(box.right, nx),
               std::max(box.bottom, ny)};
    }

    // The margin is the handle's half size or, while an inner plane is shown, half of the 50-mil
    // band that DrawBoardEdgeWide draws, replacing the handle margin rather than adding to it. The
    // rectangles are in canvas pixels, with no scroll.
    int32_t margin = g_handleSize;
    const LayerDisplayFlags& flags = LayerDisplay();
    if (flags.InnerPower || flags.InnerGround) margin = std::max(1, ToPixels(25));  // half the wide band
    *itemRect = {box.left - margin - 1, box.top - margin - 1, box.right + margin + 1,
                 box.bottom + margin + 1};
    *repaintRect = *itemRect;
}

void GetEdgeHandleScreenRect(int32_t index, Rect* rect) {
    const BoardEdgeRecord& marker = g_edges[index];
    // Computed from the mils rather than the cache, so the handle is placed right even before
    // GetBoardEdgeScreenRect runs at a new zoom; canvas pixels, with no scroll.
    const int32_t x = ToPixels(marker.X);
    const int32_t y = ToPixels(marker.Y);
    *rect = {x - g_handleSize, y - g_handleSize, x + g_handleSize, y + g_handleSize};
}

int16_t IsPointOnEdgeHandle(int32_t index, Point point) {
    Rect r;
    GetEdgeHandleScreenRect(index, &r);
    // Right and bottom are excluded, so the hit area is 2h pixels across; the point must be in the
    // same unscrolled canvas pixels as the rectangle.
    const bool inside = point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    return inside ? kTrue : kFalse;
}

void DrawBoardEdge(gdi::HDC dc, int32_t index, int16_t selected, int16_t drawHandle) {
    const BoardEdgeRecord& marker = g_edges[index];
    const ViewTransform& v = View();
    const int32_t cx = marker.CanvasX - v.ScrollX;
    const int32_t cy = marker.CanvasY - v.ScrollY;
    const int32_t h = g_handleSize;

    // One pen serves both the origin square's outline and the segment, 3 mils wide and at least
    // one pixel; both brushes are made on every call and deleted at the end.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, std::max(1, ToPixels(3)), g_edgeColor);
    gdi::HBRUSH edgeBrush = gdi::CreateSolidBrush(g_edgeColor);
    gdi::HBRUSH selectedBrush = gdi::CreateSolidBrush(g_selectedColor);

    gdi::HPEN oldPen;
    gdi::HBRUSH oldBrush;
    if (marker.OriginFlag != 0) {
        // The origin marker is a hollow square and never shows the selected colour.
        oldPen = gdi::SelectObject(dc, pen);
        oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    } else {
        // Every other marker is a filled square with no outline.
        oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
        oldBrush = gdi::SelectObject(dc, selected ? selectedBrush : edgeBrush);
    }
    // Right and bottom are passed as cx + h + 1 and cy + h + 1.
    if (drawHandle) gdi::Rectangle(dc, cx - h, cy - h, cx + h + 1, cy + h + 1);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);

    // The segment is drawn whether or not the handle is, and never in the selected colour.
    if (const BoardEdgeRecord* next = NextMarker(marker)) DrawSegment(dc, marker, *next, pen);

    gdi::DeleteObject(pen);
    gdi::DeleteObject(edgeBrush);
    gdi::DeleteObject(selectedBrush);
}

void DrawBoardEdgeWide(gdi::HDC dc, int32_t index, gdi::Colour colour) {
    const BoardEdgeRecord& marker = g_edges[index];
    const BoardEdgeRecord* next = NextMarker(marker);
    if (!next) return;
    // No minimum: a width of 0 still draws one pixel.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, ToPixels(50), colour);
    DrawSegment(dc, marker, *next, pen);
    gdi::DeleteObject(pen);
}

void DrawBoardEdgeCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const BoardEdgeRecord& marker = g_edges[index];
    const ViewTransform& v = View();
    // The mark is shifted from the cached canvas position by the drag offset.
    DrawCenterMark(dc, marker.CanvasX + dx - v.ScrollX, marker.CanvasY + dy - v.ScrollY);
}
