// The File menu's New, Open, Save, Save As and recent entries on the real main window, with the file
// dialogs answered by a sink and the message boxes by the recorder.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>

#include "drawing_window/layer_display.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "layout_shell/file_commands.h"
#include "layout_shell/options_dialog.h"
#include "platform/file_dialogs.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/schematic_netlist_writer.h"

namespace {

using platform::Answer;

// The fixture's file dialogs never open. The sink hands out answers_ front first and records each
// call in dialogs_, and an exhausted queue answers with an empty string, which the commands treat
// as a cancelled dialog. A 10 ms timer answers the board properties form that New shows as a modal
// dialog.
class FileCommandsTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Each call is recorded before it is answered, so a test can see a dialog reopened (two
        // calls) as well as its title, file name and filter.
        platform::SetFileDialogSink([this](const platform::FileDialogCall& call) {
            dialogs_.push_back(call);
            // An empty queue and a queued "" both cancel; tests queue "" explicitly when a later
            // cancel is part of the story.
            if (answers_.empty()) return std::string();
            std::string path = answers_.front();
            answers_.pop_front();
            return path;
        });
        // New shows the board properties: the answer set by the test, else Cancel.
        QObject::connect(&modal_, &QTimer::timeout, [this] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (form == nullptr || form->objectName() != "PropertiesBoardFrm") return;
            ++boardForms_;
            if (boardAnswer_) boardAnswer_(form);
            // When no answer is set, or the answer left the form open, Cancel closes it so
            // NewLayoutFile never waits on the screen.
            if (form->isVisible()) form->findChild<QPushButton*>("CancelBtn")->click();
        });
        modal_.start(10);
    }
    void TearDown() override {
        // The timer stops before the sink is replaced, so no late tick or dialog reaches a fixture
        // being torn down.
        modal_.stop();
        // The empty function drops the lambda that captures this fixture.
        platform::SetFileDialogSink({});
        ShellTest::TearDown();
    }
    // A board file written and the window started afresh on an untitled layout.
    std::string Board(const std::string& name) {
        // The file is written before Start, so the window begins untitled while the board exists
        // on disk to be opened.
        const std::string path = folder_.File(name);
        WriteBoardFile(path);
        Start();
        // Clearing the recorder lets each test count only the message boxes its own steps raise.
        boxes_.Clear();
        return path;
    }
    void WriteDamaged(const std::string& path) {
        WriteFileBytes(path, "not a layout at all");
    }
    // Paths returned by successive file dialogs, front first; "" stands for Cancel.
    std::deque<std::string> answers_;
    // Every dialog call in order; tests clear it themselves before counting.
    std::vector<platform::FileDialogCall> dialogs_;
    QTimer modal_;
    // How often the board properties form was caught by the timer.
    int boardForms_ = 0;
    // Optional test answer, run on the form before the Cancel fallback.
    std::function<void(QDialog*)> boardAnswer_;
};

TEST_F(FileCommandsTest, SaveQuestionBeforeNew) {
    const std::string path = Board("a.pcb");
    answers_ = {path};
    // OpenLayout takes path from answers_, leaving the queue empty for the steps below.
    ASSERT_EQ(OpenLayout(), 0);
    ASSERT_EQ(CountPads(), 2);

    // Cancel: nothing changes.
    Document().Modified = kTrue;
    // Cancel returns 0 yet leaves the title and the two pads as they were.
    boxes_.QueueAnswer(Answer::Cancel);
    EXPECT_EQ(NewLayoutFile(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Save file before creating a new one?");
    EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(Document().FilePath, path);
    EXPECT_EQ(CountPads(), 2);

    // No: a new untitled layout without saving.
    const std::string before = ReadFileBytes(path);
    boxes_.QueueAnswer(Answer::No);
    EXPECT_EQ(NewLayoutFile(), 0);
    EXPECT_EQ(Document().FilePath, "");
    EXPECT_EQ(CountPads(), 0);
    // No wrote nothing: the old file's bytes are unchanged.
    EXPECT_EQ(ReadFileBytes(path), before);

    // Yes on an untitled layout, then Cancel in Save As: New stops with -1.
    Document().Modified = kTrue;
    boxes_.QueueAnswer(Answer::Yes);
    dialogs_.clear();
    // answers_ is empty here, so the Save As dialog cancels; New then stops with -1 and the layout
    // stays modified.
    EXPECT_EQ(NewLayoutFile(), -1);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].title, "Save PCB As");
    EXPECT_TRUE(dialogs_[0].save);
    EXPECT_EQ(Document().Modified, kTrue);

    // Yes on a titled layout saves it before opening another.
    answers_ = {folder_.File("b.pcb")};
    // Save As gives the layout the title b.pcb, so the next Yes can save without a dialog.
    ASSERT_EQ(SaveLayoutAs(), 0);
    Document().Modified = kTrue;
    boxes_.Clear();
    boxes_.QueueAnswer(Answer::Yes);
    answers_ = {path};
    // Yes saves b.pcb, then the dialog's answer opens path; the freshly read layout is unmodified.
    EXPECT_EQ(OpenLayout(), 0);
    EXPECT_EQ(boxes_.Calls()[0].text, "Save file before opening a new one?");
    EXPECT_EQ(Document().FilePath, path);
    EXPECT_EQ(Document().Modified, kFalse);
}

