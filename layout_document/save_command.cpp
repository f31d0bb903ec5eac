/*
 * Saves the open document under its own path, or runs Save As when it has none, and clears the
 * modified mark only after a successful save.
 */
#include "layout_document/save_command.h"

#include <string>

#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "platform/events.h"

int16_t SaveLayoutCommand() {
    CallSideToolbarHandler(0);
    platform::DoEvents();
    const std::string path = CallGetDocumentPath();
    if (path.empty()) return CallSaveLayoutAs();
    const int16_t code = CallSaveLayoutFile(path);
    // On failure the error box is shown and the document stays marked modified.
    if (code != 0) {
        ShowFileErrorMessage(code, path);
        return code;
    }
    CallClearDocumentModified();
    return 0;
}
