// The start-up of the layout program: the command-line file shown zoomed to fit with its caption, the
// fallback to a new layout with the file error box, the version record, the welcome timer, and the
// close question with its three answers.
#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QTimer>
#include <QPushButton>
#include <QCheckBox>
#include <algorithm>
#include <fstream>

#include "drawing_window/editor_state.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "layout_document/layout_file.h"
#include "layout_document/program_roles.h"
#include "layout_shell/startup.h"
#include "platform/timers.h"
#include "platform/file_dialogs.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/test_roles.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using StartupTest = ShellTest;

TEST_F(StartupTest, WithoutAFileShowsANewUntitledLayout) {
    MainFrm& frame = Start();
    EXPECT_EQ(frame.windowTitle().toStdString(), "Tracemill - (Untitled)");
    EXPECT_EQ(Document().FilePath, "");
    EXPECT_EQ(Document().Modified, kFalse);
    EXPECT_EQ(Editor().UIIdle, kTrue);
    EXPECT_EQ(Editor().FormReady, kTrue);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(StartupTest, OpensTheCommandLineFileZoomedToFit) {
    const std::string path = folder_.File("two pads.pcb");
    WriteBoardFile(path);
    MainFrm& frame = Start(path);

    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(frame.windowTitle().toStdString(), "Tracemill - " + path);
    EXPECT_EQ(Document().FilePath, path);
    EXPECT_EQ(Document().Modified, kFalse);
    EXPECT_EQ(CountPads(), 2);

    // Zoomed to fit: the extents with their margin fill the window in one direction.
    Rect extents;
    GetLayoutExtents(&extents);
    const double w = extents.right - extents.left;
    const double h = extents.bottom - extents.top;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const double fit = std::min(View().ViewWidth / (w * 1.15), View().ViewHeight / (h * 1.15));
    EXPECT_NEAR(View().Zoom, fit, fit * 0.02);
    EXPECT_GT(View().ViewWidth, 300);  // the window was arranged before the fit
}

TEST_F(StartupTest, AMissingOrDamagedFileLeavesANewLayoutAndTheFileErrorBox) {
    const std::string damaged = folder_.File("damaged.pcb");
    std::ofstream(damaged, std::ios::binary) << "this is no layout file at all, only some text";
    const std::string missing = folder_.File("missing.pcb");
    for (const std::string& path : {missing, damaged}) {
        SCOPED_TRACE(path);
        boxes_.Clear();
        MainFrm& frame = Start(path);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        const platform::MessageBoxCall& box = boxes_.Calls()[0];
        EXPECT_EQ(box.title, "Tracemill");
        EXPECT_EQ(box.icon, platform::Icon::Warning);
        EXPECT_NE(box.text.find(path), std::string::npos);
        if (path == missing) {
            EXPECT_EQ(box.text, GetFileErrorMessage(FileError::NotFound, path));
        }
        EXPECT_EQ(frame.windowTitle().toStdString(), "Tracemill - (Untitled)");
        EXPECT_EQ(Document().FilePath, "");
        EXPECT_EQ(Document().Modified, kFalse);
        EXPECT_EQ(CountPads(), 0);
        EXPECT_EQ(Editor().UIIdle, kTrue);
    }
}

TEST_F(StartupTest, RecordsTheVersionOnceAndCopiesNothing) {
    Start();  // first run: no version stored
    EXPECT_EQ(Stored("LastSavedVersionNumber"), std::to_string(GetProgramVersionNumber()));
    EXPECT_EQ(Editor().FilesMigrated, kFalse);

    Store("LastSavedVersionNumber", "5006999");  // a version that kept its files on the other system
    Start();
    EXPECT_EQ(Stored("LastSavedVersionNumber"), std::to_string(GetProgramVersionNumber()));
    EXPECT_EQ(Editor().FilesMigrated, kFalse);

    Store("LastSavedVersionNumber", std::to_string(GetProgramVersionNumber() + 1));  // newer: left alone
    Start();
    EXPECT_EQ(Stored("LastSavedVersionNumber"), std::to_string(GetProgramVersionNumber() + 1));
}

TEST_F(StartupTest, TheWelcomeNoteComesOnceAfterStartUnlessSwitchedOff) {
    Start();
    EXPECT_EQ(WelcomeMsgTimer(), 0);

    Store("DontShowAgainWelcomeDlg", "False");
    Start();
    ASSERT_NE(WelcomeMsgTimer(), 0);
    EXPECT_TRUE(boxes_.Calls().empty());
    // The welcome note opens modal; it is closed with its box ticked.
    std::vector<std::string> forms;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&forms] {
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            forms.push_back(form->objectName().toStdString());
            form->findChild<QCheckBox*>("DontShowAgainCB")->setChecked(true);
            form->findChild<QPushButton*>("OKBtn")->click();
        }
    });
    closer.start(10);
    QElapsedTimer clock;
    clock.start();
    while ((WelcomeMsgTimer() != 0 || forms.empty()) && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(WelcomeMsgTimer(), 0);
    EXPECT_EQ(forms, (std::vector<std::string>{"WelcomeFrm"}));
    EXPECT_TRUE(boxes_.Calls().empty());
    // Ticked: from the next start on the note stays away.
    EXPECT_EQ(Stored("DontShowAgainWelcomeDlg"), "True");
    Start();
    EXPECT_EQ(WelcomeMsgTimer(), 0);
}

