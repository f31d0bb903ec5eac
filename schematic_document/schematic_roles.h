// The schematic program's part of the program roles: which of its procedures the shared code calls
// for freeing and copying records, text metrics, and the wire and line runs of the tools. Called once
// at start-up (and by tests); the other roles are kept.
#pragma once

namespace wiremill {

void InstallSchematicProgramRoles();

}  // namespace wiremill
