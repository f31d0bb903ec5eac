// The item colours of a print or an image export: the pads in the layer colours (in colour), or every
// item black on white. Changes the item modules' colours only; ApplyLayerColors gives the screen
// colours back when the print or export is done.
#pragma once

#include <cstdint>

// inColour: only the pads change, through-hole pads in the top colour when top is set, else in the
// bottom colour, holes white. Otherwise every item module draws black, the holes white.
void SetPrintColors(int16_t inColour, int16_t top);
