#include "layout_document/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"

namespace {

constexpr int kRenameTries = 10;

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
// Returns the descriptor, or -1.
int CreateTemporaryBeside(const std::string& targetPath, std::string* tempPath) {
    for (const std::string& pattern :
         {targetPath + ".tmp-XXXXXX", GetDirectoryOfPath(targetPath) + ".tmp-XXXXXX"}) {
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
// so the target is at every moment either the old file or the new one.
int16_t ReplaceTarget(const std::string& tempPath, const std::string& targetPath) {
    for (int attempt = 1; attempt <= kRenameTries; ++attempt) {
        if (std::rename(tempPath.c_str(), targetPath.c_str()) == 0) return FileError::Ok;
        if (!IsPassingRefusal(errno) || attempt == kRenameTries) break;
        WaitForNextSecond();
    }
    return FileError::RenameFailed;
}

// Freeing the blocks of a large file takes about half a millisecond a megabyte, which the rename
// over it would spend while the save waits: the replaced file is held open through the rename and let
// go on a thread of its own, where the system frees it. Returns the descriptor held, or -1.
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
    std::string folder = GetDirectoryOfPath(targetPath);
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a path names: the path itself, or the end of its chain of symbolic links, which need not
// exist yet (a dangling link names a file to be created). False for a chain that loops or is too long
// to follow, or a link that cannot be read.
bool FollowSymbolicLinks(const std::string& path, std::string* target) {
    namespace fs = std::filesystem;
    constexpr int kMostLinks = 40;  // as the system's own path lookup allows
    fs::path p = path;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            *target = p.string();
            return true;
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return false;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return false;
}

}  // namespace

int16_t WriteFileSafely(const std::string& path, const std::function<int16_t(BinaryFile&)>& body,
                        int32_t permissions) {
    // A file opened through a symbolic link is saved into the file the link names, so the link stays.
    std::string targetPath;
    if (!FollowSymbolicLinks(path, &targetPath)) return FileError::CannotOpen;
    // A folder standing where the file should go can't be opened as the file, as on any system where
    // the file is written in place: the caller's "cannot open" help applies, and nothing is written.
    std::error_code ec;
    if (std::filesystem::is_directory(targetPath, ec)) return FileError::CannotOpen;
    std::string tempPath;
    const int fd = CreateTemporaryBeside(targetPath, &tempPath);
    if (fd < 0) return FileError::CannotOpen;
    if (permissions < 0)
        ApplyTargetMode(fd, targetPath);
    else
        ::fchmod(fd, static_cast<mode_t>(permissions) & 07777);  // made 0600: never wider in between
    BinaryFile file;
    file.handle = ::fdopen(fd, "wb");
    if (file.handle == nullptr) {
        ::close(fd);
        std::remove(tempPath.c_str());
        return FileError::CannotOpen;
    }
    int16_t code = body(file);
    if (code == FileError::Ok && (FlushBinaryFile(file) != FileError::Ok || ::fsync(::fileno(file.handle)) != 0))
        code = FileError::WriteFailed;
    const int16_t closeCode = CloseBinaryFile(&file);
    if (code == FileError::Ok) code = closeCode;
    const int replaced = code == FileError::Ok ? HoldReplacedFile(targetPath) : -1;
    if (code == FileError::Ok) code = ReplaceTarget(tempPath, targetPath);
    if (code != FileError::Ok) {
        if (replaced >= 0) ::close(replaced);
        std::remove(tempPath.c_str());
        return code;
    }
    SyncFolderOf(targetPath);
    LetGoOfReplacedFile(replaced);
    return FileError::Ok;
}

int16_t WriteTextFileSafely(const std::string& path, const std::string& text) {
    return WriteFileSafely(path, [&](BinaryFile& file) -> int16_t {
        if (text.empty()) return FileError::Ok;
        return std::fwrite(text.data(), 1, text.size(), file.handle) == text.size() ? FileError::Ok
                                                                                     : FileError::WriteFailed;
    });
}
