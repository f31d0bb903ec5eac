// The context tool bars and the choices they carry: what each bar holds, the UI-idle gate of the
// clicks, buttons without their command, the enabling rules, the layout of the controls over the
// placeholders, the text height and line width lists, and the choices carried from bar to bar.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "components/component_files.h"
#include "drawing_window/editor_state.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/folders.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "platform/locale_numbers.h"
#include "platform/qt/form_scale_qt.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

int g_commandRuns = 0;
void CountCommand() {
    ++g_commandRuns;
}

// Each test starts the shell, drops the message boxes recorded so far and zeroes the command
// counter; teardown unbinds every command a test here may bind and resets the number locale, so no
// test leaks into the next.
class ToolbarTest : public ShellTest {
   protected:
    // The boxes are cleared after Start, so any box recorded while the shell starts is not counted
    // by the test.
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        boxes_.Clear();
        g_commandRuns = 0;
    }
    void TearDown() override {
        // These are the only keys the tests in this file bind with SetToolbarCommand; binding
        // nullptr undoes them.
        for (const char* key : {"OpenFile", "NetlistFirst", "NetlistPrev", "NetlistNext", "NetlistLast"})
            SetToolbarCommand(key, nullptr);
        // Undoes the en_US locale that the arc radius test sets.
        platform::SetNumberLocale("");
        ShellTest::TearDown();
    }
    // The bar's buttons as keys, "-" for a separator.
    static std::vector<std::string> BarKeys(int16_t bar) {
        std::vector<std::string> keys;
        for (const ToolbarButton& button : ToolbarButtons(bar))
            keys.push_back(button.Style == ToolbarStyle::Separator ? "-" : button.Key);
        return keys;
    }
    // Returns the control of the first button with that key on that bar, or nullptr when the bar
    // has no such key; tests that click the result rely on the key being present.
    static QAbstractButton* Button(int16_t bar, const std::string& key) {
        for (const ToolbarButton& button : ToolbarButtons(bar))
            if (button.Key == key) return button.Control;
        return nullptr;
    }
};

