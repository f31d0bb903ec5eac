// The legacy components of layout formats 7 and older. So far this holds only their two colours, which
// the line and arc modules borrow for their silkscreen items; ApplyLayerColors and the print colours
// set them. The store of legacy footprints and the expansion of old files belong here as well.
#pragma once

#include "platform/gdi.h"

void SetLegacyComponentColors(gdi::Colour silkscreenColor, gdi::Colour selectedColor);
gdi::Colour LegacyComponentSilkscreenColor();
gdi::Colour LegacyComponentSelectedColor();
