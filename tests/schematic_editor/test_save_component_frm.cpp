// Saving the selection as a custom component or symbol: the dialog's list of saved names, the names it
// refuses, the replace question, a write that fails, and the file it writes read back.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "components/component_files.h"
#include "layout_document/program_roles.h"
#include "schematic_document/component_files.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/save_component_frm.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_roles.h"

namespace wiremill {
namespace {

using namespace sheet_builder;

// The lambda given to GetCustomFilesDirectory captures nothing, so the temp folder's path reaches
// it through this global; SetUp sets it before the roles are installed.
std::string g_customFolder;

class SaveComponentDialog : public ::testing::Test {
   protected:
    // Each test starts from an empty sheet holding one selected component (a rect body and one
    // pin), which is what the dialog saves.
    void SetUp() override {
        ResetTestSheet();
        g_customFolder = folder_.Path() + "/";
        ProgramRoles roles = Roles();
        roles.GetCustomFilesDirectory = [] { return g_customFolder; };
        SetProgramRoles(roles);
        const int32_t body = AddTestRect(0, 0, 400, 200);
        const int32_t pin = AddTestPin(-100, 100, 1, "A", 1);
        SelectEntryWithGroup(AddTestGroup({body, pin}, SchematicGroupKind::Component, "amp", "U1"));
    }
    // Restores the default save source, reloads the component lists and installs the test roles
    // again, so later tests do not see this test's temp folder.
    void TearDown() override {
        SaveSource() = ComponentSource::CustomComponents;
        InitComponentLists();
        InstallTestProgramRoles();
    }

    // Types the name and presses Save; true when the dialog closed.
    static bool Save(SaveComponentFrm& form, const std::string& name) {
        form.FilenameTB()->setText(QString::fromStdString(name));
        form.SaveBtn()->click();
        // result() is Accepted only when the dialog closed with accept; a refused name leaves it
        // open and not Accepted.
        return form.result() == QDialog::Accepted;
    }
    std::string File(const char* folder, const std::string& name) const {
        return folder_.File(std::string(folder) + "/" + name);
    }

    TempFolder folder_;
    // Records each message box the dialog asks for and answers it with queued replies, so the
    // tests can read the texts and choose Yes or No.
    MessageBoxRecorder boxes_;
};

TEST_F(SaveComponentDialog, RefusesEmptyAndInvalidNamesAndSavesATrimmedOne) {
    SaveSource() = ComponentSource::CustomComponents;
    SaveComponentFrm form;
    EXPECT_EQ(form.windowTitle(), "Save custom component");
    ExpectNoClippedText(&form);
    struct Case {
        const char* name;
        std::string typed;
        const char* message;
    };
    // Spaces alone count as no name, since the name is trimmed first; 62 characters is one past
    // the limit the message gives; "?" is one of the listed characters.
    const Case refused[] = {
        {"empty", "   ", "No name given.  Enter a name in the \"Name\" field."},
        {"slash", "a/b",
         "The name is not valid.  Names can not be longer than 61 characters and can not include these "
         "characters:\r\n\r\n       / \\ : * ? \" < > |"},
        {"62 characters", std::string(62, 'x'), nullptr},
        {"question mark", "what?", nullptr},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        EXPECT_FALSE(Save(form, c.typed));
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
        if (c.message != nullptr) {
            EXPECT_EQ(boxes_.Calls()[0].text, c.message);
        } else {
            // rfind with a start position of 0 can match only at the front, so this checks that
            // the text begins with the prefix.
            EXPECT_EQ(boxes_.Calls()[0].text.rfind("The name is not valid.", 0), 0u);
        }
    }
    // No refused name may leave a file behind in the custom components folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.File("SchComponents_Custom")));

    boxes_.Clear();
    // The name is trimmed before it is used: "  amp  " is saved as amp.s.
    EXPECT_TRUE(Save(form, "  amp  "));
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_TRUE(std::filesystem::exists(File("SchComponents_Custom", "amp.s")));
    // The custom list knows the new name, and the file reads back as the component with its pin.
    EXPECT_EQ(ComponentNames(ComponentSource::CustomComponents), std::vector<std::string>{"amp"});
    EXPECT_EQ(ReadComponentFileIntoTempList(File("SchComponents_Custom", "amp.s")), 0);
    // Three entries come back from the file: the group, its body and its pin.
    EXPECT_EQ(TempComponentCount(), 3);
    // The temp list is cleared so the read-back does not leak into later tests.
    ClearTempComponentList();
}

TEST_F(SaveComponentDialog, AnExistingNameAsksBeforeReplacing) {
    // The symbol source saves to SchSymbols_Custom, and the dialog's title and messages say
    // "symbol".
    SaveSource() = ComponentSource::CustomSymbols;
    const std::string path = File("SchSymbols_Custom", "gnd.s");
    {
        SaveComponentFrm first;
        ASSERT_TRUE(Save(first, "gnd"));
    }
    // Cutting the file to 7 bytes marks it: the size shows afterwards whether a later save rewrote
    // it.
    std::filesystem::resize_file(path, 7);

    SaveComponentFrm form;
    EXPECT_EQ(form.windowTitle(), "Save custom symbol");
    ASSERT_EQ(form.ComponentsLB()->count(), 1);
    EXPECT_EQ(form.ComponentsLB()->item(0)->text(), "gnd");
    // A click on a listed name copies it into the name box.
    Q_EMIT form.ComponentsLB()->itemClicked(form.ComponentsLB()->item(0));
    EXPECT_EQ(form.FilenameTB()->text(), "gnd");

    boxes_.Clear();
    // No keeps the old file (still 7 bytes) and keeps the dialog open.
    boxes_.QueueAnswer(platform::Answer::No);
    form.SaveBtn()->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const platform::MessageBoxCall& ask = boxes_.Calls()[0];
    EXPECT_EQ(ask.text, "The symbol \"gnd\" already exists.  Replace it?");
    EXPECT_EQ(ask.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(ask.icon, platform::Icon::Warning);
    EXPECT_EQ(ask.defaultButton, platform::Answer::No);
    EXPECT_EQ(std::filesystem::file_size(path), 7u);

    // Yes lets the save go through: the dialog accepts and the file grows back to a full
    // component.
    boxes_.QueueAnswer(platform::Answer::Yes);
    form.SaveBtn()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_GT(std::filesystem::file_size(path), 7u);
}

TEST_F(SaveComponentDialog, AWriteThatFailsKeepsTheDialogOpen) {
    SaveComponentFrm form;
    // A folder where the file would go: the write cannot replace it.
    std::filesystem::create_directory(File("SchComponents_Custom", "held.s"));
    EXPECT_FALSE(Save(form, "held"));
    ASSERT_FALSE(boxes_.Calls().empty());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The failed save must leave the directory as it was.
    EXPECT_TRUE(std::filesystem::is_directory(File("SchComponents_Custom", "held.s")));
}

}  // namespace
}  // namespace wiremill
