// What the small component dialogs do, apart from their controls: the values they exchange with their
// callers, saving the selected component under a typed name, renaming a custom component file, and
// finding a name in a list. The forms of components/dialogs call these; the component manager too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SmallDialogValues {
    int16_t Cancelled = 0;  // -1 when the user cancelled, 0 after OK
    std::string FindText;
    std::string FindCaption;
    std::string RenameName;
    int16_t RenameSource = 0;
};
SmallDialogValues& SmallDialogs();

// The names of the custom folder's component files (extension "p" in any case), unsorted.
std::vector<std::string> ListCustomComponentsForSaving();
// The save button: checks the name, asks before replacing, writes the selection. True when saved (the
// dialog closes); false leaves it open. A failed write leaves an old file of that name whole.
bool SaveComponentFromDialog(const std::string& typedName);
// The rename of a custom file of the folder ("" for a source that has none: nothing after the name
// checks) from RenameName to the typed name, both with the extension: true when renamed (RenameName then
// holds the new name, Cancelled is 0). Refused with a warning box: an empty name, one that breaks the
// name rule (the program's text), and a new name that another file has, also one whose name differs
// only in letter case; a failed rename shows its file error. A change of letter case only is made.
bool RenameComponentFile(const std::string& folder, const std::string& extension, const std::string& typedName,
                         const std::string& invalidNameText);
// The layout program's rename button: true when renamed (RenameName then holds the new name). The rename never
// replaces another file, also one whose name differs only in letter case.
bool RenameComponentFromDialog(const std::string& typedName);
// The box of a name that is not valid.
std::string InvalidComponentNameText();

// The row after lastHit whose text without blanks holds the find text without blanks, letter case
// ignored; -1 when none follows.
int32_t FindNextMatchingRow(const std::vector<std::string>& rows, const std::string& findText, int32_t lastHit);
