// The page border: a closed ring of vertices kept in the shared edge store (BoardEdgeRecord), each
// drawing its handle and the side to the next vertex of the ring. The store, the handle size and the
// centre mark are the shared ones; this module gives the sheet's screen box and drawing.
#pragma once

#include <cstdint>

#include "layout_document/item_board_edge.h"
#include "schematic_document/schematic_types.h"

namespace wiremill {

// Empties the vertex store.
void InitBoardEdges();
// Refreshes the cached position; the box of the vertex and its side to the next vertex, widened by
// the handle half size and one pixel.
void GetBoardEdgeScreenRect(int32_t index, gdi::Rect* rect);
// The handle (with the flag) and the side to the next vertex in the page-perimeter colour.
void DrawBoardEdge(gdi::HDC dc, int32_t index, int16_t selected, int16_t drawHandle);

}  // namespace wiremill
