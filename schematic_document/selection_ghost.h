// The outline of the selection while it is dragged: every selected item's outline shifted by the drag
// offset, inverting the pixels under it, so that drawing it again with the same arguments erases it.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// dx, dy in canvas pixels; only items whose bounds meet the clip rectangle (canvas pixels, shifted back
// by the offset) are drawn. Groups and wires draw nothing.
void DrawSelectionGhost(gdi::HDC dc, int32_t dx, int32_t dy, const gdi::Rect& clip);

}  // namespace wiremill
