#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/safe_file_write.h"

namespace platform {

namespace {

constexpr int kOwnerOnly = S_IRUSR | S_IWUSR;
// The settings folder and every folder made for it are the user's alone (the XDG base directory rule).
constexpr mode_t kFolderMode = S_IRWXU;

// A value this run saves that is not yet in the file: set within a batch, or set when a write failed.
struct Pending {
    std::string Name;
    std::string Value;
    // The program's own default for a key the file did not hold when this run read it: written only while
    // the file still holds no value for the key, so that one another program wrote since stands.
    bool OnlyWhereAbsent = false;
};

// The value of a key as this run last read it from the file or last wrote it.
struct Known {
    bool Absent = false;  // the file held no value; Value is the default the program was given
    std::string Value;
};

// What this run knows of one settings file.
struct StoreFile {
    // The keys as last read (or written), and what the file was then: read again only when its name
    // leads to another file or the file changed since.
    bool Cached = false;
    bool Present = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
    // Changed so shortly before it was read that a change after the read could leave the same times (the
    // system's clock for them moves in steps of some milliseconds): read again until it is older.
    bool Recent = false;
    std::vector<IniEntry> Entries;
    std::unordered_map<std::string, size_t> PlaceOf;
    // The text the keys were parsed from or written as, while they are just that: a save reads the file
    // afresh, and a file that still holds this text needs no parse.
    std::optional<std::string> Text;

