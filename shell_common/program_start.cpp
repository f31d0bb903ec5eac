/*
 * Start-up and close helpers both programs share: they turn the command line into a document path,
 * caption the main window, show the welcome notes, record the running version, and ask whether to
 * save before closing.
 */
#include "shell_common/program_start.h"

#include "drawing_window/editor_state.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "shell_common/folders.h"
#include "shell_common/main_form.h"
#include "shell_common/settings.h"

// The arguments are joined with single blanks, so {"\"my", "board.pcb\""} gives "\"my
// board.pcb\"". Trimming and dropping one quote at each end then gives "my board.pcb".
std::string GetCommandLinePath(const std::vector<std::string>& arguments) {
    std::string joined;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments[i];
    }
    std::string path = TrimBlanks(joined);
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    if (!path.empty() && path.back() == '"') path.pop_back();
    return path;
}

std::string GetMainWindowCaption(const std::string& path) {
    return platform::ProgramName() + " - " + (path.empty() ? std::string("(Untitled)") : path);
}

// Does nothing while no main form exists.
void SetMainWindowCaption(const std::string& path) {
    if (MainFormBase* frame = MainForm())
        frame->setWindowTitle(QString::fromStdString(GetMainWindowCaption(path)));
}

void ShowWelcomeMessages(void (*showWelcomeNote)()) {
    // The welcome note shows only while its don't-show-again setting is off. The copied-files note
    // shows whenever the editor's FilesMigrated flag is set.
    if (GetDontShowAgain("WelcomeDlg") == kFalse) showWelcomeNote();
    if (Editor().FilesMigrated != kFalse) {
        platform::MessageBox("In order to make " + platform::ProgramName() +
                                 " compatible with current Windows \nstandards, your custom component "
                                 "files have been copied to \na new location.  Components that you create "
                                 "are now saved \nin the "
                                 "directory:\n\n" +
                                 GetCustomFilesDirectory(),
                             platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Information);
    }
}

void MigrateCustomFiles() {
    // Only a version newer than the one saved last is recorded; an equal or older record is left
    // alone.
    if (Settings().LastSavedVersionNumber >= GetProgramVersionNumber()) return;
    SaveVersionNumber();
}

bool AskToSaveBeforeClosing(int16_t modified) {
    // While the editor is busy the close is refused outright, without asking.
    if (Editor().UIIdle == kFalse) return false;
    if (modified == kFalse) return true;
    const platform::Answer answer =
        platform::MessageBox("Save file before exiting?", platform::ProgramName(),
                             platform::Buttons::YesNoCancel, platform::Icon::Warning);
    platform::DoEvents();
    if (answer == platform::Answer::Cancel) return false;
    // After Yes, closing goes ahead only when the save command returns 0. No closes without
    // saving, and Cancel keeps the program open.
    if (answer == platform::Answer::Yes) return CallSaveLayoutCommand() == 0;
    return true;
}
