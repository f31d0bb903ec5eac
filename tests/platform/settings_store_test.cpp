// The settings store's file: a save that fails keeps the old file byte for byte and this run's values,
// and is told once with the file's name and the system's reason; something other than a file at the
// name is neither read nor waited on nor replaced; a save keeps what another program saved meanwhile,
// and a key this run did not change stays as another program left it; the saves of a batch are one
// write; between saves the file is read again only when it changed, and every save reads it afresh; the
// folder is the user's alone, and so is the lock; a folder that cannot be made is told with its reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/settings_store.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/folder_events.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The value as QSettings reads it from the file, as earlier versions do; "<none>" for no value.
std::string ReadByQSettings(const std::string& path, const std::string& name) {
    const QVariant value = QSettings(QString::fromStdString(path), QSettings::IniFormat).value(QString::fromStdString(name));
    return value.isValid() ? value.toString().toStdString() : "<none>";
}

constexpr char kApp[] = "Tracemill";

struct SettingsFolder {
    TempFolder folder;
    SettingsFolder() { platform::SetSettingsFolder(Path()); }
    ~SettingsFolder() { platform::SetSettingsFolder(""); }
    std::string Path() const { return folder.Path() + "/config"; }
    std::string File() const { return platform::SettingsFilePath(kApp); }
};

std::string WriteFailed(const std::string& path, const std::string& reason) {
    return "The settings file \"" + path + "\" can not be written: " + reason +
           ".  The settings changed in this session are not saved.";
}
std::string NotAFile(const std::string& path) {
    return "The settings file \"" + path +
           "\" is not a file and can not be used.  The program starts with its default settings, and they are "
           "not saved.";
}
std::string CannotRead(const std::string& path, const std::string& reason) {
    return "The settings file \"" + path + "\" can not be read: " + reason +
           ".  The program starts with its default settings, and they are not saved.";
}

// About 4 KiB of settings as an earlier version wrote them, with a hand-made list it keeps.
std::string EarlierSettingsText() {
    std::string text = "[Startup]\nCustomerName=Jane Doe\nList=a, b\n";
    for (int i = 0; i < 100; ++i) text += "Option" + std::to_string(i) + "=\"value, " + std::to_string(i) + ", and words to fill the line\"\n";
    text += "\n[Other]\nKey=1\n";
    return text;
}

TEST(SettingsStore, AFailedSaveKeepsTheOldFileAndThisRunsValuesAndIsToldOnce) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    const std::string oldText = EarlierSettingsText();
    ASSERT_GT(oldText.size(), 4000u);
    WriteFileBytes(settings.File(), oldText);
    {
        const FileSizeLimit limit(1024, FileSizeLimit::Signal::IgnoredHere);
        platform::SaveSetting(kApp, "Startup", "CustomerName", "John Roe");
        platform::SaveSetting(kApp, "Startup", "NewKey", "new");
        platform::SaveSetting(kApp, "Startup", "NewKey", "newer");
        EXPECT_EQ(ReadFileBytes(settings.File()), oldText);
        EXPECT_EQ(FolderListing(settings.Path()), "Tracemill.ini\nsettings.lock\n");
        EXPECT_EQ(platform::GetSetting(kApp, "Startup", "CustomerName", ""), "John Roe");
        EXPECT_EQ(platform::GetSetting(kApp, "Startup", "NewKey", ""), "newer");
        EXPECT_TRUE(platform::HasSetting(kApp, "Startup", "NewKey"));
        EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Option7", ""), "value, 7, and words to fill the line");
        EXPECT_EQ(platform::TakeSettingsProblems(), std::vector<std::string>{WriteFailed(settings.File(), "File too large")});
    }
    // The next save writes what this run set, with what the file held.
    platform::SaveSetting(kApp, "Startup", "Later", "x");
    EXPECT_TRUE(platform::TakeSettingsProblems().empty());
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/CustomerName"), "John Roe");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/NewKey"), "newer");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Later"), "x");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Option99"), "value, 99, and words to fill the line");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Other/Key"), "1");
    EXPECT_NE(ReadFileBytes(settings.File()).find("\nList=a, b\n"), std::string::npos);
    EXPECT_EQ(FolderListing(settings.Path()), "Tracemill.ini\nsettings.lock\n");
}

