// Deleting items: the plain deletes of every kind and the repairs that keep traces joined, the outline
// closed and no loose corners behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "tests/support/message_box_recorder.h"

namespace {

int32_t StepCount() {
    return TheUndoList().NextSlot - 1;
}
const UndoRecord& Step(int32_t i) {
    return TheUndoList().Records[i];
}
std::vector<int16_t> StepOps() {
    std::vector<int16_t> ops;
    for (int32_t i = 1; i <= StepCount(); ++i) ops.push_back(Step(i).Op);
    return ops;
}

void StartCommand() {
    ClearUndoList();
    ClearDirtyRect();
    Document().Modified = kFalse;
}

const TraceRecord& TraceAt(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// The markers of the ring through m, following next-marker links.
std::vector<int32_t> Ring(int32_t m) {
    std::vector<int32_t> ring{m};
    for (int32_t e = BoardEdgeRecordAt(LayoutEntryAt(m).RecordIndex).Next; e != m && ring.size() < 100;
         e = BoardEdgeRecordAt(LayoutEntryAt(e).RecordIndex).Next) {
        ring.push_back(e);
    }
    return ring;
}

class DeleteOperationsTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    void TearDown() override { ResetTestLayout(); }
    MessageBoxRecorder boxes_;
};

TEST_F(DeleteOperationsTest, PlainDeleteOfEveryKindFreesRecordAndRowWithOneUndoStep) {
    struct Case {
        const char* name;
        int16_t kind;
        std::function<int32_t()> add;
        std::function<void(int32_t)> remove;
    };
    const std::vector<Case> cases = {
        {"group", ItemKind::Group, [] { return AddTestGroup({1}); }, DeleteGroup},
        {"edge marker", ItemKind::BoardEdge,
         [] {
             return AddBoardEdgeToLayout(BoardEdgeRecord{1, 0, 300, 300});
         },
         DeleteBoardEdgeEntry},
        {"pad", ItemKind::Pad, [] { return AddTestPad(800, 800); }, DeletePad},
        {"corner", ItemKind::Corner, [] { return AddTestCorner(800, 800); }, DeleteCorner},
        {"trace", ItemKind::Trace, [] { return AddTestTrace(1, 2); }, DeleteTrace},
        {"text", ItemKind::Text, [] { return AddTestText(10, 10, "X"); }, DeleteText},
        {"rectangle", ItemKind::Rectangle, [] { return AddTestRect(0, 0, 300, 300); }, DeleteRect},
        {"line", ItemKind::Line, [] { return AddTestLine(0, 0, 300, 300); }, DeleteLine},
        {"arc", ItemKind::Arc, [] { return AddTestArc(0, 0, 300); }, DeleteArc},
        {"plane", ItemKind::Plane,
         [] {
             return AddTestPlane({{0, 0}, {900, 0}, {0, 900}});
         },
         DeletePlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        AddTestCorner(0, 0);  // entries 1 and 2: a group member and trace ends
        AddTestCorner(2000, 0);
        const int32_t entry = c.add();
        SetItemGroupLinks(entry, 0, 0);
        const LayoutEntry row = LayoutEntryAt(entry);
        const int32_t recordsBefore = CountRecordsInUse();
        const std::string others = DumpLayout(true);
        StartCommand();

        c.remove(entry);

        EXPECT_EQ(LayoutEntryAt(entry).Kind, ItemKind::Free);
        EXPECT_EQ(LayoutFirstFree(), entry);
        EXPECT_TRUE(DirtyRect() == row.RepaintRect);
        EXPECT_EQ(Document().Modified, kTrue);
        // A deleted group's member first becomes a top-level item (a link step of its own); nothing
        // else changes: a deleted trace's ends stay.
        const int32_t last = c.kind == ItemKind::Group ? 2 : 1;
        ASSERT_EQ(StepCount(), last);
        if (c.kind == ItemKind::Group) {
            EXPECT_EQ(Step(1).Op, UndoOp::LinksChanged);
            EXPECT_EQ(Step(1).Entry, 1);
            EXPECT_EQ(LayoutEntryAt(1).Parent, 0);
        }
        EXPECT_EQ(Step(last).Op, UndoOp::Deleted);
        EXPECT_EQ(Step(last).Entry, entry);
        EXPECT_EQ(Step(last).Kind, c.kind);
        EXPECT_EQ(Step(last).RecordIndex, row.RecordIndex);
        EXPECT_NE(Step(last).SavedCopy, 0);
        // The record's slot is freed and the saved copy holds one: the count is unchanged.
        EXPECT_EQ(CountRecordsInUse(), recordsBefore);
        EXPECT_EQ(LayoutEntryAt(1).Kind, ItemKind::Corner);
        EXPECT_EQ(LayoutEntryAt(2).Kind, ItemKind::Corner);
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(DeleteOperationsTest, DeletingASelectedEntryDropsItFromTheSelectionList) {
    const int32_t a = AddTestCorner(100, 100);
    const int32_t b = AddTestCorner(900, 100);
    AddEntryToSelection(a);
    AddEntryToSelection(b);
    StartCommand();

    DeleteCorner(a);

    EXPECT_EQ(Step(1).Selected, kTrue);  // the undo step keeps the flag the row had
    EXPECT_EQ(Selection().LiveCount, 1);
    EXPECT_EQ(Selection().Slots[1], kRemovedSelectionSlot);
    EXPECT_EQ(Selection().Slots[2], b);

    // The freed entry is reused by the next add: the new item must not count as selected.
    const int32_t reused = AddTestPad(500, 500);
    ASSERT_EQ(reused, a);
    EXPECT_EQ(LayoutEntryAt(reused).Selected, 0);
    ClearSelection();
    EXPECT_EQ(LayoutEntryAt(reused).Selected, 0);
    EXPECT_EQ(LayoutEntryAt(b).Selected, 0);
    for (int32_t i = 1; i < Selection().NextSlot; ++i) EXPECT_NE(Selection().Slots[i], reused);
}

class OutlineTest : public DeleteOperationsTest {};

TEST_F(OutlineTest, AnOutlineOfFourMarkersRefusesEveryRemoval) {
    const std::vector<int32_t> m = AddTestOutline({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    StartCommand();
    const std::string before = DumpLayout(true);
    for (int32_t marker : m) {
        SCOPED_TRACE(marker);
        EXPECT_EQ(RemoveBoardEdgeFromRing(marker), 0);
    }
    EXPECT_EQ(DumpLayout(true), before);
    EXPECT_EQ(StepCount(), 0);
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
    EXPECT_EQ(Document().Modified, kFalse);
}

TEST_F(OutlineTest, AFifthMarkerIsRemovedAndItsNeighboursJoined) {
    const std::vector<int32_t> m = AddTestOutline({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    StartCommand();

    EXPECT_EQ(RemoveBoardEdgeFromRing(m[1]), kTrue);

    EXPECT_EQ(LayoutEntryAt(m[1]).Kind, ItemKind::Free);
    EXPECT_EQ(Ring(m[0]), (std::vector<int32_t>{m[0], m[2], m[3], m[4]}));
    EXPECT_EQ(BoardEdgeRecordAt(LayoutEntryAt(m[2]).RecordIndex).Previous, m[0]);
    // The previous marker's segment now runs to the next marker.
    EXPECT_GE(LayoutEntryAt(m[0]).ItemRect.right, RoundHalfEven(4000 * 0.15));
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Changed, UndoOp::Changed, UndoOp::Deleted}));
    EXPECT_EQ(Step(1).Entry, m[0]);
    EXPECT_EQ(Step(2).Entry, m[2]);
    EXPECT_EQ(Step(3).Entry, m[1]);
    // Back at four markers, the next removal is refused.
    EXPECT_EQ(RemoveBoardEdgeFromRing(m[2]), 0);
}

TEST_F(OutlineTest, ARingThatDoesNotCloseIsLeftAlone) {
    const std::vector<int32_t> m = AddTestOutline({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    // Damage: the last marker leads nowhere, and a second ring loops without passing the first.
    BoardEdgeRecord& last = BoardEdgeRecordAt(LayoutEntryAt(m[4]).RecordIndex);
    last.Next = 0;
    StartCommand();
    EXPECT_EQ(RemoveBoardEdgeFromRing(m[1]), 0);
    last.Next = m[1];  // m[0] is now outside a loop of m[1]..m[4]
    EXPECT_EQ(RemoveBoardEdgeFromRing(m[0]), 0);
    EXPECT_EQ(StepCount(), 0);
}

class PadDeleteTest : public DeleteOperationsTest {};

TEST_F(PadDeleteTest, TracesOfAPadEndOnOneNewCornerPerLayerGroup) {
    const int32_t pad = AddTestPad(1000, 1000);
    const int32_t t1 = AddTestTrace(pad, AddTestCorner(0, 1000), Layer::TopCopper);
    const int32_t t2 = AddTestTrace(AddTestCorner(1000, 0), pad, Layer::TopCopper);
    const int32_t t3 = AddTestTrace(pad, AddTestCorner(2000, 1000, Layer::BottomCopper), Layer::BottomCopper);
    const int32_t firstNew = LayoutFirstFree();
    StartCommand();

    DeletePadKeepingTraces(pad);

    EXPECT_EQ(LayoutEntryAt(pad).Kind, ItemKind::Free);
    const int32_t top = TraceAt(t1).End1;
    const int32_t bottom = TraceAt(t3).End1;
    EXPECT_EQ(TraceAt(t2).End2, top);
    EXPECT_NE(top, bottom);
    for (int32_t corner : {top, bottom}) {
        ASSERT_EQ(LayoutEntryAt(corner).Kind, ItemKind::Corner);
        const CornerRecord& c = CornerRecordAt(LayoutEntryAt(corner).RecordIndex);
        EXPECT_EQ(c.X, 1000);
        EXPECT_EQ(c.Y, 1000);
    }
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(top).RecordIndex).Layer, Layer::TopCopper);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(bottom).RecordIndex).Layer, Layer::BottomCopper);
    // The pad's row still stood when the corners were made: they take the next rows.
    EXPECT_EQ(top, firstNew);
    EXPECT_EQ(bottom, firstNew + 1);
    // Per trace end: the new corner (first use only), then the trace; the pad last.
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Added, UndoOp::Changed, UndoOp::Changed, UndoOp::Added,
                                               UndoOp::Changed, UndoOp::Deleted}));
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(PadDeleteTest, APadWithoutTracesGoesAloneAndATraceWithBothEndsOnItGoesWithIt) {
    const int32_t lonely = AddTestPad(3000, 3000);
    StartCommand();
    DeletePadKeepingTraces(lonely);
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Deleted}));

    // Both ends move to the one new corner, and a trace from a corner to itself goes, with the corner.
    const int32_t pad = AddTestPad(1000, 1000);
    const int32_t loop = AddTestTrace(pad, pad);
    const int32_t kept = AddTestTrace(pad, AddTestCorner(2000, 1000));
    StartCommand();
    DeletePadKeepingTraces(pad);
    EXPECT_EQ(LayoutEntryAt(loop).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(TraceAt(kept).End1).Kind, ItemKind::Corner);
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Added, UndoOp::Changed, UndoOp::Changed,
                                               UndoOp::Changed, UndoOp::Deleted, UndoOp::Deleted}));
}

