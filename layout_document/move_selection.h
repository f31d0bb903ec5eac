// Dragging the selection: the ghost outline drawn while the pointer moves, the selection's rectangle on
// the canvas, the snapping of a drag offset by a reference item, the move itself and the merging of the
// moved nodes with what they now touch. Owns no state; every change goes through the entry-level edit
// operations inside the caller's undo step. Called by the select tool, the keyboard nudge and the
// component and overlay commands, which repaint afterwards.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// Above this many selected items a move rescales the whole layout once instead of updating the traces
// of every moved node.
constexpr int32_t kBulkMoveThreshold = 400;

// The outlines of the selected items shifted by (dx, dy) canvas pixels, inverting the pixels under
// them, so that drawing the same ghost twice restores the picture. clip is in canvas pixels.
void DrawSelectionGhost(gdi::HDC dc, int32_t dx, int32_t dy, const Rect& clip);
// Union of the selected items' repaint rectangles (an edge marker's handle square) in canvas pixels.
void GetSelectionScreenRect(Rect* rect);

// A drag offset in canvas pixels, changed so that the reference item lands on the snap grid: the first
// selected item with a reference point, or for ...ByPad the first selected pad (else the last selected
// item with a reference point). With no reference item the offset itself is snapped from (0, 0).
void SnapScreenDragToGrid(int32_t* dx, int32_t* dy);
void SnapScreenDragToGridByPad(int32_t* dx, int32_t* dy);
// The same as ...ByPad on an offset in mils.
void SnapDragOffsetToGrid(int32_t* dx, int32_t* dy);

// Moves every selected item by (dx, dy) mils; with snapEach each item's own point is snapped after the
// move. Traces follow their end nodes.
void MoveSelectedItems(int32_t dx, int32_t dy, int16_t snapEach);

// After a move: merges moved nodes with the unselected pads, corners and traces they touch. silent
// (kTrue) splits traces at moved nodes and never asks; otherwise the user is asked once before the
// first merge, and a No stops all further merging.
void MergeSelectionWithTouchingItems(int16_t silent);
// Merges selected pads and corners with unselected ones at exactly the same place, without asking.
void MergeSelectedPadsAndCorners();
