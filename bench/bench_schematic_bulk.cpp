// Wiremill's commands on a selection of every item of a sheet of 10,000 or 100,000 entries: delete
// (and delete of every pin alone), move, the two rotations, the two flips, copy, cut, paste, group and
// ungroup, and the undo of each; and the net check's merge of a sheet whose blocks were copied on top of
// each other four deep.
// The sheet is a page border round the tests' blocks of twenty entries (two components, wire corners
// with a junction, the wires between them, a free pin wired to a component pin and a free text). Each
// iteration builds the sheet and selects everything untimed; the timed part is what the command runs
// after its idle check (emptying the undo list, the operation, the repaint).
#include <benchmark/benchmark.h>

#include "layout_document/internal_clipboard.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "schematic_document/grouping.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/transform_selection.h"
#include "sheet_builder.h"

namespace {

using namespace wiremill;

constexpr int32_t kBorderEntries = 4;
constexpr float kZoom = 0.1f;

// The page border round entries / 20 blocks; the undo list empty.
void BuildBulkSheet(int32_t entries) {
    sheet_builder::ResetTestSheet(kZoom);
    const int32_t blocks = (entries - kBorderEntries) / sheet_builder::kTestBlockEntries;
    const gdi::Rect e = sheet_builder::TestBlocksExtent(blocks);
    const int32_t right = e.right + 500;
    const int32_t bottom = e.bottom + 500;
    sheet_builder::AddTestBorder({{-500, -500}, {right, -500}, {right, bottom}, {-500, bottom}});
    sheet_builder::AddTestBlocks(blocks);
    ClearUndoList();
}

void SelectEverything() {
    wiremill::ClearSelection();
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) wiremill::SelectEntryWithGroup(slot);
}

void PrepareAllSelected(int32_t entries) {
    BuildBulkSheet(entries);
    SelectEverything();
}

// The commands as the Edit, Component and popup menus run them once the drawing window is idle.
void DeleteCommand() {
    ClearUndoList();
    wiremill::DeleteSelectedItems();
    CallRepaintDirtyRect();
}
void MoveCommand() {
    ClearUndoList();
    wiremill::MoveSelectedItems(200, 100, kFalse);
    CallRepaintDirtyRect();
}
void RotateIncludingTextCommand() {
    ClearUndoList();
    wiremill::RotateSelectionIncludingText();
    CallRepaintDirtyRect();
}
void RotateExcludingTextCommand() {
    ClearUndoList();
    wiremill::RotateSelectionExcludingText();
    CallRepaintDirtyRect();
}
void FlipRightToLeftCommand() {
    ClearUndoList();
    wiremill::FlipSelectionRightToLeft();
    CallRepaintDirtyRect();
}
void FlipTopToBottomCommand() {
    ClearUndoList();
    wiremill::FlipSelectionTopToBottom();
    CallRepaintDirtyRect();
}
void CopyCommand() {
    wiremill::CopySelectionToClipboard();
}
void CutCommand() {
    wiremill::CopySelectionToClipboard();
    ClearUndoList();
    wiremill::DeleteSelectedItems();
    CallRepaintDirtyRect();
}
// Pastes a copy of everything beside the sheet (the copy taken untimed).
void PasteCommand() {
    ClearUndoList();
    wiremill::PasteClipboardIntoLayout(-200000, 0);
    CallRepaintDirtyRect();
}
void GroupCommand() {
    ClearUndoList();
    wiremill::GroupSelectedItems(SchematicGroupKind::Plain);
}
void UngroupCommand() {
    ClearUndoList();
    wiremill::UngroupSelectedGroup();
    CallRepaintDirtyRect();
}

using Command = void (*)();

// What each command needs besides a selection of everything.
void NoSetUp() {}
void CopyEverything() {
    wiremill::CopySelectionToClipboard();
}
// Every pin alone, without its component: the components lose their pins one by one, each group
// shortened or, with its last member, emptied and deleted while the undo copies pile up.
void SelectEveryPin() {
    wiremill::ClearSelection();
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (IsEntryInUse(slot) && EntryAt(slot).Kind == SchematicItemKind::Pin) wiremill::AddEntryToSelection(slot);
    }
}
// One plain group of everything, selected alone (the page border's vertices stay out of it).
void GroupEverything() {
    const int32_t group = wiremill::GroupSelectedItems(SchematicGroupKind::Plain);
    wiremill::ClearSelection();
    wiremill::SelectEntryWithGroup(group);
    ClearUndoList();
}

// Times the command, or with `undone` its undo (the command then run untimed).
template <Command SetUp, Command Run>
void TimeCommand(benchmark::State& state, bool undone) {
    const auto entries = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PrepareAllSelected(entries);
        SetUp();
        if (undone) Run();
        state.ResumeTiming();
        if (undone) {
            wiremill::Undo();
        } else {
            Run();
        }
    }
    state.counters["undo_steps"] = TheUndoList().NextSlot - 1;
    ClearUndoList();
    ClearClipboard();
}

template <Command SetUp, Command Run>
void RunCommand(benchmark::State& state) {
    TimeCommand<SetUp, Run>(state, false);
}