class CornerDeleteTest : public DeleteOperationsTest {};

TEST_F(CornerDeleteTest, TwoTracesBecomeOneJoiningTheFarEnds) {
    const int32_t far1 = AddTestPad(0, 0);
    const int32_t k = AddTestCorner(1000, 0);
    const int32_t far2 = AddTestCorner(1000, 1000);
    const int32_t first = AddTestTrace(far1, k, Layer::TopCopper, 10);
    const int32_t second = AddTestTrace(k, far2, Layer::TopCopper, 25);
    StartCommand();

    EXPECT_EQ(DeleteCornerJoiningTraces(k), kTrue);

    // The lower entry goes; the other keeps its width and now runs from far1.
    EXPECT_EQ(LayoutEntryAt(first).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(k).Kind, ItemKind::Free);
    EXPECT_EQ(TraceAt(second).End1, far1);
    EXPECT_EQ(TraceAt(second).End2, far2);
    EXPECT_EQ(TraceAt(second).WidthRow, GetTraceWidthRow(25));
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Changed, UndoOp::Deleted, UndoOp::Deleted}));
    EXPECT_EQ(Step(2).Entry, first);
    EXPECT_EQ(Step(3).Entry, k);
}

TEST_F(CornerDeleteTest, ThreeTracesAllEndAtTheFirstTracesFarEnd) {
    const int32_t k = AddTestCorner(1000, 1000);
    const int32_t x = AddTestCorner(0, 1000);
    const int32_t t1 = AddTestTrace(x, k);
    const int32_t t2 = AddTestTrace(k, AddTestCorner(2000, 1000));
    const int32_t t3 = AddTestTrace(AddTestCorner(1000, 2000), k);
    StartCommand();
    EXPECT_EQ(DeleteCornerJoiningTraces(k), kTrue);
    EXPECT_EQ(LayoutEntryAt(t1).Kind, ItemKind::Free);
    EXPECT_EQ(TraceAt(t2).End1, x);
    EXPECT_EQ(TraceAt(t3).End2, x);
    EXPECT_EQ(StepOps(),
              (std::vector<int16_t>{UndoOp::Changed, UndoOp::Changed, UndoOp::Deleted, UndoOp::Deleted}));
}

