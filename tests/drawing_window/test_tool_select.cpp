// The select tool through the dispatchers: clicks and toggles, moves with snapping, the selection band,
// the handles of rectangles, lines, labels and planes, the nudge keys and the double click.
#include <gtest/gtest.h>

#include "drawing_window/editing_tools.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "layout_document/delete_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tool_fixture.h"
#include "view_fixture.h"

namespace {

// Any nonzero Selected value counts as selected.
bool IsSelected(int32_t entry) {
    return LayoutEntryAt(entry).Selected != kFalse;
}

// Integer midpoint of a rectangle, used to aim drags at the centres of handles and labels.
Point Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class SelectToolTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        UseTool(ToolType::Select);
    }
};

// A click on a component member selects its pads and the group together. Shift adds c. Ctrl on a
// selected member removes the whole component, while Shift on an unselected one adds it back. A
// plain click on empty space clears everything.
TEST_F(SelectToolTest, ClicksSelectWholeComponentsAndShiftOrCtrlTogglesWholeTrees) {
    const int32_t a = PlacePad(50, 50, Layer::AllCopper, 30, 350);
    const int32_t b = PlacePad(100, 50, Layer::AllCopper, 30, 350);
    const int32_t c = PlacePad(200, 100, Layer::AllCopper, 30, 350);
    const int32_t part = PlaceComponent({a, b}, "U1");

    Click(50, 50);
    EXPECT_TRUE(IsSelected(a) && IsSelected(b) && IsSelected(part));
    Click(200, 100, ShiftKey::Shift);
    EXPECT_TRUE(IsSelected(c));
    EXPECT_TRUE(IsSelected(part));
    Click(100, 50, ShiftKey::Ctrl);  // a selected member: the whole component leaves
    EXPECT_FALSE(IsSelected(a) || IsSelected(b) || IsSelected(part));
    EXPECT_TRUE(IsSelected(c));
    Click(100, 50, ShiftKey::Shift);
    EXPECT_TRUE(IsSelected(a) && IsSelected(b) && IsSelected(part) && IsSelected(c));
    Click(250, 180);  // empty space without a key: nothing stays selected
    EXPECT_EQ(IsAnythingSelected(), kFalse);
}

