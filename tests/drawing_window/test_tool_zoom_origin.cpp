// The zoom tool's band, the set-origin mode, and a tool chosen by a key in the middle of a gesture.
#include <gtest/gtest.h>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"
#include "tool_fixture.h"
#include "view_fixture.h"

namespace {

// A pad is placed and the view redrawn so that WindowPixels has real content to compare against
// after a band is drawn and erased.
class ZoomToolTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        UseTool(ToolType::Zoom);
        PlacePad(150, 100, Layer::AllCopper, 60, 350);
        RedrawView();
    }
};

TEST_F(ZoomToolTest, BandsBelowEightPixelsAreErasedWithoutZoomAndLargerOnesZoomUpToTen) {
    // Bands 7 pixels wide or tall are erased without zooming, whatever their other side or
    // direction. An 8 by 8 band would zoom very far in, and the zoom stops at 10.
    const struct {
        const char* name;
        Point from;
        Point to;
        float zoom;  // 0: unchanged
    } rows[] = {
        {"7 by 100", {50, 50}, {57, 150}, 0},
        {"100 by 7 dragged up and left", {150, 150}, {50, 143}, 0},
        {"8 by 8 caps at 10", {100, 100}, {108, 108}, 10.0f},
        {"150 by 50", {20, 40}, {170, 90}, 2.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row resets zoom and scroll and redraws, so the saved pixels and the resulting zoom
        // apply to that row alone.
        SetZoom(1.0f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        RedrawView();
        const std::vector<gdi::Colour> before = WindowPixels();
        Drag(row.from, row.to);
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        // After the release, BackgroundDC is cleared, whether the band zoomed or not.
        EXPECT_FALSE(Gesture().BackgroundDC);
        if (row.zoom == 0) {
            EXPECT_EQ(View().Zoom, 1.0f);
            EXPECT_EQ(WindowPixels(), before);  // the band is gone
        } else {
            EXPECT_FLOAT_EQ(View().Zoom, row.zoom);
        }
    }
}

// At zoom 0.1 one pixel is 10 mils. The 80 by 60 pixel band from (100, 100) to (180, 160)
// therefore covers 800 by 600 mils, and its centre pixel (140, 130) is (1400, 1300) mils. The zoom
// becomes 1/3, and the window centre maps back to that point within 4 mils.
TEST_F(ZoomToolTest, TheBandsCentreComesToTheWindowsCentre) {
    SetZoom(0.1f, kFalse);
    View().ScrollX = 0;
    View().ScrollY = 0;
    Drag({100, 100}, {180, 160});  // 800 by 600 mils around (1400, 1300)
    EXPECT_NEAR(View().Zoom, 1.0f / 3.0f, 1e-5);
    const Point centre = MilsPointOf({View().ViewWidth / 2, View().ViewHeight / 2});
    EXPECT_NEAR(centre.x, 1400, 4);
    EXPECT_NEAR(centre.y, 1300, 4);
}

TEST_F(ZoomToolTest, AClickOrEscChangesNothing) {
    const std::vector<gdi::Colour> before = WindowPixels();
    // A press and release at one point draws no band, changes nothing and holds no background.
    Click(100, 100);
    EXPECT_EQ(View().Zoom, 1.0f);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_FALSE(Gesture().BackgroundDC);

    // The moves past the press start the band. Esc then ends it and restores the window's pixels,
    // and the later release is ignored.
    Down(20, 20);
    Move(25, 25, MouseButton::Left);
    Move(120, 120, MouseButton::Left);
    EXPECT_EQ(Gesture().GestureState, GestureValue::ZoomBand);
    Key(KeyCode::Esc);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(WindowPixels(), before);
    Up(120, 120);
    EXPECT_EQ(View().Zoom, 1.0f);
}

// The ShiftLeft and ShiftDown keys move the selected pad one unit each, from (150, 100) to (149,
// 101), under the zoom tool.
TEST_F(ZoomToolTest, CtrlArrowsNudgeTheSelectionAsWithTheSelectTool) {
    const int32_t pad = EntriesOfKind(ItemKind::Pad)[0];
    AddEntryToSelection(pad);
    Key(KeyCode::ShiftLeft);
    Key(KeyCode::ShiftDown);
    EXPECT_EQ(GetItemAPos(pad), (Point{149, 101}));
}

class SetOriginTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        // PreviousTool is set so that leaving set-origin mode can be seen to return to the trace
        // tool. The origin starts at (10, 10) so that restoring it is visible.
        Editor().PreviousTool = ToolType::Trace;
        UseTool(ToolType::SetOrigin);
        Board().UserOrigin = {10, 10};
    }
};

