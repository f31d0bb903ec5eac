/*
 * Computes where a help viewer's frame goes within a screen's available area, on rectangles whose
 * width is Right minus Left, so frames that only touch do not overlap. PlaceHelpViewer and
 * PlaceHelpViewerBesideNote give a first place beside whatever asked. The cascade functions then
 * step that place off the top left corners of viewers already shown, keeping it on its side of the
 * frames it must keep clear of. CoversOpener tells whether a viewer hides what asked.
 */
#include "help_viewer/viewer_placement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// A start that keeps a span of the length inside the area's span where it can, else at its start.
int32_t Within(int32_t start, int32_t length, int32_t areaStart, int32_t areaEnd) {
    // Start 900, length 300, area 0 to 1000 gives 700. A span longer than the area, 300 in 0 to
    // 200, gives 0: the start wins over the end.
    return std::max(areaStart, std::min(start, areaEnd - length));
}

bool Overlaps(const ViewerRect& a, const ViewerRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

int64_t OverlapArea(const ViewerRect& a, const ViewerRect& b) {
    if (!Overlaps(a, b)) return 0;
    // 64 bits, as the product of two sides can pass 32.
    return int64_t{std::min(a.Right, b.Right) - std::max(a.Left, b.Left)} *
           (std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top));
}

// The viewer at its minimum width against the area's right or left edge, over part of the note, in
// the tallest span of the area that none of the buttons meets; nothing where no side leaves the
// minimum height.
std::optional<ViewerRect> ClearOfButtons(const ViewerRect& area, const ViewerRect& note, ViewerSize frame,
                                         ViewerSize lowest, const std::vector<ViewerRect>& buttons) {
    // The column has the minimum width, or the area's when narrower, and the right edge is tried
    // before the left.
    const int32_t width = std::min(lowest.Width, area.Right - area.Left);
    std::optional<ViewerRect> best;
    int64_t bestCover = 0;
    for (const int32_t left : {area.Right - width, area.Left}) {
        std::vector<std::pair<int32_t, int32_t>> taken;
        for (const ViewerRect& b : buttons)
            if (b.Left < left + width && left < b.Right) taken.emplace_back(b.Top, b.Bottom);
        std::sort(taken.begin(), taken.end());
        // The tallest free span from the area's top down.
        int32_t spanTop = area.Top, freeTop = area.Top, freeBottom = area.Top;
        // Free spans run from the lowest button bottom seen so far to the next top. In area 0 to
        // 800 with buttons at 500-540 and 520-560, the spans are 0-500, a negative one, and
        // 560-800, so 0-500 wins; on a tie the upper span stays.
        for (size_t i = 0; i <= taken.size(); ++i) {
            const int32_t spanBottom = i < taken.size() ? std::min(taken[i].first, area.Bottom) : area.Bottom;
            if (spanBottom - spanTop > freeBottom - freeTop) {
                freeTop = spanTop;
                freeBottom = spanBottom;
            }
            if (i < taken.size()) spanTop = std::max(spanTop, taken[i].second);
        }
        const int32_t height = std::min(frame.Height, freeBottom - freeTop);
        if (height < lowest.Height) continue;
        const int32_t top = Within(note.Top, height, freeTop, freeBottom);
        const ViewerRect place{left, top, left + width, top + height};
        const int64_t cover = OverlapArea(place, note);
        // Less overlap with the note wins, then the taller frame; on a full tie the right side,
        // tried first, stays.
        if (!best || cover < bestCover || (cover == bestCover && height > best->Bottom - best->Top)) {
            best = place;
            bestCover = cover;
        }
    }
    return best;
}

// Whether a viewer stands on another's top left corner, less than half a cascade step from it.
bool OnCorner(const ViewerRect& place, const ViewerRect& other) {
    return std::abs(place.Left - other.Left) < kCascadeStep.Width / 2 &&
           std::abs(place.Top - other.Top) < kCascadeStep.Height / 2;
}

// A cascade step from `from` to `next` kept on from's side of each frame to keep clear that from is
// clear of: beside one, held back to its left or right; above one, ended at its top. Nothing where
// that leaves the area or makes the viewer shorter than the minimum height.
std::optional<ViewerRect> OnItsSide(ViewerRect next, const ViewerRect& from,
                                    const std::vector<ViewerRect>& keepClear, const ViewerRect& area,
                                    ViewerSize minimum) {
    const int32_t width = next.Right - next.Left;
    for (const ViewerRect& k : keepClear) {
        if (Overlaps(from, k) || !Overlaps(next, k)) continue;
        // Only frames that next meets and from does not are handled. From left of such a frame,
        // next ends at its left; from right of it, next starts at its right. From above, next ends
        // at its top and gets shorter. From below, no step is made.
        if (from.Right <= k.Left) {
            next.Left = k.Left - width;
        } else if (from.Left >= k.Right) {
            next.Left = k.Right;
        } else if (from.Bottom <= k.Top) {
            next.Bottom = k.Top;
        } else {
            return std::nullopt;
        }
        next.Right = next.Left + width;
    }
    // From's own height is the floor when from is already below the minimum, so a viewer squeezed
    // before is not refused for staying so.
    const int32_t lowest = std::min(minimum.Height, from.Bottom - from.Top);
    if (next.Left < area.Left || next.Right > area.Right || next.Bottom - next.Top < lowest)
        return std::nullopt;
    // Checked again over all frames, since clearing one frame can land the viewer on another.
    for (const ViewerRect& k : keepClear)
        if (!Overlaps(from, k) && Overlaps(next, k)) return std::nullopt;
    return next;
}

}  // namespace

