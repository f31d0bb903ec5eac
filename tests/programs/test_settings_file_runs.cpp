// The settings file as the shipped programs meet it on a person's account: each program keeps its own
// file in the settings folder ($XDG_CONFIG_HOME/Tracemill/<program>.ini). Started under a file-size
// limit below the file's size, a program's saves of its settings fail: the old file stays byte for byte
// with nothing beside it, and the failure is told once. A FIFO at the file's name is never opened for
// reading nor waited on: the program starts with its default settings, says so once and leaves the
// FIFO where it is. An Options change and a quit write each file once or not at all, and leave the
// custom files folder another program chose meanwhile; the settings folder is made for the user alone;
// without HOME the settings go to the account's home from the password database.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/programs/program_run_fixture.h"
#include "tests/support/folder_events.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

class SettingsFileRunTest : public ProgramRunTest {};

// About 4 KiB of settings as a person's account holds them after a while: the welcome note turned off,
// the options, the customer's details for orders and notes of their own.
std::string SettingsOfAWhile() {
    std::string text =
        "[Startup]\nDontShowAgainWelcomeDlg=True\nShowGrid=True\nSnapToGrid=True\nSnapSpacing=25.000000\n"
        "PrintInColor=False\nCIFirstName=Jane\nCILastName=Doe\nCIBusinessName=\"Doe, Sons & Daughters\"\n"
        "CIBillingCity=Bern\nCIBillingCountry=Switzerland\nCIEMailAddress=jane@example.org\n";
    for (int i = 1; text.size() < 4200; ++i)
        text += "OrderNote" + std::to_string(i) + "=\"a note kept with the orders, number " + std::to_string(i) + "\"\n";
    return text;
}

TEST_F(SettingsFileRunTest, ASettingsSavePastTheFileSizeLimitIsToldOnceAndKeepsTheOldFile) {
    constexpr rlim_t kLimit = 3072;
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        fs::remove_all(SettingsFolder());
        fs::create_directories(SettingsFolder());
        const std::string file = SettingsFile(p);
        const std::string oldText = SettingsOfAWhile();
        ASSERT_GT(oldText.size(), kLimit);
        WriteFileBytes(file, oldText);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        fileSizeLimit_ = kLimit;
        const ProgramRun run = RunProgram(p.executable, {});
        fileSizeLimit_ = 0;
        // The start records the running version and the close the recent files: told at the first.
        EXPECT_EQ(Boxes(run, p.program),
                  std::vector<std::string>{std::string(p.name) + ": The settings file \"" + file +
                                           "\" can not be written: File too large.  The settings changed in this "
                                           "session are not saved."})
            << run.reportText;
        EXPECT_EQ(Caption(run, p.program), std::string(p.name) + " - (Untitled)");
        ExpectClosedCleanly(run, p.program);
        EXPECT_EQ(ReadFileBytes(file), oldText);
        // Beside it only the lock, the user's own.
        EXPECT_EQ(FolderListing(SettingsFolder()), std::string(p.name) + ".ini\nsettings.lock\n");
    }
}

TEST_F(SettingsFileRunTest, AFifoAtTheSettingsFileIsNeitherWaitedOnNorReplaced) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        fs::remove_all(SettingsFolder());
        fs::create_directories(SettingsFolder());
        const std::string file = SettingsFile(p);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const ProgramRun run = RunProgram(p.executable, {});
        // The default settings: the welcome note of a first start, after the box.
        EXPECT_EQ(Boxes(run, p.program),
                  (std::vector<std::string>{std::string(p.name) + ": The settings file \"" + file +
                                                "\" is not a file and can not be used.  The program starts with its "
                                                "default settings, and they are not saved.",
                                            "WelcomeFrm"}))
            << run.reportText;
        EXPECT_EQ(Caption(run, p.program), std::string(p.name) + " - (Untitled)");
        ExpectClosedCleanly(run, p.program);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
        EXPECT_EQ(FolderListing(SettingsFolder()), std::string(p.name) + ".ini\n");
    }
}

