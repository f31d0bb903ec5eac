// The File menu's link, import, unlink and refresh commands and the export commands, run on the real
// main window with the file dialogs answered by a sink and the modal forms answered by a timer.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "drawing_window/view_events.h"
#include "layout_document/board_settings.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/net_highlight.h"
#include "shell_common/dialog_memory.h"
#include "layout_shell/export_commands.h"
#include "layout_shell/link_commands.h"
#include "layout_shell/netlist_notes.h"
#include "platform/file_dialogs.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/schematic_netlist_writer.h"

namespace {

// Netlist text in the own format whose import, in the first import test, ends with the "FYI"
// problems box and no pin-number note. It names one part, U1, so reading it as a link fills the
// netlist with one part.
const std::string kOwnWithErrors =
    "\"TRACEMILL NETLIST\"\n\"Wiremill\"\n1\n0\n2\n\"\"\n\"\"\n\"\"\n\"PART IDS TABLE\"\n\"U1\" \"74LS00\" \"\"\n\n"
    "\"NET NAMES TABLE\"\n\"GND\" 1\n\n\"NET CONNECTIONS TABLE\"\n1 1 7 0\n";

// Each test scripts the file dialogs through answers_ and lets modalTimer_ accept every modal
// form, then checks what was asked and shown.
class LinkCommandsTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The sink records every dialog call and returns the next queued answer. Once the queue is
        // empty it returns an empty string, which the commands treat as a cancel; that is how a
        // test ends a command that reopens its dialog.
        platform::SetFileDialogSink([this](const platform::FileDialogCall& call) {
            dialogs_.push_back(call);
            if (answers_.empty()) return std::string();
            std::string path = answers_.front();
            answers_.pop_front();
            return path;
        });
        // Accepts every modal form that opens (the format chooser, the notes, the export options).
        modalTimer_ = new QTimer;
        // The timer fires inside a form's modal loop because that loop still runs timers. Each
        // tick handles at most the one active modal form: it records the title and, for the format
        // chooser, the type it proposes before anything is changed. Clicking "OKBtn" runs the
        // form's own accept handling; accept() is the fallback for forms without that button.
        QObject::connect(modalTimer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++forms_;
                formTitles_.push_back(dialog->windowTitle().toStdString());
                if (auto* type = dynamic_cast<NetlistFileTypeFrm*>(dialog)) proposedTypes_.push_back(type->ChosenType());
                if (tickDontShowAgain_)
                    if (auto* box = dialog->findChild<QCheckBox*>("DontShowAgainCB")) box->setChecked(true);
                if (auto* ok = dialog->findChild<QPushButton*>("OKBtn"))
                    ok->click();
                else
                    dialog->accept();
            }
        });
        // The 10 ms polling means a form waits at most about one interval before it is answered.
        modalTimer_->start(10);
    }
    // The timer goes first so no tick can run after the fixture is torn down. The sink is cleared
    // so its lambda, which captures this, is never called on a dead fixture.
    void TearDown() override {
        delete modalTimer_;
        platform::SetFileDialogSink({});
        ShellTest::TearDown();
    }
    // Answers are consumed from the front, one per dialog opened.
    std::deque<std::string> answers_;
    std::vector<platform::FileDialogCall> dialogs_;
    QTimer* modalTimer_ = nullptr;
    // The number of modal forms the timer has accepted, across every command in the test.
    int forms_ = 0;
    // When set, the timer ticks "DontShowAgainCB" before accepting, which switches the note off.
    bool tickDontShowAgain_ = false;
    // The ChosenType each NetlistFileTypeFrm showed when it opened, in the order the forms
    // appeared.
    std::vector<int16_t> proposedTypes_;
    std::vector<std::string> formTitles_;
};

TEST_F(LinkCommandsTest, LinkingAFixtureSchematic) {
    Start();
    const std::string path = folder_.File("amp.sch");
    ASSERT_EQ(WriteSchematicFileWithNetlist(path, OneComponentNetlist()), 0);
    // The first answer names a file that does not exist. The command reports it in a box and
    // reopens the dialog, which then takes the second answer.
    answers_ = {folder_.File("missing.sch"), path};
    // A stale highlight. Linking a new netlist must reset it to 0, because the net number may not
    // exist in the new netlist.
    NetHighlight().HighlightedNet = 3;  // a net of the netlist linked before
    LinkSchematicToLayout();
    EXPECT_EQ(NetHighlight().HighlightedNet, 0);
    ASSERT_EQ(dialogs_.size(), 2u);  // the missing file reopened the dialog
    EXPECT_EQ(dialogs_[0].title, "Select schematic to link to this PCB");
    EXPECT_EQ(dialogs_[0].filter, "*.sch|*.sch");
    // AnyCasePattern turns "*.sch" into one bracket pair per letter, so a case-sensitive file
    // system still matches "amp.SCH".
    EXPECT_EQ(platform::AnyCasePattern(dialogs_[0].filter.substr(0, 5)), "*.[sS][cC][hH]");
    EXPECT_EQ(Board().LinkPath, path);
    EXPECT_EQ(Board().LinkType, 1);
    EXPECT_EQ(Document().Modified, kTrue);
    EXPECT_EQ(LinkedNetCount(), 1);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_NE(boxes_.Calls()[0].text.find("missing.sch"), std::string::npos);
    EXPECT_EQ(boxes_.Calls()[1].text, "This PCB has been linked to the schematic \"" + path + "\"");
    EXPECT_EQ(boxes_.Calls()[1].icon, platform::Icon::None);
}

