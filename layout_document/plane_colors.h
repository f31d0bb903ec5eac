// The dimmed copper colours in which the inner planes and their cuts are drawn: the copper colour of
// the settings blended one third with two thirds of the background. Computed from Settings() at each
// call, so they follow every change of the colour settings; no state of its own.
#pragma once

#include "platform/gdi.h"

// "RgbTopLayer" dimmed: the colour of planes and cuts on the inner power layer (16).
gdi::Colour GetTopCopperPlaneColor();
// "RgbBottomLayer" dimmed: the colour of planes and cuts on the inner ground layer (13).
gdi::Colour GetBottomCopperPlaneColor();
