// Dispatch by item kind over the layout table: freeing and copying records, bounds in mils, and the
// read-only queries (positions, layer, extents, drilled pads, component of an item). Routes each call
// to the kind's module; owns nothing.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

void DeleteItem(int16_t kind, int32_t recordIndex);
int32_t CopyItem(int16_t kind, int32_t recordIndex);
void GetItemAbsRect(int16_t kind, int32_t recordIndex, Rect* bounds);
// Recomputes an entry's ItemRect and RepaintRect (and the record's cached canvas position) from its
// record with the current zoom.
void GetItemScreenRects(int32_t entry, Rect* itemRect, Rect* repaintRect);

Point GetItemSPos(int32_t entry);  // cached canvas position of a pad or corner
Point GetItemAPos(int32_t entry);  // position in mils of a pad or corner
int16_t GetItemLayer(int32_t entry);
// The layer field of a record, false for kinds without one (groups, edge markers); shows no box.
bool TryGetRecordLayer(int16_t kind, int32_t recordIndex, int16_t* layer);
void GetLayoutExtents(Rect* extents);
void GetBoardExtents(Rect* extents);
int32_t CountDrilledPads();
void GetComponentPartIDOfItem(int32_t entry, int16_t* groupKind, std::string* partId);
int32_t FindPadInComponentByPin(int32_t groupEntry, int32_t pin);

// Empties the layout before a new layout is made or a file is read.
void ClearLayout();
// ClearLayout in its two steps, for a reader that frees the old items while it works on a new file:
// everything but the items (net highlight, net list, origin, selection), then the items and their
// rows (FreeLayoutItems; once they are freed, it has nothing left to do).
void ClearLayoutAsideFromItems();
void FreeLayoutItems();
// FreeLayoutItems in two steps, the first of which may run beside work that uses neither the table nor
// the record arrays, in stretches of rows on several threads side by side: the items of known kinds
// of rows `first` to `last` freed, stopping at a row of no other kind (returned, 0 when there is none;
// the stretches together cover rows 1 to LayoutRowsToFree()). Then, on the program's own thread, the
// lowest row any stretch returned goes to FinishFreeingLayoutItems, which frees the rest from that row
// on (reporting it, and passing over the rows other stretches freed after it, so the reports come as
// FreeLayoutItems gives them) and sets the table's counts as for an empty table.
int32_t FreeKnownLayoutItemsIn(int32_t first, int32_t last);
void FinishFreeingLayoutItems(int32_t stoppedAt);