TEST_F(CornerDeleteTest, TheLooseEndOfOneTraceIsRefusedAndACornerWithoutTracesGoes) {
    const int32_t k = AddTestCorner(1000, 1000);
    AddTestTrace(AddTestPad(0, 0), k);
    const int32_t alone = AddTestCorner(5000, 5000);
    StartCommand();
    const std::string before = DumpLayout(true);

    EXPECT_EQ(DeleteCornerJoiningTraces(k), 0);
    EXPECT_EQ(DumpLayout(true), before);
    EXPECT_EQ(StepCount(), 0);
    EXPECT_EQ(Document().Modified, kFalse);

    EXPECT_EQ(DeleteCornerJoiningTraces(alone), kTrue);
    EXPECT_EQ(LayoutEntryAt(alone).Kind, ItemKind::Free);
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Deleted}));
}

// A trace from the corner to itself has no far end to join the others to: the first trace with one
// is the one that goes, and a trace left naming the freed corner would corrupt the board (an undo of
// it shows "Invalid item type"). Every case must leave no trace at the corner and undo to the board
// before.
TEST_F(CornerDeleteTest, TracesFromTheCornerToItselfNeverLeaveAnEndOnTheFreedCorner) {
    struct Case {
        const char* name;
        std::vector<char> traces;  // in row order: 'L' a trace from k to k, 'x'/'y' from k to that corner
        std::vector<char>
            left;  // the traces left, as their far ends after the delete ('x' or 'y'; 'X' x to x)
    };
    const std::vector<Case> cases = {
        {"a loop alone", {'L'}, {}},
        {"two loops", {'L', 'L'}, {}},
        // The loop joined onto x runs from x to itself: it goes too, and x with it when nothing else
        // uses x.
        {"a loop met before two traces", {'L', 'x', 'y'}, {'y'}},
        {"a loop met between two traces", {'x', 'L', 'y'}, {'y'}},
        {"a loop and one trace", {'L', 'x'}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t k = AddTestCorner(1000, 1000);
        const int32_t x = AddTestCorner(0, 1000);
        const int32_t y = AddTestCorner(2000, 1000);
        std::vector<int32_t> rows;
        for (char t : c.traces)
            rows.push_back(t == 'L' ? AddTestTrace(k, k) : AddTestTrace(t == 'x' ? x : y, k));
        StartCommand();
        const std::string before = DumpLayout(true);

        EXPECT_EQ(DeleteCornerJoiningTraces(k), kTrue);
        EXPECT_EQ(LayoutEntryAt(k).Kind, ItemKind::Free);
        std::vector<char> left;
        for (int32_t row : rows) {
            if (LayoutEntryAt(row).Kind != ItemKind::Trace) continue;
            const TraceRecord& t = TraceAt(row);
            ASSERT_NE(LayoutEntryAt(t.End1).Kind, ItemKind::Free);
            ASSERT_NE(LayoutEntryAt(t.End2).Kind, ItemKind::Free);
            if (t.End1 == x && t.End2 == x)
                left.push_back('X');
            else
                left.push_back(t.End1 == y || t.End2 == y ? 'y' : '?');
        }
        EXPECT_EQ(left, c.left);

        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpLayout(true), before);
    }
}

