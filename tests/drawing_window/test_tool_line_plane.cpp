// Polylines drawn by the trace tool off the copper layers, and filled planes clicked vertex by vertex.
#include <gtest/gtest.h>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "layout_document/delete_operations.h"
#include "layout_document/item_line.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tool_fixture.h"
#include "view_fixture.h"

namespace {

// Resolves a layout entry to its line record through the entry's RecordIndex. Plane entries are
// resolved the same way below.
const LineRecord& LineOf(int32_t entry) {
    return LineRecordAt(LayoutEntryAt(entry).RecordIndex);
}

const PlaneRecord& PlaneOf(int32_t entry) {
    return PlaneRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// The trace tool starts on the silkscreen layer here, so the clicks in these tests make plain
// lines rather than copper traces and corners.
class LineToolTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        UseTool(ToolType::Trace);
        TestShell().Layer = Layer::Silkscreen;
    }
};

// Each row sets the two mask views, the toolbar layer and the trace width, and then draws two
// segments. The bottom mask wins when both masks are shown, either mask overrides the toolbar
// layer, and every line takes its width from the chosen trace width row.
TEST_F(LineToolTest, LinesGoOnTheMaskOfAShownMaskViewElseTheToolbarLayerWithTheTraceWidth) {
    const struct {
        const char* name;
        int16_t topMask;
        int16_t bottomMask;
        int16_t toolbarLayer;
        int32_t width;
        int16_t layer;
    } rows[] = {
        {"silkscreen button", kFalse, kFalse, Layer::Silkscreen, 25, Layer::Silkscreen},
        {"top mask view", kTrue, kFalse, Layer::TopCopper, 10, Layer::TopMask},
        {"bottom mask view wins", kTrue, kTrue, Layer::Silkscreen, 50, Layer::BottomMask},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LayerDisplay().TopMask = row.topMask;
        LayerDisplay().BottomMask = row.bottomMask;
        TestShell().Layer = row.toolbarLayer;
        // The lookup must find a row for the width; the ASSERT_NE catches a width that yields 0
        // before any clicking starts.
        TestShell().TraceType = GetTraceWidthRow(row.width);
        ASSERT_NE(TestShell().TraceType, 0);
        // Three clicks then Enter give two segments: (20,20)-(80,20) and (80,20)-(80,90).
        // lines[0].X1 is therefore the first click and lines[1].Y2 the last.
        Click(20, 20);
        Click(80, 20);
        Click(80, 90);
        Key(KeyCode::Enter);
        const std::vector<int32_t> lines = EntriesOfKind(ItemKind::Line);
        ASSERT_EQ(lines.size(), 2u);
        for (int32_t line : lines) {
            EXPECT_EQ(LineOf(line).Layer, row.layer);
            EXPECT_EQ(LineOf(line).Width, row.width);
        }
        EXPECT_EQ(LineOf(lines[0]).X1, 20);
        EXPECT_EQ(LineOf(lines[1]).Y2, 90);
        // Drawing off the copper layers leaves no traces and no corners behind.
        EXPECT_TRUE(EntriesOfKind(ItemKind::Trace).empty());
        EXPECT_TRUE(EntriesOfKind(ItemKind::Corner).empty());
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        // Deleting the lines keeps the count of 2 in the next row limited to that row's own
        // strokes.
        for (int32_t line : lines) DeleteLine(line);
    }
}

// Backspace with only the start point does nothing. After three segments it removes the last
// segment and moves the line point back to (60,60), where the removed segment began.
TEST_F(LineToolTest, BackspaceAndEscTakeBackLines) {
    Click(20, 20);
    Key(KeyCode::Backspace);  // no line yet: nothing
    EXPECT_EQ(Gesture().GestureState, GestureValue::LineDrawing);
    EXPECT_EQ(Gesture().LinePointCount, 1);
    Click(60, 20);
    Click(60, 60);
    Click(100, 60);
    ASSERT_EQ(EntriesOfKind(ItemKind::Line).size(), 3u);
    Key(KeyCode::Backspace);
    EXPECT_EQ(EntriesOfKind(ItemKind::Line).size(), 2u);
    EXPECT_EQ(GetLinePoint(), (Point{60, 60}));
    Click(100, 100);
    Click(140, 100);
    // Esc takes back every line of the polyline, including the segments already committed before
    // the Backspace.
    Key(KeyCode::Esc);
    EXPECT_TRUE(EntriesOfKind(ItemKind::Line).empty());
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    ClearUndoList();  // frees the saved copies of the deleted lines: the rubber line must be gone too
    // Line records are numbered from 1 to the capacity, so this loop checks every slot for a
    // leftover record.
    for (int32_t r = 1; r <= LineRecordCapacity(); ++r) EXPECT_FALSE(IsLineRecordInUse(r)) << r;
}

