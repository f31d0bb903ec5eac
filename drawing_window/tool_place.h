// The placing tools: pad, trace corner, text, rectangle, circle and arc, and board edge marker (the
// place-item family), and the component tool (the place-component family). A press makes a temporary
// item (or reads the chosen component into the temp component list) that follows the pointer as an
// outline over the saved background; the release adds it to the layout in one undo step; Esc drops it.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

void PlaceItemMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemKeyPressHandler(int16_t keyCode, int16_t kind);
void PlaceItemScrollWheelHandler(int16_t notches);

// Both programs' component press: with the left button reads the chosen file into the running
// program's temp list (noun names what is placed in the box shown when nothing is chosen), turns it
// to the tool bar's orientation and starts the drag; with the right button holds for panning. The
// moves and the release are shared as they stand.
void PressToPlaceComponent(int16_t buttons, int16_t shift, Point point, const std::string& noun);
void PlaceComponentMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PlaceComponentMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PlaceComponentMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PlaceComponentKeyPressHandler(int16_t keyCode, int16_t unused);
// The layout program's drag picture of the temp list (the DrawDraggedTempComponent role): the items
// without labels, the grid dots over them.
void DrawDraggedTempComponent(gdi::HDC dc, gdi::Rect outline);

// Installs both families in the dispatchers' table (start-up, tests).
void InstallPlaceToolHandlers();
