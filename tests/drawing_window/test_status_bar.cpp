// The status bar: the snap list kept in step with the snap settings, the field placement, the
// pointer's coordinates in the display units, the pin descriptions, and the widgets mirroring it all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "drawing_window/widgets/status_bar_widget.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/view_transform.h"
#include "platform/form_scale.h"
#include "platform/locale_numbers.h"
#include "tests/support/no_clipped_text.h"
#include "view_fixture.h"
#include "tests/support/test_roles.h"

namespace {

// Sets up the status bar over a reset view and editor state, with no tool handlers. The en_US
// number locale makes the expected strings use a decimal point. InitStatusBar runs last so the
// built-in snap list is built from that clean state.
class StatusBarTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        ResetEditorState();
        ResetStatusBar();
        InstallTestProgramRoles();
        RemoveAllToolHandlers();
        InitViewEventHandlers();
        platform::SetNumberLocale("en_US");
        InitStatusBar();
    }
    void TearDown() override {
        // Puts the test roles back, because several tests replace roles with their own counting
        // callbacks.
        InstallTestProgramRoles();
        platform::SetNumberLocale("");
        ReleaseTestView();
    }
    // Gives an empty string while nothing is selected, since the index stays -1 after
    // InitStatusBar.
    static std::string SelectedSnapText() {
        const StatusBarState& s = StatusBar();
        return s.SnapListIndex < 0 ? "" : s.SnapList[s.SnapListIndex].Text;
    }
};

TEST_F(StatusBarTest, InitFillsTheBuiltInSnapListWithNothingSelected) {
    const StatusBarState& s = StatusBar();
    // Item data is the spacing in thousandths of a mil. For example 0.025" is 25 mils, giving
    // 25000, and 0.50 mm is 0.50 / 0.0254 ≈ 19.69 mils, giving 19690.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {" Snap:  Disabled", 0},   {" Snap:  0.025\"", 25000}, {" Snap:  0.050\"", 50000},
        {" Snap:  0.50mm", 19690}, {" Snap:  0.65mm", 25590},  {" Snap:  0.80mm", 31500},
        {" Snap:  1.00mm", 39370}, {" Snap:  2.00mm", 78740}};
    ASSERT_EQ(s.SnapList.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.SnapList[i].Text, expected[i].first);
        EXPECT_EQ(s.SnapList[i].ItemData, expected[i].second);
    }
    EXPECT_EQ(s.SnapListIndex, -1);
    EXPECT_TRUE(s.CoordinatesVisible);
    EXPECT_EQ(s.XCoordText, "X: 0.000");
    EXPECT_EQ(s.YCoordText, "Y: 0.000");
    EXPECT_EQ(s.InfoLineText, "");
}

TEST_F(StatusBarTest, SnapSpacingsFindTheirEntryByItemDataOrAddOne) {
    struct Case {
        const char* name;
        int16_t units;
        double spacing;
        const char* selected;
        size_t listSize;
    };
    const Case cases[] = {
        {"built-in inch entry", 0, 25, " Snap:  0.025\"", 8},
        {"built-in mm entry (0.50 mm = 19.69 mils)", 1, 19.69, " Snap:  0.50mm", 8},
        {"new spacing in mm", 1, 10, " Snap:  0.254mm", 9},
        {"new spacing in inches", 0, 12.5, " Snap:  0.0125\"", 9},
        {"inch format keeps three decimals", 0, 100, " Snap:  0.100\"", 9},
    };
    // Each case rebuilds the list, so an entry added by an earlier case cannot be found instead.
    // 10 mils in mm is 0.254 mm and 12.5 mils is 0.0125". Neither is built in, so the list grows
    // to 9 entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStatusBar();
        InitStatusBar();
        Settings().DisplayUnits = c.units;
        SetSnapSpacing(c.spacing, kTrue);
        EXPECT_EQ(StatusBar().SnapList.size(), c.listSize);
        EXPECT_EQ(SelectedSnapText(), c.selected);
        EXPECT_EQ(Settings().SnapSpacing, c.spacing);
        EXPECT_EQ(Settings().SnapToGrid, kTrue);
    }
    // The added entry's item data is the spacing in thousandths of a mil.
    ResetStatusBar();
    InitStatusBar();
    Settings().DisplayUnits = 1;
    SetSnapSpacing(10, kTrue);
    EXPECT_EQ(StatusBar().SnapList.back().ItemData, 10000);
    // A second call adds nothing; the text of an entry never changes.
    Settings().DisplayUnits = 0;
    SetSnapSpacing(10, kFalse);
    EXPECT_EQ(StatusBar().SnapList.size(), 9u);
    EXPECT_EQ(StatusBar().SnapList.back().Text, " Snap:  0.254mm");
}

