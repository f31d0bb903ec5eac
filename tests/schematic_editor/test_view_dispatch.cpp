// The schematic program's dispatchers: the right click of an idle view (select tool, item tree
// selected, added with Shift, emptied on bare paper, the popup shown) or, with the right button
// given to the tools, the tool's own right-held state; panning in the middle of a wire run keeps the
// run's point on the sheet; a tool number outside the table is an internal error.
#include <gtest/gtest.h>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/tool_place_component.h"
#include "schematic_editor/view_dispatch.h"
#include "tool_fixture.h"

namespace wiremill {
namespace {

int32_t g_popups = 0;

class ViewDispatch : public WiremillToolTest {
   protected:
    void SetUp() override {
        WiremillToolTest::SetUp();
        g_popups = 0;
        ProgramRoles roles = Roles();
        roles.ShowPopupMenu = [](gdi::Point, int16_t) { ++g_popups; };
        SetProgramRoles(roles);
    }
    void TearDown() override {
        Settings().RightMouseButton = 0;
        WiremillToolTest::TearDown();
    }
    void PlaceAt(const std::string& file, int32_t x, int32_t y) {
        TestToolBar().ChosenFile = file;
        Editor().CurrentTool = SchematicTool::PlaceComponent;
        ViewWndMouseDownHandler(MouseButton::Left, 0, W(x, y));
        ViewWndMouseUpHandler(MouseButton::Left, 0, W(x, y));
    }
    static void RightClick(Point p, int16_t shift = 0) {
        ViewWndMouseDownHandler(MouseButton::Right, shift, p);
        ViewWndMouseUpHandler(MouseButton::Right, shift, p);
    }
};

TEST_F(ViewDispatch, RightClickSelectsTheTreeUnderItAndShowsThePopup) {
    const std::string file = WriteComponentFile("7400", "U1", 2);
    PlaceAt(file, 1000, 1000);
    PlaceAt(file, 3000, 1000);
    TestToolBar().ToolsChosen.clear();
    Editor().CurrentTool = SchematicTool::Wire;

    RightClick(W(1000, 1000));
    EXPECT_EQ(TestToolBar().ToolsChosen, std::vector<int16_t>{SchematicTool::Select});
    EXPECT_EQ(g_popups, 1);
    EXPECT_GT(Gesture().PopupEntry, 0);
    EXPECT_EQ(Selection().LiveCount, 4) << "both pins, the body and the group";

    RightClick(W(3000, 1000), ShiftKey::Shift);
    EXPECT_EQ(Selection().LiveCount, 8);
    RightClick(W(3000, 1000));
    EXPECT_EQ(Selection().LiveCount, 4) << "without Shift the tree replaces the selection";

    RightClick(W(4500, 3000));
    EXPECT_EQ(Gesture().PopupEntry, -1);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_EQ(g_popups, 4);

    // With the right button given to the tools, the wire tool scrolls instead.
    Settings().RightMouseButton = 1;
    Editor().CurrentTool = SchematicTool::Wire;
    ViewWndMouseDownHandler(MouseButton::Right, 0, W(1000, 1000));
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRightHeld);
    ViewWndMouseUpHandler(MouseButton::Right, 0, W(1000, 1000));
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(g_popups, 4);
}

TEST_F(ViewDispatch, PanningDuringAWireRunKeepsTheRunsPointOnTheSheet) {
    Editor().CurrentTool = SchematicTool::Wire;
    ViewWndMouseDownHandler(MouseButton::Left, 0, W(1000, 1000));
    ViewWndMouseUpHandler(MouseButton::Left, 0, W(1000, 1000));
    ASSERT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    const int32_t scrollBefore = View().ScrollX;
    ViewWndMouseDownHandler(MouseButton::Middle, 0, {300, 300});
    EXPECT_EQ(Gesture().Panning, kTrue);
    ViewWndMouseMovingHandler(MouseButton::Middle, 0, {250, 300});
    EXPECT_NE(View().ScrollX, scrollBefore);
    ViewWndMouseUpHandler(MouseButton::Middle, 0, {250, 300});
    EXPECT_EQ(Gesture().Panning, kFalse);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    EXPECT_EQ(GetTracePoint(), (Point{1000, 1000}));
    ViewWndKeyPressHandler(KeyCode::Esc);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

TEST_F(ViewDispatch, AToolOutsideTheTableIsAnInternalError) {
    Editor().CurrentTool = 57;
    ViewWndMouseDownHandler(MouseButton::Left, 0, {10, 10});
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("Invalid case in ViewWndMouseDownHandler()"), std::string::npos);
}

}  // namespace
}  // namespace wiremill
