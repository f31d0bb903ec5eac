// The settings store's file: a save that fails keeps the old file byte for byte and this run's values,
// and is told once with the file's name and the system's reason; something other than a file at the
// name is neither read nor waited on nor replaced; a save keeps what another program saved meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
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
        EXPECT_EQ(FolderListing(settings.Path()), "Tracemill.ini\n");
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
    EXPECT_EQ(FolderListing(settings.Path()), "Tracemill.ini\n");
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        fs::create_directories(settings.Path());
        c.make(settings.File());
        const fs::file_status before = fs::symlink_status(settings.File());
        const std::string listing = FolderListing(settings.Path());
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

}  // namespace
