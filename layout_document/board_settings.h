// The board-wide values of the open layout, kept in the layout file's header. Changed by the file
// reader, the new-layout procedure, the origin commands and the board properties.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

struct BoardSettings {
    Point UserOrigin{0, 0};     // mils
    int16_t CopperLayers = 2;   // 2 or 4
    int32_t TraceClearance = 12;  // mils
    int32_t PadClearance = 12;    // mils
    int32_t ViaDiameter = 56;     // mils
    int32_t ViaHole = 350;        // tenths of a mil
    int16_t PlanesLocked = 0;     // flag
    std::string LinkPath;
    int16_t LinkType = 3;  // NetlistLinkType
};

BoardSettings& Board();
