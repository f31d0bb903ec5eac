// The commands on large selections against their plain forms on small random boards: deleting the
// selection (whose repairs find a node's traces through an index) against the repairs called one item
// at a time as they walk the table; the layer change's via and corner repair of many nodes against one
// node at a time; a turn or mirror (whose traces follow their nodes in one pass)
// against a board rescaled from scratch; and the record arrays' choice of slot against the lowest free
// slot found by a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_corner.h"
#include "layout_document/layout_table.h"
#include "layout_document/node_merging.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "tests/support/board_builder.h"
#include "tests/support/message_box_recorder.h"

namespace {

class BulkCommandsTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    void TearDown() override { ResetTestLayout(); }
    MessageBoxRecorder boxes_;
};

// A board of every kind with the repairs' cases mixed in: pads and corners on both copper layers,
// traces between them (some from a node to itself, some doubled), components and a nested group, an
// outline of four or six markers, and the other kinds loose. Then a selection of some of it in a random
// order: mostly whole trees as a click or band selects them, sometimes a member alone.
void BuildRandomBoard(uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };

    std::vector<Point> outline{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    if (pick(2) == 0) outline.insert(outline.begin() + 2, {{4000, 1000}, {4000, 2000}});
    AddTestOutline(outline);

    std::vector<int32_t> nodes;
    std::vector<int32_t> pads;
    const int32_t nodeCount = 6 + pick(14);
    for (int32_t i = 0; i < nodeCount; ++i) {
        const int32_t x = 100 + pick(38) * 100;
        const int32_t y = 100 + pick(28) * 100;
        if (pick(2) == 0) {
            pads.push_back(AddTestPad(x, y));
            nodes.push_back(pads.back());
        } else {
            nodes.push_back(AddTestCorner(x, y, pick(2) == 0 ? Layer::TopCopper : Layer::BottomCopper));
        }
    }
    const int32_t traceCount = nodeCount + pick(nodeCount);
    for (int32_t i = 0; i < traceCount; ++i) {
        const int32_t a = nodes[static_cast<size_t>(pick(nodeCount))];
        const int32_t b = pick(8) == 0 ? a : nodes[static_cast<size_t>(pick(nodeCount))];
        AddTestTrace(a, b, pick(3) == 0 ? Layer::BottomCopper : Layer::TopCopper);
    }
    std::vector<int32_t> loose;
    for (int32_t i = 0; i < 3; ++i) {
        loose.push_back(AddTestText(pick(3000), pick(2000), "T" + std::to_string(i)));
        loose.push_back(AddTestRect(pick(1000), pick(1000), 1500 + pick(1000), 1500 + pick(1000)));
        loose.push_back(AddTestLine(pick(3000), pick(2000), pick(3000), pick(2000)));
        loose.push_back(AddTestArc(500 + pick(3000), 500 + pick(2000), 50 + pick(200)));
    }
    loose.push_back(AddTestPlane({{100, 100}, {900, 100}, {900, 700}, {100, 700}}));

    // Components over some pads with a text each; a plain group holding one of them and a loose item.
    std::vector<int32_t> components;
    for (size_t i = 0; i + 1 < pads.size() && components.size() < 3; i += 2 + static_cast<size_t>(pick(2))) {
        const int32_t label = AddTestText(pads[i] * 10, 2500, "C");
        components.push_back(AddTestGroup({pads[i], pads[i + 1], label}, GroupKind::Component, "U"));
    }
    if (!components.empty()) AddTestGroup({components.front(), loose.front()});

    ClearUndoList();
    ClearSelection();
    std::vector<int32_t> entries;
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) {
        if (IsLayoutEntryInUse(e)) entries.push_back(e);
    }
    std::shuffle(entries.begin(), entries.end(), random);
    const int32_t share = 1 + pick(4);  // select about share quarters of the entries
    for (int32_t e : entries) {
        if (pick(4) >= share) continue;
        if (pick(6) == 0) {
            AddEntryToSelection(e);
        } else {
            SelectEntryWithGroup(e);
        }
    }
    ClearDirtyRect();
    Document().Modified = kFalse;
}

