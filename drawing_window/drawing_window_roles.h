// The drawing window's part of the program roles, and the drawing window's own answers to what its
// tools ask of the shell: the programs' start-up procedures put them into their roles table. This
// module sits above every other of the drawing window, so that none of them needs to know the tools.
#pragma once

#include "layout_document/program_roles.h"

// The drawing window's answers: no layer button; the trace row of the document's trace width list
// (TraceTypesLB); 1 (filled plane); the info line emptied and no net highlighted; the previous tool of
// EditorState made current through the tool selection; no dialog opens; no mouse capture; and the
// layout program's end of a trace run (EndTraceDrawing, ConnectDrawnTraceNodes).
void AddEditingToolRoles(ProgramRoles& roles);

// The drawing window's part of the program roles: the repaints, the zoom to a point, the info line,
// what its widgets do on screen (the window's updates and pointer, the status bar), the dispatchers
// and the editing tools' answers above.
void AddDrawingWindowRoles(ProgramRoles& roles);
// A program with a drawing window and no shell (the drawing benchmarks): the windowless roles with the
// drawing window's part.
void InstallDrawingWindowRoles();