// Another program's save between two of this run's keeps its keys; a key this run saved and the other
// changed since reads as the other left it.
TEST(SettingsStore, ASaveKeepsWhatAnotherProgramSavedMeanwhile) {
    SettingsFolder settings;
    platform::SaveSetting(kApp, "Startup", "Mine", "1");
    {
        QSettings other(QString::fromStdString(settings.File()), QSettings::IniFormat);
        other.setValue("Startup/Theirs", "2");
        other.setValue("Startup/Mine", "changed");
    }
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Mine", ""), "changed");
    platform::SaveSetting(kApp, "Startup", "Also", "3");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Mine"), "changed");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Theirs"), "2");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Also"), "3");
}

// A folder, a FIFO, a device, a socket or a link to one at the name: the defaults at once, told once
// with the name, this run's values kept in memory, the name left as it was.
TEST(SettingsStore, SomethingOtherThanAFileAtTheNameIsNeverOpenedNorReplaced) {
    const auto makeFifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto makeFolder = [](const std::string& path) { fs::create_directory(path); };
    const auto makeSocket = [](const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    const auto linkTo = [](const std::string& target) {
        return [target](const std::string& path) { fs::create_symlink(target, path); };
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a FIFO", makeFifo},
        {"a folder", makeFolder},
        {"a socket", makeSocket},
        {"a link to a device", linkTo("/dev/null")},
        {"a link to a FIFO", [&](const std::string& path) {
             makeFifo(path + ".fifo");
             fs::create_symlink(path + ".fifo", path);
         }},
        // Opening a device can act (a tape rewinds): it is only looked at. Only root makes one.
        {"a device", [&](const std::string& path) {
             if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) makeFifo(path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        fs::create_directories(settings.Path());
        c.make(settings.File());
        const fs::file_status before = fs::symlink_status(settings.File());
        const std::string listing = FolderListing(settings.Path());
        FolderEvents events(settings.Path());
        WithinBound("settings read and saved", [&] {
            EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Name", "default"), "default");
            EXPECT_FALSE(platform::HasSetting(kApp, "Startup", "Name"));
            platform::SaveSetting(kApp, "Startup", "Name", "Jane");
            EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Name", "default"), "Jane");
            platform::SaveSetting(kApp, "Startup", "Name", "John");
            EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Name", "default"), "John");
        });
        EXPECT_EQ(platform::TakeSettingsProblems(), std::vector<std::string>{NotAFile(settings.File())});
        EXPECT_EQ(fs::symlink_status(settings.File()).type(), before.type());
        EXPECT_EQ(FolderListing(settings.Path()), listing);
        EXPECT_EQ(events.Opened("Tracemill.ini"), 0);
        if (fs::is_directory(settings.File())) {
            EXPECT_TRUE(fs::is_empty(settings.File()));
        }
    }
}

// A file that cannot be read is told with the system's reason and left as it is: a link that cannot be
// followed, a file the user may not read.
TEST(SettingsStore, AFileThatCannotBeReadIsToldAndLeftAsItIs) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    // A link that leads to itself cannot be followed, by any user.
    fs::create_symlink("Tracemill.ini", settings.File());
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Name", "default"), "default");
    platform::SaveSetting(kApp, "Startup", "Name", "Jane");
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Name", "default"), "Jane");
    EXPECT_EQ(platform::TakeSettingsProblems(),
              std::vector<std::string>{CannotRead(settings.File(), "Too many levels of symbolic links")});
    EXPECT_EQ(FolderListing(settings.Path()), "Tracemill.ini -> Tracemill.ini\n");
}

TEST(SettingsStore, AFileWithoutReadPermissionIsToldAndLeftAsItIs) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    const std::string text = "[Startup]\nName=kept\n";
    WriteFileBytes(settings.File(), text);
    ::chmod(settings.File().c_str(), 0);
    // Each fault a bit, for a child's exit status.
    const auto faults = [&] {
        int found = 0;
        if (platform::GetSetting(kApp, "Startup", "Name", "default") != "default") found |= 1;
        platform::SaveSetting(kApp, "Startup", "Name", "Jane");
        if (platform::GetSetting(kApp, "Startup", "Name", "default") != "Jane") found |= 2;
        if (platform::TakeSettingsProblems() != std::vector<std::string>{CannotRead(settings.File(), "Permission denied")})
            found |= 4;
        return found;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(faults(), 0);
    } else {
        // Root reads any file: the store is tried in a child that gave up root for nobody's rights.
        constexpr int kNoOtherUser = 100;
        fs::permissions(settings.folder.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        const pid_t child = ::fork();
        if (child == 0) ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? faults() : kNoOtherUser);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kNoOtherUser) GTEST_SKIP() << "the system keeps root from taking another user's rights";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not the default, 2: the value set lost, 4: not told so";
    }
    ::chmod(settings.File().c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(settings.File()), text);
    EXPECT_EQ(FolderListing(settings.Path()), "Tracemill.ini\n");
}

