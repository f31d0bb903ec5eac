// Node merging and trace splitting: which dropped node merges into which, splits of the trace under a
// node, corners and vias turning into each other, edge markers spliced into the outline, the one
// question per operation, and an Undo that puts every command back exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/node_merging.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"

namespace {

// The exact wording is compared with the recorded message box later, so any change here must match
// the merging code's text.
const char kMergeQuestion[] =
    "Merge corners and/or vias into the layout?\n\nOne or more corners or vias have been positioned "
    "directly over other items in the layout.  Selecting Yes will merge each pair of the overlaid items "
    "into one.  Generally, merging is recommended.";

// These helpers map a layout entry to its record through the entry's RecordIndex. The reference
// they return points into the record table.
const TraceRecord& TraceAt(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}
const PadRecord& PadAt(int32_t entry) {
    return PadRecordAt(LayoutEntryAt(entry).RecordIndex);
}
const CornerRecord& CornerAt(int32_t entry) {
    return CornerRecordAt(LayoutEntryAt(entry).RecordIndex);
}
const BoardEdgeRecord& MarkerAt(int32_t entry) {
    return BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
}
int16_t KindAt(int32_t entry) {
    return LayoutEntryAt(entry).Kind;
}
// The undo list's NextSlot starts at 1, so NextSlot - 1 is the number of steps recorded since the
// list was last cleared.
int32_t StepCount() {
    return TheUndoList().NextSlot - 1;
}

// A via is built as a pad record with the Via shape on all copper layers. Its 56-mil size and 350
// hole match the defaults a new layout sets.
int32_t AddTestVia(int32_t x, int32_t y) {
    PadRecord via;
    via.X = x;
    via.Y = y;
    via.Size1 = via.Size2 = 56;
    via.Shape = PadShape::Via;
    via.Hole = 350;
    via.Layer = Layer::AllCopper;
    return AddPadToLayout(via);
}

// Follows next links from m and checks that every marker's previous link names the one before it.
std::vector<int32_t> Ring(int32_t m) {
    std::vector<int32_t> ring{m};
    int32_t e = MarkerAt(m).Next;
    EXPECT_EQ(MarkerAt(e).Previous, m);
    while (e != m && ring.size() < 100) {
        ring.push_back(e);
        const int32_t next = MarkerAt(e).Next;
        EXPECT_EQ(MarkerAt(next).Previous, e) << "marker " << next;
        e = next;
    }
    return ring;
}

class NodeMergingTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    void TearDown() override { ResetTestLayout(); }

    // The board as it stands becomes the state the next command starts from.
    void StartCommand() {
        ClearUndoList();
        ClearDirtyRect();
        before_ = DumpLayout();
    }
    // The command was one undo step: Undo puts the board back exactly.
    void ExpectUndoRestores() {
        // At least one step must be recorded before Undo, because an Undo with nothing to undo
        // could not bring the board back.
        ASSERT_GT(StepCount(), 0);
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpLayout(), before_);
    }
    void ExpectNothingChanged() {
        EXPECT_EQ(StepCount(), 0);
        EXPECT_EQ(DumpLayout(), before_);
    }

    MessageBoxRecorder boxes_;
    std::string before_;
};

// The trace runs from x 1000 to 1100. With a margin of 45, a point 40 mils from an end is accepted
// and one 39 mils away is not. Across the line, 9 mils passes and 10 fails. With a margin of -1,
// the box reaches past an end: 1105 passes and 1107 fails. On the diagonal, (200, 215) lies about
// 10.6 mils off the line and is refused.
TEST_F(NodeMergingTest, PointOnTraceSegmentKeepsEndMarginAndTenMilBand) {
    const int32_t a = AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(1100, 1000);
    const int32_t trace = LayoutEntryAt(AddTestTrace(a, b)).RecordIndex;
    const int32_t diagonal =
        LayoutEntryAt(AddTestTrace(AddTestCorner(0, 0), AddTestCorner(400, 400))).RecordIndex;
    struct Case {
        const char* name;
        int32_t trace;
        Point q;
        int32_t margin;
        int16_t expected;
    } cases[] = {
        {"middle", trace, {1050, 1000}, 45, kTrue},
        {"40 from first end", trace, {1040, 1000}, 45, kTrue},
        {"40 from second end", trace, {1060, 1000}, 45, kTrue},
        {"39 from first end", trace, {1039, 1000}, 45, kFalse},
        {"39 from second end", trace, {1061, 1000}, 45, kFalse},
        {"9 above middle", trace, {1050, 991}, -1, kTrue},
        {"10 above middle", trace, {1050, 990}, -1, kFalse},
        {"negative margin reaches past the end", trace, {1105, 1000}, -1, kTrue},
        {"beyond the grown box", trace, {1107, 1000}, -1, kFalse},
        {"on the diagonal", diagonal, {200, 200}, 45, kTrue},
        {"beside the diagonal", diagonal, {200, 215}, 45, kFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPointOnTraceSegment(c.trace, c.q, c.margin), c.expected);
    }
}