// With no layer chosen, the first click shows exactly one warning box and never leaves Idle.
TEST_F(LineToolTest, NoLayerButtonAndNoMaskViewRefusesToStart) {
    TestShell().Layer = Layer::NoneChosen;
    Click(20, 20);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Before clicking on the board, select a layer from the top toolbar.");
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// Each test starts with the filled plane tool on the fixture's default toolbar layer and plane
// type.
class PlaneToolTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        UseTool(ToolType::FilledPlane);
    }
};

// VertexCount includes the rubber vertex that follows the pointer. After the first click it is 1
// fixed vertex plus the rubber vertex, which makes 2. The click 5 mils away is refused, and the
// one 6 mils away brings the count to 3. Finishing with space drops the rubber vertex, leaving
// (20,20), (26,20) and (26,80).
TEST_F(PlaneToolTest, VerticesCloserThanSixMilsAreNotAddedAndTheRubberVertexIsDropped) {
    Click(20, 20);
    Click(25, 20);  // 5 mils from the last fixed vertex
    EXPECT_EQ(PlaneRecordAt(Gesture().TempRecord).VertexCount, 2);
    Click(26, 20);  // 6 mils
    EXPECT_EQ(PlaneRecordAt(Gesture().TempRecord).VertexCount, 3);
    Click(26, 80);
    Key(' ');
    const std::vector<int32_t> planes = EntriesOfKind(ItemKind::Plane);
    ASSERT_EQ(planes.size(), 1u);
    const PlaneRecord& plane = PlaneOf(planes[0]);
    EXPECT_EQ(plane.VertexCount, 3);
    EXPECT_EQ(plane.Layer, Layer::TopCopper);
    EXPECT_EQ(plane.Kind, PlaneKind::Filled);
    EXPECT_EQ(plane.PlaneVertices[2].Y, 80);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// Each row clicks its points and then presses the right button to finish, and no plane may result
// either way. After both rows, the loop checks that the temporary plane record was freed as well.
TEST_F(PlaneToolTest, TooFewOrTooThinPolygonsAddNothing) {
    const struct {
        const char* name;
        std::vector<Point> clicks;
    } rows[] = {
        {"two clicks", {{20, 20}, {80, 80}}},
        {"five mils high", {{20, 20}, {80, 20}, {80, 25}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Point& p : row.clicks) Click(p.x, p.y);
        Down(0, 0, MouseButton::Right);
        EXPECT_TRUE(EntriesOfKind(ItemKind::Plane).empty());
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    }
    for (int32_t r = 1; r <= PlaneRecordCapacity(); ++r) EXPECT_FALSE(IsPlaneRecordInUse(r)) << r;
}

// The shown inner ground view overrides the BottomCopper toolbar layer. After (20,20), (100,20)
// and (100,100) there are 3 fixed vertices plus the rubber vertex. Delete turns (100,100) back
// into the rubber vertex, so the finished plane is (20,20), (100,20), (20,100).
TEST_F(PlaneToolTest, InnerViewsChooseTheLayerAndBackspaceKeepsTheFirstVertex) {
    LayerDisplay().InnerGround = kTrue;
    TestShell().Layer = Layer::BottomCopper;
    TestShell().PlaneType = PlaneKind::InnerKeepOut;
    Click(20, 20);
    Key(KeyCode::Backspace);  // only the first vertex and the rubber vertex: nothing
    EXPECT_EQ(PlaneRecordAt(Gesture().TempRecord).VertexCount, 2);
    Click(100, 20);
    Click(100, 100);
    Key(KeyCode::Delete);  // the last fixed vertex becomes the rubber vertex
    EXPECT_EQ(PlaneRecordAt(Gesture().TempRecord).VertexCount, 3);
    Click(20, 100);
    Key(KeyCode::Enter);
    const std::vector<int32_t> planes = EntriesOfKind(ItemKind::Plane);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(PlaneOf(planes[0]).Layer, Layer::InnerGround);
    EXPECT_EQ(PlaneOf(planes[0]).Kind, PlaneKind::InnerKeepOut);
    EXPECT_EQ(PlaneOf(planes[0]).VertexCount, 3);
    EXPECT_EQ(PlaneOf(planes[0]).PlaneVertices[1].Y, 20);
    EXPECT_EQ(PlaneOf(planes[0]).PlaneVertices[2].X, 20);
}

// The 'l' key moves both the plane under construction and the toolbar from TopCopper to
// BottomCopper. Esc then discards the whole polygon.
TEST_F(PlaneToolTest, EscDropsThePolygonAndTheLayerKeySwitchesCopperLayers) {
    Click(20, 20);
    Click(100, 20);
    Key('l');
    EXPECT_EQ(PlaneRecordAt(Gesture().TempRecord).Layer, Layer::BottomCopper);
    EXPECT_EQ(TestShell().Layer, Layer::BottomCopper);
    Click(100, 100);
    Key(KeyCode::Esc);
    EXPECT_TRUE(EntriesOfKind(ItemKind::Plane).empty());
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

}  // namespace
