// The filled-plane tool: a handler family of the drawing window's dispatchers.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

void FilledPlaneMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void FilledPlaneMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void FilledPlaneMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void FilledPlaneKeyPressHandler(int16_t keyCode);
void FilledPlaneScrollWheelHandler(int16_t notches);
void FinishFilledPlane();
void EndFilledPlaneDrawing();
