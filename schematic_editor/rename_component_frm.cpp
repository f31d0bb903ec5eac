/*
 * Renames a custom component or custom symbol file through a shared rename dialog. The folder
 * follows SmallDialogs().RenameSource, and any other source leaves it empty. The "s" extension and
 * the invalid-name text go to RenameComponentFile. The dialog is opened with Cancelled reset to
 * -1, so a dialog closed without renaming still reports as cancelled.
 */
#include "schematic_editor/rename_component_frm.h"

#include "components/component_dialog_actions.h"
#include "components/component_files.h"
#include "components/dialogs/rename_component_frm.h"
#include "schematic_document/component_files.h"
#include "schematic_editor/main_frm.h"

namespace wiremill {

std::string InvalidComponentNameText() {
    return "The name is not valid.  Names can not be longer than " + std::to_string(kLongestComponentName) +
           " characters and can not include these characters:\r\n\r\n       / \\ : * ? \" < > |";
}

bool RenameComponentFromDialog(const std::string& typedName) {
    std::string folder;
    // Only the two custom sources set a folder. Any other source passes an empty folder.
    if (SmallDialogs().RenameSource == ComponentSource::CustomComponents) folder = GetCustomComponentsDirectory();
    if (SmallDialogs().RenameSource == ComponentSource::CustomSymbols) folder = GetCustomSymbolsDirectory();
    return RenameComponentFile(folder, "s", typedName, InvalidComponentNameText());
}

void ShowRenameComponentDialog() {
    SmallDialogs().Cancelled = -1;
    const bool symbol = SmallDialogs().RenameSource == ComponentSource::CustomSymbols;
    RenameComponentFrm dialog(MainWindow(), symbol ? "Rename custom symbol" : "Rename custom component",
                              symbol ? "Rename symbol:" : "Rename component:", RenameComponentFromDialog);
    dialog.exec();
}

}  // namespace wiremill
