// Hands the colour settings to the item modules, which keep their own copies with cached pens and
// brushes. Runs at start-up, after the colour options change and after every temporary colour change
// (the renderer's mask views, printing, the placement images). No state of its own.
#pragma once

#include "platform/gdi.h"

void ApplyLayerColors();
// The through-hole pads' colour by what is displayed: the top copper colour while the top copper or
// the top mask view is shown, the bottom copper colour otherwise.
gdi::Colour GetThroughHolePadColor();
gdi::Colour GetTopCopperColor();
gdi::Colour GetBottomCopperColor();
