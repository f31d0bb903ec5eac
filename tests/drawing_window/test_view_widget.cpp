// The drawing window widget on the offscreen platform: a board drawn zoomed to fit, the zoom keys,
// the scroll bars and arrow keys, the key codes and the wheel, auto-scroll while a drag has left the
// window, middle-button panning, resizing, and the UI-idle gate, all through real Qt events.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "band_tool_fixture.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/scroll_wheel.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"
#include "tests/support/test_roles.h"

namespace {

// Converts a gdi colour to a QColor channel by channel, so colours the tests expect can be
// compared with pixels grabbed from the Qt widget.
QColor Qt(gdi::Colour c) {
    return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

class ViewWidgetTest : public ::testing::Test {
   protected:
    // Every test starts from a fresh view, editor and status bar, with the band test tool
    // installed so that tool events land in BandToolCalls. The previous zoom is then cleared, so
    // no test starts with a zoom remembered from an earlier one.
    void SetUp() override {
        ResetTestView();
        ResetEditorState();
        ResetStatusBar();
        InstallTestProgramRoles();
        RemoveAllToolHandlers();
        InitViewEventHandlers();
        InstallBandTestTool();
        InitScrollWheel();
        HookScrollWheel();
        SetZoom(0.1f, kFalse);
        View().PreviousZoom = 0;
        // A board: an outline of 4000 by 2000 mils with a pad near each end.
        PlaceOutline({{1000, 1000}, {5000, 1000}, {5000, 3000}, {1000, 3000}});
        left = PlacePad(1500, 2000, Layer::TopCopper, 200);
        right = PlacePad(4500, 2000, Layer::BottomCopper, 200);
        area = std::make_unique<ViewAreaWidget>();
        // The first test checks this layout: the window at offset (2,2) is 400 by 300, and the
        // 18-pixel bars run along its bottom and right edges, ending at 420 and 320.
        area->resize(421, 321);  // a 400 by 300 window
        area->show();
        // Handles the show and resize events now, so View().ViewWidth and ViewHeight already hold
        // the window's size when a test starts.
        QApplication::processEvents();
    }
    // The widget is destroyed before ReleaseTestView releases the view window and deletes the
    // brushes and pens.
    void TearDown() override {
        ResetBandTestTool();
        area.reset();
        ReleaseTestView();
    }

    // Every event in these tests is sent to this inner drawing window, not to the area widget that
    // holds the bars.
    QWidget* wnd() { return area->viewWnd(); }
    // Reads a pixel from the widget's own rendering through grab(), so it checks what Qt paints,
    // unlike WindowPixel, which reads the backing DC.
    QColor Shown(Point window) { return wnd()->grab().toImage().pixelColor(window.x, window.y); }
    // Builds the event with both local and global positions and delivers it synchronously with
    // sendEvent, so its effects are visible when this returns. Points may lie outside the window,
    // for example x = -20 in the auto-scroll test.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(p), wnd()->mapToGlobal(QPointF(p)), button, held, modifiers);
        QApplication::sendEvent(wnd(), &e);
    }
    // The mil point under a window pixel, unsnapped.
    static QPointF MilsAt(QPoint p) {
        const ViewTransform& v = View();
        return {(p.x() + v.ScrollX) / static_cast<double>(v.Zoom),
                (p.y() + v.ScrollY) / static_cast<double>(v.Zoom)};
    }

    std::unique_ptr<ViewAreaWidget> area;
    int32_t left = 0;
    int32_t right = 0;
};

// The Qt bars take their range and their single and page steps from the model's HScrollbar and
// VScrollbar.
TEST_F(ViewWidgetTest, TheWindowAndItsBarsAreLaidOutOverTheArea) {
    EXPECT_EQ(View().ViewWidth, 400);
    EXPECT_EQ(View().ViewHeight, 300);
    EXPECT_EQ(wnd()->geometry(), QRect(2, 2, 400, 300));
    EXPECT_EQ(area->hScrollbar()->geometry(), QRect(2, 302, 400, 18));
    EXPECT_EQ(area->vScrollbar()->geometry(), QRect(402, 2, 18, 300));
    EXPECT_EQ(area->hScrollbar()->minimum(), kScrollBarMin);
    EXPECT_EQ(area->hScrollbar()->maximum(), kScrollBarMax);
    EXPECT_EQ(area->hScrollbar()->singleStep(), HScrollbar().SmallChange);
    EXPECT_EQ(area->vScrollbar()->pageStep(), VScrollbar().LargeChange);
}

TEST_F(ViewWidgetTest, AnOpenedLayoutIsDrawnZoomedToFit) {
    ZoomToFitLayout(kTrue);
    QApplication::processEvents();
    Rect extents{1000, 1000, 5000, 3000};
    // A 15% margin around the 4000 by 2000 board: 400 / 4600 ≈ 0.087 and 300 / 2300 ≈ 0.130, so
    // the width sets the zoom at about 0.087.
    const float zoom = std::min(400 / (4000 * 1.15f), 300 / (2000 * 1.15f));
    EXPECT_FLOAT_EQ(View().Zoom, zoom);
    // The board's centre lies at the window's centre, and the widget shows the backing picture.
    const Point centre =
        MilsToWindow({(extents.left + extents.right) / 2, (extents.top + extents.bottom) / 2});
    EXPECT_NEAR(centre.x, 200, 1);
    EXPECT_NEAR(centre.y, 150, 1);
    EXPECT_EQ(Shown(MilsToWindow({1500, 2000})), Qt(test_colours::kTop));
    EXPECT_EQ(Shown(MilsToWindow({4500, 2000})), Qt(test_colours::kBottom));
    EXPECT_EQ(Shown({5, 5}), Qt(test_colours::kBackground));
    // Compares every seventh pixel of the widget's rendering with the backing DC, to show that the
    // widget paints the whole backing picture.
    const QImage shown = wnd()->grab().toImage();
    for (int32_t y = 0; y < 300; y += 7) {
        for (int32_t x = 0; x < 400; x += 7)
            ASSERT_EQ(shown.pixelColor(x, y), Qt(WindowPixel(x, y))) << x << "," << y;
    }
}

TEST_F(ViewWidgetTest, ZoomKeysZoomInOutToFitAndBack) {
    ZoomToFitLayout(kTrue);
    const float fit = View().Zoom;
    const QPointF centre = MilsAt({200, 150});
    // Each '+' multiplies the zoom by 1.5. Because the next '+' and '-' bring it back to fit *
    // 1.5, '-' divides by the same factor.
    QTest::keyClick(wnd(), '+');
    EXPECT_FLOAT_EQ(View().Zoom, fit * 1.5f);
    // The tolerance is two window pixels, expressed in mils.
    EXPECT_NEAR(MilsAt({200, 150}).x(), centre.x(), 2 / View().Zoom);  // the view keeps its centre
    QTest::keyClick(wnd(), '+');
    QTest::keyClick(wnd(), '-');
    EXPECT_FLOAT_EQ(View().Zoom, fit * 1.5f);
    QTest::keyClick(wnd(), 'f');
    EXPECT_FLOAT_EQ(View().Zoom, fit);
    QTest::keyClick(wnd(), '*');  // back to the view before the fit
    EXPECT_FLOAT_EQ(View().Zoom, fit * 1.5f);
    QApplication::processEvents();
    EXPECT_EQ(Shown(MilsToWindow({1500, 2000})), Qt(test_colours::kTop));
}

TEST_F(ViewWidgetTest, TheScrollBarsAndTheArrowKeysScrollBySmallSteps) {
    ZoomToFitLayout(kTrue);
    const int32_t step = HScrollbar().SmallChange;
    const int32_t h = HScrollbar().Value;
    const Point pad = MilsToWindow({1500, 2000});

    area->hScrollbar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(HScrollbar().Value, h + step);
    // A bar value divided by HScrollScale, less the same 200, gives a pixel offset. The difference
    // between the two rounded offsets is how many pixels the pad moved left.
    const int32_t moved = RoundHalfEven(static_cast<float>(h + step) / View().HScrollScale - 200.0) -
                          RoundHalfEven(static_cast<float>(h) / View().HScrollScale - 200.0);
    QApplication::processEvents();
    EXPECT_EQ(MilsToWindow({1500, 2000}).x, pad.x - moved);
    EXPECT_EQ(Shown(MilsToWindow({1500, 2000})), Qt(test_colours::kTop));

    // The Left key undoes the single step exactly, and the Qt bar is set to match the model's
    // value.
    QTest::keyClick(wnd(), ::Qt::Key_Left);
    EXPECT_EQ(HScrollbar().Value, h);
    EXPECT_EQ(area->hScrollbar()->value(), h);
    const int32_t v = VScrollbar().Value;
    QTest::keyClick(wnd(), ::Qt::Key_Down);
    EXPECT_EQ(VScrollbar().Value, v + VScrollbar().SmallChange);
    EXPECT_EQ(area->vScrollbar()->value(), VScrollbar().Value);
    // A page step back subtracts LargeChange from the value reached after the Down key.
    area->vScrollbar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(VScrollbar().Value, v + VScrollbar().SmallChange - VScrollbar().LargeChange);
}

TEST_F(ViewWidgetTest, KeysReachTheToolAsKeyCodes) {
    struct Case {
        const char* name;
        int key;
        ::Qt::KeyboardModifiers modifiers;
        int16_t code;
    };
    // Ctrl on an arrow yields the same code as Shift on it. Tab reaches the tool as 9, and an
    // unshifted letter arrives in lower case.
    const Case cases[] = {
        {"shift left", ::Qt::Key_Left, ::Qt::ShiftModifier, KeyCode::ShiftLeft},
        {"ctrl right", ::Qt::Key_Right, ::Qt::ControlModifier, KeyCode::ShiftRight},
        {"ctrl up", ::Qt::Key_Up, ::Qt::ControlModifier, KeyCode::ShiftUp},
        {"shift down", ::Qt::Key_Down, ::Qt::ShiftModifier, KeyCode::ShiftDown},
        {"up", ::Qt::Key_Up, ::Qt::NoModifier, KeyCode::Up},
        {"delete", ::Qt::Key_Delete, ::Qt::NoModifier, KeyCode::Delete},
        {"escape", ::Qt::Key_Escape, ::Qt::NoModifier, KeyCode::Esc},
        {"enter", ::Qt::Key_Return, ::Qt::NoModifier, KeyCode::Enter},
        {"backspace", ::Qt::Key_Backspace, ::Qt::NoModifier, KeyCode::Backspace},
        {"tab", ::Qt::Key_Tab, ::Qt::NoModifier, 9},
        {"letter", ::Qt::Key_Q, ::Qt::NoModifier, 'q'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandToolCalls().clear();
        QTest::keyClick(wnd(), static_cast<::Qt::Key>(c.key), c.modifiers);
        // A key click holds a press and a release, yet the tool must see exactly one 'k' call.
        ASSERT_EQ(BandToolCalls().size(), 1u);
        EXPECT_EQ(BandToolCalls()[0].event, 'k');
        EXPECT_EQ(BandToolCalls()[0].value, c.code);
    }
    BandToolCalls().clear();
    QTest::keyClick(wnd(), 'Q');  // typed with Shift: the capital letter
    ASSERT_EQ(BandToolCalls().size(), 1u);
    EXPECT_EQ(BandToolCalls()[0].value, 'Q');
}

TEST_F(ViewWidgetTest, TheWheelZoomsAboutThePointer) {
    ZoomToFitLayout(kTrue);
    const float zoom = View().Zoom;
    const QPoint p(120, 90);
    const QPointF before = MilsAt(p);
    // An angle delta of 240 is two notches of 120, and the tool receives a 'w' event whose value
    // is 2.
    QWheelEvent wheel(QPointF(p), wnd()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, 240), ::Qt::NoButton,
                      ::Qt::NoModifier, ::Qt::NoScrollPhase, false);
    QApplication::sendEvent(wnd(), &wheel);
    EXPECT_FLOAT_EQ(View().Zoom, zoom * 2.4f);
    // A two-pixel tolerance at the new zoom, plus one mil for rounding, while the mil under the
    // pointer stays put.
    EXPECT_NEAR(MilsAt(p).x(), before.x(), 2 / View().Zoom + 1);
    EXPECT_NEAR(MilsAt(p).y(), before.y(), 2 / View().Zoom + 1);
    ASSERT_FALSE(BandToolCalls().empty());
    EXPECT_EQ(BandToolCalls().back().event, 'w');
    EXPECT_EQ(BandToolCalls().back().value, 2);

    // Half a notch rounds to none: nothing zooms.
    QWheelEvent half(QPointF(p), wnd()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, -60), ::Qt::NoButton,
                     ::Qt::NoModifier, ::Qt::NoScrollPhase, false);
    QApplication::sendEvent(wnd(), &half);
    EXPECT_FLOAT_EQ(View().Zoom, zoom * 2.4f);
}

