// Rescaling the live sheet's cached screen bounds after a zoom change, and drawing the live sheet into
// a device context for the screen, the printer, the image exports and the clipboard image. The item
// modules draw their own items; this module decides what is drawn, in which order and with which
// options. Owns no state.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// Recomputes every entry's bounds and its record's cached screen values for the current zoom: nodes
// and other items first, then the wires from their ends' fresh positions. Nothing is repainted.
void ScaleItemsInLayout();

// Draws the live sheet's items that meet the clip rectangle (canvas pixels). The screen passes
// fill, corners, handles and pin ends without dots; printing passes none but dots; the image exports
// fill and dots. Selected items are drawn after the others, so they lie on top.
void DrawLayout(gdi::HDC dc, const gdi::Rect& clip, int16_t fillBackground, int16_t drawCorners,
                int16_t drawVertexHandles, int16_t drawPinEnds, int16_t drawJunctionDots);
void DrawSchematicItems(gdi::HDC dc, const gdi::Rect& clip, int16_t drawPinEnds);
void DrawEdgesAndCorners(gdi::HDC dc, const gdi::Rect& clip, int16_t drawCorners, int16_t drawVertexHandles);
// A dot on every pin that more than one wire ends on and on every corner more than two wires end on.
void DrawJunctionDots(gdi::HDC dc, const gdi::Rect& clip);

}  // namespace wiremill
