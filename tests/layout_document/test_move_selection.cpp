// Moving the selection: snapping by the reference item, the move of every kind with and without
// snapping each item, traces following their nodes, the bulk rescale, the merges after a move with one
// question at most, the ghost and the selection's screen rectangle, and one undo step per move.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/node_merging.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Before any item is added: the marker sizes follow the zoom.
void SetZoom(float zoom) {
    View().Zoom = zoom;
    // Both sizes are recomputed from View().Zoom, so they must run after the zoom is assigned.
    UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
}

class MoveSelectionTest : public ::testing::Test {
   protected:
    // Every test starts from an empty layout at zoom 0.5 with a 50-mil snap grid. Tests that
    // change the zoom or loop over several boards repeat these steps themselves.
    void SetUp() override {
        ResetTestLayout();
        SetZoom(0.5f);
        Settings().SnapSpacing = 50;
    }
    // Collects the message boxes shown during a test and answers them with what QueueAnswer
    // supplied; tests read Calls() to count the questions.
    MessageBoxRecorder boxes;
};

// The table without the selection flags: an undo brings deleted items back unselected.
std::string BoardDump() {
    // Every " sel=-1" becomes " sel=0", so a dump taken after Undo compares equal to one taken
    // while the items were selected.
    std::string dump = DumpLayout();
    // The search resumes at the replaced spot; " sel=0" cannot match again, and 7 is the length of
    // " sel=-1".
    for (size_t at = dump.find(" sel=-1"); at != std::string::npos; at = dump.find(" sel=-1", at))
        dump.replace(at, 7, " sel=0");
    return dump;
}

// Layout rows point into per-kind record tables, and the helpers below follow RecordIndex to reach
// the coordinates.
int32_t RecordOf(int32_t entry) {
    return LayoutEntryAt(entry).RecordIndex;
}

Point PadAt(int32_t entry) {
    return {PadRecordAt(RecordOf(entry)).X, PadRecordAt(RecordOf(entry)).Y};
}

Point CornerAt(int32_t entry) {
    return {CornerRecordAt(RecordOf(entry)).X, CornerRecordAt(RecordOf(entry)).Y};
}

// The selection list's live entries in slot order.
std::string SelectionDump() {
    std::string dump = "selection";
    // Slots run from 1 to below NextSlot, and removed slots are skipped, so two selections that
    // differ only in removed slots dump alike.
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = Selection().Slots[static_cast<size_t>(slot)];
        if (entry != kRemovedSelectionSlot) dump += " " + std::to_string(entry);
    }
    return dump;
}

void Select(const std::vector<int32_t>& entries) {
    for (int32_t e : entries) SelectEntryWithGroup(e);
}

// The trace's cached ends agree with its end nodes' cached canvas points.
void ExpectTraceFollowsNodes(int32_t trace) {
    // Used after moves to show that a trace with one or both end nodes moved had its cached end
    // coordinates refreshed to the nodes' new positions.
    const TraceRecord& t = TraceRecordAt(RecordOf(trace));
    EXPECT_EQ(t.End1CanvasX, GetItemSPos(t.End1).x);
    EXPECT_EQ(t.End1CanvasY, GetItemSPos(t.End1).y);
    EXPECT_EQ(t.End2CanvasX, GetItemSPos(t.End2).x);
    EXPECT_EQ(t.End2CanvasY, GetItemSPos(t.End2).y);
}

