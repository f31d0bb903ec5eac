// What the file modules need of the system beyond the standard library: well-known folders.
#pragma once

#include <string>

namespace platform {

// The user's documents folder without a trailing separator; "" when the system has none.
std::string GetUserDocumentsFolder();
// The folder of the running executable, without a trailing separator.
std::string GetProgramFolder();
// Makes the folder together with every missing folder above it; true when the path is a folder
// afterwards (a file of that name, or a folder that cannot be made, gives false).
bool CreateFolderWithParents(const std::string& path);
// Tests: replace the documents folder ("" restores the system's).
void SetUserDocumentsFolderForTests(const std::string& folder);
// Tests run in a program of their own: replace the program folder ("" restores the executable's).
void SetProgramFolderForTests(const std::string& folder);

}  // namespace platform
