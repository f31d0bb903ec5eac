// Turning overlap into connection: a corner dropped on a node is merged into it, two free pins on top
// of each other merge, two touching component pins are joined by a new wire, and a node on the middle
// of a wire splits it. Every change goes through the entry operations, inside the caller's undo step;
// nothing here repaints. Results: 0 when the user answered No (the caller stops), -1 otherwise.
#pragma once

#include <cstdint>

namespace wiremill {

// Joins a just placed pin or corner to the nearest node under it, else to the first wire under it.
void ConnectItemToItemUnderIt(int32_t slot);
// Joins every overlapping pair of pins, corners and wires of the live sheet without asking.
void MergeOverlaidItemsInLayout();
// ask: True asks before the first join; Yes clears it, No gives 0.
int16_t ConnectTwoItems(int32_t a, int32_t b, int16_t wireSplitting, int16_t* ask);
// Moves the wires of node removed over to node kept and deletes removed (never a group member).
int16_t MergeItems(int32_t removed, int32_t kept, int16_t* ask);
// A new wire between two pins that both belong to groups, unless one joins them already.
int16_t ConnectItemsByTrace(int32_t a, int32_t b, int16_t* ask);
// The wire A-B becomes A-node plus B-node.
void SplitTraceAtNode(int32_t wire, int32_t node);
// After a move: every selected pin, corner and wire joined to the unselected ones it touches.
// noQuestion False asks before the first join.
void MergeSelectionWithTouchingItems(int16_t* noQuestion);

}  // namespace wiremill
