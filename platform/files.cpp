#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

std::string& DocumentsOverride() {
    static std::string folder;
    return folder;
}
std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string WithoutEndSeparators(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The path of `name` in the folder, which may be the root.
std::string PathIn(const std::string& folder, const char* name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// The folder a line of user-dirs.dirs names ("$HOME/Documents" or "/data/Documents", in double
// quotes); "" for a line of another form, which the file's own rule passes over.
std::string UserDirsValue(const std::string& line, const std::string& home) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || line.size() < equals + 3 || line[equals + 1] != '"' || line.back() != '"')
        return "";
    const std::string value = line.substr(equals + 2, line.size() - equals - 3);
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
        return WithoutEndSeparators(home + value.substr(5));
    return IsAbsolute(value.c_str()) ? WithoutEndSeparators(value) : "";
}

// The lines of the user's user-dirs.dirs; none when it is missing, is not a file or cannot be read. The
// file is a few lines: what lies past the first 64 KB is not read.
std::vector<std::string> UserDirsLines(const std::string& path) {
    std::vector<std::string> lines;
    const ReadOpen opened = OpenOrdinaryFileForReading(path);
    std::string text;
    if (opened.Look != ReadOpenLook::Opened || ReadToEnd(opened.File.Get(), &text, 65536) != 0) return lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return WithoutEndSeparators(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        IsAbsolute(found->pw_dir))
        return WithoutEndSeparators(found->pw_dir);
    return "/";
}

std::string UserConfigFolder() {
    // A relative XDG_CONFIG_HOME is not valid and is passed over, as the XDG base directory rule asks.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(xdg)) return WithoutEndSeparators(xdg);
    return PathIn(HomeFolder(), ".config");
}

std::string GetUserDocumentsFolder() {
    if (!DocumentsOverride().empty()) return DocumentsOverride();
    const std::string home = HomeFolder();
    std::string found;
    for (const std::string& line : UserDirsLines(UserConfigFolder() + "/user-dirs.dirs")) {
        if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0) continue;
        // A line of another form is passed over: the last valid one counts.
        if (std::string value = UserDirsValue(line, home); !value.empty()) found = value;
    }
    if (!found.empty()) return found;
    return PathIn(home, "Documents");
}

std::string GetProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

void SetUserDocumentsFolderForTests(const std::string& folder) { DocumentsOverride() = folder; }

void SetProgramFolderForTests(const std::string& folder) { ProgramFolderOverride() = folder; }

bool IsNameOfNonFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    return !S_ISREG(info.st_mode);
}

bool CreateFolderWithParents(const std::string& path, mode_t mode, FolderFailure* failure) {
    if (path.empty()) return false;
    FolderFailure first;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            first = {part, errno};
            break;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    if (failure != nullptr) *failure = first.Error != 0 ? first : FolderFailure{path, ENOTDIR};
    return false;
}

int ReadToEnd(int fd, std::string* bytes, size_t limit) {
    char buffer[65536];
    while (bytes->size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes->size()));
        if (got > 0) {
            bytes->append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

ReadOpen OpenOrdinaryFileForReading(const std::string& path) {
    ReadOpen opened;
    // Looked at before it is opened: opening a device can act (a tape rewinds, a serial line's modem
    // lines change), and a FIFO or socket is no file either.
    struct stat look {};
    if (::stat(path.c_str(), &look) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return opened;
        opened.Look = ReadOpenLook::Failed;
        opened.Error = error;
        return opened;
    }
    if (!S_ISREG(look.st_mode)) {
        opened.Look = ReadOpenLook::NotAFile;
        return opened;
    }
    opened.File.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!opened.File.Valid()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return opened;
        opened.Look = error == ENXIO || IsNameOfNonFile(path) ? ReadOpenLook::NotAFile : ReadOpenLook::Failed;
        opened.Error = error;
        return opened;
    }
    if (::fstat(opened.File.Get(), &opened.Info) != 0) {
        opened.Look = ReadOpenLook::Failed;
        opened.Error = errno;
        opened.File.Reset();
    } else if (!S_ISREG(opened.Info.st_mode)) {
        // Something else was put at the name between the look and the open.
        opened.Look = ReadOpenLook::NotAFile;
        opened.File.Reset();
    } else {
        opened.Look = ReadOpenLook::Opened;
    }
    return opened;
}

void IgnoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
