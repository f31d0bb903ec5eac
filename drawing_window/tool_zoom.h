// The zoom tool: a handler family of the drawing window's dispatchers.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

void ZoomMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void ZoomMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void ZoomMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void ZoomKeyPressHandler(int16_t keyCode);
void ZoomScrollWheelHandler(int16_t notches);