using Keys = std::vector<std::string>;
// Concatenates the groups in order; for example, Join({kCommon, kLayers}) gives the 13 common keys
// followed by the 4 layer keys, 17 entries in all.
Keys Join(std::initializer_list<Keys> parts) {
    Keys all;
    for (const Keys& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
// The 13 entries that every bar starts with; the later groups are appended after them.
const Keys kCommon = {"OpenFile", "SaveFile",         "-",         "Undo",         "-",
                      "ZoomIn",   "ZoomOut",          "ZoomToFit", "ZoomPrevious", "-",
                      "Options",  "ComponentManager", "-"};
// Each group except the net buttons ends in a separator.
const Keys kLayers = {"SilkscreenLayer", "TopLayer", "BottomLayer", "-"};
const Keys kRotation = {"RotateUp", "RotateLeft", "RotateDown", "RotateRight", "-"};
const Keys kNets = {"NetlistFirst", "NetlistPrev", "NetlistNext", "NetlistLast"};

TEST_F(ToolbarTest, EachBarHoldsItsButtonsInOrder) {
    const struct {
        int16_t bar;
        Keys keys;
    } cases[] = {
        {0, kCommon},
        {1, Join({kCommon,
                  {"MoveToTopLayer", "MoveToBottomLayer", "-", "RotateSelection90",
                   "RotateSelectionAndText90"}})},
        {2, Join({kCommon, kRotation, {"PadsLB"}})},
        {3, Join({kCommon, kRotation, {"CompsLB"}})},
        {4, Join({kCommon, kLayers, {"TracesLB"}, kNets})},
        {5, Join({kCommon, kLayers})},
        {6, Join({kCommon, kLayers, kRotation, {"TextNormal", "TextBold", "-", "TextHeightLB"}})},
        {7, Join({kCommon, kLayers})},
        {8, Join({kCommon,
                  kLayers,
                  kRotation,
                  {"ArcCircle", "Arc300", "Arc210", "Arc180", "Arc90", "ArcCorner", "-", "LineWidthLB"}})},
        {9, Join({kCommon, {"SpacerBeforeNetButtons"}, kNets})},
        {10, Join({kCommon, kLayers})},
    };
    // For every bar, the whole key sequence must match, separators included, before each control
    // is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(BarKeys(c.bar), c.keys);
        for (const ToolbarButton& button : ToolbarButtons(c.bar)) {
            // Entries without a control have no tooltip or icon to check.
            if (button.Control == nullptr) continue;
            SCOPED_TRACE(button.Key);
            // Tooltips carry one blank on each side; every picture draws at both sizes.
            ASSERT_GE(button.ToolTip.size(), 3u);
            EXPECT_EQ(button.ToolTip.front(), ' ');
            EXPECT_EQ(button.ToolTip.back(), ' ');
            // The control shows what ShownToolTip makes of the stored text, not the stored text
            // itself.
            EXPECT_EQ(button.Control->toolTip().toStdString(), ShownToolTip(button.ToolTip));
            // A null pixmap at either size would mean the picture cannot be drawn at that toolbar
            // size.
            EXPECT_FALSE(button.Control->icon().pixmap(16, 16).isNull());
            EXPECT_FALSE(button.Control->icon().pixmap(24, 24).isNull());
        }
    }
    // Bar 1's own buttons begin right after the 13 common entries, so index 13 is MoveToTopLayer
    // and index 16 is RotateSelection90 (13, 14, separator at 15, 16).
    EXPECT_EQ(ToolbarButtons(1)[13].ToolTip, " Move to top copper layer ");
    EXPECT_EQ(ToolbarButtons(1)[16].ToolTip, " Rotate 90\u00b0 (excluding text) ");
    EXPECT_EQ(ToolbarButtons(1)[16].Image, 31);
}

TEST_F(ToolbarTest, OnlyTheCurrentToolsBarIsShown) {
    // After Start, bar 1 is current and the only one shown.
    EXPECT_EQ(Editor().CurrentToolbar, 1);
    for (int16_t bar = 0; bar < kToolbarCount; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(Toolbar(bar)->isHidden(), bar != 1);
    }
    // Showing bar 5 hides bar 1 again, so exactly one bar is visible at a time.
    ShowToolbarForTool(5, ToolType::Rectangle);
    for (int16_t bar = 0; bar < kToolbarCount; ++bar) EXPECT_EQ(Toolbar(bar)->isHidden(), bar != 5);
}

TEST_F(ToolbarTest, ClicksDoNothingWhileTheProgramIsBusy) {
    SetToolbarCommand("OpenFile", CountCommand);
    QAbstractButton* open = Button(1, "OpenFile");
    ASSERT_TRUE(open->isEnabled());
    const float zoom = View().Zoom;

    // While UIIdle is false, neither the bound command nor the built-in zoom reacts to a click.
    Editor().UIIdle = kFalse;
    open->click();
    Button(1, "ZoomIn")->click();
    EXPECT_EQ(g_commandRuns, 0);
    EXPECT_FLOAT_EQ(View().Zoom, zoom);

    Editor().UIIdle = kTrue;
    open->click();
    Button(1, "ZoomIn")->click();
    EXPECT_EQ(g_commandRuns, 1);
    // One ZoomIn multiplies the zoom by 1.5, and ZoomPrevious then restores the value from before
    // it.
    EXPECT_FLOAT_EQ(View().Zoom, zoom * 1.5f);
    Button(1, "ZoomPrevious")->click();
    EXPECT_FLOAT_EQ(View().Zoom, zoom);
}

TEST_F(ToolbarTest, ButtonsWithoutTheirCommandStayDisabled) {
    // A linked file is set first, so the net buttons cannot be disabled for lacking a link; any
    // disabled button below is disabled only because it has no command.
    Board().LinkPath = "/tmp/board.sch";
    // The keys are gathered once; the listed keys must already have commands of their own, since
    // they are not in this list.
    const std::vector<std::string> missing = ToolbarKeysWithoutCommand();
    for (const char* key : {"SaveFile", "Undo", "MoveToTopLayer", "NetlistFirst", "Options", "ComponentManager"}) {
        EXPECT_TRUE(HasToolbarCommand(key)) << key;
    }
    for (int16_t bar : {1, 4, 9}) {
        ShowToolbarForTool(bar, ToolType::Select);
        for (const std::string& key : missing) {
            // Keys that the current bar does not carry give nullptr and are skipped.
            if (QAbstractButton* button = Button(bar, key)) {
                SCOPED_TRACE(key);
                EXPECT_FALSE(button->isEnabled());
                // A button without its command is disabled but still shown.
                EXPECT_TRUE(IsToolbarButtonVisible(bar, key));
            }
        }
        // ZoomToFit stays enabled on every bar tried, so the bars are not simply disabled as a
        // whole.
        EXPECT_TRUE(Button(bar, "ZoomToFit")->isEnabled());
    }
    Board().LinkPath.clear();
}

TEST_F(ToolbarTest, NetButtonsNeedALinkedFile) {
    for (const char* key : {"NetlistFirst", "NetlistPrev", "NetlistNext", "NetlistLast"})
        SetToolbarCommand(key, CountCommand);
    for (int16_t bar : {4, 9}) {
        SCOPED_TRACE(bar);
        // The link is cleared before the bar is shown, so the show pass sees no linked file.
        Board().LinkPath.clear();
        ShowToolbarForTool(bar, bar == 4 ? ToolType::Trace : ToolType::HighlightNets);
        EXPECT_FALSE(IsToolbarButtonEnabled(bar, "NetlistFirst"));
        EXPECT_FALSE(IsToolbarButtonEnabled(bar, "NetlistLast"));
        Board().LinkPath = "/tmp/board.sch";
        // EnableToolbarButtons re-runs the enabling rules after the link is set.
        EnableToolbarButtons();
        EXPECT_TRUE(IsToolbarButtonEnabled(bar, "NetlistFirst"));
        Button(bar, "NetlistNext")->click();
    }
    // One NetlistNext click on each of the two bars reaches the bound command, so the count is 2.
    EXPECT_EQ(g_commandRuns, 2);
    Board().LinkPath.clear();
}

TEST_F(ToolbarTest, LayerButtonsFollowTheLayerDisplay) {
    ShowToolbarForTool(4, ToolType::Trace);
    ASSERT_TRUE(IsToolbarButtonPressed(4, "TopLayer"));
    // Hiding the top layer disables and releases its button, and the layer choice falls to
    // NoneChosen.
    LayerDisplay().Top = kFalse;
    EnableToolbarButtons();
    EXPECT_FALSE(IsToolbarButtonEnabled(4, "TopLayer"));
    EXPECT_FALSE(IsToolbarButtonPressed(4, "TopLayer"));
    EXPECT_EQ(GetToolbarLayer(), Layer::NoneChosen);
    // Restores the layer display for the bars checked below.
    LayerDisplay().Top = kTrue;

    // The trace-corner and filled-plane bars never offer the silkscreen.
    for (int16_t bar : {7, 10}) {
        ShowToolbarForTool(bar, ToolType::Select);
        EXPECT_FALSE(IsToolbarButtonEnabled(bar, "SilkscreenLayer"));
        EXPECT_TRUE(IsToolbarButtonEnabled(bar, "BottomLayer"));
    }
    ShowToolbarForTool(1, ToolType::Select);
    EXPECT_TRUE(IsToolbarButtonEnabled(1, "ZoomIn"));
}

TEST_F(ToolbarTest, GroupButtonsActAsOptionButtons) {
    ShowToolbarForTool(6, ToolType::Text);
    // Clicking one button of the rotation group releases the others in that group.
    Button(6, "RotateLeft")->click();
    EXPECT_TRUE(IsToolbarButtonPressed(6, "RotateLeft"));
    EXPECT_FALSE(IsToolbarButtonPressed(6, "RotateUp"));
    EXPECT_EQ(GetToolbarRotation(), 2);
    // A second click keeps the choice; the other runs of the bar are untouched.
    Button(6, "RotateLeft")->click();
    EXPECT_EQ(GetToolbarRotation(), 2);
    Button(6, "TextBold")->click();
    EXPECT_EQ(GetToolbarTextStyle(), 2);
    EXPECT_EQ(GetToolbarRotation(), 2);
    // The text bar's layer stays at its default, TopCopper, while the other groups change.
    EXPECT_EQ(GetToolbarLayer(), Layer::TopCopper);
}

// The design's pixels go through the form scaling rule; a control widens where its text needs it and
// what follows it moves along.
TEST_F(ToolbarTest, ControlsOverThePlaceholdersFollowTheWidth) {
    using platform::ScaleX;
    using platform::ScaleY;
    // The controls' positions are read only after ArrangeToolbars has laid them out for a given
    // bar width.
    const ToolbarControlSet& c = ToolbarControls();
    ArrangeToolbars(300);
    // The pad list sits at the left edge of the PadsLB placeholder, 2 design pixels below the top.
    const int32_t padSlot = ToolbarButtonLeft(2, "PadsLB");
    EXPECT_EQ(c.PadTypesLB->width(), ScaleX(200));
    EXPECT_EQ(c.PadTypesLB->x(), padSlot);
    EXPECT_EQ(c.PadTypesLB->y(), ScaleY(2));
    // The new-pad button starts after the list's 200 design pixels plus a 16 design pixel gap.
    EXPECT_EQ(c.CreateNewPadBtn->x(), padSlot + ScaleX(200) + ScaleX(16));
    EXPECT_EQ(c.CreateNewPadBtn->width(),
              std::max(ScaleX(105), platform::ControlTextWidth(c.CreateNewPadBtn)));
    // Its height is the 28 design pixels less the 2 design pixel offset from the top.
    EXPECT_EQ(c.CreateNewPadBtn->height(), ScaleY(28) - ScaleY(2));
    EXPECT_EQ(c.TextTB->width(), ScaleX(40));
    // The trace placeholder is at least 108 design pixels wide and never narrower than the list
    // drawn over it.
    EXPECT_GE(ToolbarButtonWidth(4, "TracesLB"), ScaleX(108));
    EXPECT_GE(ToolbarButtonWidth(4, "TracesLB"), c.TraceTypesLB->width());
    EXPECT_EQ(c.CompTypesLB->width(), ScaleX(40));
    // The bar takes exactly the width it is given, while its height is the design height scaled.
    EXPECT_EQ(Toolbar(3)->width(), 300);
    EXPECT_EQ(Toolbar(3)->height(), ScaleY(kToolbarHeight));

    // On a wider bar the lists grow: components from 40 to 450 and pads from 200 to 400 design
    // pixels.
    ArrangeToolbars(1400);
    EXPECT_EQ(c.CompTypesLB->width(), ScaleX(450));
    EXPECT_EQ(c.PadTypesLB->width(), ScaleX(400));
    // The net buttons end 22 design pixels before the right edge.
    for (int16_t bar : {4, 9})
        EXPECT_EQ(ToolbarButtonLeft(bar, "NetlistLast") + ToolbarButtonWidth(bar, "NetlistLast"),
                  1400 - ScaleX(22));
    // The arc bar: label, radius box and list left to right, each wide enough for its text.
    const int32_t slot = ToolbarButtonLeft(8, "LineWidthLB");
    EXPECT_EQ(c.RadiusTxtTB->x(), slot);
    EXPECT_EQ(c.RadiusTB->x(), c.RadiusTxtTB->x() + c.RadiusTxtTB->width());
    EXPECT_EQ(c.LineWidthLB->x(), c.RadiusTB->x() + c.RadiusTB->width() + ScaleX(9));
    EXPECT_GE(c.RadiusTxtTB->width(), ScaleX(40));
    EXPECT_GE(c.LineWidthLB->width(), ScaleX(87));
    // The label sits 3 design pixels lower than the box beside it.
    EXPECT_EQ(c.RadiusTxtTB->y(), ScaleY(5));
    EXPECT_EQ(c.RadiusTB->y(), ScaleY(2));
    // The filled-plane options lie clear of the buttons and of each other.
    const int32_t buttonsEnd = ToolbarButtonLeft(10, "BottomLayer") + ToolbarButtonWidth(10, "BottomLayer");
    EXPECT_GT(c.FilledPlaneTypeRB[0]->x(), buttonsEnd);
    EXPECT_GT(c.FilledPlaneTypeRB[1]->x(), c.FilledPlaneTypeRB[0]->x() + c.FilledPlaneTypeRB[0]->width());
}

TEST_F(ToolbarTest, TextHeightAndLineWidthLists) {
    QComboBox list;
    // Units 1 gives millimetres: 70 mils is 1.778 mm, shown as " 1.78mm". The list has 20 heights,
    // from 38 to 500 mils.
    FillTextHeightList(&list, 1, 70);
    ASSERT_EQ(list.count(), 20);
    EXPECT_EQ(list.currentText().toStdString(), " 1.78mm");
    EXPECT_EQ(list.itemData(0).toInt(), 38);
    EXPECT_EQ(list.itemData(19).toInt(), 500);
    FillTextHeightList(&list, 0, 70);
    // Units 0 gives inches: 70 mils is shown as " 0.070\"".
    EXPECT_EQ(list.currentText().toStdString(), " 0.070\"");
    FillTextHeightList(&list, 0, 71);
    // A height that is not in the list leaves nothing selected, rather than picking the nearest
    // height.
    EXPECT_EQ(list.currentIndex(), -1);
    // The text bar starts at 70 mils.
    EXPECT_EQ(ToolbarControls().TextHeightLB->currentData().toInt(), 70);

    // The line widths are the trace widths in the trace list's order.
    FillLineWidthList(&list, 0, 12);
    const TraceWidthList& traces = TraceTypesLB();
    ASSERT_EQ(list.count(), static_cast<int>(traces.ItemData.size()));
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.itemData(i).toInt(), TraceWidthAt(traces.ItemData[i]).Width);
    EXPECT_EQ(list.currentData().toInt(), 12);
    // 12 mils in inches, with the " line" suffix.
    EXPECT_EQ(list.currentText().toStdString(), " 0.012\" line");
    FillLineWidthList(&list, 0, 13);
    EXPECT_EQ(list.currentIndex(), -1);
    ShowToolbarForTool(8, ToolType::Arc);
    EXPECT_EQ(GetSelectedLineWidth(), 12);
    // The trace list mirrors the trace width list and selects by row.
    ASSERT_GT(traces.ItemData.size(), 2u);
    // Selection is by trace type code, while ListIndex holds the row, here 2.
    SelectTraceTypeInList(static_cast<int16_t>(traces.ItemData[2]));
    EXPECT_EQ(GetSelectedTraceType(), traces.ItemData[2]);
    EXPECT_EQ(TraceTypesLB().ListIndex, 2);
    // An unknown type code leaves the previous selection as it was.
    SelectTraceTypeInList(9999);
    EXPECT_EQ(GetSelectedTraceType(), traces.ItemData[2]);
}

