// The component held in the temp component list between its reading and its placement: its reference
// point, moving and turning it, its extent, drawing it (the tool's ghost, the manager's preview) and
// copying it into the layout with its group links rebuilt. Works on the temp list's records, which no
// layout entry names: only the copy changes the layout (undo steps, dirty rectangle, selection).
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// The reference point of items (kind and record index), in order: the first pad numbered 1, else the
// last pad, else the last text anchor, rectangle first corner, line first end or arc centre; (0, 0)
// when none. Other kinds are skipped.
struct ItemRef {
    int16_t Kind = 0;
    int32_t RecordIndex = 0;
};
Point GetItemsRefPoint(const std::vector<ItemRef>& items);
// The reference point of the temp list's items.
Point GetTempComponentRefPoint();
// Moves every item so that the reference point lands on the point; rect (canvas pixels) is the union
// of the moved items' screen rectangles.
void MoveTempComponentTo(Point point, Rect* rect);
// orientation - 1 quarter turns; none for 1 or less.
void RotateTempComponent(int16_t orientation);
// One counter-clockwise quarter turn about the reference point.
void RotateTempComponent90(Rect* rect);
// Bounding box in mils of the items and of a shown Part ID label; inverted when there is nothing.
Rect GetTempComponentRect();
// Draws every item unselected; the group's label only with drawLabels.
void DrawItemsInTempComponentList(gdi::HDC dc, int16_t drawLabels);
// Adds the items to the layout as new entries with their links mapped, and selects them. The caller
// empties the undo list first and repaints after.
void CopyComponentListToLayout();
// The new entry of the row read as the old entry number; 0 for 0 or a number not in the list.
int32_t LookupNewIDOfTempItem(int32_t oldEntry);
