// Builds small boards in code for the tests (and the benchmarks' large board) in two ways: through the
// entry-level operations, as a command leaves them (undo step, dirty rectangle, modified flag), or
// record by record with a row and its rectangles, as the file reader leaves a layout. Also dumps the
// whole table with every record for before/after comparisons. Only the tests and benchmarks use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/item_group.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_types.h"

// Empties every table of the document as start-up does (InitLayoutDocumentTables) and the dirty
// rectangle; resets view, settings and board settings to their defaults. The modified flag ends
// cleared.
void ResetTestLayout();

// Through the entry-level operations; each returns the new entry.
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

// Record by record: no undo step, nothing marked dirty, the modified flag left as it is. Positions in
// mils; each returns its entry.
// A row for a record already stored in its kind's array, with its rectangles for the current zoom.
int32_t AddTestRow(int16_t kind, int32_t record);
// Shape 0: round when through-hole, a surface-mount rectangle otherwise.
int32_t PlacePad(int32_t x, int32_t y, int16_t layer, int32_t size, int32_t hole = 0, int16_t shape = 0);
int32_t PlaceCorner(int32_t x, int32_t y, int16_t layer);
// Width in mils; the plane clearance is the board's.
int32_t PlaceTrace(int32_t end1, int32_t end2, int16_t layer, int32_t width);
int32_t PlaceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer);
int32_t PlacePlane(const std::vector<Point>& vertices, int16_t layer, int16_t kind = PlaneKind::Filled);
// A closed outline through the points (first point the origin marker); returns the marker entries.
// The whole layout is rescaled, since a marker's rectangles follow the next marker.
std::vector<int32_t> PlaceOutline(const std::vector<Point>& points);
// The group record with the members (chained in the given order) as its first member and links.
int32_t PlaceGroup(GroupRecord group, const std::vector<int32_t>& members);
// A component group over the members with the Part ID as its label (not shown).
int32_t PlaceComponent(const std::vector<int32_t>& members, const std::string& partId);
// Recomputes every row's rectangles for the current zoom.
void RescaleTestLayout();

// One line per row in use: entry, kind, rectangles, flags, links and every field of its record. Record
// indices are left out unless asked for, since an undo may store a record in another slot.
std::string DumpLayout(bool withRecordIndices = false);
// Record slots in use over every kind's array: rows' records plus saved copies of the undo list.
int32_t CountRecordsInUse();
// Entries of the trace rows whose ends include the node.
std::vector<int32_t> TracesAtNode(int32_t node);