TEST_F(FileCommandsTest, NewShowsTheBoardPropertiesOfTheNewLayoutWhichStaysUnmodified) {
    const std::string path = Board("a.pcb");
    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    EXPECT_EQ(boardForms_, 0);  // Open shows no board properties
    // Both buttons run the same New; OK keeps the four copper layers and the clearance typed as
    // 0.020, which reads back as 20, while Cancel leaves the defaults of 2 and 12.
    for (const char* button : {"OKBtn", "CancelBtn"}) {
        SCOPED_TRACE(button);
        const bool ok = std::string(button) == "OKBtn";
        std::string seenPath = "<not shown>";
        int32_t seenPads = -1;
        // The callback runs inside NewLayoutFile, so seenPath and seenPads show the layout as it
        // is when the form appears: already new and untitled.
        boardAnswer_ = [&](QDialog* form) {
            seenPath = Document().FilePath;
            seenPads = CountPads();
            form->findChild<QRadioButton*>("BoardPropCopperLayersRB1")->click();
            form->findChild<QLineEdit*>("DefaultFilledPlaneTraceClearanceTB")->setText("0.020");
            form->findChild<QPushButton*>(button)->click();
        };
        boardForms_ = 0;
        Document().Modified = kTrue;
        // No skips saving, so the only dialog New shows is the board form.
        boxes_.QueueAnswer(Answer::No);
        ASSERT_EQ(NewLayoutFile(), 0);
        EXPECT_EQ(boardForms_, 1);
        EXPECT_EQ(seenPath, "");  // shown on the new untitled layout
        EXPECT_EQ(seenPads, 0);
        EXPECT_EQ(::Board().CopperLayers, ok ? 4 : 2);
        EXPECT_EQ(::Board().TraceClearance, ok ? 20 : 12);
        EXPECT_EQ(Document().Modified, kFalse);
        // Even with OK the new layout stays unmodified and nothing is recorded for undo (NextSlot
        // stays 1).
        EXPECT_EQ(TheUndoList().NextSlot, 1);
    }
    // Cancel in the save question shows no dialog.
    boardForms_ = 0;
    Document().Modified = kTrue;
    boxes_.QueueAnswer(Answer::Cancel);
    ASSERT_EQ(NewLayoutFile(), 0);
    EXPECT_EQ(boardForms_, 0);
    // The callback captures the loop's locals by reference; clearing it keeps a later tick from
    // calling it after they are gone.
    boardAnswer_ = nullptr;
}

TEST_F(FileCommandsTest, OpenRereadsTheLinkedNetlist) {
    const std::string board = folder_.File("board.pcb");
    const std::string schematic = folder_.File("amp.sch");
    ASSERT_EQ(WriteSchematicFileWithNetlist(schematic, OneComponentNetlist()), 0);
    // Link path and type are set on a fresh layout and saved with it; the second Start leaves the
    // window untitled again.
    Start();
    ::Board().LinkPath = schematic;
    ::Board().LinkType = 1;
    ASSERT_EQ(SaveLayoutFile(board), 0);
    Start();
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent ? "recent entry" : "Open");
        // Clearing the netlist first means a count of 1 can only come from rereading the schematic
        // during the open.
        InitNetList();
        ASSERT_EQ(LinkedPartCount(), 0);
        if (recent) {
            // OpenRecentLayout numbers entries from 1, so 1 opens the first slot, board.
            Settings().FileHistory = {board, "", "", "", ""};
            OpenRecentLayout(1);
        } else {
            answers_ = {board};
            ASSERT_EQ(OpenLayout(), 0);
        }
        EXPECT_EQ(::Board().LinkPath, schematic);
        EXPECT_EQ(LinkedPartCount(), 1);
        // Neither path raises a message box.
        EXPECT_TRUE(boxes_.Calls().empty());
    }
}

