// The help viewer on the program's help files, and the small forms: About, the welcome note, the
// filled-plane note and the netlist format chooser.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "help_viewer/gloss_window.h"
#include "layout_document/editor_settings.h"
#include "shell_common/folders.h"
#include "shell_common/help.h"
#include "layout_shell/netlist_notes.h"
#include "shell_common/settings.h"
#include "shell_common/small_notes.h"
#include "layout_shell/startup.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/no_clipped_text.h"

namespace {

// One recorded start of the help viewer: the arguments and the program path it was given.
struct HelpStart {
    std::vector<std::string> args;
    std::string program;
};
// Cleared in each SetUp; g_viewer holds the window from the latest start and is reset in TearDown.
std::vector<HelpStart> g_starts;
std::unique_ptr<QMainWindow> g_viewer;

// The help files are found in the source tree while the tests run from their own folder.
std::string SourceHelpFile(const std::string& path) {
    // Keeps only the file name after the last '/', so "/x/y/Tracemill.hlp" becomes TEST_SOURCE_DIR
    // + "/help/Tracemill.hlp"; with no '/', find_last_of gives npos, npos + 1 wraps to 0, and the
    // whole path is kept.
    return std::string(TEST_SOURCE_DIR) + "/help/" + path.substr(path.find_last_of('/') + 1);
}

// Records each start of the viewer and opens the viewer's window in this process on the same
// arguments, the file taken from the source tree.
bool OpenViewerHere(const std::string& program, const std::vector<std::string>& args, const std::string&) {
    g_starts.push_back({args, program});
    std::vector<std::string> local = args;
    // The last argument is always the help file, as ParseGlossArguments expects, so only that one
    // is swapped for the source-tree copy.
    local.back() = SourceHelpFile(local.back());
    // Each start replaces the window from any earlier start.
    g_viewer = MakeGlossWindow(ParseGlossArguments(local));
    g_viewer->show();
    return true;
}

// Looks an action up by its object name and gives null if the window has none.
QAction* Act(QMainWindow* w, const char* name) {
    return w->findChild<QAction*>(name);
}

}  // namespace

class HelpViewerTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_starts.clear();
        // Routes ShowHelpFile's viewer start to OpenViewerHere, so the manual opens in this
        // process and every start is recorded.
        SetHelpLaunchHooksForTests({OpenViewerHere, nullptr});
    }
    void TearDown() override {
        // The viewer window goes before the hooks are cleared, so nothing is left of a test's
        // viewer when the next test starts.
        g_viewer.reset();
        SetHelpLaunchHooksForTests({});
        ShellTest::TearDown();
    }
};

TEST_F(HelpViewerTest, OpensTheManualAtTheFilledPlanesTopicAndNavigates) {
    ShowHelpFile(kHelpManual, "FilledPlanes");
    ASSERT_EQ(g_starts.size(), 1u);
    // The program directory ends in a separator, so the viewer's name is joined to it directly.
    EXPECT_EQ(g_starts[0].program, GetProgramDirectory() + "glossreader");
    ASSERT_TRUE(g_viewer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g_viewer.get()));
    QTextBrowser* browser = GlossBrowser(g_viewer.get());
    EXPECT_EQ(browser->source().fragment(), "FilledPlanes");
    EXPECT_EQ(g_viewer->windowTitle(), "Tracemill Users Manual - Glossreader");
    // Pending events are run so the browser has scrolled to the topic anchor before its scroll
    // position is read.
    QApplication::processEvents();
    const int atTopic = browser->verticalScrollBar()->value();
    // The topic lies below the top of the manual, so reaching it scrolls the browser down.
    EXPECT_GT(atTopic, 0);

    // The contents link goes to the top; back returns to the topic and forward to the top again.
    EXPECT_FALSE(Act(g_viewer.get(), "BackAct")->isEnabled());
    Act(g_viewer.get(), "ContentsAct")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(browser->source().fragment(), "contents");
    EXPECT_LT(browser->verticalScrollBar()->value(), atTopic);
    ASSERT_TRUE(Act(g_viewer.get(), "BackAct")->isEnabled());
    Act(g_viewer.get(), "BackAct")->trigger();
    EXPECT_EQ(browser->source().fragment(), "FilledPlanes");
    ASSERT_TRUE(Act(g_viewer.get(), "ForwardAct")->isEnabled());
    Act(g_viewer.get(), "ForwardAct")->trigger();
    EXPECT_EQ(browser->source().fragment(), "contents");

    // Find selects the next match and wraps round to the top at the end.
    auto* find = g_viewer->findChild<QLineEdit*>("FindBox");
    find->setText("Save custom component");
    Act(g_viewer.get(), "FindNextAct")->trigger();
    EXPECT_EQ(browser->textCursor().selectedText(), "Save custom component");
    const int first = browser->textCursor().position();
    Act(g_viewer.get(), "FindNextAct")->trigger();
    // Only one match exists, so the next search wraps round and selects the same place again.
    EXPECT_EQ(browser->textCursor().position(), first);
    find->setText("no such words anywhere");
    Act(g_viewer.get(), "FindNextAct")->trigger();
    // A search that finds nothing leaves no selection behind.
    EXPECT_FALSE(browser->textCursor().hasSelection());
}

