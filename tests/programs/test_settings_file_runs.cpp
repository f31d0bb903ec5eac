// The settings file as the shipped programs meet it on a person's account: each program keeps its own
// file in the settings folder ($XDG_CONFIG_HOME/Tracemill/<program>.ini). Started under a file-size
// limit below the file's size, a program's saves of its settings fail: the old file stays byte for byte
// with nothing beside it, and the failure is told once. A FIFO at the file's name is never opened for
// reading nor waited on: the program starts with its default settings, says so once and leaves the
// FIFO where it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/programs/program_run_fixture.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

const struct Program {
    const char* executable;
    const char* program;  // as the probe names it
    const char* name;     // as the program writes itself
} kPrograms[] = {{TRACEMILL_EXE, "tracemill", "Tracemill"}, {WIREMILL_EXE, "wiremill", "Wiremill"}};

class SettingsFileRunTest : public ProgramRunTest {
   protected:
    std::string SettingsFolder() const { return folder_.File("config/Tracemill"); }
    std::string SettingsFile(const Program& p) const { return SettingsFolder() + "/" + p.name + ".ini"; }
};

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
        EXPECT_EQ(FolderListing(SettingsFolder()), std::string(p.name) + ".ini\n");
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

}  // namespace
