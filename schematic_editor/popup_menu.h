// The drawing window's popup menu of the schematic program: the captions and enabling prepared each
// time it shows, named by the kind of the top-level item under the right click, the Properties item
// that opens that item's dialog, and the flip right to left command it shares with the Component menu.
#pragma once

#include <cstdint>
#include <string>

namespace wiremill {

struct PopupMenuStates {
    bool Rotate = false;
    std::string RotateCaption = "Rotate";
    bool RotateBody = false;  // the three "Body" rotations; the "Body & text" ones are always enabled
    bool Flip = false;
    std::string FlipCaption = "Flip";
    bool CutCopyDeselect = false;
    bool Properties = false;
    std::string PropertiesCaption = "Set properties...";
};

// The entry without a parent above the popup item (the slot the right click hit, -1 none); 0 none.
int32_t PopupTopLevelEntry(int32_t popupItem);
// "component", "symbol", "overlay", "pad", "text", "rectangle", "line", "arc" or "".
std::string PopupKindWord(int32_t popupItem);
PopupMenuStates GetPopupMenuStates(int32_t popupItem);
void ShowPropertiesOfPopupItem(int32_t popupItem);
void FlipSelectionRightToLeftCommand();

}  // namespace wiremill
