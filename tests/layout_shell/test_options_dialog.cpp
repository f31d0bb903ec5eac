// The options dialog: the view modes of the layer boxes, the spacings in both units at their limits,
// the inner-layer boxes of a two-layer board, the units switch, what OK applies and saves, the colours
// and the custom files folder.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "components/pad_library.h"
#include "layout_document/item_pad.h"
#include "shell_common/component_lists.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/toolbar_choices.h"
#include "layout_shell/options_dialog.h"
#include "platform/settings_store.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/test_roles.h"

namespace {

// TearDown clears the colour hooks and reinstalls the test program roles because tests here
// replace the colour picker and the RedrawView role.
class OptionsTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }
    void TearDown() override {
        SetOptionsDialogHooksForTests({});
        InstallTestProgramRoles();
        ShellTest::TearDown();
    }
    // findChild returns nullptr when no child has the name, and these helpers use the result
    // directly, so every name passed must exist in the form.
    static QCheckBox* Check(OptionsFrm& f, const char* name) { return f.findChild<QCheckBox*>(name); }
    static void Text(OptionsFrm& f, const char* name, const std::string& text) {
        f.findChild<QLineEdit*>(name)->setText(QString::fromStdString(text));
    }
    static std::string Text(OptionsFrm& f, const char* name) {
        return f.findChild<QLineEdit*>(name)->text().toStdString();
    }
    static void Ok(OptionsFrm& f) { f.findChild<QPushButton*>("OKBtn")->click(); }
};

TEST_F(OptionsTest, TickingALayerBoxClearsTheBoxesOfTheOtherViews) {
    // Four copper layers keep the inner-layer boxes enabled; on two layers they are greyed, as a
    // later test shows.
    Board().CopperLayers = 4;
    const char* all[] = {"ViewTopLayerCB",      "ViewBottomLayerCB",      "ViewSilkScrnLayerCB",
                         "ViewTopSMaskLayerCB", "ViewBottomSMaskLayerCB", "ViewPowerInnerLayerCB",
                         "ViewGroundInnerLayerCB"};
    const struct {
        const char* ticked;
        std::vector<const char*> left;  // of all boxes, those still ticked afterwards
    } rows[] = {
        {"ViewTopLayerCB", {"ViewTopLayerCB", "ViewBottomLayerCB", "ViewSilkScrnLayerCB"}},
        {"ViewSilkScrnLayerCB", {"ViewTopLayerCB", "ViewBottomLayerCB", "ViewSilkScrnLayerCB"}},
        {"ViewTopSMaskLayerCB", {"ViewTopSMaskLayerCB"}},
        {"ViewBottomSMaskLayerCB", {"ViewBottomSMaskLayerCB"}},
        {"ViewPowerInnerLayerCB", {"ViewSilkScrnLayerCB", "ViewPowerInnerLayerCB"}},
        {"ViewGroundInnerLayerCB", {"ViewSilkScrnLayerCB", "ViewGroundInnerLayerCB"}},
    };
    // The rows show the view groups: top, bottom and silk screen go together, each solder mask
    // stands alone, and each inner layer keeps only the silk screen beside it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ticked);
        OptionsFrm form(nullptr);
        for (const char* name : all) Check(form, name)->setChecked(true);  // every box, views mixed
        // Unticking first makes the click below tick the box, so the dialog reacts as to a person
        // ticking it rather than to a programmatic set.
        Check(form, row.ticked)->setChecked(false);
        Check(form, row.ticked)->click();
        for (const char* name : all) {
            // A box is expected ticked exactly when its name is in the row's list of boxes left
            // ticked.
            const bool expected = std::find_if(row.left.begin(), row.left.end(), [&](const char* n) {
                                      return std::string(n) == name;
                                  }) != row.left.end();
            EXPECT_EQ(Check(form, name)->isChecked(), expected) << name;
        }
    }
    // Clearing a box changes nothing else.
    OptionsFrm form(nullptr);
    Check(form, "ViewTopLayerCB")->click();
    EXPECT_FALSE(Check(form, "ViewTopLayerCB")->isChecked());
    EXPECT_TRUE(Check(form, "ViewBottomLayerCB")->isChecked());
}