TEST_F(StatusBarTest, SwitchingSnappingOffAndOnSelectsDisabledAndThenTheSpacing) {
    // Static so the captureless lambda can reach it. Box 5 adds 1 and any other box adds 100, so
    // the total of 3 below means exactly three paints of box 5 and none of any other box.
    static int boxPaints = 0;
    boxPaints = 0;
    ProgramRoles shell = TestProgramRoles();
    shell.PaintSideToolbarCheckBox = [](int16_t box) { boxPaints += box == 5 ? 1 : 100; };
    SetProgramRoles(shell);
    SetSnapSpacing(50, kTrue);
    SetSnapEnabled(kFalse);
    EXPECT_EQ(SelectedSnapText(), " Snap:  Disabled");
    EXPECT_EQ(Settings().SnapToGrid, kFalse);
    SetSnapEnabled(kTrue);
    EXPECT_EQ(SelectedSnapText(), " Snap:  0.050\"");
    EXPECT_EQ(boxPaints, 3);
    // No entry for the spacing: the selection stays.
    Settings().SnapSpacing = 33;
    SetSnapEnabled(kTrue);
    EXPECT_EQ(SelectedSnapText(), " Snap:  0.050\"");
}

TEST_F(StatusBarTest, TheSnapListClickSetsTheSpacingOrSwitchesSnappingOffAndSaves) {
    static int saves = 0;
    saves = 0;
    ProgramRoles shell = TestProgramRoles();
    shell.SaveSnapSettings = [] { ++saves; };
    SetProgramRoles(shell);
    // Entry 4 carries 25590, so the spacing becomes 25.59 mils. Entry 0 turns snapping off but
    // keeps that spacing. Each of these two clicks saves the snap settings once.
    SnapListClick(4);  // 0.65 mm
    EXPECT_DOUBLE_EQ(Settings().SnapSpacing, 25.59);
    EXPECT_EQ(Settings().SnapToGrid, kTrue);
    EXPECT_EQ(StatusBar().SnapListIndex, 4);
    SnapListClick(0);
    EXPECT_EQ(Settings().SnapToGrid, kFalse);
    EXPECT_DOUBLE_EQ(Settings().SnapSpacing, 25.59);
    EXPECT_EQ(StatusBar().SnapListIndex, 0);
    EXPECT_EQ(saves, 2);
    // An index past the end of the list is ignored, and nothing is saved.
    SnapListClick(99);  // no such entry
    EXPECT_EQ(saves, 2);
    // Turning snapping back on selects the entry whose item data matches the kept 25.59 mils,
    // which is index 4. This saves a third time.
    ToggleSnapToGrid();
    EXPECT_EQ(Settings().SnapToGrid, kTrue);
    EXPECT_EQ(StatusBar().SnapListIndex, 4);
    EXPECT_EQ(saves, 3);
}

