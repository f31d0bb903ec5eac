// The fixture of the tests that start the shipped executables as a person runs them: tracemill,
// wiremill and glossreader started as processes on the offscreen platform, on a fresh account (a home
// folder without a documents folder, a settings folder of their own), with the program probe
// (tests/support/program_probe) loaded into each process: it answers and reports every modal box,
// reports the main window's caption and closes it.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace program_runs {
namespace fs = std::filesystem;

inline constexpr int kRunTimeoutMs = 60000;

// The two programs as the settings runs drive them.
struct Program {
    const char* executable;
    const char* program;   // as the probe names it
    const char* name;      // as the program writes itself, and its settings file
    const char* okButton;  // of its Options box
};
inline constexpr Program kPrograms[] = {{TRACEMILL_EXE, "tracemill", "Tracemill", "OKBtn"},
                                        {WIREMILL_EXE, "wiremill", "Wiremill", "cmdOK"}};

// The offscreen platform with one screen of 1024 x 600, the smallest the programs are made for.
inline const std::pair<QString, QString> kSmallScreen{
    "QT_QPA_PLATFORM", "offscreen:configfile=" TEST_SOURCE_DIR "/tests/data/screens/1024x600.json"};

// One line of the probe's report: the program without its folder, the kind and the kind's fields.
struct ProbeLine {
    std::string program;
    std::string kind;
    std::vector<std::string> fields;
};

struct ProgramRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    std::string errorOutput;
    std::vector<ProbeLine> report;
    std::string reportText;
};

// A start of a program and what a person would have seen: the caption and the boxes in order.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string caption;
    std::vector<std::string> boxes;
};

// The file error box of a file the program cannot read, as the probe reports it.
inline std::string NotValid(const std::string& program, const std::string& path) {
    return program + ": The file \"" + path + "\" is not a valid " + program + " file.";
}

// The note after a file opened with its damaged groups undone.
inline std::string GroupsUndone(const std::string& program, const std::string& path) {
    return program + ": Some groups in the file \"" + path +
           "\" were damaged and have been undone.  Their items are kept, no longer grouped.";
}

inline std::string Folder(const std::string& executable) {
    return fs::path(executable).parent_path().string() + "/";
}

class ProgramRunTest : public ::testing::Test {
   protected:
    void SetUp() override {
        fs::create_directories(Home());
        fs::create_directories(folder_.File("config"));
        fs::create_directories(folder_.File("runtime"));
        fs::permissions(folder_.File("runtime"), fs::perms::owner_all, fs::perm_options::replace);
        // No program of the system is found: nothing but the shipped programs may start.
        fs::create_directories(folder_.File("no-programs"));
    }

    std::string Home() const { return folder_.File("home"); }
    // The settings folder the programs are given ($XDG_CONFIG_HOME/Tracemill), and a program's file there.
    std::string SettingsFolder() const { return folder_.File("config/Tracemill"); }
    std::string SettingsFile(const Program& p) const { return SettingsFolder() + "/" + p.name + ".ini"; }
    std::string Report() const { return folder_.File("probe-report.txt"); }

