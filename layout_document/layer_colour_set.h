// The colours a layered item kind draws with, as ApplyLayerColors (or a print or export pass) hands
// them over: one per layer, the selection colour, and the dimmed shades of the two copper colours.
// Texts and rectangles each keep one such set, since some passes give them different colours.
#pragma once

#include "layout_document/geometry.h"
#include "platform/gdi.h"

struct LayerColourSet {
    gdi::Colour top = 0;
    gdi::Colour bottom = 0;
    gdi::Colour silkscreen = 0;
    gdi::Colour selected = 0;
    gdi::Colour darkerTop = 0;
    gdi::Colour darkerBottom = 0;
};

inline LayerColourSet MakeLayerColourSet(gdi::Colour top, gdi::Colour bottom, gdi::Colour silkscreen,
                                         gdi::Colour selected) {
    return {top, bottom, silkscreen, selected, GetDarkerColor(top), GetDarkerColor(bottom)};
}
