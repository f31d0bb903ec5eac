// The placing tools: pad, trace corner, text, rectangle, circle and arc, and board edge marker (the
// place-item family), and the component tool (the place-component family). A press makes a temporary
// item (or reads the chosen component into the temp component list) that follows the pointer as an
// outline over the saved background; the release adds it to the layout in one undo step; Esc drops it.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

void PlaceItemMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemKeyPressHandler(int16_t keyCode, int16_t kind);
void PlaceItemScrollWheelHandler(int16_t notches);

void PlaceComponentMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PlaceComponentMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PlaceComponentMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PlaceComponentKeyPressHandler(int16_t keyCode, int16_t unused);

// Installs both families in the dispatchers' table (start-up, tests).
void InstallPlaceToolHandlers();
