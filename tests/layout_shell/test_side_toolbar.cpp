// The side tool bar: each tool's context bar and cursor, the buttons of tools the drawing window
// cannot run yet, the set-origin mode and its return, and the boxes for numbers no caller should pass.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view_events.h"
#include "shell_common/context_toolbars.h"
#include "layout_shell/interface_gating.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

class SideToolbarTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        // Start-up can raise its own message boxes, so the recorder is emptied here and each test
        // counts only the boxes its own steps cause.
        boxes_.Clear();
    }
    void TearDown() override {
        // Removes the do-nothing handlers that InstallEveryTool puts in, before the base fixture
        // shuts the shell down, so no test leaves them installed for the next.
        RemoveAllToolHandlers();
        ShellTest::TearDown();
    }
    // Every tool family gets handlers that do nothing, so every side tool can be chosen.
    static void InstallEveryTool() {
        ToolEventHandlers handlers;
        handlers.MouseDown = [](int16_t, int16_t, Point, int16_t) {};
        handlers.MouseMoving = [](int16_t, int16_t, Point, int16_t) {};
        handlers.MouseUp = [](int16_t, int16_t, Point, int16_t) {};
        // Walks every family index from 0 up to, but not including, ToolFamily::Count.
        for (int family = 0; family < static_cast<int>(ToolFamily::Count); ++family)
            InstallToolHandlers(static_cast<ToolFamily>(family), handlers);
    }
    // Gives the index of the one checked side button, or -1 when none is checked, and fails the
    // test if a second checked button turns up.
    static int16_t PressedSideButton() {
        int16_t pressed = -1;
        for (int16_t i = 0; i < kSideToolbarButtonCount; ++i) {
            if (SideToolbarRB(i)->isChecked()) {
                EXPECT_EQ(pressed, -1) << "two side buttons pressed";
                pressed = i;
            }
        }
        return pressed;
    }
    // Gives the highest-numbered toolbar that is not hidden, or -1 if all are hidden; while only
    // one bar is shown at a time, that is the shown bar.
    static int16_t ShownBar() {
        int16_t shown = -1;
        for (int16_t bar = 0; bar < kToolbarCount; ++bar)
            if (!Toolbar(bar)->isHidden()) shown = bar;
        return shown;
    }
};

// Each row gives a side tool, the context bar it must show, the cursor image it must set and its
// button's tooltip, including the tooltips' exact blanks.
TEST_F(SideToolbarTest, EachToolShowsItsBarAndCursor) {
    const struct {
        int16_t tool;
        int16_t bar;
        int16_t cursor;
        const char* toolTip;
    } cases[] = {
        {0, 1, 0, " Select items "},
        {1, 0, 1, " Zoom into selected area "},
        {2, 2, 4, " Place a pad (through hole or surface mount)"},
        {3, 3, 4, " Place a component "},
        {4, 4, 4, " Place a trace "},
        {5, 7, 4, " Insert a corner in a trace "},
        {6, 0, 2, " Disconnect a trace "},
        {7, 6, 4, " Place text "},
        {8, 5, 4, " Place a rectangle "},
        {9, 10, 4, " Place a filled plane "},
        {10, 8, 4, " Place a circle or arc  "},
        {11, 0, 4, " Insert corner in board perimeter "},
        {12, 0, 3, " Pad infomation "},
        {13, 9, 5, " Highlight net connections "},
    };
    QWidget* view = SideToolbarViewWindow();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Putting text in the info line first lets the check below show that choosing a tool
        // clears it.
        SetInfoLine("something");
        SideToolbarHandler(c.tool);
        EXPECT_EQ(Editor().CurrentTool, c.tool);
        EXPECT_EQ(Editor().CurrentToolbar, c.bar);
        EXPECT_EQ(ShownBar(), c.bar);
        EXPECT_EQ(PressedSideButton(), c.tool);
        EXPECT_EQ(CurrentCursorImage(), c.cursor);
        // Cursor image 0 is the plain arrow; every other image is drawn as a bitmap cursor.
        EXPECT_EQ(view->cursor().shape(), c.cursor == 0 ? Qt::ArrowCursor : Qt::BitmapCursor);
        EXPECT_EQ(StatusBar().InfoLineText, "");
        EXPECT_EQ(SideToolbarRB(c.tool)->toolTip().toStdString(), c.toolTip);
        EXPECT_FALSE(SideToolbarRB(c.tool)->icon().pixmap(24, 24).isNull());
    }
    // The net bar's link note came once; nothing else asked anything.
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("must be linked to a schematic"), std::string::npos);
}

TEST_F(SideToolbarTest, CursorPicturesHaveTheirHotSpots) {
    for (int16_t image = 1; image <= kCursorImageCount; ++image) {
        SCOPED_TRACE(image);
        const QCursor cursor = CursorImage(image);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        ASSERT_FALSE(cursor.pixmap().isNull());
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot()));
    }
    EXPECT_EQ(CursorImage(7).shape(), Qt::ArrowCursor);
}

