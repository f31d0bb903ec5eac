// Moving the live sheet's selection: snapping a drag offset so that a reference item lands on the snap
// grid, and moving every selected item by an offset in mils. Wires are never moved themselves; their
// ends follow the nodes they name. Keeps no state; the caller opens the undo step and repaints.
#pragma once

#include <cstdint>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// Canvas-pixel offsets snapped by the first selected entry with a reference point.
void SnapScreenDragToGrid(int32_t* dx, int32_t* dy);
// The same by the first selected pin; without one, by the last selected entry with a reference point.
void SnapScreenDragToGridByPad(int32_t* dx, int32_t* dy);
// An offset in mils snapped as SnapScreenDragToGridByPad chooses its reference.
void SnapDragOffsetToGrid(int32_t* dx, int32_t* dy);
// Moves every selected item by (dx, dy) mils; snapEach snaps every moved point by itself. Above 400
// selected entries the whole sheet is rescaled and repainted once instead of each node's wires.
void MoveSelectedItems(int32_t dx, int32_t dy, int16_t snapEach);
// Refreshes the bounds of every wire that ends on the node, adding old and new areas to the dirty
// rectangle.
void UpdateTracesAtNode(int32_t slot);

}  // namespace wiremill
