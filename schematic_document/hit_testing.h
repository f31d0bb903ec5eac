// Which item of the live sheet lies under a point and which items a rubber band meets; the proximity
// tests that decide whether a node lies on a wire. Points are canvas pixels (window pixel plus scroll)
// unless a procedure says mils. The searches ask the sheet index for the rows near their place and test
// those as a walk of the whole table would, in slot order. Keeps no state.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// The highest-scoring entry under the point (kind, part hit, selected); ties keep the lowest slot.
// The slot is left unchanged when nothing is found.
int16_t FindLayoutItemAtPoint(gdi::Point point, int32_t* slot);
// The first selected wire under the point, else the last unselected one; slot -1 when none.
int16_t FindTraceAtPoint(gdi::Point point, int32_t* slot);
// Adds every entry the rectangle meets to the selection with its whole top-level group.
void SelectLayoutItemsInRect(const gdi::Rect& rect);
// The pin nearest to a point in mils among those near it.
int16_t FindNearestPad(gdi::Point mils, int32_t* slot);

int16_t IsPointOnWire(gdi::Point point, int32_t record);
int16_t IsPointOnLine(gdi::Point point, int32_t record);
int16_t IsPointOnArc(gdi::Point point, int32_t record);
int16_t IsPointOnRectOutline(gdi::Point point, int32_t record);
int16_t IsPointOnCircle(gdi::Point point, gdi::Point centre, int32_t radius, int32_t penWidth);

// In mils: the point lies on the wire, its main extent drawn in by the margin at both ends (a negative
// margin widens it). The inside test also refuses wires shorter than 30 mils along both axes.
int16_t IsPointOnWireSpan(int32_t wireRecord, gdi::Point mils, int32_t margin);
int16_t IsPointInsideWireSpan(int32_t wireRecord, gdi::Point mils, int32_t margin);

// The distance between two points taken to the nearest whole number.
int32_t RoundedDistance(gdi::Point a, gdi::Point b);
// Whole number nearest to v, halves to the even neighbour.
int32_t NearestWhole(double v);

}  // namespace wiremill
