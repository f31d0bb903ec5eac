// The side tools, the context tool bars' choices, the snap list and box, the pin texts of the info
// line, the view's placement of the tab strip, zoom to fit, the repaint of a dirty rectangle alone, and
// the close prompt, on a loaded Wiremill window.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/file_dialogs.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "platform/settings_store.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/context_toolbars.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/status_bar.h"
#include "schematic_editor/view.h"
#include "wiremill_window.h"

namespace {

using namespace wiremill;

// Every test starts from the window opened with an empty name.
class WiremillTools : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        Open("");
    }
};

// Table-driven test over twelve tools. For each tool it checks the current tool, that only the
// listed bar among bars 0 to 9 is visible, that the tool's radio button is checked, and the cursor
// image. Several tools share a bar or a cursor, so the values are compared as listed and not
// derived.
TEST_F(WiremillTools, EachToolShowsItsBarAndCursor) {
    const struct {
        int16_t tool;
        int16_t bar;
        int16_t cursor;
    } rows[] = {{0, 1, 0}, {1, 0, 1}, {2, 3, 4}, {3, 9, 4}, {4, 4, 4}, {5, 7, 4},
                {6, 0, 2}, {7, 5, 4}, {8, 0, 4}, {9, 8, 4}, {10, 2, 4}, {11, 6, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tool);
        wiremill::SideToolbarHandler(r.tool);
        EXPECT_EQ(Editor().CurrentTool, r.tool);
        EXPECT_EQ(Editor().CurrentToolbar, r.bar);
        EXPECT_TRUE(Toolbar(r.bar)->isVisible());
        for (int16_t other = 0; other < 10; ++other) {
            if (other != r.bar) {
                EXPECT_FALSE(Toolbar(other)->isVisible()) << other;
            }
        }
        EXPECT_TRUE(wiremill::SideToolbarRB(r.tool)->isChecked());
        EXPECT_EQ(wiremill::CurrentCursorImage(), r.cursor);
    }
    // None of the twelve tools raised a message box.
    EXPECT_TRUE(boxes_.Calls().empty());
}

// Tool 12 is one past the table. Two boxes come in order, one from the handler and one from the
// cursor setter, and the current tool stays Select.
TEST_F(WiremillTools, AnUndefinedToolIsReportedAndChangesNothing) {
    wiremill::SideToolbarHandler(12);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Undefined tool type in SideToolbarHandler().");
    EXPECT_EQ(boxes_.Calls()[1].text, "Undefined tool type in SetMouseCursorIcon().");
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::Select);
}

// The second SetOrigin must not overwrite the tool remembered by the first, so ending the mode
// returns to Zoom. While the mode lasts, bar 0 is current and no radio button is checked.
TEST_F(WiremillTools, SettingTheOriginTwiceReturnsToTheToolBeforeTheFirstTime) {
    wiremill::SideToolbarHandler(SchematicTool::Zoom);
    wiremill::SetSpecialViewWndMode(SchematicTool::SetOrigin);
    wiremill::SetSpecialViewWndMode(SchematicTool::SetOrigin);
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::SetOrigin);
    EXPECT_EQ(Editor().CurrentToolbar, 0);
    for (int16_t i = 0; i < kSchematicToolCount; ++i) EXPECT_FALSE(wiremill::SideToolbarRB(i)->isChecked());
    wiremill::EndSpecialViewWndMode();
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::Zoom);
    EXPECT_TRUE(wiremill::SideToolbarRB(SchematicTool::Zoom)->isChecked());
}

// Orientation is kept per bar: the symbol bar shows 1 after the component bar was set to 5, and
// each later shows what was set on it. The text style is also kept. The rotation set on the text
// bar is what the arc bar shows.
TEST_F(WiremillTools, ChoicesAreKeptPerBarAcrossTools) {
    wiremill::SideToolbarHandler(SchematicTool::PlaceComponent);
    SetToolbarComponentOrientation(3, 5);
    wiremill::SideToolbarHandler(SchematicTool::PlaceSymbol);
    EXPECT_EQ(GetToolbarComponentOrientation(), 1) << "the symbol bar keeps its own orientation";
    SetToolbarComponentOrientation(9, 7);
    wiremill::SideToolbarHandler(SchematicTool::Text);
    SetToolbarTextStyle(6, 2);
    SetToolbarRotation(6, 3);
    wiremill::SideToolbarHandler(SchematicTool::PlaceComponent);
    EXPECT_EQ(GetToolbarComponentOrientation(), 5);
    wiremill::SideToolbarHandler(SchematicTool::PlaceSymbol);
    EXPECT_EQ(GetToolbarComponentOrientation(), 7);
    wiremill::SideToolbarHandler(SchematicTool::Arc);
    EXPECT_EQ(GetToolbarRotation(), 3) << "the arc bar takes the rotation last used on the text bar";
    wiremill::SideToolbarHandler(SchematicTool::Text);
    EXPECT_EQ(GetToolbarTextStyle(), 2);
}