// The fields keep the design's order and gaps through the form scaling rule; the coordinate labels
// hold the widest coordinate and the snap list its longest entry.
TEST_F(StatusBarTest, ArrangeStatusBarPlacesTheThreeFields) {
    using platform::ScaleX;
    using platform::ScaleY;
    // The bar is given as a left of 36, a top of 500, a width of 700 and a height of 23. The info
    // field's right edge lands at 36 + 700.
    ArrangeStatusBar(36, 500, 700, 23);
    const StatusBarState& s = StatusBar();
    const StatusFrame& coords = s.CoordinatesFrame;
    EXPECT_EQ(coords.Left, 36 + ScaleX(2));
    EXPECT_EQ(coords.Top, 500 + ScaleY(3));
    EXPECT_EQ(coords.Height, 23 - ScaleY(3));
    for (const StatusFrame* label : {&s.XCoordTxt, &s.YCoordTxt, &s.InfoLineTxt}) {
        EXPECT_EQ(label->Top, 500 + ScaleY(6));
        EXPECT_EQ(label->Height, 23 - ScaleY(7));
    }
    EXPECT_EQ(s.XCoordTxt.Left, 36 + ScaleX(13));
    EXPECT_GE(s.XCoordTxt.Width, ScaleX(64));
    for (const char* widest : {"X: -8888.88", "Y: -888.888"})
        EXPECT_GE(s.XCoordTxt.Width, platform::DialogTextWidth(widest));
    EXPECT_EQ(s.YCoordTxt.Width, s.XCoordTxt.Width);
    // The design offsets 85 and 77 are scaled one by one and then subtracted, so the gap follows
    // the same rounding as the form scaling rule.
    EXPECT_EQ(s.YCoordTxt.Left, s.XCoordTxt.Left + s.XCoordTxt.Width + ScaleX(85) - ScaleX(77));
    EXPECT_GT(coords.Left + coords.Width, s.YCoordTxt.Left + s.YCoordTxt.Width - 1);

    EXPECT_EQ(s.SnapFrame.Left, coords.Left + coords.Width + ScaleX(6));
    EXPECT_EQ(s.SnapLB.Left, s.SnapFrame.Left);
    EXPECT_EQ(s.SnapLB.Width, s.SnapFrame.Width);
    EXPECT_GE(s.SnapLB.Width, ScaleX(120));
    EXPECT_GE(s.SnapLB.Width, platform::DropDownListWidth(" Snap:  Disabled"));
    EXPECT_EQ(s.SnapDropDownRows, 15);

    EXPECT_EQ(s.InfoFrame.Left, s.SnapFrame.Left + s.SnapFrame.Width + ScaleX(6));
    EXPECT_EQ(s.InfoFrame.Left + s.InfoFrame.Width, 36 + 700);
    EXPECT_EQ(s.InfoLineTxt.Left, s.InfoFrame.Left + ScaleX(10));
    EXPECT_EQ(s.InfoLineTxt.Width, s.InfoFrame.Width - ScaleX(12));

    // A narrow bar keeps the info field's least width; the least bar width shows exactly that.
    ArrangeStatusBar(0, 0, 100, 23);
    EXPECT_EQ(StatusBar().InfoFrame.Width, ScaleX(15));
    EXPECT_EQ(StatusBarMinimumWidth(), StatusBar().InfoFrame.Left + ScaleX(15));
    EXPECT_EQ(StatusBar().InfoFrame.Width, ScaleX(15));  // asking changed nothing

    // A longer custom spacing widens the list at once and moves the info field along.
    const int32_t infoLeft = StatusBar().InfoFrame.Left;
    // Adding a longer entry re-arranges the fields at once, with no new ArrangeStatusBar call.
    SelectOrAddSnapListItem("Snap:  0.00125\" (custom spacing)", 1250, kTrue);
    EXPECT_GE(StatusBar().SnapLB.Width, platform::DropDownListWidth(" Snap:  0.00125\" (custom spacing)"));
    EXPECT_GT(StatusBar().InfoFrame.Left, infoLeft);
}

