// The File menu's document commands of the schematic program: New (with the page size), Open, Save
// As, a recent file, Page size and the netlist check. Each asks the save question where work could be
// lost and refreshes the main window after the schematic changed; reading and writing the file are
// the schematic file's. File > Save is the shared SaveLayoutCommand, which calls SaveSchematicAs for
// an untitled schematic through the SaveLayoutAs role.
#pragma once

#include <cstdint>
#include <string>

struct ProgramRoles;

namespace wiremill {

// 0, or the nonzero result of the save before it (which stops the command).
int16_t NewSchematicFile();
// 0 (also when cancelled), or the nonzero result of the save before it.
int16_t OpenSchematic();
// 0 saved; -1 cancelled.
int16_t SaveSchematicAs();
// The recent file at this path (the menu hands the history entry's path).
void OpenRecentSchematic(const std::string& path);
void ChangePageSize();
void CheckSchematicForNetlistErrors();

// Puts SaveSchematicAs and the netlist report into the program's roles.
void AddFileCommandRoles(ProgramRoles& roles);

}  // namespace wiremill
