// The shipped executables run as a person runs them: tracemill, wiremill and glossreader started as
// processes on the offscreen platform, on a fresh account (a home folder without a documents folder, a
// settings folder of their own), with no file, with sample files and with damaged ones. The program
// probe (tests/support/program_probe) is loaded into each process: it answers and reports every modal
// box, reports the main window's caption and closes it, so that a test sees that the program stayed up
// and answered, which boxes nobody could have seen were waiting, and that it closed cleanly.
#include "tests/programs/program_run_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

TEST_F(ProgramRunTest, TracemillStartsOnAFreshAccountWithEachFileAndClosesCleanly) {
    const std::string folder = Folder(TRACEMILL_EXE);
    const std::string flasher = folder + "Sample LED flasher.pcb";
    const std::string supply = folder + "Sample 5V power supply.pcb";
    const std::string garbage = WriteDamaged("garbage.pcb", "this is not a layout file\n");
    const std::string cut = WriteDamaged("cut.pcb", ReadFileBytes(flasher).substr(0, ReadFileBytes(flasher).size() / 3));
    // Saved by an older version whose editing left a group chain naming a freed corner.
    const std::string older = folder_.File("older.pcb");
    fs::copy_file(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/layout_file/broken_group_link.pct", older);
    // A corner naming a group on no chain of it; and a board saved by the earlier writer after most of
    // it was deleted, its entries numbered up to 100,000 in a few hundred bytes.
    const std::string onNoChain = folder_.File("on no chain.pcb");
    fs::copy_file(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/layout_file/row_on_no_chain.pct", onNoChain);
    const std::string pastTheBound = folder_.File("past the bound.pcb");
    fs::copy_file(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/layout_file/numbered_past_the_bound.pct", pastTheBound);
    // The first start shows the welcome note; a file that cannot be read leaves a new layout and says
    // why; nothing is said about folders.
    const std::vector<Case> cases = {
        {"no file", {}, "Tracemill - (Untitled)", {"WelcomeFrm"}},
        {"LED flasher sample", {flasher}, "Tracemill - " + flasher, {"WelcomeFrm"}},
        {"power supply sample", {supply}, "Tracemill - " + supply, {"WelcomeFrm"}},
        {"not a layout", {garbage}, "Tracemill - (Untitled)", {NotValid("Tracemill", garbage), "WelcomeFrm"}},
        {"cut short", {cut}, "Tracemill - (Untitled)", {NotValid("Tracemill", cut), "WelcomeFrm"}},
        {"broken group links",
         {older},
         "Tracemill - " + older,
         {GroupsUndone("Tracemill", older), "WelcomeFrm"}},
        {"a row on no chain", {onNoChain}, "Tracemill - " + onNoChain, {GroupsUndone("Tracemill", onNoChain), "WelcomeFrm"}},
        {"numbered past the bound", {pastTheBound}, "Tracemill - " + pastTheBound, {"WelcomeFrm"}},
    };
    RunCases(TRACEMILL_EXE, "tracemill", cases);
    // The custom folder was made with the documents folder the fresh account lacked.
    EXPECT_TRUE(fs::is_directory(Home() + "/Documents/Tracemill/PCBComponents_Custom"));
}

TEST_F(ProgramRunTest, ComputeBoardCostOnAFreshAccountFindsThePricingFileBesideTheProgram) {
    const std::string flasher = Folder(TRACEMILL_EXE) + "Sample LED flasher.pcb";
    const ProgramRun run = RunProgram(TRACEMILL_EXE, {flasher}, "LayoutEstimateCostMnu");
    // After the welcome note the cost wizard's first page (which the probe cancels), with no box about
    // the pricing file before it.
    EXPECT_EQ(Boxes(run, "tracemill"), (std::vector<std::string>{"WelcomeFrm", "WizShowCostsFirstFrm"}))
        << run.reportText;
    const std::vector<ProbeLine> boxes = Lines(run, "tracemill", "box");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].fields.at(1), "Compute Board Manufacturing Costs...");
    ExpectClosedCleanly(run, "tracemill");
}

TEST_F(ProgramRunTest, WiremillStartsOnAFreshAccountWithEachFileAndClosesCleanly) {
    const std::string corpus = std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/schematic_file/";
    const std::string twoSheets = folder_.File("two sheets.sch");
    const std::string component = folder_.File("component.sch");
    fs::copy_file(corpus + "two_sheets.sch", twoSheets);
    fs::copy_file(corpus + "component.sch", component);
    // Saved by an older version whose Group took the new group as its own member after a merge.
    const std::string older = folder_.File("older.sch");
    fs::copy_file(corpus + "broken_group_link.sch", older);
    // A text naming a group on no chain of it; and a schematic saved by the earlier writer after most
    // of a sheet was deleted, its slots numbered up to 100,000 in a few hundred bytes.
    const std::string onNoChain = folder_.File("on no chain.sch");
    fs::copy_file(corpus + "row_on_no_chain.sch", onNoChain);
    const std::string pastTheBound = folder_.File("past the bound.sch");
    fs::copy_file(corpus + "slots_past_the_bound.sch", pastTheBound);
    const std::string garbage = WriteDamaged("garbage.sch", "this is not a schematic file\n");
    const std::string cut =
        WriteDamaged("cut.sch", ReadFileBytes(component).substr(0, ReadFileBytes(component).size() / 2));
    const std::vector<Case> cases = {
        {"no file", {}, "Wiremill - (Untitled)", {"WelcomeFrm"}},
        {"two sheets", {twoSheets}, "Wiremill - " + twoSheets, {"WelcomeFrm"}},
        {"a component", {component}, "Wiremill - " + component, {"WelcomeFrm"}},
        {"not a schematic",
         {garbage},
         "Wiremill - (Untitled)",
         {NotValid("Wiremill", garbage), "WelcomeFrm"}},
        {"cut short", {cut}, "Wiremill - (Untitled)", {NotValid("Wiremill", cut), "WelcomeFrm"}},
        {"broken group links",
         {older},
         "Wiremill - " + older,
         {GroupsUndone("Wiremill", older), "WelcomeFrm"}},
        {"a row on no chain", {onNoChain}, "Wiremill - " + onNoChain, {GroupsUndone("Wiremill", onNoChain), "WelcomeFrm"}},
        {"numbered past the bound", {pastTheBound}, "Wiremill - " + pastTheBound, {"WelcomeFrm"}},
    };
    RunCases(WIREMILL_EXE, "wiremill", cases);
    EXPECT_TRUE(fs::is_directory(Home() + "/Documents/Tracemill/SchComponents_Custom"));
}

// A custom folder in the settings file that cannot be used, a relative one, one under a plain file or an
// empty one: the start asks for it several times and says so once, naming the folder used instead; the
// relative one is made nowhere.
TEST_F(ProgramRunTest, AnUnusableCustomFolderInTheSettingsIsToldOnceAStart) {
    WriteFileBytes(folder_.File("plain file"), "x");
    const std::string underAFile = folder_.File("plain file") + "/parts";
    const std::string told = "  Set the \"Custom Components Directory\" in the Options dialog box.  The folder " +
                             Home() + "/ is used instead.";
    for (const auto& [executable, program, name] :
         {std::tuple{TRACEMILL_EXE, "tracemill", "Tracemill"}, std::tuple{WIREMILL_EXE, "wiremill", "Wiremill"}}) {
        for (const auto& [setting, trouble] :
             {std::pair<std::string, std::string>{"relcustom",
                                                  "The \"Custom Components Directory\" setting is not a full path: "
                                                  "relcustom"},
              {underAFile, "Failed to create the directory: " + underAFile},
              {"", "The \"Custom Components Directory\" setting is empty."}}) {
            SCOPED_TRACE(std::string(program) + " " + setting);
            fs::create_directories(folder_.File("config/Tracemill"));
            WriteFileBytes(folder_.File("config/Tracemill/Tracemill.ini"),
                           "[Startup]\nCustomComponentsPath=" + setting + "\n");
            const ProgramRun run = RunProgram(executable, {});
            EXPECT_EQ(Boxes(run, program), (std::vector<std::string>{std::string(name) + ": " + trouble + told, "WelcomeFrm"}))
                << run.reportText;
            ExpectClosedCleanly(run, program);
            EXPECT_FALSE(fs::exists(Home() + "/relcustom"));
            fs::remove_all(folder_.File("config"));
            fs::create_directories(folder_.File("config"));
        }
    }
}

// Started under a file-size limit smaller than the document, each program's Save As and Print to a PDF
// file over an existing file fail with a box naming the file and the system's reason: the program stays
// up with its document as it was, the old file keeps its bytes, and nothing else is left in its folder.
TEST_F(ProgramRunTest, AWritePastTheFileSizeLimitIsToldAndKeepsTheOldFile) {
    constexpr rlim_t kLimit = 3072;
    const std::string told = "<failure>";
    const std::string printFailed = "Printing to \"PDF file\" failed.  ";
    const struct {
        const char* name;
        std::string executable;
        std::string sample;
        std::string trigger;
        std::string clicks;  // the print dialog's (the welcome note has an OK too), then Yes to replacing
        std::string target;
        std::string failure;  // before the words naming the file
        std::vector<std::string> boxes;
    } cases[] = {
        // Save As asks for another name after telling the failure; the probe cancels it.
        {"Tracemill, Save As", TRACEMILL_EXE, "Sample LED flasher.pcb", "FileSaveAsMnu", "Yes", "copy.pcb", "",
         {"WelcomeFrm", told, "QFileDialog"}},
        {"Tracemill, Print to a PDF file", TRACEMILL_EXE, "Sample LED flasher.pcb", "FilePrintMnu",
         "PrintTopLayerCB,OKBtn,Yes", "board.pdf", printFailed, {told}},
        {"Wiremill, Save As", WIREMILL_EXE, "Sample LED flasher.sch", "FileSaveAsMnu", "Yes", "copy.sch", "",
         {"WelcomeFrm", told, "QFileDialog"}},
        {"Wiremill, Print to a PDF file", WIREMILL_EXE, "Sample LED flasher.sch", "FilePrintMnu", "OKBtn,Yes",
         "board.pdf", printFailed, {told}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = fs::path(c.executable).filename().string();
        const std::string name = program == "tracemill" ? "Tracemill" : "Wiremill";
        const std::string work = folder_.File("work");
        fs::remove_all(work);
        fs::create_directories(work);
        const std::string document = work + "/" + c.sample;
        fs::copy_file(Folder(c.executable) + c.sample, document);
        const std::string documentBytes = ReadFileBytes(document);
        ASSERT_GT(documentBytes.size(), kLimit);
        const std::string target = work + "/" + c.target;
        const std::string oldBytes = "the file that was there before\n";
        WriteFileBytes(target, oldBytes);
        fileSizeLimit_ = kLimit;
        const ProgramRun run = RunProgram(c.executable, {document}, c.trigger,
                                          {{"PROGRAM_PROBE_FILE_NAME", QString::fromStdString(target)},
                                           {"PROGRAM_PROBE_CLICK", QString::fromStdString(c.clicks)}});
        fileSizeLimit_ = 0;
        EXPECT_EQ(Lines(run, program, "file").size(), 1u) << run.reportText;
        std::vector<std::string> boxes = c.boxes;
        for (std::string& box : boxes)
            if (box == told) box = name + ": " + c.failure + "The file \"" + target + "\" can not be written: File too large.";
        EXPECT_EQ(Boxes(run, program), boxes) << run.reportText;
        EXPECT_EQ(Caption(run, program), name + " - " + document);
        ExpectClosedCleanly(run, program);
        EXPECT_EQ(ReadFileBytes(target), oldBytes);
        EXPECT_EQ(ReadFileBytes(document), documentBytes);
        std::vector<std::string> expected{c.sample, c.target};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderListing(work), expected[0] + "\n" + expected[1] + "\n");
    }
}

TEST_F(ProgramRunTest, GlossreaderShowsEachHelpFileAndClosesCleanly) {
    const std::string folder = Folder(TRACEMILL_EXE);
    static const char kDamaged[] = "\0\xff\xfe<html><body";
    const std::string garbage = WriteDamaged("garbage.hlp", std::string(kDamaged, sizeof kDamaged - 1));
    const std::vector<Case> cases = {
        {"Tracemill.hlp", {folder + "Tracemill.hlp"}, "Tracemill Users Manual - Glossreader", {}},
        {"a topic", {"-I", "contents", folder + "TracemillPrimer.hlp"}, "Quick Start Guide - Glossreader", {}},
        {"damaged", {garbage}, "Glossreader", {}},
        {"missing", {folder_.File("none.hlp")}, "Glossreader", {}},
    };
    RunCases(GLOSSREADER_EXE, "glossreader", cases);

    // Without a file the viewer says how to use it and ends.
    const ProgramRun bare = RunProgram(GLOSSREADER_EXE, {});
    EXPECT_TRUE(bare.finished);
    EXPECT_FALSE(bare.crashed);
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_NE(bare.errorOutput.find("usage: glossreader"), std::string::npos) << bare.errorOutput;
}

// Started by hand with its error output going to a file and under a file-size limit below what it
// writes there, the viewer still says how to use it as far as the limit allows and ends as it would
// without the limit, rather than being ended by the limit's signal at its first line.
TEST_F(ProgramRunTest, GlossreaderOutlivesAFileSizeLimitOnItsErrorOutput) {
    constexpr rlim_t kLimit = 8;
    const std::string errors = folder_.File("glossreader-errors.txt");
    QProcess process;
    process.setProcessEnvironment(FreshAccount());
    process.setStandardErrorFile(QString::fromStdString(errors));
    process.setChildProcessModifier([] {
        rlimit lowered{};
        ::getrlimit(RLIMIT_FSIZE, &lowered);
        lowered.rlim_cur = kLimit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    });
    process.start(GLOSSREADER_EXE, {});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForFinished(kRunTimeoutMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(ReadFileBytes(errors), std::string("usage: glossreader").substr(0, kLimit));
}

TEST_F(ProgramRunTest, HelpFromEachProgramOpensTheViewerOnItsOwnHelpFile) {
    ExpectHelpOpensTheViewer(TRACEMILL_EXE, "tracemill", "Tracemill.hlp");
    ExpectHelpOpensTheViewer(WIREMILL_EXE, "wiremill", "Wiremill.hlp");
}

// The welcome note's guide button, clicked in the shipped program on a fresh account, starts the viewer
// with the note's frame and its buttons', and the viewer, kept at a usable width, leaves the buttons in
// view.
TEST_F(ProgramRunTest, HelpFromTheWelcomeNoteNeverCoversItsButtons) {
    const struct {
        const char* program;
        std::string executable, helpFile;
        size_t buttons;  // the guide buttons, the box and OK
    } cases[] = {{"tracemill", TRACEMILL_EXE, "TracemillPrimer.hlp", 4},
                 {"wiremill", WIREMILL_EXE, "WiremillPrimer.hlp", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ProgramRun run = RunProgram(c.executable, {}, "", {{"PROGRAM_PROBE_CLICK", "QuickStartGuideBtn"}});
        ExpectClosedCleanly(run, c.program);
        const std::vector<ProbeLine> clicks = Lines(run, c.program, "click");
        ASSERT_EQ(clicks.size(), 1u) << run.reportText;
        EXPECT_EQ(clicks[0].fields.at(0), "WelcomeFrm");
        const std::string noteFrame = clicks[0].fields.at(2);
        ASSERT_TRUE(WaitForReport(&run, "glossreader", "close")) << run.reportText;
        const std::vector<ProbeLine> starts = Lines(run, "glossreader", "start");
        ASSERT_EQ(starts.size(), 1u) << run.reportText;
        ASSERT_EQ(starts[0].fields.size(), 5u) << run.reportText;
        EXPECT_EQ(starts[0].fields[0], "-D");
        EXPECT_EQ(starts[0].fields[1], noteFrame);
        EXPECT_EQ(starts[0].fields[2], "-B");
        EXPECT_EQ(starts[0].fields[4], Folder(c.executable) + c.helpFile);
        const std::vector<ProbeLine> viewer = Lines(run, "glossreader", "window");
        ASSERT_EQ(viewer.size(), 1u) << run.reportText;
        EXPECT_EQ(ButtonFrames(starts[0].fields).size(), c.buttons);
        ExpectClearOfTheButtons(run, viewer[0], Frame(noteFrame), starts[0]);
    }
}

// With the manual already open in the middle of the screen, the filled-plane note's guide button sends
// its topic into the manual's window, which moves off the note: none of the note's buttons is hidden,
// and the window keeps a usable width on the small screen.
TEST_F(ProgramRunTest, HelpFromThePlaneNoteMovesTheOpenManualOffTheNotesButtons) {
    const std::string folder = Folder(TRACEMILL_EXE);
    // Not the first start: no welcome note, whose guide button has the same name.
    fs::create_directories(folder_.File("config/Tracemill"));
    WriteFileBytes(folder_.File("config/Tracemill/Tracemill.ini"), "[Startup]\nDontShowAgainWelcomeDlg=True\n");
    fs::remove(Report());
    QProcessEnvironment env = FreshAccount();
    env.insert("PROGRAM_PROBE_QUIET_MS", "20000");
    QProcess manual;
    manual.setProcessEnvironment(env);
    manual.start(GLOSSREADER_EXE, {QString::fromStdString(folder + "Tracemill.hlp")});
    ASSERT_TRUE(manual.waitForStarted());
    const std::string socket = ViewersSocket();
    for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait) QThread::msleep(100);
    ASSERT_TRUE(fs::exists(socket));
    const std::string manualStart = ReadFileBytes(Report());

    ProgramRun run = RunProgram(TRACEMILL_EXE, {}, "SideToolbarRB9", {{"PROGRAM_PROBE_CLICK", "QuickStartGuideBtn"}});
    ExpectClosedCleanly(run, "tracemill");
    const std::vector<ProbeLine> clicks = Lines(run, "tracemill", "click");
    ASSERT_EQ(clicks.size(), 1u) << run.reportText;
    EXPECT_EQ(clicks[0].fields.at(0), "FilledPlaneWarningFrm");
    const QRect note = Frame(clicks[0].fields.at(2));
    EXPECT_TRUE(manual.waitForFinished(kRunTimeoutMs)) << "the probe closes the manual";
    EXPECT_EQ(manual.exitCode(), 0);
    ReadReport(&run);
    EXPECT_NE(manualStart.find("glossreader\tstart"), std::string::npos);
    // The second viewer handed the topic and the note's frame over and ended.
    const std::vector<ProbeLine> starts = Lines(run, "glossreader", "start");
    ASSERT_EQ(starts.size(), 1u) << run.reportText;
    ASSERT_GE(starts[0].fields.size(), 4u);
    EXPECT_EQ(starts[0].fields[2], "-D");
    EXPECT_EQ(ButtonFrames(starts[0].fields).size(), 3u) << "the guide button, the box and OK";
    const std::vector<ProbeLine> windows = Lines(run, "glossreader", "window");
    ASSERT_EQ(windows.size(), 1u) << run.reportText;
    EXPECT_EQ(windows[0].fields.at(0), "Tracemill Users Manual - Glossreader");
    ExpectClearOfTheButtons(run, windows[0], note, starts[0]);
}

// At 1024 x 600, Tracemill's welcome note asks for the quick start guide, then, once that viewer is up,
// for the design tips: the second file opens a second window of the same viewer, cascaded off the
// first one's corner, and neither window covers one of the note's buttons.
TEST_F(ProgramRunTest, ASecondHelpWindowForTheWelcomeNoteIsCascadedClearOfItsButtons) {
    ProgramRun run = RunAskingForHelpTwice(TRACEMILL_EXE, "", "QuickStartGuideBtn,LayoutadviceBtn");
    ExpectClosedCleanly(run, "tracemill");
    const std::vector<ProbeLine> clicks = Lines(run, "tracemill", "click");
    ASSERT_EQ(clicks.size(), 2u) << run.reportText;
    EXPECT_EQ(clicks[0].fields.at(0), "WelcomeFrm");
    EXPECT_EQ(clicks[1].fields.at(1), "LayoutadviceBtn");
    const QRect note = Frame(clicks[0].fields.at(2));
    ASSERT_TRUE(WaitForReport(&run, "glossreader", "close", 2)) << run.reportText;
    const std::vector<ProbeLine> starts = Lines(run, "glossreader", "start");
    ASSERT_EQ(starts.size(), 2u) << run.reportText;
    EXPECT_EQ(ButtonFrames(starts[1].fields).size(), 4u) << "the two guide buttons, the box and OK";
    const std::vector<ProbeLine> windows = Lines(run, "glossreader", "window");
    ExpectTwoWindowsOffEachOthersCorner(
        run, windows, {"Circuit Board Design Tips - Glossreader", "Quick Start Guide - Glossreader"});
    for (const ProbeLine& window : windows) ExpectClearOfTheButtons(run, window, note, starts[1]);
}

// At 1024 x 600, Wiremill's manual opened from the Help menu stands over the middle of the screen; the
// component information dialog's guide button sends its topic into that window, which moves beside
// the dialog and is made narrower: the topic's heading is at the top of the window as it then stands.
TEST_F(ProgramRunTest, HelpFromANoteShowsItsTopicAtTheTopOfTheManualMovedBesideIt) {
    // Not the first start: no welcome note, whose guide button has the same name.
    fs::create_directories(folder_.File("config/Tracemill"));
    WriteFileBytes(folder_.File("config/Tracemill/Wiremill.ini"), "[Startup]\nDontShowAgainWelcomeDlg=True\n");
    ProgramRun run =
        RunAskingForHelpTwice(WIREMILL_EXE, "HelpHelpMnu,ComponentInfoMnu", "QuickStartGuideBtn");
    ExpectClosedCleanly(run, "wiremill");
    const std::vector<ProbeLine> clicks = Lines(run, "wiremill", "click");
    ASSERT_EQ(clicks.size(), 1u) << run.reportText;
    EXPECT_EQ(clicks[0].fields.at(0), "ComponentInfoFrm");
    const QRect dialog = Frame(clicks[0].fields.at(2));
    ASSERT_TRUE(WaitForReport(&run, "glossreader", "close")) << run.reportText;
    const std::vector<ProbeLine> starts = Lines(run, "glossreader", "start");
    ASSERT_EQ(starts.size(), 2u) << run.reportText;
    ASSERT_GE(starts[1].fields.size(), 4u) << run.reportText;
    EXPECT_EQ(starts[1].fields[0], "-I");
    EXPECT_EQ(starts[1].fields[1], "MakingCustomSchematicComponents");
    const std::vector<ProbeLine> windows = Lines(run, "glossreader", "window");
    ASSERT_EQ(windows.size(), 1u) << run.reportText;
    EXPECT_EQ(windows[0].fields.at(0), "Wiremill Users Manual - Glossreader");
    ExpectClearOfTheButtons(run, windows[0], dialog, starts[1]);
    EXPECT_EQ(windows[0].fields.at(3), "Making custom components and symbols") << run.reportText;
}

// At 1024 x 600, a note's help makes the viewer smaller to fit it beside the note (Tracemill's plane
// note leaves the manual a strip a few lines high, Wiremill's component information dialog a narrow
// column); the same file asked for from the main window's Help menu, once the note is gone, comes back
// at the viewer's usual width and a usable height, at the file's top, with the main window's title and
// menu bars in view.
TEST_F(ProgramRunTest, HelpFromTheMainWindowGivesAViewerANoteMadeSmallerItsUsualSize) {
    const struct {
        const char* name;
        std::string executable, program;
        std::string settingsFile;  // where the welcome note is turned off, "" for a first start with it
        std::string triggers;
        int firstActs;  // triggers and clicks before the viewer is up
        std::string note, helpFile, title, top;
    } cases[] = {
        {"Tracemill: the plane note's help, then Help > Tracemill Users Manual", TRACEMILL_EXE, "tracemill",
         "Tracemill.ini", "SideToolbarRB9,HelpHelpMnu", 2, "FilledPlaneWarningFrm", "Tracemill.hlp",
         "Tracemill Users Manual - Glossreader", "Tracemill Users Manual"},
        {"Tracemill: the welcome note's guide, then Help > Quick Start Guide", TRACEMILL_EXE, "tracemill", "",
         "HelpQuickStartMnu", 1, "WelcomeFrm", "TracemillPrimer.hlp", "Quick Start Guide - Glossreader",
         "Quick Start Guide"},
        {"Wiremill: the manual, the component dialog's help, then Help > Wiremill Users Manual", WIREMILL_EXE,
         "wiremill", "Wiremill.ini", "HelpHelpMnu,ComponentInfoMnu,HelpHelpMnu", 1, "ComponentInfoFrm",
         "Wiremill.hlp", "Wiremill Users Manual - Glossreader", "Wiremill Users Manual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The viewer of the case before has ended and taken its socket with it.
        for (int wait = 0; wait < 100 && fs::exists(ViewersSocket()); ++wait) QThread::msleep(100);
        ASSERT_FALSE(fs::exists(ViewersSocket()));
        fs::remove_all(folder_.File("config/Tracemill"));
        if (!c.settingsFile.empty()) {
            fs::create_directories(folder_.File("config/Tracemill"));
            WriteFileBytes(folder_.File("config/Tracemill/" + c.settingsFile),
                           "[Startup]\nDontShowAgainWelcomeDlg=True\n");
        }
        ProgramRun run = RunAskingForHelpTwice(c.executable, c.triggers, "QuickStartGuideBtn", c.firstActs);
        ExpectClosedCleanly(run, c.program);
        const std::vector<ProbeLine> clicks = Lines(run, c.program, "click");
        ASSERT_EQ(clicks.size(), 1u) << run.reportText;
        EXPECT_EQ(clicks[0].fields.at(0), c.note);
        ASSERT_TRUE(WaitForReport(&run, "glossreader", "close")) << run.reportText;
        // The note's request, then last the main window's.
        const std::vector<ProbeLine> starts = Lines(run, "glossreader", "start");
        ASSERT_GE(starts.size(), 2u) << run.reportText;
        const std::vector<std::string>& fromNote = starts[starts.size() - 2].fields;
        EXPECT_NE(std::find(fromNote.begin(), fromNote.end(), "-D"), fromNote.end()) << run.reportText;
        const std::vector<ProbeLine> mainWindow = Lines(run, c.program, "window");
        ASSERT_EQ(mainWindow.size(), 1u) << run.reportText;
        const QRect main = Frame(mainWindow[0].fields.at(1));
        EXPECT_EQ(starts.back().fields, (std::vector<std::string>{"-G", mainWindow[0].fields.at(1),
                                                                  Folder(c.executable) + c.helpFile}));
        const std::vector<ProbeLine> windows = Lines(run, "glossreader", "window");
        ASSERT_EQ(windows.size(), 1u) << run.reportText;
        EXPECT_EQ(windows[0].fields.at(0), c.title);
        const QRect frame = Frame(windows[0].fields.at(1));
        EXPECT_TRUE(Frame(windows[0].fields.at(2)).contains(frame)) << run.reportText;
        // The viewer's default width (760 inside its frame) fits the screen; its height is at least
        // its smallest.
        EXPECT_GE(frame.width(), 760) << run.reportText;
        EXPECT_GE(frame.height(), 300) << run.reportText;
        EXPECT_FALSE(frame.intersects(QRect(main.left(), main.top(), main.width(), 64))) << run.reportText;
        EXPECT_EQ(windows[0].fields.at(3), c.top) << run.reportText;
    }
}

// Viewers started one after another by the same user: a second topic of the file shown goes into the
// first viewer's window and its viewer ends at once; another file opens a second window of the first
// viewer, off the first window's corner.
TEST_F(ProgramRunTest, ASecondViewerHandsItsRequestToTheFirst) {
    const std::string folder = Folder(TRACEMILL_EXE);
    fs::remove(Report());
    QProcessEnvironment env = FreshAccount();
    env.insert("PROGRAM_PROBE_QUIET_MS", "6000");
    const auto start = [&](QProcess* p, const std::vector<std::string>& args) {
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        p->setProcessEnvironment(env);
        p->start(GLOSSREADER_EXE, list);
        return p->waitForStarted();
    };
    QProcess first, sameFile, otherFile;
    ASSERT_TRUE(start(&first, {"-G", "0,0,800,600", folder + "Tracemill.hlp"}));
    ProgramRun run;
    ASSERT_TRUE(WaitForReport(&run, "glossreader", "start"));
    // The first viewer listens once its socket is in the runtime folder.
    const std::string socket = ViewersSocket();
    for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait) QThread::msleep(100);
    ASSERT_TRUE(fs::exists(socket));
    ASSERT_TRUE(start(&sameFile, {"-I", "FilledPlanes", "-G", "0,0,800,600", folder + "Tracemill.hlp"}));
    EXPECT_TRUE(sameFile.waitForFinished(kRunTimeoutMs));
    EXPECT_EQ(sameFile.exitCode(), 0);
    ASSERT_TRUE(start(&otherFile, {"-G", "0,0,800,600", folder + "TracemillPrimer.hlp"}));
    EXPECT_TRUE(otherFile.waitForFinished(kRunTimeoutMs));
    EXPECT_EQ(otherFile.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(first.waitForFinished(kRunTimeoutMs)) << "the probe closes both windows";
    EXPECT_EQ(first.exitCode(), 0);
    ReadReport(&run);
    EXPECT_EQ(Lines(run, "glossreader", "start").size(), 3u) << run.reportText;
    ExpectTwoWindowsOffEachOthersCorner(
        run, Lines(run, "glossreader", "window"),
        {"Quick Start Guide - Glossreader", "Tracemill Users Manual - Glossreader"});
}

}  // namespace
