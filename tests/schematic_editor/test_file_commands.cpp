// The File menu's commands: New with the page size (cancelled, the same size, another size kept in
// the settings), Open of a damaged file then Cancel, a vanished file, Save As over an existing file,
// a missing recent file, Page size on one sheet, and the netlist check through its report dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>

#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/program_roles.h"
#include "layout_document/save_command.h"
#include "platform/app_identity.h"
#include "platform/file_dialogs.h"
#include "platform/settings_store.h"
#include "schematic_document/item_text.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_editor/file_commands.h"
#include "schematic_editor/report_net_error_frm.h"
#include "schematic_editor/sheet_dialogs.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"
#include "modal_answer.h"

namespace wiremill {
namespace {

using namespace sheet_builder;
using namespace schematic_fixture;

// Answers the page-size dialog: -1 cancels, else presses the button of that index and OK.
void AnswerPageSize(int button) {
    // Each test calls this before the command that opens the dialog, so the callback runs after
    // this function has returned; that is why it captures button by value.
    AnswerModal<PageSizeFrm>([button](PageSizeFrm* dialog) {
        if (button < 0) {
            dialog->CancelBtn()->click();
            return;
        }
        dialog->PageSizeRB(button)->setChecked(true);
        dialog->OKBtn()->click();
    });
}

// The files the dialog lists as choosable in the folder, once it has read the folder.
std::vector<std::string> ListedFiles(QFileDialog* dialog, const std::string& folder) {
    // Only Qt's own widget dialog has a QFileSystemModel child. Without one, the list comes back
    // empty and the test's comparison fails instead of crashing.
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (model == nullptr) return {};
    // The model reads the folder in the background, so its rows appear only while events are
    // processed. The loop below polls for up to 5 seconds.
    dialog->setDirectory(QString::fromStdString(folder));
    std::vector<std::string> files;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QModelIndex root = model->index(QString::fromStdString(folder));
        // Each pass rebuilds the list from the current rows, so a file is not counted twice across
        // passes.
        files.clear();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex item = model->index(row, 0, root);
            // Files the name filter rejects can stay listed but disabled, so only enabled
            // non-folder rows count as choosable.
            if (!model->isDir(item) && (model->flags(item) & Qt::ItemIsEnabled) != 0)
                files.push_back(model->fileName(item).toStdString());
        }
        // Two is the number of schematics the test places in the folder. With fewer, the loop
        // waits the full 5 seconds and returns whatever is listed by then.
        if (files.size() >= 2) break;
    }
    // Byte order puts uppercase before lowercase, so "B.SCH" sorts ahead of "a.sch", which is the
    // order the test expects.
    std::sort(files.begin(), files.end());
    return files;
}

bool HasText(const std::string& text) {
    // Slots are scanned from 1 up to and including LayoutHighestUsed(). Only text entries are
    // compared, and the first exact match returns true.
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind == SchematicItemKind::Text && TextRecordAt(e.RecordIndex).Text == text) return true;
    }
    return false;
}

class FileCommands : public SchematicFileTest {
   protected:
    // The fixture replaces global state: the program name, the default page size, the program
    // roles and the file dialog sink. TearDown restores each of these, in reverse order.
    void SetUp() override {
        SchematicFileTest::SetUp();
        programName_ = platform::ProgramName();
        platform::SetProgramName("Wiremill");  // the settings are written under the running program's name
        pageSize_ = DefaultPageSize();
        // Every test starts from page size 1, which the New test's cancelled and same-size cases
        // rely on.
        DefaultPageSize() = 1;
        saved_ = Roles();
        ProgramRoles r = Roles();
        AddFileCommandRoles(r);
        SetProgramRoles(r);
        // Every dialog call is recorded, and queued paths are handed out in order. Once the queue
        // is empty, the sink returns an empty path, which the commands here treat as the user
        // cancelling.
        platform::SetFileDialogSink([this](const platform::FileDialogCall& call) {
            dialogs_.push_back(call);
            if (answers_.empty()) return std::string();
            const std::string path = answers_.front();
            answers_.pop_front();
            return path;
        });
    }
    void TearDown() override {
        // The sink is cleared first, so no dialog opened during the rest of teardown reaches this
        // fixture's members.
        platform::SetFileDialogSink({});
        SetProgramRoles(saved_);
        DefaultPageSize() = pageSize_;
        platform::SetProgramName(programName_);
        SchematicFileTest::TearDown();
    }
    int16_t pageSize_ = 1;
    std::string programName_;
    ProgramRoles saved_;
    std::vector<platform::FileDialogCall> dialogs_;
    std::deque<std::string> answers_;
    MessageBoxRecorder boxes_;
};

