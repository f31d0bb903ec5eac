// Two runs of the settings store on one file, each in a process of its own as two programs are: they
// save keys in turn, one key or a batch of them, and another writer may change keys in place in the file
// between their saves. Whatever was set last of each key is what the file holds after every step: no
// save undoes another's, also on a disk whose file times have whole seconds, where a file changed twice
// in a second keeps its size, inode and times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/ini_text.h"
#include "platform/settings_store.h"
#include "tests/platform/whole_second_disk.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FileDescriptor;

constexpr char kApp[] = "Tracemill";
constexpr char kSection[] = "Shared";

bool ReadLine(int fd, std::string* line) {
    line->clear();
    for (char c; ::read(fd, &c, 1) == 1;) {
        if (c == '\n') return true;
        *line += c;
    }
    return false;
}

bool WriteLine(int fd, const std::string& text) {
    const std::string line = text + "\n";
    return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

using Keys = std::vector<std::pair<std::string, std::string>>;

// A run of the store in a child process of its own on the settings folder, given one save at a time
// ("key=value key=value": one key is saved alone, more in one batch). It answers each with the problems
// the store told, "" when none.
class StoreProcess {
   public:
    explicit StoreProcess(const std::string& folder) {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            // Nothing but its own two ends: another store's end kept here would keep that store waiting.
            const auto [low, high] = std::minmax(toChild[0], fromChild[1]);
            ::close_range(3, static_cast<unsigned>(low) - 1, 0);
            ::close_range(static_cast<unsigned>(low) + 1, static_cast<unsigned>(high) - 1, 0);
            ::close_range(static_cast<unsigned>(high) + 1, ~0U, 0);
            platform::SetSettingsFolder(folder);
            for (std::string line; ReadLine(toChild[0], &line);) {
                Keys keys;
                for (size_t at = 0; at < line.size();) {
                    const size_t end = std::min(line.find(' ', at), line.size());
                    const size_t equals = line.find('=', at);
                    keys.emplace_back(line.substr(at, equals - at),
                                      line.substr(equals + 1, end - equals - 1));
                    at = end + 1;
                }
                {
                    std::optional<platform::SettingsBatch> batch;
                    if (keys.size() > 1) batch.emplace();
                    for (const auto& [key, value] : keys) platform::SaveSetting(kApp, kSection, key, value);
                }
                std::string told;
                for (const std::string& problem : platform::TakeSettingsProblems()) told += problem + " ";
                if (!WriteLine(fromChild[1], told)) break;
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChild_.Reset(toChild[1]);
        fromChild_.Reset(fromChild[0]);
    }
    ~StoreProcess() {
        toChild_.Reset();
        fromChild_.Reset();
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    StoreProcess(const StoreProcess&) = delete;
    StoreProcess& operator=(const StoreProcess&) = delete;

    // The problems the save told, or why it could not be asked.
    std::string Save(const Keys& keys) {
        std::string line;
        for (const auto& [key, value] : keys) line += (line.empty() ? "" : " ") + key + "=" + value;
        std::string answer;
        if (child_ <= 0 || !WriteLine(toChild_.Get(), line) || !ReadLine(fromChild_.Get(), &answer))
            return "the store's process did not answer";
        return answer;
    }

   private:
    pid_t child_ = -1;
    FileDescriptor toChild_, fromChild_;
};

// The keys the file holds, by name without the section.
std::map<std::string, std::string> KeysInFile(const std::string& path) {
    std::map<std::string, std::string> keys;
    const std::string prefix = platform::IniKeyName(kSection, "");
    for (const platform::IniEntry& entry : platform::ParseIniText(ReadFileBytes(path)))
        keys[entry.Name.substr(std::min(entry.Name.size(), prefix.size() + 1))] =
            platform::ReadIniValue(entry.Written).value_or("<no value>");
    return keys;
}

// Another writer changes the key's value in place, as an editor or a simple program does: the file
// keeps its size and inode. False when the key is not in the file with a value of that length.
bool ChangeInPlace(const std::string& path, const std::string& key, const std::string& from,
                   const std::string& to) {
    const std::string text = ReadFileBytes(path);
    const size_t at = text.find("\n" + key + "=" + from + "\n");
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (at == std::string::npos || from.size() != to.size() || !file.Valid()) return false;
    const off_t place = static_cast<off_t>(at + 1 + key.size() + 1);
    return ::pwrite(file.Get(), to.data(), to.size(), place) == static_cast<ssize_t>(to.size());
}

struct Case {
    const char* name;
    bool wholeSeconds;
    bool outsideWriter;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SettingsStoreProcesses : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsStoreProcesses, NoSaveLosesOrUndoesAnotherOnTheSameFile) {
    const TempFolder temp;
    std::optional<WholeSecondDisk> disk;
    std::string folder = temp.File("config/Tracemill");
    if (GetParam().wholeSeconds) {
        disk.emplace(temp.Path());
        if (!disk->Skipped().empty()) GTEST_SKIP() << disk->Skipped();
        folder = disk->Path() + "/config/Tracemill";
    }
    const std::string file = folder + "/" + kApp + ".ini";
    std::vector<std::unique_ptr<StoreProcess>> stores;
    for (int i = 0; i < 2; ++i) stores.push_back(std::make_unique<StoreProcess>(folder));

    // A few keys, so that most saves change one already there; values of one length, so that the file
    // often keeps its size; never a value set before, so that every save is a change.
    const std::vector<std::string> names = {"Units", "Grid", "Folder", "Customer", "Recent"};
    std::mt19937 random(20240917);
    int serial = 0;
    const auto fresh = [&] {
        char value[32];
        std::snprintf(value, sizeof value, "%04d-%06x", ++serial, static_cast<unsigned>(random() & 0xffffff));
        return std::string(value);
    };
    std::map<std::string, std::string> model;
    constexpr int kSteps = 120;
    for (int step = 0; step < kSteps; ++step) {
        const size_t who = random() % stores.size();
        Keys keys;
        for (size_t n = 1 + random() % 3, i = 0; i < n; ++i)
            keys.emplace_back(names[random() % names.size()], fresh());
        const std::string told = stores[who]->Save(keys);
        SCOPED_TRACE("step " + std::to_string(step) + ", store " + std::to_string(who));
        ASSERT_EQ(told, "");
        for (const auto& [key, value] : keys) model[key] = value;
        if (GetParam().outsideWriter && random() % 2 == 0) {
            const std::string key = names[random() % names.size()];
            if (model.count(key) != 0) {
                const std::string value = fresh();
                ASSERT_TRUE(ChangeInPlace(file, key, model[key], value)) << key;
                model[key] = value;
            }
        }
        ASSERT_EQ(KeysInFile(file), model);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, SettingsStoreProcesses,
                         ::testing::Values(Case{"OrdinaryFolder", false, false},
                                           Case{"OrdinaryFolderWithAnOutsideWriter", false, true},
                                           Case{"WholeSecondDisk", true, false},
                                           Case{"WholeSecondDiskWithAnOutsideWriter", true, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
