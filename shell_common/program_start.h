// The start-up and close pieces both programs run: the command-line path, the window caption, the
// welcome messages, the version record and the close prompt for the document's modified flag. Each
// program's own start-up (layout_shell/startup.h, schematic_editor/startup.h) calls them in its order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell_common/small_notes.h"

// The path named on the command line: the arguments joined with blanks (the system hands them over
// split), trimmed of blanks, without one leading and one trailing double quote. "" when none.
std::string GetCommandLinePath(const std::vector<std::string>& arguments);

// "Tracemill - path", or "Tracemill - (Untitled)" for "".
std::string GetMainWindowCaption(const std::string& path);
void SetMainWindowCaption(const std::string& path);

// The welcome note (unless switched off) and the note that custom files were copied; a program shows
// its own welcome note.
void ShowWelcomeMessages(void (*showWelcomeNote)() = ShowWelcomeFrm);
// Records the running version for the next start. Older versions of this program kept custom files
// only on the other system, so there is never anything to copy here and FilesMigrated stays clear.
void MigrateCustomFiles();
// The close prompt of either program for its document's modified flag: refused while busy; asks to
// save (the program's name as title) when modified; Yes runs the SaveLayoutCommand role.
bool AskToSaveBeforeClosing(int16_t modified);
