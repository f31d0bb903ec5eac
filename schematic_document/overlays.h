// Overlays of the schematic program: groups of kind 5 that remember the centre their items had when
// they were made (the x and y of the group's second label). The checks and wire-end corners that
// grouping needs, and the move back to the stored position that the shared Overlay menu commands
// reach through the PlaceOverlayAtStoredPosition role.
#pragma once

#include <cstdint>

namespace wiremill {

// -1 when the selection may become an overlay; 0 after the box that says why not (an overlay or a
// page-edge vertex among the selected entries).
int16_t CheckItemsCanBeGroupedAsOverlay();
// Every selected wire's ends get corners of their own (end A, then end B of each).
void GiveSelectedWiresOwnEndCorners();
// end 1 is end A, 2 end B. A selected end stays; a pin end gets a new corner at the pin, which the
// wire then names and which is selected; a corner that another wire also ends on is copied the same
// way; a corner of this wire alone is selected.
void GiveWireEndOwnCorner(int32_t wireSlot, int16_t end);
// Selects the overlay alone and moves it so that the centre of its items is the stored position;
// with merge it is then ungrouped, joined with what it touches without asking, and deselected.
void PlaceOverlayAtStoredPosition(int32_t overlaySlot, int16_t merge);

}  // namespace wiremill
