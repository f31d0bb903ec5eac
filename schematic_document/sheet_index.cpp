#include "schematic_document/sheet_index.h"

#include <algorithm>

#include "layout_document/cell_grids.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

using cell_grids::CellRow;
using cell_grids::Grid;
using cell_grids::PackedGrid;

// A row spanning more cells than this (the page border's edges, a long wire at a high zoom) is kept
// in the list every rectangle search hands out instead.
constexpr int64_t kMaxCellsPerRow = 16;
// The cell side of the pin grid, in mils (a power of two).
constexpr int kPinCellShift = 6;
// Past this share of the rows marked (or moved out of the packed grids), and this many more, one
// rebuild costs less than the updates.
constexpr size_t kRebuildShareDivisor = 2;
constexpr size_t kRebuildMinimumRows = 64;

enum class Place : uint8_t { None, Grid, Everywhere };

struct IndexedRow {
    gdi::Rect Bounds;
    Place At = Place::None;
    bool IsPin = false;
    gdi::Point PinAt;
    int32_t EverywhereSlot = -1;  // position in the everywhere list
};

// Whether a row's bounds (and its pin position) are in the packed grid, else in the changeable one.
constexpr uint8_t kBoundsPacked = 1;
constexpr uint8_t kPinPacked = 2;

// The two rectangles have a common part that is not empty.
inline bool Meets(const gdi::Rect& a, const gdi::Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool IsEmpty(const gdi::Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

struct SheetIndexState {
    std::vector<IndexedRow> Rows;  // by slot
    std::vector<uint8_t> Packed;   // by slot: kBoundsPacked, kPinPacked
    PackedGrid PackedBounds;
    PackedGrid PackedPins;
    size_t Unpacked = 0;  // rows moved out of the packed grids since the rebuild
    size_t PackedCount = 0;
    Grid Bounds;
    Grid Pins;
    std::vector<int32_t> Everywhere;  // slots every rectangle search hands out
    std::vector<uint8_t> Marked;
    std::vector<int32_t> MarkedList;
    bool AllMarked = true;
    bool Bypassed = false;
    uint64_t Changes = 0;
};

namespace {

SheetIndexState g_index;

bool IsKnownKind(int16_t kind) {
    return kind >= SchematicItemKind::Free && kind <= SchematicItemKind::Arc;
}

// Where the index keeps a row, from the table. A row with empty bounds meets no rectangle, but the
// rubber band tests wires and lines by their ends.
Place PlaceOf(const SchematicEntry& row) {
    if (row.Kind == SchematicItemKind::Free) return Place::None;
    if (!IsKnownKind(row.Kind)) return Place::Everywhere;
    if (IsEmpty(row.Bounds)) {
        return row.Kind == SchematicItemKind::Wire || row.Kind == SchematicItemKind::Line ? Place::Everywhere
                                                                                          : Place::None;
    }
    return g_index.Bounds.CellCount(row.Bounds) > kMaxCellsPerRow ? Place::Everywhere : Place::Grid;
}

// The position of a pin row in mils; false for any other row.
bool PinPositionOf(const SchematicEntry& row, gdi::Point* at) {
    if (row.Kind != SchematicItemKind::Pin) return false;
    const PinRecord& pin = PadRecordAt(row.RecordIndex);
    *at = gdi::Point{pin.X, pin.Y};
    return true;
}

gdi::Rect PointCell(gdi::Point p) {
    return gdi::Rect{p.x, p.y, p.x + 1, p.y + 1};
}

// A cell about twice the size of a typical row, from a sample of the rows in use.
int ChooseCellShift() {
    std::vector<int32_t> sizes;
    const int32_t highest = LayoutHighestUsed();
    const int32_t step = std::max(1, highest / 4096);
    for (int32_t slot = 1; slot <= highest; slot += step) {
        const SchematicEntry& row = EntryAt(slot);
        if (row.Kind == SchematicItemKind::Free || IsEmpty(row.Bounds)) continue;
        sizes.push_back(std::max(row.Bounds.right - row.Bounds.left, row.Bounds.bottom - row.Bounds.top));
    }
    if (sizes.empty()) return 4;
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    int shift = 3;
    while (shift < 24 && (int64_t{1} << shift) < 2 * static_cast<int64_t>(*middle)) ++shift;
    return shift;
}

void AddEverywhere(int32_t slot, IndexedRow& indexed) {
    indexed.EverywhereSlot = static_cast<int32_t>(g_index.Everywhere.size());
    g_index.Everywhere.push_back(slot);
}

void RemoveEverywhere(IndexedRow& indexed) {
    const int32_t at = indexed.EverywhereSlot;
    const int32_t last = g_index.Everywhere.back();
    g_index.Everywhere[static_cast<size_t>(at)] = last;
    g_index.Rows[static_cast<size_t>(last)].EverywhereSlot = at;
    g_index.Everywhere.pop_back();
    indexed.EverywhereSlot = -1;
}

bool IsPacked(int32_t slot, uint8_t what) {
    return (g_index.Packed[static_cast<size_t>(slot)] & what) != 0;
}

// Takes a row out of a packed grid, where it was listed with that extent.
void Unpack(int32_t slot, uint8_t what, const gdi::Rect& extent) {
    g_index.Packed[static_cast<size_t>(slot)] &= static_cast<uint8_t>(~what);
    (what == kBoundsPacked ? g_index.PackedBounds : g_index.PackedPins).Blank(slot, extent);
    ++g_index.Unpacked;
}

// Brings one row of the index up to the table.
void Refresh(int32_t slot) {
    if (static_cast<size_t>(slot) >= g_index.Rows.size()) {
        g_index.Rows.resize(static_cast<size_t>(slot) + 1);
        g_index.Packed.resize(static_cast<size_t>(slot) + 1, 0);
    }
    IndexedRow& indexed = g_index.Rows[static_cast<size_t>(slot)];
    const SchematicEntry& row = EntryAt(slot);

    const Place at = PlaceOf(row);
    if (at != indexed.At || (at == Place::Grid && !(indexed.Bounds == row.Bounds))) {
        if (indexed.At == Place::Grid && IsPacked(slot, kBoundsPacked)) {
            Unpack(slot, kBoundsPacked, indexed.Bounds);
        } else if (indexed.At == Place::Grid) {
            g_index.Bounds.Remove(slot, indexed.Bounds);
        }
        if (indexed.At == Place::Everywhere) RemoveEverywhere(indexed);
        if (at == Place::Grid) g_index.Bounds.Add(slot, row.Bounds);
        if (at == Place::Everywhere) AddEverywhere(slot, indexed);
        indexed.At = at;
    }
    indexed.Bounds = row.Bounds;

    gdi::Point pinAt;
    const bool isPin = PinPositionOf(row, &pinAt);
    if (isPin != indexed.IsPin || (isPin && !(pinAt == indexed.PinAt))) {
        if (indexed.IsPin && IsPacked(slot, kPinPacked)) {
            Unpack(slot, kPinPacked, PointCell(indexed.PinAt));
        } else if (indexed.IsPin) {
            g_index.Pins.Remove(slot, PointCell(indexed.PinAt));
        }
        if (isPin) g_index.Pins.Add(slot, PointCell(pinAt));
        indexed.IsPin = isPin;
        indexed.PinAt = pinAt;
    }
}

// Every row again: the grid rows and pins packed, the changeable grids empty.
void Rebuild() {
    const int32_t highest = LayoutHighestUsed();
    g_index.Rows.assign(static_cast<size_t>(highest) + 1, IndexedRow{});
    g_index.Packed.assign(static_cast<size_t>(highest) + 1, 0);
    g_index.Bounds.Clear(ChooseCellShift());
    g_index.Pins.Clear(kPinCellShift);
    g_index.Everywhere.clear();
    std::vector<CellRow> gridRows;
    std::vector<CellRow> pinRows;
    for (int32_t slot = 1; slot <= highest; ++slot) {
        IndexedRow& indexed = g_index.Rows[static_cast<size_t>(slot)];
        const SchematicEntry& row = EntryAt(slot);
        indexed.At = PlaceOf(row);
        indexed.Bounds = row.Bounds;
        if (indexed.At == Place::Grid) {
            g_index.Packed[static_cast<size_t>(slot)] |= kBoundsPacked;
            gridRows.push_back(CellRow{slot, row.Bounds});
        } else if (indexed.At == Place::Everywhere) {
            AddEverywhere(slot, indexed);
        }
        indexed.IsPin = PinPositionOf(row, &indexed.PinAt);
        if (indexed.IsPin) {
            g_index.Packed[static_cast<size_t>(slot)] |= kPinPacked;
            pinRows.push_back(CellRow{slot, PointCell(indexed.PinAt)});
        }
    }
    g_index.PackedBounds.Build(g_index.Bounds.Shift, gridRows);
    g_index.PackedPins.Build(kPinCellShift, pinRows);
    g_index.Unpacked = 0;
    g_index.PackedCount = gridRows.size() + pinRows.size();
}

void BringUpToDate() {
    if (g_index.AllMarked) {
        Rebuild();
    } else {
        for (int32_t slot : g_index.MarkedList) {
            g_index.Marked[static_cast<size_t>(slot)] = 0;
            Refresh(slot);
        }
        // Once most rows have left the packed grids, packing them again is cheaper to search.
        if (g_index.Unpacked > g_index.PackedCount / kRebuildShareDivisor + kRebuildMinimumRows) Rebuild();
    }
    g_index.AllMarked = false;
    g_index.MarkedList.clear();
}

void EveryRow(std::vector<int32_t>* slots) {
    slots->clear();
    const int32_t highest = LayoutHighestUsed();
    for (int32_t slot = 1; slot <= highest; ++slot) slots->push_back(slot);
}

}  // namespace

void MarkSheetEntryChanged(int32_t slot) {
    ++g_index.Changes;
    if (g_index.AllMarked || slot < 1) return;
    const auto at = static_cast<size_t>(slot);
    if (at >= g_index.Marked.size()) g_index.Marked.resize(std::max(at + 1, g_index.Marked.size() * 2), 0);
    if (g_index.Marked[at] != 0) return;
    g_index.Marked[at] = 1;
    g_index.MarkedList.push_back(slot);
    if (g_index.MarkedList.size() > g_index.Rows.size() / kRebuildShareDivisor + kRebuildMinimumRows)
        MarkAllSheetEntriesChanged();
}

void MarkAllSheetEntriesChanged() {
    ++g_index.Changes;
    if (g_index.AllMarked) return;
    g_index.AllMarked = true;
    for (int32_t slot : g_index.MarkedList) g_index.Marked[static_cast<size_t>(slot)] = 0;
    g_index.MarkedList.clear();
}

uint64_t SheetChangeCount() {
    return g_index.Changes;
}

void FindSheetEntriesMeetingRect(const gdi::Rect& rect, std::vector<int32_t>* slots) {
    if (g_index.Bypassed) return EveryRow(slots);
    BringUpToDate();
    slots->clear();
    if (!IsEmpty(rect)) {
        const auto meets = [&](const gdi::Rect& extent) { return Meets(extent, rect); };
        const auto take = [&](int32_t slot, const gdi::Rect&) { slots->push_back(slot); };
        g_index.PackedBounds.ForEachOnce(rect, meets, take);
        g_index.Bounds.ForEachOnce(rect, meets, take);
    }
    slots->insert(slots->end(), g_index.Everywhere.begin(), g_index.Everywhere.end());
    std::sort(slots->begin(), slots->end());
}

void FindSheetEntriesMeetingRectBetween(const gdi::Rect& rect, int32_t after, int32_t last,
                                        std::vector<int32_t>* slots) {
    FindSheetEntriesMeetingRect(rect, slots);
    slots->erase(std::upper_bound(slots->begin(), slots->end(), last), slots->end());
    slots->erase(slots->begin(), std::upper_bound(slots->begin(), slots->end(), after));
}

void FindSheetEntriesAtPoint(gdi::Point point, std::vector<int32_t>* slots) {
    FindSheetEntriesMeetingRect(PointCell(point), slots);
}

void FindPinEntriesNear(gdi::Point mils, int32_t reach, std::vector<int32_t>* slots) {
    if (g_index.Bypassed) return EveryRow(slots);
    BringUpToDate();
    slots->clear();
    const gdi::Rect around{mils.x - reach, mils.y - reach, mils.x + reach + 1, mils.y + reach + 1};
    const auto within = [&](const gdi::Rect& at) {
        return at.left >= around.left && at.left < around.right && at.top >= around.top &&
               at.top < around.bottom;
    };
    const auto take = [&](int32_t slot, const gdi::Rect&) { slots->push_back(slot); };
    g_index.PackedPins.ForEachOnce(around, within, take);
    g_index.Pins.ForEachOnce(around, within, take);
    std::sort(slots->begin(), slots->end());
}

ParkedSheetIndex TakeSheetIndex() {
    ParkedSheetIndex parked{std::make_shared<SheetIndexState>(std::move(g_index))};
    g_index = SheetIndexState{};
    g_index.Bypassed = parked.State->Bypassed;
    g_index.Changes = parked.State->Changes + 1;
    return parked;
}

void PutSheetIndex(ParkedSheetIndex parked) {
    const bool bypassed = g_index.Bypassed;
    const uint64_t changes = g_index.Changes + 1;
    if (parked.State != nullptr) {
        g_index = std::move(*parked.State);
    } else {
        g_index = SheetIndexState{};
    }
    g_index.Bypassed = bypassed;
    g_index.Changes = changes;
}

void SetSheetIndexBypassed(bool bypassed) {
    g_index.Bypassed = bypassed;
}

bool IsSheetIndexBypassed() {
    return g_index.Bypassed;
}

}  // namespace wiremill
