// The tools that place one item with a press, a drag and a release: pins (tool 10), corners inserted
// into a wire (5), rectangles (7), circles and arcs (9) and texts (11). The press makes a temporary
// record of the item's kind (no entry) that follows the pointer over the saved view; the release adds
// it to the sheet as one undo step; Esc drops it. The wheel is the drawing window's shared
// PlaceItemScrollWheelHandler.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

namespace wiremill {

// kind: the SchematicItemKind the tool places (pin, corner, text, rectangle or arc).
void PlaceItemMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t kind);
void PlaceItemMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void PlaceItemMouseUpHandler(int16_t buttons, int16_t shift, Point point);
// "r" turns a text or arc (dragged, or the tool bar's choice while idle); Esc drops the dragged item.
void PlaceItemKeyPressHandler(int16_t keyCode);

// The item kind a placing tool places; 0 for any other tool.
int16_t PlacedKindOfTool(int16_t tool);

}  // namespace wiremill
