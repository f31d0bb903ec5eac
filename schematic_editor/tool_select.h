// The schematic program's select tool (tool 0): a click selects an item with its whole group tree
// (Shift or Ctrl toggles it), a drag moves the selection or draws a selection band, a rectangle's side
// handles and a line's ends stretch it, and the labels of a free pin and of a component or symbol are
// dragged on their own. Shift or Ctrl with an arrow key nudges the selection; a double click opens the
// item's property dialog. Drags draw over the saved view background only; Esc puts the view back.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

namespace wiremill {

// The select tool's label gestures (the other select states are the shared GestureValue ones).
namespace SelectGesture {
constexpr int16_t PinNamePressed = 51;
constexpr int16_t PinNameDragging = 52;
constexpr int16_t PinNumberPressed = 53;
constexpr int16_t PinNumberDragging = 54;
constexpr int16_t GroupLabelPressed = 61;
constexpr int16_t GroupLabelDragging = 62;
constexpr int16_t PartIDPressed = 63;
constexpr int16_t PartIDDragging = 64;
}  // namespace SelectGesture

// Points are window pixels.
void SelectMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void SelectMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void SelectMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void SelectDblClickHandler(Point point);
void SelectKeyPressHandler(int16_t keyCode);
void SelectScrollWheelHandler(int16_t notches);
// Moves the selection by (dx, dy) mils without snapping or joining, as one undo step, and repaints;
// nothing while nothing is selected.
void NudgeSelection(int32_t dx, int32_t dy);

}  // namespace wiremill