TEST_F(HelpViewerTest, EveryCallersHelpFileOpensWithItsTopics) {
    const struct {
        const char* file;
        const char* topic;
    } rows[] = {{kHelpManual, ""},           {kHelpManual, "MakingCustomComponents"},
                {kHelpManual, "FilledPlanes"}, {kHelpQuickStart, ""},
                {kHelpBoardsMade, ""},       {kHelpManufacturingSpec, ""},
                {kHelpDesignTips, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.topic);
        ShowHelpFile(row.file, row.topic);
        QTextBrowser* browser = GlossBrowser(g_viewer.get());
        EXPECT_FALSE(browser->documentTitle().isEmpty());
        // Rows without a topic open at the top, so only rows with a topic are checked for having
        // scrolled.
        if (*row.topic != '\0') {
            QApplication::processEvents();
            EXPECT_GT(browser->verticalScrollBar()->value(), 0);
        }
    }
    // A missing file shows a page that says so instead of an empty window.
    g_viewer = MakeGlossWindow(ParseGlossArguments({"-I", "X", folder_.File("none.hlp")}));
    EXPECT_TRUE(GlossBrowser(g_viewer.get())->toPlainText().contains("could not be opened"));
}

// A path that reaches the parser split at its blanks is joined with single blanks, as in "/my" +
// "docs/Tracemill.hlp" giving "/my docs/Tracemill.hlp"; a request counts as valid only when it
// names a file.
TEST(GlossArguments, TopicAndPathAsPassedOrSplitAtBlanks) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string topic, file;
        bool valid;
    } rows[] = {
        {"file only", {"/p/Fabguide.hlp"}, "", "/p/Fabguide.hlp", true},
        {"topic", {"-I", "FilledPlanes", "/p/Tracemill.hlp"}, "FilledPlanes", "/p/Tracemill.hlp", true},
        {"unquoted path with blanks", {"-I", "T", "/my", "docs/Tracemill.hlp"}, "T", "/my docs/Tracemill.hlp", true},
        {"nothing", {}, "", "", false},
        {"topic without file", {"-I", "T"}, "T", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const GlossRequest r = ParseGlossArguments(row.args);
        EXPECT_EQ(r.topic, row.topic);
        EXPECT_EQ(r.file, row.file);
        EXPECT_EQ(r.valid, row.valid);
    }
}

