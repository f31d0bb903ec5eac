// What the file modules need of the system beyond the standard library: well-known folders, and
// output files opened so that a name which is not an ordinary file never holds the program up.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The user's documents folder without a trailing separator; "" when the system has none.
std::string GetUserDocumentsFolder();
// The folder of the running executable, without a trailing separator.
std::string GetProgramFolder();
// Makes the folder together with every missing folder above it; true when the path is a folder
// afterwards (a file of that name, or a folder that cannot be made, gives false).
bool CreateFolderWithParents(const std::string& path);
// True when something other than an ordinary file has the name: a folder, a FIFO, a device or a
// socket (a link counts as what it points to). Nothing there, or a dangling link, is false.
bool IsNameOfNonFile(const std::string& path);
// An ordinary file opened for writing, made or emptied. What is not an ordinary file is refused and
// never waited on (a FIFO without a reader, a device); that holds even when the name changes hands
// between an earlier look and this call. The descriptor, or -1 with the system's reason in *reason
// ("Not a file" for a refused kind).
int OpenFileForWriting(const std::string& path, std::string* reason);
// The reason given for an output refused because something other than an ordinary file has its name.
inline constexpr char kNotAFileReason[] = "Not a file";
// Writes every byte to a descriptor from OpenFileForWriting and closes it; false with the system's
// reason in *reason when a write or the close fails (a full disk, a size limit).
bool WriteWholeAndClose(int fd, const char* data, size_t size, std::string* reason);
// The same as a stream for fwrite ("wb"); null when refused.
std::FILE* OpenFileStreamForWriting(const std::string& path);
// A write past the process's file-size limit (ulimit -f, a service's or container's limit) then fails
// with EFBIG, which every writer reports, instead of ending the program with its unsaved work. Each
// program calls this at the start of its start-up; it lasts for the process.
void IgnoreFileSizeLimitSignal();
// Tests: replace the documents folder ("" restores the system's).
void SetUserDocumentsFolderForTests(const std::string& folder);
// Tests run in a program of their own: replace the program folder ("" restores the executable's).
void SetProgramFolderForTests(const std::string& folder);

}  // namespace platform
