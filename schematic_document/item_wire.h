// Wires: straight connections between two nodes (pins or wire corners), named by their entry slots so
// that a wire's ends follow its nodes. Owns the wire record array; records change only through the
// store and free procedures and the entry operations.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct WireRecord {
    int16_t InUse = 0;  // 1 while the slot holds a wire
    int32_t EndA = 0;   // entry slot of a pin or wire corner
    int32_t EndAScreenX = 0;
    int32_t EndAScreenY = 0;
    int32_t EndB = 0;
    int32_t EndBScreenX = 0;
    int32_t EndBScreenY = 0;
    int32_t NetNumber = 0;  // written by the net extraction only
};

void InitTraces();
int32_t AddTrace(WireRecord record);
void DeleteTraceRecord(int32_t index);
WireRecord& TraceRecordAt(int32_t index);
int32_t TraceRecordCapacity();
bool IsTraceRecordInUse(int32_t index);

// Half the drawn width in pixels (nearest(zoom x 5), at least 1); the record index is not used.
int32_t GetTraceHalfWidth(int32_t index);
// Refreshes the cached ends from the end nodes' cached screen positions.
void GetTraceScreenRect(int32_t index, gdi::Rect* rect);
void DrawTrace(gdi::HDC dc, int32_t index, int16_t selected);

}  // namespace wiremill
