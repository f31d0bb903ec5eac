#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

namespace platform {

bool IsNameOfNonFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    return !S_ISREG(info.st_mode);
}

bool CreateFolderWithParents(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) break;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

ReadOpen OpenOrdinaryFileForReading(const std::string& path) {
    ReadOpen opened;
    opened.File.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!opened.File.Valid()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return opened;
        // A socket cannot be opened at all.
        opened.Look = error == ENXIO || IsNameOfNonFile(path) ? ReadOpenLook::NotAFile : ReadOpenLook::Failed;
        opened.Error = error;
        return opened;
    }
    if (::fstat(opened.File.Get(), &opened.Info) != 0) {
        opened.Look = ReadOpenLook::Failed;
        opened.Error = errno;
        opened.File.Reset();
    } else if (!S_ISREG(opened.Info.st_mode)) {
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
