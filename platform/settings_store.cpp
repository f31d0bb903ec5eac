#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/safe_file_write.h"

namespace platform {

namespace {

constexpr int kOwnerOnly = S_IRUSR | S_IWUSR;

// What this run knows of one settings file.
struct StoreFile {
    // The values set in this run that are not in the file (their write failed), by full key name in
    // the order set: reads give them, and each later save writes them again.
    std::vector<std::pair<std::string, std::string>> Unsaved;
    // Something other than a file that can be read has the name: it is neither read nor written again
    // in this run.
    bool Unusable = false;
    bool Told = false;
};

struct Store {
    std::mutex Lock;
    std::string FolderOverride;
    std::map<std::string, StoreFile> Files;  // by path
    SettingsProblemHandler Handler = nullptr;
    std::vector<std::string> Kept;  // told without a handler
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string Folder() {
    if (!TheStore().FolderOverride.empty()) return TheStore().FolderOverride;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.config";
    }
    return base + "/Tracemill";
}

std::string PathOf(const std::string& app) { return Folder() + "/" + app + ".ini"; }

// ---- Reading the file.

enum class FileLook { Absent, Read, NotAFile, Unreadable };

struct FileContent {
    FileLook Look = FileLook::Absent;
    std::string Bytes;
    int Error = 0;
};

// Reads the settings file. The open never waits (a FIFO would wait for a writer), never makes a terminal
// the program's own, and the descriptor it gives, not the name, is asked what it is, since the name may
// be given to something else between a look and the open.
FileContent ReadSettingsFile(const std::string& path) {
    FileContent content;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // Nothing there, or no folder for it: the defaults, and the first save makes them.
        if (error == ENOENT || error == ENOTDIR) return content;
        // A socket cannot be opened at all.
        content.Look = error == ENXIO || IsNameOfNonFile(path) ? FileLook::NotAFile : FileLook::Unreadable;
        content.Error = error;
        return content;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        content.Look = FileLook::Unreadable;
        content.Error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        content.Look = FileLook::NotAFile;
    } else {
        content.Look = FileLook::Read;
        content.Bytes.reserve(static_cast<size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                content.Bytes.append(buffer, static_cast<size_t>(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                content.Look = FileLook::Unreadable;
                content.Error = errno;
                break;
            }
        }
    }
    ::close(fd);
    return content;
}

// ---- Telling a file that cannot be used, once a run.

std::string Quoted(const std::string& path) { return "The settings file \"" + path + "\""; }
constexpr char kStartsWithDefaults[] = "  The program starts with its default settings, and they are not saved.";

void Tell(StoreFile& file, std::string message, std::string* told) {
    if (file.Told) return;
    file.Told = true;
    *told = std::move(message);
}

// Gives up the file for this run: it is neither read nor written again.
void GiveUp(const std::string& path, StoreFile& file, const FileContent& content, std::string* told) {
    file.Unusable = true;
    if (content.Look == FileLook::NotAFile) {
        Tell(file, Quoted(path) + " is not a file and can not be used." + kStartsWithDefaults, told);
    } else {
        Tell(file, Quoted(path) + " can not be read: " + std::strerror(content.Error) + "." + kStartsWithDefaults, told);
    }
}

// The keys of the settings file; none when it cannot be used.
std::vector<IniEntry> Look(const std::string& path, StoreFile& file, std::string* told) {
    if (file.Unusable) return {};
    const FileContent content = ReadSettingsFile(path);
    if (content.Look == FileLook::Read) return ParseIniText(content.Bytes);
    if (content.Look != FileLook::Absent) GiveUp(path, file, content, told);
    return {};
}

const std::string* FindUnsaved(const StoreFile& file, const std::string& name) {
    for (const auto& [key, value] : file.Unsaved)
        if (key == name) return &value;
    return nullptr;
}

const IniEntry* FindEntry(const std::vector<IniEntry>& entries, const std::string& name) {
    for (const IniEntry& entry : entries)
        if (entry.Name == name) return &entry;
    return nullptr;
}

// ---- Writing the file.

// Holds the settings folder locked while a save reads the file and puts the new one in its place, so
// that two programs saving at once each keep the other's change. A lock another process keeps longer
// than a save takes is waited for a while, then gone without.
class FolderLock {
   public:
    explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        constexpr int kTries = 200;
        for (int i = 0; fd_ >= 0 && i < kTries; ++i) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

