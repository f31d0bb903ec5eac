/*
 * Works out the default custom-files folder path and stores nothing.
 */
#include "layout_shell/folders.h"

#include <cstdlib>

#include "platform/files.h"

std::string GetDefaultCustomFilesDirectory() {
    std::string base = platform::GetUserDocumentsFolder();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = home != nullptr ? home : "";
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/Tracemill/";
}
