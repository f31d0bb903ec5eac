// Codes and small helpers every module of the schematic document shares: the entry kinds of a sheet,
// group kinds, arc types, the quarter turns of an item orientation and the drawing colours that the
// settings hand to the item modules. Plain values only; no state apart from the colours.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

namespace wiremill {

namespace SchematicItemKind {
constexpr int16_t Free = 0;
constexpr int16_t Group = 1;
constexpr int16_t PageEdge = 2;
constexpr int16_t Pin = 3;
constexpr int16_t WireCorner = 4;
constexpr int16_t Wire = 5;
constexpr int16_t Text = 6;
constexpr int16_t Rectangle = 7;
constexpr int16_t Line = 8;
constexpr int16_t Arc = 9;
}  // namespace SchematicItemKind

namespace SchematicGroupKind {
constexpr int16_t Free = 0;
constexpr int16_t Plain = 1;
constexpr int16_t Component = 2;
constexpr int16_t Symbol = 3;
constexpr int16_t Overlay = 5;
}  // namespace SchematicGroupKind

namespace SchematicArcType {
constexpr int16_t Free = 0;
constexpr int16_t Circle = 1;
constexpr int16_t Arc300 = 2;
constexpr int16_t Arc210 = 3;
constexpr int16_t Arc180 = 4;
constexpr int16_t Arc90 = 5;
constexpr int16_t CornerArc = 6;
}  // namespace SchematicArcType

// An offset given for orientation 1 turned a quarter turn counter-clockwise on screen per step:
// (dx, dy), (dy, -dx), (-dx, -dy), (-dy, dx). Any other orientation gives the offset unchanged.
template <class T>
void TurnOffset(int16_t orientation, T* dx, T* dy) {
    const T x = *dx;
    const T y = *dy;
    switch (orientation) {
        case 2:
            *dx = y;
            *dy = -x;
            break;
        case 3:
            *dx = -x;
            *dy = -y;
            break;
        case 4:
            *dx = -y;
            *dy = x;
            break;
        default:
            break;
    }
}

// The orientation in which a label relative to an item is drawn: ((label + item - 2) mod 4) + 1.
inline int16_t CombineOrientations(int16_t label, int16_t item) {
    return static_cast<int16_t>(((label + item - 2) % 4 + 4) % 4 + 1);
}

// The four colours of the schematic items, set from the settings at start-up and when they change.
struct DrawingColors {
    gdi::Colour WiresAndParts = gdi::Rgb(0, 0, 0);
    gdi::Colour Edge = gdi::Rgb(128, 128, 128);
    gdi::Colour Corner = gdi::Rgb(0, 0, 255);
    gdi::Colour Selected = gdi::Rgb(255, 0, 0);
};

DrawingColors& TheDrawingColors();

// Mils to canvas pixels at the current zoom (nearest, halves to even), in double precision.
int32_t ToCanvas(double mils);
// The same at a zoom in pixels per mil, for a caller that converts many values at one zoom.
inline int32_t ToCanvas(double mils, double zoom) {
    return RoundHalfEven(zoom * mils);
}
double CurrentZoom();

// Point-in-rectangle as the platform tests it: left and top edges inside, right and bottom outside.
inline bool IsPointInRect(const gdi::Rect& r, gdi::Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace wiremill
