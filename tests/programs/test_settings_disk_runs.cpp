// The settings file of the shipped programs on awkward disks and folders. On a disk whose file times
// have whole seconds, a change another program makes in place in the same second as the program's own
// write stands: each save reads the file afresh. Another user's locks on the settings folder and the
// folders above it neither stop nor slow a save. A settings folder that cannot be made is told with the
// folder and the reason, and a device at the settings file's name is told and never opened.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/file_descriptor.h"
#include "tests/platform/child_process.h"
#include "tests/platform/whole_second_disk.h"
#include "tests/programs/program_run_fixture.h"

namespace {

using namespace program_runs;
namespace fs = std::filesystem;
using platform::FileDescriptor;
using Clock = std::chrono::steady_clock;

const Program& kTracemill = kPrograms[0];

constexpr char kNoWelcome[] = "[Startup]\nDontShowAgainWelcomeDlg=True\n";

class SettingsDiskRunTest : public ProgramRunTest {
   protected:
    std::string SettingsFolder() const { return configHome_ + "/Tracemill"; }
    std::string SettingsFile(const Program& p) const { return SettingsFolder() + "/" + p.name + ".ini"; }

    // A settings folder of its own with each file holding `text`, the welcome note turned off.
    void FreshSettings(const std::string& text = kNoWelcome) const {
        fs::remove_all(SettingsFolder());
        fs::create_directories(SettingsFolder());
        for (const Program& p : kPrograms) WriteFileBytes(SettingsFile(p), text);
    }

    // The person opens Options, picks the second units and confirms, then quits. More of the probe's
    // settings go in `probe`.
    ProgramRun RunUnitsChange(const Program& p, std::vector<std::pair<QString, QString>> probe = {}) {
        probe.emplace_back("PROGRAM_PROBE_CLICK", QString("DisplayUnitsRB1,") + p.okButton);
        probe.emplace_back("XDG_CONFIG_HOME", QString::fromStdString(configHome_));
        return RunProgram(p.executable, {}, "ViewOptionsMnu", probe);
    }

    void ExpectUnitsSaved(const ProgramRun& run, const Program& p) const {
        EXPECT_EQ(Lines(run, p.program, "click").size(), 2u) << run.reportText;
        ExpectClosedCleanly(run, p.program);
        const std::string text = ReadFileBytes(SettingsFile(p));
        EXPECT_NE(text.find("DisplayUnits=1\n"), std::string::npos) << text;
    }

    // The box of a settings file with something other than a file at its name, then the welcome note of
    // the default settings.
    std::vector<std::string> NotAFileBoxes(const Program& p) const {
        return {
            std::string(p.name) + ": The settings file \"" + SettingsFile(p) +
                "\" is not a file and can not be used.  The program starts with its default settings, and "
                "they are not saved.",
            "WelcomeFrm"};
    }

    std::string configHome_ = folder_.File("config");
};

// ---- A change in place in the same second as the program's own write.

// Where the settings are, and how long after the program's write the change comes.
struct ChangeCase {
    const char* name;
    bool wholeSeconds;
    int afterMs;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class SameSecondChangeTest : public SettingsDiskRunTest, public ::testing::WithParamInterface<ChangeCase> {};

// Once the program has put its start-up write of the file in place (seen as the rename onto the file's
// name), the test changes the file in place as another program may, an editor or a simple one: the same
// size, the same inode, and the same times when it lands within the same step of the file clock, a
// second on a disk of whole seconds, some milliseconds on another. Whether it landed in the second of the
// program's write is in `sameSecond`.
struct InPlaceChange {
    std::string folder, name, from, to;
    int afterMs;
    bool done = false;
    bool sameSecond = false;
};

void ChangeInPlaceAfterTheRename(int watch, InPlaceChange* change) {
    alignas(inotify_event) char buffer[4096];
    for (bool renamed = false; !renamed;) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, kRunTimeoutMs) <= 0) return;
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.len > 0 && change->name == buffer + at + sizeof event) renamed = true;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(change->afterMs));
    const std::string path = change->folder + "/" + change->name;
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    const std::string text = ReadFileBytes(path);
    const size_t at = text.find(change->from);
    struct stat before {};
    struct stat after {};
    if (!file.Valid() || at == std::string::npos || ::fstat(file.Get(), &before) != 0) return;
    const auto size = static_cast<ssize_t>(change->to.size());
    change->done =
        ::pwrite(file.Get(), change->to.data(), change->to.size(), static_cast<off_t>(at)) == size &&
        ::fstat(file.Get(), &after) == 0 && after.st_size == before.st_size;
    change->sameSecond =
        after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_ctim.tv_sec == before.st_ctim.tv_sec;
}

