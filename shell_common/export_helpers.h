// What both programs' picture exports share: the save dialog with the overwrite question (which the
// prints into a PDF file ask too), and the running program's scalable picture on the clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_dialogs.h"

// The margin round a picture of the drawing, in mils.
constexpr int32_t kImageMarginMils = 100;

// The save dialog until a name is chosen that is new or may be replaced (asked with the overwrite
// question); "" when cancelled. A name that is not a file (a folder, FIFO, device or socket) is
// refused with a message and the dialog comes again. The dialog keeps the last chosen name for a
// further pass.
std::string AskExportPath(platform::FileDialogCall& dialog);
// The scalable picture alone (the running program's picture), added to the clipboard's current
// content; true when it was placed. When no picture was made, "Creating metafile failed" is shown.
bool PutLayoutMetafileOnClipboard();