TEST_F(ToolbarTest, LayerChoiceIsCarriedFromBarToBar) {
    ShowToolbarForTool(4, ToolType::Trace);
    // The layer pressed on the trace bar is pressed again on the rectangle bar, and the other
    // layer buttons are released.
    SetToolbarButtonPressed(4, "BottomLayer", true);
    ShowToolbarForTool(5, ToolType::Rectangle);
    EXPECT_TRUE(IsToolbarButtonPressed(5, "BottomLayer"));
    EXPECT_FALSE(IsToolbarButtonPressed(5, "TopLayer"));
    EXPECT_EQ(GetToolbarLayer(), Layer::BottomCopper);

    // The silkscreen chosen on the text bar cannot be pressed on the trace-corner bar, so the text bar
    // gets no layer back.
    ShowToolbarForTool(6, ToolType::Text);
    SetToolbarButtonPressed(6, "SilkscreenLayer", true);
    // The silkscreen cannot be pressed on the corner bar, so the choice becomes NoneChosen and
    // stays so when the text bar returns, with all of its layer buttons released.
    ShowToolbarForTool(7, ToolType::Corner);
    EXPECT_EQ(GetToolbarLayer(), Layer::NoneChosen);
    ShowToolbarForTool(6, ToolType::Text);
    EXPECT_EQ(Choices().Layer, Layer::NoneChosen);
    for (const char* key : {"SilkscreenLayer", "TopLayer", "BottomLayer"})
        EXPECT_FALSE(IsToolbarButtonPressed(6, key));

    // Rotation, style and arc type travel with the bars that carry them.
    SetToolbarButtonPressed(6, "RotateDown", true);
    SetToolbarButtonPressed(6, "TextBold", true);
    ShowToolbarForTool(8, ToolType::Arc);
    EXPECT_EQ(GetToolbarRotation(), 3);
    EXPECT_EQ(GetToolbarArcType(), 1);
    EXPECT_EQ(Choices().TextStyle, 2);
}