ViewerRect PlaceHelpViewer(const ViewerRect& area, const std::optional<ViewerRect>& opener, ViewerSize frame,
                           ViewerSize minimum) {
    const int32_t areaWidth = area.Right - area.Left;
    const int32_t areaHeight = area.Bottom - area.Top;
    // Frame 900, minimum 500: an area of 700 gives 700, and an area of 400 gives 500, wider than
    // the area.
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
    // Right of the opener first, then left, each only when the whole width fits in the area and
    // the opener's edge lies inside it.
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
        // Below the cascaded top the frame gets shorter when at least the lowest height remains;
        // otherwise the whole frame moves up into the area.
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
                                     ViewerSize minimum, const std::vector<ViewerRect>& buttons) {
    enum Side { Right, Left, Below, Above };
    // Each room is the area on one side of the note: the area's full height for right and left,
    // its full width for below and above.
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
        // Tuples compare in order: whole frame fits, then at least the minimum fits, then larger
        // area. As only a higher score replaces, ties go to the earlier side.
        const std::tuple<bool, bool, int64_t> score{
            fits.Width == frame.Width && fits.Height == frame.Height,
            fits.Width >= lowest.Width && fits.Height >= lowest.Height, int64_t{fits.Width} * fits.Height};
        if (best < 0 || score > bestScore) {
            best = side;
            bestScore = score;
            size = fits;
        }
    }
    // Without a room for the minimum, a column clear of the buttons is tried. Failing that, the
    // best undersized room is still used. Only with no room at all is the note treated as an
    // ordinary opener.
    if (best < 0 || !std::get<1>(bestScore)) {
        // Squeezed below the minimum the viewer is of little use: over the note beside its buttons
        // where they leave room.
        if (!buttons.empty()) {
            if (const std::optional<ViewerRect> clear = ClearOfButtons(area, note, frame, lowest, buttons))
                return *clear;
        }
        if (best < 0) return PlaceHelpViewer(area, note, frame, minimum);
    }
    const int32_t width = size.Width;
    const int32_t height = size.Height;
    const ViewerRect& room = rooms[best];
    int32_t left = 0;
    int32_t top = 0;
    // Beside the note the frame touches its side and lines up with its top. Below or above, the
    // frame lines up with its left edge.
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
                                   const ViewerRect& area, ViewerSize minimum,
                                   const std::vector<ViewerRect>& keepClear) {
    // Each step moves the viewer off one viewer's corner; more steps than viewers find no new place.
    for (size_t step = 0; step <= others.size(); ++step) {
        const auto covered = std::find_if(others.begin(), others.end(), [&place](const ViewerRect& other) {
            return OnCorner(place, other);
        });
        if (covered == others.end()) break;
        const int32_t width = place.Right - place.Left;
        int32_t height = place.Bottom - place.Top;
        const int32_t left = Within(covered->Left + kCascadeStep.Width, width, area.Left, area.Right);
        int32_t top = covered->Top + kCascadeStep.Height;
        // Past the area's bottom the frame first gives up height down to the minimum; if it still
        // does not fit, Within moves it up.
        if (top + height > area.Bottom)
            height = std::max(std::min(minimum.Height, height), area.Bottom - top);
        top = Within(top, height, area.Top, area.Bottom);
        const std::optional<ViewerRect> next =
            OnItsSide({left, top, left + width, top + height}, place, keepClear, area, minimum);
        // The loop stops where no step is found or a step changes nothing, so the result may still
        // stand on a corner.
        if (!next || *next == place) break;
        place = *next;
    }
    return place;
}

ViewerRect CascadeBesideNote(const ViewerRect& place, const std::vector<ViewerRect>& others,
                             const ViewerRect& area, ViewerSize minimum, const ViewerRect& note,
                             const std::vector<ViewerRect>& buttons) {
    std::vector<ViewerRect> noteAndButtons = buttons;
    noteAndButtons.push_back(note);
    // The note and its buttons are tried first. A viewer still on a corner is cascaded again clear
    // of the buttons only, which may put it over the note.
    const ViewerRect clear = CascadeFromOtherViewers(place, others, area, minimum, noteAndButtons);
    if (std::none_of(others.begin(), others.end(),
                     [&clear](const ViewerRect& o) { return OnCorner(clear, o); }))
        return clear;
    return CascadeFromOtherViewers(place, others, area, minimum, buttons);
}

bool CoversOpener(const ViewerRect& viewer, const ViewerRect& opener, bool openerIsNote) {
    if (openerIsNote) return Overlaps(viewer, opener);
    // For a main window only a strip along its top counts, kCascadeStep.Height tall or the whole
    // window when shorter. For a note any overlap counts.
    const ViewerRect bars{opener.Left, opener.Top, opener.Right,
                          std::min(opener.Bottom, opener.Top + kCascadeStep.Height)};
    return Overlaps(viewer, bars);
}
