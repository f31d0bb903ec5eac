// The generated board every benchmark works on: 3,999 components of eight through-hole pads with their
// label, corners and traces, a silkscreen text, rectangle, line and arc each, planes in strips (filled,
// keep-out and inner keep-out areas) and the board outline: 100,000 layout entries. Only the benchmark
// programs build it; the layout document's tables hold it.
#pragma once

#include <cstdint>

constexpr int32_t kLargeBoardEntries = 100000;
// Side of the square outline, from the origin, in mils; every item lies inside it.
constexpr int32_t kLargeBoardSize = 64 * 280 + 300;

// Empties the layout (ClearLayout) and builds the board record by record, every row with its
// rectangles for the current zoom; the tables must have been set up with InitLayoutDocumentTables.
// Entries 1 to 25 are the first component (its group row last), 26 to 50 the second, and so on.
void BuildLargeBoard();
