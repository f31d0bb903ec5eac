// What the file modules need of the system beyond the standard library: well-known folders.
#pragma once

#include <string>

namespace platform {

// The user's documents folder without a trailing separator; "" when the system has none.
std::string GetUserDocumentsFolder();
// The folder of the running executable, without a trailing separator.
std::string GetProgramFolder();
// Tests: replace the documents folder ("" restores the system's).
void SetUserDocumentsFolderForTests(const std::string& folder);

}  // namespace platform