TEST_F(FileCommandsTest, DamagedFileThenCancelLeavesAnUntitledBoard) {
    const std::string path = Board("a.pcb");
    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    const std::string damaged = folder_.File("damaged.pcb");
    WriteDamaged(damaged);
    dialogs_.clear();
    // The damaged file first; "" then cancels the dialog that reopens after the error.
    answers_ = {damaged, ""};
    // Zoom 3 is a marker: a zoom-to-fit after the failed read changes it.
    View().Zoom = 3.0f;
    EXPECT_EQ(OpenLayout(), 0);
    ASSERT_EQ(dialogs_.size(), 2u);  // the dialog opened again after the error
    for (const platform::FileDialogCall& call : dialogs_) {
        EXPECT_EQ(call.title, "Open PCB");
        EXPECT_EQ(call.fileName, "");
        EXPECT_EQ(call.filter, "*.pcb|*.pcb");
        EXPECT_EQ(call.defaultExt, "*.pcb");
        EXPECT_FALSE(call.save);
    }
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // The error message names the damaged file.
    EXPECT_NE(boxes_.Calls()[0].text.find(damaged), std::string::npos);
    // After the failed read the previous layout is gone, so the cancel leaves an empty untitled
    // board rather than a.pcb.
    EXPECT_EQ(Document().FilePath, "");
    EXPECT_EQ(CountPads(), 0);
    EXPECT_NE(View().Zoom, 3.0f);  // zoomed to fit the empty board

    // Cancel without a failed read leaves the open layout alone.
    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    View().Zoom = 3.0f;
    answers_ = {""};
    // A plain cancel resets nothing: the title and the zoom marker survive.
    EXPECT_EQ(OpenLayout(), 0);
    EXPECT_EQ(Document().FilePath, path);
    EXPECT_FLOAT_EQ(View().Zoom, 3.0f);
}

TEST_F(FileCommandsTest, RefusedOverwriteReopensSaveAsOnTheCurrentPath) {
    const std::string path = Board("a.pcb");
    // Each Board call writes a file and restarts untitled, so both files exist and neither is
    // open.
    const std::string other = Board("b.pcb");
    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    const std::string otherBytes = ReadFileBytes(other);
    dialogs_.clear();
    // The existing file is picked first, the overwrite is refused, and "" cancels the reopened
    // dialog, so Save As returns -1.
    answers_ = {other, ""};
    boxes_.QueueAnswer(Answer::No);
    EXPECT_EQ(SaveLayoutAs(), -1);
    ASSERT_EQ(dialogs_.size(), 2u);
    // Both dialogs are prefilled with the current path, not the refused one.
    EXPECT_EQ(dialogs_[0].fileName, path);
    EXPECT_EQ(dialogs_[1].fileName, path);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The file \"" + other + "\" already exists.  Replace existing file?");
    EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(boxes_.Calls()[0].defaultButton, Answer::No);
    EXPECT_EQ(ReadFileBytes(other), otherBytes);
    EXPECT_EQ(Document().FilePath, path);

    // Yes replaces it and the layout takes the new path.
    answers_ = {other};
    boxes_.QueueAnswer(Answer::Yes);
    // Modified is set so the check below shows the save cleared it.
    Document().Modified = kTrue;
    EXPECT_EQ(SaveLayoutAs(), 0);
    EXPECT_EQ(Document().FilePath, other);
    EXPECT_EQ(Document().Modified, kFalse);
    // A successful Save As puts the new path at the front of the recent list.
    EXPECT_EQ(Settings().FileHistory[0], other);
}

