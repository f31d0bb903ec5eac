#include "platform/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/file_attributes.h"
#include "platform/file_descriptor.h"
#include "platform/files.h"
#include "platform/path_walk.h"
#include "platform/random.h"

namespace platform {

namespace {

constexpr int kRenameTries = 10;
constexpr int kTemporaryNameTries = 100;

// A body that gave up without a failing call of the system has no reason to give.
FileReplaceResult Failed(FileReplaceStep step, int error) {
    return {step, error != 0 ? std::strerror(error) : "", error, {}};
}

FileReplaceResult Refused(FileReplaceStep step, const char* reason) {
    return {step, reason, 0, {}};
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(6, 'a');
    for (char& c : suffix) c = kLetters[SecureRandomBelow(sizeof kLetters - 1)];
    return suffix;
}

// Makes a new, empty file in the folder whose name can never be the target's: the target's name with
// a random suffix (or, when that name is too long, a hidden random name). Returns the descriptor, or
// -1 with errno set.
int CreateTemporaryBeside(int folder, const std::string& leaf, mode_t mode, std::string* tempName) {
    for (const std::string& prefix : {leaf + ".tmp-", std::string(".tmp-")}) {
        for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
            const std::string name = prefix + RandomSuffix();
            const int fd =
                ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                *tempName = name;
                return fd;
            }
            if (errno != EEXIST) break;
        }
        if (errno != ENAMETOOLONG) return -1;
    }
    return -1;
}

// A refusal that may pass: another process briefly holding the file. EBUSY is none: a rename refused
// with it has a mount point at the name (a file mounted there), which no wait changes.
bool IsPassingRefusal(int error) {
    return error == ETXTBSY || error == EINTR || error == EAGAIN;
}

void WaitForNextSecond() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    std::this_thread::sleep_until(floor<seconds>(now) + seconds(1));
}

// Renames the finished temporary file over the target; the rename replaces the target in one step,
// so the target is at every moment either the old file or the new one. 0, or the last refusal's errno.
int ReplaceTarget(int folder, const std::string& tempName, const std::string& leaf) {
    for (int attempt = 1;; ++attempt) {
        if (::renameat(folder, tempName.c_str(), folder, leaf.c_str()) == 0) return 0;
        const int error = errno;
        if (!IsPassingRefusal(error) || attempt == kRenameTries) return error;
        WaitForNextSecond();
    }
}

// Freeing the blocks of a large file takes about half a millisecond a megabyte, which the rename
// over it would spend while the writer waits: the replaced file is held open through the rename and let
// go on a thread of its own, where the system frees it. The walk's O_PATH descriptor of the old file
// is held: it opens nothing, so a FIFO put at the name meanwhile never holds this up.
constexpr off_t kReplacedFileFreedAside = off_t{1} << 20;
bool IsWorthFreeingAside(const struct stat& old) {
    return S_ISREG(old.st_mode) && old.st_nlink == 1 && old.st_size >= kReplacedFileFreedAside;
}
void LetGoOfReplacedFile(FileDescriptor replaced) {
    if (!replaced.Valid()) return;
    const int fd = replaced.Release();
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// The rename itself is on disk only when the folder is.
void SyncFolder(int folder) {
    const FileDescriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.Valid()) ::fsync(readable.Get());
}

