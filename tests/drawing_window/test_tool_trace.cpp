// The trace tool and the disconnect tool driven through the dispatchers: runs clicked point by point,
// the vias and merges when a run ends, taking back segments, and re-routing a disconnected trace.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "platform/random.h"
#include "tests/support/temp_folder.h"
#include "tool_fixture.h"
#include "view_fixture.h"

namespace {

// Resolves a layout entry to its trace record through the entry's RecordIndex, so the entry passed
// in must be a trace.
const TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// Reads the whole file in binary mode so the byte comparison sees exactly what was written; a file
// that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test in this fixture starts with the trace tool chosen and nothing placed by the fixture
// itself.
class TraceToolTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        UseTool(ToolType::Trace);
    }
    void TearDown() override {
        // SetFixedRandomForTests(-1) runs after every test, so a seed fixed by one test, as the
        // undo test does with 77, is replaced before the next test begins.
        platform::SetFixedRandomForTests(-1);
        ToolTest::TearDown();
    }
};

// The 'l' and 'L' keys switch copper layers between clicks, and each switch turns that click point
// into a via sized from the board settings. Segments 3 and 4 both lie on the top layer and meet at
// (150, 70), so that point becomes one corner. The corners are then (20, 20), (150, 120) and (150,
// 70), three in all.
TEST_F(TraceToolTest, LayerChangesBecomeDefaultViasAndSameLayerJoinsBecomeOneCorner) {
    Board().ViaDiameter = 44;
    Board().ViaHole = 250;
    Click(20, 20);  // start on top copper
    Click(80, 20);  // segment 1, top
    Key('l');
    Click(80, 70);  // segment 2, bottom
    Key('L');
    Click(150, 70);   // segment 3, top
    Click(150, 120);  // segment 4, top
    Key(KeyCode::Enter);

    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_TRUE(boxes.Calls().empty());  // merges at a run's joins are never asked
    // The vias are the two layer changes, at (80, 20) from top to bottom and at (80, 70) back to
    // top, and each joins the traces on either side of it.
    const std::vector<int32_t> vias = EntriesOfKind(ItemKind::Pad);
    ASSERT_EQ(vias.size(), 2u);
    const struct {
        Point at;
    } expected[] = {{{80, 20}}, {{80, 70}}};
    for (size_t i = 0; i < vias.size(); ++i) {
        SCOPED_TRACE(i);
        const PadRecord& via = PadRecordAt(LayoutEntryAt(vias[i]).RecordIndex);
        EXPECT_EQ(GetItemAPos(vias[i]), expected[i].at);
        EXPECT_EQ(via.Shape, PadShape::Via);
        EXPECT_EQ(via.Size1, 44);
        EXPECT_EQ(via.Size2, 44);
        EXPECT_EQ(via.Hole, 250);
        EXPECT_EQ(via.Layer, Layer::AllCopper);
        EXPECT_EQ(TracesAtNode(vias[i]).size(), 2u);
    }
    // The two ends and the top-to-top join; every trace ends on a node in use.
    EXPECT_EQ(EntriesOfKind(ItemKind::Corner).size(), 3u);
    const std::vector<int32_t> traces = EntriesOfKind(ItemKind::Trace);
    ASSERT_EQ(traces.size(), 4u);
    const int16_t layers[] = {Layer::TopCopper, Layer::BottomCopper, Layer::TopCopper, Layer::TopCopper};
    for (size_t i = 0; i < traces.size(); ++i) {
        EXPECT_EQ(TraceOf(traces[i]).Layer, layers[i]) << i;
        // No width was chosen, so every segment carries the width row of 10.
        EXPECT_EQ(TraceOf(traces[i]).WidthRow, GetTraceWidthRow(10));
        EXPECT_NE(LayoutEntryAt(TraceOf(traces[i]).End1).Kind, ItemKind::Free);
        EXPECT_NE(LayoutEntryAt(TraceOf(traces[i]).End2).Kind, ItemKind::Free);
    }
    // The shared end shows that segments 3 and 4 meet on a single corner entry rather than two
    // corners at the same point.
    EXPECT_EQ(TraceOf(traces[2]).End2, TraceOf(traces[3]).End1);
}