// Each row gives units, typed text, and the text shown and mils returned after reading. With units
// 0 a typed 2 gives 2000 mils; with units 1 a typed 254 gives 10000. Text that cannot be read or
// is out of range becomes 200 mils, shown as 0.200 or 5.08 depending on units.
TEST_F(WiremillTools, TheRadiusBoxIsNormalised) {
    const struct {
        int16_t units;
        const char* typed;
        const char* shown;
        int32_t mils;
    } rows[] = {{0, "abc", "0.200", 200}, {0, "0", "0.200", 200},   {0, "0.001", "0.200", 200},
                {0, "11", "0.200", 200},  {0, "2", "2", 2000},     {1, "254", "254", 10000},
                {1, "300", "5.08", 200},  {1, "", "5.08", 200}};
    wiremill::SideToolbarHandler(SchematicTool::Arc);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        Settings().DisplayUnits = r.units;
        ToolbarControls().RadiusTB->setText(r.typed);
        EXPECT_EQ(wiremill::GetArcRadiusFromToolbar(), r.mils);
        EXPECT_EQ(ToolbarControls().RadiusTB->text().toStdString(), r.shown);
    }
    // Sets the display units back to 0 after the rows changed them.
    Settings().DisplayUnits = 0;
}

TEST_F(WiremillTools, TextHeightsAndTheChosenComponentOrSymbol) {
    QComboBox* heights = ToolbarControls().TextHeightLB;
    ASSERT_EQ(heights->count(), 17);
    EXPECT_EQ(heights->itemData(0).toInt(), 50);
    EXPECT_EQ(heights->itemData(16).toInt(), 500);
    EXPECT_EQ(heights->currentData().toInt(), 60);
    // Asking for a height of 61 leaves no entry selected.
    wiremill::FillTextHeightList(heights, 0, 61);
    EXPECT_EQ(heights->currentIndex(), -1);

    wiremill::SideToolbarHandler(SchematicTool::PlaceComponent);
    std::string name = "x";
    int16_t source = 5;
    // The outputs are pre-filled with "x" and 5 so the test sees the call overwrite them, even
    // when a heading is chosen.
    wiremill::GetChosenComponent(&name, &source);
    EXPECT_EQ(name, "");
    EXPECT_EQ(source, -1) << "a heading is chosen";
    EXPECT_EQ(wiremill::GetChosenComponentFile(), "");

    Settings().CustomComponentsPath = folder_.Path();
    // The symbol tool lists the custom symbol folder, which the reading makes.
    ReadCustomSymbolNames();
    std::ofstream(folder_.Path() + "/SchSymbols_Custom/NPN.s").put('x');
    ReadCustomSymbolNames();
    wiremill::SideToolbarHandler(SchematicTool::PlaceSymbol);
    QComboBox* symbols = ToolbarControls().SymbolTypesLB;
    // The list shows names indented by three spaces; the chosen name comes back without them, with
    // source 3 and the file's full path.
    symbols->setCurrentIndex(symbols->findText("   NPN"));
    wiremill::GetChosenComponent(&name, &source);
    EXPECT_EQ(name, "NPN");
    EXPECT_EQ(source, 3);
    EXPECT_EQ(wiremill::GetChosenComponentFile(), folder_.Path() + "/SchSymbols_Custom/NPN.s");
}

