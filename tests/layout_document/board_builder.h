// Builds small boards in code for the layout document's tests, through the entry-level operations
// (so every item has its row, rectangles and undo step as a command would leave them), and dumps the
// whole table with every record for before/after comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"

// Empties every record array, the table, the selection, the undo list and the dirty rectangle; resets
// view, settings and board settings to their defaults and installs the layout program's roles. The
// modified flag ends cleared.
void ResetTestLayout();

int32_t AddTestPad(int32_t x, int32_t y, int16_t layer = Layer::AllCopper, int32_t size = 60,
                   int32_t hole = 350);
int32_t AddTestCorner(int32_t x, int32_t y, int16_t layer = Layer::TopCopper);
// A trace between two node entries; width in mils (a row of the width table).
int32_t AddTestTrace(int32_t end1, int32_t end2, int16_t layer = Layer::TopCopper, int32_t width = 10);
// A closed outline through the points (first point the origin marker); returns the marker entries.
std::vector<int32_t> AddTestOutline(const std::vector<Point>& points);
int32_t AddTestText(int32_t x, int32_t y, const std::string& text, int16_t layer = Layer::Silkscreen);
int32_t AddTestRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer = Layer::Silkscreen);
int32_t AddTestLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer = Layer::Silkscreen);
int32_t AddTestArc(int32_t x, int32_t y, int32_t radius, int16_t layer = Layer::Silkscreen);
int32_t AddTestPlane(const std::vector<Point>& vertices, int16_t layer = Layer::TopCopper);
// A group over the member entries (chained in the given order) of the given kind.
int32_t AddTestGroup(const std::vector<int32_t>& members, int16_t groupKind = GroupKind::Plain,
                     const std::string& label = "");

// One line per row in use: entry, kind, rectangles, flags, links and every field of its record. Record
// indices are left out unless asked for, since an undo may store a record in another slot.
std::string DumpLayout(bool withRecordIndices = false);
// Record slots in use over every kind's array: rows' records plus saved copies of the undo list.
int32_t CountRecordsInUse();
// Entries of the trace rows whose ends include the node.
std::vector<int32_t> TracesAtNode(int32_t node);