// A file that was readable by others (an earlier version's, one copied in) is written for its owner only.
TEST(SettingsStore, ASaveLeavesTheFileReadableByItsOwnerOnly) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    WriteFileBytes(settings.File(), "[Startup]\nName=Jane\n");
    ::chmod(settings.File().c_str(), 0644);
    platform::SaveSetting(kApp, "Startup", "City", "Bern");
    struct stat info {};
    ASSERT_EQ(::stat(settings.File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFileBytes(settings.File()), "[Startup]\nName=Jane\nCity=Bern\n");
}

std::vector<std::string> g_handled;
void Handle(const std::string& message) { g_handled.push_back(message); }

// With a handler the message goes to it, once for each file, and is not kept.
TEST(SettingsStore, TheProgramsHandlerIsToldOnceForEachFile) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    fs::create_directory(settings.File());
    fs::create_directory(platform::SettingsFilePath("Wiremill"));
    g_handled.clear();
    platform::SetSettingsProblemHandler(Handle);
    for (int i = 0; i < 3; ++i) {
        platform::GetSetting(kApp, "Startup", "Name", "");
        platform::SaveSetting("Wiremill", "Startup", "Name", "Jane");
    }
    platform::SetSettingsProblemHandler(nullptr);
    EXPECT_EQ(g_handled, (std::vector<std::string>{NotAFile(settings.File()), NotAFile(platform::SettingsFilePath("Wiremill"))}));
    EXPECT_TRUE(platform::TakeSettingsProblems().empty());
}

// The saves of a batch are one write of each file changed, when the outermost batch ends; reads give
// them before. A single save is one write, and a batch that changes nothing writes nothing.
TEST(SettingsStore, ABatchIsOneWriteOfEachFile) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    FolderEvents events(settings.Path());
    {
        const platform::SettingsBatch batch;
        for (int i = 0; i < 20; ++i) platform::SaveSetting(kApp, "Startup", "Key" + std::to_string(i), std::to_string(i));
        {
            const platform::SettingsBatch inner;
            platform::SaveSetting("Wiremill", "Startup", "Units", "1");
            platform::SaveSetting("Wiremill", "Startup", "Grid", "50");
        }
        EXPECT_EQ(events.RenamedOnto("Wiremill.ini"), 0);
        EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Key7", ""), "7");
        EXPECT_FALSE(fs::exists(settings.File()));
    }
    EXPECT_EQ(events.RenamedOnto("Tracemill.ini"), 1);
    EXPECT_EQ(events.RenamedOnto("Wiremill.ini"), 1);
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Key19"), "19");
    EXPECT_EQ(ReadByQSettings(platform::SettingsFilePath("Wiremill"), "Startup/Grid"), "50");

    platform::SaveSetting(kApp, "Startup", "Key3", "three");
    EXPECT_EQ(events.RenamedOnto("Tracemill.ini"), 2);
    {
        const platform::SettingsBatch batch;
        for (int i = 0; i < 20; ++i) platform::SaveSetting(kApp, "Startup", "Key" + std::to_string(i), i == 3 ? "three" : std::to_string(i));
    }
    EXPECT_EQ(events.RenamedOnto("Tracemill.ini"), 2);
    EXPECT_TRUE(platform::TakeSettingsProblems().empty());
}

