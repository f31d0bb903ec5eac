// Compiled into each test program (not into test_support), with TEST_ROLES_DRAWING_WINDOW or
// TEST_ROLES_LAYOUT_SHELL where the program links those libraries.
#include "tests/support/test_roles.h"

#include "layout_document/layout_roles.h"

#if defined(TEST_ROLES_LAYOUT_SHELL)
#include "layout_shell/startup.h"
#elif defined(TEST_ROLES_DRAWING_WINDOW)
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#endif

ProgramRoles TestProgramRoles() {
#if defined(TEST_ROLES_LAYOUT_SHELL)
    return ShellProgramRoles();
#elif defined(TEST_ROLES_DRAWING_WINDOW)
    ProgramRoles roles = WindowlessProgramRoles();
    AddDrawingWindowRoles(roles);
    roles.SideToolbarHandler = [](int16_t tool) {
        Editor().CurrentTool = tool;
        SetInfoLine("");
    };
    return roles;
#else
    return WindowlessProgramRoles();
#endif
}

void InstallTestProgramRoles() {
    SetProgramRoles(TestProgramRoles());
}
