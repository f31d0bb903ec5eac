// The roles table: every test starts with all roles installed, and a role the program left out stops a
// debug build where it is called instead of doing nothing.
#include <gtest/gtest.h>

#include "layout_document/layout_roles.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"

namespace {

TEST(ProgramRoles, EveryTestStartsWithEveryRoleInstalled) {
    EXPECT_EQ(CountNullRoles(Roles()), 0);
    EXPECT_EQ(CountNullRoles(WindowlessProgramRoles()), 0);
    EXPECT_EQ(CountNullRoles(ProgramRoles{}), static_cast<int32_t>(sizeof(ProgramRoles) / sizeof(void (*)())));
    ProgramRoles roles = Roles();
    roles.ShowPopupMenu = nullptr;
    EXPECT_EQ(CountNullRoles(roles), 1);
}

#ifndef NDEBUG
TEST(ProgramRolesDeathTest, ARoleLeftOutStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetProgramRoles(ProgramRoles{});
            CallCopyItem(ItemKind::Pad, 1);
        },
        "did not install");
}
#endif

}  // namespace
