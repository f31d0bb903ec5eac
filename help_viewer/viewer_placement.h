// Where the help viewer opens: inside the screen's available area (the screen less its panels and
// task bars), and not over the window that opened it. Plain rectangles in desktop pixels, right and
// bottom exclusive, each a window's frame (title bar and borders included).
#pragma once

#include <cstdint>
#include <optional>

struct ViewerRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const ViewerRect&) const = default;
};

// The viewer's frame at its default size, and the smallest it is made to fit an area.
struct ViewerSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// How far a cascaded viewer stands right of and below the opener's top left corner: far enough down
// to leave the opener's title bar and menu bar in view.
inline constexpr ViewerSize kCascadeStep{32, 64};

// The viewer's frame. Its size is the default where the area holds it, else the area's (never below
// the minimum, nor above the area). With an opener: beside it where the viewer fits in the area at
// the opener's top (on its right, else on its left), moved up or down into the area; else cascaded
// from it, made shorter to leave the opener's title and menu bars in view where the area allows
// the minimum height there, and moved into the area. Without one: centred in the area.
ViewerRect PlaceHelpViewer(const ViewerRect& area, const std::optional<ViewerRect>& opener, ViewerSize frame,
                           ViewerSize minimum);