TEST_P(SameSecondChangeTest, AChangeInPlaceInTheSecondOfTheProgramsWriteStands) {
    std::optional<WholeSecondDisk> disk;
    if (GetParam().wholeSeconds) {
        disk.emplace(folder_.File("whole-seconds"));
        if (!disk->Skipped().empty()) GTEST_SKIP() << disk->Skipped();
        configHome_ = disk->Path() + "/config";
    }
    // Names of one length, so that the change keeps the file's size.
    const std::string before = folder_.File("parts-A/"), chosen = folder_.File("parts-B/");
    fs::create_directories(before);
    fs::create_directories(chosen);
    const std::string changed = folder_.File("changed");
    // A run whose change landed in another second tests nothing more than the ordinary disk: another goes.
    constexpr int kSameSecondRuns = 3, kMostRuns = 6;
    int sameSecondRuns = 0;
    for (int attempt = 0; attempt < kMostRuns && sameSecondRuns < kSameSecondRuns; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        FreshSettings(std::string(kNoWelcome) + "CustomComponentsPath=" + before + "\n");
        fs::remove(changed);
        const FileDescriptor watch(::inotify_init1(IN_CLOEXEC));
        ASSERT_GE(::inotify_add_watch(watch.Get(), SettingsFolder().c_str(), IN_MOVED_TO), 0);
        InPlaceChange change{SettingsFolder(), "Tracemill.ini", before, chosen, GetParam().afterMs};
        // The person's clicks wait for the change; the Options box may open before or after it.
        std::thread other([&] {
            ChangeInPlaceAfterTheRename(watch.Get(), &change);
            WriteFileBytes(changed, "");
        });
        const ProgramRun run = RunUnitsChange(
            kTracemill,
            {{"PROGRAM_PROBE_WAIT_FOR", QString::fromStdString(changed)}, {"PROGRAM_PROBE_FIRST_ACTS", "1"}});
        other.join();
        ASSERT_TRUE(change.done) << "the program's write was not seen or the file not changed in place";
        sameSecondRuns += change.sameSecond ? 1 : 0;
        EXPECT_EQ(Boxes(run, kTracemill.program), std::vector<std::string>{}) << run.reportText;
        ExpectUnitsSaved(run, kTracemill);
        const std::string text = ReadFileBytes(SettingsFile(kTracemill));
        EXPECT_NE(text.find("CustomComponentsPath=" + chosen + "\n"), std::string::npos) << text;
        if (HasFailure()) break;
    }
    if (HasFailure()) return;
    EXPECT_EQ(sameSecondRuns, kSameSecondRuns) << "the change landed in another second too often";
}

// A change 50 ms after the program's write is past a step of the ordinary disk's clock, which gives it
// times of its own there: that case alone is told by the file's times.
INSTANTIATE_TEST_SUITE_P(Disks, SameSecondChangeTest,
                         ::testing::Values(ChangeCase{"OrdinaryDiskAMomentLater", false, 50},
                                           ChangeCase{"OrdinaryDiskAtOnce", false, 0},
                                           ChangeCase{"WholeSecondDisk", true, 50}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Another user's locks.

// Another local user's process holding flock on each folder for as long as it lives; the folders must
// be readable by that user. `Held` is "" once every lock is held, else why not.
class ForeignLocks {
   public:
    explicit ForeignLocks(const std::vector<std::string>& folders) {
        int ready[2], release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
            held_ = "no pipe";
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char answer = 'u';  // could not become the user
            if (::setgroups(0, nullptr) == 0 && ::setgid(child_process::kNoGroup) == 0 &&
                ::setuid(child_process::kNobody) == 0) {
                answer = 'y';
                for (const std::string& folder : folders) {
                    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) answer = 'n';
                }
            }
            (void)!::write(ready[1], &answer, 1);
            char end = 0;
            (void)!::read(release[0], &end, 1);  // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_.Reset(release[1]);
        char answer = 0;
        const bool told = ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
        if (!told || answer == 'u')
            held_ = "this process can not start one as user " + std::to_string(child_process::kNobody);
        else if (answer == 'n')
            held_ = "user " + std::to_string(child_process::kNobody) + " could not lock the folders";
    }
    ~ForeignLocks() {
        release_.Reset();
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    ForeignLocks(const ForeignLocks&) = delete;
    ForeignLocks& operator=(const ForeignLocks&) = delete;

    const std::string& Held() const { return held_; }

   private:
    pid_t child_ = -1;
    FileDescriptor release_;
    std::string held_;
};

TEST_F(SettingsDiskRunTest, AnotherUsersLocksOnTheFoldersNeitherStopNorSlowASave) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run a process as another user";
    // A settings folder that is there, and the folders above it up to the home, readable by others.
    for (const std::string& folder : {folder_.Path(), Home(), configHome_})
        fs::permissions(folder, fs::perms(0755));
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        FreshSettings();
        fs::permissions(SettingsFolder(), fs::perms(0755));
        Clock::time_point start = Clock::now();
        const ProgramRun control = RunUnitsChange(p);
        const Clock::duration unlocked = Clock::now() - start;
        EXPECT_EQ(Boxes(control, p.program), std::vector<std::string>{}) << control.reportText;
        ExpectUnitsSaved(control, p);

        FreshSettings();
        fs::permissions(SettingsFolder(), fs::perms(0755));
        const ForeignLocks locks({SettingsFolder(), configHome_, Home()});
        if (!locks.Held().empty()) GTEST_SKIP() << locks.Held();
        start = Clock::now();
        const ProgramRun run = RunUnitsChange(p);
        const Clock::duration locked = Clock::now() - start;
        EXPECT_EQ(Boxes(run, p.program), std::vector<std::string>{}) << run.reportText;
        ExpectUnitsSaved(run, p);
        // The saves lock a file of the user's own, which no other user can open.
        struct stat lock {};
        ASSERT_EQ(::lstat((SettingsFolder() + "/settings.lock").c_str(), &lock), 0) << std::strerror(errno);
        EXPECT_TRUE(S_ISREG(lock.st_mode));
        EXPECT_EQ(lock.st_mode & 07777, 0600u);
        EXPECT_EQ(lock.st_uid, ::geteuid());
        // Not a speed target: a run saves a few times (its start, the Options change, the quit), and a
        // save that waited on the other user's lock (two seconds each, given up then) would take longer.
        EXPECT_LT(locked, unlocked + std::chrono::seconds(4))
            << std::chrono::duration_cast<std::chrono::milliseconds>(locked).count() << " ms with the locks, "
            << std::chrono::duration_cast<std::chrono::milliseconds>(unlocked).count() << " ms without";
    }
}

