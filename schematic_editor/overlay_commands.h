// The schematic program's own overlay commands: grouping the selection into an overlay that stores
// the centre it was made at, and the overlay's name dialog (the shared one). The Overlay menu's
// enabling, Ungroup, Restore position and Merge back are the shared commands.
#pragma once

#include <cstdint>

namespace wiremill {

// Only while idle: the checks, the wires' own end corners, the overlay group with the selection's
// centre stored, then its name dialog.
void GroupSelectionAsOverlay();
// The shared overlay dialog on the group of the slot; OK gives the group the name in one undo step.
void EditOverlayProperties(int32_t slot);

}  // namespace wiremill