TEST_F(ToolbarTest, FilledPlaneBarCaptionsTypesAndNotes) {
    const ToolbarControlSet& c = ToolbarControls();
    // Both hidden and locked are set, yet only one note is shown: the one about hidden planes.
    LayerDisplay().HidePlanes = kTrue;
    LayerDisplay().LockPlanes = kTrue;
    ShowToolbarForTool(10, ToolType::FilledPlane);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Filled Planes are hidden.  Before placing a Filled Plane, uncheck\r\n"
              "the \"Hide Filled Planes\" checkbox in the \"Options\" dialog box.");
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
    EXPECT_EQ(c.FilledPlaneTypeRB[0]->text().toStdString(), "Draw filled plane");
    EXPECT_EQ(GetToolbarFilledPlaneType(), 1);

    LayerDisplay().HidePlanes = kFalse;
    boxes_.Clear();
    // With only the lock left, the note about locked planes is shown instead.
    ShowToolbarForTool(10, ToolType::FilledPlane);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Filled Planes are locked.  Before placing a Filled Plane, uncheck\r\n"
              "the \"Lock Filled Planes\" checkbox in the \"Options\" dialog box.");

    // With an inner view: split-plane captions and types, and no notes.
    LayerDisplay().InnerPower = kTrue;
    boxes_.Clear();
    ShowToolbarForTool(10, ToolType::FilledPlane);
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(c.FilledPlaneTypeRB[0]->text().toStdString(), "Draw split plane");
    EXPECT_EQ(c.FilledPlaneTypeRB[1]->text().toStdString(), "Draw \"keep out\" area in inner plane");
    // In the inner view the two options read as types 3 and 4, instead of 1 and 2.
    EXPECT_EQ(GetToolbarFilledPlaneType(), 3);
    c.FilledPlaneTypeRB[1]->click();
    EXPECT_EQ(GetToolbarFilledPlaneType(), 4);
    ShowToolbarForTool(1, ToolType::Select);
    // Leaving the bar stores the chosen type in Choices.
    EXPECT_EQ(Choices().PlaneType, 4);
    LayerDisplay().InnerPower = kFalse;
    LayerDisplay().LockPlanes = kFalse;
    ShowToolbarForTool(10, ToolType::FilledPlane);
    // The chosen row carries out of the inner view, while its number follows the view: type 4
    // there is type 2 here.
    EXPECT_TRUE(c.FilledPlaneTypeRB[1]->isChecked());
    EXPECT_EQ(GetToolbarFilledPlaneType(), 2);
}

