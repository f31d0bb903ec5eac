// The spatial index against the plain walk over every row: random mixed boards go through random
// moves with their merges, deletions, undos, placed nodes and zooms, once with the index and once with
// it bypassed, and every search along the way (hit testing, the trace and nearest-pad searches, the
// rubber band) and the board after every step must come out the same.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/entry_index.h"
#include "layout_document/hit_testing.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_line.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_table.h"
#include "layout_document/move_selection.h"
#include "layout_document/node_merging.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/board_builder.h"
#include "tests/support/message_box_recorder.h"

namespace {

constexpr int32_t kBoardMils = 3000;

// Setting View().Zoom alone would leave the corner marker and edge handle sizes at the old zoom,
// so both are refreshed straight after it.
void SetZoom(float zoom) {
    View().Zoom = zoom;
    UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
}

// Every random choice of a run comes from one generator seeded once. Two runs with the same seed
// therefore make the same draws in the same order as long as their boards, and so the branches
// taken on them, stay equal.
class Script {
   public:
    explicit Script(uint32_t seed) : random_(seed) {}

    // Both bounds are inclusive, as with std::uniform_int_distribution. The distribution is made
    // fresh on each call, so random_ holds the only state.
    int32_t Uniform(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }
    // Returns one listed value with equal chance by indexing from begin() with Uniform(0, size -
    // 1); the list must not be empty.
    int16_t Pick(std::initializer_list<int16_t> values) {
        return *(values.begin() + Uniform(0, static_cast<int32_t>(values.size()) - 1));
    }
    // Both coordinates fall in 0..kBoardMils inclusive, inside the square outline added in
    // BuildBoard.
    Point MilsPoint() { return {Uniform(0, kBoardMils), Uniform(0, kBoardMils)}; }

    // Pads, corners and traces close together so that moves land on one another, with every other
    // kind scattered among them.
    void BuildBoard() {
        // Starting from a reset layout at zoom 0.5 makes each run begin from the same state,
        // whatever the previous run or test left behind.
        ResetTestLayout();
        SetZoom(0.5f);
        AddTestOutline({{0, 0}, {kBoardMils, 0}, {kBoardMils, kBoardMils}, {0, kBoardMils}});
        std::vector<int32_t> nodes;
        // Sixty nodes: each is a corner with chance one in three (Uniform(0, 2) == 0), otherwise a
        // pad. Only all-copper pads get 350 as their last argument; the others get 0.
        for (int i = 0; i < 60; ++i) {
            const Point p = MilsPoint();
            if (Uniform(0, 2) == 0) {
                nodes.push_back(AddTestCorner(p.x, p.y, Pick({Layer::TopCopper, Layer::BottomCopper})));
            } else {
                const int16_t layer = Pick({Layer::AllCopper, Layer::TopCopper, Layer::BottomCopper});
                nodes.push_back(AddTestPad(p.x, p.y, layer, Uniform(20, 120), layer == Layer::AllCopper ? 350 : 0));
            }
        }
        // Fifty attempts to join two of the sixty nodes by a trace. A draw that picks the same
        // node twice adds nothing, so the board may hold fewer than fifty traces.
        for (int i = 0; i < 50; ++i) {
            const int32_t a = nodes[static_cast<size_t>(Uniform(0, 59))];
            const int32_t b = nodes[static_cast<size_t>(Uniform(0, 59))];
            if (a != b) AddTestTrace(a, b, Pick({Layer::TopCopper, Layer::BottomCopper}), Pick({10, 25, 50}));
        }
        const auto flatLayer = [&] {
            return Pick({Layer::Silkscreen, Layer::TopCopper, Layer::BottomCopper, Layer::TopMask, Layer::BottomMask});
        };
        // Twelve rounds, each adding one text, one rectangle, one line and one arc. The line's far
        // end is offset by up to 500 either way, so it may lie outside the outline.
        for (int i = 0; i < 12; ++i) {
            const Point p = MilsPoint();
            AddTestText(p.x, p.y, "T" + std::to_string(i), Pick({Layer::Silkscreen, Layer::TopCopper}));
            const Point q = MilsPoint();
            AddTestRect(q.x, q.y, q.x + Uniform(10, 400), q.y + Uniform(10, 400), flatLayer());
            const Point r = MilsPoint();
            AddTestLine(r.x, r.y, r.x + Uniform(-500, 500), r.y + Uniform(-500, 500),
                        Pick({Layer::Silkscreen, Layer::TopMask, Layer::BottomMask}));
            const Point c = MilsPoint();
            AddTestArc(c.x, c.y, Uniform(20, 300), flatLayer());
        }
        // Four rectangular planes, 200 to 1500 mils a side from a random corner, which may reach
        // past the board edge.
        for (int i = 0; i < 4; ++i) {
            const Point p = MilsPoint();
            const int32_t w = Uniform(200, 1500);
            const int32_t h = Uniform(200, 1500);
            AddTestPlane({{p.x, p.y}, {p.x + w, p.y}, {p.x + w, p.y + h}, {p.x, p.y + h}},
                         Pick({Layer::TopCopper, Layer::BottomCopper, Layer::InnerGround}));
        }
        // The first three nodes form a group, so SelectEntryWithGroup in SelectSome has a group to
        // pull in whenever it picks one of them.
        AddTestGroup({nodes[0], nodes[1], nodes[2]}, GroupKind::Component, "U1");
        // Clearing the undo list here keeps the building steps out of reach of Edit's undo case.
        ClearUndoList();
    }

