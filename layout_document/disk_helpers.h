// Splitting paths and the small disk operations of the file commands: delete, rename, copy, tests for
// files and folders, creating a folder. No state; every helper reports through its result only.
// Paths are native: "/" is the only separator the path helpers know.
#pragma once

#include <cstdint>
#include <string>

std::string RemoveFileExtension(const std::string& text);  // before the last "." (folders included)
std::string GetFileExtension(const std::string& text);     // after the last "."; "" without one
std::string GetDirectoryOfPath(const std::string& text);   // up to and including the last "/"
std::string GetFileNameOfPath(const std::string& text);    // after the last "/"
int16_t HasDirectoryInPath(const std::string& text);       // -1 when the text holds a "/"

void DeleteFileQuietly(const std::string& path);
// 0, or 105 when the rename is refused; a file of the new name is never replaced.
int16_t RenameFileOnDisk(const std::string& oldPath, const std::string& newPath);
int16_t CopyFileQuietly(const std::string& source, const std::string& target);  // 0 or -1
// Copies the ordinary, non-hidden files of one folder into another; the number copied.
int32_t CopyAllFilesInDirectory(const std::string& sourceFolder, const std::string& targetFolder);
int16_t DoesFileExist(const std::string& path);       // -1 for an existing ordinary file
int16_t DoesDirectoryExist(const std::string& path);  // -1 for an existing folder
// Something of that name is there, whatever it is: a folder, a FIFO and a dangling link count too.
bool IsAnythingAt(const std::string& path);
// 0 when a file or folder of that name exists or the folder was made; -1 when making it failed.
int16_t CreateDirectoryIfMissing(const std::string& path);
