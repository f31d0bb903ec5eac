#include "schematic_document/schematic_table.h"

#include <cassert>
#include <utility>

#include "schematic_document/item_dispatch.h"
#include "schematic_document/link_lookup.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

constexpr int32_t kGrowth = 100;

SchematicTableState g_table;
SchematicDocumentState g_document;
gdi::Point g_userOrigin;
SchematicEntry g_scratch;

// Every row handed out for writing, added, set or freed is marked for both look-ups over the rows.
void MarkChanged(int32_t slot) {
    MarkSheetEntryChanged(slot);
    MarkLinksChanged(slot);
}

void MarkAllChanged() {
    MarkAllSheetEntriesChanged();
    MarkAllLinksChanged();
}

// The rows added are free, and so marked.
void GrowTo(int32_t capacity) {
    const int32_t old = g_table.Capacity;
    g_table.Rows.resize(static_cast<size_t>(capacity) + 1);
    g_table.Capacity = capacity;
    g_table.FreeSlots.Reserve(capacity + 1);  // slot 0 is never used, and never marked free
    g_table.FreeSlots.MarkRangeFree(old + 1, capacity);
}

// The lowest free slot, from the bits rather than a walk over the rows: the net check's merge frees low
// slots and adds more rows than it frees, and a walk from a freed slot would pass every slot in use
// above it, once per row added. Capacity + 1 when none is free.
int32_t FirstFreeSlot() {
    const int32_t slot = g_table.FreeSlots.Lowest();
    if (slot < 1 || slot > g_table.Capacity) return g_table.Capacity + 1;
    assert(g_table.Rows[static_cast<size_t>(slot)].Kind == SchematicItemKind::Free);
    return slot;
}

// Keeps the slot's bit in step with the row just written into it.
void MarkSlot(int32_t slot) {
    if (g_table.Rows[static_cast<size_t>(slot)].Kind == SchematicItemKind::Free) {
        g_table.FreeSlots.MarkFree(slot);
    } else {
        g_table.FreeSlots.MarkInUse(slot);
    }
}

}  // namespace

SchematicDocumentState& SchematicDocument() {
    return g_document;
}
gdi::Point& UserOrigin() {
    return g_userOrigin;
}

int32_t LayoutCapacity() {
    return g_table.Capacity;
}
int32_t LayoutFirstFree() {
    return FirstFreeSlot();
}
int32_t LayoutHighestUsed() {
    return g_table.HighestUsed;
}
const SchematicTableState& TheLayoutTable() {
    return g_table;
}

const SchematicEntry& EntryAt(int32_t slot) {
    static const SchematicEntry kFreeRow;
    if (slot < 1 || slot > g_table.Capacity) return kFreeRow;
    return g_table.Rows[slot];
}

SchematicEntry& MutableEntry(int32_t slot) {
    if (slot < 1 || slot > g_table.Capacity) {
        g_scratch = SchematicEntry{};
        return g_scratch;
    }
    MarkChanged(slot);
    return g_table.Rows[slot];
}

bool IsEntryInUse(int32_t slot) {
    return EntryAt(slot).Kind != SchematicItemKind::Free;
}

void InitLayoutTable() {
    MarkAllChanged();
    g_table = SchematicTableState{};
    g_table.Rows.resize(1);
}

void ClearLayoutItems() {
    ClearSelection();
    MarkAllChanged();
    g_userOrigin = {0, 0};
    for (int32_t slot = 1; slot <= g_table.HighestUsed; ++slot) {
        SchematicEntry& row = g_table.Rows[slot];
        if (row.Kind == SchematicItemKind::Free) continue;
        DeleteItem(row.Kind, row.RecordIndex);
        row.Kind = SchematicItemKind::Free;
    }
    g_table.FreeSlots.MarkRangeFree(1, g_table.HighestUsed);
}

SchematicTableState TakeLayoutTable() {
    SchematicTableState parked = std::move(g_table);
    InitLayoutTable();
    return parked;
}

void PutLayoutTable(SchematicTableState table) {
    MarkAllChanged();
    g_table = std::move(table);
    if (g_table.Rows.empty()) g_table.Rows.resize(1);
}

int32_t AddLayoutEntry(const SchematicEntry& entry) {
    const int32_t slot = FirstFreeSlot();
    if (slot > g_table.Capacity) GrowTo(g_table.Capacity + kGrowth);
    g_table.Rows[slot] = entry;
    MarkSlot(slot);
    MarkChanged(slot);
    if (g_table.HighestUsed < slot) g_table.HighestUsed = slot;
    g_document.Modified = kTrue;
    return slot;
}

void SetLayoutEntryAt(const SchematicEntry& entry, int32_t slot) {
    if (slot < 1) return;
    if (slot > g_table.Capacity) GrowTo((slot / kGrowth + 1) * kGrowth);
    g_table.Rows[slot] = entry;
    MarkSlot(slot);
    MarkChanged(slot);
    if (g_table.HighestUsed < slot) g_table.HighestUsed = slot;
    g_document.Modified = kTrue;
}

void FreeLayoutEntry(int32_t slot) {
    if (slot < 1 || slot > g_table.Capacity) return;
    g_table.Rows[slot].Kind = SchematicItemKind::Free;
    g_table.FreeSlots.MarkFree(slot);
    MarkChanged(slot);
    if (slot == g_table.HighestUsed) {
        int32_t h = slot - 1;
        while (h >= 1 && g_table.Rows[h].Kind == SchematicItemKind::Free) --h;
        g_table.HighestUsed = h;
    }
    g_document.Modified = kTrue;
}

}  // namespace wiremill
