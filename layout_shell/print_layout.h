// File > Print of the layout program: the print dialog, then the board drawn onto the printer's pages
// by the renderer at true size when it fits (or scaled to the printable area, or enlarged on request),
// centred, with an optional footer naming the file and the printed layers. The print borrows the view
// (zoom, scroll offsets, item colours, background) and gives it back before it returns.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

// The margin taken once from the printable width and height, in mils.
constexpr int32_t kPrintMarginMils = 500;

// The zoom (printer pixels per mil) of a board of these extents on a printable area of W by H mils at
// these printer resolutions: 1:1 unless the board is wider than W - 500 or taller than H - 500, or
// enlarging is asked for; then the largest that fits the area less the margin.
float ComputePrintZoom(const Rect& extents, int32_t pageWidthMils, int32_t pageHeightMils, int32_t ppiX,
                       int32_t ppiY, int16_t enlargeToFit);
// The footer: the document path, two blanks, and the printed layers in brackets.
std::string PrintFooterText(const std::string& path, int16_t top, int16_t bottom, int16_t silkscreen,
                            int16_t silkscreenPadsOnly);
void PrintLayout();