// Zoom 1 makes a window pixel one mil. Window (234, 56) plus the scroll is (1234, 2056) mils.
// Minus the origin (500, 700) that is (734, 1356), shown as 0.734 and 1.356 inches, or 734 ×
// 0.0254 = 18.64 mm.
TEST_F(StatusBarTest, CoordinatesAreShownRelativeToTheUserOriginInTheDisplayUnits) {
    SetZoom(1.0f, kFalse);
    View().ScrollX = 1000;
    View().ScrollY = 2000;
    Board().UserOrigin = {500, 700};
    struct Case {
        const char* name;
        int16_t units;
        int16_t snap;
        Point window;
        const char* x;
        const char* y;
        const char* absX;
        const char* absY;
    };
    const Case cases[] = {
        {"inches", 0, kFalse, {234, 56}, "X: 0.734", "Y: 1.356", "X: 1.234", "Y: 2.056"},
        {"millimetres", 1, kFalse, {234, 56}, "X: 18.64", "Y: 34.44", "X: 31.34", "Y: 52.22"},
        {"snapped to 50 mils from the origin",
         0,
         kTrue,
         {234, 56},
         "X: 0.750",
         "Y: 1.350",
         "X: 1.250",
         "Y: 2.050"},
        {"left of the origin", 0, kFalse, {-600, -1400}, "X: -0.100", "Y: -0.100", "X: 0.400", "Y: 0.600"},
    };
    // With snapping on, the 50-mil grid is measured from the user origin. 734 snaps to 750 and
    // 1356 to 1350, so the absolute values are 500 + 750 = 1250 and 700 + 1350 = 2050.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DisplayUnits = c.units;
        Settings().SnapToGrid = c.snap;
        Settings().SnapSpacing = 50;
        // The fourth case: window (-600, -1400) plus the scroll is (400, 600) mils. Less the
        // origin that is (-100, -100), shown as -0.100 on both axes.
        UpdateCursorCoordinates(c.window.x, c.window.y);
        EXPECT_EQ(StatusBar().XCoordText, c.x);
        EXPECT_EQ(StatusBar().YCoordText, c.y);
        ShowAbsoluteCursorCoordinates(c.window.x, c.window.y);
        EXPECT_EQ(StatusBar().XCoordText, c.absX);
        EXPECT_EQ(StatusBar().YCoordText, c.absY);
    }
}

// ---- Pin descriptions -----------------------------------------------------------------------------------

class PinDescriptionTest : public StatusBarTest {
   protected:
    // The pad carries pin 3 inside component U5. The two nets get numbers 1 and 2 in the order
    // they are added, so POWER is "Net 2". Pin 2 connects to net 1 with no pin name, and pin 3
    // connects to POWER under the name VCC.
    void SetUp() override {
        StatusBarTest::SetUp();
        pad = PlacePad(1000, 1000, Layer::AllCopper, 60, 350);
        PadRecordAt(LayoutEntryAt(pad).RecordIndex).Pin = 3;
        PlaceComponent({pad}, "U5");
        LinkedNetListPart part;
        part.PartID = "u5";  // matched without regard to case
        part.Value = "74HC00";
        const int32_t p = AddLinkedPart(part);
        AddLinkedNet({"_N1", 0, 0});
        power = AddLinkedNet({"POWER", 0, 0});
        AddLinkedConnection({1, p, 2, "", 0});
        AddLinkedConnection({power, p, 3, "VCC", 0});
        AddLinkedConnection({1, p, 3, "OTHER", 0});  // a later row for the same pin is not read
    }
    int32_t pad = 0;
    int32_t power = 0;
};