TEST_F(WiremillTools, TheSnapListAndTheSnapBox) {
    const StatusBarState& bar = StatusBar();
    QComboBox* list = frame_->findChild<QComboBox*>("SnapLB");
    ASSERT_NE(list, nullptr);
    // The list keeps its entries sorted by text, whatever the order they were added in; the control
    // shows them in the same order.
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const SnapListEntry& e : bar.SnapList) shown.push_back(e.Text);
        for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i).toStdString(), bar.SnapList[i].Text);
        EXPECT_EQ(list->count(), static_cast<int>(bar.SnapList.size()));
        return shown;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{" Snap:  0.025\"", " Snap:  0.050\"", " Snap:  0.100\"", " Snap:  0.50mm",
                                                 " Snap:  1.0mm", " Snap:  2.0mm", " Snap:  Disabled"}));
    EXPECT_EQ(bar.SnapList[bar.SnapListIndex].ItemData, 50000) << "the stored spacing is selected";

    // Choosing an entry applies it and saves; selecting from code does not run the choice again.
    const int mm = list->findData(19690);
    Q_EMIT list->activated(mm);
    EXPECT_EQ(Settings().SnapSpacing, 19.69);
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "SnapSpacing", ""), "19.69");
    platform::SaveSetting("Wiremill", "Startup", "SnapSpacing", "untouched");
    SetSnapEnabled(kFalse);
    EXPECT_EQ(bar.SnapList[bar.SnapListIndex].ItemData, 0);
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "SnapSpacing", ""), "untouched");

    // A new entry takes its place by text; the selected entry stays selected where it moves to.
    SelectOrAddSnapListItem("Snap:  0.0125\"", 12500, kFalse);
    EXPECT_EQ(bar.SnapList[0].Text, " Snap:  0.0125\"");
    EXPECT_EQ(bar.SnapList[bar.SnapListIndex].Text, " Snap:  Disabled");
    EXPECT_EQ(list->currentText().toStdString(), " Snap:  Disabled");
    SetSnapSpacing(10, kTrue);
    EXPECT_EQ(texts()[0], " Snap:  0.010\"");
    EXPECT_EQ(bar.SnapList[1].Text, " Snap:  0.0125\"");
    EXPECT_EQ(bar.SnapListIndex, 0) << "the new spacing is selected";
    EXPECT_EQ(list->currentIndex(), 0);
    // In units 1, 500 is shown as 12.70mm, since 500 mils is 12.7 mm. Disabled stays last.
    Settings().DisplayUnits = 1;
    SetSnapSpacing(500, kTrue);
    EXPECT_EQ(texts().back(), " Snap:  Disabled") << "figures sort before letters";
    EXPECT_EQ(bar.SnapList[bar.SnapListIndex].Text, " Snap:  12.70mm");
    Settings().DisplayUnits = 0;
    const size_t entries = bar.SnapList.size();
    // 10.0004 gives the same item data as 10, so no entry is added.
    SetSnapSpacing(10.0004, kTrue);
    EXPECT_EQ(bar.SnapList.size(), entries) << "the same item data adds nothing";

    // The snap box toggles, except while the program is busy.
    QWidget* box = wiremill::SideToolbarCBWnd(0);
    ASSERT_NE(box, nullptr);
    // The first click turns snap off; a click while not idle is ignored; the third turns it on and
    // saves "True".
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(Settings().SnapToGrid, kFalse);
    Editor().UIIdle = kFalse;
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(Settings().SnapToGrid, kFalse);
    Editor().UIIdle = kTrue;
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(Settings().SnapToGrid, kTrue);
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "SnapToGrid", ""), "True");
}

// One pin belongs to a component labelled U7, one copy is loose, and a third has pin number 0. The
// group's own entry describes as empty, and the unnumbered pin leaves the info line empty.
TEST_F(WiremillTools, PinTextsOnTheInfoLine) {
    PinRecord pin;
    pin.InUse = 1;
    pin.X = 500;
    pin.Y = 500;
    pin.Orientation = 1;
    pin.PinNumber = 3;
    const int32_t inComponent = AddPadToLayout(pin);
    SchematicGroupRecord group;
    group.Kind = SchematicGroupKind::Component;
    group.FirstMember = inComponent;
    group.Label2.Text = "U7";
    const int32_t component = AddGroupToLayout(group, kFalse);
    SetItemGroupLinks(inComponent, component, 0);
    const int32_t loose = AddPadToLayout(pin);
    pin.PinNumber = 0;
    const int32_t unnumbered = AddPadToLayout(pin);

    EXPECT_EQ(wiremill::GetPinDescription(inComponent), "pin 3 of U7");
    EXPECT_EQ(wiremill::GetPinDescription(loose), "pin 3");
    EXPECT_EQ(wiremill::GetPinDescription(component), "");
    wiremill::ShowConnectingToPinMessage(inComponent);
    EXPECT_EQ(StatusBar().InfoLineText, "Connecting to pin 3 of U7");
    wiremill::ShowClickedOnPinMessage(unnumbered);
    EXPECT_EQ(StatusBar().InfoLineText, "");
}

TEST_F(WiremillTools, TheTabStripTakesAFifthToHalfOfTheRow) {
    const struct {
        int width;
        int sheets;
    } rows[] = {{1000, 1}, {500, 1}, {1000, 30}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + " " + std::to_string(r.sheets));
        while (SheetCount() < r.sheets) AddNewSheet(GetNextFreeSheetName());
        SyncSheetTabsWithBank();
        frame_->resize(r.width, 700);
        QApplication::processEvents();
        const int32_t view = View().ViewWidth;
        const int32_t strip = SheetTabsStripWidth();
        // The strip lies between a fifth and a half of the view width, rounded to the nearest
        // integer. It is exactly a fifth when the tabs plus 8 fit in less than that. The scroll
        // bar takes the rest of the row, and the tab window sits below the view at 18 high.
        EXPECT_GE(strip, static_cast<int32_t>(std::nearbyint(view / 5.0)));
        EXPECT_LE(strip, static_cast<int32_t>(std::nearbyint(view / 2.0)));
        if (GetSheetTabsWidth() + 8 < view / 5) {
            EXPECT_EQ(strip, static_cast<int32_t>(std::nearbyint(view / 5.0)));
        }
        EXPECT_EQ(HScrollbar().Left, View().ViewLeft + strip);
        EXPECT_EQ(HScrollbar().Width, view - strip);
        EXPECT_EQ(SheetTabsWindow()->geometry(), QRect(View().ViewLeft, View().ViewTop + View().ViewHeight, strip, 18));
    }
}