template <Command SetUp, Command Run>
void UndoCommand(benchmark::State& state) {
    TimeCommand<SetUp, Run>(state, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

void BM_DeleteAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, DeleteCommand>(state);
}
BENCHMARK(BM_DeleteAllSchematicItems)->Apply(Sizes);
void BM_UndoDeleteAllSchematicItems(benchmark::State& state) {
    UndoCommand<NoSetUp, DeleteCommand>(state);
}
BENCHMARK(BM_UndoDeleteAllSchematicItems)->Apply(Sizes);
void BM_DeleteAllSchematicPins(benchmark::State& state) {
    RunCommand<SelectEveryPin, DeleteCommand>(state);
}
BENCHMARK(BM_DeleteAllSchematicPins)->Apply(Sizes);
void BM_UndoDeleteAllSchematicPins(benchmark::State& state) {
    UndoCommand<SelectEveryPin, DeleteCommand>(state);
}
BENCHMARK(BM_UndoDeleteAllSchematicPins)->Apply(Sizes);
// Everything made one plain group first: the members leave one long chain as they go.
void BM_DeleteAllGroupedSchematicItems(benchmark::State& state) {
    RunCommand<GroupEverything, DeleteCommand>(state);
}
BENCHMARK(BM_DeleteAllGroupedSchematicItems)->Apply(Sizes);
void BM_UndoDeleteAllGroupedSchematicItems(benchmark::State& state) {
    UndoCommand<GroupEverything, DeleteCommand>(state);
}
BENCHMARK(BM_UndoDeleteAllGroupedSchematicItems)->Apply(Sizes);

void BM_MoveAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, MoveCommand>(state);
}
BENCHMARK(BM_MoveAllSchematicItems)->Apply(Sizes);
void BM_UndoMoveAllSchematicItems(benchmark::State& state) {
    UndoCommand<NoSetUp, MoveCommand>(state);
}
BENCHMARK(BM_UndoMoveAllSchematicItems)->Apply(Sizes);

void BM_RotateAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, RotateIncludingTextCommand>(state);
}
BENCHMARK(BM_RotateAllSchematicItems)->Apply(Sizes);
void BM_RotateAllSchematicItemsExcludingText(benchmark::State& state) {
    RunCommand<NoSetUp, RotateExcludingTextCommand>(state);
}
BENCHMARK(BM_RotateAllSchematicItemsExcludingText)->Apply(Sizes);
void BM_UndoRotateAllSchematicItems(benchmark::State& state) {
    UndoCommand<NoSetUp, RotateIncludingTextCommand>(state);
}
BENCHMARK(BM_UndoRotateAllSchematicItems)->Apply(Sizes);

void BM_FlipAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, FlipRightToLeftCommand>(state);
}
BENCHMARK(BM_FlipAllSchematicItems)->Apply(Sizes);
void BM_FlipAllSchematicItemsTopToBottom(benchmark::State& state) {
    RunCommand<NoSetUp, FlipTopToBottomCommand>(state);
}
BENCHMARK(BM_FlipAllSchematicItemsTopToBottom)->Apply(Sizes);
void BM_UndoFlipAllSchematicItems(benchmark::State& state) {
    UndoCommand<NoSetUp, FlipRightToLeftCommand>(state);
}
BENCHMARK(BM_UndoFlipAllSchematicItems)->Apply(Sizes);

void BM_CopyAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, CopyCommand>(state);
}
BENCHMARK(BM_CopyAllSchematicItems)->Apply(Sizes);
void BM_CutAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, CutCommand>(state);
}
BENCHMARK(BM_CutAllSchematicItems)->Apply(Sizes);
void BM_PasteAllSchematicItems(benchmark::State& state) {
    RunCommand<CopyEverything, PasteCommand>(state);
}
BENCHMARK(BM_PasteAllSchematicItems)->Apply(Sizes);
void BM_UndoPasteAllSchematicItems(benchmark::State& state) {
    UndoCommand<CopyEverything, PasteCommand>(state);
}
BENCHMARK(BM_UndoPasteAllSchematicItems)->Apply(Sizes);

void BM_GroupAllSchematicItems(benchmark::State& state) {
    RunCommand<NoSetUp, GroupCommand>(state);
}
BENCHMARK(BM_GroupAllSchematicItems)->Apply(Sizes);
void BM_UndoGroupAllSchematicItems(benchmark::State& state) {
    UndoCommand<NoSetUp, GroupCommand>(state);
}
BENCHMARK(BM_UndoGroupAllSchematicItems)->Apply(Sizes);
void BM_UngroupAllSchematicItems(benchmark::State& state) {
    RunCommand<GroupEverything, UngroupCommand>(state);
}
BENCHMARK(BM_UngroupAllSchematicItems)->Apply(Sizes);
void BM_UndoUngroupAllSchematicItems(benchmark::State& state) {
    UndoCommand<GroupEverything, UngroupCommand>(state);
}
BENCHMARK(BM_UndoUngroupAllSchematicItems)->Apply(Sizes);

// Blocks of twenty entries laid down `depth` times over, each copy after the last as pastes onto the
// same place leave them, `rows` entries in all: the merge frees a low row for each corner or loose pin
// it merges into the copy above and adds wires between the component pins over one another, more rows
// than it frees.
void BM_MergeStackedSchematicCopies(benchmark::State& state) {
    const auto rows = static_cast<int32_t>(state.range(0));
    const auto depth = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        sheet_builder::ResetTestSheet(kZoom);
        for (int32_t copy = 0; copy < depth; ++copy) {
            sheet_builder::AddTestBlocks(rows / depth / sheet_builder::kTestBlockEntries);
        }
        ClearUndoList();
        state.ResumeTiming();
        wiremill::MergeOverlaidItemsInLayout();
    }
    state.counters["wires"] = sheet_builder::CountEntriesOfKind(SchematicItemKind::Wire);
    state.counters["highest_used"] = LayoutHighestUsed();
    ClearUndoList();
}
BENCHMARK(BM_MergeStackedSchematicCopies)
    ->Args({16000, 4})
    ->Args({64000, 4})
    ->Args({256000, 4})
    ->Args({64000, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
