// Arcs and circles of the sheet: six arc types (circle, 300, 210, 180 and 90 degrees, corner arc) in
// four orientations, drawn 10 mils wide and never filled. Owns the arc record array and the geometry
// of each type; records change only through the store and free procedures and the entry operations.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct SchematicArcRecord {
    int16_t Type = 0;  // SchematicArcType 1 to 6; 0 marks a free slot
    int32_t CenterX = 0;  // mils
    int32_t CenterY = 0;
    int32_t Radius = 0;
    int16_t Orientation = 1;
    int32_t ScreenCenterX = 0;  // cached, refreshed by GetArcScreenRect
    int32_t ScreenCenterY = 0;
};

void InitArcs();
// Stores the record unchanged: its type must already be 1 to 6.
int32_t AddArc(SchematicArcRecord record);
void DeleteArcRecord(int32_t index);
SchematicArcRecord& ArcRecordAt(int32_t index);
int32_t ArcRecordCapacity();
bool IsArcRecordInUse(int32_t index);

void GetArcScreenRect(int32_t index, gdi::Rect* rect);
void GetArcAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight);
// The sweep's start and end in canvas pixels; a circle or unknown type gives the centre twice.
void GetArcEndPoints(const SchematicArcRecord& record, gdi::Point* start, gdi::Point* end);
void DrawArcItem(gdi::HDC dc, int32_t index, int16_t selected);
void DrawArcGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);

}  // namespace wiremill