TEST_F(ViewWidgetTest, AutoScrollKeepsScrollingWhileADragRestsOutsideTheWindow) {
    ZoomToFitLayout(kTrue);
    const int32_t start = HScrollbar().Value;
    // Each auto-scroll step moves the bar by 1.5 small changes, rounded half to even.
    const int32_t step = RoundHalfEven(1.5 * HScrollbar().SmallChange);
    Mouse(QEvent::MouseButtonPress, {200, 150}, ::Qt::LeftButton, ::Qt::LeftButton);
    // A 50-pixel move with the left button held turns the press into a rubber-band selection
    // before the pointer leaves the window.
    Mouse(QEvent::MouseMove, {150, 150}, ::Qt::NoButton, ::Qt::LeftButton);
    EXPECT_EQ(Gesture().GestureState, GestureValue::SelectRubberBand);
    // The pointer now rests left of the window: one step is taken at once, and the timer is
    // started.
    Mouse(QEvent::MouseMove, {-20, 150}, ::Qt::NoButton, ::Qt::LeftButton);
    EXPECT_EQ(HScrollbar().Value, start - step);
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kTrue);

    // The timer re-sends the move: more steps follow without any mouse event, paced at 0.057 s.
    // Waits until the timer has stepped three more times (a loaded machine may take longer), then checks
    // that the steps never came faster than one per 0.057 s.
    QElapsedTimer clock;
    clock.start();
    int32_t steps = 0;
    // Polls every 20 ms for up to 5 s until the first step and three timer steps have been
    // counted.
    while (steps < 4 && clock.elapsed() < 5000) {
        QTest::qWait(20);
        steps = (start - HScrollbar().Value) / step;
    }
    EXPECT_GE(steps, 4);
    // The upper bound allows the first step taken by the move, one step for each 57 ms elapsed,
    // and one more for slack.
    EXPECT_LE(steps, 1 + clock.elapsed() / 57 + 1);
    EXPECT_EQ(area->hScrollbar()->value(), HScrollbar().Value);
    EXPECT_EQ(VScrollbar().Value, area->vScrollbar()->value());

    Mouse(QEvent::MouseButtonRelease, {-20, 150}, ::Qt::LeftButton, ::Qt::NoButton);
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kFalse);
    const int32_t stopped = HScrollbar().Value;
    // Waits longer than two timer periods to show that no step follows the release.
    QTest::qWait(150);
    EXPECT_EQ(HScrollbar().Value, stopped);
    // The band is gone: the window shows a clean picture.
    QApplication::processEvents();
    // Compares the window with a full redraw, so no trace of the band remains in the scrolled
    // picture.
    const std::vector<gdi::Colour> shown = WindowPixels();
    RedrawView();
    EXPECT_EQ(shown, WindowPixels());
}

