// The document commands of the File menu: New, Open, Save, Save As and the recent-file entries. Each
// asks the save question where work could be lost, shows the file dialogs, and resets the view after a
// new or opened layout. Reading and writing the file itself is the layout file's.
#pragma once

#include <cstdint>

// File > New: 0, or the nonzero result of the save before it (which stops the command).
int16_t NewLayoutFile();
// File > Open and the Open button: 0 (also when cancelled), or the nonzero result of the save before.
int16_t OpenLayout();
// A recent-file entry, history index 1..5.
void OpenRecentLayout(int16_t index);
// File > Save is the shared SaveLayoutCommand (layout_document/save_command.h).
#include "layout_document/save_command.h"
// File > Save As: 0 saved; -1 cancelled.
int16_t SaveLayoutAs();