TEST(GlossreaderProgram, StartsOffscreenOnAHelpFileAndRefusesNoArguments) {
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the viewer open its window without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own: a viewer already up for this user would take the request over.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    viewer.setProcessEnvironment(env);
    viewer.start(GLOSSREADER_PATH, {"-I", "FilledPlanes", QString(TEST_SOURCE_DIR) + "/help/Tracemill.hlp"});
    ASSERT_TRUE(viewer.waitForStarted(5000));
    // Still running after a second and a half means the viewer opened its window instead of
    // failing on its arguments.
    EXPECT_FALSE(viewer.waitForFinished(1500));  // still showing its window
    EXPECT_EQ(viewer.state(), QProcess::Running);
    viewer.kill();
    viewer.waitForFinished(5000);

    QProcess bare;
    bare.setProcessEnvironment(env);
    bare.start(GLOSSREADER_PATH, {});
    ASSERT_TRUE(bare.waitForFinished(5000));
    // With no arguments at all the viewer ends by itself with exit code 2.
    EXPECT_EQ(bare.exitCode(), 2);
}

// Inherits the recording viewer hook, so the help buttons on the notes leave entries in g_starts.
class NotesTest : public HelpViewerTest {
   protected:
    // Runs the form modal while the action works on it, as a user would.
    template <typename Form, typename Action>
    void RunModal(Action action) {
        // A zero-delay timer fires only once exec below has started the form's modal loop; the
        // action must close the form, or exec never returns.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT here leaves only this lambda, not the test.
            ASSERT_NE(form, nullptr);
            action(form);
        });
        Form form(nullptr);
        form.exec();
    }
    static void Click(QDialog* form, const char* name) {
        form->findChild<QPushButton*>(name)->click();
    }
    static void Tick(QDialog* form) {
        form->findChild<QCheckBox*>("DontShowAgainCB")->setChecked(true);
    }
    // The frame as the viewer is given it: "left,top,width,height".
    static std::string FrameText(QDialog* form) {
        // A frame at 10,20 that is 300 wide and 200 high gives "10,20,300,200".
        const QRect f = form->frameGeometry();
        return std::to_string(f.x()) + "," + std::to_string(f.y()) + "," + std::to_string(f.width()) + "," +
               std::to_string(f.height());
    }
    // The viewer was asked beside the note: its frame, then one frame inside it for each of its
    // buttons, then the file.
    static void ExpectAskedBesideTheNote(const std::vector<std::string>& args, const std::string& noteFrame,
                                         const QRect& note, int buttons, const std::string& file) {
        // Five arguments are expected: "-D", the note's frame, "-B", the button frames and then
        // the help file.
        ASSERT_EQ(args.size(), 5u);
        EXPECT_EQ(args[0], "-D");
        EXPECT_EQ(args[1], noteFrame);
        EXPECT_EQ(args[2], "-B");
        EXPECT_EQ(args[4], file);
        // Button frames are separated by ';' and each holds four comma-separated numbers that must
        // lie inside the note's frame.
        const QStringList frames = QString::fromStdString(args[3]).split(';');
        EXPECT_EQ(frames.size(), buttons) << args[3];
        for (const QString& frame : frames) {
            const QStringList n = frame.split(',');
            ASSERT_EQ(n.size(), 4);
            EXPECT_TRUE(note.contains(QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt())))
                << frame.toStdString();
        }
    }
};