TEST_F(ViewWidgetTest, TheMiddleButtonPansTheGrabbedPointUnderThePointer) {
    ZoomToFitLayout(kTrue);
    // At zoom 0.5 one pixel is 2 mils, so the 4-mil tolerance below is two pixels.
    SetZoom(0.5f, kTrue);
    const QPoint grab(100, 100);
    const QPointF grabbed = MilsAt(grab);
    // The middle press starts a pan and shows the closed-hand cursor.
    Mouse(QEvent::MouseButtonPress, grab, ::Qt::MiddleButton, ::Qt::MiddleButton);
    EXPECT_EQ(wnd()->cursor().shape(), ::Qt::ClosedHandCursor);
    const QPoint to(180, 160);
    Mouse(QEvent::MouseMove, to, ::Qt::NoButton, ::Qt::MiddleButton);
    EXPECT_NEAR(MilsAt(to).x(), grabbed.x(), 4);
    EXPECT_NEAR(MilsAt(to).y(), grabbed.y(), 4);
    EXPECT_EQ(area->hScrollbar()->value(), HScrollbar().Value);
    Mouse(QEvent::MouseButtonRelease, to, ::Qt::MiddleButton, ::Qt::NoButton);
    EXPECT_EQ(Gesture().Panning, kFalse);
    EXPECT_EQ(wnd()->cursor().shape(), ::Qt::ArrowCursor);
    QApplication::processEvents();
    const std::vector<gdi::Colour> shown = WindowPixels();
    RedrawView();
    EXPECT_EQ(shown, WindowPixels());  // the scrolled picture equals a full repaint
}

