// Compiled into each test program (not into test_support), with TEST_ROLES_DRAWING_WINDOW,
// TEST_ROLES_LAYOUT_SHELL or TEST_ROLES_COMPONENTS where the program links those libraries.
#include "tests/support/test_roles.h"

#include "layout_document/layout_roles.h"

#if defined(TEST_ROLES_LAYOUT_SHELL)
#include "layout_shell/startup.h"
#elif defined(TEST_ROLES_DRAWING_WINDOW)
#include "components/component_roles.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/drawing_window_roles.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#elif defined(TEST_ROLES_COMPONENTS)
#include "components/component_roles.h"
#endif

// Chooses the table according to the role macro the test program was compiled with. A program
// compiled with none of them gets the windowless table alone.
ProgramRoles TestProgramRoles() {
#if defined(TEST_ROLES_LAYOUT_SHELL)
    return ShellProgramRoles();
#elif defined(TEST_ROLES_DRAWING_WINDOW)
    ProgramRoles roles = WindowlessProgramRoles();
    // The drawing window's and component file roles are laid over the windowless answers, so roles
    // for windows above them stay windowless.
    AddDrawingWindowRoles(roles);
    AddComponentFileRoles(roles);
    // The side tool bar's handler makes the chosen tool current and empties the info line.
    roles.SideToolbarHandler = [](int16_t tool) {
        Editor().CurrentTool = tool;
        SetInfoLine("");
    };
    return roles;
#elif defined(TEST_ROLES_COMPONENTS)
    ProgramRoles roles = WindowlessProgramRoles();
    AddComponentFileRoles(roles);
    return roles;
#else
    return WindowlessProgramRoles();
#endif
}

void InstallTestProgramRoles() {
    // Runs before each test, so a role that one test replaced is back to these defaults for the
    // next test.
    SetProgramRoles(TestProgramRoles());
}
