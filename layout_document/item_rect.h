// The rectangle items: filled, axis-parallel rectangles on the silkscreen, copper or solder-mask
// layers. Owns the rectangle array and the rectangle colours (set by ApplyLayerColors, the renderer and
// printing), and the program-wide busy-pointer switch, whose pointer the running program's shell
// installs. Records change only through the store and free procedures and the edit operations.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

struct RectRecord {
    int16_t Kind = 0;   // 1 in use; 0 marks a free slot
    int16_t Layer = 0;  // Layer::Silkscreen, TopMask, TopCopper, BottomCopper or BottomMask
    int32_t X1 = 0;     // top-left corner, mils (the tools and dialogs keep X1 <= X2, Y1 <= Y2)
    int32_t Y1 = 0;
    int32_t X2 = 0;  // bottom-right corner, mils
    int32_t Y2 = 0;
    int32_t CanvasLeft = 0;  // the corners times the zoom, refreshed by GetRectScreenRect
    int32_t CanvasTop = 0;
    int32_t CanvasRight = 0;
    int32_t CanvasBottom = 0;
};

// Empties the array and sets every colour to black.
void InitRects();
void SetRectColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour silkscreenColor,
                   gdi::Colour selectedColor);

int32_t AddRect(const RectRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<RectRecord> RectRecordFill();
void DeleteRectRecord(int32_t index);
RectRecord& RectRecordAt(int32_t index);
int32_t RectRecordCapacity();
bool IsRectRecordInUse(int32_t index);

// Refreshes the cached canvas rectangle; a copper rectangle's repaint rectangle also covers the
// clearance it cuts into a filled plane.
void GetRectScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetRectRecordScreenRect(RectRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
// (X1, Y1, X2, Y2) in mils for a copper rectangle, all zeros for the other layers.
void GetRectCopperRect(int32_t index, Rect* rect);

// Drawing in window pixels from the cached canvas rectangle.
void DrawRect(gdi::HDC dc, int32_t index, int16_t selected, int16_t dimmed, int32_t parentEntry);
void DrawRectPourClearance(gdi::HDC dc, int32_t index);
// With the caller's pen and mix mode; leaves the stock null brush selected.
void DrawRectGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
// Inverting outline of a canvas rectangle; drawing it twice restores the pixels.
void DrawRubberBandRect(gdi::HDC dc, const Rect& canvasRect);
// Handle 1 left, 2 top, 3 right, 4 bottom edge: a 4-pixel square in canvas pixels inside the
// rectangle. Any other handle number leaves the output alone.
void GetRectHandleRect(int16_t handle, int32_t index, Rect* rect);