TEST_F(LinkCommandsTest, ImportWithErrorsShowsOnlyTheProblemsBox) {
    Start();
    // The chooser opens on the stored type. The timer accepts it unchanged, so the file is read as
    // type 2.
    Board().LinkType = 2;  // the chooser proposes the own format
    const std::string path = folder_.File("amp.net");
    WriteFileBytes(path, kOwnWithErrors);
    answers_ = {path};
    ImportNetlistFile();
    EXPECT_EQ(forms_, 1);  // the chooser only, no pin-number note
    EXPECT_EQ(Board().LinkPath, path);
    EXPECT_EQ(Board().LinkType, 2);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // rfind(prefix, 0) == 0 checks that the text starts with the prefix.
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("FYI:  There are errors in the netlist file.", 0), 0u);
}

TEST_F(LinkCommandsTest, ImportOfABadFileShowsTheReadersMessageAndAsksAgain) {
    Start();
    Board().LinkType = 5;
    const std::string path = folder_.File("bad.txt");
    // This one-line file is rejected by the type-5 reader, whose message is checked below.
    WriteFileBytes(path, "GND U1 7\n");
    answers_ = {path};
    ImportNetlistFile();
    // The rejected file brings the dialog back. The second call gets an empty answer and cancels,
    // so the link stays empty.
    EXPECT_EQ(dialogs_.size(), 2u);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("\r\n\r\nInvalid Multiwire netlist file format, incorrect entry on line 1"),
              std::string::npos);
    EXPECT_EQ(Board().LinkPath, "");
}

TEST_F(LinkCommandsTest, GoodImportShowsTheLinkedBoxThenThePinNote) {
    Start();
    Board().LinkType = 5;
    const std::string path = folder_.File("good.txt");
    WriteFileBytes(path, "GND U1 7\nGND C1 2\n-1\n");
    answers_ = {path};
    NetHighlight().HighlightedNet = 2;
    ImportNetlistFile();
    EXPECT_EQ(NetHighlight().HighlightedNet, 0);
    // The note appears as a second modal form titled "Tracemill". The "linked" message goes
    // through boxes_ and is not a form.
    EXPECT_EQ(formTitles_, (std::vector<std::string>{"Import netlist file to link to this PCB", "Tracemill"}));
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "This PCB has been linked to the netlist \"" + path + "\"");
    EXPECT_EQ(LinkedConnectionCount(), 2);
}

TEST_F(LinkCommandsTest, ThePinNoteOnceSwitchedOffStaysAwayAndTheChooserProposesTheLastFormat) {
    Start();
    EXPECT_EQ(Board().LinkType, 3);  // a new layout proposes "Pads PCB"
    const std::string own = folder_.File("own.net");
    // The copy turns the first "\n2\n" line of kOwnWithErrors into "\n0\n". With that file the
    // import shows the pin-number note, which the first import answers with the checkbox ticked.
    WriteFileBytes(own, kOwnWithErrors.substr(0, kOwnWithErrors.find("\n2\n")) + "\n0\n" +
                            kOwnWithErrors.substr(kOwnWithErrors.find("\n2\n") + 3));
    tickDontShowAgain_ = true;
    Board().LinkType = 2;
    answers_ = {own};
    ImportNetlistFile();
    EXPECT_EQ(formTitles_.size(), 2u);  // the chooser and the note
    // The ticked box is stored under this key, and the second import reads it to skip the note.
    EXPECT_EQ(Stored("DontShowAgainImportNetlistWarning1"), "True");
    answers_ = {own};
    ImportNetlistFile();
    EXPECT_EQ(formTitles_.size(), 3u);  // the chooser only
    // Both choosers proposed 2, so the type chosen on the first import stayed on the board for the
    // next.
    EXPECT_EQ(proposedTypes_, (std::vector<int16_t>{2, 2}));
    // The chooser proposes 3 when handed 1 or 0, and keeps 5 as given.
    EXPECT_EQ(NetlistFileTypeFrm(nullptr, 1).ChosenType(), 3);
    EXPECT_EQ(NetlistFileTypeFrm(nullptr, 0).ChosenType(), 3);
    EXPECT_EQ(NetlistFileTypeFrm(nullptr, 5).ChosenType(), 5);
}

