// The rename and page size dialogs under QTest: their refusals, the trimmed name, the button that
// stands for each code, and no clipped text.
#include <gtest/gtest.h>

#include <QTest>

#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/sheet_dialogs.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/no_clipped_text.h"

namespace wiremill {
namespace {

// The sheets "Main" and "Other" exist so that the rename dialog, opened on "Main", has a taken
// name to refuse.
TEST(SheetDialogs, RenameRefusesEmptyLongAndTakenNamesAndTrimsBlanks) {
    InitLayoutTable();
    InitSheetBank();
    AddNewSheet("Main");
    AddNewSheet("Other");
    SwitchToSheet("Main");
    RenameSheetFrm dialog("Main");
    dialog.show();
    ExpectNoClippedText(&dialog);
    MessageBoxRecorder boxes;
    const struct {
        const char* typed;
        const char* refusal;
    } refused[] = {{"   ", "Can not rename the sheet.  Enter a new name in the \"To\" field."},
                   {"0123456789012345678901234567890", "Can not rename the sheet.  The sheet name is too long."},
                   {"Other", "Can not rename the sheet.  That name is already used."}};
    // The three refusals are blanks only, 31 characters, and the other sheet's name. Each must
    // raise exactly one message box with its own text and leave the dialog open for another try.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        // Boxes from the previous entry are dropped, so the count of one belongs to this click
        // alone.
        boxes.Clear();
        dialog.SheetNameTB()->setText(r.typed);
        QTest::mouseClick(dialog.RenameBtn(), Qt::LeftButton);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, r.refusal);
        EXPECT_TRUE(dialog.isVisible());
    }
    // The blanks are trimmed to "other", and the test expects it to be accepted while "Other"
    // exists, so a difference of case alone is not a taken name.
    dialog.SheetNameTB()->setText("  other  ");
    QTest::mouseClick(dialog.RenameBtn(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.NewName(), "other");
}

TEST(SheetDialogs, PageSizeSelectsTheButtonOfItsCode) {
    const struct {
        int16_t code;
        int button;
    } cases[] = {{1, 0}, {7, 1}, {3, 3}, {0, 0}, {9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        PageSizeFrm dialog(c.code);
        dialog.show();
        ExpectNoClippedText(&dialog);
        EXPECT_TRUE(dialog.PageSizeRB(c.button)->isChecked());
        QTest::mouseClick(dialog.OKBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.Code(), c.code >= 1 && c.code <= 7 ? c.code : 1);
    }
    PageSizeFrm dialog(1);
    dialog.show();
    // Checking another button by hand changes the code OK reports: button 5 gives code 5.
    dialog.PageSizeRB(5)->setChecked(true);
    QTest::mouseClick(dialog.OKBtn(), Qt::LeftButton);
    EXPECT_EQ(dialog.Code(), 5);
}

}  // namespace
}  // namespace wiremill
