// A spatial index over the layout table, so that the searches over the board (hit testing, the
// nearest pad, the rubber band, the merge searches) look only at the rows near their place instead of
// walking the whole table. Two uniform grids: the rows' ItemRects in canvas pixels, and the pads'
// positions in mils. The layout table marks every row it hands out for writing, adds, sets or frees;
// before answering, the index brings the marked rows up to date from the table (all of them at once
// after a clear, a read or a rescale). Answers are supersets in ascending row order: each caller
// runs its own exact test on every row it gets, as it would on every row of the table.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"

// Called by the layout table.
void MarkLayoutEntryChanged(int32_t index);
void MarkAllLayoutEntriesChanged();

// A row's ItemRect as the searches see it: at least one canvas pixel wide and tall, so that an item
// smaller than a pixel at the current zoom (a 20-mil rectangle at the zoom that fits a large board)
// still lies somewhere. A group's rectangle (its label's, all zero without one) and a free row's
// (all zero) stay as they are.
Rect SearchExtent(const LayoutEntry& row);

// The rows whose SearchExtent meets the rectangle (a common part that is not empty), and every board
// edge row; ascending, without repeats.
void FindEntriesMeetingRect(const Rect& rect, std::vector<int32_t>* entries);
// The same, only the rows above `after`: for a search that changes the table on the way finding the
// rows still to look at again after each change.
void FindEntriesMeetingRectAfter(const Rect& rect, int32_t after, std::vector<int32_t>* entries);
// The rows whose SearchExtent holds the point (right and bottom edges outside), and every board edge row.
void FindEntriesAtPoint(Point point, std::vector<int32_t>* entries);
// The pad rows whose position in mils lies within reach of the point on both axes; ascending.
void FindPadEntriesNear(Point pointMils, int32_t reach, std::vector<int32_t>* entries);

// The rows the table marks from now on, for a walk over the rows of an area that changes the table on
// the way and must look again only at the rows it changed (instead of searching the area again).
void StartLayoutChangeJournal();
void StopLayoutChangeJournal();
// Hands out the rows marked since the start or the last call (repeats possible), and forgets them;
// false when the whole table was marked meanwhile (a clear, a read, a rescale), so that every row may
// have changed and the caller searches again.
bool TakeLayoutChanges(std::vector<int32_t>* entries);

// With the index bypassed every search hands out all rows of the table in order: the plain scan the
// index has to agree with, kept for the tests that compare the two.
void SetEntryIndexBypassed(bool bypassed);
bool IsEntryIndexBypassed();
