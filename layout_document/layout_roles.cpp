#include "layout_document/layout_roles.h"

#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/program_roles.h"

void InstallLayoutProgramRoles() {
    ProgramRoles roles = Roles();
    roles.DeleteItem = &DeleteItem;
    roles.CopyItem = &CopyItem;
    roles.ScaleItemsInLayout = &ScaleItemsInLayout;
    SetProgramRoles(roles);
}
