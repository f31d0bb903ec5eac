/*
 * Finds the user's documents folder and the running program's folder, each replaceable by a test
 * override that wins while it is non-empty.
 */
#include <QStandardPaths>
#include <filesystem>

#include "platform/files.h"

namespace platform {

namespace {
std::string& DocumentsOverride() {
    // A function-local static, so the override exists before its first use; an empty string means
    // no override.
    static std::string folder;
    return folder;
}
std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string GetUserDocumentsFolder() {
    if (!DocumentsOverride().empty()) return DocumentsOverride();
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::string result = path.toStdString();
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::string GetProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    std::error_code ec;
    // The folder is found through the /proc/self/exe link; where that link cannot be read, "." is
    // returned.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

void SetUserDocumentsFolderForTests(const std::string& folder) { DocumentsOverride() = folder; }

void SetProgramFolderForTests(const std::string& folder) { ProgramFolderOverride() = folder; }

}  // namespace platform