// For outline sides, the margin of 45 holds exactly along the side: 45 mils from the start passes
// and 44 fails. Across the side, 29 mils passes and 30 fails. The upright right side, at x 2000,
// is checked the same way on the other axis.
TEST_F(NodeMergingTest, PointOnOutlineSegmentKeepsMarginAlongAndThirtyMilsAcross) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}});
    const int32_t top = LayoutEntryAt(outline[0]).RecordIndex;
    const int32_t right = LayoutEntryAt(outline[1]).RecordIndex;
    struct Case {
        const char* name;
        int32_t marker;
        Point q;
        int16_t expected;
    } cases[] = {
        {"middle", top, {1000, 0}, kTrue},
        {"45 from the start", top, {45, 0}, kTrue},
        {"44 from the start", top, {44, 0}, kFalse},
        {"45 from the end", top, {1955, 0}, kTrue},
        {"29 across", top, {1000, 29}, kTrue},
        {"30 across", top, {1000, 30}, kFalse},
        {"upright segment", right, {2010, 700}, kTrue},
        {"upright segment, too far across", right, {2031, 700}, kFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPointOnOutlineSegment(c.marker, c.q, 45), c.expected);
    }
}

// The offset is applied to both x and y. A via 20 mils off on each axis merges and one 21 mils off
// does not. A top-layer pad never merges with the via, even at the same point. MergeDroppedNode
// returns -1 in every case, and ask is kFalse, so no question is shown.
TEST_F(NodeMergingTest, ViaDroppedOnPadMergesWithinTwentyMilsOnTheSameLayer) {
    struct Case {
        const char* name;
        int32_t offset;
        int16_t padLayer;
        bool merges;
    } cases[] = {
        {"20 mils off on both axes", 20, Layer::AllCopper, true},
        {"21 mils off", 21, Layer::AllCopper, false},
        {"top surface-mount pad", 0, Layer::TopCopper, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t pad = AddTestPad(1000, 1000, c.padLayer);
        const int32_t via = AddTestVia(1000 + c.offset, 1000 + c.offset);
        const int32_t far = AddTestCorner(1500, 1000);
        const int32_t trace = AddTestTrace(via, far);
        StartCommand();
        int16_t ask = kFalse;
        EXPECT_EQ(MergeDroppedNode(via, pad, kTrue, &ask), -1);
        if (!c.merges) {
            ExpectNothingChanged();
            continue;
        }
        EXPECT_EQ(KindAt(via), ItemKind::Free);
        // After the merge, the via's trace ends on the pad and its far end is untouched.
        EXPECT_EQ(TraceAt(trace).End1, pad);
        EXPECT_EQ(TraceAt(trace).End2, far);
        EXPECT_TRUE(boxes_.Calls().empty());
        ExpectUndoRestores();
    }
}

// Whichever of the two is dropped on the other, the via is freed and the pad remains, taking over
// the via's trace.
TEST_F(NodeMergingTest, ViaAndThroughHolePadLeaveThePadWhicheverWasDropped) {
    for (bool viaDropped : {true, false}) {
        SCOPED_TRACE(viaDropped ? "via dropped on pad" : "pad dropped on via");
        ResetTestLayout();
        const int32_t pad = AddTestPad(1000, 1000);
        const int32_t via = AddTestVia(1010, 1000);
        const int32_t trace = AddTestTrace(AddTestCorner(1000, 2000), via);
        StartCommand();
        int16_t ask = kFalse;
        if (viaDropped) {
            MergeDroppedNode(via, pad, kTrue, &ask);
        } else {
            MergeDroppedNode(pad, via, kTrue, &ask);
        }
        EXPECT_EQ(KindAt(via), ItemKind::Free);
        EXPECT_EQ(KindAt(pad), ItemKind::Pad);
        EXPECT_EQ(TraceAt(trace).End2, pad);
        ExpectUndoRestores();
    }
}

// The trace is 25 wide, and the corner is dropped at the listed points. Splitting happens only on
// the trace's own layer and only when splitAllowed is true.
TEST_F(NodeMergingTest, CornerDroppedOnTraceSplitsItAwayFromTheEnds) {
    // At the default zoom (below 0.4) a node must keep 45 mils from the ends, less the 5-mil growth.
    ASSERT_LT(View().Zoom, 0.4f);
    struct Case {
        const char* name;
        Point at;
        int16_t layer;
        int16_t splitAllowed;
        bool traceFirst;
        bool splits;
    } cases[] = {
        {"40 mils from the first end", {1040, 1000}, Layer::TopCopper, kTrue, false, true},
        {"40 mils from the second end, 9 off the line", {1060, 1009}, Layer::TopCopper, kTrue, false, true},
        {"trace as the dropped item", {1050, 1000}, Layer::TopCopper, kTrue, true, true},
        {"39 mils from an end", {1039, 1000}, Layer::TopCopper, kTrue, false, false},
        {"other layer", {1050, 1000}, Layer::BottomCopper, kTrue, false, false},
        {"splitting not allowed", {1050, 1000}, Layer::TopCopper, kFalse, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t a = AddTestCorner(1000, 1000);
        const int32_t b = AddTestCorner(1100, 1000);
        const int32_t trace = AddTestTrace(a, b, Layer::TopCopper, 25);
        const int32_t corner = AddTestCorner(c.at.x, c.at.y, c.layer);
        StartCommand();
        // ask starts as kTrue, yet no box is expected, so a split goes ahead without asking.
        int16_t ask = kTrue;
        const int16_t result = c.traceFirst ? MergeDroppedNode(trace, corner, c.splitAllowed, &ask)
                                            : MergeDroppedNode(corner, trace, c.splitAllowed, &ask);
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(boxes_.Calls().empty());  // a split never asks
        if (!c.splits) {
            ExpectNothingChanged();
            continue;
        }
        // The original trace keeps its first end and now stops at the corner. The added trace runs
        // from b to the corner and copies the original's width row, layer and plane clearance.
        EXPECT_EQ(TraceAt(trace).End1, a);
        EXPECT_EQ(TraceAt(trace).End2, corner);
        const std::vector<int32_t> atB = TracesAtNode(b);
        ASSERT_EQ(atB.size(), 1u);
        const TraceRecord& added = TraceAt(atB[0]);
        EXPECT_EQ(added.End1, b);
        EXPECT_EQ(added.End2, corner);
        EXPECT_EQ(added.WidthRow, TraceAt(trace).WidthRow);
        EXPECT_EQ(added.Layer, Layer::TopCopper);
        EXPECT_EQ(added.PlaneClearance, TraceAt(trace).PlaneClearance);
        ExpectUndoRestores();
    }
}

TEST_F(NodeMergingTest, SplitEndMarginShrinksAsTheZoomGrows) {
    // At zoom 2 to 3 the margin is 6 mils: 2 mils from an end lies inside the grown box.
    View().Zoom = 2.5f;
    // UpdateCornerMarkerSize recomputes the margin from the new zoom, so a corner only 2 mils from
    // an end now splits the trace. Before this call it would not.
    UpdateCornerMarkerSize();
    const int32_t a = AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(1100, 1000);
    const int32_t trace = AddTestTrace(a, b);
    const int32_t corner = AddTestCorner(1002, 1000);
    StartCommand();
    int16_t ask = kFalse;
    MergeDroppedNode(corner, trace, kTrue, &ask);
    EXPECT_EQ(TraceAt(trace).End2, corner);
    EXPECT_EQ(TracesAtNode(corner).size(), 2u);
    ExpectUndoRestores();
}

// The source and target share a trace. Merging source into target leaves that trace with both ends
// on the same node, so it is freed, and the source's other trace is repointed to the target.
TEST_F(NodeMergingTest, CornerMergedIntoCornerItSharesATraceWithDeletesThatTrace) {
    const int32_t far = AddTestCorner(0, 1000);
    const int32_t source = AddTestCorner(500, 1000);
    const int32_t target = AddTestCorner(510, 1000);
    const int32_t kept = AddTestTrace(far, source);
    const int32_t shared = AddTestTrace(source, target);
    StartCommand();
    int16_t ask = kFalse;
    MergeDroppedNode(source, target, kTrue, &ask);
    EXPECT_EQ(KindAt(source), ItemKind::Free);
    EXPECT_EQ(KindAt(shared), ItemKind::Free);
    EXPECT_EQ(KindAt(target), ItemKind::Corner);
    EXPECT_EQ(TraceAt(kept).End2, target);
    ExpectUndoRestores();
}

TEST_F(NodeMergingTest, MergeStopsWhenTheTargetCornerWentWithTheSharedTrace) {
    // The shared trace comes first: turned to zero length it takes the otherwise unused target with
    // it, so the source keeps its other trace rather than pointing it at a free entry.
    const int32_t source = AddTestCorner(500, 1000);
    const int32_t target = AddTestCorner(510, 1000);
    const int32_t far = AddTestCorner(0, 1000);
    const int32_t shared = AddTestTrace(source, target);
    const int32_t other = AddTestTrace(far, source);
    StartCommand();
    int16_t ask = kFalse;
    // MergeItems is called directly here; it returns -1 and leaves the source as a corner.
    EXPECT_EQ(MergeItems(source, target, &ask), -1);
    EXPECT_EQ(KindAt(shared), ItemKind::Free);
    EXPECT_EQ(KindAt(target), ItemKind::Free);
    EXPECT_EQ(KindAt(source), ItemKind::Corner);
    EXPECT_EQ(TraceAt(other).End2, source);
    ExpectUndoRestores();
}

// A pad in a component group is never the one removed. Dropped on a loose pad, it is refused
// without a question, and ask stays kTrue.
TEST_F(NodeMergingTest, ComponentPadsAreNeverMergedAway) {
    const int32_t pad = AddTestPad(1000, 1000);
    AddTestGroup({pad}, GroupKind::Component, "U1");
    const int32_t corner = AddTestCorner(1005, 1000);
    const int32_t trace = AddTestTrace(AddTestCorner(1000, 2000), corner);
    const int32_t loosePad = AddTestPad(2000, 1000);
    const int32_t groupedPad = AddTestPad(2010, 1000);
    AddTestGroup({groupedPad}, GroupKind::Component, "U2");

    // The component's pad dropped on a loose pad of its layer: the grouped pad would be the source.
    StartCommand();
    int16_t ask = kTrue;
    EXPECT_EQ(MergeDroppedNode(groupedPad, loosePad, kTrue, &ask), -1);
    ExpectNothingChanged();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(ask, kTrue);

    // The component's pad dropped on a corner: the corner goes into the pad.
    StartCommand();
    ask = kFalse;
    // When the component's pad is dropped on a corner, the roles reverse: the corner is freed and
    // its trace moves to the pad.
    MergeDroppedNode(pad, corner, kTrue, &ask);
    EXPECT_EQ(KindAt(corner), ItemKind::Free);
    EXPECT_EQ(TraceAt(trace).End2, pad);
    ExpectUndoRestores();
}

// The trace between via1 and via2 lets the final check show that both merges happened: its ends
// become pad1 and pad2.
TEST_F(NodeMergingTest, OneQuestionPerOperationAndNoStopsTheMerging) {
    const int32_t pad1 = AddTestPad(1000, 1000);
    const int32_t via1 = AddTestVia(1005, 1000);
    const int32_t pad2 = AddTestPad(3000, 1000);
    const int32_t via2 = AddTestVia(3005, 1000);
    AddTestTrace(via1, via2);

    StartCommand();
    boxes_.QueueAnswer(platform::Answer::No);
    int16_t ask = kTrue;
    // Answering No returns 0, changes nothing, and leaves ask at kTrue, so a later operation asks
    // again.
    EXPECT_EQ(MergeDroppedNode(via1, pad1, kTrue, &ask), 0);
    ExpectNothingChanged();
    EXPECT_EQ(ask, kTrue);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const platform::MessageBoxCall& box = boxes_.Calls()[0];
    EXPECT_EQ(box.text, kMergeQuestion);
    EXPECT_EQ(box.title, "Tracemill");
    EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(box.icon, platform::Icon::Question);

    boxes_.Clear();
    boxes_.QueueAnswer(platform::Answer::Yes);
    ask = kTrue;
    // Answering Yes sets ask to kFalse, so the second merge of the same operation goes ahead
    // without another box. A single Undo then takes back both merges.
    EXPECT_EQ(MergeDroppedNode(via1, pad1, kTrue, &ask), -1);
    EXPECT_EQ(ask, kFalse);
    EXPECT_EQ(MergeDroppedNode(via2, pad2, kTrue, &ask), -1);
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(KindAt(via1), ItemKind::Free);
    EXPECT_EQ(KindAt(via2), ItemKind::Free);
    EXPECT_EQ(TracesAtNode(pad1), TracesAtNode(pad2));
    ExpectUndoRestores();
}

TEST_F(NodeMergingTest, CoincidentNodesMergeOnlyAtTheSamePlace) {
    const int32_t pad = AddTestPad(1000, 1000);
    const int32_t corner = AddTestCorner(1000, 1000);
    const int32_t near = AddTestCorner(2001, 1000);
    const int32_t other = AddTestCorner(2000, 1000);
    const int32_t trace = AddTestTrace(corner, near);
    // A node on the middle of a trace is not split into it.
    const int32_t onTrace = AddTestCorner(3050, 1000);
    const int32_t line = AddTestTrace(AddTestCorner(3000, 1000), AddTestCorner(3100, 1000));

    StartCommand();
    // Corners 1 mil apart do not merge, and a node over the middle of a trace is not split into
    // it; only nodes at the very same point merge.
    MergeCoincidentNodes(near, other);
    MergeCoincidentNodes(onTrace, line);
    ExpectNothingChanged();

    MergeCoincidentNodes(pad, corner);  // the pad stays, the corner goes
    EXPECT_EQ(KindAt(corner), ItemKind::Free);
    EXPECT_EQ(TraceAt(trace).End1, pad);
    EXPECT_TRUE(boxes_.Calls().empty());
    ExpectUndoRestores();
}

// The placed corner sits 2 mils from the corner at 1012 and 10 mils from the pad at 1000, with a
// trace under all of them. It merges into the nearer corner, leaving the pad and the trace as they
// were.
TEST_F(NodeMergingTest, PlacedNodeConnectsToTheNearestNodeBeforeAnyTrace) {
    // A trace runs under both nodes; the nearer corner wins over the pad and over the trace.
    const int32_t a = AddTestCorner(800, 1000);
    const int32_t b = AddTestCorner(1200, 1000);
    const int32_t trace = AddTestTrace(a, b);
    const int32_t pad = AddTestPad(1000, 1000);
    const int32_t corner = AddTestCorner(1012, 1000);
    const int32_t placed = AddTestCorner(1010, 1000);
    const int32_t stub = AddTestTrace(placed, AddTestCorner(1010, 1400));
    StartCommand();
    ConnectNodeToItemUnderIt(placed);
    EXPECT_EQ(KindAt(placed), ItemKind::Free);
    EXPECT_EQ(TraceAt(stub).End1, corner);
    EXPECT_EQ(KindAt(pad), ItemKind::Pad);
    EXPECT_EQ(TraceAt(trace).End2, b);
    EXPECT_TRUE(boxes_.Calls().empty());
    ExpectUndoRestores();
}

TEST_F(NodeMergingTest, PlacedNodeSplitsTheTraceUnderIt) {
    const int32_t a = AddTestCorner(800, 1000);
    const int32_t b = AddTestCorner(1200, 1000);
    const int32_t trace = AddTestTrace(a, b);
    // A pad on the bottom layer under the placed corner is ignored, so the trace under it is split
    // instead.
    AddTestPad(1000, 1000, Layer::BottomCopper);  // under it, but on the other layer
    const int32_t placed = AddTestCorner(1000, 1000);
    StartCommand();
    ConnectNodeToItemUnderIt(placed);
    EXPECT_EQ(TraceAt(trace).End2, placed);
    EXPECT_EQ(TracesAtNode(placed).size(), 2u);
    ExpectUndoRestores();

    // Nothing under it: nothing happens.
    const int32_t alone = AddTestCorner(5000, 5000);
    StartCommand();
    ConnectNodeToItemUnderIt(alone);
    ExpectNothingChanged();
}

TEST_F(NodeMergingTest, CornerOnBothLayersBecomesAViaAndBackAgain) {
    // The via made from the corner takes its diameter and hole from the board settings, not from
    // the 56 and 350 defaults.
    Board().ViaDiameter = 40;
    Board().ViaHole = 250;
    const int32_t node = AddTestCorner(1000, 1000);
    const int32_t top = AddTestTrace(AddTestCorner(500, 1000), node, Layer::TopCopper);
    AddTestTrace(node, AddTestCorner(1500, 1000, Layer::BottomCopper), Layer::BottomCopper);

    StartCommand();
    SetNodeKindByTraceLayers(node);
    ASSERT_EQ(KindAt(node), ItemKind::Pad);
    const PadRecord& via = PadAt(node);
    EXPECT_EQ(via.X, 1000);
    EXPECT_EQ(via.Y, 1000);
    EXPECT_EQ(via.Size1, 40);
    EXPECT_EQ(via.Size2, 40);
    EXPECT_EQ(via.Shape, PadShape::Via);
    EXPECT_EQ(via.Hole, 250);
    EXPECT_EQ(via.Layer, Layer::AllCopper);
    EXPECT_EQ(via.Orientation, 1);
    EXPECT_EQ(via.Pin, 0);
    EXPECT_EQ(via.PlaneConnections, 0);
    // The converted via gets a non-empty item rectangle, and the change marks a dirty area.
    EXPECT_EQ(LayoutEntryAt(node).ItemRect.right - LayoutEntryAt(node).ItemRect.left > 0, true);
    EXPECT_FALSE(IsRectEmpty(DirtyRect()));
    ExpectUndoRestores();

    // Made a via for good, then the top trace moves to the bottom: the via becomes a bottom corner.
    SetNodeKindByTraceLayers(node);
    TraceRecord moved = TraceAt(top);
    moved.Layer = Layer::BottomCopper;
    ReplaceTrace(top, moved);
    StartCommand();
    SetNodeKindByTraceLayers(node);
    ASSERT_EQ(KindAt(node), ItemKind::Corner);
    EXPECT_EQ(CornerAt(node).Layer, Layer::BottomCopper);
    EXPECT_EQ(CornerAt(node).X, 1000);
    ExpectUndoRestores();
}

TEST_F(NodeMergingTest, CornerTakesTheLayerOfItsTracesAndGroupedNodesStay) {
    const int32_t node = AddTestCorner(1000, 1000, Layer::TopCopper);
    // A top-layer corner whose only trace is on the bottom takes the bottom layer.
    AddTestTrace(node, AddTestCorner(1500, 1000, Layer::BottomCopper), Layer::BottomCopper);
    StartCommand();
    SetNodeKindByTraceLayers(node);
    EXPECT_EQ(CornerAt(node).Layer, Layer::BottomCopper);
    ExpectUndoRestores();

    // Already on its traces' layer, or without traces: no change at all.
    const int32_t loose = AddTestCorner(3000, 3000, Layer::BottomCopper);
    const int32_t level = AddTestCorner(4000, 3000, Layer::TopCopper);
    AddTestTrace(level, AddTestCorner(4500, 3000));
    // A grouped via with a single layer of traces and a grouped corner on both.
    const int32_t groupedVia = AddTestVia(2000, 2000);
    AddTestTrace(groupedVia, AddTestCorner(2500, 2000));
    const int32_t groupedCorner = AddTestCorner(2000, 2500);
    AddTestTrace(groupedCorner, AddTestCorner(2500, 2500));
    AddTestTrace(groupedCorner, AddTestCorner(1500, 2500, Layer::BottomCopper), Layer::BottomCopper);
    AddTestGroup({groupedVia, groupedCorner});
    const int32_t pad = AddTestPad(5000, 1000);
    AddTestTrace(pad, AddTestCorner(5500, 1000));
    StartCommand();
    // None of these nodes changes: a corner with no traces, a corner already on its trace's layer,
    // the grouped via, and a pad.
    for (int32_t n : {loose, level, groupedVia, pad}) SetNodeKindByTraceLayers(n);
    ExpectNothingChanged();
    // The grouped corner stays a corner; with a top trace it is a top corner.
    SetNodeKindByTraceLayers(groupedCorner);
    EXPECT_EQ(KindAt(groupedCorner), ItemKind::Corner);
    EXPECT_EQ(CornerAt(groupedCorner).Layer, Layer::TopCopper);
    EXPECT_EQ(StepCount(), 0);
}

TEST_F(NodeMergingTest, EdgeMarkerIsSplicedIntoTheSegmentItWasPlacedOn) {
    // The outline's first side runs along y 0 from x 0 to 2000. A marker within 30 mils across it
    // is spliced in, while one only 40 mils along from a corner, or one inside the board, is left
    // alone.
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}});
    struct Case {
        const char* name;
        Point at;
        bool spliced;
    } cases[] = {
        {"middle of the top side", {1000, 0}, true},
        {"near the side", {1000, 25}, true},
        {"40 mils from a corner along the side", {40, 0}, false},
        {"inside the board", {1000, 700}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardEdgeRecord marker;
        marker.Kind = 1;
        marker.X = c.at.x;
        marker.Y = c.at.y;
        const int32_t placed = AddBoardEdgeToLayout(marker);
        StartCommand();
        InsertBoardEdgeIntoOutline(placed);
        if (!c.spliced) {
            ExpectNothingChanged();
        } else {
            // The spliced marker sits between the first and second markers, and the ring's
            // previous links must agree with its next links.
            EXPECT_EQ(Ring(outline[0]),
                      (std::vector<int32_t>{outline[0], placed, outline[1], outline[2], outline[3]}));
            // The three replaces cover the placed marker and its two new neighbours.
            EXPECT_EQ(StepCount(), 3);  // one replace per marker relinked
            ExpectUndoRestores();
        }
        // The placed marker is deleted so that each case starts again with the bare four-marker
        // outline.
        DeleteBoardEdgeEntry(placed);
    }
}

