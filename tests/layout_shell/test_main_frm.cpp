// The main window: its menu table, the UI-idle gate over the drawing window, the menus and closing,
// the side tools that the layer view allows, the recent-files entries, help, the folders, and a
// picture of the window with a board (set SAVE_SCREENSHOT=path.png to keep it).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "shell_common/folders.h"
#include "shell_common/help.h"
#include "layout_shell/interface_gating.h"
#include "layout_shell/startup.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/working_folder.h"

namespace {

using MainFrmTest = ShellTest;

// sendEvent delivers both events synchronously, bypassing the event queue, so any tool handler has
// run by the time Click returns.
void Click(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The handlers below capture nothing, so the presses they see are counted here.
int g_selectPresses = 0;

TEST_F(MainFrmTest, MenusHoldEveryItemAndOnlyThoseWithACommandAreEnabled) {
    MainFrm& frame = Start();
    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } items[] = {
        {"FileExitMnu", "E&xit", true},
        {"FileNewMnu", "&New...", true},
        {"EditUndoMnu", "&Undo", true},
        {"LayoutEstimateCostMnu", "Compute Board &Cost...", true},
        {"ViewZoomToFitMnu", "Zoom To &Fit", true},
        {"HelpHelpMnu", "Tracemill Users Manual && Online Help...", true},
        {"HelpManSpecMnu", "&Manufacturing Specification...", true},
        {"HelpAboutMnu", "&About...", true},
        {"PopupGroundLayerPadSolidMnu", "Solid pad to ground layer", true},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        QAction* action = frame.MenuItem(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), item.caption);
        EXPECT_EQ(action->isEnabled(), item.enabled);
        EXPECT_TRUE(action->isVisible());
    }
    EXPECT_EQ(frame.MenuItem("FileNewMnu")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(frame.MenuItem("EditFindNextMnu")->shortcut(), QKeySequence("F3"));

    // Every disabled item is listed for what it lacks, and nothing with a command is.
    const std::vector<std::string>& missing = MenuItemsWithoutCommand();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "LayoutCheckSpacingMnu"), missing.end());
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "LayoutEstimateCostMnu"), missing.end());
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "FileExitMnu"), missing.end());

    // Never shown: the spacing check and the Overlay menu.
    EXPECT_FALSE(frame.MenuItem("LayoutCheckSpacingMnu")->isVisible());
    EXPECT_FALSE(frame.Menu("OverlayMnu")->menuAction()->isVisible());
    // The popup menu is not on the menu bar.
    for (QAction* top : frame.menuBar()->actions()) EXPECT_NE(top->text(), "PopupMnu");
}