TEST_F(OptionsTest, SpacingsAtTheirLimitsInBothUnits) {
    const struct {
        const char* text;
        int16_t units;
        double mils;  // -1 refused
    } rows[] = {
        {"0.001", 0, 1},       {"0.0009", 0, -1},    {"1", 0, 1000},        {"1.001", 0, -1},
        {"25.4", 1, 1000},     {"25.41", 1, -1},     {"0.0254", 1, -1},     {"0.0255", 1, 1.004},
        {"0.0123456", 0, 12.346}, {"abc", 0, -1},    {"", 0, -1},
    };
    // Units 0 are inches and 1 millimetres; accepted values run from 1 to 1000 mils and are
    // rounded to thousandths of a mil. For example 0.0123456 in is 12.3456 mils, kept as 12.346,
    // and 0.0255 mm gives 1.004; 0.0254 mm is refused while 0.0255 passes.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(ParseSpacing(row.text, row.units), row.mils);
    }
    // Inches are written without a leading zero: 100 mils is ".100" in inches and "2.54" in
    // millimetres.
    EXPECT_EQ(FormatSpacingInUnits(0, 100), ".100");
    EXPECT_EQ(FormatSpacingInUnits(1, 100), "2.54");
    EXPECT_EQ(FormatSpacingInUnits(0, 12.346), ".012346");

    // Through the dialog: a refused value names its field, keeps the View tab in front and applies nothing.
    Settings().ShowHoles = kTrue;
    OptionsFrm form(nullptr);
    // The Misc tab (index 2) is brought to the front first, so the move back to tab 0 shows that
    // the refusal brings the View tab forward.
    form.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(2);
    Check(form, "ViewHolesCB")->setChecked(false);
    Text(form, "SnapSpacingTB", "0.0009");
    Ok(form);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The value set in the \"Snap spacing\" field is not valid.");
    EXPECT_EQ(form.findChild<QTabWidget*>("SSTab1")->currentIndex(), 0);
    EXPECT_EQ(Settings().ShowHoles, kTrue);
    // With both fields valid OK applies everything, including the unticked holes box: 0.05 in
    // becomes a snap of 50 mils.
    Text(form, "GridSpacingTB", "0.0123456");
    Text(form, "SnapSpacingTB", "0.05");
    Ok(form);
    EXPECT_DOUBLE_EQ(Settings().GridSpacing, 12.346);
    EXPECT_DOUBLE_EQ(Settings().SnapSpacing, 50);
    EXPECT_EQ(Settings().ShowHoles, kFalse);
}

TEST_F(OptionsTest, InnerLayerBoxesAreGreyedOnTwoLayersAndTheSettingLeftAlone) {
    Board().CopperLayers = 2;
    Settings().ShowPowerPlaneConnections = kTrue;
    // With two copper layers the inner boxes are disabled and shown unticked though
    // ShowPowerPlaneConnections is true; OK must not write that untick back, so the setting stays
    // true.
    OptionsFrm form(nullptr);
    form.show();
    ExpectNoClippedText(&form);
    for (const char* name : {"ViewInnerPlaneConnectionsCB", "ViewPowerInnerLayerCB", "ViewGroundInnerLayerCB"}) {
        EXPECT_FALSE(Check(form, name)->isEnabled()) << name;
        EXPECT_FALSE(Check(form, name)->isChecked()) << name;
    }
    Ok(form);
    EXPECT_EQ(Settings().ShowPowerPlaneConnections, kTrue);
}

TEST_F(OptionsTest, AUnitsSwitchDiscardsTheTypedSpacingAndOkRefillsTheListsKeepingTheirChoice) {
    Settings().GridSpacing = 100;
    OptionsFrm form(nullptr);
    // The typed ".5" is discarded by the units switch: the field is refilled from the stored 100
    // mils as 2.54 mm and its label changes to millimetres.
    Text(form, "GridSpacingTB", ".5");
    form.findChild<QRadioButton*>("DisplayUnitsRB1")->click();
    EXPECT_EQ(Text(form, "GridSpacingTB"), "2.54");
    EXPECT_EQ(form.findChild<QLabel*>("GridSpacingTxt")->text(), "Grid spacing (mm):");
    const ToolbarControlSet& bars = ToolbarControls();
    const int traceRow = bars.TraceTypesLB->currentIndex();
    const int traceData = bars.TraceTypesLB->currentData().toInt();
    const int height = bars.TextHeightLB->currentData().toInt();
    // Spacings are stored in mils, so GridSpacing stays 100 after the switch; OK refills the trace
    // and text-height lists in millimetres on the same row and data.
    Ok(form);
    EXPECT_EQ(Settings().DisplayUnits, 1);
    EXPECT_DOUBLE_EQ(Settings().GridSpacing, 100);
    EXPECT_EQ(bars.TraceTypesLB->currentIndex(), traceRow);
    EXPECT_EQ(bars.TraceTypesLB->currentData().toInt(), traceData);
    EXPECT_NE(bars.TraceTypesLB->currentText().indexOf("mm"), -1);
    EXPECT_EQ(bars.TextHeightLB->currentData().toInt(), height);
    EXPECT_NE(bars.TextHeightLB->currentText().indexOf("mm"), -1);
}