// Deleting the selection as the rules read, one repair per item walking the whole table each time.
void DeleteSelectionItemByItem() {
    std::vector<int32_t> deletedGroups;
    auto live = [](int32_t slot) {
        const int32_t e = Selection().Slots[static_cast<size_t>(slot)];
        return e == kRemovedSelectionSlot || !IsLayoutEntryInUse(e) ? 0 : e;
    };
    const int32_t end = Selection().NextSlot;
    for (int32_t slot = 1; slot < end; ++slot) {
        const int32_t e = live(slot);
        if (e == 0) continue;
        switch (LayoutEntryAt(e).Kind) {
            case ItemKind::Group:
                deletedGroups.push_back(e);
                DeleteGroup(e);
                break;
            case ItemKind::BoardEdge:
                RemoveBoardEdgeFromRing(e);
                break;
            case ItemKind::Trace:
                DeleteTraceAndLooseCorners(e);
                break;
            case ItemKind::Text:
                DeleteText(e);
                break;
            case ItemKind::Rectangle:
                DeleteRect(e);
                break;
            case ItemKind::Line:
                DeleteLine(e);
                break;
            case ItemKind::Arc:
                DeleteArc(e);
                break;
            case ItemKind::Plane:
                DeletePlane(e);
                break;
        }
    }
    for (int32_t slot = 1; slot < end; ++slot) {
        const int32_t e = live(slot);
        if (e == 0) continue;
        if (LayoutEntryAt(e).Kind == ItemKind::Pad) DeletePadKeepingTraces(e);
        if (LayoutEntryAt(e).Kind == ItemKind::Corner) DeleteCornerJoiningTraces(e);
    }
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t e = live(slot);
        if (e == 0) continue;
        const int32_t parent = LayoutEntryAt(e).Parent;
        if (parent != 0 &&
            std::find(deletedGroups.begin(), deletedGroups.end(), parent) != deletedGroups.end())
            SetItemGroupLinks(e, 0, 0);
    }
}

// Everything a command leaves: every row with its record and record index, the selection's slots, every
// undo step, the dirty rectangle, the record slots in use and the modified flag.
std::string State() {
    std::ostringstream s;
    s << DumpLayout(true) << "slots:";
    for (int32_t i = 1; i < Selection().NextSlot; ++i) s << ' ' << Selection().Slots[static_cast<size_t>(i)];
    s << " live=" << Selection().LiveCount << "\nundo:";
    const UndoList& undo = TheUndoList();
    for (int32_t i = 1; i < undo.NextSlot; ++i) {
        const UndoRecord& r = undo.Records[static_cast<size_t>(i)];
        s << " (" << r.Op << ',' << r.Entry << ',' << r.Kind << ',' << r.RecordIndex << ',' << r.Parent << ','
          << r.NextMember << ',' << r.Selected << ',' << r.SavedCopy << ')';
    }
    const Rect d = DirtyRect();
    s << "\ndirty: " << d.left << ',' << d.top << ',' << d.right << ',' << d.bottom
      << " records=" << CountRecordsInUse() << " modified=" << Document().Modified << "\n";
    return s.str();
}

// The state after the delete, after its undo and after the undo of the undo, each with the messages
// shown on the way.
std::vector<std::string> DeleteAndUndoTwice(uint32_t seed, void (*deleteSelection)(),
                                            MessageBoxRecorder* boxes) {
    ResetTestLayout();
    BuildRandomBoard(seed);
    boxes->Clear();
    std::vector<std::string> states;
    for (void (*step)() : {deleteSelection, +[] { Undo(); }, +[] { Undo(); }}) {
        step();
        std::string state = State();
        for (const auto& box : boxes->Calls()) state += "box: " + box.text + "\n";
        boxes->Clear();
        states.push_back(state);
    }
    return states;
}

TEST_F(BulkCommandsTest, DeletingTheSelectionLeavesWhatTheRepairsOneByOneLeave) {
    int32_t repairedBoards = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const std::vector<std::string> expected =
            DeleteAndUndoTwice(seed, DeleteSelectionItemByItem, &boxes_);
        const std::vector<std::string> actual = DeleteAndUndoTwice(seed, DeleteSelectedItems, &boxes_);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(actual[i], expected[i]) << "seed " << seed << ", state " << i;
        }
        // Count the boards where a repair moved a trace end (a replaced pad or a joined corner).
        if (std::regex_search(expected.front(), std::regex("\\(3,[0-9]+,5,"))) ++repairedBoards;
    }
    EXPECT_GT(repairedBoards, 100);
}

