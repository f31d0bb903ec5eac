// A Wiremill sheet of 10,000 or 100,000 entries (pins, corners and the wires between them, texts): the
// searches at a point or over a rectangle (the item under the pointer, the wire under it, the nearest
// pin, the rubber band, the node placed over another), a sheet switch, a paste of many items, and
// moving 1,000 selected items (the whole-sheet rescale path).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "layout_document/internal_clipboard.h"
#include "layout_document/undo.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "sheet_builder.h"

namespace {

using namespace wiremill;

constexpr int32_t kPitch = 400;  // mils between blocks
constexpr float kZoom = 0.1f;

int32_t ColumnsFor(int32_t entries) {
    return std::max(1, static_cast<int32_t>(std::sqrt(entries / 4.0)));
}

// Blocks of four entries on a square grid: a pin, a corner, the wire between them and a text.
void AddBlocks(int32_t entries) {
    const int32_t columns = ColumnsFor(entries);
    for (int32_t i = 0; i < entries / 4; ++i) {
        const int32_t x = (i % columns) * kPitch;
        const int32_t y = (i / columns) * kPitch;
        const int32_t pin = sheet_builder::AddTestPin(x, y);
        const int32_t corner = sheet_builder::AddTestCorner(x + 200, y);
        sheet_builder::AddTestWire(pin, corner);
        sheet_builder::AddTestText(x, y + 200, "T");
    }
    ClearUndoList();
}

void BuildLargeSheet(int32_t entries) {
    sheet_builder::ResetTestSheet(kZoom);
    AddBlocks(entries);
}

// Points spread over the sheet in mils, on and between the items, the same for every size relative
// to the sheet.
std::vector<gdi::Point> SpreadPoints(int32_t entries) {
    const int32_t columns = ColumnsFor(entries);
    const int32_t rows = entries / 4 / columns;
    std::vector<gdi::Point> points;
    uint32_t seed = 12345;
    for (int i = 0; i < 256; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t bx = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(columns));
        seed = seed * 1103515245u + 12345u;
        const int32_t by = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(std::max(1, rows)));
        const int32_t dx = (i % 4) * 60;
        const int32_t dy = (i / 4 % 4) * 60;
        points.push_back({bx * kPitch + dx, by * kPitch + dy});
    }
    return points;
}

gdi::Point Canvas(gdi::Point mils) {
    return {static_cast<int32_t>(std::lround(mils.x * kZoom)), static_cast<int32_t>(std::lround(mils.y * kZoom))};
}

void BM_FindItemAtPoint(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    BuildLargeSheet(entries);
    const std::vector<gdi::Point> points = SpreadPoints(entries);
    int32_t slot = 0;
    size_t n = 0;
    int64_t found = 0;
    for (auto _ : state) found += FindLayoutItemAtPoint(Canvas(points[n++ % points.size()]), &slot) != 0 ? 1 : 0;
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindItemAtPoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first search after every row changed (a rescale, a sheet read): the index built anew.
void BM_FirstSearchAfterRescale(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    BuildLargeSheet(entries);
    int32_t slot = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sheet_builder::RescaleTestSheet();
        state.ResumeTiming();
        benchmark::DoNotOptimize(FindLayoutItemAtPoint({20, 20}, &slot));
    }
}
BENCHMARK(BM_FirstSearchAfterRescale)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindWireAtPoint(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    BuildLargeSheet(entries);
    const std::vector<gdi::Point> points = SpreadPoints(entries);
    int32_t slot = 0;
    size_t n = 0;
    int64_t found = 0;
    for (auto _ : state) found += FindTraceAtPoint(Canvas(points[n++ % points.size()]), &slot) != 0 ? 1 : 0;
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindWireAtPoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FindNearestPin(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    BuildLargeSheet(entries);
    const std::vector<gdi::Point> points = SpreadPoints(entries);
    int32_t slot = 0;
    size_t n = 0;
    int64_t found = 0;
    for (auto _ : state) found += FindNearestPad(points[n++ % points.size()], &slot) != 0 ? 1 : 0;
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindNearestPin)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A rubber band of about two blocks square, and the selection it made cleared again.
void BM_RubberBandSelect(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    BuildLargeSheet(entries);
    const std::vector<gdi::Point> points = SpreadPoints(entries);
    size_t n = 0;
    int64_t selected = 0;
    for (auto _ : state) {
        const gdi::Point p = Canvas(points[n++ % points.size()]);
        SelectLayoutItemsInRect({p.x, p.y, p.x + 80, p.y + 80});
        selected += wiremill::Selection().LiveCount;
        wiremill::ClearSelection();
    }
    state.counters["selected"] = static_cast<double>(selected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RubberBandSelect)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A corner placed over a pin is connected to it (the search for the node under a new one).
void BM_ConnectNodeUnderIt(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    BuildLargeSheet(entries);
    const int32_t corner = sheet_builder::AddTestCorner(kPitch + 150, kPitch + 150);
    ClearUndoList();
    for (auto _ : state) {
        ConnectItemToItemUnderIt(corner);
    }
}
BENCHMARK(BM_ConnectNodeUnderIt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Two sheets of the size each; one switch there and back, with the item under a point found on
// arrival (the first search on a sheet made live).
void BM_SwitchSheet(benchmark::State& state) {
    const auto entries = static_cast<int32_t>(state.range(0));
    sheet_builder::ResetTestSheet(kZoom);
    InitSheetBank();
    AddNewSheet("Sheet1");
    AddBlocks(entries);
    AddNewSheet("Sheet2");
    AddBlocks(entries);
    int32_t slot = 0;
    for (auto _ : state) {
        SwitchToSheet("Sheet1");
        benchmark::DoNotOptimize(FindLayoutItemAtPoint({20, 20}, &slot));
        SwitchToSheet("Sheet2");
        benchmark::DoNotOptimize(FindLayoutItemAtPoint({20, 20}, &slot));
    }
    InitSheetBank();
}
BENCHMARK(BM_SwitchSheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Pasting a copy of the given number of entries (whole blocks) onto a sheet of 10,000.
void BM_PasteMany(benchmark::State& state) {
    const auto pasted = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BuildLargeSheet(10000);
        ClearClipboard();
        for (int32_t slot = 1; slot <= pasted; ++slot) wiremill::AddEntryToSelection(slot);
        wiremill::CopySelectionToClipboard();
        state.ResumeTiming();
        wiremill::PasteClipboardIntoLayout(50000, 50000);
    }
    ClearClipboard();
}
BENCHMARK(BM_PasteMany)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MoveThousandSelected(benchmark::State& state) {
    BuildLargeSheet(100000);
    for (int32_t slot = 1; slot <= 1000; ++slot) wiremill::AddEntryToSelection(slot);
    for (auto _ : state) {
        MoveSelectedItems(100, 0, kFalse);
        state.PauseTiming();
        ClearUndoList();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveThousandSelected)->Unit(benchmark::kMillisecond);

}  // namespace