TEST_F(ViewWidgetTest, AResizeKeepsTheCentreAndRedrawsTheWindow) {
    ZoomToFitLayout(kTrue);
    const QPointF centre = MilsAt({200, 150});
    const int32_t h = HScrollbar().Value;
    // 621 by 421 gives a 600 by 400 window under the same layout as SetUp.
    area->resize(621, 421);
    QApplication::processEvents();
    EXPECT_EQ(View().ViewWidth, 600);
    EXPECT_EQ(HScrollbar().Value, h);
    // The bar value is unchanged, yet the new centre pixel (300,200) shows the mil that the old
    // centre (200,150) showed.
    EXPECT_NEAR(MilsAt({300, 200}).x(), centre.x(), 2 / View().Zoom);
    EXPECT_EQ(wnd()->size(), QSize(600, 400));
    EXPECT_EQ(Shown(MilsToWindow({4500, 2000})), Qt(test_colours::kBottom));
}

TEST_F(ViewWidgetTest, NothingIsTakenWhileTheInterfaceIsNotIdle) {
    ZoomToFitLayout(kTrue);
    const float zoom = View().Zoom;
    // With UIIdle false, every press, move, release, key and wheel event below must be ignored.
    Editor().UIIdle = kFalse;
    Mouse(QEvent::MouseButtonPress, {200, 150}, ::Qt::LeftButton, ::Qt::LeftButton);
    Mouse(QEvent::MouseMove, {100, 150}, ::Qt::NoButton, ::Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {100, 150}, ::Qt::LeftButton, ::Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, {200, 150}, ::Qt::MiddleButton, ::Qt::MiddleButton);
    QTest::keyClick(wnd(), '+');
    QWheelEvent wheel(QPointF(10, 10), wnd()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      ::Qt::NoButton, ::Qt::NoModifier, ::Qt::NoScrollPhase, false);
    QApplication::sendEvent(wnd(), &wheel);
    EXPECT_TRUE(BandToolCalls().empty());
    // Exact equality: the zoom must not have been touched.
    EXPECT_EQ(View().Zoom, zoom);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Gesture().Panning, kFalse);
    // The status bar still holds its reset text, so no mouse move updated the coordinates.
    EXPECT_EQ(StatusBar().XCoordText, "X Coord");
}

}  // namespace
