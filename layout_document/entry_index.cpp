#include "layout_document/entry_index.h"

#include <algorithm>

#include "layout_document/cell_grids.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"

namespace {

using cell_grids::CellRow;
using cell_grids::Grid;
using cell_grids::PackedGrid;

// A row spanning more cells than this (a plane, the outline's handles, a long line at a high zoom)
// is kept in the list every search looks at instead.
constexpr int64_t kMaxCellsPerRow = 16;
// The cell side of the pad grid, in mils (a power of two).
constexpr int kPadCellShift = 6;
// Past this share of the rows marked (or moved out of the packed grids), and this many more, one
// rebuild costs less than the updates.
constexpr size_t kRebuildShareDivisor = 2;
constexpr size_t kRebuildMinimumRows = 64;

enum class Place : uint8_t { None, Grid, Spanning };

struct IndexedRow {
    Rect ItemRect;
    Place At = Place::None;
    bool IsPad = false;
    bool IsBoardEdge = false;  // every rectangle search hands it out
    Point PadAt;
    int32_t SpanningSlot = -1;
};

// Whether a row's rectangle (and its pad position) is in the packed grid, else in the changeable one:
// one byte a row beside the rows, so that a search reading it for each row it finds in the packed
// grid stays within the nearer caches.
constexpr uint8_t kRectPacked = 1;
constexpr uint8_t kPadPacked = 2;

struct EntryIndex {
    std::vector<IndexedRow> Rows;  // by row index
    std::vector<uint8_t> Packed;   // by row index: kRectPacked, kPadPacked
    PackedGrid PackedRects;
    PackedGrid PackedPads;
    size_t Unpacked = 0;  // rows moved out of the packed grids since the rebuild
    size_t PackedCount = 0;
    Grid Rects;
    Grid Pads;
    std::vector<int32_t> Spanning;  // rows every rectangle search looks at
    std::vector<uint8_t> Marked;
    std::vector<int32_t> MarkedList;
    bool AllMarked = true;
    bool Bypassed = false;
};

EntryIndex g_index;

// The rows marked while a walk that changes the table watches them (StartLayoutChangeJournal).
struct ChangeJournal {
    bool On = false;
    bool All = false;
    std::vector<int32_t> Rows;
};

ChangeJournal g_journal;

// The two rectangles have a common part that is not empty: !IsRectEmpty(IntersectRects(a, b)), worked
// out in place as every candidate of every search asks it.
inline bool Meets(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// A cell about twice the size of a typical row, from a sample of the rows in use.
int ChooseCellShift() {
    std::vector<int32_t> sizes;
    const int32_t highest = LayoutHighestUsed();
    const int32_t step = std::max(1, highest / 4096);
    for (int32_t i = 1; i <= highest; i += step) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind == ItemKind::Free || IsRectEmpty(row.ItemRect)) continue;
        sizes.push_back(
            std::max(row.ItemRect.right - row.ItemRect.left, row.ItemRect.bottom - row.ItemRect.top));
    }
    if (sizes.empty()) return 4;
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    int shift = 3;
    while (shift < 24 && (1 << shift) < 2 * static_cast<int64_t>(*middle)) ++shift;
    return shift;
}

void RemoveSpanning(IndexedRow& indexed) {
    const int32_t slot = indexed.SpanningSlot;
    const int32_t last = g_index.Spanning.back();
    g_index.Spanning[static_cast<size_t>(slot)] = last;
    g_index.Rows[static_cast<size_t>(last)].SpanningSlot = slot;
    g_index.Spanning.pop_back();
    indexed.SpanningSlot = -1;
}

