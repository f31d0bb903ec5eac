// Small boards built in code for the drawing window's tests: every item stored through its kind's
// store procedure with a row of its own and the row's rectangles computed for the current zoom, the
// way the file reader leaves a layout. Also resets every module the view and the renderer read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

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

// Empties every record array, the table, the selection, the dirty rectangle and the netlist; resets the
// view (InitView with the test background), the settings (test colours, grid off) and the board;
// installs the layout program's and the drawing window's roles and applies the colours.
void ResetTestView();
// Frees the window bitmap and the modules' cached pens and brushes.
void ReleaseTestView();

// A row for a record already stored in its kind's array, with its rectangles; returns the entry.
int32_t AddTestRow(int16_t kind, int32_t record);
// Items, positions in mils; each returns its entry.
int32_t PlacePad(int32_t x, int32_t y, int16_t layer, int32_t size, int32_t hole = 0, int16_t shape = 0);
int32_t PlaceCorner(int32_t x, int32_t y, int16_t layer);
int32_t PlaceTrace(int32_t end1, int32_t end2, int16_t layer, int32_t width);
int32_t PlaceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer);
int32_t PlacePlane(const std::vector<Point>& vertices, int16_t layer, int16_t kind = 1);
// A closed outline through the points; returns the marker entries.
std::vector<int32_t> PlaceOutline(const std::vector<Point>& points);
// A component group over the members with the Part ID as its label.
int32_t PlaceComponent(const std::vector<int32_t>& members, const std::string& partId);
// Recomputes every row's rectangles for the current zoom.
void RescaleTestLayout();

// The window bitmap's pixel (window coordinates).
gdi::Colour WindowPixel(int32_t x, int32_t y);
// Fills the whole window bitmap with one colour, as a marker of pixels nothing has drawn.
void FillWindow(gdi::Colour colour);
// Every pixel of the window bitmap, row by row.
std::vector<gdi::Colour> WindowPixels();
