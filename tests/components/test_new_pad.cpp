// The new-pad dialog and the pad manager: the checks of a new pad with their messages, the file
// written after each change, and the two forms on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <string>

#include "components/component_dialog_actions.h"
#include "components/dialogs/create_new_pad_frm.h"
#include "components/dialogs/pad_manager_frm.h"
#include "components/new_pad.h"
#include "components/pad_library.h"
#include "components/pad_manager.h"
#include "components_fixture.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/program_roles.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/test_roles.h"

namespace {

// Holds the last index passed to the SetPadChoice role installed in SetUp, so tests can check
// which pad the program was told to select; SetUp zeroes it before every test.
int32_t g_padChoice = 0;

// Fixture for the new-pad tests. It saves the display units and copper layer count and puts them
// back in TearDown, because tests change both. It resets the remembered dialog values and the pad
// manager state before and after each test, so one test's choices never reach the next.
class NewPadTest : public ComponentsTest {
   protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        ResetNewPadDialogValues();
        ResetPadManagerState();
        savedUnits_ = Settings().DisplayUnits;
        savedLayers_ = Board().CopperLayers;
        g_padChoice = 0;
        // Copies the current roles and replaces only SetPadChoice before installing the copy;
        // TearDown reinstalls the standard test roles after the base teardown so this lambda does
        // not stay active.
        ProgramRoles roles = Roles();
        roles.SetPadChoice = [](int32_t index) { g_padChoice = index; };
        SetProgramRoles(roles);
    }
    void TearDown() override {
        Settings().DisplayUnits = savedUnits_;
        Board().CopperLayers = savedLayers_;
        ResetNewPadDialogValues();
        ResetPadManagerState();
        ComponentsTest::TearDown();
        InstallTestProgramRoles();
    }
    // Returns the whole contents of the custom pads file, not its path, so tests can search it for
    // the exact line a pad was written as.
    std::string PadsFile() const { return ReadFile(CustomFolder() + "PCBPads_Custom.cfg"); }
    int16_t savedUnits_ = 0;
    int16_t savedLayers_ = 2;
};

// Builds the fields of a round through-hole pad with the diameter as typed text; with DisplayUnits
// 0 the text is in inches, so "0.045" becomes a 45-mil pad, and the default drill 350 is the
// 35-mil drill named in the rows below.
NewPadFields Round(const std::string& diameter, int32_t drill = 350) {
    NewPadFields f;
    f.Shape = PadShape::Round;
    f.Drill = drill;
    f.ThDiameter = diameter;
    return f;
}

// Every refusal message starts with this prefix and blank line, and the row's own message is
// appended after it.
const std::string kCannot = "Can not create the new pad.\r\n\r\n";

TEST_F(NewPadTest, OkChecksTheFieldsInOrderWithTheirMessages) {
    NewPadFields smtWide;
    smtWide.Shape = PadShape::SmtRect;
    smtWide.SmtWidth = "0.030";
    smtWide.SmtHeight = "0.020";
    smtWide.Layer = 10;
    NewPadFields smtBadHeight = smtWide;
    smtBadHeight.SmtHeight = "x";
    NewPadFields bgaMm;
    bgaMm.Shape = PadShape::SmtRound;
    bgaMm.BgaDiameter = "0.2";
    bgaMm.Layer = 20;
    NewPadFields bgaMmSmall = bgaMm;
    bgaMmSmall.BgaDiameter = "0.19";
    struct Row {
        const char* name;
        int16_t units;
        NewPadFields fields;
        const char* message;  // "" when the pad is created
    };
    // Row notes: 0.2 mm is accepted and 0.19 mm refused because they round to 8 and 7 mils. 45
    // mils on the 35-mil drill passes and 44 does not. smtBadHeight is also wider than high, yet
    // its message is about the height, so the height is parsed before the width is compared with
    // it. 56 mils on drill 350 matches built-in slot 16, so that pad is refused as a library pad.
    const Row rows[] = {
        {"0.2 mm is 8 mils", 1, bgaMm, ""},
        {"0.19 mm is 7 mils", 1, bgaMmSmall, "The value set in the \"Pad diameter\" field is not valid."},
        {"45 mils on the 35-mil drill", 0, Round("0.045"), ""},
        {"44 mils on the 35-mil drill", 0, Round("0.044"),
         "The \"Pad diameter\" is too small for the selected hole size."},
        {"wide SMT pad", 0, smtWide,
         "The pad's width can not be greater than its height.  Define the pad vertically,\r\nthen rotate the pad "
         "after inserting it into the PCB layout."},
        {"SMT height first", 0, smtBadHeight, "The value set in the \"Pad height\" field is not valid."},
        {"built-in round 56", 0, Round("0.056"), "A \"library\" pad with these dimensions already exists."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings().DisplayUnits = row.units;
        // Clears the recorded message boxes so each row counts only its own calls.
        boxes_->Clear();
        int32_t index = 0;
        const bool created = CreateNewPadFromFields(row.fields, &index);
        // An empty message means the row expects the pad to be created silently in a Custom slot
        // and chosen in the program.
        if (std::string(row.message).empty()) {
            EXPECT_TRUE(created);
            EXPECT_EQ(PadLibraryEntryAt(index).SlotType, PadSlot::Custom);
            EXPECT_EQ(g_padChoice, index);
            EXPECT_TRUE(boxes_->Calls().empty());
        } else {
            EXPECT_FALSE(created);
            ASSERT_EQ(boxes_->Calls().size(), 1u);
            EXPECT_EQ(boxes_->Calls()[0].text, kCannot + row.message);
            EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::Warning);
        }
    }
    // The wide SMT pad is refused, but it can be previewed.
    PadPreviewPad pad;
    // GetPadFromDialogFields converts without the width-versus-height rule: "0.030" and "0.020"
    // inches become 30 and 20 mils.
    EXPECT_TRUE(GetPadFromDialogFields(smtWide, &pad));
    EXPECT_EQ(pad.Size1, 30);
    EXPECT_EQ(pad.Size2, 20);
}

