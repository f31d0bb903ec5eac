// The Edit commands on a selection of every item of the generated board (large_board.h), at the board
// size the last argument names: delete, move, rotate, flip, paste, group and ungroup, and the undo of
// each. What a command changes is put back outside the timing (by its undo, or for the undo figures by
// running the command again), so every run starts from the same board with everything selected.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/large_board.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/grouping.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"

namespace {

// Everything selected, as a band around the whole board selects it: every item with its group.
void SelectEverything() {
    ClearSelection();
    const int32_t highest = LayoutHighestUsed();
    for (int32_t entry = 1; entry <= highest; ++entry) {
        if (IsLayoutEntryInUse(entry)) SelectEntryWithGroup(entry);
    }
    ClearDirtyRect();
}

void ForEachEntryOfKind(int16_t kind, void (*f)(int32_t entry)) {
    const int32_t highest = LayoutHighestUsed();
    for (int32_t entry = 1; entry <= highest; ++entry) {
        if (LayoutEntryAt(entry).Kind == kind) f(entry);
    }
}

// Everything but the outline's markers, which grouping leaves out (and the Edit menu's Group refuses):
// what the group commands work on.
void SelectEverythingButTheOutline() {
    SelectEverything();
    ForEachEntryOfKind(ItemKind::BoardEdge, RemoveEntryFromSelection);
    ClearDirtyRect();
}

// The board of the benchmark's size with everything selected and an empty undo list.
void Prepare(benchmark::State& state) {
    BuildLargeBoardAtDefaultZoom(state.range(0));
    ClearUndoList();
    SelectEverything();
}

void Finish(benchmark::State& state) {
    ClearUndoList();
    ClearDirtyRect();
    state.counters["entries"] = static_cast<double>(LayoutHighestUsed());
}

// The first command on a board also grows the record arrays and the undo list to the command's size
// and builds the spatial index, which every later round reuses. One round runs untimed first, so that
// the figure is always the rounds after it: otherwise it was that first round alone whenever it outlasted
// the minimum time (the large board) and the later rounds otherwise (the small one).
template <class Round>
void WarmUp(Round round, void (*select)()) {
    round();
    ClearUndoList();
    ClearDirtyRect();
    select();
}

// Runs command timed and restore untimed, each iteration starting with everything selected.
template <class Command, class Restore>
void TimeCommand(benchmark::State& state, Command command, Restore restore,
                 void (*select)() = SelectEverything) {
    Prepare(state);
    select();
    WarmUp([&] {
        command();
        restore();
    }, select);
    for (auto _ : state) {
        ClearUndoList();
        command();
        ClearDirtyRect();
        state.PauseTiming();
        restore();
        select();
        state.ResumeTiming();
    }
    Finish(state);
}

// Runs command untimed and its undo timed.
template <class Command>
void TimeUndo(benchmark::State& state, Command command, void (*select)() = SelectEverything) {
    Prepare(state);
    select();
    WarmUp([&] {
        command();
        Undo();
    }, select);
    for (auto _ : state) {
        state.PauseTiming();
        ClearUndoList();
        command();
        ClearDirtyRect();
        state.ResumeTiming();
        Undo();
        ClearDirtyRect();
        state.PauseTiming();
        ClearUndoList();
        select();
        state.ResumeTiming();
    }
    Finish(state);
}

void UndoAndClear() {
    Undo();
    ClearUndoList();
}

void MoveAll() {
    MoveSelectedItems(25, 25, kFalse);
}

void PasteAll() {
    PasteClipboardIntoLayout(kLargeBoardSize, kLargeBoardSize);
}

void GroupAll() {
    GroupSelectedItems(1, 0);
}

// Ungrouping needs one selected group: the untimed part groups everything first.
void GroupEverythingSelected() {
    ClearUndoList();
    GroupSelectedItems(1, 0);
    ClearUndoList();
    ClearDirtyRect();
}

void BM_DeleteAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, DeleteSelectedItems, UndoAndClear);
}

// Every pad alone, without its component or traces: each pad goes and its traces end on new corners.
void SelectEveryPad() {
    ClearSelection();
    ForEachEntryOfKind(ItemKind::Pad, AddEntryToSelection);
    ClearDirtyRect();
}