TEST_F(NotesTest, AboutShowsTheVersion) {
    AboutFrm about(nullptr);
    about.show();
    EXPECT_EQ(about.windowTitle(), "About Tracemill");
    EXPECT_EQ(about.findChild<QLabel*>("VersionTxt")->text(), "Version 7.0.1");
    // Checks that no label or button text in the form is cut off.
    ExpectNoClippedText(&about);
    about.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(NotesTest, TheWelcomeNotesHelpButtonsKeepItOpenAndItsBoxIsSavedOnlyWhenTicked) {
    {
        WelcomeFrm welcome(nullptr);
        welcome.show();
        ExpectNoClippedText(&welcome);
        std::string folder = GetProgramDirectory();
        // Drops the trailing separator, since the label shows the folder without it.
        folder.pop_back();
        EXPECT_EQ(welcome.findChild<QLabel*>("SampleFilesTxt")->text().toStdString(), folder);
    }
    // The viewer is told the note's frame, to leave the note in view.
    std::string noteFrame;
    QRect note;
    RunModal<WelcomeFrm>([&noteFrame, &note](QDialog* form) {
        noteFrame = FrameText(form);
        note = form->frameGeometry();
        Click(form, "QuickStartGuideBtn");
        Click(form, "LayoutadviceBtn");
        // The guide buttons open the viewer but leave the note open.
        EXPECT_TRUE(form->isVisible());
        Click(form, "OKBtn");
    });
    ASSERT_EQ(g_starts.size(), 2u);
    // Its two guide buttons, the box and OK.
    ExpectAskedBesideTheNote(g_starts[0].args, noteFrame, note, 4, GetProgramDirectory() + kHelpQuickStart);
    ExpectAskedBesideTheNote(g_starts[1].args, noteFrame, note, 4, GetProgramDirectory() + kHelpDesignTips);
    EXPECT_EQ(Stored("DontShowAgainWelcomeDlg"), "True");  // left as the fixture stored it

    // With the stored value back at "False", OK alone keeps it "False", and only a ticked box
    // turns it to "True".
    Store("DontShowAgainWelcomeDlg", "False");
    RunModal<WelcomeFrm>([](QDialog* form) { Click(form, "OKBtn"); });
    EXPECT_EQ(Stored("DontShowAgainWelcomeDlg"), "False");
    RunModal<WelcomeFrm>([](QDialog* form) {
        Tick(form);
        Click(form, "OKBtn");
    });
    EXPECT_EQ(Stored("DontShowAgainWelcomeDlg"), "True");
}

TEST_F(NotesTest, TheFilledPlaneNoteOpensItsTopicAndRemembersTheBox) {
    // Starts from "False" so the run below can show that the value is written only when the box is
    // ticked.
    Store("DontShowAgainFilledPlaneInfo", "False");
    {
        FilledPlaneWarningFrm note(nullptr);
        note.show();
        ExpectNoClippedText(&note);
    }
    std::string noteFrame;
    QRect note;
    RunModal<FilledPlaneWarningFrm>([&noteFrame, &note](QDialog* form) {
        noteFrame = FrameText(form);
        note = form->frameGeometry();
        Click(form, "QuickStartGuideBtn");
        EXPECT_TRUE(form->isVisible());
        Click(form, "OKBtn");
    });
    ASSERT_EQ(g_starts.size(), 1u);
    ASSERT_GE(g_starts[0].args.size(), 2u);
    // The topic pair "-I FilledPlanes" comes first, and the remaining five arguments have the same
    // form the welcome note sends.
    EXPECT_EQ(std::vector<std::string>(g_starts[0].args.begin(), g_starts[0].args.begin() + 2),
              (std::vector<std::string>{"-I", "FilledPlanes"}));
    // Its guide button, the box and OK.
    ExpectAskedBesideTheNote(std::vector<std::string>(g_starts[0].args.begin() + 2, g_starts[0].args.end()),
                             noteFrame, note, 3, GetProgramDirectory() + kHelpManual);
    EXPECT_EQ(Stored("DontShowAgainFilledPlaneInfo"), "False");
    RunModal<FilledPlaneWarningFrm>([](QDialog* form) {
        Tick(form);
        Click(form, "OKBtn");
    });
    EXPECT_EQ(Stored("DontShowAgainFilledPlaneInfo"), "True");
}

TEST_F(NotesTest, TheChooserMapsEachButtonToItsNetlistType) {
    const struct {
        int button;
        int16_t type;
    } rows[] = {{0, 3}, {1, 4}, {2, 5}, {3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        NetlistFileTypeFrm chooser(nullptr, 0);
        chooser.findChild<QRadioButton*>(QString("NetlistFileFormatRB%1").arg(row.button))->setChecked(true);
        EXPECT_EQ(chooser.ChosenType(), row.type);
        // Building the chooser with a type selects that type's button, so ChosenType gives the
        // same type back.
        EXPECT_EQ(NetlistFileTypeFrm(nullptr, row.type).ChosenType(), row.type);
    }
    // Built with a type that none of the rows uses, the chooser is shown only to check that none
    // of its text is cut off.
    NetlistFileTypeFrm chooser(nullptr, 1);
    chooser.show();
    ExpectNoClippedText(&chooser);
}
