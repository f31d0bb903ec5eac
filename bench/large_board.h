// The generated board every benchmark works on: components of eight through-hole pads with their
// label, corners and traces, a silkscreen text, rectangle, line and arc each (25 entries), laid out in
// a square, planes in strips (filled, keep-out and inner keep-out areas) and the board outline. The
// usual board has 3,999 components and 100,000 layout entries; the benchmarks also build boards of
// 10,000 and 1,000,000 entries (399 and 39,999 components). Only the benchmark programs build it; the
// layout document's tables hold it.
#pragma once

#include <cstdint>

constexpr int32_t kLargeBoardEntries = 100000;
// Side of the square outline, from the origin, in mils; every item lies inside it.
constexpr int32_t kLargeBoardSize = 64 * 280 + 300;

// The entry counts the benchmarks compare: 10k, 100k and 1M.
constexpr int32_t kSmallBoardEntries = 10000;
constexpr int32_t kHugeBoardEntries = 1000000;

// Side of the square outline of a board of that many entries (25 × components + 25).
int32_t LargeBoardSize(int32_t entries);

// Empties the layout (ClearLayout) and builds the board record by record, every row with its
// rectangles for the current zoom; the tables must have been set up with InitLayoutDocumentTables.
// Entries 1 to 25 are the first component (its group row last), 26 to 50 the second, and so on.
void BuildLargeBoard(int32_t entries = kLargeBoardEntries);

// Sets the document up from its defaults (view at the default zoom, editor and board settings, tables,
// the layout program's roles) and builds the board of that many entries, with an empty dirty rectangle
// and the spatial index up to date; nothing is done when the last call built the same size.
void BuildLargeBoardAtDefaultZoom(int64_t entries = kLargeBoardEntries);
