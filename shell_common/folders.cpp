#include "shell_common/folders.h"

#include <cstdlib>

#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

std::string WithTrailingSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Where the custom files go for a call whose folder cannot be made: the home folder is the one place
// a user can always write to (the other system's drive root has no counterpart here).
std::string FallbackCustomFilesDirectory() {
    const char* home = std::getenv("HOME");
    return WithTrailingSeparator(home != nullptr && *home != '\0' ? home : "/");
}

}  // namespace

std::string GetProgramDirectory() {
    return WithTrailingSeparator(platform::GetProgramFolder());
}

std::string GetLibraryComponentsDirectory() {
    return GetProgramDirectory() + "PCBComponents_Library/";
}

std::string GetCustomFilesDirectory() {
    const std::string path = Settings().CustomComponentsPath;
    // A fresh account may lack the documents folder itself: every missing folder above is made too.
    if (!platform::CreateFolderWithParents(path)) {
        platform::MessageBox("Failed to create the directory: " + path +
                                 "\n\nSet the \"Custom Components Directory\" in the Options dialog box.",
                             platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
        return FallbackCustomFilesDirectory();
    }
    return WithTrailingSeparator(path);
}

std::string GetCustomComponentsDirectory() {
    const std::string folder = GetCustomFilesDirectory() + "PCBComponents_Custom";
    CreateDirectoryIfMissing(folder);
    return folder + "/";
}

std::string GetDefaultCustomFilesDirectory() {
    std::string base = platform::GetUserDocumentsFolder();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = home != nullptr ? home : "";
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/Tracemill/";
}
