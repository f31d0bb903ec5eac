// The program roles every test starts with. The tests' main installs them before each test, so a test
// that replaces a role for itself leaves nothing behind for the next one.
//
// Each test program gets the roles of the libraries it links, as start-up installs them: the layout
// shell's tests the whole table of the layout program; the drawing window's tests the document's and
// the drawing window's procedures; the others the document's. The roles of the windows above the
// tested library are those of a program without them (layout_roles.h); the tool bar's button, missing
// in the drawing window's tests, makes the tool current and empties the info line.
#pragma once

#include "layout_document/program_roles.h"

ProgramRoles TestProgramRoles();
void InstallTestProgramRoles();