// Which selected item snaps decides the result: the drag is turned into mils at the zoom, the
// reference point plus the drag is snapped to the grid, and the difference goes back to pixels.
// Half pixels are rounded to even: (43, -7) mils is (21.5, -3.5) pixels, which becomes (22, -4),
// while (45, -5) mils becomes (22, -2).
TEST_F(MoveSelectionTest, ScreenSnapsPutTheReferenceItemOnTheGrid) {
    // Zoom 0.5, grid 50 mils. A drag of (30, -7) pixels is (60, -14) mils.
    struct Case {
        const char* name;
        bool byPad;
        std::vector<int> items;  // 0 text (110, 30), 1 pad (205, 5), 2 rect from (7, 7), 3 trace
        int32_t dx, dy;
    };
    const std::vector<Case> cases = {
        // Reference the text: (170, 16) snaps to (150, 0), an offset of (40, -30) mils.
        {"first item is the text", false, {0, 1}, 20, -15},
        // The first pad wins for the ByPad snap: (265, -9) snaps to (250, 0): (45, -5) mils, rounded
        // to the even pixel.
        {"by pad takes the first pad", true, {0, 1}, 22, -2},
        // Without a pad the last item with a reference point counts, here the text.
        {"by pad without a pad takes the last", true, {2, 0, 3}, 20, -15},
        // The rectangle's first corner: (67, -7) snaps to (50, 0), (43, -7) mils.
        {"plain snap skips the trace", false, {3, 2}, 22, -4},
        // Only a trace: the offset itself is snapped from (0, 0): (60, -14) to (50, 0).
        {"trace only", false, {3}, 25, 0},
        {"trace only by pad", true, {3}, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the board so that the selection holds only its listed items, in the
        // listed order, which decides the reference.
        ResetTestLayout();
        SetZoom(0.5f);
        Settings().SnapSpacing = 50;
        const int32_t text = AddTestText(110, 30, "A");
        const int32_t pad = AddTestPad(205, 5);
        const int32_t rect = AddTestRect(7, 7, 40, 40);
        const int32_t a = AddTestCorner(1000, 1000);
        const int32_t b = AddTestCorner(2000, 1000);
        const int32_t trace = AddTestTrace(a, b);
        // Maps the case's item indices 0 to 3 onto the entries just added.
        const int32_t byIndex[] = {text, pad, rect, trace};
        for (int k : c.items) AddEntryToSelection(byIndex[k]);
        // Every case starts from the same 30 by -7 pixel drag, which the snap functions overwrite
        // in place.
        int32_t dx = 30;
        int32_t dy = -7;
        if (c.byPad) {
            SnapScreenDragToGridByPad(&dx, &dy);
        } else {
            SnapScreenDragToGrid(&dx, &dy);
        }
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

// SnapDragOffsetToGrid works on mils directly and takes the pad as reference even though the text
// is selected first. (205, 5) + (60, -14) = (265, -9) snaps to (250, 0), which gives the offset
// (45, -5).
TEST_F(MoveSelectionTest, OffsetSnapInMilsUsesThePadReference) {
    const int32_t text = AddTestText(110, 30, "A");
    const int32_t pad = AddTestPad(205, 5);
    Select({text, pad});
    int32_t dx = 60;
    int32_t dy = -14;
    SnapDragOffsetToGrid(&dx, &dy);
    EXPECT_EQ(dx, 45);
    EXPECT_EQ(dy, -5);
    EXPECT_EQ(PadAt(pad).x + dx, 250);
}

// With snapEach set, every item is moved by (10, 10) and then snapped by its own point to the
// 50-mil grid. For example, the arc at (12, 13) reaches (22, 23) and snaps to (0, 0), and the pad
// at (500, 500) reaches (510, 510) and returns to (500, 500).
TEST_F(MoveSelectionTest, SnapEachMovesEveryKindByItsOwnPoint) {
    const int32_t rect = AddTestRect(3, 4, 103, 44);
    const int32_t line = AddTestLine(3, 4, 127, 4);
    const int32_t plane = AddTestPlane({{3, 4}, {203, 4}, {203, 104}});
    const int32_t arc = AddTestArc(12, 13, 40);
    const int32_t text = AddTestText(12, 13, "T");
    const int32_t pad = AddTestPad(12, 13);
    const int32_t label = AddTestPad(500, 500);
    const int32_t component = AddTestGroup({label}, GroupKind::Component, "U1");
    GroupRecord g = GroupRecordAt(RecordOf(component));
    // The component label is placed off the grid at (512, 513). Moved to (522, 523), it snaps to
    // (500, 500), so the checks below show it was both moved and snapped.
    g.LabelX = 512;
    g.LabelY = 513;
    ReplaceGroup(component, g);
    const int32_t inGroup = AddTestText(700, 700, "G");
    const int32_t plain = AddTestGroup({inGroup}, GroupKind::Plain);
    Select({rect, line, plane, arc, text, pad, label, plain});
    const std::string plainBefore = GroupRecordAt(RecordOf(plain)).Label;

    MoveSelectedItems(10, 10, kTrue);

    // The rectangle's first corner goes from (13, 14) to (0, 0), and the opposite corner keeps the
    // 100 by 40 size. The line's ends (13, 14) and (137, 14) snap separately to (0, 0) and (150,
    // 0).
    const RectRecord& r = RectRecordAt(RecordOf(rect));
    EXPECT_EQ((Rect{r.X1, r.Y1, r.X2, r.Y2}), (Rect{0, 0, 100, 40})) << "size kept, first corner on grid";
    const LineRecord& l = LineRecordAt(RecordOf(line));
    EXPECT_EQ((Rect{l.X1, l.Y1, l.X2, l.Y2}), (Rect{0, 0, 150, 0})) << "each end snapped by itself";
    // The plane's first vertex, (13, 14) after the move, snaps to (0, 0), and the other vertices
    // shift by the same (-13, -14): (213, 14) becomes (200, 0) and (213, 114) becomes (200, 100).
    const PlaneRecord& p = PlaneRecordAt(RecordOf(plane));
    EXPECT_EQ(p.PlaneVertices[0].X, 0);
    EXPECT_EQ(p.PlaneVertices[1].X, 200);
    EXPECT_EQ(p.PlaneVertices[2].Y, 100) << "shape kept";
    EXPECT_EQ(ArcRecordAt(RecordOf(arc)).X, 0);
    EXPECT_EQ(ArcRecordAt(RecordOf(arc)).Y, 0);
    EXPECT_EQ(TextRecordAt(RecordOf(text)).X, 0);
    EXPECT_EQ(PadAt(pad).x, 0);
    EXPECT_EQ(PadAt(label).x, 500);
    EXPECT_EQ(GroupRecordAt(RecordOf(component)).LabelX, 500) << "component label moved and snapped";
    EXPECT_EQ(GroupRecordAt(RecordOf(component)).LabelY, 500);
    // The member of the plain group reaches (710, 710) and snaps back to 700; the plain group's
    // label text stays as it was.
    EXPECT_EQ(TextRecordAt(RecordOf(inGroup)).X, 700) << "plain group member moved by its own slot";
    EXPECT_EQ(GroupRecordAt(RecordOf(plain)).Label, plainBefore);
}

// Without snapping, every item moves by exactly (13, -7), so the pad goes from (100, 100) to (113,
// 93). Trace ab has both nodes moved and trace bc only b, and both traces must follow.
TEST_F(MoveSelectionTest, MoveWithoutSnapShiftsByTheOffsetAndTracesFollow) {
    const int32_t a = AddTestPad(100, 100);
    const int32_t b = AddTestCorner(300, 100);
    const int32_t c = AddTestCorner(300, 300);
    const int32_t ab = AddTestTrace(a, b);
    const int32_t bc = AddTestTrace(b, c);
    const int32_t component = AddTestGroup({a}, GroupKind::Component, "J1");
    const int32_t overlay = AddTestGroup({b}, GroupKind::Overlay, "O");
    const GroupRecord overlayBefore = GroupRecordAt(RecordOf(overlay));
    Select({a, b});

    MoveSelectedItems(13, -7, kFalse);

    EXPECT_EQ(PadAt(a).x, 113);
    EXPECT_EQ(PadAt(a).y, 93);
    EXPECT_EQ(CornerAt(b).x, 313);
    EXPECT_EQ(GroupRecordAt(RecordOf(component)).LabelX, 13);
    EXPECT_EQ(GroupRecordAt(RecordOf(overlay)).LabelX, overlayBefore.LabelX) << "overlays keep their label";
    ExpectTraceFollowsNodes(ab);
    ExpectTraceFollowsNodes(bc);
}

// With more items than kBulkMoveThreshold, the whole view is invalidated. Otherwise only the moved
// items' area is invalidated, and that area lies right of the view. In both cases the trace must
// follow its moved corner.
TEST_F(MoveSelectionTest, AboveFourHundredItemsTheLayoutIsRescaledOnce) {
    for (int32_t count : {400, 401}) {
        SCOPED_TRACE(count);
        ResetTestLayout();
        // Far outside the view, so that only the whole-view invalidation touches the view's corner.
        std::vector<int32_t> corners;
        for (int32_t k = 0; k < count; ++k) corners.push_back(AddTestCorner(100000 + 100 * k, 100000));
        const int32_t fixed = AddTestCorner(90000, 90000);
        const int32_t trace = AddTestTrace(corners[0], fixed);
        Select(corners);
        // Drops the invalidation left by adding the items, so only the move's own invalidation is
        // measured.
        ClearDirtyRect();

        MoveSelectedItems(500, 0, kFalse);

        ExpectTraceFollowsNodes(trace);
        // One pixel wider and taller than ViewWidth by ViewHeight, the rectangle the bulk path is
        // expected to invalidate.
        const Rect view{View().ScrollX, View().ScrollY, View().ScrollX + View().ViewWidth + 1,
                        View().ScrollY + View().ViewHeight + 1};
        if (count > kBulkMoveThreshold) {
            EXPECT_EQ(DirtyRect(), view);
        } else {
            EXPECT_GT(DirtyRect().left, view.right);
        }
    }
}

// The corner at (500, 200), moved by (0, -200), lands at (500, 0) on the trace from (0, 0) to
// (1000, 0). Only the silent merge splits the trace there, giving the dropped corner two traces.
// The asking merge shows no box and does not split, and a keeps its one trace either way.
TEST_F(MoveSelectionTest, NodeDroppedOnATraceSplitsItOnlyWhenSilent) {
    for (int16_t silent : {kFalse, kTrue}) {
        SCOPED_TRACE(silent);
        ResetTestLayout();
        SetZoom(1.0f);
        const int32_t a = AddTestCorner(0, 0);
        const int32_t b = AddTestCorner(1000, 0);
        AddTestTrace(a, b);
        const int32_t dropped = AddTestCorner(500, 200);
        Select({dropped});
        MoveSelectedItems(0, -200, kFalse);

        MergeSelectionWithTouchingItems(silent);

        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(TracesAtNode(dropped).size(), silent ? 2u : 0u);
        EXPECT_EQ(TracesAtNode(a).size(), 1u);
    }
}

// The two moved corners land 2 mils beside their targets, and a single question covers both drops.
// Yes frees both moved rows and hands each target its trace; No leaves everything in place.
TEST_F(MoveSelectionTest, MergeQuestionIsAskedOnceAndNoStopsTheRest) {
    for (platform::Answer answer : {platform::Answer::Yes, platform::Answer::No}) {
        SCOPED_TRACE(answer == platform::Answer::Yes ? "yes" : "no");
        ResetTestLayout();
        boxes.Clear();
        SetZoom(1.0f);
        const int32_t target1 = AddTestCorner(0, 0);
        const int32_t target2 = AddTestCorner(1000, 0);
        const int32_t moved1 = AddTestCorner(2, 300);
        const int32_t moved2 = AddTestCorner(1002, 300);
        const int32_t end = AddTestCorner(500, 600);
        AddTestTrace(moved1, end);
        AddTestTrace(moved2, end);
        Select({moved1, moved2});
        MoveSelectedItems(0, -300, kFalse);
        boxes.QueueAnswer(answer);

        MergeSelectionWithTouchingItems(kFalse);

        ASSERT_EQ(boxes.Calls().size(), 1u);
        // rfind from position 0 only finds the text at the start, so any message that begins with
        // the question passes.
        EXPECT_EQ(boxes.Calls()[0].text.rfind("Merge corners and/or vias into the layout?", 0), 0u);
        const bool merged = answer == platform::Answer::Yes;
        EXPECT_EQ(LayoutEntryAt(moved1).Kind == ItemKind::Free, merged);
        EXPECT_EQ(LayoutEntryAt(moved2).Kind == ItemKind::Free, merged);
        EXPECT_EQ(TracesAtNode(target1).size(), merged ? 1u : 0u);
        EXPECT_EQ(TracesAtNode(target2).size(), merged ? 1u : 0u);
    }
}

// Only nodes at the same point merge. The corner on the pad at (0, 0) is freed and its trace moves
// to the pad. The corner at (505, 0) lies 5 from the unselected corner at 500 and stays, and no
// question is asked.
TEST_F(MoveSelectionTest, CoincidentMergeNeedsTheSamePlace) {
    SetZoom(1.0f);
    const int32_t target = AddTestPad(0, 0);
    const int32_t near = AddTestCorner(500, 0);
    const int32_t onTop = AddTestCorner(0, 0);
    const int32_t beside = AddTestCorner(505, 0);
    const int32_t end = AddTestCorner(200, 200);
    AddTestTrace(onTop, end);
    AddTestTrace(beside, end);
    Select({onTop, beside});

    MergeSelectedPadsAndCorners();

    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(LayoutEntryAt(onTop).Kind, ItemKind::Free);
    EXPECT_EQ(TracesAtNode(target).size(), 1u);
    EXPECT_EQ(LayoutEntryAt(beside).Kind, ItemKind::Corner);
    EXPECT_TRUE(TracesAtNode(near).empty());
}

// The merges after a move as a plain walk over the whole table: for each live slot, every row 1 to the
// highest in use, as it is when the walk reaches it, against the slot's rectangle grown by 2 pixels.
// What the searches of the merges must agree with.
void MergeByWholeTableWalk(bool coincidentOnly, int16_t silent) {
    // split and the first value of ask follow silent. ask is passed by pointer, so
    // MergeDroppedNode may change it between drops within one walk.
    const int16_t split = silent != 0 ? kTrue : kFalse;
    int16_t ask = silent != 0 ? kFalse : kTrue;
    const auto isNode = [](int16_t kind) { return kind == ItemKind::Pad || kind == ItemKind::Corner; };
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t moved = Selection().Slots[static_cast<size_t>(slot)];
        if (moved == kRemovedSelectionSlot) continue;
        const int16_t kind = LayoutEntryAt(moved).Kind;
        // Only pads and corners take part in coincident merges; the drop merges also take selected
        // traces.
        if (!isNode(kind) && (coincidentOnly || kind != ItemKind::Trace)) continue;
        const Rect& r = LayoutEntryAt(moved).ItemRect;
        const Rect area{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
        // LayoutHighestUsed is read again on every pass, because splits append rows while the walk
        // runs.
        for (int32_t other = 1; other <= LayoutHighestUsed(); ++other) {
            // Rows change during the walk, so the moved item's flag is re-read before each
            // comparison, and the scan of its slot ends once the flag is cleared.
            if (LayoutEntryAt(moved).Selected == 0) break;
            const LayoutEntry& row = LayoutEntryAt(other);
            if (row.Selected != 0) continue;
            if (!isNode(row.Kind) && (coincidentOnly || row.Kind != ItemKind::Trace)) continue;
            if (IsRectEmpty(IntersectRects(row.ItemRect, area))) continue;
            if (coincidentOnly) {
                MergeCoincidentNodes(moved, other);
            } else if (MergeDroppedNode(moved, other, split, &ask) == 0) {
                return;
            }
        }
    }
}

// A crowded board from the seed: pads and corners on a 20-mil grid, many at the same place, traces
// between them (some across the whole board), a random selection of nodes and traces, moved by whole
// grid steps so that moved nodes land on others and on traces.
void BuildCrowdedBoardAndMove(uint32_t seed) {
    // The board depends only on the seed, so each call rebuilds the same board and moves the same
    // selection. Thirteen grid values per axis, 0 to 240, give 169 places for 40 nodes, so many
    // nodes share a place. About one node in four is a pad, and half of the pads sit on all copper
    // layers.
    ResetTestLayout();
    SetZoom(0.5f);
    std::mt19937 random(seed);
    const auto uniform = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    std::vector<int32_t> nodes;
    for (int32_t i = 0; i < 40; ++i) {
        const int32_t x = uniform(0, 12) * 20;
        const int32_t y = uniform(0, 12) * 20;
        const int16_t layer = uniform(0, 1) == 0 ? Layer::TopCopper : Layer::BottomCopper;
        nodes.push_back(uniform(0, 3) == 0 ? AddTestPad(x, y, uniform(0, 1) == 0 ? Layer::AllCopper : layer)
                                           : AddTestCorner(x, y, layer));
    }
    std::vector<int32_t> traces;
    // Draws that pick the same node twice are skipped, so the number of traces varies by seed.
    for (int32_t i = 0; i < 30; ++i) {
        const int32_t a = nodes[static_cast<size_t>(uniform(0, 39))];
        const int32_t b = nodes[static_cast<size_t>(uniform(0, 39))];
        if (a != b)
            traces.push_back(AddTestTrace(a, b, uniform(0, 1) == 0 ? Layer::TopCopper : Layer::BottomCopper));
    }
    // About a third of the nodes and a quarter of the traces are selected.
    for (const int32_t entry : nodes) {
        if (uniform(0, 2) == 0) AddEntryToSelection(entry);
    }
    for (const int32_t entry : traces) {
        if (uniform(0, 3) == 0) AddEntryToSelection(entry);
    }
    // The offset is -60 to 60 mils in 20-mil steps, so moved nodes land on grid points that other
    // nodes and traces use.
    MoveSelectedItems(uniform(-3, 3) * 20, uniform(-3, 3) * 20, kFalse);
    ClearUndoList();
}

TEST_F(MoveSelectionTest, MergesAfterAMoveAgreeWithAWalkOverTheWholeTable) {
    // silent and asking (answered Yes) merges, and the coincident merges, on crowded boards where merges
    // delete rows and splits add them while the walks run.
    int32_t changedBoards = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        // seed % 3 picks the merge: 0 silent drop merges, 1 asking drop merges answered Yes, 2
        // coincident merges.
        const int mode = static_cast<int>(seed % 3);
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A drop of many items finds the traces at each merged node through the trace-end index; the
        // boards here are smaller, so that run opens the index itself.
        const auto run = [&](bool wholeTable, bool traceEndIndex = false) {
            // Every run starts from the same rebuilt board, so the searched, walked and indexed
            // results can be compared directly.
            BuildCrowdedBoardAndMove(seed);
            boxes.QueueAnswer(platform::Answer::Yes);
            const std::string before = DumpLayout();
            if (traceEndIndex) OpenTraceEndIndex();
            if (wholeTable) {
                MergeByWholeTableWalk(mode == 2, mode == 0 ? kTrue : kFalse);
            } else if (mode == 2) {
                MergeSelectedPadsAndCorners();
            } else {
                MergeSelectionWithTouchingItems(mode == 0 ? kTrue : kFalse);
            }
            if (traceEndIndex) CloseTraceEndIndex();
            boxes.Clear();
            // The result includes the selection list, so the runs must also agree on which items
            // stay selected.
            return std::make_pair(before, DumpLayout() + SelectionDump());
        };
        const auto [before, searched] = run(false);
        const auto [unused, walked] = run(true);
        const auto [unusedToo, indexed] = run(false, true);
        EXPECT_EQ(searched, walked);
        EXPECT_EQ(indexed, walked);
        // Only the board part, before "selection", is compared with the dump taken before the
        // merges, to count the boards that changed.
        changedBoards += searched.substr(0, searched.find("selection")) != before ? 1 : 0;
    }
    // Most boards had merges or splits to agree on.
    EXPECT_GT(changedBoards, 100);
}

// The screen rectangle must be the union of the pad's and the rectangle's repaint rectangles with
// the selected outline corner's edge handle; the trace adds nothing.
TEST_F(MoveSelectionTest, ScreenRectAndGhost) {
    const int32_t pad = AddTestPad(100, 100);
    const int32_t rect = AddTestRect(200, 150, 300, 250);
    const int32_t a = AddTestCorner(0, 300);
    const int32_t b = AddTestCorner(100, 300);
    const int32_t trace = AddTestTrace(a, b);
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {400, 0}, {400, 380}, {0, 380}});
    Select({pad, rect, trace, outline[2]});

    Rect screen{};
    GetSelectionScreenRect(&screen);
    Rect handle{};
    GetEdgeHandleScreenRect(RecordOf(outline[2]), &handle);
    const Rect expected =
        UnionRects(UnionRects(LayoutEntryAt(pad).RepaintRect, LayoutEntryAt(rect).RepaintRect), handle);
    EXPECT_EQ(screen, expected) << "traces add nothing, markers their handle";

    gdi::HDC dc = gdi::CreateCompatibleDC({});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, 300, 200);
    gdi::HBITMAP oldBitmap = gdi::SelectObject(dc, bitmap);
    const auto pixels = [&] {
        std::vector<gdi::Colour> all;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) all.push_back(gdi::GetPixel(dc, x, y));
        return all;
    };
    const std::vector<gdi::Colour> before = pixels();
    const gdi::ObjectCounts objects = gdi::CountLiveObjects();
    const Rect clip{0, 0, 300, 200};

    // The ghost for an offset of (7, 5) changes pixels. Drawn a second time it must restore them,
    // and the pen count shows it releases the pens it creates.
    DrawSelectionGhost(dc, 7, 5, clip);
    EXPECT_NE(pixels(), before);
    DrawSelectionGhost(dc, 7, 5, clip);
    EXPECT_EQ(pixels(), before) << "drawn twice the ghost restores the picture";
    EXPECT_EQ(gdi::CountLiveObjects().pens, objects.pens);

    // A clip that meets none of the moved items draws nothing.
    DrawSelectionGhost(dc, 7, 5, {1000, 1000, 1100, 1100});
    EXPECT_EQ(pixels(), before);
    // The original bitmap is selected back before the bitmap and the DC are deleted.
    gdi::SelectObject(dc, oldBitmap);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

