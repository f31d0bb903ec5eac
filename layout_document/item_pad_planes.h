// The meaning and drawing of a pad's PlaneConnections byte: anti-pads and thermal rings in the
// inner-plane views, the plus and minus signs of pads tied to an inner plane, and the clearance or
// thermal cut round a pad in the filled planes of a copper layer. Part of the pad module; owns no state
// (each drawing makes and deletes the one pen or brush it needs).
#pragma once

#include <cstdint>

#include "layout_document/item_pad.h"
#include "platform/gdi.h"

// PlaneConnections: bits 0-2 hold the inner-plane code, bits 3-4 the top and bits 5-6 the bottom
// filled-plane connection.
namespace PlaneConnection {
constexpr uint8_t InnerMask = 7;
constexpr uint8_t None = 0;
constexpr uint8_t PowerSolid = 1;
constexpr uint8_t PowerThermal = 2;
constexpr uint8_t GroundSolid = 3;
constexpr uint8_t GroundThermal = 4;
constexpr uint8_t TopMask = 24;
constexpr uint8_t TopSolid = 8;
constexpr uint8_t TopThermal = 16;
constexpr uint8_t BottomMask = 96;
constexpr uint8_t BottomSolid = 32;
constexpr uint8_t BottomThermal = 64;
}  // namespace PlaneConnection

// Inner planes: sizes in mils, then in pixels at the current zoom.
int32_t GetAntiPadDiameter(const PadRecord& pad);
int32_t GetAntiPadScreenRadius(const PadRecord& pad);
void GetInnerThermalGeometry(const PadRecord& pad, int32_t* radius, int32_t* halfGap, int32_t* spokeOffset);
void GetInnerThermalScreenGeometry(const PadRecord& pad, int32_t* penWidth, int32_t* radius, int32_t* halfGap,
                                   int32_t* spokeOffset);

// Filled planes of the copper layers.
int32_t GetPourSpokeWidth(const PadRecord& pad);
void GetPourThermalRingGeometry(const PadRecord& pad, int32_t* penWidth, int32_t* radius, int32_t* halfGap,
                                int32_t* spokeOffset);
void GetPourThermalSquareGeometry(const PadRecord& pad, int32_t* halfSide, int32_t* spokeWidth);
void GetSmtPourThermalGeometry(const PadRecord& pad, int32_t* outerWidth, int32_t* outerHeight,
                               int32_t* verticalSpokeWidth, int32_t* horizontalSpokeWidth);
void GetSmtPourThermalScreenGeometry(const PadRecord& pad, int32_t* halfWidth, int32_t* halfHeight,
                                     int32_t* verticalSpokeWidth, int32_t* horizontalSpokeWidth);

// Drawing in window pixels (index is the pad's record index).
void DrawPadInnerPlaneConnection(gdi::HDC dc, int32_t index, int16_t planeLayer, gdi::Colour colour);
// `selected` is accepted for the renderer's call and not used: the sign looks the same either way.
void DrawPadPlaneSign(gdi::HDC dc, int32_t index, int16_t selected = kFalse);
void DrawPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer);
// The cuts of one shape, called by DrawPadPourConnection (sideLayer 10 or 20).
void DrawRoundPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer);
void DrawSquarePadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer);
void DrawSmtPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer);
void DrawRoundSmtPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer);
