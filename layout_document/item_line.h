// The line items: straight strokes of a given width on the silkscreen and solder-mask layers, drawn by
// the trace tool where traces cannot go. Owns the line array; records change only through the store and
// free procedures and the edit operations. Lines keep no colours: they borrow the legacy components'
// silkscreen colour, the pads' surface-mount colours and the settings' selected colour.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

struct LineRecord {
    int32_t X1 = 0;  // end 1, mils
    int32_t Y1 = 0;
    int32_t X2 = 0;  // end 2, mils
    int32_t Y2 = 0;
    int32_t Width = 0;     // mils
    int16_t Layer = -1;    // LayerCode; -1 marks a free slot
    int32_t CanvasX1 = 0;  // the ends times the zoom, refreshed by GetLineScreenRect
    int32_t CanvasY1 = 0;
    int32_t CanvasX2 = 0;
    int32_t CanvasY2 = 0;
};

void InitLines();
int32_t AddLine(const LineRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<LineRecord> LineRecordFill();
void DeleteLineRecord(int32_t index);
LineRecord& LineRecordAt(int32_t index);
int32_t LineRecordCapacity();
bool IsLineRecordInUse(int32_t index);

// Refreshes the cached canvas ends; both rectangles cover the stroke (lines cut nothing into planes).
void GetLineScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetLineRecordScreenRect(LineRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
// Bounds in mils: (left, top) the top-left point, (right, bottom) the bottom-right point.
void GetLineAbsRect(int32_t index, Rect* bounds);

// Drawing in window pixels from the cached canvas ends.
void DrawLineItem(gdi::HDC dc, int32_t index, int16_t selected);
// With the caller's pen and mix mode.
void DrawLineGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
// Inverting 1-pixel line between a working record's cached canvas ends; drawing it twice restores the
// pixels.
void DrawRubberBandLine(gdi::HDC dc, const LineRecord& line);
// The square around end 1 or 2 in canvas pixels; any other end number leaves the output alone.
void GetLineEndpointHandleRect(int16_t end, int32_t index, Rect* rect);
