// The corner module: the record array of the trace network's corners (bends, free ends, junctions),
// the three corner colours with their cached brushes and the zoom-dependent marker size. Records change
// through the store and free procedures here and the edit layer's replace; the colours through
// SetCornerColors (ApplyLayerColors); the marker size after every zoom change.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

struct CornerRecord {
    int32_t X = 0;  // mils
    int32_t Y = 0;
    int16_t Layer = -1;   // 10 top or 20 bottom copper; -1 marks a free slot
    int32_t CanvasX = 0;  // refreshed by GetCornerScreenRect
    int32_t CanvasY = 0;
};

void InitCorners();
void SetCornerColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour selectedColor);
void DeleteCornerBrushes();
int32_t AddCorner(const CornerRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<CornerRecord> CornerRecordFill();
void DeleteCornerRecord(int32_t index);
CornerRecord& CornerRecordAt(int32_t index);
int32_t CornerRecordCapacity();
bool IsCornerRecordInUse(int32_t index);

// Marker half size s in pixels: a marker is the square of 2s + 1 pixels round the corner.
void UpdateCornerMarkerSize();
int32_t CornerMarkerSize();

void GetCornerScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetCornerRecordScreenRect(CornerRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
// Fills the marker with the DC's current pen (callers select the null pen with PrepareDCForPads).
void DrawCorner(gdi::HDC dc, int32_t index, int16_t selected);
void DrawCornerCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