// The custom files folder, kept in the layout program's file, is chosen in another program while this
// one runs with its Options box open; the person changes the units and confirms, then quits. The other
// program's folder stands, the units are saved, and the whole run put each settings file in place a
// few times at most and read it once for each change.
TEST_F(SettingsFileRunTest, AnOptionsChangeKeepsAFolderChosenInTheOtherProgramAndIsOneWrite) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        fs::remove_all(SettingsFolder());
        fs::create_directories(SettingsFolder());
        const std::string layoutFile = SettingsFolder() + "/Tracemill.ini";
        const std::string ownFile = SettingsFile(p);
        const std::string first = folder_.File("parts-first/"), chosen = folder_.File("parts-chosen/");
        fs::create_directories(first);
        fs::create_directories(chosen);
        WriteFileBytes(layoutFile, "[Startup]\nDontShowAgainWelcomeDlg=True\nCustomComponentsPath=" + first + "\n");
        if (ownFile != layoutFile) WriteFileBytes(ownFile, "[Startup]\nDontShowAgainWelcomeDlg=True\n");
        // Older than a step of the system's file clock, so that the start reads them once.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        FolderEvents events(SettingsFolder());
        const std::string changed = folder_.File("changed");
        fs::remove(changed);
        // The other program: once the Options box is up, it saves its folder choice as a program saves
        // its settings file, a whole new file renamed into place; then the person goes on.
        std::atomic<bool> done{false};
        std::thread other([&] {
            ProgramRun seen;
            if (WaitForReport(&seen, p.program, "trigger")) {
                std::string text = ReadFileBytes(layoutFile);
                const size_t at = text.find(first);
                if (at != std::string::npos) text.replace(at, first.size(), chosen);
                WriteFileBytes(layoutFile + ".other", text);
                fs::rename(layoutFile + ".other", layoutFile);
            }
            WriteFileBytes(changed, "");
            done = true;
        });
        const ProgramRun run =
            RunProgram(p.executable, {}, "ViewOptionsMnu",
                       {{"PROGRAM_PROBE_CLICK", QString("DisplayUnitsRB1,") + p.okButton},
                        {"PROGRAM_PROBE_WAIT_FOR", QString::fromStdString(changed)},
                        {"PROGRAM_PROBE_FIRST_ACTS", "1"}});
        other.join();
        ASSERT_TRUE(done);
        EXPECT_EQ(Boxes(run, p.program), std::vector<std::string>{}) << run.reportText;
        EXPECT_EQ(Lines(run, p.program, "click").size(), 2u) << run.reportText;
        ExpectClosedCleanly(run, p.program);
        // Not once a key: the test's other program put the layout file in place once, and the run its
        // own file for its start (the running version), the Options change and the quit (the recent
        // files, never saved before) at most. The file is read at the start and after each change.
        const int renamed = events.RenamedOnto("Tracemill.ini") +
                            (ownFile != layoutFile ? events.RenamedOnto(std::string(p.name) + ".ini") : 0);
        EXPECT_GE(renamed, 2);
        EXPECT_LE(renamed, 4);
        EXPECT_LE(events.Opened(fs::path(ownFile).filename().string()), 6);
        const std::string layoutText = ReadFileBytes(layoutFile);
        EXPECT_NE(layoutText.find("CustomComponentsPath=" + chosen + "\n"), std::string::npos) << layoutText;
        const std::string ownText = ReadFileBytes(ownFile);
        EXPECT_NE(ownText.find("DisplayUnits=1\n"), std::string::npos) << ownText;
    }
}

// A fresh account's settings folder, and the configuration folder made for it, are the user's alone.
TEST_F(SettingsFileRunTest, AFreshAccountsSettingsFolderIsTheUsersAlone) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        fs::remove_all(folder_.File("config"));
        const ProgramRun run = RunProgram(p.executable, {});
        ExpectClosedCleanly(run, p.program);
        for (const std::string& folder : {folder_.File("config"), SettingsFolder()}) {
            struct stat info {};
            ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
            EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
        }
        EXPECT_TRUE(fs::is_regular_file(SettingsFile(p)));
    }
}

// Without HOME and XDG_CONFIG_HOME the settings file is the one under the account's home of the password
// database, never one under the folder the program was started in. Run as nobody, whose home is not
// there: the save that fails names that file.
TEST_F(SettingsFileRunTest, WithoutHomeTheSettingsAreUnderTheAccountsHome) {
    if (::geteuid() != 0) GTEST_SKIP() << "only another user's home can be used without touching the test's own";
    const passwd* nobody = ::getpwuid(kOrdinaryId);
    if (nobody == nullptr || fs::exists(nobody->pw_dir)) GTEST_SKIP() << "user " << kOrdinaryId << " has a home folder here";
    const std::string skip = RunAsOrdinaryUser({TRACEMILL_EXE, WIREMILL_EXE});
    if (!skip.empty()) GTEST_SKIP() << skip;
    unsetVariables_ = {"HOME", "XDG_CONFIG_HOME"};
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const std::string before = FolderListing(Home());
        const ProgramRun run = RunProgram(p.executable, {});
        ExpectClosedCleanly(run, p.program);
        const std::vector<std::string> boxes = Boxes(run, p.program);
        ASSERT_FALSE(boxes.empty()) << run.reportText;
        const std::string told = std::string(p.name) + ": The folder \"" + nobody->pw_dir + "\" for the settings file \"" +
                                 nobody->pw_dir + "/.config/Tracemill/" + p.name + ".ini\" can not be made: ";
        EXPECT_EQ(boxes[0].substr(0, told.size()), told) << run.reportText;
        EXPECT_EQ(FolderListing(Home()), before);
        EXPECT_FALSE(fs::exists(Home() + "/.config"));
    }
}

}  // namespace
