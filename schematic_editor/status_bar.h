// Wiremill's part of the status bar: its start-up state, its seven fixed snap entries and the texts
// that describe a pin on the info line. The bar itself (coordinates, snap list, info line, their
// placement and frames) is the shared one of the drawing window (drawing_window/status_bar.h).
#pragma once

#include <cstdint>
#include <string>

namespace wiremill {

// Coordinate fields shown as ShowStatusBar says, coordinates 0, 0, the info line empty, the snap
// list filled.
void InitStatusBar();
// The seven fixed entries, none selected; the list keeps them, and any added later, sorted by text.
void FillSnapList();

// "pin 3", with " of " and the Part ID when the pin's own group is a component; "" for anything but
// a pin with a number.
std::string GetPinDescription(int32_t slot);
void ShowClickedOnPinMessage(int32_t slot);
void ShowConnectingToPinMessage(int32_t slot);
void ShowDisconnectingFromPinMessage(int32_t slot);

}  // namespace wiremill
