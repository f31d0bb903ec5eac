// A small tool for the drawing window's event tests, installed as the select family: it follows the
// rules every tool shares (middle button pans, right held auto-scrolls, a left press past 5 pixels
// drags a dotted band over the saved background with auto-scroll, Esc cancels, keys and wheel go to
// the shared view services), so that the dispatchers and the drag services can be driven through
// real events. It records the calls it gets.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/layout_types.h"

struct BandToolCall {
    char event = 0;  // 'd' down, 'm' move, 'u' up, 'k' key, 'w' wheel
    int16_t buttons = 0;
    int16_t shift = 0;
    Point point;
    int16_t value = 0;  // key code or notches
};

// Installs the tool, makes it current and empties the record.
void InstallBandTestTool();
std::vector<BandToolCall>& BandToolCalls();
// Ends an open band gesture and stops the auto-scroll timer (test tear-down).
void ResetBandTestTool();
