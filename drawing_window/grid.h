// The grid dots of the drawing window and the dotted axes through the user origin, which every repaint
// draws over the layout. Reads "ShowGrid", "GridSpacing" and "RgbGrid" and the user origin; no state.
#pragma once

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// Draws within the clip (canvas pixels) into dc (window pixels).
void DrawGrid(gdi::HDC dc, const Rect& clip);