TEST_F(PinDescriptionTest, APinOfALinkedPartNamesItsPartValueAndNet) {
    // Starts at -5 so the test can see that the call writes the net out.
    int32_t net = -5;
    EXPECT_EQ(GetPinDescription(pad, &net), "pin 3 (VCC)  of  U5 (74HC00)   -   Net 2 (POWER)");
    EXPECT_EQ(net, power);
    ShowClickedOnPinMessage(pad);
    EXPECT_EQ(StatusBar().InfoLineText, "Clicked on pin 3 (VCC)  of  U5 (74HC00)   -   Net 2 (POWER)");
    ShowConnectingToPinMessage(pad, &net);
    EXPECT_EQ(StatusBar().InfoLineText, "Connecting to pin 3 (VCC)  of  U5 (74HC00)   -   Net 2 (POWER)");
    ShowDisconnectingFromPinMessage(pad, &net);
    EXPECT_EQ(StatusBar().InfoLineText.rfind("Disconnecting from pin 3", 0), 0u);
}

TEST_F(PinDescriptionTest, MissingPiecesAreLeftOut) {
    int32_t net = 0;
    // A generated net name shows the number only.
    PadRecordAt(LayoutEntryAt(pad).RecordIndex).Pin = 2;
    EXPECT_EQ(GetPinDescription(pad, &net), "pin 2  of  U5 (74HC00)   -   Net 1 ");
    // A pin the netlist does not have.
    PadRecordAt(LayoutEntryAt(pad).RecordIndex).Pin = 9;
    // A pin with no connection row keeps the part name but drops the value and the net, and the
    // net is reset to 0.
    EXPECT_EQ(GetPinDescription(pad, &net), "pin 9  of  U5 ");
    EXPECT_EQ(net, 0);
    // A pad outside any component.
    const int32_t loose = PlacePad(2000, 1000, Layer::AllCopper, 60, 350);
    PadRecordAt(LayoutEntryAt(loose).RecordIndex).Pin = 4;
    EXPECT_EQ(GetPinDescription(loose, &net), "pin 4 ");
}

// A zero pin number gives no description, and the net is cleared even though it started at 7.
TEST_F(PinDescriptionTest, NoPinNumberOrNoPadGivesNoDescriptionAndAnEmptyInfoLine) {
    int32_t net = 7;
    PadRecordAt(LayoutEntryAt(pad).RecordIndex).Pin = 0;
    EXPECT_EQ(GetPinDescription(pad, &net), "");
    EXPECT_EQ(net, 0);
    const int32_t corner = PlaceCorner(100, 100, Layer::TopCopper);
    // Each entry is tried with "before" on the info line first, so clearing it can be observed.
    // The entries are the pad with pin 0, a corner that is no pad, and entry 0.
    for (int32_t entry : {pad, corner, int32_t{0}}) {
        SetInfoLine("before");
        ShowClickedOnPinMessage(entry);
        EXPECT_EQ(StatusBar().InfoLineText, "");
    }
}

// ---- The widgets ---------------------------------------------------------------------------------------