TEST_F(MainFrmTest, WhileBusyTheDrawingWindowMenusAndClosingAreRefused) {
    MainFrm& frame = Start();
    frame.show();
    ToolEventHandlers select;
    select.MouseDown = [](int16_t, int16_t, Point, int16_t) { ++g_selectPresses; };
    select.MouseMoving = [](int16_t, int16_t, Point, int16_t) {};
    select.MouseUp = [](int16_t, int16_t, Point, int16_t) {};
    InstallToolHandlers(ToolFamily::Select, select);
    ASSERT_EQ(Editor().CurrentTool, ToolType::Select);
    QWidget* view = frame.ViewArea()->viewWnd();
    g_selectPresses = 0;

    // Clearing UIIdle gates the drawing window, so the click below never reaches the select
    // handler.
    EnableMainMenus(kFalse);
    EXPECT_EQ(Editor().UIIdle, kFalse);
    Click(view, QPoint(20, 20));
    EXPECT_EQ(g_selectPresses, 0);
    for (const char* name : {"FileMnu", "EditMnu", "ViewMnu", "LayoutMnu", "HelpMnu", "PopupMnu"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(frame.Menu(name)->isEnabled());
    }
    // The component menu is outside the gate and stays enabled.
    EXPECT_TRUE(frame.Menu("ComponentMnu")->isEnabled());
    Document().Modified = kTrue;
    // With unsaved changes the close is still refused without any question box, because the window
    // is busy.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(boxes_.Calls().empty());

    EnableMainMenus(kTrue);
    Click(view, QPoint(20, 20));
    EXPECT_EQ(g_selectPresses, 1);
    EXPECT_TRUE(frame.Menu("FileMnu")->isEnabled());
    // Reset so the close at teardown does not ask to save. The handlers are removed so later tests
    // never call these lambdas.
    Document().Modified = kFalse;
    RemoveAllToolHandlers();
}

TEST(SideToolsByView, FollowTheLayerView) {
    const std::array<bool, kSideToolCount> all = [] {
        std::array<bool, kSideToolCount> a{};
        a.fill(true);
        return a;
    }();
    std::array<bool, kSideToolCount> mask{};
    // In a solder-mask view only tools 0, 1, 4, 8 and 10 are enabled.
    for (int16_t t : {0, 1, 4, 8, 10}) mask[t] = true;
    std::array<bool, kSideToolCount> inner{};
    // In an inner-plane view only tools 0, 1, 9, 12 and 13 are enabled.
    for (int16_t t : {0, 1, 9, 12, 13}) inner[t] = true;
    const struct {
        const char* name;
        LayerDisplayFlags flags;
        std::array<bool, kSideToolCount> enabled;
    } cases[] = {
        {"normal view", [] { return LayerDisplayFlags{}; }(), all},
        {"top solder mask",
         [] {
             LayerDisplayFlags f;
             f.TopMask = kTrue;
             return f;
         }(),
         mask},
        {"bottom solder mask",
         [] {
             LayerDisplayFlags f;
             f.BottomMask = kTrue;
             return f;
         }(),
         mask},
        {"inner ground",
         [] {
             LayerDisplayFlags f;
             f.InnerGround = kTrue;
             return f;
         }(),
         inner},
        {"inner power",
         [] {
             LayerDisplayFlags f;
             f.InnerPower = kTrue;
             return f;
         }(),
         inner},
        {"mask and inner: the mask wins",
         [] {
             LayerDisplayFlags f;
             f.TopMask = kTrue;
             f.InnerPower = kTrue;
             return f;
         }(),
         mask},
    };
    // LayerDisplay is shared state, so it is saved and restored around the cases.
    const LayerDisplayFlags saved = LayerDisplay();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerDisplay() = c.flags;
        EXPECT_EQ(GetSideToolsEnabledByView(), c.enabled);
    }
    LayerDisplay() = saved;
}

TEST_F(MainFrmTest, RecentFilesKeepFiveDistinctPathsNewestFirst) {
    MainFrm& frame = Start();
    std::array<std::string, 5>& history = Settings().FileHistory;
    history = {"", "/a.pcb", "", "/b.pcb", "/c.pcb"};
    // Traced: the blanks around the path are trimmed. "/B.pcb" differs from "/b.pcb" by case, so
    // it is a new entry and goes first. The empty slots are dropped and the old entries move down,
    // with one blank left at the end.
    AddFileToRecentList("  /B.pcb ");  // another file than /b.pcb
    EXPECT_EQ(history, (std::array<std::string, 5>{"/B.pcb", "/a.pcb", "/b.pcb", "/c.pcb", ""}));
    // Each new path goes on top, and the fifth entry falls off: after "/f.pcb", "/b.pcb" and
    // "/c.pcb" are gone.
    for (const char* path : {"/d.pcb", "/e.pcb", "/f.pcb"}) AddFileToRecentList(path);
    EXPECT_EQ(history, (std::array<std::string, 5>{"/f.pcb", "/e.pcb", "/d.pcb", "/B.pcb", "/a.pcb"}));

    history = {"/x & y.pcb", "/z.pcb", "", "", ""};
    UpdateRecentFileMenu();
    EXPECT_TRUE(frame.MenuItem("FileHistorySepMnu")->isVisible());
    EXPECT_TRUE(frame.MenuItem("FileHistoryMnu1")->isVisible());
    EXPECT_FALSE(frame.MenuItem("FileHistoryMnu2")->isVisible());
    // The "&" in a path is doubled so the menu shows it instead of taking it as a mnemonic.
    EXPECT_EQ(frame.MenuItem("FileHistoryMnu0")->text().toStdString(), "/x && y.pcb");
    history = {"", "", "", "", ""};
    UpdateRecentFileMenu();
    // With no entries, even the separator is hidden.
    EXPECT_FALSE(frame.MenuItem("FileHistorySepMnu")->isVisible());
    EXPECT_FALSE(frame.MenuItem("FileHistoryMnu0")->isVisible());
}