    QProcessEnvironment FreshAccount() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(Home()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder_.File("config")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder_.File("runtime")));
        env.insert("PATH", QString::fromStdString(folder_.File("no-programs")));
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("LD_PRELOAD", PROGRAM_PROBE_LIB);
        env.insert("PROGRAM_PROBE_REPORT", QString::fromStdString(Report()));
        return env;
    }

    // Starts the executable with the arguments, waits for it to end and reads the probe's report. The
    // probe starts a trigger (a menu item's name) once the window is up, when one is given.
    // More of the probe's settings (PROGRAM_PROBE_CLICK, PROGRAM_PROBE_QUIET_MS) go in `probe`.
    ProgramRun RunProgram(const std::string& executable, const std::vector<std::string>& arguments,
                          const std::string& trigger = "",
                          const std::vector<std::pair<QString, QString>>& probe = {}) {
        fs::remove(Report());
        QProcessEnvironment env = FreshAccount();
        if (!trigger.empty()) env.insert("PROGRAM_PROBE_TRIGGER", QString::fromStdString(trigger));
        for (const auto& [name, value] : probe) env.insert(name, value);
        for (const QString& name : unsetVariables_) env.remove(name);
        QProcess process;
        process.setProcessEnvironment(env);
        const rlim_t limit = fileSizeLimit_;
        const bool switchUser = runAsOtherUser_;
        process.setChildProcessModifier([limit, switchUser] {
            if (limit != 0) {
                // As `ulimit -f` in the shell that starts it: a file of the program may grow to that size.
                rlimit lowered{};
                ::getrlimit(RLIMIT_FSIZE, &lowered);
                lowered.rlim_cur = limit;
                ::setrlimit(RLIMIT_FSIZE, &lowered);
            }
            // As a login of that user: its own user and group, no other groups, no root rights.
            if (switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryId) != 0 || ::setuid(kOrdinaryId) != 0))
                ::_exit(126);
        });
        process.setWorkingDirectory(QString::fromStdString(Home()));
        QStringList list;
        for (const std::string& a : arguments) list << QString::fromStdString(a);
        process.start(QString::fromStdString(executable), list);
        ProgramRun run;
        run.finished = process.waitForStarted() && process.waitForFinished(kRunTimeoutMs);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.crashed = process.exitStatus() == QProcess::CrashExit;
        run.exitCode = process.exitCode();
        run.errorOutput = process.readAllStandardError().toStdString();
        ReadReport(&run);
        return run;
    }

    void ReadReport(ProgramRun* run) const {
        run->reportText = ReadFileBytes(Report());
        run->report.clear();
        std::istringstream lines(run->reportText);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            std::string field;
            while (std::getline(parts, field, '\t')) fields.push_back(field);
            if (fields.size() < 2) continue;
            run->report.push_back({fields[0], fields[1], {fields.begin() + 2, fields.end()}});
        }
    }

    // Waits until the program has reported that many lines of that kind (for a program another one
    // started).
    bool WaitForReport(ProgramRun* run, const std::string& program, const std::string& kind,
                       size_t count = 1) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kRunTimeoutMs) {
            ReadReport(run);
            if (Lines(*run, program, kind).size() >= count) return true;
            QThread::msleep(100);
        }
        return false;
    }

    static std::vector<ProbeLine> Lines(const ProgramRun& run, const std::string& program, const std::string& kind) {
        std::vector<ProbeLine> found;
        for (const ProbeLine& l : run.report)
            if (l.program == program && l.kind == kind) found.push_back(l);
        return found;
    }

    // The boxes the program showed, each as its name, or as its title and text when it has no name.
    static std::vector<std::string> Boxes(const ProgramRun& run, const std::string& program) {
        std::vector<std::string> boxes;
        for (const ProbeLine& l : Lines(run, program, "box")) {
            const std::string name = l.fields.empty() ? "" : l.fields[0];
            if (!name.empty()) {
                boxes.push_back(name);
            } else {
                boxes.push_back(l.fields.at(1) + ": " + l.fields.at(2));
            }
        }
        return boxes;
    }

    static std::string Caption(const ProgramRun& run, const std::string& program) {
        const std::vector<ProbeLine> windows = Lines(run, program, "window");
        return windows.empty() || windows[0].fields.empty() ? "<no window>" : windows[0].fields[0];
    }

    // The program stayed up until the probe closed its window, and then ended cleanly.
    static void ExpectClosedCleanly(const ProgramRun& run, const std::string& program) {
        EXPECT_TRUE(run.finished) << "still running after " << kRunTimeoutMs << " ms";
        EXPECT_FALSE(run.crashed) << run.errorOutput;
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
        const std::vector<ProbeLine> closes = Lines(run, program, "close");
        ASSERT_EQ(closes.size(), 1u) << run.reportText;
        EXPECT_EQ(closes[0].fields.at(0), "accepted");
    }

    void RunCases(const std::string& executable, const std::string& program, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const ProgramRun run = RunProgram(executable, c.arguments);
            EXPECT_EQ(Boxes(run, program), c.boxes) << run.reportText;
            EXPECT_EQ(Caption(run, program), c.caption) << run.reportText;
            // Every box names the program in its title bar as the program writes itself, the welcome
            // note too, which has no caption of its own.
            std::string name = program;
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            for (const ProbeLine& box : Lines(run, program, "box")) EXPECT_EQ(box.fields.at(1), name) << run.reportText;
            ExpectClosedCleanly(run, program);
        }
    }

    // "left,top,width,height" as the probe reports a frame or an area.
    static QRect Frame(const std::string& text) {
        const QStringList n = QString::fromStdString(text).split(',');
        return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
    }

    // The program's Help > manual started the viewer beside the program on the program's help file, with
    // the program's window as the opener; the viewer showed it inside the screen's available area,
    // clear of the opener or cascaded from it with the opener's title and menu bars in view, and closed
    // cleanly.
    void ExpectHelpOpensTheViewer(const std::string& executable, const std::string& program,
                                  const std::string& helpFile) {
        SCOPED_TRACE(program);
        ProgramRun run = RunProgram(executable, {}, "HelpHelpMnu");
        ExpectClosedCleanly(run, program);
        const std::vector<ProbeLine> triggers = Lines(run, program, "trigger");
        ASSERT_EQ(triggers.size(), 1u) << run.reportText;
        EXPECT_EQ(triggers[0].fields.at(1), "found");
        ASSERT_TRUE(WaitForReport(&run, "glossreader", "close")) << run.reportText;
        const std::vector<ProbeLine> starts = Lines(run, "glossreader", "start");
        ASSERT_EQ(starts.size(), 1u) << run.reportText;
        const std::vector<ProbeLine> opener = Lines(run, program, "window");
        ASSERT_EQ(opener.size(), 1u) << run.reportText;
        const std::string openerFrame = opener[0].fields.at(1);
        EXPECT_EQ(starts[0].fields, (std::vector<std::string>{"-G", openerFrame, Folder(executable) + helpFile}));
        EXPECT_NE(Caption(run, "glossreader"), "Glossreader") << "the help file was not found";
        const std::vector<ProbeLine> viewer = Lines(run, "glossreader", "window");
        ASSERT_EQ(viewer.size(), 1u) << run.reportText;
        const QRect frame = Frame(viewer[0].fields.at(1));
        const QRect area = Frame(viewer[0].fields.at(2));
        const QRect from = Frame(openerFrame);
        EXPECT_TRUE(area.contains(frame)) << run.reportText;
        EXPECT_TRUE(!frame.intersects(from) || frame.top() >= from.top() + 64) << run.reportText;
        EXPECT_EQ(Lines(run, "glossreader", "close")[0].fields.at(0), "accepted");
    }

    // The frames of a note's buttons as the viewer is given them ("-B"), from a viewer's start line.
    static std::vector<QRect> ButtonFrames(const std::vector<std::string>& start) {
        std::vector<QRect> frames;
        for (size_t i = 0; i + 1 < start.size(); ++i) {
            if (start[i] != "-B") continue;
            for (const QString& f : QString::fromStdString(start[i + 1]).split(';')) {
                const QStringList n = f.split(',');
                if (n.size() == 4)
                    frames.emplace_back(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
            }
        }
        return frames;
    }

    // The viewer's window (its probe line) inside the screen's available area, at a usable width, beside
    // the note where there is room for that width, else over part of it, but never over one of the
    // note's buttons (named on the viewer's start line).
    static void ExpectClearOfTheButtons(const ProgramRun& run, const ProbeLine& window, const QRect& note,
                                        const ProbeLine& start) {
        const QRect frame = Frame(window.fields.at(1));
        EXPECT_TRUE(Frame(window.fields.at(2)).contains(frame)) << run.reportText;
        EXPECT_GE(frame.width(), 400) << run.reportText;
        for (const QRect& b : ButtonFrames(start.fields)) {
            EXPECT_TRUE(note.contains(b));
            EXPECT_FALSE(frame.intersects(b)) << run.reportText;
        }
    }

    // The help viewers' socket in the fresh account's runtime folder: there once a viewer is up.
    std::string ViewersSocket() const { return folder_.File("runtime") + "/glossreader-viewers"; }

    // Runs the program on the 1024 x 600 screen, the probe triggering the menu items and clicking the
    // buttons named (each list separated by ","), every one after the first once the help viewers'
    // socket is there: help asked for later goes to the viewer already up, which stays up a few seconds
    // for it.
    // With firstActs, that many triggers and clicks are done before the others wait for the socket
    // (a trigger opening the note whose button starts the viewer).
    ProgramRun RunAskingForHelpTwice(const std::string& executable, const std::string& triggers,
                                     const QString& clicks, int firstActs = 1) {
        return RunProgram(executable, {}, triggers,
                          {kSmallScreen,
                           {"PROGRAM_PROBE_CLICK", clicks},
                           {"PROGRAM_PROBE_WAIT_FOR", QString::fromStdString(ViewersSocket())},
                           {"PROGRAM_PROBE_FIRST_ACTS", QString::number(firstActs)},
                           {"PROGRAM_PROBE_STARTED_QUIET_MS", "6000"}});
    }

    // Two viewer windows with these titles (sorted; the windows in any order), neither on the other's
    // top left corner.
    static void ExpectTwoWindowsOffEachOthersCorner(const ProgramRun& run,
                                                    const std::vector<ProbeLine>& windows,
                                                    const std::vector<std::string>& titles) {
        ASSERT_EQ(windows.size(), 2u) << run.reportText;
        std::vector<std::string> shown{windows[0].fields.at(0), windows[1].fields.at(0)};
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, titles);
        const QRect a = Frame(windows[0].fields.at(1));
        const QRect b = Frame(windows[1].fields.at(1));
        EXPECT_GE((b.topLeft() - a.topLeft()).manhattanLength(), 16) << run.reportText;
    }

    std::string WriteDamaged(const std::string& name, const std::string& bytes) const {
        const std::string path = folder_.File(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    // Starts the programs from now on as an ordinary user, whom file permissions bind (a read-only file,
    // a folder without write rights): when the test runs as root, as user and group kOrdinaryId, with
    // the fresh account's folders given to that user (GiveToProgramUser for those made later); else as
    // the test's own user. "" when the programs can run so, else why not, for GTEST_SKIP.
    std::string RunAsOrdinaryUser(const std::vector<std::string>& executables) {
        if (::geteuid() != 0) {
            // A user whom permissions do not bind (a capability) proves nothing here.
            const std::string probe = folder_.File("read-only probe");
            WriteFileBytes(probe, "");
            fs::permissions(probe, fs::perms::owner_read, fs::perm_options::replace);
            const bool bound = ::access(probe.c_str(), W_OK) != 0;
            fs::remove(probe);
            return bound ? "" : "file permissions do not bind the test's user";
        }
        for (const std::string& file : executables)
            if (!OthersMayRun(file)) return "user " + std::to_string(kOrdinaryId) + " can not reach " + file;
        if (!OthersMayRun(PROGRAM_PROBE_LIB)) return "user " + std::to_string(kOrdinaryId) + " can not reach the probe";
        runAsOtherUser_ = true;
        GiveToProgramUser(folder_.Path());
        return "";
    }

    // Gives the file or folder (and all in it) to the user the programs run as, when that is another.
    void GiveToProgramUser(const std::string& path) const {
        if (!runAsOtherUser_) return;
        ::lchown(path.c_str(), kOrdinaryId, kOrdinaryId);
        if (!fs::is_directory(fs::symlink_status(path))) return;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(path))
            ::lchown(e.path().c_str(), kOrdinaryId, kOrdinaryId);
    }

    // The user and group of another person on a system: nobody's, which owns no file of its own.
    static constexpr uid_t kOrdinaryId = 65534;

    TempFolder folder_;
    rlim_t fileSizeLimit_ = 0;  // 0: the limit the test runs with
    std::vector<QString> unsetVariables_;  // taken out of the fresh account's environment
    bool runAsOtherUser_ = false;

   private:
    // Whether others may run (or load) the file: every folder on its way may be passed, the file read.
    static bool OthersMayRun(const std::string& file) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0 || (info.st_mode & S_IROTH) == 0) return false;
        for (fs::path p = fs::path(file).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (::stat(p.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
        return true;
    }
};

}  // namespace program_runs
