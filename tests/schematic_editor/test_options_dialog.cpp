// Wiremill's options dialog on the real window: the spacing and folder checks as a table, OK without a
// change writing nothing, a change of units refilling the text height list, the status bar, the
// colours (chosen, defaulted, cancelled), the folder trimmed, nothing clipped, and the shared command
// showing this program's dialog only while the view is idle.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "drawing_window/widgets/status_bar_widget.h"
#include "layout_document/editor_settings.h"
#include "shell_common/context_toolbars.h"
#include "layout_shell/options_dialog.h"
#include "platform/settings_store.h"
#include "schematic_document/schematic_types.h"
#include "schematic_editor/options_dialog.h"
#include "schematic_editor/settings.h"
#include "tests/schematic_editor/modal_answer.h"
#include "tests/schematic_editor/wiremill_window.h"
#include "tests/support/no_clipped_text.h"

namespace {

using wiremill::OptionsFrm;

// SetUp opens an untitled window with known settings: the custom folder is the test's existing
// folder, so the folder check passes. The grid is 200 mils, the snap 50 mils and the display units
// 0, which shows the grid as ".200".
class WiremillOptionsTest : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        Open("");
        Settings().CustomComponentsPath = folder_.Path();
        Settings().GridSpacing = 200;
        Settings().SnapSpacing = 50;
        Settings().DisplayUnits = 0;
    }
    void TearDown() override {
        // The colour picker hooks are cleared, so a stub that one test installs cannot answer
        // another test's dialog.
        SetOptionsDialogHooksForTests({});
        WiremillWindowTest::TearDown();
    }
    static void SetText(OptionsFrm& f, const char* name, const std::string& text) {
        f.findChild<QLineEdit*>(name)->setText(QString::fromStdString(text));
    }
    static std::string Text(OptionsFrm& f, const char* name) {
        return f.findChild<QLineEdit*>(name)->text().toStdString();
    }
    static void Ok(OptionsFrm& f) { f.findChild<QPushButton*>("cmdOK")->click(); }
    // Reads the settings store directly, to tell whether OK wrote a key rather than only changing
    // the value in memory.
    static bool Stored(const char* key) { return platform::HasSetting("Wiremill", "Startup", key); }
};

// The grid is accepted from 1 mil to 1 inch inclusive, in either unit. ".001" stores 1 mil, and
// "25.4" mm stores 1000 mils. "25.5" mm and "1.0001" are refused, as are negative values, two
// separators and letters. The folder must exist and be absolute.
TEST_F(WiremillOptionsTest, SpacingAndFolderChecks) {
    const std::string missing = folder_.File("no such folder");
    const char* const kFolderMessage =
        "The path set in the \"Directory where custom components are saved\" does not exist or is invalid.\r\n\r\n"
        "Select a path to the directory where you want custom components to be saved.";
    const struct {
        const char* name;
        int units;
        const char* grid;
        const char* snap;
        std::string folder;
        const char* message;  // "" accepted
        int tab;              // the tab in front afterwards when refused
        // This is the grid spacing in mils expected after an accepted row. It is unused when a row
        // is refused.
        double gridMils;
    } rows[] = {
        {"one mil", 0, ".001", ".05", "", "", 0, 1},
        {"one inch", 0, "1", ".05", "", "", 0, 1000},
        {"25.4 mm", 1, "25.4", "1.27", "", "", 0, 1000},
        {"below one mil", 0, ".0009", ".05", "", "The value set in the \"Grid spacing\" field is not valid.", 0, 0},
        {"above one inch", 0, "1.0001", ".05", "", "The value set in the \"Grid spacing\" field is not valid.", 0, 0},
        {"25.5 mm", 1, "25.5", "1.27", "", "The value set in the \"Grid spacing\" field is not valid.", 0, 0},
        {"negative", 0, "-.1", ".05", "", "The value set in the \"Grid spacing\" field is not valid.", 0, 0},
        {"two separators", 0, "1.2.3", ".05", "", "The value set in the \"Grid spacing\" field is not valid.", 0, 0},
        {"letters in the snap", 0, ".1", "5x", "", "The value set in the \"Snap spacing\" field is not valid.", 0, 0},
        {"a missing folder", 0, ".1", ".05", missing, kFolderMessage, 2, 0},
        // The folder the program was started from exists, but names another folder at every start.
        {"a relative folder", 0, ".1", ".05", ".", kFolderMessage, 2, 0},
    };
    // Each row clears the boxes and resets the grid and units, because an accepted row stores its
    // values and the next row checks against 200 and 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boxes_.Clear();
        Settings().GridSpacing = 200;
        Settings().DisplayUnits = 0;
        OptionsFrm form(frame_.get());
        form.show();
        // The unit is clicked before the spacings are typed, so the text is read in that unit.
        form.findChild<QRadioButton*>(row.units == 1 ? "DisplayUnitsRB1" : "DisplayUnitsRB0")->click();
        SetText(form, "GridSpacingTB", row.grid);
        SetText(form, "SnapSpacingTB", row.snap);
        // An empty folder leaves the fixture's existing folder in place.
        if (!row.folder.empty()) SetText(form, "CustomComponentsPathTB", row.folder);
        Ok(form);
        if (row.message[0] == '\0') {
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_DOUBLE_EQ(Settings().GridSpacing, row.gridMils);
            EXPECT_EQ(Settings().DisplayUnits, row.units);
            continue;
        }
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, row.message);
        // A folder refusal warns and moves to tab 2. A spacing refusal has no icon and stays on
        // tab 0. The dialog remains open for correction.
        EXPECT_EQ(boxes_.Calls()[0].icon, row.tab == 2 ? platform::Icon::Warning : platform::Icon::None);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.findChild<QTabWidget*>("SSTab1")->currentIndex(), row.tab);
        EXPECT_DOUBLE_EQ(Settings().GridSpacing, 200);  // nothing stored
        EXPECT_EQ(Settings().DisplayUnits, 0);
    }
}

