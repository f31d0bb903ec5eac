// The editing tools on the real drawing window widget (offscreen platform): a trace run routed with
// mouse presses and keys, and wheel events that reach the zoom through the hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/scroll_wheel.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "tool_fixture.h"
#include "view_fixture.h"

namespace {

class ToolsWidgetTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The wheel state is set up and hooked before the widget exists. TearDown destroys the
        // widget first and then sets up the wheel state again for the next test.
        InitScrollWheel();
        HookScrollWheel();
        area = std::make_unique<ViewAreaWidget>();
        area->resize(421, 321);  // a 400 by 300 window
        area->show();
        // Pending show and resize events are handled before the zoom and scroll are reset and the
        // view is redrawn.
        QApplication::processEvents();
        SetZoom(1.0f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        RedrawView();
    }
    void TearDown() override {
        area.reset();
        InitScrollWheel();
        ToolTest::TearDown();
    }
    QWidget* wnd() { return area->viewWnd(); }
    // The event's global position is mapped from the drawing window. button is the button that
    // changes, and held is the set of buttons down after the event, so a release passes NoButton.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), wnd()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(wnd(), &e);
    }
    void ClickAt(QPoint p) {
        // Moving first makes the pointer position current before the press, as a real click would.
        Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // Only a vertical angle delta is sent, with no pixel delta. By Qt convention, 120 is one whole
    // notch.
    void Wheel(QPoint p, int delta, Qt::MouseButtons buttons = Qt::NoButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent e(QPointF(p), wnd()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), buttons, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(wnd(), &e);
    }

    std::unique_ptr<ViewAreaWidget> area;
};

TEST_F(ToolsWidgetTest, ARoutedRunShowsItsSegmentsAndTheRubberSegmentLeavesNoPixels) {
    UseTool(ToolType::Trace);
    ClickAt({50, 50});
    ClickAt({150, 50});
    ClickAt({150, 120});
    // The rubber segment runs from (150, 120) to the pointer at (250, 200). At x = 200 it passes y
    // = 120 + 40 = 160, so pixel (200, 160) lies on it. (100, 50) and (150, 90) lie on the two
    // placed segments.
    Mouse(QEvent::MouseMove, {250, 200}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    const gdi::Colour background = test_colours::kBackground;
    EXPECT_NE(WindowPixel(200, 160), background);  // the rubber segment follows the pointer
    EXPECT_EQ(WindowPixel(100, 50), test_colours::kTop);
    EXPECT_EQ(WindowPixel(150, 90), test_colours::kTop);

    // Moving to (160, 250) must erase the rubber drawn toward (250, 200).
    Mouse(QEvent::MouseMove, {160, 250}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(WindowPixel(200, 160), background);  // the old rubber is gone
    QTest::keyClick(wnd(), Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(EntriesOfKind(ItemKind::Trace).size(), 2u);
    const std::vector<gdi::Colour> shown = WindowPixels();
    // A fresh redraw must match the window as left, so no rubber pixels survive Enter. (155, 200)
    // lay on the last rubber, from (150, 120) to (160, 250).
    RedrawView();
    EXPECT_EQ(shown, WindowPixels());  // nothing but the layout is left in the window
    EXPECT_EQ(WindowPixel(155, 200), background);
    // Grabbing the widget checks that the painted image, not only the drawing buffer, shows the
    // top copper colour.
    const QImage grabbed = wnd()->grab().toImage();
    EXPECT_EQ(grabbed.pixelColor(100, 50),
              QColor(gdi::RedOf(test_colours::kTop), gdi::GreenOf(test_colours::kTop),
                     gdi::BlueOf(test_colours::kTop)));
}

TEST_F(ToolsWidgetTest, WheelEventsZoomThroughTheHookAndPartNotchesAddUp) {
    UseTool(ToolType::Select);
    // One notch of 120 zooms by 1.2. A half notch of 60 does nothing on its own, and the second 60
    // completes a notch.
    Wheel({200, 150}, 120);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f);
    Wheel({200, 150}, 60);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f);
    Wheel({200, 150}, 60);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f * 1.2f);

    // LastWheelTurn records Shift 2, Buttons 4 and Notches -2 for this control and middle-button
    // turn, and the zoom goes from 1.44 to 1.44 / 2.4.
    Wheel({200, 150}, -240, Qt::MiddleButton, Qt::ControlModifier);
    EXPECT_EQ(LastWheelTurn().Shift, 2);
    EXPECT_EQ(LastWheelTurn().Buttons, 4);
    EXPECT_EQ(LastWheelTurn().Notches, -2);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f * 1.2f / 2.4f);
}

}  // namespace
