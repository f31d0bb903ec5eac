// The uniform grids behind the spatial indexes of the layout table and of a schematic sheet: a
// changeable grid of cells in a hash table, and a packed one built at once from every row, whose cells
// wrap round a table of buckets laid side by side in one array. A row listed in several cells is
// handed out by one of them only, so a search needs no de-duplicating. Plain values; no state.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace cell_grids {

using gdi::Rect;

// A row listed in a cell with its rectangle, so that a search reads the rows' rectangles from the
// cells it visits rather than from the table.
struct CellRow {
    int32_t Entry;
    Rect Extent;
};

// The cell of a row's rectangle that reports it to a search: the cell holding the top left corner
// of the part the row and the searched rectangle have in common. A row listed in several cells is so
// handed out once, without sorting out repeats.
inline bool IsReportingCell(const Rect& extent, const Rect& r, int shift, int32_t cx, int32_t cy) {
    return (std::max(extent.left, r.left) >> shift) == cx && (std::max(extent.top, r.top) >> shift) == cy;
}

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
                const auto at = std::find_if(rows.begin(), rows.end(),
                                             [&](const CellRow& row) { return row.Entry == entry; });
                if (at != rows.end()) {
                    *at = rows.back();
                    rows.pop_back();
                }
                if (rows.empty()) Cells.erase(cell);
            }
        }
    }
    // Calls visit(entry, extent) once for every listed row whose extent passes keep(extent), from
    // the row's reporting cell for the rectangle.
    template <typename Keep, typename Visit>
    void ForEachOnce(const Rect& r, Keep keep, Visit visit) const {
        if (Cells.empty()) return;
        int32_t cx0, cy0, cx1, cy1;
        Range(r, &cx0, &cy0, &cx1, &cy1);
        const auto visitCell = [&](int32_t cx, int32_t cy, const std::vector<CellRow>& rows) {
            for (const CellRow& row : rows) {
                if (keep(row.Extent) && IsReportingCell(row.Extent, r, Shift, cx, cy))
                    visit(row.Entry, row.Extent);
            }
        };
        const int64_t span = (static_cast<int64_t>(cx1) - cx0 + 1) * (static_cast<int64_t>(cy1) - cy0 + 1);
        if (span > static_cast<int64_t>(Cells.size())) {
            for (const auto& [key, rows] : Cells) {
                const auto cx = static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
                const auto cy = static_cast<int32_t>(static_cast<uint32_t>(key));
                if (cx < cx0 || cx > cx1 || cy < cy0 || cy > cy1) continue;
                visitCell(cx, cy, rows);
            }
            return;
        }
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                const auto cell = Cells.find(Key(cx, cy));
                if (cell != Cells.end()) visitCell(cx, cy, cell->second);
            }
        }
    }
    void Clear(int shift) {
        Shift = shift;
        Cells.clear();
    }
};

// The rows as the last rebuild found them, packed by cell into one array. The cells wrap round a
// Width x Height table of buckets (powers of two, sized to the rows' extent where that stays small),
// so that the cells of one row of a search lie side by side in memory; cells sharing a bucket only add
// rows that the test of the rectangle drops. A row changed since the rebuild has its places in the
// array blanked (Entry 0) and lives in the changeable grid.
struct PackedGrid {
    // No row spans more cells than this on either axis (kMaxCellsPerRow), so no two cells of one row
    // share a bucket.
    static constexpr uint32_t kMinimumSide = 32;

    int Shift = 4;
    uint32_t WidthMask = 0;
    uint32_t HeightMask = 0;
    int WidthShift = 0;
    std::vector<uint32_t> Start;  // the rows of bucket b: Rows[Start[b]] to Rows[Start[b + 1] - 1]
    std::vector<CellRow> Rows;

