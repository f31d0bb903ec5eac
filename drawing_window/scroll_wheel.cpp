/*
 * Drawing-window wheel events are decoded here and passed on to the wheel dispatcher. Three module
 * variables hold the state between events: the hook flag, the part of a notch carried over, and
 * the last turn decoded. Each event adds the carried part to its own turn and rounds the sum to
 * whole notches. It keeps the remainder for the next event, records the turn, and hands it on only
 * while hooked.
 */
#include "drawing_window/scroll_wheel.h"

#include <algorithm>
#include <cmath>

#include "drawing_window/view_events.h"
#include "layout_document/program_roles.h"

namespace {

constexpr int32_t kDeltaPerNotch = 120;

bool g_hooked = false;
// Stays within plus or minus one notch (120) after every event.
int32_t g_carried = 0;  // turn not yet handed on as a whole notch
WheelTurn g_last;

}  // namespace

void InitScrollWheel() {
    g_hooked = false;
    g_carried = 0;
    g_last = WheelTurn{};
}

// The carry is cleared so that part of a turn made before the hook never tips the first hooked
// event over a notch.
void HookScrollWheel() {
    g_hooked = true;
    g_carried = 0;
}

// The carried part and the last turn are kept.
void UnhookScrollWheel() {
    g_hooked = false;
}

bool IsScrollWheelHooked() {
    return g_hooked;
}

WheelTurn ScrollWheelWindowProc(int16_t buttons, int16_t shift, Point pointer, int32_t angleDelta) {
    // The sum is 64-bit, so an extreme delta added to the carry cannot overflow.
    const int64_t total = static_cast<int64_t>(g_carried) + angleDelta;
    const auto notches = static_cast<int64_t>(std::nearbyint(static_cast<double>(total) / kDeltaPerNotch));
    WheelTurn turn;
    turn.Buttons = static_cast<int16_t>(buttons & (MouseButton::Left | MouseButton::Right | MouseButton::Middle));
    turn.Shift = static_cast<int16_t>(shift & (ShiftKey::Shift | ShiftKey::Ctrl));
    turn.X = pointer.x;
    turn.Notches = static_cast<int16_t>(std::clamp<int64_t>(notches, INT16_MIN, INT16_MAX));
    // For example, carry 0 and delta 180 give 1.5, which rounds to 2 notches and carries -60; a
    // following 60 then gives 0 notches and carry 0. The clamp only matters when the notches were
    // clamped to the 16-bit range.
    g_carried = static_cast<int32_t>(std::clamp<int64_t>(total - turn.Notches * int64_t{kDeltaPerNotch},
                                                         -kDeltaPerNotch, kDeltaPerNotch));
    // The turn is recorded whether or not the hook is installed.
    g_last = turn;
    if (g_hooked) CallViewWndScrollWheelHandler(turn.Buttons, turn.Shift, pointer, turn.Notches);
    return turn;
}

const WheelTurn& LastWheelTurn() {
    return g_last;
}
