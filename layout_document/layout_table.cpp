#include "layout_document/layout_table.h"

#include <algorithm>
#include <vector>

#include "layout_document/entry_index.h"
#include "layout_document/free_slot_bits.h"
#include "layout_document/layout_table_rows.h"

namespace {

constexpr int32_t kGrowth = 100;

// Row 0 is never used, so a row's index is its position in the vector.
std::vector<LayoutEntry> g_entries;
// The free rows as bits. A row filled in place (a reader's pieces) may still be marked free; the search
// drops such a mark when it meets it. Every way a row becomes free marks it.
FreeSlotBits g_freeRows;
int32_t g_capacity = 0;
int32_t g_highestUsed = 0;
// The highest row written since the rows were last all freed: every writer of a row raises it, so
// freeing every row walks no further than the rows anyone wrote (a table once grown for a large
// board is not walked whole again for every small one).
int32_t g_highestWritten = 0;
LayoutDocumentState g_document;

// What an index outside the table reads as; rewritten before every hand-out so that a caller that
// wrote into it cannot leave a row in use behind.
LayoutEntry g_outsideRow;

bool IsInRange(int32_t index) {
    return index >= 1 && index <= g_capacity;
}

void GrowTo(int32_t capacity) {
    const int32_t old = g_capacity;
    g_entries.resize(static_cast<size_t>(capacity) + 1);  // new rows are value-initialised: Kind 0
    g_capacity = capacity;
    g_freeRows.Reserve(capacity + 1);
    g_freeRows.MarkRangeFree(old + 1, capacity);
}

// The lowest free row, or Capacity + 1 when every row is in use. A walk from a lower bound would pass
// every row in use above it whenever a command frees a row and then adds two (a pad deleted among many
// with traces on two layers, whose first corner takes the freed row).
int32_t FirstFreeRow() {
    for (;;) {
        const int32_t i = g_freeRows.Lowest();
        if (i < 1 || i > g_capacity) return g_capacity + 1;
        if (g_entries[i].Kind == ItemKind::Free) return i;
        g_freeRows.MarkInUse(i);
    }
}

// Keeps the row's mark in step with what was just written into it.
void MarkRow(int32_t index) {
    if (g_entries[index].Kind == ItemKind::Free) {
        g_freeRows.MarkFree(index);
    } else {
        g_freeRows.MarkInUse(index);
    }
}

// Copies a row field by field. A row just put together field by field (the file reader's) would make
// a whole-row copy's wide loads wait for its narrow stores.
static_assert(sizeof(LayoutEntry) == 52, "a row gained a field: CopyRowFields must copy it");
void CopyRowFields(const LayoutEntry& from, LayoutEntry* to) {
    to->Kind = from.Kind;
    to->RecordIndex = from.RecordIndex;
    to->ItemRect = from.ItemRect;
    to->RepaintRect = from.RepaintRect;
    to->Selected = from.Selected;
    to->Parent = from.Parent;
    to->NextMember = from.NextMember;
}

LayoutEntry& OutsideRow() {
    g_outsideRow = LayoutEntry{};
    return g_outsideRow;
}

}  // namespace

LayoutDocumentState& Document() {
    return g_document;
}

int32_t LayoutFirstFree() {
    return FirstFreeRow();
}
int32_t LayoutCapacity() {
    return g_capacity;
}
int32_t LayoutHighestUsed() {
    return g_highestUsed;
}

const LayoutEntry& LayoutEntryAt(int32_t index) {
    if (!IsInRange(index)) return OutsideRow();
    return g_entries[index];
}

LayoutEntry& MutableLayoutEntry(int32_t index) {
    if (!IsInRange(index)) return OutsideRow();
    MarkLayoutEntryChanged(index);
    if (index > g_highestWritten) g_highestWritten = index;
    return g_entries[index];
}

void SetLayoutEntrySelected(int32_t index, int16_t selected) {
    if (IsInRange(index)) g_entries[index].Selected = selected;
}

const LayoutEntry* LayoutRows() {
    return g_entries.empty() ? nullptr : g_entries.data();
}