TEST_F(LinkCommandsTest, UnlinkKeepsTheTypeAndEmptiesTheNetlist) {
    Start();
    const std::string path = folder_.File("amp.net");
    WriteFileBytes(path, kOwnWithErrors);
    Board().LinkPath = path;
    Board().LinkType = 2;
    // The refresh reads the linked file into the netlist, so the unlink below has something to
    // empty.
    RefreshLinkToSchematic();
    ASSERT_EQ(LinkedPartCount(), 1);
    // Cleared so that the only box left to count is the unlink question.
    boxes_.Clear();
    UnlinkSchematicFromLayout();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "No longer link this PCB file to the netlist \"" + path + "\"?");
    EXPECT_EQ(Board().LinkPath, "");
    // LinkType survives the unlink, so the next link or import proposes the same format.
    EXPECT_EQ(Board().LinkType, 2);
    EXPECT_EQ(LinkedPartCount(), 0);
    EXPECT_EQ(Document().Modified, kTrue);
}

TEST_F(LinkCommandsTest, RefreshingADeletedFileDropsTheLinkWithoutModifying) {
    Start();
    Board().LinkPath = folder_.File("gone.sch");
    Board().LinkType = 1;
    // Cleared first, to show that dropping an unreadable link does not by itself mark the document
    // modified.
    Document().Modified = kFalse;
    RefreshLinkToSchematic();
    EXPECT_EQ(Board().LinkPath, "");
    EXPECT_EQ(Document().Modified, kFalse);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // Only the start and end of the box are checked; the middle may vary with the reason.
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("This PCB file can not be linked to its schematic.  ", 0), 0u);
    EXPECT_TRUE(boxes_.Calls()[0].text.ends_with("Use the command \"Link schematic to PCB\" under the \"File\" menu."));
}

TEST_F(LinkCommandsTest, StartUpRefreshesTheLinkOfTheCommandLineFile) {
    const std::string board = folder_.File("board.pcb");
    const std::string schematic = folder_.File("amp.sch");
    ASSERT_EQ(WriteSchematicFileWithNetlist(schematic, OneComponentNetlist()), 0);
    Start();
    Board().LinkPath = schematic;
    Board().LinkType = 1;
    ASSERT_EQ(SaveLayoutFile(board), 0);
    // Discard and InitNetList empty the in-memory board and netlist. The one part counted after
    // Start(board) can therefore only come from the refresh done at start.
    Discard();
    InitNetList();
    Start(board);
    EXPECT_EQ(Board().LinkPath, schematic);
    EXPECT_EQ(LinkedPartCount(), 1);
    // The linked schematic exists, so the start-up refresh shows no box.
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(LinkCommandsTest, LinkedFileTypes) {
    Start();
    const struct {
        const char* path;
        int16_t stored;
        int16_t expected;
    } cases[] = {
        {"", 4, 0}, {"/b/amp.net", 0, 2}, {"/b/amp.NET", 0, 2}, {"/b/amp.sch", 0, 1},
        {"/b/amp.asc", 0, 1}, {"/b/amp.txt", 0, 1}, {"/b/amp.net", 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Board().LinkPath = c.path;
        Board().LinkType = c.stored;
        EXPECT_EQ(GetLinkedFileType(), c.expected);
    }
}

TEST_F(LinkCommandsTest, APathTheLayoutFileCannotStoreIsRefusedByName) {
    Start();
    // The Cyrillic name holds characters the layout file cannot store. The box names the first of
    // them, "с".
    const std::string path = folder_.File("схема.sch");
    ASSERT_EQ(WriteSchematicFileWithNetlist(path, OneComponentNetlist()), 0);
    answers_ = {path};
    LinkSchematicToLayout();
    EXPECT_EQ(Board().LinkPath, "");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("the character \"с\""), std::string::npos);
    // An accented Latin letter and "µ" give an empty result, so FirstUnstorableCharacter accepts
    // them.
    EXPECT_EQ(FirstUnstorableCharacter("/boards/josé µ.sch"), "");
}

TEST_F(LinkCommandsTest, FileMenuCaptionsFollowTheLink) {
    MainFrm& frame = Start();
    EnableFileMenuLinkItems();
    // With no link, unlinking is disabled.
    EXPECT_FALSE(frame.MenuItem("FileUnlinkPCBToSchematicMnu")->isEnabled());
    Board().LinkPath = "/b/amp.net";
    Board().LinkType = 3;
    EnableFileMenuLinkItems();
    EXPECT_TRUE(frame.MenuItem("FileRefreshLinkToSchematicMnu")->isEnabled());
    // LinkType 3 is a netlist, so the caption says "netlist file" rather than "schematic".
    EXPECT_EQ(frame.MenuItem("FileUnlinkPCBToSchematicMnu")->text().toStdString(), "Unlink netlist file from PCB...");
}

// The link dialog proposes the schematic beside the board whose name matches in any case (Linux tells
// the cases apart), else the board's name with the extension Wiremill writes; a linked board its link.
TEST_F(LinkCommandsTest, TheLinkDialogProposesTheSchematicThatExistsInAnyCase) {
    WriteBoardFile(folder_.File("board.pcb"));
    Start(folder_.File("board.pcb"));
    const struct {
        const char* name;
        std::vector<std::string> files;  // beside the board
        const char* proposed;
    } cases[] = {
        {"none", {}, "board.sch"},
        {"upper case", {"board.SCH"}, "board.SCH"},
        {"mixed case, another name beside it", {"Board.Sch", "boards.sch", "board.sch.bak"}, "Board.Sch"},
        {"the written case wins", {"board.SCH", "board.sch"}, "board.sch"},
        {"a folder of the name is no file", {"BOARD.SCH/"}, "board.sch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, case0, case1 and so on, numbered by its index taken from
        // the pointer difference.
        const std::string folder = folder_.File(std::string("case") + std::to_string(&c - cases));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        for (const std::string& file : c.files) {
            // A trailing '/' makes a folder of that name, which the proposal must not take for a
            // schematic.
            if (file.back() == '/') {
                std::filesystem::create_directory(folder + "/" + file);
            } else {
                WriteFileBytes(folder + "/" + file, "x");
            }
        }
        // Only the folder of FilePath matters for the proposal; no board file needs to exist
        // there.
        Document().FilePath = folder + "/board.pcb";
        dialogs_.clear();
        LinkSchematicToLayout();  // the sink cancels
        ASSERT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(dialogs_[0].fileName, folder + "/" + c.proposed);
    }
    // Once the board is linked, the dialog proposes the link path itself, case and all.
    Board().LinkPath = folder_.File("other.SCH");
    dialogs_.clear();
    LinkSchematicToLayout();
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].fileName, folder_.File("other.SCH"));
}

