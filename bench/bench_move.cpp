// Moving the selection on a generated board of 100,000 layout entries: 10,000 cells of two pads, two
// corners, three traces joining them, a text, a rectangle and a line. The figures are the cost of
// releasing a drag: the move of 1,000 selected items (one rescale of the whole layout), of 400 (the
// per-node trace updates), the same move followed by its undo, and the merge search that follows a
// drag of 999 items (every selected item against every entry of the table).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace {

constexpr int32_t kColumns = 100;
constexpr int32_t kRows = 100;
constexpr int32_t kPitch = 300;  // mils between cells
constexpr int32_t kEntriesPerCell = 10;

int32_t PlacePad(int32_t x, int32_t y) {
    PadRecord p;
    p.X = x;
    p.Y = y;
    p.Size1 = 60;
    p.Size2 = 60;
    p.Shape = PadShape::Round;
    p.Hole = 320;
    p.Layer = Layer::AllCopper;
    return AddPadToLayout(p);
}

int32_t PlaceCorner(int32_t x, int32_t y) {
    CornerRecord c;
    c.X = x;
    c.Y = y;
    c.Layer = Layer::TopCopper;
    return AddCornerToLayout(c);
}

void PlaceTrace(int32_t end1, int32_t end2, int16_t row) {
    TraceRecord t;
    t.WidthRow = row;
    t.Layer = Layer::TopCopper;
    t.End1 = end1;
    t.End2 = end2;
    AddTraceToLayout(t);
}

void PlaceCell(int32_t x, int32_t y, int32_t number, int16_t row) {
    const int32_t pad1 = PlacePad(x, y);
    const int32_t corner1 = PlaceCorner(x + 100, y);
    const int32_t corner2 = PlaceCorner(x + 100, y + 150);
    const int32_t pad2 = PlacePad(x + 200, y + 150);
    PlaceTrace(pad1, corner1, row);
    PlaceTrace(corner1, corner2, row);
    PlaceTrace(corner2, pad2, row);
    TextRecord text;
    text.Text = "C" + std::to_string(number);
    text.Layer = Layer::Silkscreen;
    text.Height = 30;
    text.X = x;
    text.Y = y + 200;
    AddTextToLayout(text);
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = Layer::Silkscreen;
    rect.X1 = x - 60;
    rect.Y1 = y - 60;
    rect.X2 = x - 40;
    rect.Y2 = y - 40;
    AddRectToLayout(rect);
    LineRecord line;
    line.X1 = x + 150;
    line.Y1 = y - 50;
    line.X2 = x + 230;
    line.Y2 = y - 50;
    line.Width = 8;
    line.Layer = Layer::Silkscreen;
    AddLineToLayout(line);
}

// Builds the board once per program run through the entry-level operations, as commands would.
void BuildBoard() {
    static bool built = false;
    if (built) return;
    built = true;
    ResetViewTransform();
    ResetEditorSettings();
    Board() = BoardSettings{};
    InitLayoutTable();
    InitGroups();
    InitBoardEdges();
    InitPads();
    InitCorners();
    InitTraces();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
    InitPlanes();
    UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
    InitSelection();
    InitUndoList();
    InstallLayoutProgramRoles();
    const int16_t row = GetTraceWidthRow(10);
    for (int32_t n = 0; n < kColumns * kRows; ++n)
        PlaceCell(200 + (n % kColumns) * kPitch, 200 + (n / kColumns) * kPitch, n + 1, row);
    ClearUndoList();
    ClearDirtyRect();
}

// Selects every item of the first cells, up to count items.
void SelectItems(int32_t count) {
    ClearSelection();
    for (int32_t entry = 1; entry <= count; ++entry) AddEntryToSelection(entry);
}

// One drag released: the undo step opens, the selection moves, and the next run moves it back.
void MoveSelection(benchmark::State& state) {
    BuildBoard();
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
    BuildBoard();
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

// Nothing touches the selected cells from outside, so the search merges nothing and the board stays.
void MergeSearchAfterMove(benchmark::State& state) {
    BuildBoard();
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
BENCHMARK(MergeSearchAfterMove)->Arg(999)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
