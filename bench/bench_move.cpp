// Moving the selection on the generated boards of layout entries (large_board.h; 100,000 unless the
// second argument names another size). The figures
// are the cost of releasing a drag: the move of 1,000 selected items (40 whole components: one rescale
// of the whole layout), of 400 (16 components: the per-node trace updates), the same move followed by
// its undo, the merge search that follows a drag of 999 items (every selected item against every
// entry of the table), and the merge of a drag that drops copies of the first components onto the
// components themselves (every copied corner merged into the one beneath it).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/large_board.h"
#include "tests/support/board_builder.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_pad.h"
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

// Long top-copper traces from the first corner of each of the first components to that of the
// component three rows and three columns further on: each one's rectangle spans some twenty
// components, so a merge search around it meets hundreds of rows. Their entries.
std::vector<int32_t> AddLongTraces(int32_t count, int64_t boardEntries) {
    const int32_t columns = (LargeBoardSize(static_cast<int32_t>(boardEntries)) - 300) / 280;
    const auto cornerOf = [](int32_t component) { return component * 25 + 9; };
    std::vector<int32_t> traces;
    for (int32_t n = 0; n < count; ++n) {
        traces.push_back(PlaceTrace(cornerOf(n), cornerOf(n + 3 * columns + 3), Layer::TopCopper, 10));
    }
    ClearDirtyRect();
    return traces;
}

// Pastes a copy of the selection away from the board and drags it back so that every copy lies on its
// original, as a drag of copies pasted in place and dropped back leaves them: the copies stay selected.
void DropCopiesOntoOriginals() {
    CopySelectionToClipboard();
    PasteClipboardIntoLayout(2 * kLargeBoardSize, 2 * kLargeBoardSize);
    const PadRecord& original = PadRecordAt(LayoutEntryAt(1).RecordIndex);
    const PadRecord& copy = PadRecordAt(LayoutEntryAt(GetPastedEntryIndex(1)).RecordIndex);
    MoveSelectedItems(original.X - copy.X, original.Y - copy.Y, kFalse);
    ClearDirtyRect();
}

// The copies of range(0) items (whole components) and 16 long traces from them dropped onto their
// originals on a board of range(1) entries where range(2) earlier copies already lie on the same
// items, pasted in place: each dropped node and trace touches every copy beneath it, and each long
// trace the hundreds of rows its rectangle spans. The merge after the drop is timed; the undo of
// the paste, move and merges is not.
void MergeCopiesDroppedOntoOriginals(benchmark::State& state) {
    BuildLargeBoardAtDefaultZoom(state.range(1));
    const auto selected = static_cast<int32_t>(state.range(0));
    const std::vector<int32_t> longTraces = AddLongTraces(16, state.range(1));
    const auto select = [&] {
        SelectItems(selected);
        for (const int32_t trace : longTraces) AddEntryToSelection(trace);
    };
    for (int64_t copy = 0; copy < state.range(2); ++copy) {
        select();
        DropCopiesOntoOriginals();
    }
    ClearUndoList();
    ClearClipboard();
    const int32_t entries = LayoutHighestUsed();
    int32_t merged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearUndoList();
        select();
        DropCopiesOntoOriginals();
        const int32_t before = Selection().LiveCount;
        state.ResumeTiming();
        MergeSelectionWithTouchingItems(kTrue);
        state.PauseTiming();
        merged = before - Selection().LiveCount;
        Undo();
        ClearUndoList();
        ClearClipboard();
        ClearDirtyRect();
        state.ResumeTiming();
    }
    if (LayoutHighestUsed() != entries) state.SkipWithError("the undo did not give the board back");
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["selected"] = static_cast<double>(selected + 16);
    state.counters["merged"] = static_cast<double>(merged);
    // The next benchmark starts from the generated board again.
    ClearSelection();
    BuildLargeBoard(static_cast<int32_t>(state.range(1)));
    ClearDirtyRect();
}

}  // namespace

BENCHMARK(MoveSelection)->Arg(1000)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveAndUndo)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeSearchAfterMove)
    ->ArgsProduct({{999}, {kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MergeCopiesDroppedOntoOriginals)
    ->ArgsProduct({{500}, {32400, kLargeBoardEntries}, {0, 8}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
