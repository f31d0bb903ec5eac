/*
 * Centres a main window in the free area, each axis alike, shrinking it to fit but never below its
 * minimum.
 */
#include "platform/screen.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// One side: where the frame starts and ends.
std::pair<int32_t, int32_t> PlaceSpan(int32_t areaStart, int32_t areaEnd, int32_t length, int32_t minimum,
                                      int32_t frame) {
    // Area 0..1000, length 1200, minimum 300, frame 20: min(1200, 980) = 980, then 1000 with the
    // frame.
    const int32_t outer = std::max(std::min(length, areaEnd - areaStart - frame), minimum) + frame;
    // When the minimum is larger than the area, the window starts at the area's start.
    const int32_t start = areaStart + std::max(0, (areaEnd - areaStart - outer) / 2);
    return {start, start + outer};
}

}  // namespace

gdi::Rect PlaceMainWindow(const gdi::Rect& freeArea, WindowSize window, WindowSize minimum, WindowSize frame) {
    const auto [left, right] = PlaceSpan(freeArea.left, freeArea.right, window.Width, minimum.Width, frame.Width);
    const auto [top, bottom] = PlaceSpan(freeArea.top, freeArea.bottom, window.Height, minimum.Height, frame.Height);
    return gdi::Rect{left, top, right, bottom};
}

}  // namespace platform
