// A settings file that spells a value in a form of its own, as a hand edit or another tool leaves it
// ("ShowGrid=true" for the programs' "True"), met by the shipped programs: while the Options box is up
// another program saves the key anew; the person changes the units and presses OK. The Options save
// writes the units and leaves the key the person did not change as the other program saved it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/programs/program_run_fixture.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

class SettingsFormRunTest : public ProgramRunTest {};

TEST_F(SettingsFormRunTest, AnOptionsSaveLeavesAFlagTheOtherProgramChangedFromItsOwnSpelling) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        fs::remove_all(SettingsFolder());
        fs::create_directories(SettingsFolder());
        const std::string file = SettingsFile(p);
        WriteFileBytes(file, "[Startup]\nDontShowAgainWelcomeDlg=True\nShowGrid=true\n");
        const std::string changed = folder_.File("changed");
        fs::remove(changed);
        // The other program: once the Options box is up, it turns the grid off as a program saves its
        // settings file, a whole new file renamed into place; then the person goes on.
        std::atomic<bool> replaced{false};
        std::thread other([&] {
            ProgramRun seen;
            if (WaitForReport(&seen, p.program, "trigger")) {
                std::string text = ReadFileBytes(file);
                const std::string was = "ShowGrid=true\n";
                if (const size_t at = text.find(was); at != std::string::npos) {
                    text.replace(at, was.size(), "ShowGrid=False\n");
                    WriteFileBytes(file + ".other", text);
                    fs::rename(file + ".other", file);
                    replaced = true;
                }
            }
            WriteFileBytes(changed, "");
        });
        const ProgramRun run = RunProgram(p.executable, {}, "ViewOptionsMnu",
                                          {{"PROGRAM_PROBE_CLICK", QString("DisplayUnitsRB1,") + p.okButton},
                                           {"PROGRAM_PROBE_WAIT_FOR", QString::fromStdString(changed)},
                                           {"PROGRAM_PROBE_FIRST_ACTS", "1"}});
        other.join();
        ASSERT_TRUE(replaced) << run.reportText;
        EXPECT_EQ(Boxes(run, p.program), std::vector<std::string>{}) << run.reportText;
        EXPECT_EQ(Lines(run, p.program, "click").size(), 2u) << run.reportText;
        ExpectClosedCleanly(run, p.program);
        const std::string text = ReadFileBytes(file);
        EXPECT_NE(text.find("\nShowGrid=False\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nDisplayUnits=1\n"), std::string::npos) << text;
    }
}

}  // namespace
