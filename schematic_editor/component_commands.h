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

}  // namespace wiremill