// A node's traces met through the index and through the walk alike, when the repairs run one by one
// with the index open: a pad's traces move to the new corners, a corner's join, and the corners so
// made or reached are found again by later repairs in the same run.
TEST_F(BulkCommandsTest, RepairsReachTraceEndsMovedByEarlierRepairsWhileTheIndexIsOpen) {
    const int32_t pad = AddTestPad(0, 0);
    const int32_t k1 = AddTestCorner(500, 0);
    const int32_t k2 = AddTestCorner(1000, 0);
    const int32_t t1 = AddTestTrace(pad, k1);
    const int32_t t2 = AddTestTrace(k1, k2);
    const int32_t t3 = AddTestTrace(pad, k2, Layer::BottomCopper);
    ClearUndoList();

    OpenTraceEndIndex();
    DeletePadKeepingTraces(pad);  // t1 and t3 end on two new corners
    const int32_t topCorner = TraceRecordAt(LayoutEntryAt(t1).RecordIndex).End1;
    EXPECT_EQ(DeleteCornerJoiningTraces(k1), kTrue);  // t1 goes, t2 runs from the new top corner
    EXPECT_EQ(DeleteCornerJoiningTraces(k2), kTrue);  // t3's end moves to the top corner, t2 goes
    CloseTraceEndIndex();

    EXPECT_FALSE(IsLayoutEntryInUse(t1));
    EXPECT_FALSE(IsLayoutEntryInUse(t2));
    ASSERT_TRUE(IsLayoutEntryInUse(t3));
    const TraceRecord& left = TraceRecordAt(LayoutEntryAt(t3).RecordIndex);
    EXPECT_EQ(left.End2, topCorner);
    EXPECT_EQ(TracesAtNode(topCorner), (std::vector<int32_t>{t3}));
    // The corner at the free end of the one trace left is refused, with the index as without.
    OpenTraceEndIndex();
    EXPECT_EQ(DeleteCornerJoiningTraces(topCorner), 0);
    CloseTraceEndIndex();
    EXPECT_EQ(DeleteCornerJoiningTraces(topCorner), 0);
}

// Corners and vias with traces on both copper layers, and a list of them with repeats, as the layer
// change lists its traces' ends.
std::vector<int32_t> BuildRandomNodes(uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    std::vector<int32_t> nodes;
    for (int32_t i = 0; i < 12; ++i) {
        const int32_t x = 100 + pick(30) * 100;
        if (pick(3) == 0) {
            nodes.push_back(PlacePad(x, 500, Layer::AllCopper, 40, 20, PadShape::Via));
        } else {
            nodes.push_back(AddTestCorner(x, 900, pick(2) == 0 ? Layer::TopCopper : Layer::BottomCopper));
        }
    }
    for (int32_t i = 0; i < 14; ++i) {
        AddTestTrace(nodes[static_cast<size_t>(pick(12))], nodes[static_cast<size_t>(pick(12))],
                     pick(2) == 0 ? Layer::TopCopper : Layer::BottomCopper);
    }
    if (pick(2) == 0) AddTestGroup({nodes[0], nodes[1]});
    std::vector<int32_t> ends;
    for (int32_t i = 0; i < 20; ++i) ends.push_back(nodes[static_cast<size_t>(pick(12))]);
    ClearUndoList();
    ClearDirtyRect();
    return ends;
}

TEST_F(BulkCommandsTest, NodesTakeTheKindTheirTracesAskForAsWhenEachLooksOnItsOwn) {
    int32_t changedBoards = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        ResetTestLayout();
        const std::vector<int32_t> ends = BuildRandomNodes(seed);
        const std::string start = State();
        for (int32_t node : ends) SetNodeKindByTraceLayers(node);
        const std::string expected = State();
        ResetTestLayout();
        ASSERT_EQ(BuildRandomNodes(seed), ends);
        SetNodesKindByTraceLayers(ends);
        ASSERT_EQ(State(), expected) << "seed " << seed;
        if (expected != start) ++changedBoards;
    }
    EXPECT_GT(changedBoards, 50);
}

// After a turn or a mirror every trace's rectangles are those its nodes now give, and the dirty area
// holds every moved trace's old and new place.
TEST_F(BulkCommandsTest, TracesFollowTheirTurnedAndMirroredNodes) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        for (void (*command)() :
             {RotateSelectionIncludingText, RotateSelectionExcludingText, FlipSelectionRightToLeft}) {
            ResetTestLayout();
            BuildRandomBoard(seed);
            std::vector<Rect> before(static_cast<size_t>(LayoutHighestUsed()) + 1);
            for (int32_t e = 1; e <= LayoutHighestUsed(); ++e)
                before[static_cast<size_t>(e)] = LayoutEntryAt(e).RepaintRect;
            command();
            const std::string after = DumpLayout(true);
            const Rect dirty = DirtyRect();
            for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) {
                if (LayoutEntryAt(e).Kind != ItemKind::Trace) continue;
                const TraceRecord& t = TraceRecordAt(LayoutEntryAt(e).RecordIndex);
                if (LayoutEntryAt(t.End1).Selected == 0 && LayoutEntryAt(t.End2).Selected == 0) continue;
                for (const Rect& r : {before[static_cast<size_t>(e)], LayoutEntryAt(e).RepaintRect}) {
                    EXPECT_EQ(UnionRects(dirty, r), dirty) << "seed " << seed << ", trace " << e;
                }
            }
            RescaleTestLayout();
            ASSERT_EQ(DumpLayout(true), after) << "seed " << seed;
        }
    }
}