// Click takes window pixels. At zoom 1 a pixel is one mil, and at zoom 0.5 a 5-pixel step is 10
// mils while a 4-pixel step is 8 mils. The limit is therefore counted in pixels. (104, 104) still
// adds nothing because neither axis reaches 5.
TEST_F(TraceToolTest, AClickCloserThanFivePixelsAlongBothAxesAddsNothing) {
    const struct {
        const char* name;
        float zoom;
        Point second;
        size_t traces;
    } rows[] = {
        {"4 pixels right", 1.0f, {104, 100}, 0},  {"4 pixels down and right", 1.0f, {104, 104}, 0},
        {"5 pixels down", 1.0f, {100, 105}, 1},   {"10 mils at zoom 0.5", 0.5f, {105, 100}, 1},
        {"8 mils at zoom 0.5", 0.5f, {104, 100}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Zoom and scroll are reset for each row, and Esc ends the run, so every row starts its
        // own run from the same window point.
        SetZoom(row.zoom, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        Click(100, 100);
        Click(row.second.x, row.second.y);
        EXPECT_EQ(EntriesOfKind(ItemKind::Trace).size(), row.traces);
        Key(KeyCode::Esc);
    }
}

// The x steps of 6 pixels stay above the 5-pixel limit, so each click would add a segment. Only 39
// segments are kept: the last point taken is click 39 at (10 + 234, 30), and the 40th click is
// dropped.
TEST_F(TraceToolTest, ARunHoldsAtMost39Segments) {
    Click(10, 10);
    for (int32_t i = 1; i <= 40; ++i) Click(10 + 6 * i, i % 2 == 0 ? 10 : 30);
    EXPECT_EQ(EntriesOfKind(ItemKind::Trace).size(), 39u);
    EXPECT_EQ(Gesture().TracePointCount, 40);
    EXPECT_EQ(GetTracePoint(), (Point{10 + 6 * 39, 30}));
    Key(KeyCode::Enter);
    EXPECT_EQ(EntriesOfKind(ItemKind::Trace).size(), 39u);
}

// Backspace removes segment 3, which was drawn on the bottom layer. The rubber then returns to
// that segment's layer, bottom, even though the last 'l' had switched it to top.
TEST_F(TraceToolTest, BackspaceTakesBackTheLastSegmentAndPutsTheRubberOnItsLayer) {
    Click(20, 20);
    Click(80, 20);
    Click(140, 20);
    Key('l');
    Click(140, 80);  // segment 3 on the bottom layer
    Key('l');        // the rubber goes back to the top
    ASSERT_EQ(TestShell().Layer, Layer::TopCopper);
    Key(KeyCode::Backspace);

    EXPECT_EQ(EntriesOfKind(ItemKind::Trace).size(), 2u);
    // These counts are taken in the middle of a run, before Enter decides which points stay as
    // corners or vias.
    EXPECT_EQ(EntriesOfKind(ItemKind::Corner).size(), 4u);
    EXPECT_EQ(Gesture().TracePointCount, 3);
    EXPECT_EQ(GetTracePoint(), (Point{140, 20}));
    EXPECT_EQ(TestShell().Layer, Layer::BottomCopper);
    EXPECT_EQ(TraceRecordAt(Gesture().TempRecord).Layer, Layer::BottomCopper);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);

    // Delete takes back segments as Backspace does: two presses remove the two remaining segments,
    // and the third finds only the start point. The run stays in TraceRouting with no corners
    // left.
    Key(KeyCode::Delete);
    Key(KeyCode::Delete);
    Key(KeyCode::Delete);  // nothing left to take back
    EXPECT_EQ(Gesture().TracePointCount, 1);
    EXPECT_TRUE(EntriesOfKind(ItemKind::Corner).empty());
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
}

// Esc removes everything the run placed, so the layout dump matches the one taken with only the
// pad placed. A TempRecord of 0 shows that no rubber record is held.
TEST_F(TraceToolTest, EscAndAnEmptyRunLeaveTheBoardAsItWas) {
    PlacePad(200, 100, Layer::AllCopper, 60, 350);
    const std::string before = DumpLayout();
    Click(20, 20);
    Click(80, 20);
    Click(80, 90);
    Key(KeyCode::Esc);
    EXPECT_EQ(DumpLayout(), before);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Gesture().TempRecord, 0);

    // This run has only its start point. Ending it with a right press must add nothing and must
    // free the rubber trace record, which the loop checks over every record from 1 to the
    // capacity.
    Click(20, 20);
    Down(20, 20, MouseButton::Right);  // a right click finishes the run
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(DumpLayout(), before);
    for (int32_t r = 1; r <= TraceRecordCapacity(); ++r)
        EXPECT_FALSE(IsTraceRecordInUse(r)) << "rubber record " << r << " left behind";
}

