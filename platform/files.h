// What the file modules need of the system beyond the standard library: well-known folders, and the
// look that keeps output away from a name which is not an ordinary file.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/file_descriptor.h"

namespace platform {

// The user's home folder, the one every path built from the home starts from: $HOME when it is named
// from the root, else the account's own from the password database, else "/"; never a relative path,
// which would depend on the folder the program was started from.
std::string HomeFolder();
// The user's configuration folder: $XDG_CONFIG_HOME when it is named from the root, else ".config" in
// the home folder.
std::string UserConfigFolder();
// The user's documents folder without a trailing separator: XDG_DOCUMENTS_DIR of the user's
// user-dirs.dirs when it names one, else "Documents" in the home folder.
std::string GetUserDocumentsFolder();
// The folder of the running executable, without a trailing separator.
std::string GetProgramFolder();
// The first folder that could not be made, and the system's reason (ENOTDIR when something other than a
// folder has the path's name).
struct FolderFailure {
    std::string Folder;
    int Error = 0;
};
// Makes the folder together with every missing folder above it, each with the mode (less the umask); a
// folder that is there keeps its own. True when the path is a folder afterwards (a file of that name, or
// a folder that cannot be made, gives false, with the failure told when asked for).
bool CreateFolderWithParents(const std::string& path, mode_t mode = 0777, FolderFailure* failure = nullptr);
// True when something other than an ordinary file has the name: a folder, a FIFO, a device or a
// socket (a link counts as what it points to). Nothing there, or a dangling link, is false.
bool IsNameOfNonFile(const std::string& path);
// What opening a file for reading found.
enum class ReadOpenLook { Opened, Absent, NotAFile, Failed };
struct ReadOpen {
    ReadOpenLook Look = ReadOpenLook::Absent;
    FileDescriptor File;  // open for reading when Opened
    struct stat Info {};  // of the open file when Opened
    int Error = 0;        // the system's reason when Failed
};
// Opens an ordinary file for reading. What has the name is looked at first: a folder, FIFO, device or
// socket (a link counting as what it leads to) is NotAFile and is never opened. The open never waits
// and never makes a terminal the program's own, and the open descriptor is asked again what it is,
// since the name may be given to something else between the look and the open (then NotAFile, and not
// kept open). Nothing at the name, or no folder for it, is Absent.
ReadOpen OpenOrdinaryFileForReading(const std::string& path);
// Reads an open file from where it stands to its end, or until `bytes` holds `limit` bytes, onto
// `bytes`: 0, or the system's error number.
int ReadToEnd(int fd, std::string* bytes, size_t limit = SIZE_MAX);
// The reason given for an output refused because something other than an ordinary file has its name.
inline constexpr char kNotAFileReason[] = "Not a file";
// The reasons given for an output refused because a symbolic link on the way was made by another user
// in a shared (sticky, writable by others) folder, because the existing file there was, or because the
// existing file may not be written.
inline constexpr char kForeignLinkReason[] = "Link made by another user in a shared folder";
inline constexpr char kForeignFileReason[] = "File made by another user in a shared folder";
inline constexpr char kReadOnlyReason[] = "Read-only file";
// A write past the process's file-size limit (ulimit -f, a service's or container's limit) then fails
// with EFBIG, which every writer reports, instead of ending the program with its unsaved work. Each
// program calls this at the start of its start-up; it lasts for the process.
void IgnoreFileSizeLimitSignal();
// Tests: replace the documents folder ("" restores the system's).
void SetUserDocumentsFolderForTests(const std::string& folder);
// Tests run in a program of their own: replace the program folder ("" restores the executable's).
void SetProgramFolderForTests(const std::string& folder);

}  // namespace platform
