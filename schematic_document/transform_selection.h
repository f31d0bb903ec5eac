// Turning the selection a quarter turn (texts and labels turning along, or keeping their reading
// direction) and mirroring it, about the centre of the selection taken anew on every call. Owns no
// state; every change goes through the replace operations inside the caller's undo step, and the
// wires at moved pins and corners follow them.
#pragma once

#include <cstdint>
#include <string>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// A quarter turn to the left as drawn: (x, y) goes to (cx + y - cy, cy + cx - x).
void RotateSelectionIncludingText();
void RotateSelectionExcludingText();
void FlipSelectionRightToLeft();
// A mirror across the horizontal through the centre: a turn, a flip right to left, three turns.
void FlipSelectionTopToBottom();

// The centre of a text's full cell box from its anchor, and the anchor back from the centre.
gdi::Point GetTextCenter(const std::string& text, gdi::Point anchor, int16_t orientation, int32_t height,
                         int16_t weight);
gdi::Point GetTextAnchorFromCenter(const std::string& text, gdi::Point centre, int16_t orientation,
                                   int32_t height, int16_t weight);
// A label's coordinate mirrored about c across its reading direction; 0 for an orientation outside 1-4.
int32_t GetLabelPosAfterVerticalFlip(const std::string& text, int32_t value, int32_t c, int16_t orientation,
                                     int32_t height, int16_t weight);

}  // namespace wiremill
