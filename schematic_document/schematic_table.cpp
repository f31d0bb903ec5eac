#include "schematic_document/schematic_table.h"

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

void GrowTo(int32_t capacity) {
    g_table.Rows.resize(static_cast<size_t>(capacity) + 1);
    g_table.Capacity = capacity;
}

// The first free slot: the search from the hint, below which every slot is in use; capacity + 1 when
// none is free. The search is made when a slot is wanted, not when one is filled: a delete that adds a
// corner where a pin was and then frees the next pin fills the slot just freed, and a search made then
// would walk every slot still in use above it, once per pin.
int32_t FirstFreeSlot() {
    int32_t slot = g_table.FirstFree;
    while (slot <= g_table.Capacity && g_table.Rows[slot].Kind != SchematicItemKind::Free) ++slot;
    return slot;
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
    g_table.FirstFree = 1;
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
    MarkChanged(slot);
    if (g_table.HighestUsed < slot) g_table.HighestUsed = slot;
    // Every slot up to the one just used is in use, so the next search starts above it.
    g_table.FirstFree = slot + 1;
    g_document.Modified = kTrue;
    return slot;
}

void SetLayoutEntryAt(const SchematicEntry& entry, int32_t slot) {
    if (slot < 1) return;
    if (slot > g_table.Capacity) GrowTo((slot / kGrowth + 1) * kGrowth);
    g_table.Rows[slot] = entry;
    MarkChanged(slot);
    if (g_table.HighestUsed < slot) g_table.HighestUsed = slot;
    g_document.Modified = kTrue;
}

void FreeLayoutEntry(int32_t slot) {
    if (slot < 1 || slot > g_table.Capacity) return;
    g_table.Rows[slot].Kind = SchematicItemKind::Free;
    MarkChanged(slot);
    if (slot < g_table.FirstFree) g_table.FirstFree = slot;
    if (slot == g_table.HighestUsed) {
        int32_t h = slot - 1;
        while (h >= 1 && g_table.Rows[h].Kind == SchematicItemKind::Free) --h;
        g_table.HighestUsed = h;
    }
    g_document.Modified = kTrue;
}

}  // namespace wiremill