// Records what the launch hooks were handed. viewerStarts chooses what the start hook reports.
struct LaunchLog {
    std::string program;
    std::vector<std::string> args;
    std::string folder;
    std::string opened;
    bool viewerStarts = true;
};
LaunchLog g_launch;

TEST(Help, StartsTheViewerWithAnArgumentListOrOpensTheFile) {
    SetHelpLaunchHooksForTests(
        {[](const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
             g_launch.program = program;
             g_launch.args = args;
             g_launch.folder = folder;
             return g_launch.viewerStarts;
         },
         [](const std::string& path) { g_launch.opened = path; }});
    const std::string folder = GetProgramDirectory();
    // The program folder ends with '/', so the names are appended to it directly.
    ASSERT_EQ(folder.back(), '/');

    g_launch = {};
    ShowHelpFile("Tracemill.hlp", "FilledPlanes");
    EXPECT_EQ(g_launch.program, folder + "glossreader");
    // With a topic, the viewer gets "-I", the topic and then the file's full path, and starts in
    // the program folder.
    EXPECT_EQ(g_launch.args, (std::vector<std::string>{"-I", "FilledPlanes", folder + "Tracemill.hlp"}));
    EXPECT_EQ(g_launch.folder, folder);
    EXPECT_EQ(g_launch.opened, "");

    g_launch = {};
    g_launch.viewerStarts = false;
    ShowHelpFile("Fabguide.hlp", "");
    // With an empty topic only the file is passed. Because the viewer then fails to start, the
    // file is opened by the second hook.
    EXPECT_EQ(g_launch.args, (std::vector<std::string>{folder + "Fabguide.hlp"}));
    EXPECT_EQ(g_launch.opened, folder + "Fabguide.hlp");
    SetHelpLaunchHooksForTests({});
}

