// The start values of the layer display flags (LayerDisplayFlags, kept with the view transform in
// layout_document/view_transform.h because the item modules' rectangles and the hit tests read them
// too). InitView sets them; the display toggles, the Options dialog and File New / Open change them.
#pragma once

#include <cstdint>

// Top copper, bottom copper, silkscreen and corners shown; no mask or inner view; planes neither
// hidden nor locked.
void InitLayerDisplayFlags();

// The planes lock is one value: the lock flag of the layer display and the board's PlanesLocked,
// which the layout file keeps. These set both together.
void SetPlanesLock(int16_t locked);
// After a layout file was read: the display's flag from what the file said.
void TakePlanesLockFromBoard();
