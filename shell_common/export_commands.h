// The File menu's export commands: the DXF mechanical drawing and the image of the component
// placement. Each asks its options, then a file name (with the overwrite question), and writes; a
// failure reports and offers the file dialog again. Nothing runs while a gesture is under way.
#pragma once

#include <string>

#include "platform/file_dialogs.h"

void ExportDxfDrawing();
void ExportDrawingImage();
// Edit > "Copy silkscreen layer to clipboard": the placement picture (silkscreen and pads, black on
// white) as a scalable image and as a 200-dpi bitmap with a 100-mil margin, then a note saying so. A
// layout with nothing to draw, or one too large for a bitmap, is refused with a box before anything is
// put on the clipboard.
void CopySilkscreenToClipboard();
// The scalable picture alone (the running program's picture), added to the clipboard's current
// content; true when it was placed. When no picture was made, "Creating metafile failed" is shown.
bool PutLayoutMetafileOnClipboard();
// The 200-dpi bitmap alone, added to the clipboard's current content.
void PutLayoutBitmapOnClipboard();
// The save dialog until a name is chosen that is new or may be replaced (asked with the overwrite
// question); "" when cancelled. The dialog keeps the last chosen name for a further pass.
std::string AskExportPath(platform::FileDialogCall& dialog);