TEST_F(ToolbarTest, NetBarClearsTheSelectionAndAsksForALinkEveryTime) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        boxes_.Clear();
        // An entry is selected again in each round, so both the clearing and the link note are
        // checked on the second showing as well as the first.
        AddEntryToSelection(1);
        ShowToolbarForTool(9, ToolType::HighlightNets);
        EXPECT_EQ(IsAnythingSelected(), kFalse);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text,
                  "Before net connections can be displayed, the PCB file must be linked to a schematic.  Use "
                  "the command \"Link schematic to PCB\" found under the \"File\" menu.");
    }
    Board().LinkPath = "/tmp/board.sch";
    boxes_.Clear();
    // Once a file is linked, the note is no longer shown.
    ShowToolbarForTool(9, ToolType::HighlightNets);
    EXPECT_TRUE(boxes_.Calls().empty());
    Board().LinkPath.clear();
}

TEST_F(ToolbarTest, ArcRadiusBoxIsReadInTheDisplayUnits) {
    // The en_US locale makes "." the decimal separator for the typed values.
    platform::SetNumberLocale("en_US");
    const struct {
        const char* name;
        int16_t units;
        const char* typed;
        int32_t mils;
        const char* shown;
    } cases[] = {
        {"letters", 0, "abc", 100, "0.100"},   {"below range", 0, "0.004", 100, "0.100"},
        {"upper bound", 0, "10", 10000, "10"}, {"lower bound", 0, " 0.005 ", 5, "0.005"},
        {"empty", 0, "", 100, "0.100"},        {"negative", 0, "-1", 100, "0.100"},
        {"mm upper", 1, "254", 10000, "254"},  {"mm above", 1, "300", 100, "2.54"},
        {"mm half", 1, "1.27", 50, "1.27"},
    };
    QLineEdit* box = ToolbarControls().RadiusTB;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DisplayUnits = c.units;
        box->setText(c.typed);
        EXPECT_EQ(GetArcRadiusFromToolbar(), c.mils);
        EXPECT_EQ(box->text().toStdString(), c.shown);
    }
    Settings().DisplayUnits = 0;
}