// Each case moves the selection and checks that one Undo restores the board dump. Clearing the
// undo list afterwards must leave the same number of records in use and the component still a
// group.
TEST_F(MoveSelectionTest, EachMoveIsOneUndoStep) {
    AddTestOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    const int32_t p1 = AddTestPad(300, 300);
    const int32_t p2 = AddTestPad(400, 300);
    const int32_t component = AddTestGroup({p1, p2}, GroupKind::Component, "R1");
    const int32_t c = AddTestCorner(403, 301);
    const int32_t far = AddTestCorner(900, 900);
    AddTestTrace(p2, far);
    AddTestTrace(c, far);
    AddTestText(600, 611, "X");
    AddTestRect(711, 713, 800, 790);
    AddTestLine(811, 100, 900, 177);
    AddTestArc(1001, 1003, 50);
    AddTestPlane({{1111, 1111}, {1500, 1111}, {1500, 1500}});
    // Taken before any case runs, so that every case selects from the same range of rows even
    // after the merge case frees one.
    const int32_t topLevel = LayoutHighestUsed();

    struct Case {
        const char* name;
        int32_t dx, dy;
        int16_t snapEach;
        bool merge;  // only the corner beside the pad, moved onto it and merged
    };
    const std::vector<Case> cases = {
        {"offset", 17, -9, kFalse, false},
        {"snap each", 17, -9, kTrue, false},
        {"move and merge", -3, -1, kFalse, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearSelection();
        for (int32_t e = 1; e <= topLevel; ++e)
            if (!k.merge && e != far && IsLayoutEntryInUse(e)) SelectEntryWithGroup(e);
        // The merge case selects only c. Moved by (-3, -1) from (403, 301), it lands on pad p2 at
        // (400, 300), and the silent merge then frees its row.
        if (k.merge) SelectEntryWithGroup(c);
        ClearUndoList();
        const std::string before = BoardDump();
        const int32_t records = CountRecordsInUse();

        MoveSelectedItems(k.dx, k.dy, k.snapEach);
        if (k.merge) {
            MergeSelectionWithTouchingItems(kTrue);
            EXPECT_EQ(LayoutEntryAt(c).Kind, ItemKind::Free);
        }
        ASSERT_NE(BoardDump(), before);
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(BoardDump(), before);
        ClearUndoList();
        EXPECT_EQ(CountRecordsInUse(), records);
        EXPECT_EQ(LayoutEntryAt(component).Kind, ItemKind::Group);
    }
}

}  // namespace
