// The select tool: a handler family of the drawing window's dispatchers, and the nudge of the
// selection its arrow keys make.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

void SelectMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void SelectMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void SelectMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void SelectDblClickHandler(Point point);
void SelectKeyPressHandler(int16_t keyCode);
void SelectScrollWheelHandler(int16_t notches);
// Moves the selection by (dx, dy) mils without snapping: the selected vertices of a single selected
// plane, else the selected items.
void NudgeSelection(int32_t dx, int32_t dy);