// At zoom 1 with no scroll, pixels equal mils. An offset of 4 on both axes stays below the
// threshold, and the pad is selected but not moved. An offset of 5 on either axis, in either
// direction, moves it by the full offset.
TEST_F(SelectToolTest, FourPixelsMoveNothingAndFiveStartTheMove) {
    const struct {
        const char* name;
        Point release;
        Point padAfter;
    } rows[] = {
        {"4 and 4", {104, 104}, {100, 100}},
        {"5 along x", {105, 100}, {105, 100}},
        {"5 along y upwards", {100, 95}, {100, 95}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTestLayout();
        Settings().SnapToGrid = kFalse;
        SetZoom(1.0f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        const int32_t pad = PlacePad(100, 100, Layer::AllCopper, 40, 350);
        Down(100, 100);
        Move(row.release.x, row.release.y, MouseButton::Left);
        Up(row.release.x, row.release.y);
        EXPECT_EQ(GetItemAPos(pad), row.padAfter);
        EXPECT_TRUE(IsSelected(pad));
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    }
}

// A single pad moves by its own point: (103,98) dragged by (30,30) gives (133,128), which snaps to
// (125,125). For several items, the first pad snaps, to (150,150) from (150,160). Every item then
// moves by that pad's offset of (25,25), so p2 goes from (161,77) to (186,102).
TEST_F(SelectToolTest, MovesSnapOneItemByItsPointAndSeveralByTheFirstPad) {
    Settings().SnapToGrid = kTrue;
    Settings().SnapSpacing = 25;
    const int32_t p1 = PlacePad(103, 98, Layer::AllCopper, 20, 350);
    const int32_t p2 = PlacePad(161, 77, Layer::AllCopper, 20, 350);

    Drag({103, 98}, {133, 128});
    EXPECT_EQ(GetItemAPos(p1), (Point{125, 125}));
    EXPECT_EQ(GetItemAPos(p2), (Point{161, 77}));

    Click(161, 77, ShiftKey::Shift);  // p1 stays first in the selection
    Drag({125, 125}, {150, 160});
    EXPECT_EQ(GetItemAPos(p1), (Point{150, 150}));
    EXPECT_EQ(GetItemAPos(p2), (Point{186, 102}));
}

// The band from (20,20) to (170,170) covers a and b but not c, so it replaces the earlier
// selection of c. It also clears the net highlight once. With Shift, a second band adds c to the
// selection.
TEST_F(SelectToolTest, TheBandReplacesTheSelectionAndAddsToItWithShift) {
    const int32_t a = PlacePad(50, 50, Layer::AllCopper, 20, 350);
    const int32_t b = PlacePad(150, 150, Layer::AllCopper, 20, 350);
    const int32_t c = PlacePad(250, 50, Layer::AllCopper, 20, 350);
    Click(250, 50);
    Drag({20, 20}, {170, 170});
    EXPECT_TRUE(IsSelected(a) && IsSelected(b));
    EXPECT_FALSE(IsSelected(c));
    EXPECT_EQ(TestShell().ClearHighlightCalls, 1);

    Drag({230, 30}, {270, 70}, ShiftKey::Shift);
    EXPECT_TRUE(IsSelected(a) && IsSelected(b) && IsSelected(c));

    Click(20, 180);  // a click on empty space clears the selection
    EXPECT_EQ(IsAnythingSelected(), kFalse);
    EXPECT_FALSE(Gesture().BackgroundDC);
}

// Handle 1 sits on the left side at x = 100. Dragging it to 250, past X2 = 200, swaps the sides so
// the rectangle becomes 200..250. Dragging handle 3 to x = 205 leaves a width of 5 mils, and the
// rectangle's entry becomes Free.
TEST_F(SelectToolTest, ARectangleSideDraggedPastTheOtherTurnsItOverAndUnderSixMilsDeletesIt) {
    const int32_t rect = AddTestRect(100, 50, 200, 150);
    Click(100, 100);  // selects it
    ASSERT_TRUE(IsSelected(rect));
    Rect handle;
    GetRectHandleRect(1, LayoutEntryAt(rect).RecordIndex, &handle);
    Drag(Centre(handle), {250, Centre(handle).y});
    const RectRecord& r = RectRecordAt(LayoutEntryAt(rect).RecordIndex);
    EXPECT_EQ(r.X1, 200);
    EXPECT_EQ(r.X2, 250);
    EXPECT_EQ(r.Y1, 50);
    EXPECT_EQ(r.Y2, 150);

    GetRectHandleRect(3, LayoutEntryAt(rect).RecordIndex, &handle);
    Drag(Centre(handle), {205, Centre(handle).y});
    EXPECT_EQ(LayoutEntryAt(rect).Kind, ItemKind::Free);
}

// The end at (200,100) is dragged toward the fixed end at (50,100). At (55,100), 5 mils away, the
// line is kept. At (53,103) it is deleted. A kept line is deleted by hand so the next row starts
// fresh.
TEST_F(SelectToolTest, ALineEndDraggedToWithinFourMilsOfTheOtherDeletesTheLine) {
    const struct {
        const char* name;
        Point to;
        bool kept;
    } rows[] = {{"5 mils away along x", {55, 100}, true}, {"3 and 3 mils", {53, 103}, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t line = AddTestLine(50, 100, 200, 100);
        Drag({200, 100}, row.to);
        ASSERT_EQ(LayoutEntryAt(line).Kind == ItemKind::Line, row.kept);
        if (row.kept) {
            const LineRecord& l = LineRecordAt(LayoutEntryAt(line).RecordIndex);
            EXPECT_EQ((Point{l.X2, l.Y2}), row.to);
            EXPECT_EQ((Point{l.X1, l.Y1}), (Point{50, 100}));
            DeleteLine(line);
        }
    }
}

TEST_F(SelectToolTest, ThePartIdLabelIsDraggedOnlyWhileTheSilkscreenIsShown) {
    const int32_t pad = PlacePad(100, 150, Layer::AllCopper, 40, 350);
    const int32_t part = PlaceComponent({pad}, "U7");
    GroupRecord& group = GroupRecordAt(LayoutEntryAt(part).RecordIndex);
    group.LabelShown = kTrue;
    group.LabelX = 100;
    group.LabelY = 50;
    // Rescaling updates the screen geometry after the label fields were written directly, so the
    // label's screen rectangle matches the new position.
    RescaleTestLayout();
    Rect label;
    GetStringScreenRect(group.Label, {100, 50}, group.LabelHeight, 1, group.LabelOrientation, Layer::Silkscreen,
                        kFalse, &label);
    const Point grab = Centre(label);

    // With only the component involved, dragging the label by (40,20) moves the label from
    // (100,50) to (140,70) and leaves the pad where it is.
    Drag(grab, {grab.x + 40, grab.y + 20});
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(part).RecordIndex).LabelX, 140);
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(part).RecordIndex).LabelY, 70);
    EXPECT_EQ(GetItemAPos(pad), (Point{100, 150}));

    // With several items selected a drag on the label moves them all.
    const int32_t other = PlacePad(250, 150, Layer::AllCopper, 40, 350);
    Click(250, 150, ShiftKey::Shift);
    ASSERT_TRUE(IsSelected(part) && IsSelected(other));
    // With two items selected, a drag of 10 on the label moves the other pad, the member pad and
    // the label by 10. The label goes from 140 to 150.
    const Point moved{grab.x + 40, grab.y + 20};
    Drag(moved, {moved.x + 10, moved.y});
    EXPECT_EQ(GetItemAPos(other), (Point{260, 150}));
    EXPECT_EQ(GetItemAPos(pad), (Point{110, 150}));
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(part).RecordIndex).LabelX, 150);  // the label moves with its part

    // With the silkscreen hidden, the click on empty space clears the selection. The drag starting
    // on the label's current spot then grabs nothing, and the label stays at 150.
    LayerDisplay().Silkscreen = kFalse;
    RescaleTestLayout();
    Click(20, 20);
    const Point label2{grab.x + 50, grab.y + 20};
    Drag(label2, {label2.x + 30, label2.y});
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(part).RecordIndex).LabelX, 150);
}

