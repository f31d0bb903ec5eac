/*
 * Changes the process's working folder for a scope and restores the previous folder on
 * destruction.
 */
#include "tests/support/working_folder.h"

// The previous folder is captured before the change is made. If the change throws, there is
// nothing to restore.
WorkingFolderChange::WorkingFolderChange(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolderChange::~WorkingFolderChange() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}
