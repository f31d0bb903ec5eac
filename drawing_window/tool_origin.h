// The set-origin mode: a handler family of the drawing window's dispatchers.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

void SetOriginMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void SetOriginMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void SetOriginMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void SetOriginKeyPressHandler(int16_t keyCode);
