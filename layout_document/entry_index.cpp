#include "layout_document/entry_index.h"

#include <algorithm>
#include <unordered_map>

#include "layout_document/dirty_rect.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"

namespace {

// A row spanning more cells than this (a plane, the outline's handles, a long line at a high zoom)
// is kept in the list every search looks at instead.
constexpr int64_t kMaxCellsPerRow = 16;
// The cell side of the pad grid, in mils (a power of two).
constexpr int kPadCellShift = 6;
// Past this share of the rows marked, one rebuild costs less than the updates.
constexpr size_t kRebuildShareDivisor = 2;

enum class Place : uint8_t { None, Grid, Spanning };

struct IndexedRow {
    Rect ItemRect;
    Place At = Place::None;
    bool IsPad = false;
    Point PadAt;
    int32_t SpanningSlot = -1;
};

// A row listed in a cell with its rectangle, so that a search reads the rows' rectangles from the
// cells it visits rather than from the table.
struct CellRow {
    int32_t Entry;
    Rect Extent;
};

// Cells of 2^shift units, each listing the rows that reach into it, in no order.
struct Grid {
    int Shift = 4;
    std::unordered_map<uint64_t, std::vector<CellRow>> Cells;

    static uint64_t Key(int32_t cx, int32_t cy) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    // The cells a non-empty rectangle reaches (right and bottom edges outside).
    void Range(const Rect& r, int32_t* cx0, int32_t* cy0, int32_t* cx1, int32_t* cy1) const {
        *cx0 = r.left >> Shift;
        *cy0 = r.top >> Shift;
        *cx1 = (r.right - 1) >> Shift;
        *cy1 = (r.bottom - 1) >> Shift;
    }
    int64_t CellCount(const Rect& r) const {
        int32_t cx0, cy0, cx1, cy1;
        Range(r, &cx0, &cy0, &cx1, &cy1);
        return (static_cast<int64_t>(cx1) - cx0 + 1) * (static_cast<int64_t>(cy1) - cy0 + 1);
    }
    void Add(int32_t entry, const Rect& r) {
        int32_t cx0, cy0, cx1, cy1;
        Range(r, &cx0, &cy0, &cx1, &cy1);
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx) Cells[Key(cx, cy)].push_back(CellRow{entry, r});
    }
    void Remove(int32_t entry, const Rect& r) {
        int32_t cx0, cy0, cx1, cy1;
        Range(r, &cx0, &cy0, &cx1, &cy1);
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                const auto cell = Cells.find(Key(cx, cy));
                if (cell == Cells.end()) continue;
                std::vector<CellRow>& rows = cell->second;
                const auto at =
                    std::find_if(rows.begin(), rows.end(), [&](const CellRow& row) { return row.Entry == entry; });
                if (at != rows.end()) {
                    *at = rows.back();
                    rows.pop_back();
                }
                if (rows.empty()) Cells.erase(cell);
            }
        }
    }
    // Calls visit(entry, extent) for every row listed in a cell the rectangle reaches; a row may come
    // more than once.
    template <typename Visit>
    void ForEachNear(const Rect& r, Visit visit) const {
        int32_t cx0, cy0, cx1, cy1;
        Range(r, &cx0, &cy0, &cx1, &cy1);
        const int64_t span = (static_cast<int64_t>(cx1) - cx0 + 1) * (static_cast<int64_t>(cy1) - cy0 + 1);
        if (span > static_cast<int64_t>(Cells.size())) {
            for (const auto& [key, rows] : Cells) {
                const auto cx = static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
                const auto cy = static_cast<int32_t>(static_cast<uint32_t>(key));
                if (cx < cx0 || cx > cx1 || cy < cy0 || cy > cy1) continue;
                for (const CellRow& row : rows) visit(row.Entry, row.Extent);
            }
            return;
        }
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                const auto cell = Cells.find(Key(cx, cy));
                if (cell == Cells.end()) continue;
                for (const CellRow& row : cell->second) visit(row.Entry, row.Extent);
            }
        }
    }
    void Clear(int shift) {
        Shift = shift;
        Cells.clear();
    }
};

struct EntryIndex {
    std::vector<IndexedRow> Rows;  // by row index
    Grid Rects;
    Grid Pads;
    std::vector<int32_t> Spanning;  // rows every rectangle search looks at
    std::vector<uint8_t> Marked;
    std::vector<int32_t> MarkedList;
    bool AllMarked = true;
    bool Bypassed = false;
};

EntryIndex g_index;

bool Meets(const Rect& a, const Rect& b) {
    return !IsRectEmpty(IntersectRects(a, b));
}

// A cell about twice the size of a typical row, from a sample of the rows in use.
int ChooseCellShift() {
    std::vector<int32_t> sizes;
    const int32_t highest = LayoutHighestUsed();
    const int32_t step = std::max(1, highest / 4096);
    for (int32_t i = 1; i <= highest; i += step) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind == ItemKind::Free || IsRectEmpty(row.ItemRect)) continue;
        sizes.push_back(std::max(row.ItemRect.right - row.ItemRect.left, row.ItemRect.bottom - row.ItemRect.top));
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

