// The drawing window's popup menu: fitting it to the item under the right click (PreparePopupMenu)
// and its own commands: paste at the clicked point, the right-hand and half turns, the pad's
// connections to the filled and inner planes, and the component manager.
#pragma once

#include <cstdint>

// Captions, enabled and ticked items for the item under the click (Gesture().PopupEntry).
void PreparePopupMenu();

void PasteAtPopupPosition();
void RotateSelectionExcludingText90Right();
void RotateSelectionExcludingText180();
void RotateSelectionIncludingText90Right();
void RotateSelectionIncludingText180();
// value: 0, 8 solid or 16 thermal.
void SetPadTopPlaneConnection(int32_t entry, uint8_t value);
// value: 0, 32 solid or 64 thermal.
void SetPadBottomPlaneConnection(int32_t entry, uint8_t value);
// value: 0 none, 1 / 2 power solid / thermal, 3 / 4 ground solid / thermal; through-hole pads only.
// Switches the inner-plane marks on when they were off, so the new mark shows.
void SetPadInnerPlaneConnection(int32_t entry, uint8_t value);
void ShowComponentManagerFromPopup();