TEST_F(StatusBarTest, TheWidgetsMirrorTheStateAndTheSnapListTakesClicks) {
    static int saves = 0;
    saves = 0;
    // Static so the captureless SaveSnapSettings lambda can count without captures.
    ProgramRoles shell = TestProgramRoles();
    shell.SaveSnapSettings = [] { ++saves; };
    SetProgramRoles(shell);
    StatusBarWidget bar;
    bar.resize(700, platform::ScaleY(23));
    bar.show();
    const StatusBarState& s = StatusBar();
    EXPECT_EQ(bar.xCoordTxt()->geometry(),
              QRect(s.XCoordTxt.Left, s.XCoordTxt.Top, s.XCoordTxt.Width, s.XCoordTxt.Height));
    EXPECT_EQ(bar.infoLineTxt()->geometry(),
              QRect(s.InfoLineTxt.Left, s.InfoLineTxt.Top, s.InfoLineTxt.Width, s.InfoLineTxt.Height));
    EXPECT_EQ(bar.snapLB()->geometry(), QRect(s.SnapLB.Left, s.SnapLB.Top, s.SnapLB.Width, s.SnapLB.Height));
    // The widest coordinates and the longest snap entry show whole.
    Settings().DisplayUnits = 1;
    // The X value is given in mils. -264524 × 0.0254 = -6718.91 mm, which the label must show in
    // full.
    SetCoordinateLabels(-264524, 393700);
    EXPECT_EQ(bar.xCoordTxt()->text(), "X: -6718.91");
    bar.snapLB()->setCurrentIndex(0);
    ExpectNoClippedText(&bar);
    Settings().DisplayUnits = 0;
    // Back in inches the list still has only the eight built-in entries, and their item data
    // reaches the combo box as integers.
    ASSERT_EQ(bar.snapLB()->count(), 8);
    EXPECT_EQ(bar.snapLB()->itemText(1), " Snap:  0.025\"");
    EXPECT_EQ(bar.snapLB()->itemData(1).toInt(), 25000);
    EXPECT_EQ(bar.snapLB()->maxVisibleItems(), 15);

    Settings().DisplayUnits = 1;
    // Adding a spacing through the state updates the widget's list and current entry straight
    // away.
    SetSnapSpacing(10, kTrue);
    EXPECT_EQ(bar.snapLB()->count(), 9);
    EXPECT_EQ(bar.snapLB()->currentText(), " Snap:  0.254mm");
    SetInfoLineNow("Checking layout for overlapping holes:  10");
    EXPECT_EQ(bar.infoLineTxt()->text(), "Checking layout for overlapping holes:  10");
    ShowCoordinateFields(kFalse);
    EXPECT_FALSE(bar.xCoordTxt()->isVisible());
    EXPECT_FALSE(bar.snapLB()->isVisible());
    ShowCoordinateFields(kTrue);

    // The user chooses "Disabled" in the list.
    Q_EMIT bar.snapLB()->activated(0);
    EXPECT_EQ(Settings().SnapToGrid, kFalse);
    EXPECT_EQ(bar.snapLB()->currentIndex(), 0);
    EXPECT_EQ(saves, 1);
}

TEST_F(StatusBarTest, ThePointerOverTheDrawingWindowShowsItsCoordinates) {
    // Select-tool handlers that do nothing let a mouse move reach the coordinate update without
    // editing anything.
    InstallToolHandlers(ToolFamily::Select,
                        {[](int16_t, int16_t, Point, int16_t) {}, [](int16_t, int16_t, Point, int16_t) {},
                         [](int16_t, int16_t, Point, int16_t) {}, nullptr, nullptr});
    ViewAreaWidget area;
    StatusBarWidget bar;
    area.resize(421, 321);
    bar.resize(700, 23);
    area.show();
    bar.show();
    QApplication::processEvents();
    SetZoom(0.5f, kFalse);
    // At zoom 0.5 a pixel is 2 mils. Pointer (250, 100) is 50 pixels right of and 50 above the
    // centre, so it sits at (2100, 900) mils. Less the origin (1000, 1000) that is (1100, -100),
    // shown as 1.100 and -0.100 inches, or 27.94 and -2.54 mm.
    ZoomToPoint(0.5f, {2000, 1000}, kTrue);  // (2000, 1000) mils at the window's centre (200, 150)
    Board().UserOrigin = {1000, 1000};
    Settings().SnapToGrid = kFalse;
    struct Case {
        const char* name;
        int16_t units;
        QPoint pointer;
        const char* x;
        const char* y;
    };
    const Case cases[] = {
        {"inches", 0, {250, 100}, "X: 1.100", "Y: -0.100"},
        {"millimetres", 1, {250, 100}, "X: 27.94", "Y: -2.54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DisplayUnits = c.units;
        QMouseEvent move(QEvent::MouseMove, QPointF(c.pointer),
                         area.viewWnd()->mapToGlobal(QPointF(c.pointer)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area.viewWnd(), &move);
        EXPECT_EQ(bar.xCoordTxt()->text(), c.x);
        EXPECT_EQ(bar.yCoordTxt()->text(), c.y);
    }
    // Removes the handlers installed above.
    RemoveAllToolHandlers();
}

}  // namespace