    std::unordered_map<std::string, Known> Seen;
    // In the order set; reads give them, and each later write writes them again until one succeeds.
    std::vector<Pending> Unsaved;
    // Something other than a file that can be read has the name: it is neither read nor written again
    // in this run.
    bool Unusable = false;
    bool Told = false;
};

struct Store {
    std::mutex Lock;
    std::string FolderOverride;
    std::map<std::string, StoreFile> Files;  // by path
    int BatchDepth = 0;
    SettingsProblemHandler Handler = nullptr;
    std::vector<std::string> Kept;  // told without a handler
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string Folder() {
    if (!TheStore().FolderOverride.empty()) return TheStore().FolderOverride;
    return UserConfigFolder() + "/Tracemill";
}

std::string PathOf(const std::string& app) { return Folder() + "/" + app + ".ini"; }

// ---- Reading the file.

enum class FileLook { Absent, Read, NotAFile, Unreadable };

struct FileContent {
    FileLook Look = FileLook::Absent;
    std::string Bytes;
    int Error = 0;
    struct stat Info {};
};

FileContent ReadSettingsFile(const std::string& path) {
    FileContent content;
    ReadOpen opened = OpenOrdinaryFileForReading(path);
    switch (opened.Look) {
        case ReadOpenLook::Absent:  // the defaults, and the first save makes the file
            return content;
        case ReadOpenLook::NotAFile:
            content.Look = FileLook::NotAFile;
            return content;
        case ReadOpenLook::Failed:
            content.Look = FileLook::Unreadable;
            content.Error = opened.Error;
            return content;
        case ReadOpenLook::Opened:
            break;
    }
    content.Look = FileLook::Read;
    content.Info = opened.Info;
    content.Bytes.reserve(static_cast<size_t>(opened.Info.st_size));
    if (const int error = ReadToEnd(opened.File.Get(), &content.Bytes); error != 0) {
        content.Look = FileLook::Unreadable;
        content.Error = error;
    }
    return content;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void RememberFile(StoreFile& file, const struct stat& info) {
    file.Device = info.st_dev;
    file.Inode = info.st_ino;
    file.Size = info.st_size;
    file.Modified = info.st_mtim;
    file.Changed = info.st_ctim;
}

// Whether the file changed less than a step of the system's file clock before now, or after now. A disk
// that keeps whole seconds only (ext3, ext4 with small inodes, FAT and some network homes) gives no
// fraction at all: there the step is two seconds, FAT's.
bool ChangedJustNow(const struct stat& info) {
    const bool wholeSeconds = info.st_mtim.tv_nsec == 0 && info.st_ctim.tv_nsec == 0;
    const int64_t kStepNs = wholeSeconds ? 2'000'000'000 : 100'000'000;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    const int64_t latest = std::max(ns(info.st_mtim), ns(info.st_ctim));
    return ns(now) - latest < kStepNs;
}

bool IsRemembered(const StoreFile& file, const struct stat& info) {
    return file.Device == info.st_dev && file.Inode == info.st_ino && file.Size == info.st_size &&
           SameTime(file.Modified, info.st_mtim) && SameTime(file.Changed, info.st_ctim);
}

void ForgetEntries(StoreFile& file) {
    file.Entries.clear();
    file.PlaceOf.clear();
    file.Text.reset();
}

// ---- Telling a file that cannot be used, once a run.

std::string Quoted(const std::string& path) { return "The settings file \"" + path + "\""; }
constexpr char kStartsWithDefaults[] = "  The program starts with its default settings, and they are not saved.";

// The messages a call on the store has to tell, one for each file given up or failed in it.
using ToldList = std::vector<std::string>;

void Tell(StoreFile& file, std::string message, ToldList* told) {
    if (file.Told) return;
    file.Told = true;
    told->push_back(std::move(message));
}

// Gives up the file for this run: it is neither read nor written again.
void GiveUp(const std::string& path, StoreFile& file, const FileContent& content, ToldList* told) {
    file.Unusable = true;
    file.Cached = false;
    ForgetEntries(file);
    if (content.Look == FileLook::NotAFile) {
        Tell(file, Quoted(path) + " is not a file and can not be used." + kStartsWithDefaults, told);
    } else {
        Tell(file, Quoted(path) + " can not be read: " + std::strerror(content.Error) + "." + kStartsWithDefaults, told);
    }
}

// Brings the keys up to what the file holds now, reading it only when it is not the file last read or
// has changed since, or always when asked to (a save must never rest on an old copy: a change made in
// the same tick of the file clock, with the same size, looks like no change). A file that cannot be used
// leaves no keys.
enum class ReadAgain { WhenChanged, Always };
void Refresh(const std::string& path, StoreFile& file, ToldList* told, ReadAgain again = ReadAgain::WhenChanged) {
    if (file.Unusable) return;
    struct stat info {};
    if (file.Cached && again == ReadAgain::WhenChanged) {
        const bool unchanged = ::stat(path.c_str(), &info) == 0
                                   ? file.Present && !file.Recent && S_ISREG(info.st_mode) && IsRemembered(file, info)
                                   : !file.Present && (errno == ENOENT || errno == ENOTDIR);
        if (unchanged) return;
    }
    FileContent content = ReadSettingsFile(path);
    if (content.Look == FileLook::NotAFile || content.Look == FileLook::Unreadable) {
        GiveUp(path, file, content, told);
        return;
    }
    file.Cached = true;
    file.Present = content.Look == FileLook::Read;
    file.Recent = file.Present && ChangedJustNow(content.Info);
    if (file.Present) {
        RememberFile(file, content.Info);
        if (file.Text != content.Bytes) {
            file.Entries = ParseIniText(content.Bytes, &file.PlaceOf);
            file.Text = std::move(content.Bytes);
        }
    } else {
        ForgetEntries(file);
    }
}

const IniEntry* FindEntry(const StoreFile& file, const std::string& name) {
    const auto place = file.PlaceOf.find(name);
    return place == file.PlaceOf.end() ? nullptr : &file.Entries[place->second];
}

Pending* FindUnsaved(StoreFile& file, const std::string& name) {
    for (Pending& pending : file.Unsaved)
        if (pending.Name == name) return &pending;
    return nullptr;
}

// The value this run gives for the key: its own unsaved one, else the file's.
std::optional<std::string> Lookup(const std::string& path, StoreFile& file, const std::string& name, ToldList* told) {
    const Pending* pending = FindUnsaved(file, name);
    if (pending != nullptr && !pending->OnlyWhereAbsent) return pending->Value;
    Refresh(path, file, told);
    if (const IniEntry* entry = FindEntry(file, name)) return ReadIniValue(entry->Written);
    if (pending != nullptr) return pending->Value;
    return std::nullopt;
}

// ---- Writing the file.

// The lock file in the settings folder: a file of the user's own, which another user can neither open
// nor lock.
constexpr char kLockName[] = "settings.lock";
// How long a lock held by another of the user's own processes is waited for: longer than the other
// program's save of a large settings file takes on a busy machine. A process that does not let go (a
// stopped program) delays a save by this much, and the save then goes on without the lock.
constexpr int kLockWaitMs = 5000;

// Opens the lock file, making it when missing, never through a link and never another user's file or
// something other than a file (which is looked at, not opened); -1 when there is none to use.
int OpenLockFile(const std::string& folder) {
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return -1;
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(dir.Get(), kLockName, kFlags | O_CREAT | O_EXCL, kOwnerOnly);
    if (fd < 0 && errno == EEXIST) {
        struct stat look {};
        if (::fstatat(dir.Get(), kLockName, &look, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(look.st_mode) ||
            look.st_uid != ::geteuid())
            return -1;
        fd = ::openat(dir.Get(), kLockName, kFlags);
    }
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    if ((info.st_mode & 07777) != kOwnerOnly) ::fchmod(fd, kOwnerOnly);
    return fd;
}

// Holds the settings lock while a save reads the file and puts the new one in its place, so that two
// programs saving at once each keep the other's change.
class SettingsLock {
   public:
    explicit SettingsLock(const std::string& folder) : file_(OpenLockFile(folder)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
        while (file_.Valid()) {
            if (::flock(file_.Get(), LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) return;
            if (std::chrono::steady_clock::now() >= until) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

   private:
    FileDescriptor file_;  // closing it lets the lock go
};

// Writes this run's unsaved values over what the file holds now (another program may have saved since
// it was read), in one write of the whole file. The values stay unsaved when the write fails.
void Write(const std::string& path, StoreFile& file, ToldList* told) {
    if (file.Unusable || file.Unsaved.empty()) return;
    const std::string folder = Folder();
    FolderFailure failure;
    if (!CreateFolderWithParents(folder, kFolderMode, &failure)) {
        // The values stay unsaved, for a later save once the folder can be made.
        Tell(file,
             "The folder \"" + failure.Folder + "\" for the settings file \"" + path + "\" can not be made: " +
                 std::strerror(failure.Error) + ".  The settings changed in this session are not saved.",
             told);
        return;
    }
    const SettingsLock lock(folder);
    Refresh(path, file, told, ReadAgain::Always);
    if (file.Unusable) return;
    // The keys are changed where they are kept; a write that fails leaves them to be read again.
    std::vector<IniEntry>& entries = file.Entries;
    std::unordered_map<std::string, size_t>& placeOf = file.PlaceOf;
    std::vector<Pending> written;
    for (const Pending& pending : file.Unsaved) {
        const auto [place, added] = placeOf.try_emplace(pending.Name, entries.size());
        if (!added) {
            // Another program gave the key a value since this run read it without one: that value
            // stands. A value the file holds already needs no write.
            const bool same = ReadIniValue(entries[place->second].Written) == pending.Value;
            if (same) file.Seen[pending.Name] = {false, pending.Value};
            if (same || pending.OnlyWhereAbsent) continue;
        }
        if (added) entries.push_back({pending.Name, ""});
        entries[place->second].Written = WriteIniValue(pending.Value);
        written.push_back(pending);
    }
    if (written.empty()) {
        file.Unsaved.clear();
        return;
    }
    file.Text.reset();  // the keys are no longer what the file holds
    std::string text = FormatIniText(entries);
    const FileReplaceResult result = ReplaceFileSafely(
        path, [&](std::FILE* stream) { return text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size(); },
        kOwnerOnly);
    // What was written is what the file holds, unless the name leads elsewhere now.
    struct stat info {};
    file.Cached = result.Done() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (file.Cached) {
        file.Present = true;
        // This run's own text, which another process may change within the same tick of the file clock.
        file.Recent = ChangedJustNow(info);
        RememberFile(file, info);
    }
    if (result.Done()) {
        file.Text = std::move(text);
        file.Unsaved.clear();
        for (const Pending& pending : written) file.Seen[pending.Name] = {false, pending.Value};
        return;
    }
    if (result.Reason == kNotAFileReason) {
        // Something other than a file was put at the name after it was read.
        GiveUp(path, file, {FileLook::NotAFile, "", 0, {}}, told);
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
    ToldList told;
    SettingsProblemHandler handler = nullptr;
    auto result = [&] {
        Store& store = TheStore();
        const std::lock_guard<std::mutex> guard(store.Lock);
        auto done = work(&told);
        if (!told.empty()) {
            handler = store.Handler;
            if (handler == nullptr) store.Kept.insert(store.Kept.end(), told.begin(), told.end());
        }
        return done;
    }();
    if (handler != nullptr)
        for (const std::string& message : told) handler(message);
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
    store.BatchDepth = 0;
}

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& fallback) {
    return Locked([&](ToldList* told) {
        const std::string path = PathOf(app);
        StoreFile& file = TheStore().Files[path];
        const std::string name = IniKeyName(section, key);
        const bool unsaved = FindUnsaved(file, name) != nullptr;
        const std::optional<std::string> value = Lookup(path, file, name, told);
        if (!unsaved) file.Seen[name] = {!value.has_value(), value.value_or(fallback)};
        return value.value_or(fallback);
    });
}

bool HasSetting(const std::string& app, const std::string& section, const std::string& key) {
    return Locked([&](ToldList* told) {
        const std::string path = PathOf(app);
        StoreFile& file = TheStore().Files[path];
        const std::string name = IniKeyName(section, key);
        if (FindUnsaved(file, name) != nullptr) return true;
        Refresh(path, file, told);
        return FindEntry(file, name) != nullptr;
    });
}

std::optional<std::string> GetUnchangedSetting(const std::string& app, const std::string& section,
                                               const std::string& key) {
    Store& store = TheStore();
    const std::lock_guard<std::mutex> guard(store.Lock);
    const auto file = store.Files.find(PathOf(app));
    if (file == store.Files.end()) return std::nullopt;
    const auto seen = file->second.Seen.find(IniKeyName(section, key));
    if (seen == file->second.Seen.end()) return std::nullopt;
    return seen->second.Value;
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    Locked([&](ToldList* told) {
        Store& store = TheStore();
        const std::string path = PathOf(app);
        StoreFile& file = store.Files[path];
        const std::string name = IniKeyName(section, key);
        Pending* pending = FindUnsaved(file, name);
        const auto seen = file.Seen.find(name);
        const bool unchanged = seen != file.Seen.end() && seen->second.Value == value;
        if (unchanged && !seen->second.Absent) {
            // The value the file held when this run read it, or that this run wrote: the file's value
            // now, perhaps another program's, stands.
            if (pending != nullptr)
                file.Unsaved.erase(file.Unsaved.begin() + (pending - file.Unsaved.data()));
            return true;
        }
        if (pending == nullptr) pending = &file.Unsaved.emplace_back(Pending{name, value, false});
        pending->Value = value;
        pending->OnlyWhereAbsent = unchanged;
        if (store.BatchDepth == 0) Write(path, file, told);
        return true;
    });
}

void BeginSettingsBatch() {
    const std::lock_guard<std::mutex> guard(TheStore().Lock);
    ++TheStore().BatchDepth;
}

void EndSettingsBatch() {
    Locked([](ToldList* told) {
        Store& store = TheStore();
        if (store.BatchDepth > 0 && --store.BatchDepth > 0) return true;
        for (auto& [path, file] : store.Files) Write(path, file, told);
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