TEST_F(ToolbarTest, ComponentChoiceAndItsFile) {
    QComboBox* list = ToolbarControls().CompTypesLB;
    // Showing the bar fills the list: the favourites heading and the two favourites come first.
    InitComponentLists();
    AddFavoriteComponent("DIP14", 0);
    AddFavoriteComponent("MYPART", 1);
    ShowToolbarForTool(3, ToolType::Component);
    // Row 0 is the favourites heading, row 1 is DIP14 and row 2 is MYPART.
    list->setCurrentIndex(2);
    std::string name;
    int16_t source = 0;
    GetChosenComponent(&name, &source);
    EXPECT_EQ(name, "MYPART");
    EXPECT_EQ(source, 1);
    // Source 1 puts the file in the custom components directory, as the name plus ".p".
    EXPECT_EQ(GetChosenComponentFile(), GetCustomComponentsDirectory() + "MYPART.p");
    list->setCurrentIndex(0);
    GetChosenComponent(&name, &source);
    // The heading row chooses nothing: an empty name, source -1 and an empty file.
    EXPECT_EQ(name, "");
    EXPECT_EQ(source, -1);
    EXPECT_EQ(GetChosenComponentFile(), "");
    // Leaving the bar keeps the choice; on another bar nothing is chosen.
    list->setCurrentIndex(1);
    // Leaving the bar stores the choice in Choices. While another bar is shown, GetChosenComponent
    // reports source -1.
    ShowToolbarForTool(1, ToolType::Select);
    EXPECT_EQ(Choices().ComponentName, "DIP14");
    EXPECT_EQ(Choices().ComponentSource, 0);
    GetChosenComponent(&name, &source);
    EXPECT_EQ(source, -1);

    // Source 2 gives the bare name with ".p" and source 0 gives the library directory. An empty
    // name or source -1 gives an empty path.
    EXPECT_EQ(GetComponentFilePath("R1", 2), "R1.p");
    EXPECT_EQ(GetComponentFilePath("R1", 0), GetLibraryComponentsDirectory() + "R1.p");
    EXPECT_EQ(GetComponentFilePath("", 1), "");
    EXPECT_EQ(GetComponentFilePath("R1", -1), "");
}

}  // namespace