TEST_F(NewPadTest, ARoundPadIsCustomOnceAndThenFoundInTheLibrary) {
    int32_t index = 0;
    ASSERT_TRUE(CreateNewPadFromFields(Round("0.057"), &index));
    // The 107 built-in pads fill slots 1 to 107, so the first custom pad gets 108.
    EXPECT_EQ(index, 108);
    // The fields of each line are slot type (2 for custom), favourite flag, shape (2 is round),
    // size1, size2, drill and layer (100 for through-hole).
    EXPECT_NE(PadsFile().find(" 2  0  2  57  57  350  100 \r\n"), std::string::npos);
    // The second attempt finds the pad it just made, so the message names a "custom" pad rather
    // than a "library" one.
    EXPECT_FALSE(CreateNewPadFromFields(Round("0.057"), &index));
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].text, kCannot + "A \"custom\" pad with these dimensions already exists.");
    // Remembered for the next opening: the shape, drill and diameter of the pad made.
    EXPECT_EQ(NewPadValues().Shape, PadShape::Round);
    // The diameter is remembered as the number of mils, 57, not as the typed text.
    EXPECT_EQ(NewPadValues().ThDiameter, 57);
    EXPECT_EQ(NewPadValues().Drill, 350);
}

TEST_F(NewPadTest, AFailedSaveIsReportedAndThePadStays) {
    int32_t index = 0;
    // The lambda runs with a file size limit of 8, so writing the pads file fails with "File too
    // large". Creation still returns true, so the wrapper returns 1.
    EXPECT_EQ(WriteWithFileSizeLimit(8, [&] { return CreateNewPadFromFields(Round("0.057"), &index) ? 1 : 0; }), 1);
    EXPECT_EQ(PadLibraryEntryAt(index).SlotType, PadSlot::Custom);
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    // The rfind at position 0 checks only that the message starts with this text; anything after
    // it is not compared.
    EXPECT_EQ(boxes_->Calls()[0].text.rfind("Failed to save the new pad in the \"Custom pad\" library file.\r\n\r\n"
                                            "The file \"" + CustomPadsFilePath() + "\" can not be written: File too large.\r\n\r\n",
                                            0),
              0u);
    EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::None);
}