    // Draws 1 to 12 entry numbers from 1 up to the highest used and selects those in use together
    // with their groups. Free rows and repeated draws add nothing, so the selection may be smaller
    // than the count.
    void SelectSome() {
        ClearSelection();
        const int32_t count = Uniform(1, 12);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t entry = Uniform(1, LayoutHighestUsed());
            if (IsLayoutEntryInUse(entry)) SelectEntryWithGroup(entry);
        }
    }

    // One random edit; every edit is one undo step.
    void Edit() {
        // Seven equally likely edits: 0 and 1 move and merge, 2 deletes, 3 places a node, 4 tries
        // an edge insert, 5 zooms, and 6 undoes.
        const int32_t what = Uniform(0, 6);
        if (what == 6) {
            // Each other branch clears the undo list before it edits, so this undo reverts only
            // the previous step's edit. An undo right after BuildBoard finds the list empty.
            Undo();
            ClearSelection();
            return;
        }
        ClearUndoList();
        switch (what) {
            case 0:
            case 1: {
                SelectSome();
                const double zoom = View().Zoom;
                // The offset of -200..200 is scaled by the current zoom, then truncated. For
                // example, 150 at zoom 0.25 gives 37.
                MoveSelectedItems(static_cast<int32_t>(Uniform(-200, 200) * zoom),
                                  static_cast<int32_t>(Uniform(-200, 200) * zoom), kFalse);
                // Case 0 merges with touching items, passing kTrue. Case 1 merges the selected
                // pads and corners instead.
                if (what == 0) {
                    MergeSelectionWithTouchingItems(kTrue);
                } else {
                    MergeSelectedPadsAndCorners();
                }
                break;
            }
            case 2:
                SelectSome();
                DeleteSelectedItems();
                break;
            case 3: {
                const Point p = MilsPoint();
                // The new corner (top copper) or all-copper pad is placed at a random board point
                // and then connected to whatever lies under it.
                ConnectNodeToItemUnderIt(Uniform(0, 1) == 0 ? AddTestCorner(p.x, p.y, Layer::TopCopper)
                                                            : AddTestPad(p.x, p.y, Layer::AllCopper, 60, 350));
                break;
            }
            case 4:
                // The corner made for this call stays on the board, even though the insert itself
                // does nothing.
                InsertBoardEdgeIntoOutline(AddTestCorner(0, 0));  // not a marker: nothing happens
                break;
            case 5:
                // One of five zoom levels is chosen, and RescaleTestLayout then follows the new
                // zoom, so the searches that follow run at a new screen scale.
                SetZoom(std::vector<float>{0.1f, 0.25f, 0.5f, 1.0f, 2.0f}[static_cast<size_t>(Uniform(0, 4))]);
                RescaleTestLayout();
                break;
        }
        ClearSelection();
    }