TEST_F(NodeMergingTest, MarkerOnACrossingOfTheOutlineIsSplicedOnce) {
    // A bow-tie outline whose two diagonals cross at (500, 500): splicing the marker into both
    // segments would leave a ring that never comes back to its start.
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    BoardEdgeRecord marker;
    marker.Kind = 1;
    marker.X = 500;
    marker.Y = 500;
    const int32_t placed = AddBoardEdgeToLayout(marker);
    StartCommand();
    InsertBoardEdgeIntoOutline(placed);
    // The marker appears once, after the first marker, and the ring still closes after five
    // markers.
    EXPECT_EQ(Ring(outline[0]),
              (std::vector<int32_t>{outline[0], placed, outline[1], outline[2], outline[3]}));
    ExpectUndoRestores();
}

TEST_F(NodeMergingTest, MergeItemsRefusesASourceThatIsNoNode) {
    const int32_t a = AddTestCorner(0, 0);
    const int32_t b = AddTestCorner(500, 0);
    const int32_t trace = AddTestTrace(a, b);
    const int32_t text = AddTestText(100, 100, "T1");
    StartCommand();
    int16_t ask = kFalse;
    // A text item as the source is refused: MergeItems returns -1, shows one message box with an
    // Ok button, and changes nothing.
    EXPECT_EQ(MergeItems(text, a, &ask), -1);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Invalid item type in MergeItems()");
    EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(KindAt(text), ItemKind::Text);
    EXPECT_EQ(KindAt(trace), ItemKind::Trace);
    ExpectNothingChanged();
    // Other kinds take no part in a drop at all.
    EXPECT_EQ(MergeDroppedNode(text, a, kTrue, &ask), -1);
    ExpectNothingChanged();
}

}  // namespace
