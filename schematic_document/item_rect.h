// Rectangles of the sheet (component bodies, title blocks, free graphics), drawn as an outline 10
// mils wide with four side handles while selected on their own. Owns the rectangle record array;
// records change only through the store and free procedures and the entry operations.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct SchematicRectRecord {
    int16_t InUse = 0;  // 1 while the slot holds a rectangle
    int32_t Left = 0;   // mils; the tools keep left <= right and top <= bottom
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    gdi::Rect Screen;  // cached box in canvas pixels with the margins, refreshed by GetRectScreenRect
};

void InitRects();
int32_t AddRect(SchematicRectRecord record);
void DeleteRectRecord(int32_t index);
SchematicRectRecord& RectRecordAt(int32_t index);
int32_t RectRecordCapacity();
bool IsRectRecordInUse(int32_t index);

void GetRectScreenRect(int32_t index, gdi::Rect* rect);
// Outline; the four handles too when selected, in no group and at least 12 pixels each way.
void DrawRect(gdi::HDC dc, int32_t index, int16_t selected, int32_t parent);
void DrawRectGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
// Handle 1 left, 2 top, 3 right, 4 bottom side; another number leaves the rectangle unchanged.
void GetRectHandleRect(int16_t handle, int32_t index, gdi::Rect* rect);

}  // namespace wiremill
