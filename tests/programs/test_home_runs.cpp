// The shipped programs on an account whose environment names no home (HOME unset, empty or relative,
// no XDG_CONFIG_HOME): each takes the account's home from the password database, makes the custom files
// folder in its documents folder and keeps its settings in its configuration folder, with no box about a
// folder it could not make. The password database is nss_wrapper's (Debian's libnss-wrapper), from
// files the test writes, so that the account's home is a folder of the test's and no real home is
// touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "tests/programs/program_run_fixture.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;

class HomeRunTest : public ProgramRunTest {
   protected:
    // The account's home in the password database: not the folder the programs start in.
    std::string AccountsHome() const { return folder_.File("account-home"); }

    // Gives the programs' user the account's home through nss_wrapper, as the programs will be run; ""
    // when it does, else why not, for GTEST_SKIP.
    std::string UseWrappedPasswordDatabase() {
        fs::create_directories(AccountsHome());
        const std::string skip = RunAsOrdinaryUser({TRACEMILL_EXE, WIREMILL_EXE});
        if (!skip.empty()) return skip;
        const uid_t uid = runAsOtherUser_ ? kOrdinaryId : ::getuid();
        const gid_t gid = runAsOtherUser_ ? kOrdinaryId : ::getgid();
        WriteFileBytes(folder_.File("passwd"), "person:x:" + std::to_string(uid) + ":" + std::to_string(gid) +
                                                   ":A person:" + AccountsHome() + ":/bin/sh\n");
        WriteFileBytes(folder_.File("group"), "people:x:" + std::to_string(gid) + ":\n");
        GiveToProgramUser(folder_.Path());
        wrapper_ = {{"LD_PRELOAD", PROGRAM_PROBE_LIB ":libnss_wrapper.so"},
                    {"NSS_WRAPPER_PASSWD", QString::fromStdString(folder_.File("passwd"))},
                    {"NSS_WRAPPER_GROUP", QString::fromStdString(folder_.File("group"))}};
        // The wrapper must answer for the user before a program runs without a home: without it, a
        // program would make its folders in the real home of the test's user.
        QProcess lookup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : wrapper_) env.insert(name, value);
        env.insert("LD_PRELOAD", "libnss_wrapper.so");
        lookup.setProcessEnvironment(env);
        lookup.start("getent", {"passwd", QString::number(uid)});
        if (!lookup.waitForStarted() || !lookup.waitForFinished(kRunTimeoutMs))
            return "getent can not be run to see the password database";
        const std::string entry = lookup.readAllStandardOutput().toStdString();
        if (entry.find(":" + AccountsHome() + ":") == std::string::npos)
            return "nss_wrapper (libnss-wrapper) does not give the account its home here: " + entry;
        return "";
    }

    std::vector<std::pair<QString, QString>> wrapper_;
};

TEST_F(HomeRunTest, WithoutAHomeFromTheRootEachProgramUsesTheAccountsHomeAndTellsNothing) {
    const std::string skip = UseWrappedPasswordDatabase();
    if (!skip.empty()) GTEST_SKIP() << skip;
    const struct {
        const char* name;
        std::optional<QString> home;  // nullopt: not set
    } environments[] = {{"no HOME", std::nullopt}, {"an empty HOME", ""}, {"a relative HOME", "."}};
    const struct {
        const char* executable;
        const char* program;  // as the probe names it
        const char* name;     // as the program writes itself
    } programs[] = {{TRACEMILL_EXE, "tracemill", "Tracemill"}, {WIREMILL_EXE, "wiremill", "Wiremill"}};
    for (const auto& e : environments) {
        for (const auto& p : programs) {
            SCOPED_TRACE(std::string(e.name) + ", " + p.name);
            fs::remove_all(AccountsHome());
            fs::create_directories(AccountsHome());
            GiveToProgramUser(AccountsHome());
            const std::string started = FolderListing(Home());
            std::vector<std::pair<QString, QString>> variables = wrapper_;
            unsetVariables_ = {"XDG_CONFIG_HOME"};
            if (e.home) {
                variables.emplace_back("HOME", *e.home);
            } else {
                unsetVariables_.push_back("HOME");
            }
            const ProgramRun run = RunProgram(p.executable, {}, "", variables);
            ExpectClosedCleanly(run, p.program);
            // The fresh account's welcome note, and no box of a folder that could not be made.
            EXPECT_EQ(Boxes(run, p.program), std::vector<std::string>{"WelcomeFrm"}) << run.reportText;
            EXPECT_EQ(Caption(run, p.program), std::string(p.name) + " - (Untitled)");
            EXPECT_TRUE(fs::is_directory(AccountsHome() + "/Documents/Tracemill"))
                << FolderListing(AccountsHome());
            EXPECT_TRUE(fs::is_regular_file(AccountsHome() + "/.config/Tracemill/" + p.name + ".ini"))
                << FolderListing(AccountsHome());
            // Nothing in the folder the program was started from, which a relative HOME names.
            EXPECT_EQ(FolderListing(Home()), started);
        }
    }
}

}  // namespace
