// The arc items: a circle or one of five fixed circular arcs, stroked around a centre and turned by one
// of four orientations, on the silkscreen, copper or solder-mask layers. Owns the arc array and the
// geometry of every type; records change only through the store and free procedures and the edit
// operations. Arcs keep no colours: they borrow the trace colours, the legacy components' silkscreen
// colour and the settings' selected colour.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

namespace ArcType {
constexpr int16_t Free = 0;
constexpr int16_t Circle = 1;
constexpr int16_t Arc300 = 2;  // the 60-degree gap centred straight down
constexpr int16_t Arc210 = 3;  // the 150-degree gap centred straight down
constexpr int16_t Arc180 = 4;  // the upper half
constexpr int16_t Arc90 = 5;   // the upper quarter centred straight up
constexpr int16_t Corner = 6;  // the upper-left quarter
}  // namespace ArcType

struct ArcRecord {
    int16_t Type = ArcType::Free;  // 1 to 6; 0 marks a free slot
    int32_t X = 0;                 // centre, mils
    int32_t Y = 0;
    int32_t Radius = 0;       // mils, to the middle of the stroke
    int32_t Width = 0;        // stroke width, mils
    int16_t Layer = 0;        // Layer::Silkscreen, TopMask, TopCopper, BottomCopper or BottomMask
    int16_t Orientation = 1;  // 1 as drawn in orientation 1; each step a quarter turn anticlockwise
    int32_t CanvasX = 0;      // the centre times the zoom, refreshed by GetArcScreenRect
    int32_t CanvasY = 0;
};

void InitArcs();
int32_t AddArc(const ArcRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<ArcRecord> ArcRecordFill();
void DeleteArcRecord(int32_t index);
ArcRecord& ArcRecordAt(int32_t index);
int32_t ArcRecordCapacity();
bool IsArcRecordInUse(int32_t index);

// Refreshes the cached canvas centre; a copper arc's repaint rectangle also covers its plane clearance.
// An orientation outside 1 to 4 leaves the item rectangle as passed in, only grown by the stroke.
void GetArcScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetArcRecordScreenRect(ArcRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
// Start and end of an arc of type 2 to 6 in canvas pixels (no scroll); the arc runs anticlockwise on
// the screen from start to end. A circle or an unknown type gives the centre twice; an orientation
// outside 1 to 4 leaves both outputs alone.
void GetArcEndPoints(const ArcRecord& arc, Point* start, Point* end);
// Bounds in mils including the stroke: (left, top) the top-left point, (right, bottom) the bottom-right.
// An unknown type gives the centre; an orientation outside 1 to 4 leaves the output alone.
void GetArcAbsRect(int32_t index, Rect* bounds);
// GetArcAbsRect for a copper arc, all zeros for the other layers.
void GetArcCopperRect(int32_t index, Rect* rect);

// Drawing in window pixels, computed from the mils values with the current zoom.
void DrawArcItem(gdi::HDC dc, int32_t index, int16_t selected, int16_t dimmed);
void DrawArcPourClearance(gdi::HDC dc, int32_t index);
// With the caller's pen, brush and mix mode, moved by the drag offset in pixels.
void DrawArcGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