// When the last click lands on a pad, the pad itself becomes the trace's End2 and no corner is
// made there. The start point in empty space gets a corner of its own.
TEST_F(TraceToolTest, EndingOnAPadMergesAndEndingInEmptySpaceLeavesAFreeCorner) {
    const int32_t pad = PlacePad(200, 100, Layer::AllCopper, 60, 350);
    Click(20, 100);
    Click(200, 100);
    Key(' ');
    const std::vector<int32_t> traces = EntriesOfKind(ItemKind::Trace);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(TraceOf(traces[0]).End2, pad);
    const std::vector<int32_t> corners = EntriesOfKind(ItemKind::Corner);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(GetItemAPos(corners[0]), (Point{20, 100}));
    EXPECT_EQ(TraceOf(traces[0]).End1, corners[0]);
}

// With the bottom copper hidden, 'l' changes neither the shell's layer while idle nor the rubber's
// layer during a run. Once both layers are shown it toggles in both directions.
TEST_F(TraceToolTest, TheLayerKeyWorksOnlyWhileBothCopperLayersAreShown) {
    LayerDisplay().Bottom = kFalse;
    Key('l');
    EXPECT_EQ(TestShell().Layer, Layer::TopCopper);
    Click(20, 20);
    Key('l');
    EXPECT_EQ(TraceRecordAt(Gesture().TempRecord).Layer, Layer::TopCopper);
    Key(KeyCode::Esc);

    LayerDisplay().Bottom = kTrue;
    Key('l');
    EXPECT_EQ(TestShell().Layer, Layer::BottomCopper);
    Key('l');
    EXPECT_EQ(TestShell().Layer, Layer::TopCopper);
}

TEST_F(TraceToolTest, OneUndoAfterAFinishedRunRestoresTheWrittenBoardExactly) {
    TempFolder folder;
    // The seed is fixed so that both writes scramble in the same way and can be compared byte for
    // byte.
    platform::SetFixedRandomForTests(77);  // the same scrambling seed for both files
    PlacePad(200, 50, Layer::AllCopper, 60, 350);
    const int32_t a = PlaceCorner(100, 150, Layer::TopCopper);
    const int32_t b = PlaceCorner(250, 150, Layer::TopCopper);
    PlaceTrace(a, b, Layer::TopCopper, 10);
    ASSERT_EQ(WriteLayoutFileToPath(folder.File("before.pcb")), 0);

    // The run switches layer, ends a segment at (120, 150) on the placed trace from (100, 150) to
    // (250, 150), which splits it, and finishes on the pad. More than 4 traces afterwards shows
    // the run really changed the board.
    Click(20, 50);
    Key('l');
    Click(120, 50);
    Key('l');
    Click(120, 150);  // ends on the trace: it is split there
    Click(200, 150);
    Click(200, 50);   // and on the pad
    Key(KeyCode::Enter);
    ASSERT_GT(EntriesOfKind(ItemKind::Trace).size(), 4u);

    // A single Undo must bring back a byte-identical file, so the whole run, including the split,
    // is one undo step.
    ASSERT_EQ(Undo(), kTrue);
    ASSERT_EQ(WriteLayoutFileToPath(folder.File("after.pcb")), 0);
    EXPECT_EQ(ReadBytes(folder.File("after.pcb")), ReadBytes(folder.File("before.pcb")));
}

// With no layer chosen, a press opens exactly one message box and starts no gesture.
TEST_F(TraceToolTest, NoLayerButtonGivesTheLayerMessageAndStartsNothing) {
    TestShell().Layer = Layer::NoneChosen;  // the trace tool then routes to the line handlers
    Click(20, 20);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Before clicking on the board, select a layer from the top toolbar.");
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// The disconnect fixture places a width-25 bottom trace from a pad at (100, 100) to a corner at
// (200, 100). It sets the shell layer to top, so the tests can see the layer taken from the trace,
// and keeps a copy of the trace's record in original.
class DisconnectToolTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        UseTool(ToolType::Disconnect);
        TestShell().Layer = Layer::TopCopper;
        pad = PlacePad(100, 100, Layer::AllCopper, 60, 350);
        corner = PlaceCorner(200, 100, Layer::BottomCopper);
        trace = PlaceTrace(pad, corner, Layer::BottomCopper, 25);
        original = TraceOf(trace);
    }
    int32_t pad = 0;
    int32_t corner = 0;
    int32_t trace = 0;
    TraceRecord original;
};

