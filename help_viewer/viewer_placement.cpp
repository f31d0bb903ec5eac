#include "help_viewer/viewer_placement.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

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

ViewerRect PlaceHelpViewerBesideNote(const ViewerRect& area, const ViewerRect& note, ViewerSize frame,
                                     ViewerSize minimum) {
    enum Side { Right, Left, Below, Above };
    const ViewerRect rooms[] = {
        {std::max(note.Right, area.Left), area.Top, area.Right, area.Bottom},
        {area.Left, area.Top, std::min(note.Left, area.Right), area.Bottom},
        {area.Left, std::max(note.Bottom, area.Top), area.Right, area.Bottom},
        {area.Left, area.Top, area.Right, std::min(note.Top, area.Bottom)},
    };
    const ViewerSize lowest{std::min(minimum.Width, frame.Width), std::min(minimum.Height, frame.Height)};
    int best = -1;
    std::tuple<bool, bool, int64_t> bestScore{};
    ViewerSize size{};
    for (int side = Right; side <= Above; ++side) {
        const ViewerRect& room = rooms[side];
        const ViewerSize fits{std::min(frame.Width, room.Right - room.Left),
                              std::min(frame.Height, room.Bottom - room.Top)};
        if (fits.Width < kNarrowestRoom || fits.Height < kNarrowestRoom) continue;
        const std::tuple<bool, bool, int64_t> score{
            fits.Width == frame.Width && fits.Height == frame.Height,
            fits.Width >= lowest.Width && fits.Height >= lowest.Height, int64_t{fits.Width} * fits.Height};
        if (best < 0 || score > bestScore) {
            best = side;
            bestScore = score;
            size = fits;
        }
    }
    if (best < 0) return PlaceHelpViewer(area, note, frame, minimum);
    const int32_t width = size.Width;
    const int32_t height = size.Height;
    const ViewerRect& room = rooms[best];
    int32_t left = 0;
    int32_t top = 0;
    if (best == Right || best == Left) {
        left = Within(best == Right ? room.Left : room.Right - width, width, area.Left, area.Right);
        top = Within(note.Top, height, area.Top, area.Bottom);
    } else {
        left = Within(note.Left, width, area.Left, area.Right);
        top = Within(best == Below ? room.Top : room.Bottom - height, height, area.Top, area.Bottom);
    }
    return {left, top, left + width, top + height};
}

ViewerRect CascadeFromOtherViewers(ViewerRect place, const std::vector<ViewerRect>& others,
                                   const ViewerRect& area, ViewerSize minimum) {
    const auto onCorner = [&place](const ViewerRect& other) {
        return std::abs(place.Left - other.Left) < kCascadeStep.Width / 2 &&
               std::abs(place.Top - other.Top) < kCascadeStep.Height / 2;
    };
    // Each step moves the viewer off one viewer's corner; more steps than viewers find no new place.
    for (size_t step = 0; step <= others.size(); ++step) {
        const auto covered = std::find_if(others.begin(), others.end(), onCorner);
        if (covered == others.end()) break;
        const int32_t width = place.Right - place.Left;
        int32_t height = place.Bottom - place.Top;
        const int32_t left = Within(covered->Left + kCascadeStep.Width, width, area.Left, area.Right);
        int32_t top = covered->Top + kCascadeStep.Height;
        if (top + height > area.Bottom)
            height = std::max(std::min(minimum.Height, height), area.Bottom - top);
        top = Within(top, height, area.Top, area.Bottom);
        const ViewerRect next{left, top, left + width, top + height};
        if (next == place) break;
        place = next;
    }
    return place;
}
