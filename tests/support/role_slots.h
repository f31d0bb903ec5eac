// Which roles a program's start-up left without work of the program's own: the slots of the installed
// table that are null or still hold the windowless answer (layout_roles.h) where the shared document
// procedure is not the same. A program with a window that keeps a windowless answer has a role that
// silently does nothing (a right click that opens no menu), so the programs' tests compare this list
// with the few roles that truly have nothing to do in that program.
#pragma once

#include <string>
#include <vector>

#include "layout_document/program_roles.h"

// The names of the roles in the table's order, read from the table's header (programRolesHeader: the
// path of layout_document/program_roles.h).
std::vector<std::string> RoleNames(const std::string& programRolesHeader);
// The names of the installed table's roles that are null or the windowless answer.
std::vector<std::string> RolesWithoutProgramWork(const ProgramRoles& installed, const std::string& programRolesHeader);