// A press midway along the trace removes it and starts a run at End2, the corner. The tool
// switches to Trace for the run, and the shell's layer and width row are taken from the removed
// trace.
TEST_F(DisconnectToolTest, AClickHalfWayStartsAtEndTwoWithTheTracesLayerAndWidth) {
    const int16_t savedType = TestShell().TraceType;
    Click(150, 100);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    EXPECT_EQ(GetTracePoint(), (Point{200, 100}));
    EXPECT_EQ(Editor().CurrentTool, ToolType::Trace);
    EXPECT_EQ(TestShell().Layer, Layer::BottomCopper);
    EXPECT_EQ(TestShell().TraceType, GetTraceWidthRow(25));
    EXPECT_TRUE(EntriesOfKind(ItemKind::Trace).empty());

    Click(200, 160);
    Click(260, 160);
    EXPECT_EQ(EntriesOfKind(ItemKind::Trace).size(), 2u);
    // Esc after two new segments puts back one trace with the original ends, width and layer. It
    // leaves only the original corner, returns to the disconnect tool and restores the width row
    // held before the press.
    Key(KeyCode::Esc);

    const std::vector<int32_t> traces = EntriesOfKind(ItemKind::Trace);
    ASSERT_EQ(traces.size(), 1u);
    const TraceRecord& back = TraceOf(traces[0]);
    EXPECT_EQ(back.End1, pad);
    EXPECT_EQ(back.End2, corner);
    EXPECT_EQ(back.WidthRow, original.WidthRow);
    EXPECT_EQ(back.Layer, original.Layer);
    EXPECT_EQ(EntriesOfKind(ItemKind::Corner), std::vector<int32_t>{corner});
    EXPECT_EQ(Editor().CurrentTool, ToolType::Disconnect);
    EXPECT_EQ(TestShell().TraceType, savedType);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

TEST_F(DisconnectToolTest, ReRoutingFromTheFarEndDropsTheCornerLeftWithoutTraces) {
    // A press at (190, 100), near End2, starts the run from the other end, the pad at (100, 100).
    Click(190, 100);  // near end 2: the run starts at the pad
    EXPECT_EQ(GetTracePoint(), (Point{100, 100}));
    Click(100, 180);
    Key(KeyCode::Enter);

    // The entry may have been reused by another item. The check only requires that it is no longer
    // a corner at (200, 100).
    EXPECT_FALSE(IsLayoutEntryInUse(corner) && LayoutEntryAt(corner).Kind == ItemKind::Corner &&
                 GetItemAPos(corner) == (Point{200, 100}));
    const std::vector<int32_t> traces = EntriesOfKind(ItemKind::Trace);
    ASSERT_EQ(traces.size(), 1u);
    // The new run keeps the removed trace's layer and width and starts from the pad.
    EXPECT_EQ(TraceOf(traces[0]).End1, pad);
    EXPECT_EQ(TraceOf(traces[0]).Layer, Layer::BottomCopper);
    EXPECT_EQ(TraceOf(traces[0]).WidthRow, GetTraceWidthRow(25));
    EXPECT_EQ(Editor().CurrentTool, ToolType::Disconnect);
}

TEST_F(DisconnectToolTest, AClickOffEveryTraceStartsNothingAndAnEmptyRunRestoresTheTrace) {
    // A press at (150, 180) is 80 away from the trace and starts nothing.
    Click(150, 180);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(EntriesOfKind(ItemKind::Trace), std::vector<int32_t>{trace});

    Click(150, 100);
    // A run ended with space before any new segment gives back the original trace with both of its
    // ends.
    Key(' ');
    const std::vector<int32_t> traces = EntriesOfKind(ItemKind::Trace);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(TraceOf(traces[0]).End1, pad);
    EXPECT_EQ(TraceOf(traces[0]).End2, corner);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Disconnect);
}

}  // namespace
