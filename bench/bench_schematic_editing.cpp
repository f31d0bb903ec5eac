// A Wiremill sheet of 100,000 entries (pins, corners and the wires between them, texts): finding the
// item under a point, and moving 1,000 selected items (the whole-sheet rescale path).
#include <benchmark/benchmark.h>

#include "layout_document/undo.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace {

using namespace wiremill;

// 25,000 rows of four entries: a pin, a corner, the wire between them and a text.
void BuildLargeSheet() {
    sheet_builder::ResetTestSheet(0.1f);
    for (int32_t i = 0; i < 25000; ++i) {
        const int32_t x = (i % 250) * 400;
        const int32_t y = (i / 250) * 400;
        const int32_t pin = sheet_builder::AddTestPin(x, y);
        const int32_t corner = sheet_builder::AddTestCorner(x + 200, y);
        sheet_builder::AddTestWire(pin, corner);
        sheet_builder::AddTestText(x, y + 200, "T");
    }
    ClearUndoList();
}

void BM_FindItemAtPoint(benchmark::State& state) {
    BuildLargeSheet();
    int32_t slot = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindLayoutItemAtPoint({5000, 5000}, &slot));
    }
}
BENCHMARK(BM_FindItemAtPoint)->Unit(benchmark::kMillisecond);

void BM_MoveThousandSelected(benchmark::State& state) {
    BuildLargeSheet();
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