// Where the index keeps a row with that extent (SearchExtent), from the table.
Place PlaceOf(const LayoutEntry& row, const Rect& extent) {
    if (row.Kind == ItemKind::Free) return Place::None;
    if (row.Kind == ItemKind::BoardEdge) return Place::Spanning;
    if (IsRectEmpty(extent)) return Place::None;
    return g_index.Rects.CellCount(extent) > kMaxCellsPerRow ? Place::Spanning : Place::Grid;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The position of a pad row in mils; false for any other row.
bool PadPositionOf(const LayoutEntry& row, Point* at) {
    if (row.Kind != ItemKind::Pad || !IsPadRecordInUse(row.RecordIndex)) return false;
    *at = Point{PadRecordAt(row.RecordIndex).X, PadRecordAt(row.RecordIndex).Y};
    return true;
}

Rect PointCell(Point p) {
    return Rect{p.x, p.y, p.x + 1, p.y + 1};
}

bool IsPacked(int32_t entry, uint8_t what) {
    return (g_index.Packed[static_cast<size_t>(entry)] & what) != 0;
}

// Takes a row out of a packed grid, where it was listed with that extent.
void Unpack(int32_t entry, uint8_t what, const Rect& extent) {
    g_index.Packed[static_cast<size_t>(entry)] &= static_cast<uint8_t>(~what);
    (what == kRectPacked ? g_index.PackedRects : g_index.PackedPads).Blank(entry, extent);
    ++g_index.Unpacked;
}

// Brings one row of the index up to the table.
void Refresh(int32_t entry) {
    if (static_cast<size_t>(entry) >= g_index.Rows.size()) {
        g_index.Rows.resize(static_cast<size_t>(entry) + 1);
        g_index.Packed.resize(static_cast<size_t>(entry) + 1, 0);
    }
    IndexedRow& indexed = g_index.Rows[static_cast<size_t>(entry)];
    const LayoutEntry& row = LayoutEntryAt(entry);

    const Rect extent = SearchExtent(row);
    const Place at = PlaceOf(row, extent);
    if (at != indexed.At || (at != Place::None && !SameRect(indexed.ItemRect, extent))) {
        if (indexed.At == Place::Grid && IsPacked(entry, kRectPacked)) {
            Unpack(entry, kRectPacked, indexed.ItemRect);
        } else if (indexed.At == Place::Grid) {
            g_index.Rects.Remove(entry, indexed.ItemRect);
        }
        if (indexed.At == Place::Spanning) RemoveSpanning(indexed);
        if (at == Place::Grid) g_index.Rects.Add(entry, extent);
        if (at == Place::Spanning) {
            indexed.SpanningSlot = static_cast<int32_t>(g_index.Spanning.size());
            g_index.Spanning.push_back(entry);
        }
        indexed.At = at;
    }
    indexed.ItemRect = extent;
    indexed.IsBoardEdge = row.Kind == ItemKind::BoardEdge;

    Point padAt;
    const bool isPad = PadPositionOf(row, &padAt);
    if (isPad != indexed.IsPad || (isPad && !(padAt == indexed.PadAt))) {
        if (indexed.IsPad && IsPacked(entry, kPadPacked)) {
            Unpack(entry, kPadPacked, PointCell(indexed.PadAt));
        } else if (indexed.IsPad) {
            g_index.Pads.Remove(entry, PointCell(indexed.PadAt));
        }
        if (isPad) g_index.Pads.Add(entry, PointCell(padAt));
        indexed.IsPad = isPad;
        indexed.PadAt = padAt;
    }
}

// Every row again: the grid rows and pads packed, the changeable grids empty.
void Rebuild() {
    const int32_t highest = LayoutHighestUsed();
    g_index.Rows.assign(static_cast<size_t>(highest) + 1, IndexedRow{});
    g_index.Packed.assign(static_cast<size_t>(highest) + 1, 0);
    g_index.Rects.Clear(ChooseCellShift());
    g_index.Pads.Clear(kPadCellShift);
    g_index.Spanning.clear();
    std::vector<CellRow> gridRows;
    std::vector<CellRow> padRows;
    for (int32_t i = 1; i <= highest; ++i) {
        IndexedRow& indexed = g_index.Rows[static_cast<size_t>(i)];
        const LayoutEntry& row = LayoutEntryAt(i);
        indexed.ItemRect = SearchExtent(row);
        indexed.At = PlaceOf(row, indexed.ItemRect);
        indexed.IsBoardEdge = row.Kind == ItemKind::BoardEdge;
        if (indexed.At == Place::Grid) {
            g_index.Packed[static_cast<size_t>(i)] |= kRectPacked;
            gridRows.push_back(CellRow{i, indexed.ItemRect});
        } else if (indexed.At == Place::Spanning) {
            indexed.SpanningSlot = static_cast<int32_t>(g_index.Spanning.size());
            g_index.Spanning.push_back(i);
        }
        indexed.IsPad = PadPositionOf(row, &indexed.PadAt);
        if (indexed.IsPad) {
            g_index.Packed[static_cast<size_t>(i)] |= kPadPacked;
            padRows.push_back(CellRow{i, PointCell(indexed.PadAt)});
        }
    }
    g_index.PackedRects.Build(g_index.Rects.Shift, gridRows);
    g_index.PackedPads.Build(kPadCellShift, padRows);
    g_index.Unpacked = 0;
    g_index.PackedCount = gridRows.size() + padRows.size();
}

void BringUpToDate() {
    if (g_index.AllMarked) {
        Rebuild();
    } else {
        for (int32_t entry : g_index.MarkedList) {
            g_index.Marked[static_cast<size_t>(entry)] = 0;
            Refresh(entry);
        }
        // Once most rows have left the packed grids, packing them again is cheaper to search.
        if (g_index.Unpacked > g_index.PackedCount / kRebuildShareDivisor + kRebuildMinimumRows) Rebuild();
    }
    g_index.AllMarked = false;
    g_index.MarkedList.clear();
}

void EveryRow(std::vector<int32_t>* entries) {
    entries->clear();
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) entries->push_back(i);
}

