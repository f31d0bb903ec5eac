// The trace records: one straight copper segment between two nodes (pads or corners), naming its
// width by a row of the trace width table. Owns the trace array; the entry-level operations store and
// free records here, the renderer draws them and every move of an end node refreshes their rectangles.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "layout_document/trace_widths.h"
#include "platform/gdi.h"

struct TraceRecord {
    int16_t WidthRow = 0;        // row of the trace width table; 0 marks a free slot
    int16_t Layer = 0;           // Layer::TopCopper or Layer::BottomCopper
    int16_t PlaneClearance = 0;  // -1 the board's TraceClearance, 0 joins the plane, else mils
    int32_t End1 = 0;            // entry index of the first end node
    int32_t End1CanvasX = 0;
    int32_t End1CanvasY = 0;
    int32_t End2 = 0;
    int32_t End2CanvasX = 0;
    int32_t End2CanvasY = 0;
};

// Empties the trace array and the width table, appends the widths, sets black colours and fills
// the tool bar's width list with the 10-mil row selected.
void InitTraces();

int32_t AddTrace(const TraceRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<TraceRecord> TraceRecordFill();
void DeleteTraceRecord(int32_t index);
TraceRecord& TraceRecordAt(int32_t index);
int32_t TraceRecordCapacity();
bool IsTraceRecordInUse(int32_t index);

// Refreshes the cached end positions from the end nodes (whose rectangles must be current) and gives
// the rectangles in canvas pixels.
void GetTraceScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
// Bounds in mils: the end nodes' box grown by half the width.
void GetTraceBoundsRect(int32_t index, Rect* rect);

void PrepareDCForTraces(gdi::HDC dc);
void DrawTrace(gdi::HDC dc, int32_t index, int16_t selected, int16_t darker);
void DrawTracePourClearance(gdi::HDC dc, int32_t index);
