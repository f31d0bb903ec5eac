#include "layout_document/program_roles.h"

namespace {
ProgramRoles g_roles;
}  // namespace

const ProgramRoles& Roles() { return g_roles; }
void SetProgramRoles(const ProgramRoles& roles) { g_roles = roles; }

void CallDeleteItem(int16_t kind, int32_t recordIndex) {
    if (g_roles.DeleteItem) g_roles.DeleteItem(kind, recordIndex);
}
int32_t CallCopyItem(int16_t kind, int32_t recordIndex) {
    return g_roles.CopyItem ? g_roles.CopyItem(kind, recordIndex) : 0;
}
void CallRepaintDirtyRect() {
    if (g_roles.RepaintDirtyRect) g_roles.RepaintDirtyRect();
}
void CallRedrawView() {
    if (g_roles.RedrawView) g_roles.RedrawView();
}
void CallScaleItemsInLayout() {
    if (g_roles.ScaleItemsInLayout) g_roles.ScaleItemsInLayout();
}
