// The sheet tab strip: tab widths, the row's width, scrolling by the arrows and by selection, the hit
// areas of arrows and tabs, the strip's drawing against a committed picture, and a click on a tab that
// makes its sheet live with its own view; a sheet added from the menu shows its page fitted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "platform/file_dialogs.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/sheet_dialogs.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/view.h"
#include "modal_answer.h"
#include "wiremill_window.h"

namespace {

using namespace wiremill;

// Tabs of one-letter names are 30 pixels wide (the least width), so each takes 39 with its edge.
class SheetTabTable : public ::testing::Test {
   protected:
    void SetUp() override {
        InitSheetTabs();
        Editor().UIIdle = kTrue;
    }
    void TearDown() override {
        InitSheetTabs();
        PlaceSheetTabsWindow(0, 0, 0, 18);
        ResetEditorState();
    }
    void MakeTabs(int count, int32_t stripWidth) {
        PlaceSheetTabsWindow(0, 0, stripWidth, 18);
        for (int i = 0; i < count; ++i) AddSheetTab(std::string(1, static_cast<char>('A' + i)), kFalse);
    }
};

TEST_F(SheetTabTable, TabWidthIsTheNameInTheTabFontPlusEightAndAtLeastThirty) {
    const QFontMetrics metrics(SheetTabFont());
    const struct {
        const char* name;
        int expected;
    } rows[] = {
        {"A", 30},
        {"Sheet1", std::max(30, metrics.horizontalAdvance("Sheet1") + 8)},
        {"A rather long sheet name", metrics.horizontalAdvance("A rather long sheet name") + 8},
    };
    PlaceSheetTabsWindow(0, 0, 400, 18);
    int32_t row = 41;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        AddSheetTab(r.name, kFalse);
        EXPECT_EQ(SheetTabAt(SheetTabCount()).Width, r.expected);
        row += r.expected + 9;
        EXPECT_EQ(GetSheetTabsWidth(), row);
    }
}