TEST_F(FileCommandsTest, SaveWritesToThePathAndReportsAFailure) {
    const std::string path = Board("a.pcb");
    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    Document().Modified = kTrue;
    EXPECT_EQ(SaveLayoutCommand(), 0);
    EXPECT_EQ(Document().Modified, kFalse);
    // The one recorded call is the Open dialog; Save on a titled layout asks for no path.
    EXPECT_TRUE(dialogs_.size() == 1u);  // no Save As for a titled layout

    // A path inside a missing folder makes the write fail: a nonzero result, one message box, and
    // the layout still modified.
    Document().FilePath = folder_.File("no such folder/a.pcb");
    Document().Modified = kTrue;
    EXPECT_NE(SaveLayoutCommand(), 0);
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(Document().Modified, kTrue);
}

TEST_F(FileCommandsTest, ViewResetAfterNewAndOpen) {
    const std::string path = Board("a.pcb");
    // Every flag the reset touches is set to the opposite of its reset value; Silkscreen is turned
    // off to show it is not reset.
    auto scramble = [] {
        LayerDisplayFlags& f = LayerDisplay();
        f.Top = f.Bottom = f.Corners = kFalse;
        f.TopMask = f.BottomMask = f.InnerPower = f.InnerGround = f.HidePlanes = kTrue;
        f.Silkscreen = kFalse;
        f.LockPlanes = kTrue;
    };
    auto expectReset = [] {
        const LayerDisplayFlags& f = LayerDisplay();
        EXPECT_EQ(f.Top, kTrue);
        EXPECT_EQ(f.Bottom, kTrue);
        EXPECT_EQ(f.Corners, kTrue);
        EXPECT_EQ(f.TopMask, kFalse);
        EXPECT_EQ(f.BottomMask, kFalse);
        EXPECT_EQ(f.InnerPower, kFalse);
        EXPECT_EQ(f.InnerGround, kFalse);
        EXPECT_EQ(f.HidePlanes, kFalse);
        EXPECT_EQ(f.Silkscreen, kFalse);  // kept
    };
    scramble();
    ASSERT_EQ(NewLayoutFile(), 0);
    expectReset();
    // New also releases the planes lock.
    EXPECT_EQ(LayerDisplay().LockPlanes, kFalse);

    scramble();
    View().Zoom = 3.0f;
    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    expectReset();
    EXPECT_NE(View().Zoom, 3.0f);
    EXPECT_EQ(Document().FilePath, path);
    // The display flags are global to the window; defaults are restored for the tests that follow.
    LayerDisplay() = LayerDisplayFlags{};
}

// The planes lock is one value with the board's: set in Options, it is saved with the layout and an
// opened file brings its own back; New unlocks.
TEST_F(FileCommandsTest, PlanesLockIsSavedAndRestored) {
    // open.pcb is written unlocked, and the window restarts untitled.
    const std::string open = Board("open.pcb");
    const std::string path = folder_.File("locked.pcb");
    {
        OptionsFrm form(nullptr);
        form.findChild<QCheckBox*>("LockedFilledPlanesCB")->setChecked(true);
        form.findChild<QPushButton*>("OKBtn")->click();
    }
    EXPECT_EQ(::Board().PlanesLocked, kTrue);
    answers_ = {path};
    ASSERT_EQ(SaveLayoutAs(), 0);

    ASSERT_EQ(NewLayoutFile(), 0);
    EXPECT_EQ(LayerDisplay().LockPlanes, kFalse);
    EXPECT_EQ(::Board().PlanesLocked, kFalse);

    answers_ = {path};
    ASSERT_EQ(OpenLayout(), 0);
    EXPECT_EQ(LayerDisplay().LockPlanes, kTrue);
    EXPECT_EQ(::Board().PlanesLocked, kTrue);

    // An unlocked file opens unlocked, whatever the view said before.
    SetPlanesLock(kTrue);
    answers_ = {open};
    ASSERT_EQ(OpenLayout(), 0);
    EXPECT_EQ(LayerDisplay().LockPlanes, kFalse);
    LayerDisplay() = LayerDisplayFlags{};
}