TEST_F(NewPadTest, TheDialogShowsTheControlsOfTheShapeAndRemembersTheValues) {
    // Display units 1 makes the dialog show millimetres.
    Settings().DisplayUnits = 1;
    {
        // The inner scope destroys this dialog before the second one is built, so the second sees
        // only the values that were remembered.
        CreateNewPadFrm dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Create a new pad");
        EXPECT_EQ(dialog.PadShapesLB()->currentData().toInt(), PadShape::Round);
        // The drill list has 22 sizes and starts on the 0.89 mm entry, which is shown with its
        // hole tolerance.
        EXPECT_EQ(dialog.DrillSizeLB()->count(), 22);
        EXPECT_EQ(dialog.DrillSizeLB()->currentText(), " 0.89mm   (hole tolerance +/-0.10)");
        EXPECT_EQ(dialog.findChild<QLabel*>("THDiameterTxt")->text(), "Pad diameter (mm):");
        EXPECT_TRUE(dialog.DrillSizeLB()->isVisible());
        EXPECT_FALSE(dialog.LayerRB(0)->isVisible());
        ExpectNoClippedText(&dialog);

        // Choosing the SMT round shape hides the drill list and its label and shows the layer
        // buttons and the BGA diameter box, with layer 0 checked.
        dialog.PadShapesLB()->setCurrentIndex(dialog.PadShapesLB()->findData(PadShape::SmtRound));
        EXPECT_FALSE(dialog.DrillSizeLB()->isVisible());
        EXPECT_FALSE(dialog.findChild<QLabel*>("DrillSizeTxt")->isVisible());
        EXPECT_TRUE(dialog.LayerRB(0)->isVisible());
        EXPECT_TRUE(dialog.BGADiameterTB()->isVisible());
        EXPECT_TRUE(dialog.LayerRB(0)->isChecked());
        EXPECT_FALSE(dialog.PreviewShowsInvalidSize());
        // 0.19 mm rounds to 7 mils, under the 8-mil SMT minimum, so the preview marks the size
        // invalid; 0.60 mm clears the mark.
        dialog.BGADiameterTB()->setText("0.19");
        EXPECT_TRUE(dialog.PreviewShowsInvalidSize());
        dialog.BGADiameterTB()->setText("0.60");
        EXPECT_FALSE(dialog.PreviewShowsInvalidSize());
        // The second layer button stores layer 20, the layer that pad descriptions call the bottom
        // surface.
        QTest::mouseClick(dialog.LayerRB(1), Qt::LeftButton);
        QTest::mouseClick(dialog.OKBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(SmallDialogs().Cancelled, 0);
        const PadLibraryEntry& made = PadLibraryEntryAt(dialog.CreatedPad());
        EXPECT_EQ(made.Shape, PadShape::SmtRound);
        EXPECT_EQ(made.Drill, 0);
        EXPECT_EQ(made.Layer, 20);
        // 0.60 mm is 23.6 mils, which rounds to 24.
        EXPECT_EQ(made.Size1, 24);
    }
    CreateNewPadFrm again;
    EXPECT_EQ(again.PadShapesLB()->currentData().toInt(), PadShape::SmtRound);
    // The reopened box shows "0.61" because 24 mils is 0.6096 mm: the stored value is the mils,
    // not the text the user typed.
    EXPECT_EQ(again.BGADiameterTB()->text(), "0.61");
    EXPECT_TRUE(again.LayerRB(1)->isChecked());
}

TEST_F(NewPadTest, PadManagerListsSmallDrillsOnlyOnBoardsOfMoreThanTwoLayers) {
    int32_t current = -1;
    Board().CopperLayers = 2;
    // With two copper layers the first row is not slot 1, the 26-mil via on the small drill, and
    // the first row's text begins with the two-space indent of a pad row.
    std::vector<PadListRow> rows = PadManagerRows(PadManagerView::Library, &current);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows[0].ItemData, 1);
    EXPECT_EQ(rows[0].Text.rfind("  ", 0), 0u);
    Board().CopperLayers = 4;
    rows = PadManagerRows(PadManagerView::Library, &current);
    EXPECT_EQ(rows[0].ItemData, 1);
    // No selection is set, so the current row stays -1.
    EXPECT_EQ(current, -1);
}

TEST_F(NewPadTest, FavouritesAreWrittenWhenAddedAndWhenRemoved) {
    // The first add shows an information box and makes 16 the favourites selection. Adding the
    // same pad again gives a warning that quotes its inch description.
    AddPadToFavourites(16);
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::Information);
    EXPECT_EQ(PadManager().FavouriteSelection, 16);
    AddPadToFavourites(16);
    ASSERT_EQ(boxes_->Calls().size(), 2u);
    EXPECT_EQ(boxes_->Calls()[1].icon, platform::Icon::Warning);
    EXPECT_EQ(boxes_->Calls()[1].text, "The pad:\r\n\r\n    " + GetPadDescription(16, 0, 0) +
                                           "\r\n\r\nis already included in your favorites list.");
    // A favourite built-in pad is written with slot type 1 and favourite flag -1.
    EXPECT_NE(PadsFile().find(" 1 -1  2  56  56  350  100 "), std::string::npos);

    RemovePadFromFavourites(16);
    EXPECT_EQ(PadsFile().find(" 1 -1 "), std::string::npos);
    // The file read again (a restart) does not bring the favourite back.
    BuildPadLibrary();
    EXPECT_EQ(ReadCustomPadsFile(), 0);
    EXPECT_EQ(PadLibraryEntryAt(16).Favourite, 0);
}