TEST_F(FileCommands, NewAsksThePageSizeAndKeepsAnotherOneInTheSettings) {
    AddTestText(0, 0, "old");
    SchematicDocument().Modified = 0;
    // The setting is seeded with "1" so the cancelled and same-size cases can check that it is
    // left as it was.
    platform::SaveSetting("Wiremill", "Startup", "DefaultPageSize", "1");
    const struct {
        const char* name;
        int button;
        int16_t code;
    } cases[] = {{"cancelled", -1, 1}, {"same size", 0, 1}, {"A4", 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerPageSize(c.button);
        EXPECT_EQ(NewSchematicFile(), 0);
        EXPECT_EQ(DefaultPageSize(), c.code);
        EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "DefaultPageSize", ""), std::to_string(c.code));
        EXPECT_EQ(GetSheetNameAt(1), "Sheet1");
        EXPECT_EQ(GetSheetNameAt(2), "");
        // New leaves the schematic unmodified, so the next case gets no save prompt. The empty
        // list of boxes at the end confirms this.
        EXPECT_EQ(SchematicDocument().Modified, 0);
        int32_t width = 0;
        int32_t height = 0;
        GetPageSize(c.code, &width, &height);
        ASSERT_EQ(PageBorderPoints().size(), 4u);
        // The border's third point sits 1000 short of the page width for each code.
        EXPECT_EQ(PageBorderPoints()[2].x, width - 1000);
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(FileCommands, NewAsksToSaveFirstAndCancelKeepsTheSchematic) {
    const int32_t text = AddTestText(0, 0, "keep");
    // Any nonzero Modified counts as unsaved, which makes New ask before discarding.
    SchematicDocument().Modified = -1;
    boxes_.QueueAnswer(platform::Answer::Cancel);
    EXPECT_EQ(NewSchematicFile(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Save file before creating a new one?");
    EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_TRUE(IsEntryInUse(text));
    // Yes on an untitled schematic runs Save As; its cancel stops the command with -1.
    boxes_.Clear();
    boxes_.QueueAnswer(platform::Answer::Yes);
    // With no queued answer, the Save As dialog returns an empty path, which cancels it.
    EXPECT_EQ(NewSchematicFile(), -1);
    EXPECT_EQ(dialogs_.back().title, "Save Schematic As");
    EXPECT_TRUE(IsEntryInUse(text));
}

TEST_F(FileCommands, OpenOfADamagedFileThenCancelLeavesANewSchematicAndAVanishedFileLeavesTheOpenOne) {
    AddTestText(0, 0, "open");
    const std::string good = Save("good.sch");
    const std::string damaged = folder_.File("damaged.sch");
    // The first 40 bytes of a valid file make a file that fails to read.
    WriteFileBytes(damaged, ReadFileBytes(good).substr(0, 40));
    SchematicDocument().Modified = 0;
    // Only one path is queued. After the read error, Open shows its dialog a second time; that
    // call gets an empty path, which cancels it and leaves the fresh schematic.
    answers_ = {damaged};
    EXPECT_EQ(OpenSchematic(), 0);
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_FALSE(dialogs_[0].save);
    EXPECT_EQ(dialogs_[0].defaultExt, "*.sch");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("\"" + damaged + "\""), std::string::npos);
    EXPECT_EQ(SchematicDocument().FilePath, "");
    EXPECT_FALSE(HasText("open"));

    // The good file is reloaded so the vanished-file case starts with a named, open schematic.
    ASSERT_EQ(ReadSchematicFile(good), 0);
    boxes_.Clear();
    answers_ = {folder_.File("gone.sch")};
    EXPECT_EQ(OpenSchematic(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, GetFileErrorMessage(FileError::NotFound, folder_.File("gone.sch")));
    EXPECT_EQ(SchematicDocument().FilePath, good);
    EXPECT_TRUE(HasText("open"));

    // A missing recent file: the same box, and the schematic stays.
    boxes_.Clear();
    OpenRecentSchematic(folder_.File("gone.sch"));
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(SchematicDocument().FilePath, good);
}

TEST_F(FileCommands, TheOpenDialogListsSchematicsInAnyCase) {
    const std::string folder = folder_.File("listed");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    // Only two of the four names end in .sch, in either case; ".sch.bak" and ".txt" must stay out
    // of the list.
    for (const char* name : {"a.sch", "B.SCH", "c.txt", "d.sch.bak"}) WriteFileBytes(folder + "/" + name, "x");
    // Without a sink, the real QFileDialog opens, and AnswerModal intercepts it.
    platform::SetFileDialogSink({});  // the desktop's own dialog
    std::vector<std::string> listed;
    AnswerModal<QFileDialog>([&listed, folder](QFileDialog* dialog) {
        listed = ListedFiles(dialog, folder);
        dialog->reject();
    });
    EXPECT_EQ(OpenSchematic(), 0);
    EXPECT_EQ(listed, (std::vector<std::string>{"B.SCH", "a.sch"}));
}

TEST_F(FileCommands, SaveAsOverAnExistingFileAsksAndNoBringsTheDialogBack) {
    AddTestText(0, 0, "mine");
    const std::string other = folder_.File("other.sch");
    WriteFileBytes(other, "keep me");
    // The same path is queued twice: answering No to the replace question brings the dialog back,
    // and Yes on the second pass replaces the file.
    answers_ = {other, other};
    boxes_.QueueAnswer(platform::Answer::No);
    boxes_.QueueAnswer(platform::Answer::Yes);
    EXPECT_EQ(SaveSchematicAs(), 0);
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_TRUE(dialogs_[0].save);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The file \"" + other + "\" already exists.  Replace existing file?");
    EXPECT_EQ(boxes_.Calls()[0].defaultButton, platform::Answer::No);
    EXPECT_EQ(SchematicDocument().FilePath, other);
    // The old contents are overwritten only after the Yes.
    EXPECT_NE(ReadFileBytes(other), "keep me");
    // Save now writes under that path without a dialog.
    SchematicDocument().Modified = -1;
    EXPECT_EQ(SaveLayoutCommand(), 0);
    // The dialog count stays at 2, which proves that Save used the stored path.
    EXPECT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(SchematicDocument().Modified, 0);
}

TEST_F(FileCommands, PageSizeMovesOnlyTheLiveSheetsBorder) {
    // Three sheets all start at page code 1, so any change shows up only where it is applied.
    ASSERT_EQ(AddNewSheetWithPage("Two", 1), 0);
    ASSERT_EQ(AddNewSheetWithPage("Three", 1), 0);
    ASSERT_TRUE(SwitchToSheet("Two"));
    AnswerPageSize(3);  // tabloid
    ChangePageSize();
    EXPECT_EQ(DefaultPageSize(), 3);
    ASSERT_EQ(PageBorderPoints().size(), 4u);
    EXPECT_EQ(PageBorderPoints()[2].x, 16000);
    ASSERT_TRUE(SwitchToSheet("Three"));
    // Sheet Three keeps the border of code 1, so the tabloid size reached only the sheet that was
    // live.
    EXPECT_EQ(PageBorderPoints()[2].x, 10000);
}

TEST_F(FileCommands, TheNetlistCheckShowsItsReportDialog) {
    // A single pin is enough for the check to open its report dialog, as the expected "Netlist
    // Error!" caption shows.
    const int32_t pin = AddTestPin(0, 0);
    (void)pin;
    AnswerModal<ReportNetErrorFrm>([](ReportNetErrorFrm* dialog) {
        EXPECT_EQ(dialog->ErrorTypeMsg()->text(), "Netlist Error!");
        dialog->CancelBtn()->click();
    });
    CheckSchematicForNetlistErrors();
    // The findings go to the report dialog, not to message boxes.
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
}  // namespace wiremill