TEST_F(LinkCommandsTest, ExportsAskOptionsThenAFileAndWrite) {
    WriteBoardFile(folder_.File("board.pcb"));
    Start(folder_.File("board.pcb"));
    answers_ = {folder_.File("out.dxf")};
    ExportDxfDrawing();
    ASSERT_EQ(dialogs_.size(), 1u);
    // The dialog proposes the board's name with ".dxf", but the export is written to the answered
    // name.
    EXPECT_EQ(dialogs_[0].fileName, folder_.File("board.dxf"));
    EXPECT_FALSE(ReadFileBytes(folder_.File("out.dxf")).empty());

    answers_ = {folder_.File("out.bmp")};
    ExportDrawingImage();
    // A BMP file begins with the bytes "BM".
    EXPECT_EQ(ReadFileBytes(folder_.File("out.bmp")).substr(0, 2), "BM");

    // Nothing while a gesture is under way.
    Gesture().GestureState = GestureValue::SelectMoving;
    const int forms = forms_;
    ExportDxfDrawing();
    ExportDrawingImage();
    EXPECT_EQ(forms_, forms);
    // Reset so the shared gesture state does not leak into later tests.
    Gesture().GestureState = GestureValue::Idle;
}

// A FIFO at the chosen name is refused before the picture is made, and the dialog comes back with the
// name; the FIFO is left as it was, with nothing written into it.
TEST_F(LinkCommandsTest, AnImageExportRefusesAFifo) {
    WriteBoardFile(folder_.File("board.pcb"));
    Start(folder_.File("board.pcb"));
    const std::string fifo = folder_.File("out.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    answers_ = {fifo};
    // WithinBound fails the test instead of hanging if the export ever opened the FIFO for
    // writing, which blocks until a reader appears.
    WithinBound("an image export onto a FIFO", [] { ExportDrawingImage(); });
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The name \"" + fifo + "\" is not a file.  Choose another name.");
    EXPECT_EQ(boxes_.Calls()[0].title, "Tracemill");
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[1].fileName, fifo);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // A non-blocking reader on a FIFO with no writer and no data gets 0 from read, proving nothing
    // was left in it.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0);
    ::close(reader);
}

}  // namespace