// Closing: the question only for a modified layout; Yes saves, No discards, Cancel stays.
TEST_F(StartupTest, ClosingAModifiedLayoutAsksToSave) {
    const std::string path = folder_.File("board.pcb");
    WriteBoardFile(path);
    const std::string saved = ReadBytes(path);
    const struct {
        const char* name;
        platform::Answer answer;
        bool closes;
        bool writes;
    } cases[] = {
        {"Yes saves and closes", platform::Answer::Yes, true, true},
        {"No closes without saving", platform::Answer::No, true, false},
        {"Cancel stays open", platform::Answer::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << saved;
        MainFrm& frame = Start(path);
        frame.show();
        Document().Modified = kTrue;
        // A marker the save must overwrite, so a write is seen even though the board is unchanged.
        std::ofstream(path, std::ios::binary) << "marker";
        boxes_.Clear();
        boxes_.QueueAnswer(c.answer);

        EXPECT_EQ(frame.close(), c.closes);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, "Save file before exiting?");
        EXPECT_EQ(boxes_.Calls()[0].title, "Tracemill");
        EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::YesNoCancel);
        EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
        EXPECT_EQ(ReadBytes(path) != "marker", c.writes);
        EXPECT_EQ(frame.isVisible(), !c.closes);
        if (c.writes) {
            EXPECT_EQ(Document().Modified, kFalse);
        }
    }
}

TEST_F(StartupTest, ClosingAsksNothingWithoutChangesAndIsRefusedWhileBusy) {
    MainFrm& frame = Start();
    frame.show();
    Editor().UIIdle = kFalse;  // the program talks to the maker's server
    Document().Modified = kTrue;
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(boxes_.Calls().empty());

    Editor().UIIdle = kTrue;
    Document().Modified = kFalse;
    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(boxes_.Calls().empty());
}

// An untitled layout has no path to save to and no Save As here: Yes keeps the program open.
TEST_F(StartupTest, YesOnAnUntitledLayoutKeepsTheProgramOpen) {
    MainFrm& frame = Start();
    frame.show();
    Document().Modified = kTrue;
    boxes_.QueueAnswer(platform::Answer::Yes);
    int dialogs = 0;
    platform::SetFileDialogSink([&dialogs](const platform::FileDialogCall&) {
        ++dialogs;
        return std::string();  // Cancel in Save As
    });
    EXPECT_FALSE(frame.close());
    platform::SetFileDialogSink({});
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(StartupTest, ShutDownSavesTheRecentFiles) {
    const std::string path = folder_.File("recent.pcb");
    WriteBoardFile(path);
    MainFrm& frame = Start(path);
    frame.show();
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(Stored("FileHistory1"), path);
}

TEST_F(StartupTest, LeavesNoRoleOutAndTheTestsStartWithTheSameTable) {
    ASSERT_GT(CountNullRoles(ProgramRoles{}), 20);
    Start();
    EXPECT_EQ(CountNullRoles(Roles()), 0);
    EXPECT_EQ(CountNullRoles(TestProgramRoles()), 0);
}

TEST_F(StartupTest, TheBusyPointerShowsWhileALayoutLoadsAndGoesAfterwards) {
    Start();
    for (int32_t i = 0; i < 3000; ++i) PlacePad(1000 + (i % 60) * 100, 1000 + (i / 60) * 100, Layer::AllCopper, 60, 30);
    const std::string path = folder_.File("large.pcb");
    ASSERT_EQ(SaveLayoutFile(path), 0);
    const std::string damaged = folder_.File("damaged.pcb");
    std::ofstream(damaged, std::ios::binary) << ReadBytes(path).substr(0, 5000);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    // The caption is set once the entries are read, before the read finishes.
    static std::vector<int> shapes;
    shapes.clear();
    ProgramRoles roles = Roles();
    roles.SetMainWindowCaption = [](const std::string&) {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.push_back(cursor != nullptr ? cursor->shape() : -1);
    };
    SetProgramRoles(roles);
    ASSERT_EQ(ReadLayoutFile(path), 0);
    EXPECT_EQ(shapes, (std::vector<int>{Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(ReadLayoutFile(damaged), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
