// A spatial index over the live sheet's entry table, so that the searches at a point or over a
// rectangle (hit testing, the nearest pin, the rubber band, the merge searches) look only at the rows
// near their place instead of walking the whole table. Two uniform grids: the rows' screen bounds in
// canvas pixels, and the pins' positions in mils. The entry table marks every row it hands out for
// writing, adds, sets or frees; before answering, the index brings the marked rows up to date from the
// table (all of them at once after a clear, a sheet switch or a rescale). Answers are supersets in
// ascending slot order without repeats: each caller runs its own exact test on every slot it gets, as
// it would on every slot of the table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"

namespace wiremill {

// Called by the entry table.
void MarkSheetEntryChanged(int32_t slot);
void MarkAllSheetEntriesChanged();
// Goes up with every mark: a search that changes the sheet on its way compares it to find out whether
// the slots it has still to look at must be asked for again.
uint64_t SheetChangeCount();

// The slots whose bounds meet the rectangle (a common part that is not empty), and every slot whose
// bounds are empty or whose kind is unknown (the wire and line tests of the rubber band do not read
// the bounds).
void FindSheetEntriesMeetingRect(const gdi::Rect& rect, std::vector<int32_t>* slots);
// The same, only the slots above `after` and up to `last`.
void FindSheetEntriesMeetingRectBetween(const gdi::Rect& rect, int32_t after, int32_t last,
                                        std::vector<int32_t>* slots);
// The slots whose bounds hold the point (right and bottom edges outside).
void FindSheetEntriesAtPoint(gdi::Point point, std::vector<int32_t>* slots);
// The pin slots whose position in mils lies within reach of the point on both axes.
void FindPinEntriesNear(gdi::Point mils, int32_t reach, std::vector<int32_t>* slots);

// The index of a parked sheet, kept beside its rows so that the sheet made live again needs no
// rebuild.
struct SheetIndexState;
struct ParkedSheetIndex {
    std::shared_ptr<SheetIndexState> State;
};
// Hands over the live sheet's index (marks not yet applied included) and leaves one to be built anew
// from the table at the next search.
ParkedSheetIndex TakeSheetIndex();
// Makes a parked index live again: only after the rows it was taken with were made live, before
// anything changed their kinds, bounds or pins.
void PutSheetIndex(ParkedSheetIndex parked);

// With the index bypassed every search hands out all slots of the table in order: the plain walk the
// index has to agree with, kept for the tests that compare the two.
void SetSheetIndexBypassed(bool bypassed);
bool IsSheetIndexBypassed();

}  // namespace wiremill
