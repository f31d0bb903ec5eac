// Hit testing on the generated boards of 10,000, 100,000 and 1,000,000 layout entries (large_board.h):
// the cost of a mouse press, of the trace tool's pad search and of a rubber band on a large board.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/large_board.h"
#include "layout_document/document_tables.h"
#include "layout_document/entry_index.h"
#include "layout_document/hit_testing.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

namespace {

constexpr int32_t kPoints = 4096;

// Builds the board of that many entries at zoom 0.15, once for each size in a row of benchmarks.
void BuildBoard(int64_t entries) {
    static int64_t built = 0;
    if (built == entries) return;
    built = entries;
    ResetViewTransform();
    View().Zoom = 0.15f;
    InitLayoutDocumentTables();
    UpdateEdgeHandleSize();
    UpdateCornerMarkerSize();
    CreateTracePens();
    BuildLargeBoard(static_cast<int32_t>(entries));
    // The first search after the board is built brings the spatial index up to date (timed on its own
    // below).
    std::vector<int32_t> rows;
    FindEntriesAtPoint({0, 0}, &rows);
}

// Random canvas points over the board, the same in every run.
std::vector<Point> Points(int64_t entries) {
    std::vector<Point> points;
    std::mt19937 random(12345);
    const int32_t extent = MilsToPixels(LargeBoardSize(static_cast<int32_t>(entries)));
    std::uniform_int_distribution<int32_t> coordinate(0, extent);
    for (int32_t i = 0; i < kPoints; ++i) points.push_back({coordinate(random), coordinate(random)});
    return points;
}

void BoardSizes(benchmark::internal::Benchmark* b) {
    for (int32_t entries : {kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}) b->Arg(entries);
}

constexpr ShownLayers kShown{kTrue, kTrue, kTrue, kFalse, kFalse, kFalse, kTrue};

void BM_FindLayoutItemAtPoint(benchmark::State& state) {
    BuildBoard(state.range(0));
    const auto points = Points(state.range(0));
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        int32_t entry = 0;
        found += FindLayoutItemAtPoint(points[i++ % points.size()], kShown,
                                       static_cast<int16_t>(state.range(1)), &entry) != 0;
        benchmark::DoNotOptimize(entry);
    }
    state.counters["entries"] = LayoutHighestUsed();
    state.counters["hit_ratio"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindLayoutItemAtPoint)
    ->ArgsProduct({{kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries},
                   {HitPlaneMode::Normal, HitPlaneMode::Hidden}})
    ->Unit(benchmark::kMicrosecond);

void BM_FindTraceAtPoint(benchmark::State& state) {
    BuildBoard(state.range(0));
    const auto points = Points(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        int32_t entry = 0;
        FindTraceAtPoint(points[i++ % points.size()], kTrue, kTrue, &entry);
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_FindTraceAtPoint)->Apply(BoardSizes)->Unit(benchmark::kMicrosecond);

void BM_FindNearestPad(benchmark::State& state) {
    BuildBoard(state.range(0));
    const auto points = Points(state.range(0));
    const double zoom = View().Zoom;
    size_t i = 0;
    for (auto _ : state) {
        const Point p = points[i++ % points.size()];
        int32_t entry = 0;
        FindNearestPad({static_cast<int32_t>(p.x / zoom), static_cast<int32_t>(p.y / zoom)}, Layer::TopCopper,
                       &entry);
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_FindNearestPad)->Apply(BoardSizes)->Unit(benchmark::kMicrosecond);

// A rubber band of 60 by 60 pixels (about three components at zoom 0.15); the selection is cleared
// outside the timing.
void BM_SelectLayoutItemsInRect(benchmark::State& state) {
    BuildBoard(state.range(0));
    const auto points = Points(state.range(0));
    size_t i = 0;
    int64_t selected = 0;
    for (auto _ : state) {
        const Point p = points[i++ % points.size()];
        SelectLayoutItemsInRect({p.x, p.y, p.x + 60, p.y + 60}, kShown, kFalse);
        state.PauseTiming();
        selected += Selection().LiveCount;
        ClearSelection();
        state.ResumeTiming();
    }
    state.counters["selected_per_band"] =
        static_cast<double>(selected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelectLayoutItemsInRect)->Apply(BoardSizes)->Unit(benchmark::kMicrosecond);

// The spatial index built again from every row, as the first search after a read, a clear or a
// rescale of the whole layout does.
void BM_RebuildEntryIndex(benchmark::State& state) {
    BuildBoard(state.range(0));
    std::vector<int32_t> rows;
    for (auto _ : state) {
        MarkAllLayoutEntriesChanged();
        FindEntriesAtPoint({0, 0}, &rows);
    }
}
BENCHMARK(BM_RebuildEntryIndex)->Apply(BoardSizes)->Unit(benchmark::kMillisecond);

}  // namespace