TEST_F(SheetTabTable, ScrollingByArrowsAndBySelection) {
    // Strip 150: from tab 1 the bodies end at 71, 110, 149, 188, ... so three tabs fit.
    const struct {
        const char* what;
        int tabs;
        int16_t firstVisible;
        int16_t select;        // 0: no selection change
        int16_t arrowClickX;   // 0: no click
        int16_t expectedFirst;
        int16_t expectedLastFullyVisible;
    } rows[] = {
        {"every tab fits", 3, 1, 0, 0, 1, 4},
        {"three of five fit", 5, 1, 0, 0, 1, 3},
        {"the right arrow scrolls while tabs are cut", 5, 1, 0, 20, 2, 4},
        {"the right arrow does not scroll when all fit", 3, 1, 0, 20, 1, 4},
        {"the left arrow scrolls back", 5, 3, 0, 5, 2, 4},
        {"the left arrow stops at the first tab", 5, 1, 0, 5, 1, 3},
        {"selecting the last tab scrolls until it fits", 5, 1, 5, 0, 3, 6},
        {"selecting a tab left of the row scrolls to it", 5, 4, 2, 0, 2, 4},
        {"a first visible tab past the last counts as itself", 2, 3, 0, 0, 3, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        InitSheetTabs();
        MakeTabs(r.tabs, 150);
        SetFirstVisibleTab(r.firstVisible, kFalse);
        if (r.select != 0) SelectSheetTab(r.select, kFalse);
        if (r.arrowClickX != 0) {
            SheetTabsMouseDownHandler(1, 0, r.arrowClickX, 8);
            SheetTabsMouseUpHandler(1, 0, r.arrowClickX, 8);
        }
        EXPECT_EQ(FirstVisibleSheetTab(), r.expectedFirst);
        EXPECT_EQ(GetLastFullyVisibleTab(), r.expectedLastFullyVisible);
    }
}

TEST_F(SheetTabTable, RemovingMovingAndRenamingKeepThePositions) {
    MakeTabs(4, 400);
    SelectSheetTab(3, kFalse);
    RemoveSheetTab("B", kFalse);
    EXPECT_EQ(SheetTabCount(), 3);
    EXPECT_EQ(SheetTabAt(2).Name, "C");
    EXPECT_EQ(SelectedSheetTab(), 3);
    MoveSheetTabLeft("D");
    EXPECT_EQ(SheetTabAt(2).Name, "D");
    MoveSheetTabRight("D");
    MoveSheetTabRight("D");  // the last tab stays where it is
    EXPECT_EQ(SheetTabAt(3).Name, "D");
    RenameSheetTab("A", "A much longer name", kFalse);
    EXPECT_GT(SheetTabAt(1).Width, 30);
    RemoveSheetTab("nothing", kFalse);
    EXPECT_EQ(SheetTabCount(), 3);
    EXPECT_EQ(FindSheetTab("C"), 2);
    EXPECT_EQ(FindSheetTab("c"), -1);
}

TEST_F(SheetTabTable, AThirtySecondTabIsIgnored) {
    MakeTabs(0, 400);
    for (int i = 0; i < 32; ++i) AddSheetTab("S" + std::to_string(i), kFalse);
    EXPECT_EQ(SheetTabCount(), kMaxSheetTabs);
}

TEST_F(SheetTabTable, TheStripIsDrawnAsTheCommittedPicture) {
    MakeTabs(0, 300);
    for (const char* name : {"Sheet1", "Power", "Inputs and outputs", "Spare"}) AddSheetTab(name, kFalse);
    SelectSheetTab(2, kFalse);
    RecolorSheetTabsImage();
    PaintSheetTabs();
    const QImage& picture = SheetTabsPicture();
    ASSERT_EQ(picture.width(), 300);
    ASSERT_EQ(picture.height(), 18);
    const std::string path = std::string(TEST_DATA_DIR) + "/sheet_tabs_strip.png";
    if (std::getenv("UPDATE_EXPECTED_PNG") != nullptr) {
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        return;
    }
    const QImage expected(QString::fromStdString(path));
    ASSERT_FALSE(expected.isNull()) << "missing " << path;
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

TEST_F(SheetTabTable, WithoutSheetsTheRowIsButtonFaceUnderItsGreyLine) {
    MakeTabs(0, 120);
    PaintSheetTabs();
    const QImage& picture = SheetTabsPicture();
    EXPECT_EQ(QColor(picture.pixel(40, 0)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(picture.pixel(40, 10)), QApplication::palette().color(QPalette::Button));
}

class SheetTabClicks : public WiremillWindowTest {};

TEST_F(SheetTabClicks, HitAreasSwitchTheSheetAndItsView) {
    const std::string path = WriteSchematic("five.SCH", {"A", "B", "C", "D", "E"});
    Open(path);
    ASSERT_EQ(SheetTabCount(), 5);
    // Tab i's hit area: from 7 pixels into the edge before it to 1 pixel into the edge after it.
    const struct {
        int x;
        int y;
        const char* live;
    } rows[] = {
        {0, 0, "B"},   {38, 8, "B"},  {39, 8, "A"},    // the arrows' areas start at 1; tab 1 ("A") from 39
        {80, 8, "B"},  {111, 8, "B"}, {72, 8, "A"},    // tab 2 ("B") 78 to 111; tab 1 ends at 72
        {77, 8, "A"},  {117, 8, "C"}, {117, 1, "C"},   // tab 3 ("C") from 117, rows 2 to 15
        {39, 16, "C"}, {39, 2, "A"},  {116, 15, "A"},
    };
    // Start on "B" so that a hit on "A" shows.
    SheetTabsMouseDownHandler(1, 0, 80, 8);
    ASSERT_EQ(LiveSheetName(), "B");
    const std::string names = "ABCDE";
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        SheetTabsMouseDownHandler(1, 0, r.x, r.y);
        SheetTabsMouseUpHandler(1, 0, r.x, r.y);
        EXPECT_EQ(LiveSheetName(), r.live);
        EXPECT_EQ(SelectedSheetTab(), static_cast<int16_t>(names.find(r.live) + 1));
        EXPECT_EQ(Editor().UIIdle, kTrue);
    }
}

TEST_F(SheetTabClicks, EachSheetKeepsItsViewAndZoomPreviousStaysAfterASwitch) {
    const std::string path = WriteSchematic("views.SCH", {"Main", "Power"});
    Open(path);
    ZoomToPoint(0.5f, {3000, 2000}, kTrue);
    const float mainZoom = View().Zoom;
    const int32_t mainX = View().ScrollX;
    const int32_t mainY = View().ScrollY;
    ASSERT_TRUE(ShowSheet("Power"));
    EXPECT_EQ(LiveSheetName(), "Power");
    EXPECT_NE(View().Zoom, mainZoom) << "a sheet without a view of its own is fitted";
    const float powerZoom = View().Zoom;
    ZoomToPrevious();
    EXPECT_EQ(View().Zoom, powerZoom);
    ASSERT_TRUE(ShowSheet("Main"));
    EXPECT_EQ(View().Zoom, mainZoom);
    EXPECT_EQ(View().ScrollX, mainX);
    EXPECT_EQ(View().ScrollY, mainY);
    ZoomToPrevious();
    EXPECT_EQ(View().Zoom, mainZoom);
    EXPECT_EQ(View().ScrollX, mainX);
}

// After each change of the row or of the window the strip shows both arrows, released, and, where
// every tab fits, every tab from the first.
TEST_F(SheetTabClicks, TheStripKeepsItsArrowsAndEveryTabThatFits) {
    const std::string path = WriteSchematic("strip.SCH", {"Sheet1", "Sheet2"});
    Open(path);
    auto expectWhole = [] {
        const QImage picture = SheetTabsPicture().convertToFormat(QImage::Format_RGB32);
        const QImage images = SheetTabsImages().convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(picture.width(), 32);
        EXPECT_EQ(picture.copy(0, 0, 16, 18), images.copy(0, 0, 16, 18)) << "left arrow";
        EXPECT_EQ(picture.copy(16, 0, 16, 18), images.copy(20, 0, 16, 18)) << "right arrow";
        EXPECT_EQ(FirstVisibleSheetTab(), 1);
        EXPECT_GT(GetLastFullyVisibleTab(), SheetTabCount()) << "every tab fits";
        EXPECT_EQ(SheetTabsStripWidth(), picture.width());
    };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    auto menu = [this](const char* item) { return [this, item] { frame_->MenuItem(item)->trigger(); }; };
    const Step steps[] = {
        {"add a third sheet", menu("SheetNewMnu")},
        {"add a fourth", menu("SheetNewMnu")},
        {"add a fifth", menu("SheetNewMnu")},
        {"rename",
         [menu] {
             AnswerModal<RenameSheetFrm>([](RenameSheetFrm* form) {
                 form->SheetNameTB()->setText("A much longer sheet name");
                 form->RenameBtn()->click();
             });
             menu("SheetRenameMnu")();
         }},
        {"delete",
         [this, menu] {
             boxes_.QueueAnswer(platform::Answer::Ok);
             menu("SheetDeleteMnu")();
         }},
        {"resize", [this] { frame_->resize(1100, 700); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QApplication::processEvents();
        expectWhole();
    }
}

// A sheet added from the Sheet menu opens with its whole page border fitted in the window, whatever
// the view of the sheet it was added from (it used to take over that view and show bare grid); the
// sheet left keeps its own view, and deleting the new sheet shows it again as it was.
TEST_F(SheetTabClicks, ANewSheetShowsItsPageBorderFittedAndTheSheetLeftKeepsItsView) {
    const std::string path = WriteSchematic("grow.SCH", {"Main"});
    Open(path);
    ZoomToPoint(2.0f, {300, 300}, kTrue);  // far in, on the page's top left corner
    const float mainZoom = View().Zoom;
    const int32_t mainX = View().ScrollX;
    const int32_t mainY = View().ScrollY;

    frame_->MenuItem("SheetNewMnu")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(SheetCount(), 2);
    EXPECT_NE(LiveSheetName(), "Main");
    EXPECT_EQ(SelectedSheetTab(), 2);
    const ViewTransform& v = View();
    const gdi::Rect page = GetLayoutExtents();  // the page border and its title block
    ASSERT_GT(page.right, page.left);
    const int left = static_cast<int>(std::lround(page.left * v.Zoom)) - v.ScrollX;
    const int top = static_cast<int>(std::lround(page.top * v.Zoom)) - v.ScrollY;
    const int right = static_cast<int>(std::lround(page.right * v.Zoom)) - v.ScrollX;
    const int bottom = static_cast<int>(std::lround(page.bottom * v.Zoom)) - v.ScrollY;
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, v.ViewWidth);
    EXPECT_LE(bottom, v.ViewHeight);
    // Fitted: the page fills the window along one side, with a little to spare.
    EXPECT_GT(std::max(double(right - left) / v.ViewWidth, double(bottom - top) / v.ViewHeight), 0.9);
    // And the window draws it: the border's left and right sides cross the middle row of the view.
    const QImage view = frame_->ViewArea()->viewWnd()->grab().toImage();
    const auto inkedNear = [&view](int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            if (x + dx >= 0 && x + dx < view.width() && view.pixelColor(x + dx, y) != Qt::white) return true;
        return false;
    };
    EXPECT_TRUE(inkedNear(left, (top + bottom) / 2));
    EXPECT_TRUE(inkedNear(right, (top + bottom) / 2));

    boxes_.QueueAnswer(platform::Answer::Ok);
    frame_->MenuItem("SheetDeleteMnu")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(LiveSheetName(), "Main");
    EXPECT_EQ(View().Zoom, mainZoom);
    EXPECT_EQ(View().ScrollX, mainX);
    EXPECT_EQ(View().ScrollY, mainY);
}

// The strip as the window shows it is the strip drawn anew for the sheets now open, after every way a
// schematic comes in: the command line, File > Open, a recent file and File > New. The strip keeps its
// width here (two short tabs fit the least width), so placing it draws nothing of itself.
TEST_F(SheetTabClicks, EveryOpenAndNewDrawsTheStripForTheSheetsNowOpen) {
    const std::string two = WriteSchematic("two.SCH", {"Sheet1", "Sheet2"});
    const std::string one = WriteSchematic("one.SCH", {"Sheet1"});
    std::string chosen;
    platform::SetFileDialogSink([&chosen](const platform::FileDialogCall&) { return chosen; });
    auto shown = [] {
        QApplication::processEvents();
        return SheetTabsWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        int16_t tabs;
    };
    const Step steps[] = {
        {"command line", [&] { Open(two); }, 2},
        {"File > Open", [&] { chosen = one; frame_->MenuItem("FileOpenMnu")->trigger(); }, 1},
        {"recent file", [&] { frame_->MenuItem("FileHistoryMnu1")->trigger(); }, 2},
        {"File > New",
         [&] {
             AnswerModal<PageSizeFrm>([](PageSizeFrm* dialog) { dialog->CancelBtn()->click(); });
             frame_->MenuItem("FileNewMnu")->trigger();
         },
         1},
    };
    int32_t width = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_EQ(SheetCount(), step.tabs);
        ASSERT_EQ(SheetTabCount(), step.tabs);
        const QImage seen = shown();
        if (width != 0) {
            EXPECT_EQ(SheetTabsStripWidth(), width);
        }
        width = SheetTabsStripWidth();
        PaintSheetTabs();
        EXPECT_EQ(seen, shown()) << "the strip shows the tabs of the schematic before";
    }
    platform::SetFileDialogSink({});
}

TEST_F(SheetTabClicks, AClickWhileTheProgramIsBusyDoesNothing) {
    const std::string path = WriteSchematic("busy.SCH", {"A", "B"});
    Open(path);
    Editor().UIIdle = kFalse;
    SheetTabsMouseDownHandler(1, 0, 80, 8);
    EXPECT_EQ(LiveSheetName(), "A");
    Editor().UIIdle = kTrue;
}

}  // namespace
