// The save, find, rename and information dialogs: what each refuses and what it leaves on disk.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <string>

#include "components/component_dialog_actions.h"
#include "components/component_files.h"
#include "components/dialogs/component_info_frm.h"
#include "components/dialogs/find_component_frm.h"
#include "components/dialogs/rename_component_frm.h"
#include "components/dialogs/save_component_frm.h"
#include "components_fixture.h"
#include "layout_document/file_errors.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "tests/support/board_builder.h"
#include "tests/support/no_clipped_text.h"

namespace {

// Fixture for the dialog tests: before each test the board holds one component group, labelled R1,
// whose only member is a pad at (100, 100). The group is selected, so there is something for a
// save to write.
class ComponentDialogsTest : public ComponentsTest {
   protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        const int32_t pad = AddTestPad(100, 100);
        const int32_t group = AddTestGroup({pad}, GroupKind::Component, "R1");
        // The component name lives on the group's record, reached through the entry's RecordIndex.
        // The save dialog test expects "Resistor" as the name it proposes.
        GroupRecordAt(LayoutEntryAt(group).RecordIndex).ComponentName = "Resistor";
        // Selecting the entry tree selects the group together with its pad, and that selection is
        // what SaveComponentFromDialog writes.
        SelectEntryTree(group);
    }
    // The name is appended to the folder with no separator added, so the folder string must end in
    // one. For example, "Keep" gives CustomComponentsFolder() + "Keep.p".
    std::string File(const std::string& name) const { return CustomComponentsFolder() + name + ".p"; }
};

TEST_F(ComponentDialogsTest, SaveAsksBeforeReplacingAndNoKeepsTheFile) {
    WriteFile(File("Keep"), "old contents");
    // The fake message box hands out queued answers in turn. This No answers the replace question
    // asked by the save below.
    boxes_->QueueAnswer(platform::Answer::No);
    // The blanks around the name are trimmed before the lookup: the box names "Keep", not "  Keep
    // ", and the existing file is found.
    EXPECT_FALSE(SaveComponentFromDialog("  Keep  "));
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    const platform::MessageBoxCall& box = boxes_->Calls()[0];
    EXPECT_EQ(box.text, "The component \"Keep\" already exists.  Replace it?");
    EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(box.icon, platform::Icon::Warning);
    // With No as the default button, pressing Enter on this box keeps the file.
    EXPECT_EQ(box.defaultButton, platform::Answer::No);
    EXPECT_EQ(ReadFile(File("Keep")), "old contents");

    boxes_->QueueAnswer(platform::Answer::Yes);
    EXPECT_TRUE(SaveComponentFromDialog("Keep"));
    // The second save answered Yes, so the selection was written over the old text.
    EXPECT_NE(ReadFile(File("Keep")), "old contents");
    // Only one name is listed, so the replacing save wrote the same file rather than a second one
    // beside it.
    EXPECT_EQ(CustomComponentNames(), std::vector<std::string>{"Keep"});
}

TEST_F(ComponentDialogsTest, FailedSaveKeepsTheOldFileWhole) {
    WriteFile(File("Keep"), "old contents");
    boxes_->QueueAnswer(platform::Answer::Yes);
    // The save runs under a size limit of 8, so its write fails part way through. The lambda turns
    // the dialog's bool into 1 or 0 for the helper.
    EXPECT_FALSE(WriteWithFileSizeLimit(8, [] { return SaveComponentFromDialog("Keep") ? 1 : 0; }));
    EXPECT_EQ(ReadFile(File("Keep")), "old contents");
    // There are two boxes: the replace question answered Yes, then the write error for the same
    // path.
    ASSERT_EQ(boxes_->Calls().size(), 2u);
    EXPECT_EQ(boxes_->Calls()[1].text, GetFileErrorMessage(FileError::WriteFailed, File("Keep")));
}

// A folder standing at the component's path can't be opened as the file: the open failure with its
// note on user rights, and the folder left alone.
TEST_F(ComponentDialogsTest, FolderAtTheComponentsPathIsAnOpenFailureWithTheRightsNote) {
    // A directory now occupies the exact path a save of "Taken" would write to.
    std::filesystem::create_directories(File("Taken"));
    boxes_->QueueAnswer(platform::Answer::Yes);  // in case the folder counts as an existing file
    EXPECT_FALSE(SaveComponentFromDialog("Taken"));
    const auto& calls = boxes_->Calls();
    // The open error is the second-to-last box and the rights note is the last one. At least two
    // boxes are needed; a replace question may come before them.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].text, GetFileErrorMessage(FileError::CannotOpen, File("Taken")));
    EXPECT_NE(calls.back().text.find("\"User rights\""), std::string::npos);
    // The folder is still a folder, so the failed save neither removed it nor replaced it.
    EXPECT_TRUE(std::filesystem::is_directory(File("Taken")));
}

TEST_F(ComponentDialogsTest, SaveRefusesEmptyAndInvalidNames) {
    // The three names are all blanks (empty once trimmed), 62 characters (one over the 61 the name
    // rule allows) and one holding an asterisk.
    for (const std::string& name : {std::string("   "), std::string(62, 'x'), std::string("a*b")}) {
        SCOPED_TRACE(name);
        // Clearing between names lets each name be checked for exactly one warning box.
        boxes_->Clear();
        EXPECT_FALSE(SaveComponentFromDialog(name));
        ASSERT_EQ(boxes_->Calls().size(), 1u);
        EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::Warning);
    }
    // After the loop the recorded box is the one for "a*b", the last name tried.
    EXPECT_EQ(boxes_->Calls()[0].text, InvalidComponentNameText());
    // None of the refused names left a component file behind.
    EXPECT_TRUE(ListCustomComponentsForSaving().empty());
}