void BM_DeleteAllLayoutPads(benchmark::State& state) {
    TimeCommand(state, DeleteSelectedItems, UndoAndClear, SelectEveryPad);
}

void BM_UndoDeleteAllLayoutItems(benchmark::State& state) {
    TimeUndo(state, DeleteSelectedItems);
}

void BM_MoveAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, MoveAll, UndoAndClear);
}

void BM_UndoMoveAllLayoutItems(benchmark::State& state) {
    TimeUndo(state, MoveAll);
}

void BM_RotateAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, RotateSelectionIncludingText, UndoAndClear);
}

void BM_UndoRotateAllLayoutItems(benchmark::State& state) {
    TimeUndo(state, RotateSelectionIncludingText);
}

void BM_RotateExcludingTextAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, RotateSelectionExcludingText, UndoAndClear);
}

void BM_FlipAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, FlipSelectionRightToLeft, UndoAndClear);
}

void BM_UndoFlipAllLayoutItems(benchmark::State& state) {
    TimeUndo(state, FlipSelectionRightToLeft);
}

void SendAllToBottom() {
    MoveSelectedItemsToLayer(Layer::BottomCopper);
}

void BM_SendAllLayoutItemsToBottomLayer(benchmark::State& state) {
    TimeCommand(state, SendAllToBottom, UndoAndClear);
}

void BM_CopyAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, CopySelectionToClipboard, [] {});
    ClearClipboard();
}

void BM_PasteAllLayoutItems(benchmark::State& state) {
    Prepare(state);
    CopySelectionToClipboard();
    TimeCommand(state, PasteAll, UndoAndClear);
    ClearClipboard();
}

void BM_UndoPasteAllLayoutItems(benchmark::State& state) {
    Prepare(state);
    CopySelectionToClipboard();
    TimeUndo(state, PasteAll);
    ClearClipboard();
}

void BM_GroupAllLayoutItems(benchmark::State& state) {
    TimeCommand(state, GroupAll, UndoAndClear, SelectEverythingButTheOutline);
}

void BM_UndoGroupAllLayoutItems(benchmark::State& state) {
    TimeUndo(state, GroupAll, SelectEverythingButTheOutline);
}

// Ungroups the group of everything, which the untimed part makes before each run.
void BM_UngroupAllLayoutItems(benchmark::State& state) {
    Prepare(state);
    SelectEverythingButTheOutline();
    for (auto _ : state) {
        state.PauseTiming();
        GroupEverythingSelected();
        state.ResumeTiming();
        ClearUndoList();
        UngroupSelectedGroup();
        ClearDirtyRect();
        state.PauseTiming();
        ClearUndoList();
        SelectEverythingButTheOutline();
        state.ResumeTiming();
    }
    Finish(state);
}

void BM_UndoUngroupAllLayoutItems(benchmark::State& state) {
    Prepare(state);
    SelectEverythingButTheOutline();
    for (auto _ : state) {
        state.PauseTiming();
        GroupEverythingSelected();
        UngroupSelectedGroup();
        ClearDirtyRect();
        state.ResumeTiming();
        Undo();
        ClearDirtyRect();
        state.PauseTiming();
        // The undo brought the group of everything back, selected: ungroup it again for the next run.
        ClearUndoList();
        UngroupSelectedGroup();
        ClearUndoList();
        SelectEverythingButTheOutline();
        state.ResumeTiming();
    }
    Finish(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kSmallBoardEntries)->Arg(kLargeBoardEntries)->Unit(benchmark::kMillisecond)->MinTime(0.2);
}

}  // namespace

BENCHMARK(BM_DeleteAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoDeleteAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_DeleteAllLayoutPads)->Apply(Sizes);
BENCHMARK(BM_MoveAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoMoveAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_RotateAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoRotateAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_RotateExcludingTextAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_FlipAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoFlipAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_SendAllLayoutItemsToBottomLayer)->Apply(Sizes);
BENCHMARK(BM_CopyAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_PasteAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoPasteAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_GroupAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoGroupAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UngroupAllLayoutItems)->Apply(Sizes);
BENCHMARK(BM_UndoUngroupAllLayoutItems)->Apply(Sizes);

BENCHMARK_MAIN();