// OK with nothing changed must store no key and must reset the current tool to the select tool
// (0), even when another tool was active.
TEST_F(WiremillOptionsTest, OkWithoutAChangeWritesNothingAndSelectsTheSelectTool) {
    Editor().CurrentTool = 4;
    OptionsFrm form(frame_.get());
    form.show();
    // All three tabs are shown in turn so that each is checked for clipped text.
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        form.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(tab);
        ExpectNoClippedText(&form);
    }
    // Switching the units and back shows the stored spacings, not the typed ones.
    SetText(form, "GridSpacingTB", ".3");
    // Switching to millimetres refills the field from the stored 200 mils, giving 200 × 0.0254 =
    // 5.08, and drops the typed ".3".
    form.findChild<QRadioButton*>("DisplayUnitsRB1")->click();
    EXPECT_EQ(Text(form, "GridSpacingTB"), "5.08");
    EXPECT_EQ(form.findChild<QLabel*>("SnapSpacingTxt")->text(), "Snap spacing (mm):");
    form.findChild<QRadioButton*>("DisplayUnitsRB0")->click();
    // Switching back shows the stored value, not ".3", so OK below still counts as no change.
    EXPECT_EQ(Text(form, "GridSpacingTB"), ".200");
    Ok(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    for (const char* key : {"DisplayUnits", "GridSpacing", "RgbBackground", "ShowStatusBar"}) EXPECT_FALSE(Stored(key)) << key;
    EXPECT_EQ(Editor().CurrentTool, 0);
}

// Changing the unit stores "1" and refills the text height list on the tool bar. The chosen item
// keeps its data value and now shows in mm.
TEST_F(WiremillOptionsTest, ChangingTheUnitsSavesAndRefillsTheTextHeightsKeepingTheChoice) {
    QComboBox* heights = ToolbarControls().TextHeightLB;
    ASSERT_NE(heights, nullptr);
    const int chosen = heights->currentData().toInt();
    ASSERT_GT(chosen, 0);
    OptionsFrm form(frame_.get());
    form.findChild<QRadioButton*>("DisplayUnitsRB1")->click();
    Ok(form);
    EXPECT_EQ(Settings().DisplayUnits, 1);
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "DisplayUnits", ""), "1");
    EXPECT_EQ(heights->currentData().toInt(), chosen);
    EXPECT_NE(heights->currentText().indexOf("mm"), -1);
}

TEST_F(WiremillOptionsTest, StatusBarColoursAndFolderAreStoredWhenChanged) {
    // A colour chosen and then Cancel: nothing changes.
    SetOptionsDialogHooksForTests({[](gdi::Colour* colour, const std::string& title) {
                                       EXPECT_EQ(title, "Wires and parts color");
                                       *colour = gdi::Rgb(0, 128, 255);
                                       return true;
                                   },
                                   nullptr});
    const gdi::Colour wires = wiremill::TheDrawingColors().WiresAndParts;
    {
        OptionsFrm form(frame_.get());
        form.findChild<QPushButton*>("SelectColorBtn1")->click();
        // The pick lands only in the dialog's working copy until OK.
        EXPECT_EQ(form.WorkingColor(1), gdi::Rgb(0, 128, 255));
        // Rejecting drops the working copy: the drawing colour and the store stay untouched.
        form.reject();
    }
    EXPECT_EQ(wiremill::TheDrawingColors().WiresAndParts, wires);
    EXPECT_FALSE(Stored("RgbWiresAndParts"));

    OptionsFrm form(frame_.get());
    form.findChild<QPushButton*>("SelectColorBtn1")->click();
    form.findChild<QCheckBox*>("ViewStatusBarCB")->setChecked(false);
    // Blanks around the folder are trimmed before the check and before storing.
    SetText(form, "CustomComponentsPathTB", "  " + folder_.Path() + "  ");
    Ok(form);
    EXPECT_EQ(wiremill::SchematicSettings().RgbWiresAndParts, gdi::Rgb(0, 128, 255));
    EXPECT_EQ(wiremill::TheDrawingColors().WiresAndParts, gdi::Rgb(0, 128, 255));
    EXPECT_EQ(wiremill::SchematicSettings().ShowStatusBar, kFalse);
    EXPECT_FALSE(frame_->StatusBarArea()->isVisible());
    // The status bar choice is stored as the word "False".
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "ShowStatusBar", ""), "False");
    EXPECT_EQ(Settings().CustomComponentsPath, folder_.Path());

    // Default colors puts the six defaults back into the working copies.
    OptionsFrm again(frame_.get());
    again.findChild<QPushButton*>("DefaultColorsBtn")->click();
    // These are the six default colours, by index 0 to 5, that Default colors copies into the
    // working slots.
    const gdi::Colour defaults[6] = {16777215, 0, 8421504, 0, 16711680, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(again.WorkingColor(i), defaults[i]) << i;
}

TEST_F(WiremillOptionsTest, TheSharedCommandShowsThisProgramsDialogOnlyWhileIdle) {
    int shown = 0;
    // Any state other than idle makes the shared command show nothing. The answer is registered
    // only afterwards, so the count of 1 comes from the idle call alone.
    Gesture().GestureState = static_cast<int16_t>(GestureValue::Idle + 1);
    ShowViewOptions();
    Gesture().GestureState = GestureValue::Idle;
    AnswerModal<OptionsFrm>([&shown](OptionsFrm* form) {
        ++shown;
        form->findChild<QPushButton*>("cmdCancel")->click();
    });
    ShowViewOptions();
    EXPECT_EQ(shown, 1);
}

}  // namespace
