// Wire corners: the bend and junction points at which wires meet, drawn as a small square marker
// whose size follows the zoom. Owns the corner record array and the marker half size; records change
// only through the store and free procedures and the entry operations.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct WireCornerRecord {
    int32_t X = 0;  // mils
    int32_t Y = 0;
    int16_t InUse = 0;    // 1 while the slot holds a corner
    int32_t ScreenX = 0;  // cached canvas position, refreshed by GetCornerScreenRect
    int32_t ScreenY = 0;
    int32_t NetNumber = 0;  // written by the net extraction only
};

void InitCorners();
int32_t AddCorner(WireCornerRecord record);
void DeleteCornerRecord(int32_t index);
WireCornerRecord& CornerRecordAt(int32_t index);
int32_t CornerRecordCapacity();
bool IsCornerRecordInUse(int32_t index);

// The marker half size M in pixels from the zoom: nearest(zoom x 15 / 2), 0 or less giving 1 and 1
// giving 2. Runs after every zoom change, before the items are rescaled.
void UpdateCornerMarkerSize();
int32_t CornerMarkerSize();

void GetCornerScreenRect(int32_t index, gdi::Rect* rect);
void DrawCorner(gdi::HDC dc, int32_t index, int16_t selected);
void DrawCornerCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
void DrawCornerJunctionDot(gdi::HDC dc, int32_t index);

}  // namespace wiremill