// Reads answer from the keys last read: the file is opened once for many reads, and again only when it
// changed since (written in place to the same size, or replaced).
TEST(SettingsStore, TheFileIsReadAgainOnlyWhenItChanged) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    WriteFileBytes(settings.File(), EarlierSettingsText());
    // A file changed within a step of the system's file clock is read again until it is older.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FolderEvents events(settings.Path());
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE(platform::HasSetting(kApp, "Startup", "Option" + std::to_string(i)));
    EXPECT_EQ(events.Opened("Tracemill.ini"), 1);

    std::string text = EarlierSettingsText();
    text.replace(text.find("Jane Doe"), 8, "Joan Roe");
    {
        const int fd = ::open(settings.File().c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "CustomerName", ""), "Joan Roe");
    {
        QSettings other(QString::fromStdString(settings.File()), QSettings::IniFormat);
        other.setValue("Startup/CustomerName", "June Moe");
    }
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "CustomerName", ""), "June Moe");
    fs::remove(settings.File());
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "CustomerName", "none"), "none");
}

// A key this run saves with the value it last read from the file, or last wrote, stays as another
// program left it; a key this run changed is written over it; a key the file lacks is written, unless
// another program gave it a value since this run took its default and saves that default.
TEST(SettingsStore, AKeyThisRunDidNotChangeKeepsAnotherProgramsValue) {
    struct Case {
        const char* what;
        std::optional<std::string> atStart;  // the file's value when this run reads it; none: no key
        bool readFirst;
        bool writtenFirst;                     // this run saved "mine" before the other program's change
        std::optional<std::string> theirs;    // the other program's value after that; none: no change
        std::string saved;
        std::string expected;
    };
    const Case cases[] = {
        {"read, saved unchanged", "old", true, false, "theirs", "old", "theirs"},
        {"read, saved changed", "old", true, false, "theirs", "new", "new"},
        {"written, saved again", std::nullopt, false, true, "theirs", "mine", "theirs"},
        {"never read, saved", "old", false, false, std::nullopt, "new", "new"},
        {"absent, default saved", std::nullopt, true, false, std::nullopt, "default", "default"},
        {"absent, other set it, default saved", std::nullopt, true, false, "theirs", "default", "theirs"},
        {"absent, other set it, changed", std::nullopt, true, false, "theirs", "new", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFolder settings;
        fs::create_directories(settings.Path());
        WriteFileBytes(settings.File(), "[Startup]\nOther=1\n" + (c.atStart ? "Path=" + *c.atStart + "\n" : std::string()));
        if (c.readFirst) platform::GetSetting(kApp, "Startup", "Path", "default");
        if (c.writtenFirst) platform::SaveSetting(kApp, "Startup", "Path", "mine");
        if (c.theirs) {
            QSettings other(QString::fromStdString(settings.File()), QSettings::IniFormat);
            other.setValue("Startup/Path", QString::fromStdString(*c.theirs));
        }
        {
            const platform::SettingsBatch batch;
            platform::SaveSetting(kApp, "Startup", "Path", c.saved);
            platform::SaveSetting(kApp, "Startup", "Mine", "1");
        }
        EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Path"), c.expected);
        EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Mine"), "1");
        EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Path", ""), c.expected);
    }
}

// The settings folder, and every folder made for it, is the user's alone; one that is there keeps its
// mode.
TEST(SettingsStore, TheFoldersMadeForTheSettingsAreTheUsersAlone) {
    TempFolder temp;
    fs::create_directory(temp.Path() + "/kept");
    ::chmod((temp.Path() + "/kept").c_str(), 0755);
    platform::SetSettingsFolder(temp.Path() + "/kept/made/Tracemill");
    platform::SaveSetting(kApp, "Startup", "Units", "1");
    platform::SetSettingsFolder("");
    const auto mode = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(temp.Path() + "/kept"), 0755u);
    EXPECT_EQ(mode(temp.Path() + "/kept/made"), 0700u);
    EXPECT_EQ(mode(temp.Path() + "/kept/made/Tracemill"), 0700u);
    EXPECT_EQ(ReadByQSettings(temp.Path() + "/kept/made/Tracemill/Tracemill.ini", "Startup/Units"), "1");
}

