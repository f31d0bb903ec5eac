// The component or symbol held in the shared temp component list between its reading and its
// placement: its reference point, moving, turning and flipping it, its extent, drawing it (the placing
// tool's ghost, the manager's preview) and copying it into the live sheet with its group links
// rebuilt. Works on the list's records, which no entry names: only the copy changes the sheet.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

namespace wiremill {

// ComponentOrientationCode.
namespace ComponentOrientation {
constexpr int16_t BodyAndTextUp = 1;
constexpr int16_t BodyLeft = 2;
constexpr int16_t BodyAndTextLeft = 3;
constexpr int16_t BodyDownTextUp = 4;
constexpr int16_t BodyRightTextUp = 5;
constexpr int16_t BodyAndTextRight = 6;
constexpr int16_t FlipRightToLeft = 7;
}  // namespace ComponentOrientation

// The first pin's position in list order; without pins the point of the last text (anchor),
// rectangle (left-top), line (first end) or arc (centre); else (0, 0).
gdi::Point GetTempComponentRefPoint();
// Moves every item so that the reference point lands on the point (mils); rect is the union of the
// items' screen rectangles (canvas pixels).
void MoveTempComponentTo(gdi::Point point, gdi::Rect* rect);
// Applies a ComponentOrientationCode; any other value turns nothing.
void RotateTempComponent(int16_t code);
// One quarter turn to the left of the body, texts keeping their reading direction.
void RotateTempComponent90(gdi::Rect* rect);
// One quarter turn to the left of body and texts.
void RotateTempComponentBodyAndText(gdi::Rect* rect);
// Mirror right to left about the vertical line through the reference point.
void FlipTempComponent(gdi::Rect* rect);
// Bounds in mils of the items and the shown labels of a component or symbol; with nothing,
// 100000000, 100000000, -100000000, -100000000.
gdi::Rect GetTempComponentRect();
// Every item unselected; pin and group labels only with showLabels.
void DrawItemsInTempComponentList(gdi::HDC dc, int16_t showLabels);
// Adds the items to the live sheet as new entries (one added undo record each) with their group links
// mapped to the new entries (0 where the list does not hold the old one), and selects them.
void CopyComponentListToLayout();

}  // namespace wiremill