// Flushes the written stream, gives the file what it is to keep (`keep`), syncs and closes it; 0 or the
// errno of the first step that failed. A write that failed earlier unseen by the body fails the file too.
int FinishStream(std::FILE* stream, const std::function<void(int)>& keep) {
    int error = 0;
    if (std::fflush(stream) != 0) error = errno;
    if (error == 0) keep(::fileno(stream));
    if (error == 0 && ::fsync(::fileno(stream)) != 0) error = errno;
    if (error == 0 && std::ferror(stream)) error = errno != 0 ? errno : EIO;
    if (std::fclose(stream) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

FileReplaceResult ReplaceFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& body,
                                    int permissions) {
    // A file named through a symbolic link is written into the file the link names, so the link stays;
    // only an ordinary file is ever replaced: a folder, FIFO, device or socket is refused as it is,
    // without a look inside (a FIFO would wait for a reader).
    PathWalk walk = WalkToFile(path);
    switch (walk.End) {
        case PathWalkEnd::Failed:
            return Failed(FileReplaceStep::Open, walk.Error);
        case PathWalkEnd::ForeignLink:
            return Refused(FileReplaceStep::ForeignLink, kForeignLinkReason);
        case PathWalkEnd::NotAFile:
            return {FileReplaceStep::Open, kNotAFileReason, walk.Error, {}};
        case PathWalkEnd::File:
        case PathWalkEnd::NewFile:
            break;
    }
    const int folder = walk.Folder.Get();
    const bool replacing = walk.End == PathWalkEnd::File;
    struct stat old {};
    if (replacing) {
        // Another user's file in a shared folder (the folder for temporary files) stays that user's: the
        // replacement would hand them what this process writes, with its owner and mode. The rule of the
        // system's protected regular files, kept whatever the machine's setting and for root too, asked
        // of the file at the name now and of the one the walk holds, whose owner the new file would take.
        struct stat folderInfo {};
        struct stat atName {};
        if (::fstat(folder, &folderInfo) != 0 ||
            ::fstatat(folder, walk.Leaf.c_str(), &atName, AT_SYMLINK_NOFOLLOW) != 0 ||
            ::fstat(walk.LeafFile.Get(), &old) != 0)
            return Failed(FileReplaceStep::Open, errno);
        if (!IsTrustedInFolder(folderInfo, atName) || !IsTrustedInFolder(folderInfo, old))
            return Refused(FileReplaceStep::ForeignFile, kForeignFileReason);
        // The system's own answer, with every way it has of saying no (ACLs too); root may write a
        // read-only file, as everywhere else. A read-only file system is no read-only file: the
        // temporary file that cannot be made says so.
        if (::faccessat(folder, walk.Leaf.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
            (errno == EACCES || errno == EPERM))
            return Refused(FileReplaceStep::ReadOnly, kReadOnlyReason);
    }
    // A new file is made as any new file, with the umask or the folder's default ACL applied by the
    // system; one that takes the old file's or given permissions is made private and widened at the end.
    const bool keepsPermissions = replacing || permissions >= 0;
    std::string tempName;
    FileDescriptor temp(CreateTemporaryBeside(folder, walk.Leaf, keepsPermissions ? 0600 : 0666, &tempName));
    if (!temp.Valid()) {
        FileReplaceResult result = Failed(FileReplaceStep::Open, errno);
        result.Folder = walk.FolderPath;
        return result;
    }
    const auto removeTemp = [&] { ::unlinkat(folder, tempName.c_str(), 0); };
    std::FILE* stream = ::fdopen(temp.Get(), "wb");
    if (stream == nullptr) {
        const int error = errno;
        removeTemp();
        return Failed(FileReplaceStep::Open, error);
    }
    temp.Release();  // the stream closes it
    errno = 0;
    if (!body(stream)) {
        const int error = errno;
        std::fclose(stream);
        removeTemp();
        return Failed(FileReplaceStep::Body, error);
    }
    // What the file keeps goes on once its bytes are written, since a write takes a set-ID bit or a
    // file capability off again.
    const auto keep = [&](int fd) {
        if (replacing)
            KeepFileAttributes(fd, walk.LeafFile.Get(), old, permissions);
        else if (permissions >= 0)
            ::fchmod(fd, static_cast<mode_t>(permissions) & 07777);
    };
    if (const int error = FinishStream(stream, keep); error != 0) {
        removeTemp();
        return Failed(FileReplaceStep::Write, error);
    }
    if (const int error = ReplaceTarget(folder, tempName, walk.Leaf); error != 0) {
        removeTemp();
        return Failed(FileReplaceStep::Replace, error);
    }
    SyncFolder(folder);
    if (replacing && IsWorthFreeingAside(old)) LetGoOfReplacedFile(std::move(walk.LeafFile));
    return {};
}

FileReplaceResult ReplaceFileWithBytes(const std::string& path, const void* data, size_t size) {
    return ReplaceFileSafely(path, [&](std::FILE* stream) {
        return size == 0 || std::fwrite(data, 1, size, stream) == size;
    });
}

}  // namespace platform
