// The folders where the layout program keeps its files. Owns no state: the custom files folder
// itself is the setting "CustomComponentsPath" of EditorSettings. Folder paths end in "/".
#pragma once

#include <string>

// The default of the setting "CustomComponentsPath": the folder "Tracemill" in the user's documents
// folder, or in the home folder when the system names no documents folder.
std::string GetDefaultCustomFilesDirectory();