// Kept outside the test because the captureless lambda given to RedrawView can reach a global but
// not a local.
int g_redraws = 0;

TEST_F(OptionsTest, OkWithNothingChangedSavesNothingButReturnsToTheSelectTool) {
    ProgramRoles roles = TestProgramRoles();
    roles.RedrawView = [] { ++g_redraws; };
    SetProgramRoles(roles);
    g_redraws = 0;
    // Pad colours are set apart from the settings so the checks below show that OK sets them back
    // from the settings colours.
    SetPadColors(1, 2, 3, 4, 5);
    Editor().CurrentTool = ToolType::Trace;
    const std::string before = Stored("GridSpacing");
    // The stored value is changed behind the settings, so a save of GridSpacing on OK would
    // replace 77 and show up below.
    platform::SaveSetting("Tracemill", "Startup", "GridSpacing", "77");  // a save would overwrite it
    {
        OptionsFrm form(nullptr);
        // Even with nothing changed, OK switches the current tool from Trace back to Select
        // without a redraw.
        Ok(form);
    }
    EXPECT_EQ(Stored("GridSpacing"), "77");
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    EXPECT_EQ(g_redraws, 0);
    EXPECT_EQ(PadTopSmtColor(), Settings().RgbTopLayer);
    EXPECT_EQ(PadBottomSmtColor(), Settings().RgbBottomLayer);

    // The right mouse button alone is saved.
    OptionsFrm form(nullptr);
    // Changing only the right mouse button saves that one setting and still causes no redraw.
    form.findChild<QRadioButton*>("RightMouseButtonRB1")->setChecked(true);
    Ok(form);
    EXPECT_EQ(Settings().RightMouseButton, 1);
    EXPECT_EQ(Stored("RightMouseButton"), "1");
    EXPECT_EQ(g_redraws, 0);
    // A colour change does redraw.
    OptionsFrm colours(nullptr);
    // A colour change on OK causes exactly one redraw.
    colours.findChild<QPushButton*>("AltColorsBtn")->click();
    Ok(colours);
    EXPECT_EQ(g_redraws, 1);
    (void)before;
}

TEST_F(OptionsTest, ColoursStartFromTheWorkingColourAndApplyOnlyWithOk) {
    // Static so the captureless hook can record the colour it was started from and the title it
    // was given.
    static gdi::Colour started;
    static std::string title;
    // The first hook stands in for a colour picker that is confirmed: it changes the colour it is
    // handed and returns true; the nullptr fills the second hook slot.
    SetOptionsDialogHooksForTests({[](gdi::Colour* c, const std::string& t) {
                                       started = *c;
                                       title = t;
                                       *c = gdi::Rgb(1, 2, 3);
                                       return true;
                                   },
                                   nullptr});
    Settings().RgbBottomLayer = gdi::Rgb(9, 9, 9);
    {
        // Picking changes only the form's working colour for the bottom layer, index 2; the
        // settings stay unchanged until OK.
        OptionsFrm form(nullptr);
        form.findChild<QPushButton*>("SelectColorBtn2")->click();
        EXPECT_EQ(started, gdi::Rgb(9, 9, 9));
        EXPECT_EQ(title, "Bottom layer color");
        EXPECT_EQ(form.WorkingColor(2), gdi::Rgb(1, 2, 3));
        EXPECT_EQ(Settings().RgbBottomLayer, gdi::Rgb(9, 9, 9));
    }  // cancelled: nothing stored
    EXPECT_EQ(Settings().RgbBottomLayer, gdi::Rgb(9, 9, 9));

    // A hook returning false is a cancelled picker and leaves the working colour as it was.
    SetOptionsDialogHooksForTests({[](gdi::Colour*, const std::string&) { return false; }, nullptr});
    OptionsFrm form(nullptr);
    form.findChild<QPushButton*>("SelectColorBtn2")->click();
    EXPECT_EQ(form.WorkingColor(2), gdi::Rgb(9, 9, 9));
    // The alternative and default colour buttons replace the working colours, index 2 and index 9
    // among them; nothing is stored until OK.
    form.findChild<QPushButton*>("AltColorsBtn")->click();
    EXPECT_EQ(form.WorkingColor(2), gdi::Rgb(0, 255, 0));
    EXPECT_EQ(form.WorkingColor(9), gdi::Rgb(0, 0, 255));
    form.findChild<QPushButton*>("DefaultColorsBtn")->click();
    EXPECT_EQ(form.WorkingColor(2), gdi::Rgb(0, 175, 0));
    EXPECT_EQ(form.WorkingColor(9), gdi::Rgb(16, 16, 255));
    Ok(form);
    EXPECT_EQ(Settings().RgbBottomLayer, gdi::Rgb(0, 175, 0));
    // The stored value puts green at 256 times its level, so Rgb(0, 175, 0) is saved as 175 * 256
    // = 44800.
    EXPECT_EQ(Stored("RgbBottomLayer"), std::to_string(175 * 256));
}

