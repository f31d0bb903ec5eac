// Small sheets built in code for the schematic document's tests: a reset of every table, builders that
// go through the entry operations (undo step, dirty rectangle, modified flag) as a command does, and a
// dump of the table with every record for before/after comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schematic_document/schematic_types.h"

namespace sheet_builder {

// Empties every record array, the table, the selection, the undo list and the dirty rectangle; view
// at the given zoom with scroll 0; installs the schematic roles and a test role for repainting
// (counted).
void ResetTestSheet(float zoom = 0.1f);
int32_t RepaintCount();

int32_t AddTestPin(int32_t x, int32_t y, int16_t orientation = 1, const std::string& name = "",
                   int16_t number = 0);
int32_t AddTestCorner(int32_t x, int32_t y);
int32_t AddTestWire(int32_t endA, int32_t endB);
int32_t AddTestText(int32_t x, int32_t y, const std::string& text, int32_t height = 60, int16_t orientation = 1,
                    int16_t weight = 1);
int32_t AddTestRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t AddTestLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t AddTestArc(int32_t x, int32_t y, int32_t radius, int16_t type, int16_t orientation = 1);
// A closed ring through the points, the first being the fixed origin vertex; returns the vertex slots.
std::vector<int32_t> AddTestBorder(const std::vector<gdi::Point>& points);
// A group over the members (chained in the given order) with its links set.
int32_t AddTestGroup(const std::vector<int32_t>& members, int16_t groupKind = wiremill::SchematicGroupKind::Plain,
                     const std::string& label1 = "", const std::string& label2 = "");

// Two wires over three wire corners in a row, at (1000, 1000), (2000, 1000) and (3000, 1000), and two
// texts 1000 mils below the outer corners: where a selected corner is dragged onto the middle one.
struct CornerRow {
    int32_t Left = 0;
    int32_t Middle = 0;
    int32_t Right = 0;
    int32_t Text1 = 0;
    int32_t Text2 = 0;
};
CornerRow AddTestCornerRow();

// Twenty entries around (x, y) that hold every kind but the page border: two components (pins, a
// rectangle, a line, an arc), three wire corners of which one is a junction, the wires between them, a
// free pin wired to a component pin and a free text. Blocks 1000 mils apart do not touch.
constexpr int32_t kTestBlockEntries = 20;
void AddTestBlock(int32_t x, int32_t y);
// Blocks on a square grid from (0, 100), 1000 mils apart, and the extent in mils they cover.
void AddTestBlocks(int32_t count);
gdi::Rect TestBlocksExtent(int32_t count);

// Recomputes every entry's bounds for the current zoom (the program's ScaleItemsInLayout).
void RescaleTestSheet();

// One line per used entry: slot, kind, flags, links, bounds and every field of its record (record
// indices left out: a put-back item may get another record slot).
std::string DumpSheet();

// Slot of the wire entries whose ends are the two slots (either order); 0 when none.
int32_t FindWire(int32_t a, int32_t b);
int32_t CountEntriesOfKind(int16_t kind);

}  // namespace sheet_builder
