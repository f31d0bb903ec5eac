// Polylines of line items, drawn with the trace tool on any layer but copper: a handler family of the
// drawing window's dispatchers, and the steps of a run.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

// Polylines of line items (the trace tool on any other layer).
void LineMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t layer);
void LineMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t layer);
void LineMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t layer);
void LineKeyPressHandler(int16_t keyCode, int16_t layer);
void LineScrollWheelHandler(int16_t notches);
void SetLinePoint(Point mils);
Point GetLinePoint();
bool AddLineSegment(Point from, Point to, int32_t width, int16_t layer);
void UndoLastLineSegment();
void UndoAllLineSegments();
void FinishLineDrawing();
void EndLineDrawing();