    // Every search at random places, written into the log.
    void Search(std::vector<int64_t>* log) {
        // The board's screen extent at the current zoom. For example, 3000 mils at zoom 0.5 gives
        // 1500.
        const int32_t extent = static_cast<int32_t>(kBoardMils * View().Zoom);
        // Gives kFalse with chance one in four and kTrue otherwise, so most layers stay shown.
        const auto flag = [&] { return static_cast<int16_t>(Uniform(0, 3) == 0 ? kFalse : kTrue); };
        for (int i = 0; i < 40; ++i) {
            // Points reach 5 units past each side of the board, so misses just outside the edge
            // are searched too.
            const Point p{Uniform(-5, extent + 5), Uniform(-5, extent + 5)};
            const ShownLayers shown{flag(), flag(), flag(), flag(), flag(), flag(), flag()};
            int32_t entry = 0;
            // Each search logs its return value and the entry it left. The plane mode is drawn
            // from 0 to 2. entry is not reset before the trace search, so that search's logged
            // entry may carry the previous value; it does so the same way in both runs.
            log->push_back(FindLayoutItemAtPoint(p, shown, static_cast<int16_t>(Uniform(0, 2)), &entry));
            log->push_back(entry);
            log->push_back(FindTraceAtPoint(p, shown.Top, shown.Bottom, &entry));
            log->push_back(entry);
            const Point mils = MilsPoint();
            // The nearest-pad search runs at a random board point, then at the screen point p
            // turned back into mils by dividing by the zoom. For example, (300, 600) at zoom 0.5
            // gives (600, 1200).
            for (const Point q : {mils, Point{static_cast<int32_t>(p.x / View().Zoom), static_cast<int32_t>(p.y / View().Zoom)}}) {
                entry = 0;
                log->push_back(FindNearestPad(q, Pick({Layer::TopCopper, Layer::BottomCopper}), &entry));
                log->push_back(entry);
            }
        }
        for (int i = 0; i < 8; ++i) {
            // Band corners start up to 20 units left of and above the board.
            const Point p{Uniform(-20, extent), Uniform(-20, extent)};
            // Up to bands far larger than the board, which the index answers by walking all it holds.
            const int32_t w = Pick({0, 1, 5, 40, 300, 20000});
            const int32_t h = Pick({0, 1, 5, 40, 300, 20000});
            const ShownLayers shown{flag(), flag(), flag(), flag(), flag(), flag(), flag()};
            ClearSelection();
            SelectLayoutItemsInRect({p.x, p.y, p.x + w, p.y + h}, shown, static_cast<int16_t>(Uniform(0, 1)));
            // The rows selected, in the order the selection lists them.
            for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) log->push_back(Selection().Slots[slot]);
            // -1 ends each band's rows. An empty band still leaves a mark, and rows cannot slide
            // from one band's list into the next unnoticed.
            log->push_back(-1);
            ClearSelection();
        }
    }

   private:
    std::mt19937 random_;
};

// Searches holds every logged value in order over all steps; Boards holds the layout dump after
// each step.
struct ScriptRun {
    std::vector<int64_t> Searches;
    std::vector<std::string> Boards;
};

// The index is switched off or on for the whole run and switched back on before returning, so
// later tests start with the index in use.
ScriptRun RunScript(uint32_t seed, bool bypassed) {
    SetEntryIndexBypassed(bypassed);
    ScriptRun run;
    Script script(seed);
    script.BuildBoard();
    // Thirty steps, each an edit, then 40 point searches and 8 band selections, then a dump of the
    // board as the edit left it.
    for (int step = 0; step < 30; ++step) {
        script.Edit();
        script.Search(&run.Searches);
        run.Boards.push_back(DumpLayout());
    }
    SetEntryIndexBypassed(false);
    return run;
}

