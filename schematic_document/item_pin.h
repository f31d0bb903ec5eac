// Pins: the points at which wires connect to components and symbols, drawn as a dot with two optional
// labels in the stroke font (pin name and pin number), both turned with the pin. Owns the pin record
// array; records change only through the store and free procedures and the entry operations. The
// cached screen values are valid after GetPadScreenRect ran at the current zoom.
#pragma once

#include <cstdint>
#include <string>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct PinLabel {
    int16_t Orientation = 1;  // relative to the pin
    int32_t Height = 0;       // mils
    int32_t OffsetX = 0;      // anchor relative to the pin end for pin orientation 1, mils
    int32_t OffsetY = 0;
    int32_t OffsetScreenX = 0;  // cached nearest(zoom x offset)
    int32_t OffsetScreenY = 0;
    int16_t Shown = 0;  // -1 shown
};

struct PinRecord {
    int16_t InUse = 0;        // 1 while the slot holds a pin
    int16_t Orientation = 1;  // 1 to 4; turns both labels
    int32_t X = 0;            // pin end, mils
    int32_t Y = 0;
    int32_t ScreenX = 0;  // cached canvas position
    int32_t ScreenY = 0;
    std::string PinName;  // "" none
    PinLabel Name;
    int16_t PinNumber = 0;  // 0 none (no number label)
    PinLabel Number;
    std::string SymbolNetName;  // the NetName a symbol gives its net, kept on the symbol's pin
    int32_t NetNumber = 0;      // written by the net extraction only
};

void InitPads();
int32_t AddPad(PinRecord record);
void DeletePadRecord(int32_t index);
PinRecord& PadRecordAt(int32_t index);
int32_t PadRecordCapacity();
int32_t PadRecordFirstFree();
bool IsPadRecordInUse(int32_t index);

void GetPadScreenRect(int32_t index, gdi::Rect* rect);
void GetPinAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight);
int16_t IsPointOnPinEnd(int32_t index, gdi::Point point);
int16_t IsPointOnPinNameLabel(int32_t index, gdi::Point point);
int16_t IsPointOnPinNumberLabel(int32_t index, gdi::Point point);

void DrawPad(gdi::HDC dc, int32_t index, int16_t selected);
void DrawPinLabels(gdi::HDC dc, int32_t index, int16_t selected);
void DrawPinCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
void DrawPinJunctionDot(gdi::HDC dc, int32_t index);

// The junction dot of a pin or wire corner at a point in window pixels: 40 mils across, at least 5
// pixels, in the corner colour.
void DrawJunctionDotAt(gdi::HDC dc, int32_t wx, int32_t wy);

}  // namespace wiremill
