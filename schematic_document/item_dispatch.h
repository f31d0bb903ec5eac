// The procedures that take an item kind and a record index (or an entry slot) and hand the work to
// the kind's own module: freeing and copying records, screen and absolute rectangles, node positions,
// the sheet's extents and the small entry queries. No state of its own.
#pragma once

#include <cstdint>
#include <string>

#include "schematic_document/schematic_types.h"

namespace wiremill {

// Frees the record through the kind's record delete; kind 0 does nothing; another kind is an
// internal error.
void DeleteItem(int16_t kind, int32_t index);
// A full copy of the record as a new record of its kind; 0 (with an internal error) for another kind.
int32_t CopyItem(int16_t kind, int32_t index);
// The kind's screen-rectangle operation: refreshes the record's cached screen values and gives the
// entry bounds. Another kind gives an empty rectangle.
gdi::Rect GetItemScreenRect(int16_t kind, int32_t index);
// Bounds in mils for kinds 2, 3, 4, 6, 7, 8 and 9; for any other kind an internal error and the
// rectangle left as it was.
void GetItemAbsRect(int16_t kind, int32_t index, gdi::Rect* rect);

// Cached canvas position and position in mils of a pin or wire corner entry; (0, 0) with an internal
// error for any other entry.
gdi::Point GetItemSPos(int32_t slot);
gdi::Point GetItemAPos(int32_t slot);
// The union in mils of every entry but groups and wires; with none, 100000000, 100000000,
// -100000000, -100000000.
gdi::Rect GetLayoutExtents();
// The kind of the entry's parent group (0 without one) and, for a component parent, its Part ID.
void GetComponentPartIDOfItem(int32_t slot, int16_t* groupKind, std::string* partID);
// Wires with an end on the slot (a wire with both ends there counts once).
int32_t CountTracesAtNode(int32_t slot);

}  // namespace wiremill