// Sets an environment variable for the test's length, or unsets it, and puts it back.
class EnvironmentValue {
   public:
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

   private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without a usable HOME the home is the account's from the password database; a relative HOME or
// XDG_CONFIG_HOME is passed over. No settings path depends on the current folder.
TEST(SettingsStore, TheSettingsFolderNeverDependsOnTheCurrentFolder) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::string fromAccount = std::string(account->pw_dir) + "/.config/Tracemill/Tracemill.ini";
    struct Case {
        const char* home;
        const char* configHome;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, fromAccount},
        {"", "", fromAccount},
        {".", "config", fromAccount},
        {"/some/home/", nullptr, "/some/home/.config/Tracemill/Tracemill.ini"},
        {"/some/home", "/some/config//", "/some/config/Tracemill/Tracemill.ini"},
    };
    platform::SetSettingsFolder("");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "<unset>") + " " + (c.configHome ? c.configHome : "<unset>"));
        const EnvironmentValue home("HOME", c.home);
        const EnvironmentValue configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(platform::SettingsFilePath(kApp), c.expected);
    }
}

}  // namespace

namespace {

int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The store waits 5 s for a lock of the user's own: a save that takes less than half that did not wait.
constexpr int64_t kWaitedNotMs = 2500;

}  // namespace

// Every save reads the file afresh, whatever its times say: a change made within the same tick of the
// file clock with the same size (an edit in place on a disk that keeps whole seconds) looks like none.
TEST(SettingsStore, EverySaveReadsTheFileAfresh) {
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    WriteFileBytes(settings.File(), EarlierSettingsText());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FolderEvents events(settings.Path());
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "CustomerName", ""), "Jane Doe");
    for (const char* value : {"1", "2", "3"}) platform::SaveSetting(kApp, "Startup", "Units", value);
    {
        const platform::SettingsBatch batch;
        platform::SaveSetting(kApp, "Startup", "Units", "4");
        platform::SaveSetting(kApp, "Startup", "Grid", "5");
    }
    // The first read, then one read under the lock for each of the four saves.
    EXPECT_GE(events.Opened("Tracemill.ini"), 5);
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Units"), "4");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/CustomerName"), "Jane Doe");
}