TEST_F(ComponentDialogsTest, RenameNeverReplacesAnotherFile) {
    WriteFile(File("abc"), "abc");
    WriteFile(File("ABC"), "ABC");
    WriteFile(File("other"), "other");
    // Source 1 names the custom components folder that the files above are written to.
    SmallDialogs().RenameSource = 1;
    // box is a piece of text the single box must contain; nullptr means the boxes of that case are
    // not checked.
    struct Case {
        const char* name;
        std::string from, to;
        bool renamed;
        const char* box;
    };
    // Tracing the table: "abc" to "ABC" is refused as "exists" because a file of that name in
    // another letter case is there. "other" to "other" succeeds, and "other" to "OTHER" renames
    // the file, so other.p ends up as OTHER.p.
    for (const Case& c : std::vector<Case>{
             {"empty", "abc", "  ", false, "No name given.  Enter a new name in the \"To\" field."},
             {"too long", "abc", std::string(62, 'y'), false, nullptr},
             {"name of another component", "abc", "other", false, "exists"},
             {"other letter case of another file", "abc", "ABC", false, "exists"},
             {"same name", "other", "other", true, nullptr},
             {"other letter case", "other", "OTHER", true, nullptr}}) {
        SCOPED_TRACE(c.name);
        boxes_->Clear();
        SmallDialogs().RenameName = c.from;
        // Cancelled starts at -1 so that the check below shows the rename itself set it to 0.
        SmallDialogs().Cancelled = -1;
        EXPECT_EQ(RenameComponentFromDialog(c.to), c.renamed);
        if (c.renamed) {
            // After a successful rename, a rename form built fresh is shown and checked for text
            // that does not fit.
            RenameComponentFrm form;
            form.show();
            ExpectNoClippedText(&form);
        }
        if (c.box != nullptr) {
            ASSERT_EQ(boxes_->Calls().size(), 1u);
            EXPECT_NE(boxes_->Calls()[0].text.find(c.box), std::string::npos) << boxes_->Calls()[0].text;
        }
        if (c.renamed) {
            EXPECT_EQ(SmallDialogs().Cancelled, 0);
        }
    }
    // Every refusal left abc.p and ABC.P with their own contents.
    EXPECT_EQ(ReadFile(File("abc")), "abc");
    EXPECT_EQ(ReadFile(File("ABC")), "ABC");
    // OTHER.p holds the text "other": the same file was renamed, not copied.
    EXPECT_EQ(ReadFile(File("OTHER")), "other");
    EXPECT_FALSE(std::filesystem::exists(File("other")));
}

TEST_F(ComponentDialogsTest, FindDialogNeedsATextAndTrimsIt) {
    // The caption set in SmallDialogs becomes the dialog's window title.
    SmallDialogs().FindCaption = "Find component in list";
    SmallDialogs().FindText = "";
    FindComponentFrm dialog;
    dialog.show();
    ExpectNoClippedText(&dialog);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Find component in list");
    EXPECT_FALSE(dialog.FindBtn()->isEnabled());
    // Blanks alone leave Find disabled, because the text is judged after trimming.
    QTest::keyClicks(dialog.FindTB(), "   ");
    EXPECT_FALSE(dialog.FindBtn()->isEnabled());
    // keyClicks appends to the blanks already typed, so the box holds "   dip 8 ". Only "dip 8" is
    // stored.
    QTest::keyClicks(dialog.FindTB(), "dip 8 ");
    ASSERT_TRUE(dialog.FindBtn()->isEnabled());
    dialog.FindBtn()->click();
    EXPECT_EQ(SmallDialogs().FindText, "dip 8");
    EXPECT_EQ(SmallDialogs().Cancelled, 0);
}

TEST_F(ComponentDialogsTest, SaveDialogProposesTheComponentAndTakesAListedName) {
    // Two .p files and a .txt are written. Only the .p files are listed, sorted by code unit, so
    // "Alpha" ('A' is 0x41) comes before "beta" ('b' is 0x62).
    WriteFile(File("beta"), "");
    WriteFile(File("Alpha"), "");
    WriteFile(CustomComponentsFolder() + "notes.txt", "");
    SaveComponentFrm dialog;
    // The constructor proposes the selected group's component name and fills the list before the
    // dialog is shown.
    EXPECT_EQ(dialog.FilenameTB()->text().toStdString(), "Resistor");
    ASSERT_EQ(dialog.ComponentsLB()->count(), 2);
    EXPECT_EQ(dialog.ComponentsLB()->item(0)->text().toStdString(), "Alpha");
    dialog.show();
    ExpectNoClippedText(&dialog);
    // Clicking the centre of row 1 ("beta") copies that name into the filename box.
    const QRect row = dialog.ComponentsLB()->visualItemRect(dialog.ComponentsLB()->item(1));
    QTest::mouseClick(dialog.ComponentsLB()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(dialog.FilenameTB()->text().toStdString(), "beta");
}

TEST_F(ComponentDialogsTest, InformationDialogShowsTheCustomFolderWithoutItsLastSlash) {
    ComponentInfoFrm dialog;
    dialog.show();
    ExpectNoClippedText(&dialog);
    const QLabel* folder = dialog.findChild<QLabel*>("TracemillDirectoryTxt");
    ASSERT_NE(folder, nullptr);
    // CustomFolder() ends in a separator; dropping the last character gives the text the label
    // shows.
    std::string expected = CustomFolder();
    expected.pop_back();
    EXPECT_EQ(folder->text().toStdString(), expected);
}

}  // namespace
