#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {
constexpr char kNotAFile[] = "Not a file";
}  // namespace

bool IsNameOfNonFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    return !S_ISREG(info.st_mode);
}

int OpenFileForWriting(const std::string& path, std::string* reason) {
    // A look first, so that a folder or a device already at the name is not even opened; the checks
    // on the open descriptor below cover a name that changes after it.
    if (IsNameOfNonFile(path)) {
        *reason = kNotAFile;
        return -1;
    }
    // Without O_NONBLOCK opening a FIFO waits for a reader; with it the open fails at once (or, with
    // a reader, succeeds and is refused by its kind). Nothing is emptied before the kind is known.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *reason = kNotAFile;
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (::ftruncate(fd, 0) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteWholeAndClose(int fd, const char* data, size_t size, std::string* reason) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *reason = n < 0 ? std::strerror(errno) : std::strerror(ENOSPC);
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    return true;
}

void IgnoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::FILE* OpenFileStreamForWriting(const std::string& path) {
    std::string reason;
    const int fd = OpenFileForWriting(path, &reason);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) ::close(fd);
    return file;
}

}  // namespace platform
