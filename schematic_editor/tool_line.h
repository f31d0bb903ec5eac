// The line tool (tool 8): a polyline of line items clicked point by point, the strokes that draw the
// body of a new component or symbol. Like the wire tool without corners and without joining; the
// whole polyline is one undo step. The point list, finish, stepping back and wheel are the drawing
// window's shared polyline procedures.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

namespace wiremill {

void LineMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void LineMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void LineMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void LineKeyPressHandler(int16_t keyCode);
// A line item from the current row's point to the next; false, adding nothing, when the polyline
// holds 40 points already.
bool AddLineSegment(Point from, Point to);

}  // namespace wiremill
