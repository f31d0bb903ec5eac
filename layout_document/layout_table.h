// The layout table: one row per item of the board, naming the item's kind and the index of its record
// in that kind's array. The row index is the item's identity for the whole program. Owns the table and
// the open layout's document state; changed only through the procedures below (and by the entry-level
// edit operations that call them).
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

struct LayoutEntry {
    int16_t Kind = 0;  // ItemKind; 0 marks a free row
    int32_t RecordIndex = 0;
    Rect ItemRect;     // the item's own extent in canvas pixels
    Rect RepaintRect;  // the canvas area drawing the item touches
    int16_t Selected = 0;
    int32_t Parent = 0;      // group entry, 0 none
    int32_t NextMember = 0;  // next entry of the parent's member chain, 0 ends it
};

struct LayoutDocumentState {
    int16_t Modified = 0;
    std::string FilePath;  // "" for an untitled layout
    int16_t ReadFormat = 0;
};

LayoutDocumentState& Document();

// Table state, read only outside this module.
int32_t LayoutFirstFree();
int32_t LayoutCapacity();
int32_t LayoutHighestUsed();

// The row at an index; an index outside 1..capacity reads as a free row.
const LayoutEntry& LayoutEntryAt(int32_t index);
// Writable access to a row in use, for the edit operations that change flags, links or rectangles.
// Outside 1..capacity it is a scratch row whose changes are dropped.
LayoutEntry& MutableLayoutEntry(int32_t index);
// Sets a row's selection flag, which no search index keeps: unlike MutableLayoutEntry, the row stays
// as the spatial index knows it. Outside 1..capacity nothing happens.
void SetLayoutEntrySelected(int32_t index, int16_t selected);
// True when the index names a row in use.
bool IsLayoutEntryInUse(int32_t index);

void InitLayoutTable();
int32_t AddLayoutEntry(const LayoutEntry& entry);
void SetLayoutEntryAt(const LayoutEntry& entry, int32_t index);
// Makes room for rows up to that index without using them (a reader that knows about how many rows
// it will set), so the table does not move while it grows; the rows stay free and uncounted.
void ReserveLayoutRows(int32_t highest);
// Setting rows from a reader that works in pieces side by side, with the table's rows all free:
// PrepareLayoutRowsFill grows the table to the capacity setting the rows one by one reaches (see
// LayoutCapacityAfterSetting); PutFilledRow
// copies a row in without any bookkeeping (several threads may put different rows at once);
// FinishLayoutRowsFill then counts the rows put, up to `highest`, as SetLayoutEntryAt would have, with
// `firstFree` the lowest row left free.
void PrepareLayoutRowsFill(int32_t capacity);
// The capacity after SetLayoutEntryAt sets a row of that index in a table of that capacity.
inline int32_t LayoutCapacityAfterSetting(int32_t capacity, int32_t index) {
    return index > capacity ? (index / 100 + 1) * 100 : capacity;
}
void PutFilledRow(const LayoutEntry& entry, int32_t index);
void FinishLayoutRowsFill(int32_t highest, int32_t firstFree);
void FreeLayoutEntry(int32_t index);
// Marks every row free without freeing records (ClearLayout frees the records first).
void FreeAllLayoutEntries();
// Freeing every row together with its record, in one walk over the rows, in stretches that may be
// freed side by side: rows 1 to LayoutRowsToFree() are the ones that may be in use.
int32_t LayoutRowsToFree();
// Hands each row in use from `first` to `last` to `freeRecord` as it marks the row free, and leaves
// the table's counts alone, so several threads may free different stretches at once. A row
// `freeRecord` refuses (false) stops the stretch there and is returned, it and the stretch's rows above
// it still in use; 0 when every row of the stretch was freed.
int32_t FreeLayoutRowsWith(int32_t first, int32_t last, bool (*freeRecord)(int16_t kind, int32_t recordIndex));
// Once every row is free: the table's counts as FreeAllLayoutEntries leaves them, the rows not walked.
void FinishFreeingLayoutRows();