    uint32_t Bucket(int32_t cx, int32_t cy) const {
        return ((static_cast<uint32_t>(cy) & HeightMask) << WidthShift) |
               (static_cast<uint32_t>(cx) & WidthMask);
    }
    uint32_t BucketCount() const { return static_cast<uint32_t>(Start.size()) - 1; }
    template <typename Each>
    void ForEachCell(const Rect& r, Each each) const {
        const int32_t cx0 = r.left >> Shift, cy0 = r.top >> Shift;
        const int32_t cx1 = (r.right - 1) >> Shift, cy1 = (r.bottom - 1) >> Shift;
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx) each(Bucket(cx, cy));
    }
    void Build(int shift, const std::vector<CellRow>& rows) {
        Shift = shift;
        int64_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Rect& r = rows[i].Extent;
            const int64_t left = r.left >> shift, top = r.top >> shift;
            const int64_t right = (r.right - 1) >> shift, bottom = (r.bottom - 1) >> shift;
            cx0 = i == 0 ? left : std::min(cx0, left);
            cy0 = i == 0 ? top : std::min(cy0, top);
            cx1 = i == 0 ? right : std::max(cx1, right);
            cy1 = i == 0 ? bottom : std::max(cy1, bottom);
        }
        // Buckets for every cell of the extent, at most about four for each listed row.
        uint64_t width = kMinimumSide, height = kMinimumSide;
        while (width < static_cast<uint64_t>(cx1 - cx0 + 1) && width < (uint64_t{1} << 20)) width *= 2;
        while (height < static_cast<uint64_t>(cy1 - cy0 + 1) && height < (uint64_t{1} << 20)) height *= 2;
        const uint64_t most = std::max<uint64_t>(4 * static_cast<uint64_t>(rows.size()), 1024);
        while (width * height > most && (width > kMinimumSide || height > kMinimumSide)) {
            if (width >= height && width > kMinimumSide) {
                width /= 2;
            } else {
                height /= 2;
            }
        }
        WidthMask = static_cast<uint32_t>(width - 1);
        HeightMask = static_cast<uint32_t>(height - 1);
        WidthShift = std::countr_zero(static_cast<uint32_t>(width));
        const auto buckets = static_cast<uint32_t>(width * height);
        Start.assign(static_cast<size_t>(buckets) + 1, 0);
        for (const CellRow& row : rows) ForEachCell(row.Extent, [&](uint32_t b) { ++Start[b + 1]; });
        for (uint32_t b = 0; b < buckets; ++b) Start[b + 1] += Start[b];
        Rows.resize(Start[buckets]);
        std::vector<uint32_t> next(Start.begin(), Start.end() - 1);
        for (const CellRow& row : rows) ForEachCell(row.Extent, [&](uint32_t b) { Rows[next[b]++] = row; });
    }
    // Blanks the row's places, listed with that extent.
    void Blank(int32_t entry, const Rect& extent) {
        ForEachCell(extent, [&](uint32_t b) {
            for (uint32_t i = Start[b]; i < Start[b + 1]; ++i) {
                if (Rows[i].Entry == entry) {
                    Rows[i].Entry = 0;
                    return;
                }
            }
        });
    }
    // Calls visit(entry, extent) for every listed row in a bucket of a cell the rectangle reaches
    // whose extent passes keep(extent) and whose reporting cell for the rectangle is that cell: each
    // row once.
    template <typename Keep, typename Visit>
    void ForEachOnce(const Rect& r, Keep keep, Visit visit) const {
        if (Rows.empty()) return;
        const int32_t cx0 = r.left >> Shift, cy0 = r.top >> Shift;
        const int32_t cx1 = (r.right - 1) >> Shift, cy1 = (r.bottom - 1) >> Shift;
        const int64_t span = (static_cast<int64_t>(cx1) - cx0 + 1) * (static_cast<int64_t>(cy1) - cy0 + 1);
        if (span > static_cast<int64_t>(BucketCount())) {
            // Each bucket once: a row is reported from the bucket of its reporting cell.
            for (uint32_t b = 0; b < BucketCount(); ++b) {
                for (uint32_t i = Start[b]; i < Start[b + 1]; ++i) {
                    const CellRow& row = Rows[i];
                    if (row.Entry == 0 || !keep(row.Extent)) continue;
                    if (Bucket(std::max(row.Extent.left, r.left) >> Shift,
                               std::max(row.Extent.top, r.top) >> Shift) == b)
                        visit(row.Entry, row.Extent);
                }
            }
            return;
        }
        // The cells of one row of the search lie side by side (unless they wrap round): ask for
        // every such run at once before walking them.
        if (cx1 - cx0 < static_cast<int32_t>(WidthMask)) {
            for (int32_t cy = cy0; cy <= cy1; ++cy) __builtin_prefetch(&Start[Bucket(cx0, cy)]);
            for (int32_t cy = cy0; cy <= cy1; ++cy) {
                const uint32_t first = Bucket(cx0, cy), last = Bucket(cx1, cy);
                if (first > last) continue;
                for (uint32_t i = Start[first]; i < Start[last + 1]; i += 3) __builtin_prefetch(&Rows[i]);
            }
        }
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                const uint32_t b = Bucket(cx, cy);
                for (uint32_t i = Start[b]; i < Start[b + 1]; ++i) {
                    const CellRow& row = Rows[i];
                    if (row.Entry != 0 && keep(row.Extent) && IsReportingCell(row.Extent, r, Shift, cx, cy))
                        visit(row.Entry, row.Extent);
                }
            }
        }
    }
};

}  // namespace cell_grids
