// The layout program's part of the program roles: which of its procedures the shared code calls for
// freeing and copying records and for rescaling the layout. Called once at start-up (and by tests)
// after the drawing window has installed its repaint roles, or before; the other roles are kept.
#pragma once

void InstallLayoutProgramRoles();
