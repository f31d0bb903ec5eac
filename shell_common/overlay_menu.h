// The Overlay menu (kept hidden): grouping the selection, traces included, into an overlay that
// remembers where it was made, putting it back there, and merging it back into the layout. The
// enabling, Restore position and Merge back are shared by both programs: they reach the running
// program's selection and overlay move through the roles. Grouping is the layout program's own.
#pragma once

#include <cstdint>

void EnableOverlayMenuItems();
void GroupSelectionAsOverlay();
void RestoreOverlayPosition();
void MergeBackOverlay();

// False after the box when the selection holds an overlay or a board edge marker.
bool CheckItemsCanBeGroupedAsOverlay();
// Every selected trace gets end corners that nothing outside the selection uses.
void GiveSelectedTracesOwnCorners();
void GiveTraceEndOwnCorner(int32_t traceEntry, int16_t end);
// Moves the overlay so that the centre of its items is its stored point; with merge it is then
// ungrouped and its pads and corners joined with those they lie on.
void PlaceOverlayAtStoredPosition(int32_t overlayEntry, int16_t merge);