TEST_F(OptionsTest, AMissingFolderBringsMiscForwardAndAFolderChangeReadsTheListsAgain) {
    OptionsFrm form(nullptr);
    // Because the folder does not exist, OK warns, brings the Misc tab (index 2) forward and
    // applies nothing, not even the holes box toggled below.
    Text(form, "CustomComponentsPathTB", folder_.File("nowhere"));
    Check(form, "ViewHolesCB")->setChecked(!Check(form, "ViewHolesCB")->isChecked());
    const int16_t holes = Settings().ShowHoles;
    Ok(form);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(form.findChild<QTabWidget*>("SSTab1")->currentIndex(), 2);
    EXPECT_EQ(Settings().ShowHoles, holes);

    const ToolbarControlSet& bars = ToolbarControls();
    auto items = [](QComboBox* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->itemText(i).toStdString());
        return texts;
    };
    // A custom pad kept in the home folder.
    const std::string home = Settings().CustomComponentsPath;
    // One custom pad is written to the home folder's pad file, so the filled pad list holds one
    // row beyond the built-in pads.
    const int32_t slot = AddCustomLibraryPad(PadShape::Round, 77, 350);
    ASSERT_EQ(WriteCustomPadsFile(), 0);
    FillPadList(Choices().PadChoice);
    FillComponentList(Choices().ComponentName, Choices().ComponentSource);
    const auto pads = items(bars.PadTypesLB);
    const auto comps = items(bars.CompTypesLB);
    const int customRow = bars.PadTypesLB->findData(slot);
    ASSERT_GE(customRow, 0);
    // Created empty so the folder passes OK's existence check yet holds no custom pads.
    std::filesystem::create_directories(folder_.File("Elsewhere"));
    for (const std::string& path : {folder_.File("Elsewhere"), home}) {
        OptionsFrm again(nullptr);
        Text(again, "CustomComponentsPathTB", path);
        Ok(again);
        EXPECT_EQ(Settings().CustomComponentsPath, path);
        // Moving to the empty folder reads the lists again and drops the custom pad, one row
        // fewer; moving back to home restores both lists exactly and stores the home path.
        if (path != home) {
            EXPECT_EQ(items(bars.PadTypesLB).size(), pads.size() - 1);
        }
    }
    EXPECT_EQ(items(bars.PadTypesLB), pads);
    EXPECT_EQ(items(bars.CompTypesLB), comps);
    EXPECT_EQ(Stored("CustomComponentsPath"), home);
}

}  // namespace

namespace {

TEST_F(OptionsTest, TheCommandOpensTheDialogOnlyWhileTheViewIsIdle) {
    int shown = 0;
    QTimer closer;
    // Every 10 ms the timer looks for a modal dialog and cancels it, so the modal run returns and
    // shown counts how often the dialog opened.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++shown;
            form->findChild<QPushButton*>("CancelBtn")->click();
        }
    });
    closer.start(10);
    // Idle + 1 stands for any state that is not Idle; the command then opens no dialog.
    Gesture().GestureState = static_cast<int16_t>(GestureValue::Idle + 1);
    ShowViewOptions();
    EXPECT_EQ(shown, 0);
    Gesture().GestureState = GestureValue::Idle;
    ShowViewOptions();
    EXPECT_EQ(shown, 1);
}

}  // namespace
