// Wiremill's rename dialog (RenameComponentFrm) for a custom component or custom symbol file, shown by
// the component manager: the rename source (1 custom components, 3 custom symbols) and the current
// name go in through the small-dialog values; the new name and the cancelled flag come back there.
#pragma once

#include <string>

namespace wiremill {

// The box of a name that breaks the name rule.
std::string InvalidComponentNameText();
// The Rename button: true when the file was renamed (the dialog closes). Never replaces another file,
// also not one whose name differs only in letter case.
bool RenameComponentFromDialog(const std::string& typedName);
// Shows the dialog modally, captioned for the rename source.
void ShowRenameComponentDialog();

}  // namespace wiremill
