// The Component menu: which selections may become a component and the questions asked on the way, the
// save refusal, the enabling of the items, and the component and overlay property forms with the one
// undo step of a moved component.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "components/dialogs/create_new_pad_frm.h"
#include "components/new_pad.h"
#include "components/pad_library.h"
#include "layout_document/grouping.h"
#include "layout_document/program_roles.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/part_ids.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "drawing_window/editor_state.h"
#include "shell_common/component_menu.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/properties.h"
#include "shell_common/toolbar_choices.h"
#include "tests/layout_shell/properties_fixture.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_roles.h"

namespace {

// Adds a test pad, sets the pin number in the pad record its layout entry points to, and returns
// the entry index.
int32_t PadWithPin(int32_t x, int32_t y, int16_t pin) {
    const int32_t pad = AddTestPad(x, y);
    PadRecordAt(LayoutEntryAt(pad).RecordIndex).Pin = pin;
    return pad;
}

// A layout entry holds only an index into its kind's record table; these two helpers follow it for
// pads and groups.
const PadRecord& PadOf(int32_t entry) {
    return PadRecordAt(LayoutEntryAt(entry).RecordIndex);
}

const GroupRecord& GroupOf(int32_t entry) {
    return GroupRecordAt(LayoutEntryAt(entry).RecordIndex);
}

using ComponentMenuTest = PropertiesTest;

// Each row adds one item beside a pad numbered 1 and selects it. It then expects one refusal box
// whose text starts with the row's message, or a single component group with no box at all.
TEST_F(ComponentMenuTest, OnlySelectionsWithoutViasTracesPlanesMarkersOrOtherComponentsAreGrouped) {
    struct Row {
        const char* name;
        std::function<void()> build;  // selects what is to be grouped, beside a pad numbered 1
        const char* refusal;          // "" accepted
    };
    const Row rows[] = {
        {"via", [] {
             const int32_t via = AddTestPad(300, 100);
             PadRecordAt(LayoutEntryAt(via).RecordIndex).Shape = PadShape::Via;
             AddEntryToSelection(via);
         },
         "Via pads can not be used to build a component."},
        {"edge marker", [] { AddEntryToSelection(AddTestOutline({{0, 0}, {500, 0}, {500, 500}})[1]); },
         "\"Edge perimeter markers\" can not be included when building a component."},
        {"trace", [] { AddEntryToSelection(AddTestTrace(AddTestCorner(0, 0), AddTestCorner(50, 0))); },
         "Traces and \"corner markers\" can not be included when building a component."},
        {"plane", [] { AddEntryToSelection(AddTestPlane({{0, 0}, {100, 0}, {100, 100}})); },
         "\"Filled Planes\" can not be included"},
        {"overlay", [] { SelectEntryTree(AddTestGroup({AddTestText(0, 0, "O")}, GroupKind::Overlay, "O")); },
         "A component can not be built if it includes an \"overlay\"."},
        {"component", [] { SelectEntryTree(AddTestGroup({PadWithPin(0, 300, 2)}, GroupKind::Component, "U1")); },
         "A new component can not be built if it includes another component."},
        {"plain group", [] { SelectEntryTree(AddTestGroup({AddTestText(0, 0, "T"), AddTestLine(0, 0, 9, 9)})); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Layout, selection and recorded boxes are reset for each row, so one row's items cannot
        // raise another row's refusal.
        ResetTestLayout();
        ClearSelection();
        boxes_.Clear();
        // The numbered pad is in every row, so the plain-group row shows that a pad beside texts
        // and lines is accepted.
        AddEntryToSelection(PadWithPin(100, 100, 1));
        row.build();
        const bool accepted = std::string(row.refusal).empty();
        GroupSelectionAsComponent();
        if (accepted) {
            EXPECT_TRUE(boxes_.Calls().empty());
            int16_t kind = 0;
            int32_t group = 0;
            EXPECT_NE(IsSingleGroupSelected(&kind, &group), kFalse);
            EXPECT_EQ(kind, GroupKind::Component);
        } else {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            // rfind at position 0 checks only that the text starts with the refusal, since some
            // messages go on after it.
            EXPECT_EQ(boxes_.Calls()[0].text.rfind(row.refusal, 0), 0u) << boxes_.Calls()[0].text;
            EXPECT_EQ(boxes_.Calls()[0].title, "Tracemill");
        }
    }
}

// When a via is in the selection, the check leaves only the via selected, so it is shown before
// the refusal.
TEST_F(ComponentMenuTest, AViaIsSelectedAndShownBeforeTheRefusal) {
    const int32_t pad = PadWithPin(100, 100, 1);
    const int32_t via = AddTestPad(300, 100);
    PadRecordAt(LayoutEntryAt(via).RecordIndex).Shape = PadShape::Via;
    AddEntryToSelection(pad);
    AddEntryToSelection(via);
    EXPECT_FALSE(CheckItemsCanBeGroupedAsComponent());
    EXPECT_EQ(LayoutEntryAt(via).Selected, kTrue);
    EXPECT_EQ(LayoutEntryAt(pad).Selected, kFalse);
}

TEST_F(ComponentMenuTest, PinNumberQuestionsAreAskedOnceForMissingAndPerOtherPadForShared) {
    struct Row {
        const char* name;
        std::vector<int16_t> pins;
        std::vector<platform::Answer> answers;
        size_t questions;
        bool accepted;
    };
    const Row rows[] = {
        {"two pads without numbers", {0, 0}, {platform::Answer::Ok}, 1, true},
        {"three pads numbered 1", {1, 1, 1}, {platform::Answer::Ok, platform::Answer::Ok}, 2, true},
        {"the first answer cancels", {1, 1, 1}, {platform::Answer::Cancel}, 1, false},
        {"numbered 1 to 3", {1, 2, 3}, {}, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTestLayout();
        ClearSelection();
        // A recorder made for each row holds only that row's queued answers and the calls the row
        // raises.
        MessageBoxRecorder boxes;
        for (platform::Answer a : row.answers) boxes.QueueAnswer(a);
        int32_t x = 100;
        // x += 100 runs before each add, so the pads stand at 200, 300 and 400.
        for (int16_t pin : row.pins) AddEntryToSelection(PadWithPin(x += 100, 100, pin));
        // In the rows shown, pads without numbers raise one question however many there are. Each
        // further pad sharing a number raises its own, and a Cancel ends the check at once.
        EXPECT_EQ(CheckItemsCanBeGroupedAsComponent(), row.accepted);
        ASSERT_EQ(boxes.Calls().size(), row.questions);
        for (const platform::MessageBoxCall& call : boxes.Calls()) {
            EXPECT_EQ(call.buttons, platform::Buttons::OkCancel);
            EXPECT_EQ(call.icon, platform::Icon::Question);
        }
    }
}

TEST_F(ComponentMenuTest, GroupingStartsThePinNumbersAgain) {
    // A stale next pin number shows that grouping sets it back to 1.
    DialogMemory().NextPinNumber = 7;
    AddEntryToSelection(PadWithPin(100, 100, 1));
    AddEntryToSelection(PadWithPin(200, 100, 2));
    GroupSelectionAsComponent();
    EXPECT_EQ(DialogMemory().NextPinNumber, 1);
    int16_t kind = 0;
    int32_t group = 0;
    ASSERT_NE(IsSingleGroupSelected(&kind, &group), kFalse);
    EXPECT_EQ(GroupOf(group).Label, "");
    EXPECT_EQ(GroupOf(group).LabelHeight, 50);
}

TEST_F(ComponentMenuTest, SavingIsRefusedForAPadConnectedToAPlane) {
    const int32_t pad = PadWithPin(100, 100, 1);
    // A plane connection on a member pad is enough to refuse the save with a warning.
    PadRecordAt(LayoutEntryAt(pad).RecordIndex).PlaneConnections = 16;
    SelectEntryTree(AddTestGroup({pad}, GroupKind::Component, "U1"));
    SaveCustomComponentCommand();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Can not save the selected component, one or more of its pads are connected to a power plane.\r\n\r\n"
              "Right click on each of these pads and select no connections.");
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
}

// Builds a two-pin component U1 with its pads 100 apart and its label at 1200,900, then selects
// it. Settle then lets each test see only the undo steps and modified flag of its own command.
class ComponentPropertiesTest : public PropertiesTest {
   protected:
    void SetUp() override {
        PropertiesTest::SetUp();
        pin1_ = PadWithPin(1000, 1000, 1);
        pin2_ = PadWithPin(1100, 1000, 2);
        component_ = AddTestGroup({pin1_, pin2_}, GroupKind::Component, "U1");
        GroupRecord& g = GroupRecordAt(LayoutEntryAt(component_).RecordIndex);
        g.LabelX = 1200;
        g.LabelY = 900;
        g.LabelHeight = 60;
        RescaleTestLayout();
        SelectEntryTree(component_);
        Settle();
    }
    int32_t pin1_ = 0, pin2_ = 0, component_ = 0;
};

// OK with the position the form shows leaves pads and label in place; only the typed name is
// stored.
TEST_F(ComponentPropertiesTest, TheShownPositionMovesNothing) {
    OnNextForm([](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Component properties");
        ExpectNoClippedText(form);
        Type(form, "GroupPartNameTextTB", "DIP2");
        PressOk(form);
    });
    ShowComponentPropertiesOfSelection();
    EXPECT_EQ(PropertiesTransfer().Cancelled, 0);
    EXPECT_EQ(PadOf(pin1_).X, 1000);
    EXPECT_EQ(GroupOf(component_).LabelX, 1200);
    EXPECT_EQ(GroupOf(component_).ComponentName, "DIP2");
    EXPECT_EQ(GroupOf(component_).LabelHeight, 60);
}

TEST_F(ComponentPropertiesTest, AnotherPositionMovesPinOneThereAndOneUndoGivesEverythingBack) {
    const std::string before = DumpLayout();
    OnNextForm([](QDialog* form) {
        Type(form, "XTB", FormatXCoord(1500));
        Type(form, "YTB", FormatYCoord(800));
        Type(form, "GroupPartIDTextTB", "U7");
        form->findChild<QCheckBox*>("GroupPartIDDisplayFlgCB")->setChecked(true);
        PressOk(form);
    });
    ShowComponentPropertiesOfSelection();
    // Typing a new position moves pin 1 there and everything else by the same offset. From
    // 1000,1000 to 1500,800 is +500,-200, so pin 2 goes from 1100 to 1600 and the label from
    // 1200,900 to 1700,700.
    EXPECT_EQ(PadOf(pin1_).X, 1500);
    EXPECT_EQ(PadOf(pin1_).Y, 800);
    EXPECT_EQ(PadOf(pin2_).X, 1600);
    // The label follows the pads and takes the form's fields.
    EXPECT_EQ(GroupOf(component_).LabelX, 1700);
    EXPECT_EQ(GroupOf(component_).LabelY, 700);
    EXPECT_EQ(GroupOf(component_).Label, "U7");
    // With GroupPartIDDisplayFlgCB ticked, the stored LabelShown is kFalse.
    EXPECT_EQ(GroupOf(component_).LabelShown, kFalse);
    EXPECT_EQ(Document().Modified, kTrue);
    // The move of pads and label is one undo step, so a single Undo restores the dumped layout
    // exactly.
    Undo();
    EXPECT_EQ(DumpLayout(), before);
}

TEST_F(ComponentPropertiesTest, AutoAssignNeedsALetterFirst) {
    // The existing R1 makes the next part ID for the letter r come out as r2.
    AddTestGroup({PadWithPin(0, 0, 1)}, GroupKind::Component, "R1");
    struct Row {
        const char* name;
        const char* typed;
        const char* expected;  // "" refused with the message
    };
    const Row rows[] = {{"a single letter", "r", "r2"}, {"digits only", "12", ""}, {"empty", "", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        boxes_.Clear();
        std::string result;
        // The field is read right after the button and before Cancel, so the result is seen
        // without anything being stored.
        OnNextForm([&row, &result](QDialog* form) {
            Type(form, "GroupPartIDTextTB", row.typed);
            form->findChild<QPushButton*>("AutoAssignPartIDBtn")->click();
            result = form->findChild<QLineEdit*>("GroupPartIDTextTB")->text().toStdString();
            PressCancel(form);
        });
        ShowComponentPropertiesOfSelection();
        if (std::string(row.expected).empty()) {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text.rfind("Can not automatically assign a Part ID.", 0), 0u);
            // On a refusal the typed text is left as it was.
            EXPECT_EQ(result, row.typed);
        } else {
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_EQ(result, row.expected);
        }
    }
}

TEST_F(ComponentPropertiesTest, NameAndPartIDAreCheckedBeforeAnythingChanges) {
    // C3 is already used, so typing c3 later raises the already-used question; the match ignores
    // case.
    AddTestGroup({PadWithPin(0, 0, 1)}, GroupKind::Component, "C3");
    // The name box, then the question cancelled, then the question confirmed.
    for (platform::Answer a : {platform::Answer::Ok, platform::Answer::Cancel, platform::Answer::Ok})
        boxes_.QueueAnswer(a);
    int closedBy = 0;
    // closedBy counts the OKs after which the form was still open; the first two are refused and
    // the third closes it.
    OnNextForm([&closedBy](QDialog* form) {
        Type(form, "GroupPartNameTextTB", "what?");
        PressOk(form);
        if (form->isVisible()) ++closedBy;
        Type(form, "GroupPartNameTextTB", "");
        Type(form, "GroupPartIDTextTB", "c3");
        PressOk(form);  // the question is cancelled: the form stays
        if (form->isVisible()) ++closedBy;
        PressOk(form);  // asked again, OK this time
    });
    ShowComponentPropertiesOfSelection();
    // Two OKs were refused: one by the invalid name, one by the cancelled question.
    EXPECT_EQ(closedBy, 2);
    ASSERT_GE(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("The component name is not valid.", 0), 0u);
    EXPECT_EQ(boxes_.Calls()[1].text,
              "The PartID \"c3\" is already being used by another component.\r\n\r\nAssign this component \"c3\" "
              "anyway?");
    EXPECT_EQ(PropertiesTransfer().Cancelled, 0);
    EXPECT_EQ(GroupOf(component_).Label, "c3");
    // A cleared name box is accepted and stores an empty name.
    EXPECT_EQ(GroupOf(component_).ComponentName, "");
}

TEST_F(ComponentPropertiesTest, OverlayNamesFollowTheNameRule) {
    const int32_t overlay = AddTestGroup({AddTestText(0, 0, "A")}, GroupKind::Overlay, "");
    struct Row {
        const char* name;
        std::string typed;
        bool valid;
    };
    // As the rows test it, a name may be up to 64 characters of letters, digits and underscores.
    const Row rows[] = {{"64 characters", std::string(64, 'a'), true},
                        {"65 characters", std::string(65, 'a'), false},
                        {"a blank", "top layer", false},
                        {"a hyphen", "top-layer", false},
                        {"letters, underscore and digits", "top_layer_2", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsOverlayNameValid(row.typed) != kFalse, row.valid);
    }
    ClearSelection();
    SelectEntryTree(overlay);
    boxes_.Clear();
    // Three OKs in a row: the empty name is refused, "bad name" is refused, and " Shield_1 " is
    // accepted with its outer blanks trimmed.
    OnNextForm([](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Overlay properties");
        ExpectNoClippedText(form);
        PressOk(form);
        Type(form, "GroupPartIDTextTB", "bad name");
        PressOk(form);
        Type(form, "GroupPartIDTextTB", " Shield_1 ");
        PressOk(form);
    });
    EditGroupProperties(overlay);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The overlay must be given a name in the \"Overlay name\" field.");
    EXPECT_EQ(boxes_.Calls()[1].text.rfind("The overlay name \"bad name\" is not valid.", 0), 0u);
    EXPECT_EQ(GroupOf(overlay).Label, "Shield_1");
}

// The lambda set as the role below captures nothing and reads the folder from here.
std::string g_customFolder;

TEST_F(ComponentMenuTest, ANewPadMadeFromThePadFormIsTheChosenPadType) {
    TempFolder folder;
    g_customFolder = folder.Path() + "/";
    // The role sends custom files to a temporary folder, so the pad made here is not written into
    // the real custom folder.
    ProgramRoles roles = TestProgramRoles();
    roles.GetCustomFilesDirectory = [] { return g_customFolder; };
    SetProgramRoles(roles);
    // The tool bar pad choice is saved here and put back at the end, since making a pad changes
    // it.
    const int32_t savedChoice = Choices().PadChoice;
    const int32_t pad = AddTestPad(100, 100);
    AddEntryToSelection(pad);
    Settle();
    int32_t chosen = 0;
    OnNextForm([&chosen](QDialog* form) {
        // The new-pad form opens modally inside the pad form's own modal loop. It is answered by a
        // second single shot, armed just before its button is clicked.
        QTimer::singleShot(0, [] {
            auto* newPad = qobject_cast<CreateNewPadFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(newPad, nullptr);
            // With a square shape and 0.077 typed, the new custom slot is expected to hold shape
            // Square and Size1 77.
            newPad->PadShapesLB()->setCurrentIndex(newPad->PadShapesLB()->findData(PadShape::Square));
            newPad->THDiameterTB()->setText("0.077");
            QTest::mouseClick(newPad->OKBtn(), Qt::LeftButton);
        });
        QTest::mouseClick(form->findChild<QPushButton*>("CreateNewPadBtn"), Qt::LeftButton);
        chosen = form->findChild<QComboBox*>("PadTypesLB")->currentData().toInt();
        PressCancel(form);
    });
    EditPadProperties(pad);
    ASSERT_NE(chosen, 0);
    // The pad form's list chooses the new pad, and the tool bar choice follows it.
    EXPECT_EQ(chosen, Choices().PadChoice);
    EXPECT_EQ(PadLibraryEntryAt(chosen).SlotType, PadSlot::Custom);
    EXPECT_EQ(PadLibraryEntryAt(chosen).Shape, PadShape::Square);
    EXPECT_EQ(PadLibraryEntryAt(chosen).Size1, 77);
    // The slot, the choice and the new-pad form's remembered values are put back, so later tests
    // start from the library as built.
    FreePadLibrarySlot(chosen);
    Choices().PadChoice = savedChoice;
    ResetNewPadDialogValues();
}

using ComponentMenuShellTest = ShellTest;

// With nothing selected only the pad manager is enabled. A pad plus another item enables grouping.
// One selected component enables rotate, flip, ungroup, save and properties, but not grouping
// again.
TEST_F(ComponentMenuShellTest, ItemsNeedOneComponentOrSeveralItemsWithAPad) {
    MainFrm& frame = Start();
    const auto enabled = [&frame](const char* name) { return frame.MenuItem(name)->isEnabled(); };
    const int32_t pad = PadWithPin(1000, 1000, 1);
    const int32_t text = AddTestText(1200, 1000, "X");
    ClearSelection();
    // The items are read only after UpdateComponentMenuItems has run for the current selection.
    UpdateComponentMenuItems();
    for (const char* name : {"ComponentRotateBody90Mnu", "ComponentFlipRightToLeftMnu", "ComponentGroupComponentMnu",
                             "ComponentSaveCustomComponentMnu", "ComponentSetComponentPropertiesMnu"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("ComponentPadManagerMnu"));
    AddEntryToSelection(pad);
    AddEntryToSelection(text);
    UpdateComponentMenuItems();
    EXPECT_TRUE(enabled("ComponentGroupComponentMnu"));
    EXPECT_FALSE(enabled("ComponentUngroupComponentMnu"));
    GroupSelectionAsComponent();
    UpdateComponentMenuItems();
    EXPECT_FALSE(enabled("ComponentGroupComponentMnu"));
    for (const char* name : {"ComponentRotateBody90Mnu", "ComponentRotateBodyAndText90Mnu", "ComponentFlipRightToLeftMnu",
                             "ComponentUngroupComponentMnu", "ComponentSaveCustomComponentMnu",
                             "ComponentSetComponentPropertiesMnu"})
        EXPECT_TRUE(enabled(name)) << name;
    // Two texts are several items but hold no pad.
    ClearSelection();
    AddEntryToSelection(AddTestText(0, 0, "A"));
    AddEntryToSelection(AddTestText(0, 100, "B"));
    UpdateComponentMenuItems();
    EXPECT_FALSE(enabled("ComponentGroupComponentMnu"));
}

TEST_F(ComponentMenuShellTest, ThePadBarsButtonMakesTheNewPadTheListsChoice) {
    Start();
    // Choosing the pad tool brings up the pad tool bar, whose new-pad button must be enabled.
    SideToolbarHandler(ToolType::Pad);
    const ToolbarControlSet& bar = ToolbarControls();
    ASSERT_TRUE(bar.CreateNewPadBtn->isEnabled());
    // The single shot is armed before the click, since the click opens the modal new-pad form and
    // returns only once it closes.
    QTimer::singleShot(0, [] {
        auto* newPad = qobject_cast<CreateNewPadFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(newPad, nullptr);
        newPad->THDiameterTB()->setText("0.079");
        QTest::mouseClick(newPad->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(bar.CreateNewPadBtn, Qt::LeftButton);
    // After the form closes, the list's chosen row is the new custom pad, and the tool bar choice
    // matches it.
    const int32_t made = bar.PadTypesLB->currentData().toInt();
    EXPECT_EQ(PadLibraryEntryAt(made).SlotType, PadSlot::Custom);
    EXPECT_EQ(PadLibraryEntryAt(made).Size1, 79);
    EXPECT_EQ(Choices().PadChoice, made);
    // The new-pad form's remembered values are reset, so later tests see its defaults.
    ResetNewPadDialogValues();
}

}  // namespace