// ---- A settings folder that cannot be made.

TEST_F(SettingsDiskRunTest, ASettingsFolderThatCanNotBeMadeIsToldWithTheFolderAndTheReason) {
    const std::string skip = RunAsOrdinaryUser({TRACEMILL_EXE, WIREMILL_EXE});
    if (!skip.empty()) GTEST_SKIP() << skip;
    // The user's own folder, which the user may not write.
    const std::string readOnly = folder_.File("ro");
    fs::create_directories(readOnly);
    GiveToProgramUser(readOnly);
    fs::permissions(readOnly, fs::perms(0555), fs::perm_options::replace);
    configHome_ = readOnly + "/config";
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const ProgramRun run =
            RunProgram(p.executable, {}, "", {{"XDG_CONFIG_HOME", QString::fromStdString(configHome_)}});
        ExpectClosedCleanly(run, p.program);
        const std::vector<std::string> boxes = Boxes(run, p.program);
        ASSERT_EQ(boxes.size(), 2u) << run.reportText;
        // Told with the folder that could not be made (the settings folder or the one above it) and the
        // system's reason; the changes of the session are not saved.
        const std::string& box = boxes[0];
        EXPECT_EQ(box.rfind(std::string(p.name) + ": The ", 0), 0u) << box;
        EXPECT_NE(box.find("can not be made: Permission denied."), std::string::npos) << box;
        EXPECT_TRUE(box.find("\"" + configHome_ + "\"") != std::string::npos ||
                    box.find("\"" + SettingsFolder() + "\"") != std::string::npos)
            << box;
        const std::string notSaved = "  The settings changed in this session are not saved.";
        EXPECT_EQ(box.substr(box.size() - std::min(box.size(), notSaved.size())), notSaved) << box;
        // The default settings: the welcome note of a first start.
        EXPECT_EQ(boxes[1], "WelcomeFrm");
        EXPECT_EQ(FolderListing(readOnly), "");
    }
}

// ---- A device at the settings file's name.

TEST_F(SettingsDiskRunTest, ADeviceAtTheSettingsFileIsToldAndNeverOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a device node";
    const dev_t null = makedev(1, 3);
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        fs::remove_all(SettingsFolder());
        fs::create_directories(SettingsFolder());
        const std::string file = SettingsFile(p);
        if (::mknod(file.c_str(), S_IFCHR | 0600, null) != 0)
            GTEST_SKIP() << "mknod: " << std::strerror(errno);
        const FileDescriptor watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        ASSERT_GE(::inotify_add_watch(watch.Get(), file.c_str(), IN_OPEN), 0);
        const ProgramRun run = RunProgram(p.executable, {});
        EXPECT_EQ(Boxes(run, p.program), NotAFileBoxes(p)) << run.reportText;
        ExpectClosedCleanly(run, p.program);
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(watch.Get(), events, sizeof events);
        EXPECT_LE(got, 0) << "the device was opened";
        struct stat info {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
        EXPECT_EQ(info.st_rdev, null);
    }
}

}  // namespace
