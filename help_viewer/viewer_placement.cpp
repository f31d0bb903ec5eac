#include "help_viewer/viewer_placement.h"

#include <algorithm>

namespace {

// A start that keeps a span of the length inside the area's span where it can, else at its start.
int32_t Within(int32_t start, int32_t length, int32_t areaStart, int32_t areaEnd) {
    return std::max(areaStart, std::min(start, areaEnd - length));
}

}  // namespace

ViewerRect PlaceHelpViewer(const ViewerRect& area, const std::optional<ViewerRect>& opener, ViewerSize frame,
                           ViewerSize minimum) {
    const int32_t areaWidth = area.Right - area.Left;
    const int32_t areaHeight = area.Bottom - area.Top;
    int32_t width = std::max(std::min(frame.Width, areaWidth), std::min(minimum.Width, frame.Width));
    int32_t height = std::max(std::min(frame.Height, areaHeight), std::min(minimum.Height, frame.Height));
    if (!opener) {
        const int32_t left = area.Left + std::max(0, (areaWidth - width) / 2);
        const int32_t top = area.Top + std::max(0, (areaHeight - height) / 2);
        return {left, top, left + width, top + height};
    }
    const ViewerRect& o = *opener;
    int32_t left = 0;
    int32_t top = 0;
    if (o.Right + width <= area.Right && o.Right >= area.Left) {
        left = o.Right;
    } else if (o.Left - width >= area.Left && o.Left <= area.Right) {
        left = o.Left - width;
    } else {
        // Cascaded: the opener's top left corner stays in view.
        left = Within(o.Left + kCascadeStep.Width, width, area.Left, area.Right);
        top = std::clamp(o.Top + kCascadeStep.Height, area.Top, area.Bottom);
        const int32_t below = area.Bottom - top;
        const int32_t lowest = std::min(minimum.Height, height);
        if (below >= lowest) {
            height = std::min(height, below);
        } else {
            top = Within(top, height, area.Top, area.Bottom);
        }
        return {left, top, left + width, top + height};
    }
    top = Within(o.Top, height, area.Top, area.Bottom);
    return {left, top, left + width, top + height};
}