   private:
    int fd_;
};

// Writes the file with this run's unsaved values over what it holds now (another program may have
// saved since it was read). The values stay unsaved when the write fails.
void Write(const std::string& path, StoreFile& file, std::string* told) {
    const std::string folder = Folder();
    CreateFolderWithParents(folder);  // when it cannot be made, the write says why
    const FolderLock lock(folder);
    const FileContent content = ReadSettingsFile(path);
    if (content.Look == FileLook::NotAFile || content.Look == FileLook::Unreadable) {
        GiveUp(path, file, content, told);
        return;
    }
    std::vector<IniEntry> entries;
    if (content.Look == FileLook::Read) entries = ParseIniText(content.Bytes);
    std::unordered_map<std::string, size_t> placeOf;
    for (size_t i = 0; i < entries.size(); ++i) placeOf.emplace(entries[i].Name, i);
    for (const auto& [name, value] : file.Unsaved) {
        const auto [place, added] = placeOf.try_emplace(name, entries.size());
        if (added) entries.push_back({name, ""});
        entries[place->second].Written = WriteIniValue(value);
    }
    const std::string text = FormatIniText(entries);
    const FileReplaceResult result = ReplaceFileSafely(
        path, [&](std::FILE* stream) { return text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size(); },
        kOwnerOnly);
    if (result.Done()) {
        file.Unsaved.clear();
        return;
    }
    if (result.Reason == kNotAFileReason) {
        // Something other than a file was put at the name after it was read.
        GiveUp(path, file, {FileLook::NotAFile, "", 0}, told);
        return;
    }
    const std::string reason = result.Reason.empty() ? std::strerror(EIO) : result.Reason;
    Tell(file, Quoted(path) + " can not be written: " + reason + ".  The settings changed in this session are not saved.",
         told);
}

// Runs the work on the store under its lock, then hands what it told to the program's handler, with
// the lock let go: the handler's box runs an event loop, in which settings may be read again.
template <class Work>
auto Locked(const Work& work) {
    std::string told;
    SettingsProblemHandler handler = nullptr;
    auto result = [&] {
        Store& store = TheStore();
        const std::lock_guard<std::mutex> guard(store.Lock);
        auto done = work(&told);
        if (!told.empty()) {
            handler = store.Handler;
            if (handler == nullptr) store.Kept.push_back(told);
        }
        return done;
    }();
    if (handler != nullptr) handler(told);
    return result;
}

}  // namespace

std::string SettingsFilePath(const std::string& app) {
    const std::lock_guard<std::mutex> guard(TheStore().Lock);
    return PathOf(app);
}

void SetSettingsFolder(const std::string& folder) {
    Store& store = TheStore();
    const std::lock_guard<std::mutex> guard(store.Lock);
    store.FolderOverride = folder;
    store.Files.clear();
    store.Kept.clear();
}

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& fallback) {
    return Locked([&](std::string* told) {
        const std::string path = PathOf(app);
        StoreFile& file = TheStore().Files[path];
        const std::string name = IniKeyName(section, key);
        if (const std::string* unsaved = FindUnsaved(file, name)) return *unsaved;
        const std::vector<IniEntry> entries = Look(path, file, told);
        const IniEntry* entry = FindEntry(entries, name);
        return entry != nullptr ? ReadIniValue(entry->Written).value_or(fallback) : fallback;
    });
}

bool HasSetting(const std::string& app, const std::string& section, const std::string& key) {
    return Locked([&](std::string* told) {
        const std::string path = PathOf(app);
        StoreFile& file = TheStore().Files[path];
        const std::string name = IniKeyName(section, key);
        return FindUnsaved(file, name) != nullptr || FindEntry(Look(path, file, told), name) != nullptr;
    });
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    Locked([&](std::string* told) {
        const std::string path = PathOf(app);
        StoreFile& file = TheStore().Files[path];
        const std::string name = IniKeyName(section, key);
        bool set = false;
        for (auto& [unsavedName, unsavedValue] : file.Unsaved) {
            if (unsavedName == name) {
                unsavedValue = value;
                set = true;
            }
        }
        if (!set) file.Unsaved.emplace_back(name, value);
        if (!file.Unusable) Write(path, file, told);
        return true;
    });
}

void SetSettingsProblemHandler(SettingsProblemHandler handler) {
    const std::lock_guard<std::mutex> guard(TheStore().Lock);
    TheStore().Handler = handler;
}

std::vector<std::string> TakeSettingsProblems() {
    const std::lock_guard<std::mutex> guard(TheStore().Lock);
    return std::exchange(TheStore().Kept, {});
}

}  // namespace platform
