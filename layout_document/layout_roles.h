// The layout document's part of the program roles, and the whole table for a program without windows.
#pragma once

#include "layout_document/program_roles.h"

// The document's own procedures: freeing and copying records, rescaling the layout after a zoom and
// the selection's rectangle while it is dragged. Each program's start-up puts them in its table.
void AddLayoutDocumentRoles(ProgramRoles& roles);

// The roles of a program without windows (the fuzz target, the benchmarks): the document's own, and
// for each role of the windows and the shell a procedure with nothing to show (no pointer, no menu, no
// tool bar: GetToolbarLayer answers -2, the save command -1, the pointer lies at the window's centre).
ProgramRoles WindowlessProgramRoles();
// Installs WindowlessProgramRoles().
void InstallLayoutProgramRoles();