// First, with every button asked to be enabled, each button's state still follows IsToolSelectable
// and none is hidden; then, once every tool family has handlers, the enabled states match what
// GetSideToolsEnabledByView reports.
TEST_F(SideToolbarTest, ToolsTheDrawingWindowCannotRunStayDisabled) {
    std::array<bool, kSideToolbarButtonCount> all{};
    all.fill(true);
    SetSideToolbarToolsEnabled(all);
    for (int16_t tool = 0; tool < kSideToolbarButtonCount; ++tool) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(SideToolbarRB(tool)->isEnabled(), IsToolSelectable(tool));
        EXPECT_FALSE(SideToolbarRB(tool)->isHidden());
    }

    InstallEveryTool();
    EnableSideToolbarTools();
    const std::array<bool, kSideToolbarButtonCount> byView = GetSideToolsEnabledByView();
    for (int16_t tool = 0; tool < kSideToolbarButtonCount; ++tool)
        EXPECT_EQ(SideToolbarRB(tool)->isEnabled(), byView[tool]);
    // A click chooses the tool; the side buttons are not held back by a busy program.
    Editor().UIIdle = kFalse;
    SideToolbarRB(ToolType::Text)->click();
    EXPECT_EQ(Editor().CurrentTool, ToolType::Text);
    EXPECT_EQ(Editor().CurrentToolbar, 6);
    EXPECT_EQ(PressedSideButton(), ToolType::Text);
    // Sets the busy flag back so later steps see an idle program.
    Editor().UIIdle = kTrue;
}

TEST_F(SideToolbarTest, SetOriginModeReturnsToTheToolItInterrupted) {
    SideToolbarHandler(ToolType::Trace);
    // Picking the bottom layer on the trace bar lets the return from set-origin mode be checked
    // for keeping that choice.
    SetToolbarButtonPressed(4, "BottomLayer", true);
    SetSpecialViewWndMode(ToolType::SetOrigin);
    EXPECT_EQ(Editor().CurrentTool, ToolType::SetOrigin);
    EXPECT_EQ(Editor().PreviousTool, ToolType::Trace);
    EXPECT_EQ(Editor().CurrentToolbar, 0);
    // Set-origin mode has no side button of its own, so all of them are released, yet the cursor
    // image stays 4.
    EXPECT_EQ(PressedSideButton(), -1);
    EXPECT_EQ(CurrentCursorImage(), 4);

    // Entered again while active: the first remembered tool stays.
    SetSpecialViewWndMode(ToolType::SetOrigin);
    EXPECT_EQ(Editor().PreviousTool, ToolType::Trace);

    // Leaving the mode brings back the trace tool with its bar, its pressed button, the bottom
    // layer and its cursor.
    EndSpecialViewWndMode();
    EXPECT_EQ(Editor().CurrentTool, ToolType::Trace);
    EXPECT_EQ(Editor().CurrentToolbar, 4);
    EXPECT_EQ(PressedSideButton(), ToolType::Trace);
    EXPECT_EQ(GetToolbarLayer(), Layer::BottomCopper);
    EXPECT_EQ(CurrentCursorImage(), 4);

    // With an ordinary tool current it changes nothing.
    EndSpecialViewWndMode();
    EXPECT_EQ(Editor().CurrentTool, ToolType::Trace);
    EXPECT_TRUE(boxes_.Calls().empty());

    SetSpecialViewWndMode(ToolType::SetOrigin);
    // RestorePreviousTool also leaves set-origin mode and returns to the remembered trace tool.
    RestorePreviousTool();
    EXPECT_EQ(Editor().CurrentTool, ToolType::Trace);
}

TEST_F(SideToolbarTest, NumbersNoCallerShouldPassAreReported) {
    SideToolbarHandler(ToolType::Rectangle);
    boxes_.Clear();
    // Tools run from 0 to 13, so 14 is reported twice, first by the handler and then by the cursor
    // setter, while the Rectangle tool, its bar 5 and cursor 4 stay as they were.
    SideToolbarHandler(14);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Undefined tool type in SideToolbarHandler().");
    EXPECT_EQ(boxes_.Calls()[1].text, "Undefined tool type in SetMouseCursorIcon().");
    EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Rectangle);
    EXPECT_EQ(Editor().CurrentToolbar, 5);
    EXPECT_EQ(CurrentCursorImage(), 4);

    // 100 has a cursor, so only the first box shows.
    boxes_.Clear();
    SideToolbarHandler(ToolType::SetOrigin);
    ASSERT_EQ(boxes_.Calls().size(), 1u);

    boxes_.Clear();
    // 7 is no special mode, so one box reports it and the toolbar is left at bar 5.
    SetSpecialViewWndMode(7);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Undefined mode in SetSpecialViewWndMode().");
    EXPECT_EQ(Editor().CurrentToolbar, 5);
}

}  // namespace