// Brings one row of the index up to the table.
void Refresh(int32_t entry) {
    if (static_cast<size_t>(entry) >= g_index.Rows.size()) g_index.Rows.resize(static_cast<size_t>(entry) + 1);
    IndexedRow& indexed = g_index.Rows[static_cast<size_t>(entry)];
    const LayoutEntry& row = LayoutEntryAt(entry);
    const bool inUse = row.Kind != ItemKind::Free;

    Place at = Place::None;
    if (inUse && row.Kind == ItemKind::BoardEdge) {
        at = Place::Spanning;
    } else if (inUse && !IsRectEmpty(row.ItemRect)) {
        at = g_index.Rects.CellCount(row.ItemRect) > kMaxCellsPerRow ? Place::Spanning : Place::Grid;
    }
    const bool sameRect = indexed.ItemRect.left == row.ItemRect.left && indexed.ItemRect.top == row.ItemRect.top &&
                          indexed.ItemRect.right == row.ItemRect.right &&
                          indexed.ItemRect.bottom == row.ItemRect.bottom;
    if (at != indexed.At || (at != Place::None && !sameRect)) {
        if (indexed.At == Place::Grid) g_index.Rects.Remove(entry, indexed.ItemRect);
        if (indexed.At == Place::Spanning) RemoveSpanning(indexed);
        if (at == Place::Grid) g_index.Rects.Add(entry, row.ItemRect);
        if (at == Place::Spanning) {
            indexed.SpanningSlot = static_cast<int32_t>(g_index.Spanning.size());
            g_index.Spanning.push_back(entry);
        }
        indexed.At = at;
    }
    indexed.ItemRect = row.ItemRect;

    const bool isPad = inUse && row.Kind == ItemKind::Pad && IsPadRecordInUse(row.RecordIndex);
    Point padAt;
    if (isPad) padAt = Point{PadRecordAt(row.RecordIndex).X, PadRecordAt(row.RecordIndex).Y};
    if (isPad != indexed.IsPad || (isPad && !(padAt == indexed.PadAt))) {
        if (indexed.IsPad) g_index.Pads.Remove(entry, Rect{indexed.PadAt.x, indexed.PadAt.y, indexed.PadAt.x + 1, indexed.PadAt.y + 1});
        if (isPad) g_index.Pads.Add(entry, Rect{padAt.x, padAt.y, padAt.x + 1, padAt.y + 1});
        indexed.IsPad = isPad;
        indexed.PadAt = padAt;
    }
}

void Rebuild() {
    g_index.Rows.assign(static_cast<size_t>(LayoutHighestUsed()) + 1, IndexedRow{});
    g_index.Rects.Clear(ChooseCellShift());
    g_index.Pads.Clear(kPadCellShift);
    g_index.Rects.Cells.reserve(static_cast<size_t>(LayoutHighestUsed()));
    g_index.Pads.Cells.reserve(static_cast<size_t>(LayoutHighestUsed()) / 4);
    g_index.Spanning.clear();
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) Refresh(i);
}

void BringUpToDate() {
    if (g_index.AllMarked) {
        Rebuild();
    } else {
        for (int32_t entry : g_index.MarkedList) {
            g_index.Marked[static_cast<size_t>(entry)] = 0;
            Refresh(entry);
        }
    }
    g_index.AllMarked = false;
    g_index.MarkedList.clear();
}

void EveryRow(std::vector<int32_t>* entries) {
    entries->clear();
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) entries->push_back(i);
}

void SortUnique(std::vector<int32_t>* entries) {
    std::sort(entries->begin(), entries->end());
    entries->erase(std::unique(entries->begin(), entries->end()), entries->end());
}

}  // namespace

void MarkLayoutEntryChanged(int32_t index) {
    if (g_index.AllMarked || index < 1) return;
    const auto at = static_cast<size_t>(index);
    if (at >= g_index.Marked.size()) g_index.Marked.resize(std::max(at + 1, g_index.Marked.size() * 2), 0);
    if (g_index.Marked[at] != 0) return;
    g_index.Marked[at] = 1;
    g_index.MarkedList.push_back(index);
    if (g_index.MarkedList.size() > g_index.Rows.size() / kRebuildShareDivisor + 1024) MarkAllLayoutEntriesChanged();
}

void MarkAllLayoutEntriesChanged() {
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
        g_index.Rects.ForEachNear(rect, [&](int32_t entry, const Rect& extent) {
            if (Meets(extent, rect)) entries->push_back(entry);
        });
    }
    for (int32_t entry : g_index.Spanning) {
        const IndexedRow& indexed = g_index.Rows[static_cast<size_t>(entry)];
        if (LayoutEntryAt(entry).Kind == ItemKind::BoardEdge || Meets(indexed.ItemRect, rect))
            entries->push_back(entry);
    }
    SortUnique(entries);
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
    const Rect around{pointMils.x - reach, pointMils.y - reach, pointMils.x + reach + 1, pointMils.y + reach + 1};
    g_index.Pads.ForEachNear(around, [&](int32_t entry, const Rect& at) {
        if (at.left >= around.left && at.left < around.right && at.top >= around.top && at.top < around.bottom)
            entries->push_back(entry);
    });
    std::sort(entries->begin(), entries->end());
}

void SetEntryIndexBypassed(bool bypassed) {
    g_index.Bypassed = bypassed;
}

bool IsEntryIndexBypassed() {
    return g_index.Bypassed;
}
