#include "shell_common/folders.h"

#include <filesystem>
#include <optional>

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

// A folder named from the root; a relative one would land wherever the program was started from.
bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && std::filesystem::path(path).is_absolute();
}

// Where the custom files go for a call whose folder cannot be made: the home folder is the one place
// a user can always write to (the other system's drive root has no counterpart here).
std::string FallbackCustomFilesDirectory() {
    return WithTrailingSeparator(platform::HomeFolder());
}

// The setting the person was last told cannot be used (an empty one too): a start-up asks for the
// folder several times (pads, components, favourites), and once a run is enough to know it.
std::optional<std::string>& ToldUnusableFolder() {
    static std::optional<std::string> folder;
    return folder;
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
    // A fresh account may lack the documents folder itself: every missing folder above is made too. A
    // relative path is not made at all: it would name a different folder for every start.
    if (!IsAbsolutePath(path) || !platform::CreateFolderWithParents(path)) {
        const std::string standIn = FallbackCustomFilesDirectory();
        if (ToldUnusableFolder() != path) {
            ToldUnusableFolder() = path;
            std::string trouble = "Failed to create the directory: " + path;
            if (path.empty())
                trouble = "The \"Custom Components Directory\" setting is empty.";
            else if (!IsAbsolutePath(path))
                trouble = "The \"Custom Components Directory\" setting is not a full path: " + path;
            platform::MessageBox(trouble + "\n\nSet the \"Custom Components Directory\" in the Options dialog box." +
                                     "\n\nThe folder " + standIn + " is used instead.",
                                 platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
        }
        return standIn;
    }
    ToldUnusableFolder().reset();  // should it fail again later, that is news
    return WithTrailingSeparator(path);
}

std::string GetCustomComponentsDirectory() {
    const std::string folder = GetCustomFilesDirectory() + "PCBComponents_Custom";
    CreateDirectoryIfMissing(folder);
    return folder + "/";
}

std::string GetDefaultCustomFilesDirectory() {
    // A documents folder set for tests that is not named from the root counts as none.
    std::string base = platform::GetUserDocumentsFolder();
    if (!IsAbsolutePath(base)) base = platform::HomeFolder();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/Tracemill/";
}

void ForgetToldCustomFilesDirectory() {
    ToldUnusableFolder().reset();
}
