/*
 * Draws and bounds the page border, whose vertices are linked through Next, an entry slot that
 * names the following vertex. Each vertex owns the segment from itself to the next vertex, so the
 * whole border is drawn by drawing every vertex. The screen rectangle caches the vertex's canvas
 * position, which DrawBoardEdge and the neighbouring vertex's segment then read.
 */
#include "schematic_document/item_page_border.h"

#include <algorithm>

#include "layout_document/item_trace.h"
#include "layout_document/view_transform.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

// The record of the next vertex named by a vertex's link, or none.
const BoardEdgeRecord* NextVertex(const BoardEdgeRecord& vertex) {
    // A Next of 0 ends the chain. A link to an entry of another kind, or to a freed record, is
    // also treated as the end, so no segment is drawn.
    if (vertex.Next == 0) return nullptr;
    const SchematicEntry& entry = EntryAt(vertex.Next);
    if (entry.Kind != SchematicItemKind::PageEdge || !IsBoardEdgeRecordInUse(entry.RecordIndex)) return nullptr;
    return &BoardEdgeRecordAt(entry.RecordIndex);
}

}  // namespace

void InitBoardEdges() {
    ::InitBoardEdges();
}

void GetBoardEdgeScreenRect(int32_t index, gdi::Rect* rect) {
    BoardEdgeRecord& vertex = BoardEdgeRecordAt(index);
    vertex.CanvasX = ToCanvas(vertex.X);
    vertex.CanvasY = ToCanvas(vertex.Y);
    gdi::Rect box{vertex.CanvasX, vertex.CanvasY, vertex.CanvasX, vertex.CanvasY};
    // The next vertex is converted afresh from mils rather than read from its cache, so the box is
    // right even when that vertex has not yet been refreshed.
    if (const BoardEdgeRecord* next = NextVertex(vertex)) {
        const int32_t nx = ToCanvas(next->X);
        const int32_t ny = ToCanvas(next->Y);
        box = {std::min(box.left, nx), std::min(box.top, ny), std::max(box.right, nx), std::max(box.bottom, ny)};
    }
    // The box grows by the handle size plus one pixel, so it covers the vertex handle.
    const int32_t m = EdgeHandleSize() + 1;
    *rect = {box.left - m, box.top - m, box.right + m, box.bottom + m};
}

void DrawBoardEdge(gdi::HDC dc, int32_t index, int16_t selected, int16_t drawHandle) {
    const BoardEdgeRecord& vertex = BoardEdgeRecordAt(index);
    const ViewTransform& v = View();
    const DrawingColors& colors = TheDrawingColors();
    PrepareDCForTraces(dc);
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, std::max(1, ToCanvas(10)), colors.Edge);
    gdi::HBRUSH edgeBrush = gdi::CreateSolidBrush(colors.Edge);
    gdi::HBRUSH selectedBrush = gdi::CreateSolidBrush(colors.Selected);
    // The pen the device context holds outlines a plain vertex's handle; remembered to be put back.
    const gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::SelectObject(dc, oldPen);
    const gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));

    const int32_t wx = vertex.CanvasX - v.ScrollX;
    const int32_t wy = vertex.CanvasY - v.ScrollY;
    const int32_t s = EdgeHandleSize();
    // The null brush selected above leaves the handle of a fixed vertex hollow.
    if (drawHandle) {
        if (vertex.OriginFlag != 0) {
            // The fixed vertex stays a hollow square, selected or not.
            gdi::SelectObject(dc, pen);
        } else {
            // Filled; outlined with whatever pen the device context holds.
            gdi::SelectObject(dc, selected ? selectedBrush : edgeBrush);
        }
        gdi::Rectangle(dc, wx - s, wy - s, wx + s + 1, wy + s + 1);
    }
    if (const BoardEdgeRecord* next = NextVertex(vertex)) {
        // The segment always uses the 10-mil edge pen and ends at the next vertex's cached canvas
        // position.
        gdi::SelectObject(dc, pen);
        gdi::MoveToEx(dc, wx, wy);
        gdi::LineTo(dc, next->CanvasX - v.ScrollX, next->CanvasY - v.ScrollY);
    }

    // The original objects are restored before the pen and the two brushes are deleted.
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(edgeBrush);
    gdi::DeleteObject(selectedBrush);
}

}  // namespace wiremill
