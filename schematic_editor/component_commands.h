// The Component menu's commands of the schematic program: which items the menu enables, the property
// commands of the selected component or symbol, and the checks that decide whether the selection may
// become a component.
#pragma once

#include <cstdint>

namespace wiremill {

struct ComponentMenuStates {
    bool RotateAndFlip = false;  // both rotations and both flips
    bool GroupComponent = false;
    bool UngroupComponent = false;  // also "Set component Properties..."
    bool SaveComponent = false;
    bool GroupSymbol = false;
    bool UngroupSymbol = false;  // also "Set symbol Properties..."
    bool SaveSymbol = false;
};
ComponentMenuStates GetComponentMenuStates();

void ShowComponentPropertiesOfSelection();
void ShowSymbolPropertiesOfSelection();

void FlipSelectionTopToBottomCommand();
// A component of the selection when the checks allow it, then its dialog; the pin dialog's next
// automatic number starts at 1 again.
void GroupSelectionAsComponent();
// -1 when the selection may become a component; 0 after a refusal or a Cancel at a pin prompt.
int16_t CheckItemsCanBeGroupedAsComponent();
// A symbol of the selection: its pin's NetName emptied, then its dialog.
void GroupSelectionAsSymbol();

}  // namespace wiremill
