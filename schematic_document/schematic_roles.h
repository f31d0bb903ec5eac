// The schematic program's part of the program roles: which of its procedures the shared code calls
// for freeing and copying records, text metrics, and the wire and line runs of the tools.
#pragma once

struct ProgramRoles;

namespace wiremill {

// Puts the schematic document's procedures into the table.
void AddSchematicDocumentRoles(ProgramRoles& roles);
// Installs a whole table: the windowless answers with the schematic document's procedures over them.
// Called once at start-up (and by tests).
void InstallSchematicProgramRoles();

}  // namespace wiremill
