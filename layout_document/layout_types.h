// Codes and small value types shared by every module of the layout document: item kinds, layer
// codes, group kinds, 16-bit flags, and the rounding every conversion of the program uses.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/gdi.h"

using gdi::Point;
using gdi::Rect;

// 16-bit flags as the files and settings keep them.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

namespace ItemKind {
constexpr int16_t Free = 0;
constexpr int16_t Group = 1;
constexpr int16_t BoardEdge = 2;
constexpr int16_t Pad = 3;
constexpr int16_t Corner = 4;
constexpr int16_t Trace = 5;
constexpr int16_t LegacyComponent = 6;
constexpr int16_t Text = 7;
constexpr int16_t Rectangle = 8;
constexpr int16_t Line = 9;
constexpr int16_t Arc = 10;
constexpr int16_t Plane = 11;
}  // namespace ItemKind

namespace Layer {
constexpr int16_t NoneChosen = -2;  // no layer button pressed; never stored in a record
constexpr int16_t Silkscreen = 2;
constexpr int16_t TopMask = 5;
constexpr int16_t TopCopper = 10;
constexpr int16_t InnerGround = 13;
constexpr int16_t InnerPower = 16;
constexpr int16_t BottomCopper = 20;
constexpr int16_t BottomMask = 25;
constexpr int16_t AllCopper = 100;
}  // namespace Layer

namespace GroupKind {
constexpr int16_t Free = 0;
constexpr int16_t Plain = 1;
constexpr int16_t Component = 4;
constexpr int16_t Overlay = 5;
}  // namespace GroupKind

// Nearest integer, halves to the even neighbour: std::nearbyint in the default rounding mode. Below
// 2^51 in size, adding and taking away 1.5 * 2^52 leaves a double with no bits below the units, rounded
// as nearbyint rounds, so the common case needs no library call; larger values and NaN take nearbyint.
inline int32_t RoundHalfEven(double value) {
    constexpr double kLimit = 2251799813685248.0;  // 2^51
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    if (value > -kLimit && value < kLimit) [[likely]]
        return static_cast<int32_t>((value + kShift) - kShift);
    return static_cast<int32_t>(std::nearbyint(value));
}
