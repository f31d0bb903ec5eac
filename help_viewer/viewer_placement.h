// Where the help viewer opens: inside the screen's available area (the screen less its panels and
// task bars), and not over the window that opened it. Plain rectangles in desktop pixels, right and
// bottom exclusive, each a window's frame (title bar and borders included).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// The narrowest room beside a note that a viewer is put in.
inline constexpr int32_t kNarrowestRoom = 100;

// The viewer's frame when a dialog or note asked for it: the viewer never covers the note's buttons,
// which the reader still needs, nor the note where it can help it. It goes in the widest room of the
// area beside the note (right, left, below or above it): the first where the default size fits, else
// the first where the minimum fits. Where no room holds the minimum and the note's buttons are known
// (their frames), the viewer keeps its minimum width and stands at the area's right or left edge over
// part of the note, beside or between its buttons but never over one, where that leaves it the
// minimum height (the side covering less of the note, then the taller). Else it goes in the largest
// room, made smaller than the minimum to fit. Beside the note it stands at the note's top, below or
// above it at the note's left, moved into the area. A note that leaves no room of kNarrowestRoom in
// each direction, nor a place clear of its buttons, is treated as a window (PlaceHelpViewer).
ViewerRect PlaceHelpViewerBesideNote(const ViewerRect& area, const ViewerRect& note, ViewerSize frame,
                                     ViewerSize minimum, const std::vector<ViewerRect>& buttons = {});

// Whether a viewer's frame covers the window that asked: any of a note (or dialog), the title and menu
// bars (the top kCascadeStep.Height) of a main window. A viewer that does is placed again.
bool CoversOpener(const ViewerRect& viewer, const ViewerRect& opener, bool openerIsNote);

// A new viewer among viewers already shown (their frames): where it would stand with its top left
// corner less than half a cascade step from one's, it is cascaded from that one instead (right and
// down by the step, moved into the area, made shorter down to the minimum to stay in it), until it
// stands clear of every one's corner or the area leaves no other place. Each step keeps the viewer on
// its side of every frame in keepClear that it is clear of: not moved across one beside it (held back
// left or right of it) and ended above one below it (made shorter, not below the minimum height); a
// step that cannot is not taken.
ViewerRect CascadeFromOtherViewers(ViewerRect place, const std::vector<ViewerRect>& others,
                                   const ViewerRect& area, ViewerSize minimum,
                                   const std::vector<ViewerRect>& keepClear = {});

// The same for a viewer placed for a note (PlaceHelpViewerBesideNote): cascaded clear of the note
// and its buttons where the area leaves such a place, else clear of the buttons only, over the note's
// text; where neither is left it stays where it was placed.
ViewerRect CascadeBesideNote(const ViewerRect& place, const std::vector<ViewerRect>& others,
                             const ViewerRect& area, ViewerSize minimum, const ViewerRect& note,
                             const std::vector<ViewerRect>& buttons);