// The grids and the spanning list hand out each row once, so putting them in order is all there is.
void Ascending(std::vector<int32_t>* entries) {
    std::sort(entries->begin(), entries->end());
}

}  // namespace

Rect SearchExtent(const LayoutEntry& row) {
    if (row.Kind == ItemKind::Free) return Rect{};
    // A group's rectangle is its component's label, all zero when it has none: no extent of its own.
    if (row.Kind == ItemKind::Group) return row.ItemRect;
    const Rect& r = row.ItemRect;
    return Rect{r.left, r.top, std::max(r.right, r.left + 1), std::max(r.bottom, r.top + 1)};
}

void MarkLayoutEntryChanged(int32_t index) {
    if (g_journal.On && index >= 1) g_journal.Rows.push_back(index);
    if (g_index.AllMarked || index < 1) return;
    const auto at = static_cast<size_t>(index);
    if (at >= g_index.Marked.size()) g_index.Marked.resize(std::max(at + 1, g_index.Marked.size() * 2), 0);
    if (g_index.Marked[at] != 0) return;
    g_index.Marked[at] = 1;
    g_index.MarkedList.push_back(index);
    if (g_index.MarkedList.size() > g_index.Rows.size() / kRebuildShareDivisor + kRebuildMinimumRows)
        MarkAllLayoutEntriesChanged();
}

void MarkAllLayoutEntriesChanged() {
    if (g_journal.On) g_journal.All = true;
    if (g_index.AllMarked) return;
    g_index.AllMarked = true;
    g_index.MarkedList.clear();
    std::fill(g_index.Marked.begin(), g_index.Marked.end(), uint8_t{0});
}

void FindEntriesMeetingRect(const Rect& rect, std::vector<int32_t>* entries) {
    if (g_index.Bypassed) return EveryRow(entries);
    BringUpToDate();
    entries->clear();
    if (!IsRectEmpty(rect)) {
        const auto meets = [&](const Rect& extent) { return Meets(extent, rect); };
        const auto take = [&](int32_t entry, const Rect&) { entries->push_back(entry); };
        g_index.PackedRects.ForEachOnce(rect, meets, take);
        g_index.Rects.ForEachOnce(rect, meets, take);
    }
    for (int32_t entry : g_index.Spanning) {
        const IndexedRow& indexed = g_index.Rows[static_cast<size_t>(entry)];
        if (indexed.IsBoardEdge || Meets(indexed.ItemRect, rect)) entries->push_back(entry);
    }
    Ascending(entries);
}

void FindEntriesMeetingRectAfter(const Rect& rect, int32_t after, std::vector<int32_t>* entries) {
    FindEntriesMeetingRect(rect, entries);
    entries->erase(entries->begin(), std::upper_bound(entries->begin(), entries->end(), after));
}

void FindEntriesAtPoint(Point point, std::vector<int32_t>* entries) {
    FindEntriesMeetingRect(Rect{point.x, point.y, point.x + 1, point.y + 1}, entries);
}

void FindPadEntriesNear(Point pointMils, int32_t reach, std::vector<int32_t>* entries) {
    if (g_index.Bypassed) return EveryRow(entries);
    BringUpToDate();
    entries->clear();
    const Rect around{pointMils.x - reach, pointMils.y - reach, pointMils.x + reach + 1,
                      pointMils.y + reach + 1};
    const auto within = [&](const Rect& at) {
        return at.left >= around.left && at.left < around.right && at.top >= around.top &&
               at.top < around.bottom;
    };
    const auto take = [&](int32_t entry, const Rect&) { entries->push_back(entry); };
    g_index.PackedPads.ForEachOnce(around, within, take);
    g_index.Pads.ForEachOnce(around, within, take);
    Ascending(entries);
}

void StartLayoutChangeJournal() {
    g_journal.On = true;
    g_journal.All = false;
    g_journal.Rows.clear();
}

void StopLayoutChangeJournal() {
    g_journal = ChangeJournal{};
}

bool TakeLayoutChanges(std::vector<int32_t>* entries) {
    entries->swap(g_journal.Rows);
    g_journal.Rows.clear();
    const bool known = !g_journal.All;
    g_journal.All = false;
    return known;
}

void SetEntryIndexBypassed(bool bypassed) {
    g_index.Bypassed = bypassed;
}

bool IsEntryIndexBypassed() {
    return g_index.Bypassed;
}