// The slot a record goes to is the lowest free one whatever was stored and freed before, and the
// first-free figure names it.
TEST_F(BulkCommandsTest, RecordsGoToTheLowestFreeSlot) {
    std::mt19937 random(7);
    CornerRecord corner;
    corner.Layer = Layer::TopCopper;
    std::vector<int32_t> used;
    for (int32_t step = 0; step < 4000; ++step) {
        if (used.empty() || random() % 3 != 0) {
            int32_t lowest = 1;
            while (IsCornerRecordInUse(lowest)) ++lowest;
            ASSERT_EQ(AddCorner(corner), lowest) << "step " << step;
            used.push_back(lowest);
        } else {
            const size_t k = random() % used.size();
            DeleteCornerRecord(used[k]);
            used.erase(used.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    // Then in the order of a delete with undo copies: a copy stored, then the item's own slot freed.
    std::sort(used.begin(), used.end());
    for (int32_t i : used) {
        int32_t lowest = 1;
        while (IsCornerRecordInUse(lowest)) ++lowest;
        ASSERT_EQ(AddCorner(corner), lowest);
        DeleteCornerRecord(i);
    }
}

// The same over several levels of the free-slot summary (past 64 x 64 x 64 slots), with slots freed on
// several threads at once as a reader frees an old layout, and in the order of deleting every pad: a
// group's slot freed low in the array while the undo copies pile up above everything in use.
TEST_F(BulkCommandsTest, RecordsGoToTheLowestFreeSlotInALargeArray) {
    CornerRecord corner;
    corner.Layer = Layer::TopCopper;
    constexpr int32_t kSlots = 300000;
    for (int32_t i = 1; i <= kSlots; ++i) ASSERT_EQ(AddCorner(corner), i);
    std::vector<int32_t> freed;
    for (int32_t i = 7; i <= kSlots; i += 4093) freed.push_back(i);
    freed.push_back(64 * 64 * 64);
    freed.push_back(kSlots);
    std::sort(freed.begin(), freed.end());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&freed, t] {
            for (size_t k = t; k < freed.size(); k += 4) DeleteCornerRecord(freed[k]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int32_t i : freed) ASSERT_EQ(AddCorner(corner), i);
    ASSERT_EQ(AddCorner(corner), kSlots + 1);

    // Each round: a copy stored (above everything), a low slot freed, and the next two copies take the
    // slot freed and the first above everything.
    int32_t top = kSlots + 2;
    for (int32_t low = 5; low < kSlots; low += 997) {
        ASSERT_EQ(AddCorner(corner), top++);
        DeleteCornerRecord(low);
        ASSERT_EQ(AddCorner(corner), low);
        ASSERT_EQ(AddCorner(corner), top++);
    }
}

// A paste finds the new entry of every trace end and group link through the copied entry's row.
TEST_F(BulkCommandsTest, PastedTracesAndGroupsNameTheNewEntries) {
    BuildRandomBoard(11);
    ClearSelection();
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) {
        if (IsLayoutEntryInUse(e)) SelectEntryWithGroup(e);
    }
    CopySelectionToClipboard();
    const int32_t highest = LayoutHighestUsed();
    ClearUndoList();
    PasteClipboardIntoLayout(10000, 10000);
    const InternalClipboard& clip = TheInternalClipboard();
    for (int32_t i = 1; i < clip.NextSlot; ++i) {
        const ClipboardRecord& row = clip.Rows[static_cast<size_t>(i)];
        if (row.Kind == ItemKind::BoardEdge) continue;
        ASSERT_GT(row.PastedEntry, highest);
        EXPECT_EQ(GetPastedEntryIndex(row.SourceEntry), row.PastedEntry);
        const LayoutEntry& pasted = LayoutEntryAt(row.PastedEntry);
        EXPECT_EQ(pasted.Parent, row.Parent == 0 ? 0 : GetPastedEntryIndex(row.Parent));
        if (row.Kind == ItemKind::Trace) {
            const TraceRecord& copy = TraceRecordAt(row.RecordCopy);
            const TraceRecord& t = TraceRecordAt(pasted.RecordIndex);
            EXPECT_EQ(t.End1, GetPastedEntryIndex(copy.End1));
            EXPECT_EQ(t.End2, GetPastedEntryIndex(copy.End2));
            EXPECT_GT(t.End1, highest);
            EXPECT_GT(t.End2, highest);
        }
    }
    EXPECT_EQ(GetPastedEntryIndex(123456), 0);
    ClearClipboard();
    EXPECT_EQ(GetPastedEntryIndex(1), 0);
}

}  // namespace
