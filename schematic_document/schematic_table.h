// The live sheet's entry table: one row per item, naming the item's kind and the index of its record
// in that kind's array. A row's slot is the item's identity (wires name their end slots, groups their
// members) and is written to the file as it is. Owns the rows, their bookkeeping (capacity, the free
// slots, highest used), the open schematic's document state and the user origin. Rows change only
// through the procedures here and the entry operations built on them (a row handed out for writing
// keeps its kind); every row handed out for writing, added, set or freed is marked for the sheet index
// and the link look-up (all rows at a clear or a sheet switch).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/free_slot_bits.h"
#include "schematic_document/schematic_types.h"

namespace wiremill {

struct SchematicEntry {
    int16_t Kind = 0;         // SchematicItemKind; 0 marks a free slot
    int32_t RecordIndex = 0;  // 1-based index in the kind's record array
    gdi::Rect Bounds;         // screen bounds in canvas pixels, as the kind last computed them
    int16_t Selected = 0;     // -1 selected
    int32_t Parent = 0;       // group entry owning this one, 0 none
    int32_t NextMember = 0;   // next member of the same group, 0 ends the chain
};

struct SchematicDocumentState {
    int16_t Modified = 0;  // -1 with unsaved changes
    std::string FilePath;  // "" while untitled
};

// The table of one sheet as the sheet bank parks and restores it.
struct SchematicTableState {
    std::vector<SchematicEntry> Rows;  // 1-based: Rows[1..Capacity]
    int32_t Capacity = 0;
    // The free slots 1..Capacity as bits, in step with the rows' kinds: the lowest is found in a few
    // word reads however many slots below it are in use.
    FreeSlotBits FreeSlots;
    int32_t HighestUsed = 0;
};

SchematicDocumentState& SchematicDocument();
gdi::Point& UserOrigin();

int32_t LayoutCapacity();
// The lowest free slot; capacity + 1 when every slot is in use.
int32_t LayoutFirstFree();
int32_t LayoutHighestUsed();
const SchematicTableState& TheLayoutTable();

// The row at a slot; a slot outside 1..capacity reads as a free row.
const SchematicEntry& EntryAt(int32_t slot);
// Writable row for the operations that change flags, links or bounds; outside 1..capacity a scratch
// row whose changes are dropped.
SchematicEntry& MutableEntry(int32_t slot);
bool IsEntryInUse(int32_t slot);

void InitLayoutTable();
// Empties the live sheet: clears the selection, resets the user origin, frees every record through
// DeleteItem and marks every row free. No undo, no modified flag, no dirty rectangle.
void ClearLayoutItems();
// The sheet bank's parking: hands over the live rows and counters as they are (selected flags
// included) and leaves an empty table of capacity 0; the records stay in their arrays.
SchematicTableState TakeLayoutTable();
// Makes parked rows and counters live again; records, modified flag and selection list untouched.
void PutLayoutTable(SchematicTableState table);
int32_t AddLayoutEntry(const SchematicEntry& entry);
void SetLayoutEntryAt(const SchematicEntry& entry, int32_t slot);
void FreeLayoutEntry(int32_t slot);

}  // namespace wiremill