TEST_F(FileCommandsTest, RecentList) {
    const struct {
        const char* name;
        std::array<std::string, 5> before;
        const char* added;
        std::array<std::string, 5> after;
    } cases[] = {
        {"gaps", {"", "/a.pcb", "", "/b.pcb", "/c.pcb"}, "/n.pcb", {"/n.pcb", "/a.pcb", "/b.pcb", "/c.pcb", ""}},
        {"repeat moves up", {"/a.pcb", "/b.pcb", "/c.pcb", "", ""}, "/c.pcb", {"/c.pcb", "/a.pcb", "/b.pcb", "", ""}},
        {"case is another file",
         {"/a.pcb", "/b.pcb", "", "", ""},
         "/B.pcb",
         {"/B.pcb", "/a.pcb", "/b.pcb", "", ""}},
        {"sixth drops the oldest",
         {"/1.pcb", "/2.pcb", "/3.pcb", "/4.pcb", "/5.pcb"},
         "/6.pcb",
         {"/6.pcb", "/1.pcb", "/2.pcb", "/3.pcb", "/4.pcb"}},
        {"blanks trimmed", {"/a.pcb", "", "", "", ""}, "  /a.pcb ", {"/a.pcb", "", "", "", ""}},
    };
    // The added path is trimmed and put first, an entry equal to it is removed (the comparison is
    // case-sensitive), blanks are squeezed out and only five are kept; for "gaps", {"", a, "", b,
    // c} plus n gives {n, a, b, c, ""}.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().FileHistory = c.before;
        AddFileToRecentList(c.added);
        EXPECT_EQ(Settings().FileHistory, c.after);
    }
}

TEST_F(FileCommandsTest, RecentEntries) {
    const std::string path = Board("a.pcb");
    const std::string gone = folder_.File("gone.pcb");
    // gone is never written to disk.
    Settings().FileHistory = {gone, path, "", "", ""};
    UpdateRecentFileMenu();
    MainFrm& frame = *frame_;
    ASSERT_TRUE(frame.MenuItem("FileHistoryMnu1")->isVisible());
    // With gone listed first, this item opens path, the second entry.
    frame.MenuItem("FileHistoryMnu1")->trigger();
    EXPECT_EQ(Document().FilePath, path);
    EXPECT_EQ(CountPads(), 2);
    // Opening moves path to the front, so gone is now entry 2.
    EXPECT_EQ(Settings().FileHistory[0], path);

    // A file that no longer exists: the message, the list unchanged.
    const std::array<std::string, 5> list = Settings().FileHistory;
    boxes_.Clear();
    OpenRecentLayout(2);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("can not be found"), std::string::npos);
    // The missing file stays in the list.
    EXPECT_EQ(Settings().FileHistory, list);
}

// A board saved by an older version whose editing left a group chain naming a freed corner: Open and
// the recent entry show it with that group undone, its items kept top-level, and say so once the
// board is shown; the next board opened says nothing.
TEST_F(FileCommandsTest, ABoardWithBrokenGroupLinksOpensWithTheGroupUndoneAndANote) {
    const std::string good = Board("a.pcb");
    const std::string older = folder_.File("older.pcb");
    std::filesystem::copy_file(
        std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/layout_file/broken_group_link.pct", older);
    const std::string note =
        "Some groups in the file \"" + older +
        "\" were damaged and have been undone.  Their items are kept, no longer grouped.";
    // The note is shown once as a warning, no group item is left, every item is top level (Parent
    // 0), and the text, the rectangle and the pad all remain.
    const auto expectOpenedWithNote = [&] {
        EXPECT_EQ(Document().FilePath, older);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, note);
        EXPECT_EQ(boxes_.Calls()[0].title, "Tracemill");
        EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
        int32_t texts = 0, rects = 0;
        // Layout entries are numbered from 1 up to and including LayoutHighestUsed.
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
            const LayoutEntry& e = LayoutEntryAt(i);
            EXPECT_NE(e.Kind, ItemKind::Group);
            EXPECT_EQ(e.Parent, 0);
            texts += e.Kind == ItemKind::Text ? 1 : 0;
            rects += e.Kind == ItemKind::Rectangle ? 1 : 0;
        }
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(rects, 1);
        EXPECT_EQ(CountPads(), 1);
    };
    answers_ = {older};
    ASSERT_EQ(OpenLayout(), 0);
    expectOpenedWithNote();

    answers_ = {good};
    boxes_.Clear();
    // A sound board opens silently, and older moves to the second slot.
    ASSERT_EQ(OpenLayout(), 0);
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(Settings().FileHistory[1], older);

    boxes_.Clear();
    // Reopening older through entry 2 of the recent list reads the file again and shows the same
    // note.
    OpenRecentLayout(2);
    expectOpenedWithNote();
}

}  // namespace
