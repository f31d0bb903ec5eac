// The folders where the layout program keeps its files: the program folder (help viewer, help files,
// library components) and the custom files folder (setting "CustomComponentsPath" of EditorSettings,
// changed only by the Options dialog). Owns no state. Folder paths end in "/".
#pragma once

#include <string>

// The folder of the running program.
std::string GetProgramDirectory();
// The program folder's "PCBComponents_Library"; only read, never created.
std::string GetLibraryComponentsDirectory();
// The custom files folder of the setting, created with every missing folder above it. When it cannot
// be created, or the setting is not a path from the root, the home folder stands in for this call ("/"
// without one) and the setting stays; the user is told so, naming the folder used, once a run for that
// setting (again only after the folder worked in between).
std::string GetCustomFilesDirectory();
// Lets the next failure be told again: each start of a program begins with it.
void ForgetToldCustomFilesDirectory();
// The custom files folder's "PCBComponents_Custom", created when missing (a failure is ignored).
std::string GetCustomComponentsDirectory();
// The default of the setting "CustomComponentsPath": the folder "Tracemill" in the user's documents
// folder, or in the home folder when the system names no documents folder from the root, or in "/"
// when it names no home folder either.
std::string GetDefaultCustomFilesDirectory();