bool IsLayoutEntryInUse(int32_t index) {
    return IsInRange(index) && g_entries[index].Kind != ItemKind::Free;
}

void InitLayoutTable() {
    g_entries.clear();
    g_entries.shrink_to_fit();
    g_freeRows.Reset(1);  // row 0 is never used
    g_capacity = 0;
    g_highestUsed = 0;
    g_highestWritten = 0;
    MarkAllLayoutEntriesChanged();
}

int32_t AddLayoutEntry(const LayoutEntry& entry) {
    const int32_t result = FirstFreeRow();
    if (result > g_capacity) GrowTo(g_capacity + kGrowth);
    g_entries[result] = entry;
    MarkRow(result);
    MarkLayoutEntryChanged(result);
    if (result > g_highestUsed) g_highestUsed = result;
    if (result > g_highestWritten) g_highestWritten = result;
    g_document.Modified = kTrue;
    return result;
}

void SetLayoutEntryAt(const LayoutEntry& entry, int32_t index) {
    if (index < 1) return;  // no row has that identity
    // The smallest multiple of 100 above the index: one growth step always suffices.
    if (index > g_capacity) GrowTo(LayoutCapacityAfterSetting(g_capacity, index));
    CopyRowFields(entry, &g_entries[index]);
    MarkRow(index);
    MarkLayoutEntryChanged(index);
    if (index > g_highestUsed) g_highestUsed = index;
    if (index > g_highestWritten) g_highestWritten = index;
    g_document.Modified = kTrue;
}

void ReserveLayoutRows(int32_t highest) {
    if (highest > 0) g_entries.reserve(static_cast<size_t>(highest) + 1);
}

void PrepareLayoutRowsFill(int32_t capacity) {
    if (capacity > g_capacity) GrowTo(capacity);
}

void PutFilledRow(const LayoutEntry& entry, int32_t index) {
    CopyRowFields(entry, &g_entries[index]);
}

void FinishLayoutRowsFill(int32_t highest, int32_t firstFree) {
    if (highest < 1) return;
    MarkAllLayoutEntriesChanged();
    g_highestUsed = std::max(g_highestUsed, highest);
    g_highestWritten = std::max(g_highestWritten, highest);
    // Every row below the first free one is in use; marks left on filled rows above it go when a search
    // meets them.
    g_freeRows.MarkRangeInUse(1, firstFree - 1);
    g_document.Modified = kTrue;
}

void FreeLayoutEntry(int32_t index) {
    if (!IsInRange(index)) return;
    g_entries[index].Kind = ItemKind::Free;
    g_freeRows.MarkFree(index);
    MarkLayoutEntryChanged(index);
    while (g_highestUsed > 0 && g_entries[g_highestUsed].Kind == ItemKind::Free) --g_highestUsed;
    g_document.Modified = kTrue;
}

int32_t LayoutRowsToFree() {
    return std::min(g_highestWritten, g_capacity);
}

int32_t FreeLayoutRowsWith(int32_t first, int32_t last, bool (*freeRecord)(int16_t kind, int32_t recordIndex)) {
    const int32_t end = std::min(last, LayoutRowsToFree());
    for (int32_t i = std::max(first, 1); i <= end; ++i) {
        LayoutEntry& row = g_entries[i];
        if (row.Kind == ItemKind::Free) continue;
        if (!freeRecord(row.Kind, row.RecordIndex)) return i;
        row.Kind = ItemKind::Free;
        g_freeRows.MarkFree(i);  // stretches may run side by side: the marks allow that
    }
    return 0;
}

void FinishFreeingLayoutRows() {
    MarkAllLayoutEntriesChanged();
    g_highestUsed = 0;
    g_highestWritten = 0;
}

void FreeAllLayoutEntries() {
    const int32_t last = LayoutRowsToFree();
    for (int32_t i = 1; i <= last; ++i) g_entries[i].Kind = ItemKind::Free;
    g_freeRows.MarkRangeFree(1, last);
    FinishFreeingLayoutRows();
}
