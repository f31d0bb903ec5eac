// The trace width table: the fixed rows of widths that trace records name by row number (the number
// the layout file stores, so the row order never changes), the trace colours, and one cached set of
// three pens per row at the current zoom. Built by InitTraces; the pens are remade by SetTraceColors,
// after every zoom change, and swapped for clearance pens by the renderer around the filled planes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

struct TraceWidthEntry {
    int32_t Width = 0;           // mils
    int32_t PixelWidth = 0;      // at the current zoom, at least 1
    int32_t HalfPixelWidth = 0;  // at the current zoom, at least 1
    gdi::HPEN TopPen;  // during the filled-plane pass: clearance pens (see CreateTraceClearancePens)
    gdi::HPEN BottomPen;
    gdi::HPEN SelectedPen;
};

// The colours the trace drawing uses; the darker pair draws the trace tool's rubber segment.
struct TraceColorSet {
    gdi::Colour Top = 0;
    gdi::Colour Bottom = 0;
    gdi::Colour Selected = 0;
    gdi::Colour DarkerTop = 0;
    gdi::Colour DarkerBottom = 0;
};

// What a list box holds, as the document fills it: item texts, each item's item data, and the
// selected item (-1 none). The shell's list controls show it.
struct TraceWidthList {
    std::vector<std::string> Items;
    std::vector<int32_t> ItemData;
    int32_t ListIndex = -1;
};

// Empties the table (next row 1, capacity 0), deleting any pens the rows hold.
void InitTraceWidthTable();
// Appends a row with this width (other fields 0), growing the table by 100 rows when full.
int16_t AddTraceWidth(int32_t width);
// Rows in use are 1 .. TraceWidthNextRow() - 1.
int16_t TraceWidthNextRow();
int16_t TraceWidthCapacity();
bool IsTraceWidthRow(int32_t row);
// The row's entry; a row outside the table reads as an all-zero entry (no pens).
const TraceWidthEntry& TraceWidthAt(int32_t row);
// The row that AddTraceWidth returned for a width of the table, 0 when no row has it.
int16_t GetTraceWidthRow(int32_t width);

void SetTraceColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour selectedColor);
const TraceColorSet& TraceColors();

void DeleteTracePens();
void CreateTracePens();
void CreateTraceClearancePens();

// The trace tool bar's width list (TraceTypesLB), filled by InitTraces.
TraceWidthList& TraceTypesLB();
// Fills the list in ascending width and selects the item whose item data is the row (none when absent).
void FillTraceWidthList(TraceWidthList* list, int16_t units, int16_t row);
void AddTraceWidthToList(TraceWidthList* list, int16_t row, int16_t units);
std::string GetTraceWidthName(int16_t row, int16_t units);
