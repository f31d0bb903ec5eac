// The layout program's component procedures in the program roles: its component files read into the
// temp component list, the list moved, turned and copied into the layout, and its two name lists.
#pragma once

struct ProgramRoles;

void AddComponentFileRoles(ProgramRoles& roles);
