// The mouse wheel of the drawing window: the widget's wheel events, decoded into buttons, Shift and
// Ctrl, the pointer and whole notches, go to the wheel dispatcher while the hook is installed. A
// high-resolution wheel or a touchpad sends parts of a notch; they add up across events, so that
// every 120 units of turn give one notch wherever the events split them.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

// One decoded turn: button bits (1 left, 2 right, 4 middle), shift bits (1 Shift, 2 Ctrl), the
// pointer's x in window pixels and the notches (positive when the wheel turns away from the user).
struct WheelTurn {
    int16_t Buttons = 0;
    int16_t Shift = 0;
    int32_t X = 0;
    int16_t Notches = 0;
};

// Start-up: no hook, nothing carried over.
void InitScrollWheel();
// Wheel turns reach ViewWndScrollWheelHandler from now on.
void HookScrollWheel();
// Shut-down: turns are no longer handed on; without a hook nothing changes.
void UnhookScrollWheel();
bool IsScrollWheelHooked();

// A wheel event of the drawing window: buttons and shift bits, the pointer (window pixels) and the
// turn in eighths of a degree (120 a notch). The notches are the turn plus the rest carried from the
// last events, divided by 120 and taken to the nearest integer, halves to even; what remains is carried
// to the next event. Hands the turn to the wheel dispatcher while hooked and returns it.
WheelTurn ScrollWheelWindowProc(int16_t buttons, int16_t shift, Point pointer, int32_t angleDelta);
// The last turn decoded (all 0 after InitScrollWheel).
const WheelTurn& LastWheelTurn();