// Places a 100-mil square plane and selects it with a click in its middle, so its vertex and edge
// handles are available to each test.
class PlaneHandleTest : public SelectToolTest {
   protected:
    void SetUp() override {
        SelectToolTest::SetUp();
        plane = PlacePlane({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, Layer::TopCopper);
        Click(100, 100);
        ASSERT_TRUE(IsSelected(plane));
    }
    const PlaneRecord& Plane() const { return PlaneRecordAt(LayoutEntryAt(plane).RecordIndex); }
    // Returns the centre of the handle for a vertex. Handle numbers start at 1, so VertexHandle(2)
    // is PlaneVertices[1].
    Point VertexHandle(int32_t vertex) const {
        Rect r;
        GetPlaneVertexHandleRect(LayoutEntryAt(plane).RecordIndex, vertex, &r);
        return Centre(r);
    }
    int32_t plane = 0;
};

// Dragging the handle of vertex (150,50) moves PlaneVertices[1] without adding a vertex. Edge
// handle 3 lies between (150,150) and (50,150). Dragging it inserts a new vertex at index 3, which
// shifts (50,150) to index 4.
TEST_F(PlaneHandleTest, AVertexDragMovesItAndAnEdgeHandleDragInsertsAVertex) {
    Drag(VertexHandle(2), {180, 40});
    EXPECT_EQ(Plane().VertexCount, 4);
    EXPECT_EQ(Plane().PlaneVertices[1].X, 180);
    EXPECT_EQ(Plane().PlaneVertices[1].Y, 40);

    Rect edge;
    bool visible = false;
    GetPlaneEdgeHandleRect(LayoutEntryAt(plane).RecordIndex, 3, &edge, &visible);  // bottom edge
    ASSERT_TRUE(visible);
    Drag(Centre(edge), {100, 190});
    ASSERT_EQ(Plane().VertexCount, 5);
    EXPECT_EQ(Plane().PlaneVertices[3].X, 100);
    EXPECT_EQ(Plane().PlaneVertices[3].Y, 190);
    EXPECT_EQ(Plane().PlaneVertices[4].X, 50);
}

// Handles 3 and 4 are (150,150) and (50,150). Dragging both up by 97 would bring the bottom edge
// to y = 53, only 3 mils from the top edge at 50. Both vertices therefore stay at 150.
TEST_F(PlaneHandleTest, AnEditLeavingThePlaneThinnerThanSixMilsChangesNothing) {
    // Vertices 3 and 4 both selected, then dragged up to 3 mils below the top edge.
    Down(VertexHandle(3).x, VertexHandle(3).y);
    Up(VertexHandle(3).x, VertexHandle(3).y);
    Click(VertexHandle(4).x, VertexHandle(4).y, ShiftKey::Shift);
    Drag(VertexHandle(4), {50, 53});
    EXPECT_EQ(Plane().VertexCount, 4);
    EXPECT_EQ(Plane().PlaneVertices[2].Y, 150);
    EXPECT_EQ(Plane().PlaneVertices[3].Y, 150);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// NudgeStep gives about one screen pixel in mils: 7 at zoom 0.15, 100 at 0.01, and 1 at zoom 1 or
// more. The pad at (100,100) goes left and down by 7 to (93,107), then right and up by 1 to
// (94,106).
TEST_F(SelectToolTest, NudgeStepsAreAboutOneScreenPixel) {
    const struct {
        float zoom;
        int32_t step;
    } rows[] = {{0.15f, 7}, {2.0f, 1}, {1.0f, 1}, {0.01f, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        EXPECT_EQ(NudgeStep(row.zoom), row.step);
    }
    const int32_t pad = PlacePad(100, 100, Layer::AllCopper, 40, 350);
    Click(100, 100);
    SetZoom(0.15f, kFalse);
    Key(KeyCode::ShiftLeft);
    Key(KeyCode::ShiftDown);
    EXPECT_EQ(GetItemAPos(pad), (Point{93, 107}));
    SetZoom(2.0f, kFalse);
    Key(KeyCode::ShiftRight);
    Key(KeyCode::ShiftUp);
    EXPECT_EQ(GetItemAPos(pad), (Point{94, 106}));
}

// Each row clicks an item to select it and then double-clicks there. Each item opens its own
// kind's dialog, except that an overlay member opens the group dialog for the overlay entry. The
// filled plane opens no dialog.
TEST_F(SelectToolTest, ADoubleClickOpensTheDialogOfTheItemsKindOrOfItsComponentOrOverlay) {
    const int32_t pad = PlacePad(30, 30, Layer::AllCopper, 30, 350);
    const int32_t corner = PlaceCorner(80, 30, Layer::TopCopper);
    const int32_t c2 = PlaceCorner(80, 80, Layer::TopCopper);
    const int32_t trace = PlaceTrace(corner, c2, Layer::TopCopper, 10);
    const int32_t text = AddTestText(130, 30, "AB");
    const int32_t rect = AddTestRect(240, 150, 290, 190);
    const int32_t line = AddTestLine(20, 120, 80, 120);
    const int32_t arc = AddTestArc(150, 130, 20);
    const int32_t member = PlacePad(230, 130, Layer::AllCopper, 30, 350);
    const int32_t overlay = AddTestGroup({member}, GroupKind::Overlay, "OV");
    const int32_t planeEntry = PlacePlane({{100, 170}, {180, 170}, {180, 195}, {100, 195}}, Layer::TopCopper);
    ClearUndoList();
    const struct {
        const char* name;
        Point at;
        bool opens;
        PropertiesDialog dialog;
        int32_t entry;
    } rows[] = {
        {"pad", {30, 30}, true, PropertiesDialog::Pad, pad},
        {"corner", {80, 30}, true, PropertiesDialog::Corner, corner},
        {"trace", {80, 55}, true, PropertiesDialog::Trace, trace},
        {"text", Centre(LayoutEntryAt(text).ItemRect), true, PropertiesDialog::Text, text},
        {"rectangle", {240, 170}, true, PropertiesDialog::Rect, rect},
        {"line", {50, 120}, true, PropertiesDialog::Line, line},
        {"arc", {170, 130}, true, PropertiesDialog::Arc, arc},
        {"member of an overlay", {230, 130}, true, PropertiesDialog::Group, overlay},
        {"filled plane", {140, 185}, false, PropertiesDialog::Group, planeEntry},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestShell().Dialogs.clear();
        Click(row.at.x, row.at.y);
        ViewWndDblClickHandler(row.at);
        if (row.opens) {
            ASSERT_EQ(TestShell().Dialogs.size(), 1u);
            EXPECT_EQ(TestShell().Dialogs[0].first, row.dialog);
            EXPECT_EQ(TestShell().Dialogs[0].second, row.entry);
        } else {
            EXPECT_TRUE(TestShell().Dialogs.empty());
        }
    }
}

}  // namespace
