// Which item lies under a point or meets a rectangle: the score ladder over the layout table that the
// editing tools ask on every press, the trace and pad searches of the trace tool, the handle tests of
// a selected filled plane and the rubber-band selection. Owns no state; reads the layout table and the
// item records with the current zoom, and changes only the selection (SelectLayoutItemsInRect).
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

// The seven layer display flags the hit tests look at (kTrue / kFalse), in the order the drawing
// window hands them over.
struct ShownLayers {
    int16_t Top = kFalse;
    int16_t Bottom = kFalse;
    int16_t Silkscreen = kFalse;
    int16_t BottomMask = kFalse;
    int16_t TopMask = kFalse;
    int16_t InnerPower = kFalse;
    int16_t InnerGround = kFalse;
};

// How the outer filled planes take part in FindLayoutItemAtPoint, worked out by the caller from the
// hide-planes display flag and the board's PlanesLocked flag.
namespace HitPlaneMode {
constexpr int16_t Normal = 0;
constexpr int16_t Hidden = 1;  // outer planes score nothing
constexpr int16_t Locked = 2;  // an outer plane that wins swallows the click
}  // namespace HitPlaneMode

// Points and rectangles are canvas pixels unless said otherwise. A failed search leaves its out
// argument alone (FindTraceAtPoint always writes it). Flags are kTrue / kFalse.

// The best-scoring entry under the point; among equal scores the lowest entry index.
int16_t FindLayoutItemAtPoint(Point point, const ShownLayers& layers, int16_t planeMode, int32_t* entry);
// The first selected trace under the point on a shown copper layer, else the last one; -1 when none.
int16_t FindTraceAtPoint(Point point, int16_t topShown, int16_t bottomShown, int32_t* entry);
// Point in mils; layer 10 or 20. The nearest pad of that layer or of all layers within 20 mils on
// both axes; ties go to the lower entry index.
int16_t FindNearestPad(Point pointMils, int16_t layer, int32_t* entry);
// The handles of a filled plane's vertices and edge midpoints; where handles overlap the higher
// number wins. An edge handle counts only where it is shown.
int16_t FindPlaneVertexAtPoint(Point point, int32_t planeIndex, int16_t* vertex);
int16_t FindPlaneEdgeAtPoint(Point point, int32_t planeIndex, int16_t* edge);

// Selects, with its outermost group, every item that meets the rectangle on a shown layer.
// planesFixed: the outer planes are hidden or locked and are left out.
void SelectLayoutItemsInRect(const Rect& rect, const ShownLayers& layers, int16_t planesFixed);

// The per-kind tests, on the records' cached canvas positions. Distances are to the whole line
// through two points, so callers first check the entry's ItemRect.
int16_t IsPointOnTrace(Point point, int32_t traceIndex);
int16_t IsPointOnLine(Point point, int32_t lineIndex);
// Any point of the full circle's ring counts, whatever part of it the arc draws.
int16_t IsPointOnArc(Point point, int32_t arcIndex);
// Radius and width in pixels.
int16_t IsPointOnCircle(Point point, Point centre, int32_t radius, int32_t width);
int16_t IsPointInPlane(Point point, int32_t planeIndex);