TEST_F(MainFrmTest, CustomFoldersAreMadeOnDemandAndAFailureIsToldOnceAStartNamingTheFolderUsed) {
    ForgetToldCustomFilesDirectory();  // as a start does
    // The folders above it are made too (a fresh account has no documents folder).
    Settings().CustomComponentsPath = folder_.File("Documents/Tracemill");
    EXPECT_EQ(GetCustomFilesDirectory(), folder_.File("Documents/Tracemill") + "/");
    EXPECT_EQ(GetCustomComponentsDirectory(), folder_.File("Documents/Tracemill") + "/PCBComponents_Custom/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File("Documents/Tracemill/PCBComponents_Custom")));
    EXPECT_TRUE(boxes_.Calls().empty());

    // The box: its first paragraph names the trouble, the two after it are the same for every trouble.
    const auto told = [](const std::string& trouble, const std::string& standIn) {
        // Builds the expected box text: the trouble, then two fixed paragraphs that name the
        // folder used instead.
        return trouble + "\n\nSet the \"Custom Components Directory\" in the Options dialog box.\n\nThe folder " +
               standIn + " is used instead.";
    };
    const std::string empty = "The \"Custom Components Directory\" setting is empty.";
    // A plain file in the path means no folder can be made below it.
    std::ofstream(folder_.File("plain file")) << "x";
    const std::string impossible = folder_.File("plain file") + "/Parts";
    Settings().CustomComponentsPath = impossible;
    // A start asks for the folder several times (pads, components, favourites): one box.
    std::string standIn;
    // Three calls, as at start-up, all return the same folder ending in '/' and raise a single
    // box.
    for (int call = 0; call < 3; ++call) {
        standIn = GetCustomFilesDirectory();
        EXPECT_NE(standIn, impossible + "/");
        EXPECT_EQ(standIn.back(), '/');
    }
    EXPECT_EQ(GetCustomComponentsDirectory(), standIn + "PCBComponents_Custom/");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, told("Failed to create the directory: " + impossible, standIn));
    // The unusable setting is left as it was; only the folder used changes.
    EXPECT_EQ(Settings().CustomComponentsPath, impossible);

    // A relative path would name another folder at every start: it is told and made nowhere.
    Settings().CustomComponentsPath = "Parts";
    {
        // The working folder is moved into folder_, so a relative "Parts" would land there if it
        // were made.
        const WorkingFolderChange startedHere(folder_.Path());
        for (int call = 0; call < 3; ++call) EXPECT_EQ(GetCustomFilesDirectory(), standIn);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.File("Parts")));
    // The folder used instead is an absolute path.
    EXPECT_EQ(standIn.front(), '/');
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[1].text, told("The \"Custom Components Directory\" setting is not a full path: Parts", standIn));

    // An empty setting is unusable too, told as such, and once as well.
    Settings().CustomComponentsPath = "";
    for (int call = 0; call < 2; ++call) EXPECT_EQ(GetCustomFilesDirectory(), standIn);
    ASSERT_EQ(boxes_.Calls().size(), 3u);
    EXPECT_EQ(boxes_.Calls()[2].text, told(empty, standIn));

    // Told again at the next start, and when the folder failed again after it had worked.
    ForgetToldCustomFilesDirectory();
    GetCustomFilesDirectory();
    Settings().CustomComponentsPath = folder_.File("Documents/Tracemill");
    GetCustomFilesDirectory();
    Settings().CustomComponentsPath = "";
    GetCustomFilesDirectory();
    ASSERT_EQ(boxes_.Calls().size(), 5u);
    EXPECT_EQ(boxes_.Calls()[3].text, told(empty, standIn));
    EXPECT_EQ(boxes_.Calls()[4].text, told(empty, standIn));
    EXPECT_EQ(GetLibraryComponentsDirectory(), GetProgramDirectory() + "PCBComponents_Library/");
}

// The window with a board on a 1024 by 600 screen, as a person sees it, nothing clipped;
// SAVE_SCREENSHOT names the file to keep the picture in.
TEST_F(MainFrmTest, ShowsTheBoardInTheWindow) {
    const std::string path = folder_.File("board.pcb");
    WriteBoardFile(path);
    MainFrm& frame = Start(path);
    frame.resize(1024, 600);
    frame.show();
    QApplication::processEvents();
    // Fails if any widget's text is cut off at this window size.
    ExpectNoClippedText(&frame);
    const QImage picture = frame.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The drawing window shows the board: pixels of more than one colour inside it.
    QWidget* view = frame.ViewArea()->viewWnd();
    const QImage inside = view->grab().toImage();
    // Samples every third pixel and stops at the first one that differs from the top-left pixel.
    bool varied = false;
    const QRgb first = inside.pixel(0, 0);
    for (int y = 0; y < inside.height() && !varied; y += 3)
        for (int x = 0; x < inside.width() && !varied; x += 3) varied = inside.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    // The picture is kept only when the environment names a target file.
    if (const char* target = std::getenv("SAVE_SCREENSHOT")) {
        EXPECT_TRUE(picture.save(target));
    }
}

}  // namespace
