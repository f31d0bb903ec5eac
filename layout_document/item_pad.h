// The pad module: the record array of the board's pads and vias, the five pad colours with their cached
// brushes, and the pad's screen rectangles, bounds in mils and drawing. Records change only through the
// store and free procedures here and the replace operation of the edit layer; the colours through
// SetPadColors (ApplyLayerColors, printing, exports). Plane connections are drawn by item_pad_planes.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

namespace PadShape {
constexpr int16_t Free = 0;
constexpr int16_t Via = 1;
constexpr int16_t Round = 2;
constexpr int16_t Square = 3;
constexpr int16_t SmtRect = 4;
constexpr int16_t SmtRound = 5;  // ball-grid pad
}  // namespace PadShape

struct PadRecord {
    int32_t X = 0;  // centre, mils
    int32_t Y = 0;
    int32_t CanvasX = 0;  // X and Y times the zoom, refreshed by GetPadScreenRect
    int32_t CanvasY = 0;
    int32_t Size1 = 0;  // mils
    int32_t Size2 = 0;
    int16_t Shape = PadShape::Free;  // 0 marks a free slot
    int32_t Hole = 0;                // drill, tenths of a mil
    int16_t Layer = 0;               // 100 through-hole, 10 or 20 surface-mount
    int16_t Orientation = 1;         // 1 to 4; 2 and 4 swap Size1 and Size2
    int16_t Pin = 0;
    uint8_t PlaneConnections = 0;  // bits: see item_pad_planes.h
};

// Array and colours.
void InitPads();
void SetPadColors(gdi::Colour topSmtColor, gdi::Colour bottomSmtColor, gdi::Colour throughHoleColor,
                  gdi::Colour selectedColor, gdi::Colour holeColor);
void DeletePadBrushes();
// The surface-mount colours last set, which the line module borrows for its items.
gdi::Colour PadTopSmtColor();
gdi::Colour PadBottomSmtColor();
int32_t AddPad(const PadRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<PadRecord> PadRecordFill();
void DeletePadRecord(int32_t index);
PadRecord& PadRecordAt(int32_t index);
int32_t PadRecordCapacity();
bool IsPadRecordInUse(int32_t index);

// Rectangles (canvas pixels) and bounds (mils).
void GetPadScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetPadRecordScreenRect(PadRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
void GetPadAbsRect(int32_t index, Rect* bounds);
void GetPadBoundsRect(int32_t index, Rect* bounds);

// Drawing in window pixels. None restores the brush it selected.
void PrepareDCForPads(gdi::HDC dc);
void DrawPad(gdi::HDC dc, int32_t index, int16_t selected, int16_t darker);
void DrawPadMaskOpening(gdi::HDC dc, int32_t index);
void DrawPadHighlighted(gdi::HDC dc, int32_t index);
void DrawPadHole(gdi::HDC dc, int32_t index);
void DrawPadCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
