// The net of the linked netlist whose pads are drawn highlighted, and the net the stepping buttons
// start from. Changed by the shell's net highlight and stepping commands and emptied by ClearLayout;
// the renderer reads it.
#pragma once

#include <cstdint>

struct NetHighlightState {
    int32_t HighlightedNet = 0;  // net whose pads are drawn highlighted, 0 none
    int32_t SteppedNet = 0;      // net that Next and Previous step from, 0 none
};

NetHighlightState& NetHighlight();
// Start-up: no net highlighted and none stepped.
void InitNetHighlight();