// Each of 12 seeds runs first with the index bypassed, then with it in use. Boards are compared
// step by step before the searches, since a board that drifted would make every later search
// differ too.
TEST(EntryIndexTest, EverySearchAgreesWithTheWalkOverEveryRowThroughRandomEdits) {
    // Boxes raised during edits are recorded rather than shown, so they do not stop the runs.
    MessageBoxRecorder boxes;
    int64_t hits = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ScriptRun walked = RunScript(seed, true);
        const ScriptRun indexed = RunScript(seed, false);
        ASSERT_EQ(indexed.Boards.size(), walked.Boards.size());
        for (size_t step = 0; step < walked.Boards.size(); ++step) {
            ASSERT_TRUE(indexed.Boards[step] == walked.Boards[step]) << "board after step " << step;
        }
        ASSERT_EQ(indexed.Searches.size(), walked.Searches.size());
        for (size_t i = 0; i < walked.Searches.size(); ++i) {
            ASSERT_EQ(indexed.Searches[i], walked.Searches[i]) << "search result " << i;
            // Counts every logged value above zero, which excludes zeros and the -1 band markers.
            hits += walked.Searches[i] > 0;
        }
    }
    // The boards are dense enough that the searches find things.
    EXPECT_GT(hits, 5000);
}

// The index follows rows written through the table directly, as the file reader and a clear leave them.
TEST(EntryIndexTest, FollowsRowsSetFreedAndClearedThroughTheTable) {
    // A fresh layout at zoom 1 holding a single all-copper pad at (100, 100).
    ResetTestLayout();
    SetZoom(1.0f);
    const int32_t pad = PlacePad(100, 100, Layer::AllCopper, 60, 350);
    const ShownLayers shown{kTrue, kTrue, kTrue};
    int32_t found = 0;
    ASSERT_EQ(FindLayoutItemAtPoint({100, 100}, shown, HitPlaneMode::Normal, &found), kTrue);
    EXPECT_EQ(found, pad);

    // The row is copied before it is freed, so it can be written back under another number.
    LayoutEntry row = LayoutEntryAt(pad);
    FreeLayoutEntry(pad);
    found = 0;
    EXPECT_EQ(FindLayoutItemAtPoint({100, 100}, shown, HitPlaneMode::Normal, &found), kFalse);
    // Writing the copy through SetLayoutEntryAt at number 500 must make the index answer with 500,
    // both for the hit test and for a top-copper nearest-pad search from 10 and 5 units away.
    SetLayoutEntryAt(row, 500);
    EXPECT_EQ(FindLayoutItemAtPoint({100, 100}, shown, HitPlaneMode::Normal, &found), kTrue);
    EXPECT_EQ(found, 500);
    EXPECT_EQ(FindNearestPad({110, 95}, Layer::TopCopper, &found), kTrue);
    EXPECT_EQ(found, 500);

    // Changing the row's rectangle in place through MutableLayoutEntry must move it in the index:
    // the old spot then misses and a point inside the new rectangle hits.
    MutableLayoutEntry(500).ItemRect = {1000, 1000, 1010, 1010};
    EXPECT_EQ(FindLayoutItemAtPoint({100, 100}, shown, HitPlaneMode::Normal, &found), kFalse);
    EXPECT_EQ(FindLayoutItemAtPoint({1005, 1005}, shown, HitPlaneMode::Normal, &found), kTrue);

    // After every row is freed, both searches find nothing. The closing reset leaves a clean
    // layout for later tests.
    FreeAllLayoutEntries();
    EXPECT_EQ(FindLayoutItemAtPoint({1005, 1005}, shown, HitPlaneMode::Normal, &found), kFalse);
    EXPECT_EQ(FindNearestPad({100, 100}, Layer::TopCopper, &found), kFalse);
    ResetTestLayout();
}

}  // namespace