TEST_F(CornerDeleteTest, DeleteCornerIfUnusedLeavesUsedCornersAndOtherKinds) {
    const int32_t used = AddTestCorner(0, 0);
    const int32_t pad = AddTestPad(900, 0);
    AddTestTrace(used, pad);
    const int32_t unused = AddTestCorner(500, 500);
    StartCommand();
    DeleteCornerIfUnused(used);
    DeleteCornerIfUnused(pad);
    EXPECT_EQ(StepCount(), 0);
    DeleteCornerIfUnused(unused);
    EXPECT_EQ(LayoutEntryAt(unused).Kind, ItemKind::Free);
    EXPECT_EQ(StepCount(), 1);
}

class TraceDeleteTest : public DeleteOperationsTest {};

TEST_F(TraceDeleteTest, LooseCornersGoWithTheTraceUnlessUsedOrSelected) {
    struct Case {
        const char* name;
        bool farCornerUsedElsewhere;
        bool farCornerSelected;
        bool farCornerStays;
    };
    const Case cases[] = {
        {"corner no other trace uses", false, false, false},
        {"corner another trace uses", true, false, true},
        {"selected corner left for the selection delete", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t pad = AddTestPad(0, 0);
        const int32_t corner = AddTestCorner(1000, 0);
        const int32_t trace = AddTestTrace(pad, corner);
        if (c.farCornerUsedElsewhere) AddTestTrace(corner, AddTestPad(2000, 0));
        if (c.farCornerSelected) AddEntryToSelection(corner);
        StartCommand();

        DeleteTraceAndLooseCorners(trace);

        EXPECT_EQ(LayoutEntryAt(trace).Kind, ItemKind::Free);
        EXPECT_EQ(LayoutEntryAt(pad).Kind, ItemKind::Pad);  // pads never go with a trace
        EXPECT_EQ(LayoutEntryAt(corner).Kind == ItemKind::Corner, c.farCornerStays);
        EXPECT_EQ(StepCount(), c.farCornerStays ? 1 : 2);
    }
}

TEST_F(TraceDeleteTest, AZeroLengthTraceGoesWithItsCorner) {
    const int32_t k = AddTestCorner(500, 500);
    const int32_t loop = AddTestTrace(k, k);
    const int32_t a = AddTestCorner(0, 0);
    const int32_t b = AddTestCorner(900, 0);
    const int32_t real = AddTestTrace(a, b);
    StartCommand();

    DeleteTraceIfZeroLength(real);
    EXPECT_EQ(StepCount(), 0);

    DeleteTraceIfZeroLength(loop);
    EXPECT_EQ(LayoutEntryAt(loop).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(k).Kind, ItemKind::Free);
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Deleted, UndoOp::Deleted}));
}

}  // namespace
