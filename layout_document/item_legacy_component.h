// The legacy components of layout formats 7 and older: the record one such item is read into, and the
// two colours that the line and arc modules borrow for their silkscreen items (ApplyLayerColors and
// the print colours set them). A legacy component lives only while an old file is read: the reader
// expands it into pads, outline items and a component group (legacy_component_expansion.h), so no
// array of them is kept. The footprints they name are the store of legacy_footprints.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

struct LegacyComponentRecord {
    int16_t PrototypeType = 0;  // footprint type number of the legacy footprint store
    int16_t Orientation = 1;    // 1 to 4
    int32_t X = 0;              // position of the footprint's origin (pin 1), mils
    int32_t Y = 0;
    int16_t Outline = -1;          // -1 when the silkscreen outline is to be made
    std::string PartId;            // the label text; empty takes the footprint's label place
    int16_t LabelOrientation = 1;  // 1 to 4, in the component's own orientation
    int32_t LabelHeight = 50;      // mils
    int32_t LabelOffsetX = 0;      // relative to the position, in the component's own orientation
    int32_t LabelOffsetY = 0;
    int16_t LabelShown = -1;  // -1 shown
};

void SetLegacyComponentColors(gdi::Colour silkscreenColor, gdi::Colour selectedColor);
gdi::Colour LegacyComponentSilkscreenColor();
gdi::Colour LegacyComponentSelectedColor();
