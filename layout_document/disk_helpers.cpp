/*
 * Splits path strings at their last '/' and performs file operations through std::filesystem
 * overloads that take an error_code, so failures come back as return values instead of exceptions.
 * The return conventions differ: FileError codes for a rename, 0 or -1 for a copy, a count for a
 * folder copy, and kTrue or kFalse elsewhere.
 */
#include "layout_document/disk_helpers.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "layout_document/file_errors.h"
#include "layout_document/layout_types.h"

namespace fs = std::filesystem;

namespace {
constexpr char kSeparator = '/';

bool IsHiddenName(const std::string& name) {
    return !name.empty() && name[0] == '.';
}
}  // namespace

bool IsAnythingAt(const std::string& path) {
    std::error_code ec;
    // Uses symlink_status, so a dangling link still counts as something there; on error the status
    // reads as not found.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string RemoveFileExtension(const std::string& text) {
    std::string::size_type dot = text.rfind('.');
    // For example, "a.b.c" gives "a.b", and a name without a dot comes back whole.
    return dot == std::string::npos ? text : text.substr(0, dot);
}

std::string GetFileExtension(const std::string& text) {
    std::string::size_type dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

std::string GetDirectoryOfPath(const std::string& text) {
    std::string::size_type sep = text.rfind(kSeparator);
    // The separator is kept: "/x/y.pcb" gives "/x/".
    return sep == std::string::npos ? std::string() : text.substr(0, sep + 1);
}

std::string GetFileNameOfPath(const std::string& text) {
    std::string::size_type sep = text.rfind(kSeparator);
    return sep == std::string::npos ? text : text.substr(sep + 1);
}

int16_t HasDirectoryInPath(const std::string& text) {
    return text.find(kSeparator) == std::string::npos ? kFalse : kTrue;
}

void DeleteFileQuietly(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path, ec);
    // Directories and paths whose status cannot be read are left alone; a link is removed itself,
    // not its target.
    if (ec || fs::is_directory(status)) return;
    fs::remove(path, ec);
}

int16_t RenameFileOnDisk(const std::string& oldPath, const std::string& newPath) {
    if (oldPath.empty() || newPath.empty()) return FileError::RenameFailed;
    // POSIX rename replaces its target, but the save command relies on a refusal: ask the kernel not
    // to replace, and check first where the file system cannot do that.
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0)
        return FileError::Ok;
    // EINVAL or ENOSYS means the no-replace flag is unsupported here, so the code falls back to
    // checking before renaming; any other error is final.
    if (errno != EINVAL && errno != ENOSYS) return FileError::RenameFailed;
    if (IsAnythingAt(newPath)) return FileError::RenameFailed;
    std::error_code ec;
    fs::rename(oldPath, newPath, ec);
    return ec ? FileError::RenameFailed : FileError::Ok;
}

int16_t CopyFileQuietly(const std::string& source, const std::string& target) {
    std::error_code ec;
    bool copied = fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    // A copy that reports no error but copied nothing still counts as a failure.
    return (ec || !copied) ? int16_t{-1} : int16_t{0};
}

int32_t CopyAllFilesInDirectory(const std::string& sourceFolder, const std::string& targetFolder) {
    int32_t copied = 0;
    std::error_code ec;
    fs::directory_iterator it(sourceFolder, ec);
    if (ec) return 0;
    // A listing that fails part way ends the work with what was copied so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        std::string name = it->path().filename().string();
        // Only regular files whose names do not start with a dot are copied, and a file that fails
        // to copy is simply not counted.
        bool ordinary = it->is_regular_file(typeError) && !typeError && !IsHiddenName(name);
        if (ordinary && CopyFileQuietly(it->path().string(), (fs::path(targetFolder) / name).string()) == 0)
            ++copied;
    }
    return copied;
}

int16_t DoesFileExist(const std::string& path) {
    if (path.empty()) return kFalse;
    std::error_code ec;
    return fs::is_regular_file(path, ec) && !ec ? kTrue : kFalse;
}

int16_t DoesDirectoryExist(const std::string& path) {
    if (path.empty()) return kFalse;
    std::error_code ec;
    return fs::is_directory(path, ec) && !ec ? kTrue : kFalse;
}

// Returns kFalse when the path already exists or is created, and kTrue for an empty path or a
// failed creation.
int16_t CreateDirectoryIfMissing(const std::string& path) {
    if (path.empty()) return kTrue;
    std::error_code ec;
    if (fs::exists(path, ec)) return kFalse;
    fs::create_directory(path, ec);
    return ec ? kTrue : kFalse;
}