TEST_F(WiremillTools, ZoomToFitUsesFivePercentToSpareAndNeverPassesTen) {
    ClearLayoutItems();
    const struct {
        int32_t right;
        int32_t bottom;
        float zoom;
    } rows[] = {{1000, 500, 400.0f / 1050.0f}, {2, 1, 10.0f}};
    for (const auto& r : rows) {
        ClearLayoutItems();
        SchematicRectRecord rect;
        rect.InUse = 1;
        rect.Left = 0;
        rect.Top = 0;
        rect.Right = r.right;
        rect.Bottom = r.bottom;
        AddRectToLayout(rect);
        View().ViewWidth = 400;
        View().ViewHeight = 300;
        wiremill::ZoomToFitLayout(kFalse);
        EXPECT_FLOAT_EQ(View().Zoom, r.zoom);
    }
}

TEST_F(WiremillTools, AChangeRepaintsOnlyItsDirtyRectangle) {
    const gdi::Colour marker = gdi::Rgb(1, 2, 3);
    gdi::HDC window = ViewWindowDC();
    gdi::SetPixel(window, 50, 50, marker);
    gdi::SetPixel(window, 300, 300, marker);
    ClearDirtyRect();
    const ViewTransform& v = View();
    // The rectangle is given as scroll position plus 40 to 60. The test expects it to cover window
    // pixel (50,50) but not (300,300), and the dirty rectangle to be emptied after the repaint.
    AddDirtyRect({v.ScrollX + 40, v.ScrollY + 40, v.ScrollX + 60, v.ScrollY + 60});
    CallRepaintDirtyRect();
    EXPECT_NE(gdi::GetPixel(window, 50, 50), marker);
    EXPECT_EQ(gdi::GetPixel(window, 300, 300), marker);
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
    // While painting is suppressed a full redraw changes nothing.
    View().PaintingSuppressed = kTrue;
    CallRedrawView();
    EXPECT_EQ(gdi::GetPixel(window, 300, 300), marker);
    View().PaintingSuppressed = kFalse;
    CallRedrawView();
    EXPECT_NE(gdi::GetPixel(window, 300, 300), marker);
}

// Modified at -1 makes Close prompt. Cancel keeps the window shown, while Yes saves to FilePath
// and closes.
TEST_F(WiremillTools, TheClosePromptSavesClosesOrStays) {
    const std::string path = folder_.File("saved.SCH");
    SchematicDocument().FilePath = path;
    SchematicDocument().Modified = -1;
    boxes_.QueueAnswer(platform::Answer::Cancel);
    EXPECT_FALSE(Close());
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Save file before exiting?");
    EXPECT_EQ(boxes_.Calls()[0].title, "Wiremill");
    EXPECT_TRUE(frame_->isVisible());

    boxes_.QueueAnswer(platform::Answer::Yes);
    EXPECT_TRUE(Close());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(WiremillTools, NoClosesWithoutSavingAndAnUntitledYesStaysOpen) {
    SchematicDocument().Modified = -1;
    // Yes on an untitled schematic asks for a name; cancelling Save As keeps the window open.
    int dialogs = 0;
    // The sink counts the dialogs, checks each is a save dialog, and returns an empty name as a
    // cancelled Save As.
    platform::SetFileDialogSink([&dialogs](const platform::FileDialogCall& call) {
        ++dialogs;
        EXPECT_TRUE(call.save);
        return std::string();
    });
    boxes_.QueueAnswer(platform::Answer::Yes);
    EXPECT_FALSE(Close()) << "nothing names the file yet";
    platform::SetFileDialogSink({});
    EXPECT_EQ(dialogs, 1);
    boxes_.QueueAnswer(platform::Answer::No);
    // No closes without a second dialog or a save.
    EXPECT_TRUE(Close());
    Editor().UIIdle = kTrue;
}

// While busy, Close refuses without a prompt. Once idle, an unchanged schematic closes with no
// message box.
TEST_F(WiremillTools, ClosingWhileBusyDoesNothingAndUnchangedClosesAtOnce) {
    Editor().UIIdle = kFalse;
    EXPECT_FALSE(Close());
    Editor().UIIdle = kTrue;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
