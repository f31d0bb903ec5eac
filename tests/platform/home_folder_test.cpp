// The home folder every path starts from, and the documents folder found from it: $HOME when it is
// named from the root, else the account's home from the password database; XDG_DOCUMENTS_DIR of the
// user's user-dirs.dirs ("$HOME/..." or a path from the root), its relative or malformed lines passed
// over, and something other than a file at its name never waited on; else "Documents" in the home.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set (or taken out, with nullopt) while it lives, then put back as it was.
class ScopedVariable {
   public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        // getenv's result is copied into old_ before Set runs, since setenv and unsetenv may
        // invalidate that pointer.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // An absent old value unsets the variable again rather than leaving it empty.
    ~ScopedVariable() { Set(old_); }
    // Not copyable, so one variable is never restored twice.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

   private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            // Overwrite is 1, so an existing value is replaced.
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // The name is kept only as a pointer, so it must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

// The account's home as the password database gives it, "/" without one.
std::string AccountsHome() {
    const passwd* entry = ::getpwuid(::getuid());
    // A missing entry, a null pw_dir or one not starting with '/' all give "/".
    return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir : "/";
}

// Trailing separators are trimmed, while "/" stays itself. Unset, empty, relative and "." all fall
// back to the account's home.
TEST(HomeFolderTest, HomeIsUsedOnlyWhenNamedFromTheRoot) {
    const std::string account = AccountsHome();
    const struct {
        const char* name;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"from the root", "/srv/people/jane", "/srv/people/jane"},
        {"with separators at its end", "/srv/people/jane//", "/srv/people/jane"},
        {"the root itself", "/", "/"},
        {"unset", std::nullopt, account},
        {"empty", "", account},
        {"relative", "people/jane", account},
        {"the current folder", ".", account},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One ScopedVariable per case restores HOME before the next case sets it.
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(platform::HomeFolder(), c.folder);
    }
}

class DocumentsFolderTest : public ::testing::Test {
   protected:
    // Only the configuration folder is made; the home is not, and the "Documents" fallback is
    // expected without it existing.
    void SetUp() override { fs::create_directories(Config()); }
    std::string Home() const { return folder_.Path() + "/home"; }
    std::string Config() const { return folder_.Path() + "/config"; }
    std::string UserDirs() const { return Config() + "/user-dirs.dirs"; }

    // Declared before home_ and config_ because their initialisers call Path(); members are built
    // in declaration order. They are also destroyed in reverse, so the variables are restored
    // before the folder goes.
    TempFolder folder_;
    const ScopedVariable home_{"HOME", Home()};
    const ScopedVariable config_{"XDG_CONFIG_HOME", Config()};
};

TEST_F(DocumentsFolderTest, UserDirsNamesTheFolderAndItsOtherLinesArePassedOver) {
    const std::string fallback = Home() + "/Documents";
    const struct {
        const char* name;
        std::string text;
        std::string folder;
    } cases[] = {
        {"in the home", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", Home() + "/Docs"},
        {"the home itself", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", Home()},
        {"from the root", "XDG_DOCUMENTS_DIR=\"/data/papers\"\n", "/data/papers"},
        {"with a separator at its end", "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", Home() + "/Docs"},
        {"among the other folders, without a last line end",
         "# written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\nXDG_MUSIC_DIR=\"/music\"",
         Home() + "/Papers"},
        {"the last of two", "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/New\"\n",
         Home() + "/New"},
        {"relative", "XDG_DOCUMENTS_DIR=\"Docs\"\n", fallback},
        {"not in quotes", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", fallback},
        {"without its closing quote", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", fallback},
        {"another variable named from the home", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/Docs\"\n", fallback},
        {"commented out", "# XDG_DOCUMENTS_DIR=\"/data/papers\"\n", fallback},
        {"only other folders", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", fallback},
        {"empty", "", fallback},
        // A line passed over is as if it were not there, as xdg-user-dirs and GLib read the file.
        {"a relative line after a valid one",
         "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOCUMENTS_DIR=\"Docs\"\n", Home() + "/Docs"},
        {"a malformed line after a valid one", "XDG_DOCUMENTS_DIR=\"/data/papers\"\nXDG_DOCUMENTS_DIR=/x\n",
         "/data/papers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so no earlier case's lines remain.
        WriteFileBytes(UserDirs(), c.text);
        EXPECT_EQ(platform::GetUserDocumentsFolder(), c.folder);
    }
}

TEST_F(DocumentsFolderTest, UserDirsIsReadFromTheConfigurationFolderNamedFromTheRoot) {
    const struct {
        const char* name;
        std::optional<std::string> config;
        std::string userDirs;  // the file read
    } cases[] = {
        {"XDG_CONFIG_HOME", Config(), Config() + "/user-dirs.dirs"},
        {"no XDG_CONFIG_HOME", std::nullopt, Home() + "/.config/user-dirs.dirs"},
        {"a relative XDG_CONFIG_HOME", "config", Home() + "/.config/user-dirs.dirs"},
    };
    // Made so the cases that fall back to ~/.config have a folder to write into.
    fs::create_directories(Home() + "/.config");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides the fixture's XDG_CONFIG_HOME for this case only.
        const ScopedVariable config("XDG_CONFIG_HOME", c.config);
        fs::remove(Config() + "/user-dirs.dirs");
        // Both candidate files are removed, so only the one this case writes can be read.
        fs::remove(Home() + "/.config/user-dirs.dirs");
        // Every case writes the same line, so getting $HOME/Read shows the expected file was the
        // one read.
        WriteFileBytes(c.userDirs, "XDG_DOCUMENTS_DIR=\"$HOME/Read\"\n");
        EXPECT_EQ(platform::GetUserDocumentsFolder(), Home() + "/Read");
    }
}

TEST_F(DocumentsFolderTest, SomethingOtherThanAFileAtUserDirsIsNeitherReadNorWaitedOn) {
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a FIFO no one writes to",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { fs::create_directories(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all clears the previous case's FIFO or folder before making this one.
        fs::remove_all(UserDirs());
        c.make(UserDirs());
        std::string folder;
        // The call runs inside WithinBound because a lookup that opened the FIFO would block.
        WithinBound("finding the documents folder", [&] { folder = platform::GetUserDocumentsFolder(); });
        EXPECT_EQ(folder, Home() + "/Documents");
        // symlink_status checks the FIFO or folder itself, which must still exist untouched after
        // the lookup.
        EXPECT_TRUE(fs::exists(fs::symlink_status(UserDirs())));
    }
}

}  // namespace