// The lock is a file of the user's own in the settings folder, 0600: never one through a link, never
// something other than a file (not even opened), never another user's. Locks others can take on the
// folders themselves do not slow a save.
TEST(SettingsStore, TheLockIsAFileOfTheUsersOwn) {
    const bool root = ::geteuid() == 0;
    const struct Case {
        const char* what;
        std::function<void(const std::string& lock, const std::string& outside)> make;
        fs::file_type left;  // what the lock's name holds after the save
    } cases[] = {
        {"none yet", [](const std::string&, const std::string&) {}, fs::file_type::regular},
        {"one of the user's own readable by others",
         [](const std::string& lock, const std::string&) {
             WriteFileBytes(lock, "");
             ::chmod(lock.c_str(), 0644);
         },
         fs::file_type::regular},
        {"a link to a file elsewhere",
         [](const std::string& lock, const std::string& outside) {
             WriteFileBytes(outside, "kept");
             fs::create_symlink(outside, lock);
         },
         fs::file_type::symlink},
        {"a dangling link",
         [](const std::string& lock, const std::string& outside) { fs::create_symlink(outside, lock); },
         fs::file_type::symlink},
        {"a FIFO", [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFolder settings;
        fs::create_directories(settings.Path());
        const std::string lock = settings.Path() + "/settings.lock";
        const std::string outside = settings.folder.Path() + "/outside";
        c.make(lock, outside);
        const std::string outsideBefore = fs::exists(outside) ? ReadFileBytes(outside) : "<none>";
        FolderEvents events(settings.Path());
        // Locks on the folders themselves, as anyone who can open them may take.
        std::vector<platform::FileDescriptor> held;
        for (const std::string& folder : {settings.Path(), settings.folder.Path()}) {
            held.emplace_back(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back().Get(), LOCK_EX | LOCK_NB), 0);
        }
        const auto start = std::chrono::steady_clock::now();
        platform::SaveSetting(kApp, "Startup", "Units", "1");
        EXPECT_LT(MillisecondsSince(start), kWaitedNotMs);
        EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Units"), "1");
        EXPECT_EQ(platform::TakeSettingsProblems(), std::vector<std::string>{});
        EXPECT_EQ(fs::symlink_status(lock).type(), c.left);
        EXPECT_EQ(fs::exists(outside) ? ReadFileBytes(outside) : "<none>", outsideBefore);
        if (c.left == fs::file_type::regular) {
            struct stat info {};
            ASSERT_EQ(::stat(lock.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u);
            EXPECT_EQ(info.st_uid, ::geteuid());
        } else {
            EXPECT_EQ(events.Opened("settings.lock"), 0);
        }
    }
    if (!root) return;
    // Another user's file at the lock's name (which only root could have let happen) is not opened.
    SettingsFolder settings;
    fs::create_directories(settings.Path());
    const std::string lock = settings.Path() + "/settings.lock";
    WriteFileBytes(lock, "");
    ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
    FolderEvents events(settings.Path());
    platform::SaveSetting(kApp, "Startup", "Units", "1");
    EXPECT_EQ(ReadByQSettings(settings.File(), "Startup/Units"), "1");
    EXPECT_EQ(events.Opened("settings.lock"), 0);
}

// Another of the user's own processes that holds the lock is waited for: the save comes once it lets go.
TEST(SettingsStore, ASaveWaitsForTheLockOfAnotherOfTheUsersOwnProcesses) {
    SettingsFolder settings;
    platform::SaveSetting(kApp, "Startup", "Units", "0");
    const std::string file = settings.File();  // asked before the store is busy with the save
    const std::string lock = settings.Path() + "/settings.lock";
    platform::FileDescriptor other(::open(lock.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(other.Valid());
    ASSERT_EQ(::flock(other.Get(), LOCK_EX | LOCK_NB), 0);
    std::thread save([] { platform::SaveSetting(kApp, "Startup", "Units", "1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadFileBytes(file), "[Startup]\nUnits=0\n");
    other.Reset();
    save.join();
    EXPECT_EQ(ReadFileBytes(file), "[Startup]\nUnits=1\n");
}

// A settings folder that cannot be made is told with the folder and the reason it could not be made; the
// values set stay this run's.
TEST(SettingsStore, AFolderThatCannotBeMadeIsToldWithItsReason) {
    TempFolder temp;
    WriteFileBytes(temp.Path() + "/file", "");
    const std::string folder = temp.Path() + "/file/config";
    platform::SetSettingsFolder(folder);
    platform::SaveSetting(kApp, "Startup", "Units", "1");
    EXPECT_EQ(platform::GetSetting(kApp, "Startup", "Units", "0"), "1");
    EXPECT_EQ(platform::TakeSettingsProblems(),
              std::vector<std::string>{"The folder \"" + folder + "\" for the settings file \"" + folder +
                                       "/Tracemill.ini\" can not be made: Not a directory.  The settings changed in "
                                       "this session are not saved."});
    platform::SetSettingsFolder("");
}
