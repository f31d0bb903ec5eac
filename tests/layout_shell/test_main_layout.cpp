// The main window on this desktop's fonts: at its default size, at 1024 by 600 and at the size of the
// report (1100 by 620), with every context tool bar in turn and the widest coordinates, nothing is
// clipped or out of reach, also with an 11-point application font; the side controls go into rows of
// two where one column does not fit; the least window size keeps every side control, layer toggle and
// status bar field within reach.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>

#include "drawing_window/status_bar.h"
#include "drawing_window/widgets/status_bar_widget.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "shell_common/context_toolbars.h"
#include "layout_shell/layer_toggles.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "platform/form_scale.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/no_clipped_text.h"

namespace {

class MainLayoutTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        font_ = QApplication::font();
    }
    void TearDown() override {
        QApplication::setFont(font_);
        Board().CopperLayers = 2;
        ShellTest::TearDown();
    }
    // The window shown at this size with all six layer toggles, its events run.
    MainFrm& ShowAt(int width, int height) {
        MainFrm& frame = Start();
        Board().CopperLayers = 4;
        ShowInnerLayerCheckBoxes();
        frame.resize(width, height);
        frame.show();
        QApplication::processEvents();
        return frame;
    }
    // The widest coordinates in millimetres, then every bar in turn, checked for clipped text.
    void CheckEveryBar(MainFrm& frame) {
        Settings().DisplayUnits = 1;
        SetCoordinateLabels(-264524, -264524);
        ASSERT_EQ(frame.StatusBarArea()->xCoordTxt()->text(), "X: -6718.91");
        for (int16_t tool = 0; tool < kSideToolbarButtonCount; ++tool) {
            SCOPED_TRACE("tool " + std::to_string(tool));
            SideToolbarHandler(tool);
            QApplication::processEvents();
            ExpectNoClippedText(&frame);
        }
        Settings().DisplayUnits = 0;
        SetCoordinateLabels(-34000, 34000);
        ExpectNoClippedText(&frame);
    }
    // Every side button, layer toggle and status bar field lies whole within the client area.
    static void ExpectSideAndStatusReachable(MainFrm& frame) {
        const QRect client = frame.Client()->rect();
        std::vector<QWidget*> controls;
        for (int16_t i = 0; i < kSideToolbarButtonCount; ++i) controls.push_back(SideToolbarRB(i));
        for (int16_t i = 0; i < kLayerCheckBoxCount; ++i) controls.push_back(SideToolbarCBWnd(i));
        for (QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(client.contains(control->geometry())) << control->x() << "," << control->y();
        }
        StatusBarWidget* bar = frame.StatusBarArea();
        EXPECT_TRUE(client.contains(bar->geometry()));
        for (QWidget* field :
             std::initializer_list<QWidget*>{bar->xCoordTxt(), bar->yCoordTxt(), bar->snapLB()}) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_TRUE(bar->rect().contains(field->geometry()));
        }
        ExpectNoClippedText(bar);
    }

    QFont font_;
};

TEST_F(MainLayoutTest, NothingIsClippedAtTheDefaultAndSmallScreenSizes) {
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"default size", 0, 0}, {"1024 x 600", 1024, 600}, {"1100 x 620", 1100, 620}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        MainFrm& frame = size.width == 0 ? ShowAt(1000, 700) : ShowAt(size.width, size.height);
        if (size.width != 0) {
            EXPECT_EQ(frame.size(), QSize(size.width, size.height));
        }
        ExpectSideAndStatusReachable(frame);
        CheckEveryBar(frame);
    }
}

TEST_F(MainLayoutTest, NothingIsClippedWithAnElevenPointFont) {
    MainFrm& frame = ShowAt(1024, 600);
    const int32_t before = platform::ScaleX(100);
    QFont font = QApplication::font();
    font.setPointSize(11);
    QApplication::setFont(font);
    QApplication::processEvents();
    EXPECT_GT(platform::ScaleX(100), before);
    EXPECT_EQ(Toolbar(0)->height(), platform::ScaleY(kToolbarHeight));
    ExpectSideAndStatusReachable(frame);
    CheckEveryBar(frame);
}

TEST_F(MainLayoutTest, SideControlsGoIntoRowsOfTwoWhenOneColumnDoesNotFit) {
    // Tall enough: one column as designed, the check boxes ending at the status bar's top.
    MainFrm& tall = ShowAt(1000, 1000);
    for (int16_t i = 1; i < kSideToolbarButtonCount; ++i) {
        EXPECT_EQ(SideToolbarRB(i)->x(), SideToolbarRB(0)->x());
        EXPECT_EQ(SideToolbarRB(i)->y() - SideToolbarRB(i - 1)->y(), platform::ScalePicture(32));
    }
    EXPECT_EQ(MainAreas().SideToolbar.right, platform::ScalePicture(36));
    EXPECT_GT(SideToolbarCBWnd(0)->y(), SideToolbarRB(13)->geometry().bottom());
    EXPECT_LT(SideToolbarCBWnd(5)->geometry().bottom(), tall.StatusBarArea()->y());
    EXPECT_EQ(tall.StatusBarArea()->x(), MainAreas().SideToolbar.right);

    // Too short: rows of two, still in index order, the boxes still below the buttons.
    MainFrm& shorter = ShowAt(1024, 600);
    EXPECT_EQ(SideToolbarRB(1)->y(), SideToolbarRB(0)->y());
    EXPECT_GT(SideToolbarRB(1)->x(), SideToolbarRB(0)->geometry().right());
    EXPECT_EQ(SideToolbarRB(2)->x(), SideToolbarRB(0)->x());
    EXPECT_GT(SideToolbarCBWnd(0)->y(), SideToolbarRB(13)->geometry().bottom());
    EXPECT_EQ(SideToolbarCBWnd(1)->y(), SideToolbarCBWnd(0)->y());
    EXPECT_EQ(MainAreas().SideToolbar.right, platform::ScalePicture(36 + 32));
    EXPECT_EQ(MainAreas().Drawing.left, MainAreas().SideToolbar.right);
    EXPECT_EQ(shorter.StatusBarArea()->x(), MainAreas().SideToolbar.right);
}

TEST_F(MainLayoutTest, TheLeastSizeKeepsEverySideControlAndStatusFieldWithinReach) {
    for (int pointSize : {0, 11}) {
        SCOPED_TRACE(pointSize == 0 ? "default font" : "11-point font");
        if (pointSize != 0) {
            QFont font = QApplication::font();
            font.setPointSize(pointSize);
            QApplication::setFont(font);
        }
        MainFrm& frame = ShowAt(420, 320);
        const QSize least = frame.minimumSize();
        EXPECT_EQ(frame.size(), least.expandedTo(QSize(420, 320)));
        EXPECT_EQ(frame.Client()->minimumSize(), MainWindowClientMinimumSize());
        ExpectSideAndStatusReachable(frame);
        // The info field keeps its least width, and the window still fits a 1024 by 600 screen.
        EXPECT_GE(StatusBar().InfoFrame.Width, platform::ScaleX(15));
        if (pointSize == 0) {
            EXPECT_LE(least.width(), 1024);
            EXPECT_LE(least.height(), 600);
        }
        // One pixel less in either direction would cut something off.
        const QSize client = frame.Client()->size();
        EXPECT_EQ(client, MainWindowClientMinimumSize());
    }
}

}  // namespace
