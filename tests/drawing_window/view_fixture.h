// The drawing window's tests: resets every module the view and the renderer read, with colours of the
// tests' own, and reads the window bitmap back. Boards are built record by record with board_builder's
// Place procedures (each item with its row and rectangles, as the file reader leaves a layout).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"
#include "tests/support/board_builder.h"

// Distinct colours for the tests (the defaults repeat yellow and black).
namespace test_colours {
constexpr gdi::Colour kBackground = gdi::Rgb(0, 0, 0);
constexpr gdi::Colour kTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kBottom = gdi::Rgb(0, 160, 0);
constexpr gdi::Colour kSilk = gdi::Rgb(230, 230, 0);
constexpr gdi::Colour kEdge = gdi::Rgb(0, 200, 200);
constexpr gdi::Colour kSelected = gdi::Rgb(150, 150, 150);
constexpr gdi::Colour kTopCorner = gdi::Rgb(100, 0, 0);
constexpr gdi::Colour kBottomCorner = gdi::Rgb(0, 80, 0);
constexpr gdi::Colour kGrid = gdi::Rgb(255, 255, 255);
constexpr gdi::Colour kHighlight = gdi::Rgb(20, 40, 250);
}  // namespace test_colours

// ResetTestLayout, then the view (InitView with the test background), the settings (test colours, grid
// off), the netlist and the net highlight; installs the drawing window's roles and applies the colours.
void ResetTestView();
// Frees the window bitmap and the modules' cached pens and brushes.
void ReleaseTestView();

// The window bitmap's pixel (window coordinates).
gdi::Colour WindowPixel(int32_t x, int32_t y);
// Fills the whole window bitmap with one colour, as a marker of pixels nothing has drawn.
void FillWindow(gdi::Colour colour);
// Every pixel of the window bitmap, row by row.
std::vector<gdi::Colour> WindowPixels();