TEST_F(NewPadTest, DeletingACustomPadAsksWithCancelAsTheDefault) {
    int32_t index = 0;
    ASSERT_TRUE(CreateNewPadFromFields(Round("0.057"), &index));
    // The fake answers the confirmation box with Cancel, so nothing is deleted and the slot stays
    // Custom.
    boxes_->QueueAnswer(platform::Answer::Cancel);
    EXPECT_FALSE(DeleteCustomPad(index));
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(boxes_->Calls()[0].defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::Question);
    EXPECT_EQ(PadLibraryEntryAt(index).SlotType, PadSlot::Custom);
    boxes_->QueueAnswer(platform::Answer::Ok);
    // Answering Ok frees the slot and removes the pad's line from the file.
    EXPECT_TRUE(DeleteCustomPad(index));
    EXPECT_EQ(PadLibraryEntryAt(index).SlotType, PadSlot::Free);
    EXPECT_EQ(PadsFile().find(" 2  0  2  57 "), std::string::npos);
}

TEST_F(NewPadTest, PadManagerFormFollowsTheViewAndItsSelection) {
    int32_t custom = 0;
    ASSERT_TRUE(CreateNewPadFromFields(Round("0.057"), &custom));
    // The view and selection are set before the form is built, so it opens on the custom view with
    // that pad on row 0, the only custom pad.
    PadManager().View = PadManagerView::Custom;
    PadManager().CustomSelection = custom;
    {
        PadManagerFrm dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Pad manager");
        EXPECT_TRUE(dialog.PadLibraryTypeRB(1)->isChecked());
        EXPECT_FALSE(dialog.Button(1)->isVisible());
        EXPECT_EQ(dialog.Button(3)->text(), "Delete custom pad");
        ASSERT_EQ(dialog.PadTypesLB()->currentRow(), 0);
        EXPECT_TRUE(dialog.Button(2)->isEnabled());
        ExpectNoClippedText(&dialog);

        // Deleting the stored selection leaves no current row and the buttons disabled.
        boxes_->QueueAnswer(platform::Answer::Ok);
        // The delete click shows a confirmation box, so an Ok answer is queued before the click.
        QTest::mouseClick(dialog.Button(3), Qt::LeftButton);
        EXPECT_EQ(dialog.PadTypesLB()->currentRow(), -1);
        EXPECT_FALSE(dialog.Button(2)->isEnabled());
        EXPECT_FALSE(dialog.Button(3)->isEnabled());

        // Creating a pad from the favourites view switches to the custom view with the pad current.
        QTest::mouseClick(dialog.PadLibraryTypeRB(2), Qt::LeftButton);
        EXPECT_EQ(PadManager().View, PadManagerView::Favourites);
        EXPECT_EQ(dialog.Button(1)->text(), "Remove from favorites");
        // The Create button opens a modal CreateNewPadFrm whose event loop blocks the click. This
        // zero-delay timer runs inside that loop, fills in the diameter and presses OK. A failed
        // ASSERT here leaves only the lambda.
        QTimer::singleShot(0, [] {
            auto* form = qobject_cast<CreateNewPadFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->THDiameterTB()->setText("0.058");
            QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.CreateNewPadBtn(), Qt::LeftButton);
        EXPECT_TRUE(dialog.PadLibraryTypeRB(1)->isChecked());
        EXPECT_EQ(PadManager().View, PadManagerView::Custom);
        ASSERT_GE(dialog.PadTypesLB()->currentRow(), 0);
        // The row's UserRole data holds the library index of the pad.
        const int32_t made = dialog.PadTypesLB()->currentItem()->data(Qt::UserRole).toInt();
        EXPECT_EQ(PadLibraryEntryAt(made).Size1, 58);
        EXPECT_EQ(g_padChoice, made);
        EXPECT_EQ(PadManager().CustomSelection, made);

        // The view and row chosen here are kept in the pad manager state, so the next form opens
        // on the library view with row 3 selected.
        QTest::mouseClick(dialog.PadLibraryTypeRB(0), Qt::LeftButton);
        dialog.PadTypesLB()->setCurrentRow(3);
    }
    PadManagerFrm again;
    EXPECT_TRUE(again.PadLibraryTypeRB(0)->isChecked());
    EXPECT_EQ(again.PadTypesLB()->currentRow(), 3);
}

}  // namespace
