// The geometric searches behind the manufacturing checks of board ordering (holes too close, holes
// too small for two layers, pads tied to inner planes, outline off its rectangle, items outside an
// area) and SelectAndShowItems, which selects what a search or a find command names and zooms to it.
// Keeps no state. A search that finds something has emptied the undo list, selected the offender and
// zoomed the view to it; the caller words the message and clears the info line afterwards.
#pragma once

#include <cstdint>

#include "layout_document/item_pad.h"
#include "layout_document/layout_types.h"

// A pad's drill is its hole in whole mils (the record keeps tenths; halves to even); 0: not drilled.
// Positions are reported in mils. Flags are kTrue / kFalse.
int16_t CheckForOverlappingHoles(Point* position);
// Whether some drilled pad from entry first on lies too close to the pad of the given drill.
int16_t FindOverlappingHole(int32_t first, const PadRecord& pad, int32_t drill);
int16_t FindSmallHoleOnTwoLayerBoard(Point* position);
// The first through-hole pad joined to an inner plane; selected and shown only when select is set.
int16_t FindInnerLayerConnection(Point* position, int16_t select);
// True when some edge marker lies off the four side lines of a width by height rectangle at 0, 0.
int16_t CheckBoardOutlineIsRectangle(int32_t width, int32_t height);
// True when some pad, trace, copper text, rectangle or arc, or filled plane reaches outside area.
int16_t CheckItemsInsideRect(const Rect& area);

// Selects e1 and e2 (0 for none), each with its outermost group, and zooms the view to them.
void SelectAndShowItems(int32_t e1, int32_t e2);
