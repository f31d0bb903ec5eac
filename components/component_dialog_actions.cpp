/*
 * Carries out the actions of the small component dialogs. A single file-scope SmallDialogValues,
 * reached through SmallDialogs, carries the values between a dialog and its caller. The rename
 * uses its RenameName as the old name and rewrites it on success. Saving and renaming share the
 * same steps: trim the typed name, refuse an empty or invalid one with a warning box, then check
 * for existing files before touching the disk. A file error is shown through ShowFileErrorMessage,
 * and false is returned so the dialog stays open.
 */
#include "components/component_dialog_actions.h"

#include <cctype>
#include <filesystem>

#include "components/component_files.h"
#include "components/text_lines.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/message_box.h"

namespace {

SmallDialogValues g_values;

void Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

// The cast to unsigned char keeps tolower's argument in range for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

SmallDialogValues& SmallDialogs() {
    return g_values;
}

std::vector<std::string> ListCustomComponentsForSaving() {
    return ListComponentFileNames(CallGetCustomComponentsDirectory());
}

std::string InvalidComponentNameText() {
    return "The component name is not valid.  Component names can not be longer than " +
           std::to_string(kLongestComponentName) +
           " characters and can not include these characters:\r\n\r\n       / \\ : * ? \" < > |";
}

bool SaveComponentFromDialog(const std::string& typedName) {
    const std::string name = TrimBlanks(typedName);
    if (name.empty()) {
        Warn("No name given.  Enter a name in the \"Name\" field.");
        return false;
    }
    // The folder is fetched before the name check, so it is made even when the name is then
    // refused.
    const std::string folder = CallGetCustomComponentsDirectory();  // made when missing
    if (IsComponentNameValid(name) == kFalse) {
        Warn(InvalidComponentNameText());
        return false;
    }
    const std::string path = folder + name + ".p";
    if (DoesFileExist(path) != kFalse) {
        // No is the default answer, so a stray Enter keeps the old file.
        const platform::Answer answer = platform::MessageBox(
            "The component \"" + name + "\" already exists.  Replace it?", platform::ProgramName(),
            platform::Buttons::YesNo, platform::Icon::Warning, platform::Answer::No);
        platform::DoEvents();
        if (answer != platform::Answer::Yes) return false;
    }
    const int16_t code = WriteSelectionToComponentFile(path);
    if (code != FileError::Ok) {
        ShowFileErrorMessage(code, path);
        if (code == FileError::CannotOpen)
            platform::MessageBox(
                "If you are running under Windows NT, 2000 or XP Professional, the problem may be related to "
                "\"User rights\".  On these systems, Tracemill requires that the user has \"Administrator\" or "
                "\"Power User\" rights.",
                platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
        return false;
    }
    // The custom names are read again so the new file shows up in the lists.
    ReadCustomComponentNames();
    return true;
}

bool RenameComponentFile(const std::string& folder, const std::string& extension, const std::string& typedName,
                         const std::string& invalidNameText) {
    const std::string name = TrimBlanks(typedName);
    if (name.empty()) {
        Warn("No name given.  Enter a new name in the \"To\" field.");
        return false;
    }
    if (IsComponentNameValid(name) == kFalse) {
        Warn(invalidNameText);
        return false;
    }
    // An empty folder returns false quietly, but only after the name checks have warned.
    if (folder.empty()) return false;
    const std::string oldPath = folder + g_values.RenameName + "." + extension;
    const std::string newPath = folder + name + "." + extension;
    // Equal paths skip all disk work, yet RenameName and Cancelled are still set and true is
    // returned.
    if (oldPath != newPath) {
        // On this system "abc.p" and "ABC.p" are two files: any file of the new name is another one,
        // unless the folder ignores letter case and it is the old file itself.
        std::error_code ec;
        // equivalent fails with ec set when either path is missing, which leaves sameFile false.
        // For example, renaming "abc" to "ABC" in a folder that ignores case finds the old file
        // itself, so the rename goes ahead.
        const bool sameFile = std::filesystem::equivalent(oldPath, newPath, ec) && !ec;
        if (DoesFileExist(newPath) != kFalse && !sameFile) {
            Warn("Can't rename the file.  \"" + newPath + "\" already exists.");
            return false;
        }
        const int16_t code = RenameFileOnDisk(oldPath, newPath);
        if (code != FileError::Ok) {
            ShowFileErrorMessage(code, newPath);
            return false;
        }
    }
    g_values.RenameName = name;
    g_values.Cancelled = 0;
    return true;
}

bool RenameComponentFromDialog(const std::string& typedName) {
    // Only source 1 has a folder. Every other source ends in RenameComponentFile's empty-folder
    // refusal.
    const std::string folder = g_values.RenameSource == 1 ? CallGetCustomComponentsDirectory() : std::string();
    return RenameComponentFile(folder, "p", typedName, InvalidComponentNameText());
}

int32_t FindNextMatchingRow(const std::vector<std::string>& rows, const std::string& findText, int32_t lastHit) {
    const std::string wanted = Lower(RemoveSpaces(findText));
    // A lastHit of -1 or lower starts at row 0. An empty find text matches the first row searched,
    // since find of "" returns 0. For example, rows {"R 10k", "C1"} with "r10" and lastHit -1 give
    // row 0.
    for (int32_t row = std::max(lastHit + 1, 0); row < static_cast<int32_t>(rows.size()); ++row)
        if (Lower(RemoveSpaces(rows[row])).find(wanted) != std::string::npos) return row;
    return -1;
}
