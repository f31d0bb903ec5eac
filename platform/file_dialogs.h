// The open and save file dialogs of the File menu's commands: every one goes through ShowFileDialog,
// so a test can install a sink that records each dialog and answers it with a path (or "" for Cancel).
// Without a sink the Qt backend shows the desktop's file dialog.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct FileDialogCall {
    std::string title;
    std::string fileName;    // proposed path ("" none)
    std::string filter;      // "description|pattern|description|pattern..."; patterns match any case
    std::string defaultExt;  // "*.ext": added to a typed name without an extension
    bool save = false;       // save style (else open style: the file must exist)
};

// The chosen path, or "" when the user cancelled.
std::string ShowFileDialog(const FileDialogCall& call);

using FileDialogSink = std::function<std::string(const FileDialogCall&)>;
void SetFileDialogSink(FileDialogSink sink);

// A pattern such as "*.net" as one that matches the extension in any case ("*.[nN][eE][tT]").
std::string AnyCasePattern(const std::string& pattern);

}  // namespace platform
