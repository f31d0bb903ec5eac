// Lines of the sheet (component bodies, symbols, free graphics), drawn 10 mils wide, with the end
// handles and the inverted rubber-band line the select tool stretches. Owns the line record array;
// records change only through the store and free procedures and the entry operations.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct SchematicLineRecord {
    int16_t InUse = 0;  // 1 while the slot holds a line
    int32_t X1 = 0;     // mils
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t ScreenX1 = 0;  // cached canvas ends, refreshed by GetLineScreenRect
    int32_t ScreenY1 = 0;
    int32_t ScreenX2 = 0;
    int32_t ScreenY2 = 0;
};

void InitLines();
int32_t AddLine(SchematicLineRecord record);
void DeleteLineRecord(int32_t index);
SchematicLineRecord& LineRecordAt(int32_t index);
int32_t LineRecordCapacity();
bool IsLineRecordInUse(int32_t index);

void GetLineScreenRect(int32_t index, gdi::Rect* rect);
void GetLineAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight);
void DrawLineItem(gdi::HDC dc, int32_t index, int16_t selected);
void DrawLineGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
// A one-pixel inverted line between the record's cached ends; drawn twice it leaves no trace.
void DrawRubberBandLine(gdi::HDC dc, const SchematicLineRecord& record);
// End 1 or 2; another number leaves the rectangle unchanged.
void GetLineEndpointHandleRect(int16_t end, int32_t index, gdi::Rect* rect);

// The odd pen width of a 10-mil outline and half of it, at least 1 (line and arc screen boxes).
int32_t OutlineHalfWidth();

}  // namespace wiremill
