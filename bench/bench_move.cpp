// Moving the selection on the generated boards of layout entries (large_board.h; 100,000 unless the
// second argument names another size). The figures
// are the cost of releasing a drag: the move of 1,000 selected items (40 whole components: one rescale
// of the whole layout), of 400 (16 components: the per-node trace updates), the same move followed by
// its undo, and the merge search that follows a drag of 999 items (every selected item against every
// entry of the table).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/large_board.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"

namespace {

// Selects every item of the first components, up to count items.
void SelectItems(int32_t count) {
    ClearSelection();
    for (int32_t entry = 1; entry <= count; ++entry) AddEntryToSelection(entry);
}

// One drag released: the undo step opens, the selection moves, and the next run moves it back.
void MoveSelection(benchmark::State& state) {
    BuildLargeBoardAtDefaultZoom();
    SelectItems(static_cast<int32_t>(state.range(0)));
    int32_t d = 25;
    for (auto _ : state) {
        ClearUndoList();
        MoveSelectedItems(d, d, kFalse);
        ClearDirtyRect();
        d = -d;
    }
    // An odd number of runs leaves the selection moved: put it back for the next benchmark.
    if (d < 0) {
        ClearUndoList();
        MoveSelectedItems(d, d, kFalse);
    }
    ClearUndoList();
    state.counters["entries"] = static_cast<double>(LayoutHighestUsed());
    state.counters["selected"] = static_cast<double>(Selection().LiveCount);
}

void MoveAndUndo(benchmark::State& state) {
    BuildLargeBoardAtDefaultZoom();
    SelectItems(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        ClearUndoList();
        MoveSelectedItems(25, 25, kFalse);
        Undo();
        ClearDirtyRect();
    }
    ClearUndoList();
    state.counters["entries"] = static_cast<double>(LayoutHighestUsed());
}

// Nothing touches the selected components from outside, so the search merges nothing and the board stays.
void MergeSearchAfterMove(benchmark::State& state) {
    BuildLargeBoardAtDefaultZoom(state.range(1));
    SelectItems(static_cast<int32_t>(state.range(0)));
    const int32_t entries = LayoutHighestUsed();
    for (auto _ : state) MergeSelectionWithTouchingItems(kTrue);
    if (LayoutHighestUsed() != entries || Selection().LiveCount != state.range(0))
        state.SkipWithError("the merge search changed the board");
    state.counters["entries"] = static_cast<double>(LayoutHighestUsed());
}

}  // namespace

BENCHMARK(MoveSelection)->Arg(1000)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveAndUndo)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeSearchAfterMove)
    ->ArgsProduct({{999}, {kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
