#include "platform/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

constexpr int kRenameTries = 10;

// A body that gave up without a failing call of the system has no reason to give.
FileReplaceResult Failed(FileReplaceStep step, int error) {
    return {step, error != 0 ? std::strerror(error) : "", error, {}};
}

// The folder a path's file is in, "." for a bare name.
std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The new file gets the old file's permissions, or those a newly created file would get.
void ApplyTargetMode(int fd, const std::string& targetPath) {
    struct stat old {};
    if (::stat(targetPath.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// Makes a new, empty file beside the target whose name can never be the target's: the target's name
// with a random suffix (or, when that name is too long, a hidden random name in the same folder).
// Returns the descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& targetPath, std::string* tempPath) {
    for (const std::string& pattern : {targetPath + ".tmp-XXXXXX", FolderOf(targetPath) + "/.tmp-XXXXXX"}) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) {
            *tempPath = name.data();
            return fd;
        }
        if (errno != ENAMETOOLONG) return -1;
    }
    return -1;
}

// A refusal that may pass: another process briefly holding the file.
bool IsPassingRefusal(int error) {
    return error == EBUSY || error == ETXTBSY || error == EINTR || error == EAGAIN;
}

void WaitForNextSecond() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    std::this_thread::sleep_until(floor<seconds>(now) + seconds(1));
}

// Renames the finished temporary file over the target; the rename replaces the target in one step,
// so the target is at every moment either the old file or the new one. 0, or the last refusal's errno.
int ReplaceTarget(const std::string& tempPath, const std::string& targetPath) {
    for (int attempt = 1;; ++attempt) {
        if (std::rename(tempPath.c_str(), targetPath.c_str()) == 0) return 0;
        const int error = errno;
        if (!IsPassingRefusal(error) || attempt == kRenameTries) return error;
        WaitForNextSecond();
    }
}

// Freeing the blocks of a large file takes about half a millisecond a megabyte, which the rename
// over it would spend while the writer waits: the replaced file is held open through the rename and let
// go on a thread of its own, where the system frees it. Returns the descriptor held, or -1. O_PATH
// opens nothing, so a FIFO put at the name meanwhile never holds this up.
constexpr off_t kReplacedFileFreedAside = off_t{1} << 20;
int HoldReplacedFile(const std::string& targetPath) {
    const int fd = ::open(targetPath.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_size >= kReplacedFileFreedAside)
        return fd;
    ::close(fd);
    return -1;
}
void LetGoOfReplacedFile(int fd) {
    if (fd < 0) return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// The rename itself is on disk only when the folder is.
void SyncFolderOf(const std::string& targetPath) {
    const int fd = ::open(FolderOf(targetPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a path names: the path itself, or the end of its chain of symbolic links, which need not
// exist yet (a dangling link names a file to be created). 0, or the errno of a chain that loops or is
// too long to follow, or of a link that cannot be read.
int FollowSymbolicLinks(const std::string& path, std::string* target) {
    namespace fs = std::filesystem;
    constexpr int kMostLinks = 40;  // as the system's own path lookup allows
    fs::path p = path;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            *target = p.string();
            return 0;
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return ec.value();
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return ELOOP;
}

// Flushes, syncs and closes the written stream; 0 or the errno of the first step that failed. A write
// that failed earlier unseen by the body fails the file too.
int FinishStream(std::FILE* stream) {
    int error = 0;
    if (std::fflush(stream) != 0 || ::fsync(::fileno(stream)) != 0) error = errno;
    if (error == 0 && std::ferror(stream)) error = errno != 0 ? errno : EIO;
    if (std::fclose(stream) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

FileReplaceResult ReplaceFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& body,
                                    int permissions) {
    // A file named through a symbolic link is written into the file the link names, so the link stays.
    std::string targetPath;
    if (const int error = FollowSymbolicLinks(path, &targetPath); error != 0)
        return Failed(FileReplaceStep::Open, error);
    // Only an ordinary file is ever replaced: a folder, FIFO, device or socket is refused as it is,
    // without a look inside (a FIFO would wait for a reader).
    if (IsNameOfNonFile(targetPath)) return {FileReplaceStep::Open, kNotAFileReason, 0, {}};
    std::string tempPath;
    const int fd = CreateTemporaryBeside(targetPath, &tempPath);
    if (fd < 0) return Failed(FileReplaceStep::Open, errno);
    if (permissions < 0)
        ApplyTargetMode(fd, targetPath);
    else
        ::fchmod(fd, static_cast<mode_t>(permissions) & 07777);  // made 0600: never wider in between
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        std::remove(tempPath.c_str());
        return Failed(FileReplaceStep::Open, error);
    }
    errno = 0;
    if (!body(stream)) {
        const int error = errno;
        std::fclose(stream);
        std::remove(tempPath.c_str());
        return Failed(FileReplaceStep::Body, error);
    }
    if (const int error = FinishStream(stream); error != 0) {
        std::remove(tempPath.c_str());
        return Failed(FileReplaceStep::Write, error);
    }
    const int replaced = HoldReplacedFile(targetPath);
    if (const int error = ReplaceTarget(tempPath, targetPath); error != 0) {
        if (replaced >= 0) ::close(replaced);
        std::remove(tempPath.c_str());
        return Failed(FileReplaceStep::Replace, error);
    }
    SyncFolderOf(targetPath);
    LetGoOfReplacedFile(replaced);
    return {};
}

FileReplaceResult ReplaceFileWithBytes(const std::string& path, const void* data, size_t size) {
    return ReplaceFileSafely(path, [&](std::FILE* stream) {
        return size == 0 || std::fwrite(data, 1, size, stream) == size;
    });
}

}  // namespace platform
