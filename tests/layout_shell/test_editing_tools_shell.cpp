// The editing tools in the started program: their side tool bar buttons, a trace run with the real
// tool bars, the set-origin mode from the View menu, and a tool button pressed in the middle of a run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

// Grid snapping is switched off in the stored settings before the start, so clicks land at the
// exact pixel points the tests give rather than on grid points; view is the drawing widget all
// mouse and key events are sent to.
class EditingToolsShellTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        Store("SnapToGrid", "0");
        Start();
        boxes_.Clear();
        view = frame_->ViewArea()->viewWnd();
    }
    // Builds the event with both local and global positions and delivers it synchronously to the
    // view, so its effect has happened by the time Mouse returns.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    void ClickAt(QPoint p) {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // Counts every table slot up to the highest used whose kind is Trace.
    static size_t CountTraces() {
        size_t n = 0;
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) n += LayoutEntryAt(i).Kind == ItemKind::Trace ? 1 : 0;
        return n;
    }
    QWidget* view = nullptr;
};

TEST_F(EditingToolsShellTest, TheButtonsOfTheBuiltToolsAreEnabled) {
    for (int16_t tool : {ToolType::Select, ToolType::Zoom, ToolType::Trace, ToolType::Disconnect,
                         ToolType::FilledPlane}) {
        // The tool number labels any failure, so a disabled button can be told apart from the
        // others.
        SCOPED_TRACE(tool);
        EXPECT_TRUE(SideToolbarRB(tool)->isEnabled());
    }
}

TEST_F(EditingToolsShellTest, ATraceRunUsesTheToolbarsLayerAndWidth) {
    SideToolbarRB(ToolType::Trace)->click();
    ASSERT_EQ(Editor().CurrentTool, ToolType::Trace);
    ASSERT_EQ(GetToolbarLayer(), Layer::TopCopper);
    const int16_t row = GetSelectedTraceType();
    // A nonzero row means the tool bar has a width chosen, which the new trace is expected to
    // carry.
    ASSERT_NE(row, 0);
    ClickAt({100, 100});
    ClickAt({200, 100});
    // Return ends the run after two clicks, leaving a single trace from (100,100) to (200,100).
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(CountTraces(), 1u);
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Kind != ItemKind::Trace) continue;
        EXPECT_EQ(TraceRecordAt(LayoutEntryAt(i).RecordIndex).Layer, Layer::TopCopper);
        EXPECT_EQ(TraceRecordAt(LayoutEntryAt(i).RecordIndex).WidthRow, row);
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(EditingToolsShellTest, AToolButtonPressedDuringARunFinishesItBeforeTheNewTool) {
    SideToolbarRB(ToolType::Trace)->click();
    ClickAt({100, 100});
    ClickAt({200, 100});
    ASSERT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    // Switching tools mid-run ends the run first: the gesture goes idle and the one segment
    // already drawn is kept.
    SideToolbarRB(ToolType::Select)->click();
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    EXPECT_EQ(CountTraces(), 1u);
}

TEST_F(EditingToolsShellTest, SetOriginWithMouseTakesTheNextDragAndReturnsToTheTool) {
    SideToolbarRB(ToolType::Zoom)->click();
    frame_->MenuItem("ViewSetOriginWithMouseMnu")->trigger();
    EXPECT_EQ(Editor().CurrentTool, ToolType::SetOrigin);
    // The drag presses at (100,80) and releases at (120,90); the origin must come from the release
    // point.
    Mouse(QEvent::MouseButtonPress, {100, 80}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {120, 90}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {120, 90}, Qt::LeftButton, Qt::NoButton);
    const ViewTransform& v = View();
    // The release pixel plus scroll, divided by zoom and rounded half to even, gives board units;
    // with no scroll and zoom 2, x is 120 / 2 = 60.
    EXPECT_EQ(Board().UserOrigin.x, RoundHalfEven((120 + v.ScrollX) / static_cast<double>(v.Zoom)));
    EXPECT_EQ(Board().UserOrigin.y, RoundHalfEven((90 + v.ScrollY) / static_cast<double>(v.Zoom)));
    // Set-origin mode lasts for one drag and then gives control back to the tool that was active
    // before, whose button is checked again.
    EXPECT_EQ(Editor().CurrentTool, ToolType::Zoom);
    EXPECT_TRUE(SideToolbarRB(ToolType::Zoom)->isChecked());
}

}  // namespace
