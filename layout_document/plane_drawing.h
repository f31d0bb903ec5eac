// Drawing of the filled planes in window pixels: fills, outlines, the clearance shadow of keep-out
// areas, the selection outline with its handles, the drag ghost, the rubber band and the plane under
// construction. Called by the renderer and the plane and select tools. Colours are the trace colours
// (TraceColors), the background setting and PlaneCutColor; every pen and brush lives for one call.
#pragma once

#include <cstdint>

#include "layout_document/item_plane.h"
#include "platform/gdi.h"

// The polygon filled (winding rule, no outline) in the selected colour when highlight, else the layer's
// copper colour; a black colour becomes 0x101010 when avoidBlack is set.
void DrawPlaneFill(gdi::HDC dc, int32_t index, bool highlight, bool avoidBlack);
// An inner-layer plane in the given colour: a split plane as a 24-mil outline, other kinds filled in the
// device context's fill mode; handles on top when selected.
void DrawPlane(gdi::HDC dc, int32_t index, bool selected, gdi::Colour colour);
// The plane the plane tool is drawing, styled by its kind and coloured by its layer.
void DrawPlaneBeingPlaced(gdi::HDC dc, int32_t index);
void DrawPlaneOutlineDotted(gdi::HDC dc, int32_t index, bool highlight);
// A keep-out area filled in PlaneCutColor.
void DrawPlaneShadow(gdi::HDC dc, int32_t index);
void DrawSelectedPlane(gdi::HDC dc, int32_t index);
void DrawPlaneVertexHandle(gdi::HDC dc, int32_t index, int32_t vertex);
void DrawPlaneEdgeHandle(gdi::HDC dc, int32_t index, int32_t edge);
// The outline moved by (dx, dy) window pixels with the caller's pen and mix mode.
void DrawPlaneGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
// The outline of a record not in the array, inverted; drawn twice it disappears.
void DrawPlaneRubberBand(gdi::HDC dc, const PlaneRecord& record);