// Each axis rounds to the nearest multiple of 50. The press at (73, 20) gives (50, 0), the move to
// (126, 177) gives (150, 200), and (124, 175) gives (100, 200) because 175 is halfway and rounds
// up. The release at (180, 130) gives (200, 150), restores the previous tool once and goes idle.
TEST_F(SetOriginTest, TheDragSnapsToMultiplesOfTheSpacingAndTheReleaseSetsTheOrigin) {
    Settings().SnapToGrid = kTrue;
    Settings().SnapSpacing = 50;
    Down(73, 20);  // the origin jumps to the press at once
    EXPECT_EQ(Board().UserOrigin, (Point{50, 0}));
    Move(126, 177, MouseButton::Left);
    EXPECT_EQ(Board().UserOrigin, (Point{150, 200}));
    Move(124, 175, MouseButton::Left);  // halves go up
    EXPECT_EQ(Board().UserOrigin, (Point{100, 200}));
    Up(180, 130);
    EXPECT_EQ(Board().UserOrigin, (Point{200, 150}));
    EXPECT_EQ(TestShell().RestoreCalls, 1);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Trace);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// Without snapping, the origin follows the pointer exactly. Esc puts back the origin held before
// the press.
TEST_F(SetOriginTest, EscPutsBackTheOriginOfThePressAndLeavesTheMode) {
    Down(100, 120);
    Move(140, 160, MouseButton::Left);
    EXPECT_EQ(Board().UserOrigin, (Point{140, 160}));
    Key(KeyCode::Esc);
    EXPECT_EQ(Board().UserOrigin, (Point{10, 10}));
    EXPECT_EQ(Editor().CurrentTool, ToolType::Trace);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);

    // Esc with no press leaves the origin as it is but still leaves the mode, so RestoreCalls now
    // counts two exits.
    UseTool(ToolType::SetOrigin);
    Key(KeyCode::Esc);  // before any press
    EXPECT_EQ(Board().UserOrigin, (Point{10, 10}));
    EXPECT_EQ(TestShell().RestoreCalls, 2);
}

TEST_F(SetOriginTest, ReleasingTheRightButtonKeepsTheMode) {
    // With RightMouseButton set to 1, a right press enters OriginRightHeld. Releasing it only
    // returns to idle: the mode, the origin and the restore count all stay as they were.
    Settings().RightMouseButton = 1;
    Down(100, 100, MouseButton::Right);
    EXPECT_EQ(Gesture().GestureState, GestureValue::OriginRightHeld);
    Up(100, 100, MouseButton::Right);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Editor().CurrentTool, ToolType::SetOrigin);
    EXPECT_EQ(TestShell().RestoreCalls, 0);
    EXPECT_EQ(Board().UserOrigin, (Point{10, 10}));
}

TEST_F(SetOriginTest, AToolKeyDuringTheDragEndsItAsEscWouldBeforeTheNewToolTakesOver) {
    // The 's' key during a press first undoes the origin drag as Esc would, then makes Select the
    // current tool. The following click therefore goes to the select tool and leaves the origin
    // alone.
    Down(100, 120);
    Key('s');
    EXPECT_EQ(Board().UserOrigin, (Point{10, 10}));
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    Click(20, 20);  // the select tool takes the press
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Board().UserOrigin, (Point{10, 10}));
}

// Under the disconnect tool with RightMouseButton set to 1, a right press holds TraceRightHeld.
// 'z' then switches to zoom, clears the held state and leaves the auto-scroll timer off, so a drag
// zooms at once.
TEST_F(ToolTest, AToolKeyInARightHeldStateEndsTheHeldState) {
    Settings().RightMouseButton = 1;
    UseTool(ToolType::Disconnect);
    Down(100, 100, MouseButton::Right);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRightHeld);
    Key('z');
    EXPECT_EQ(Editor().CurrentTool, ToolType::Zoom);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kFalse);
    Drag({20, 20}, {120, 120});  // the zoom tool works at once
    EXPECT_GT(View().Zoom, 1.0f);
}

}  // namespace
