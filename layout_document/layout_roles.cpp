#include "layout_document/layout_roles.h"

#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/program_roles.h"

void InstallLayoutProgramRoles() {
    ProgramRoles roles = Roles();
    roles.DeleteItem = &DeleteItem;
    roles.CopyItem = &CopyItem;
    roles.ScaleItemsInLayout = &ScaleItemsInLayout;
    roles.GetTextSize = &GetTextSize;
    roles.AddTraceToLayout = [](int32_t recordIndex) { return AddTraceToLayout(TraceRecordAt(recordIndex)); };
    roles.DeleteTrace = &DeleteTrace;
    roles.DeleteCorner = &DeleteCorner;
    roles.DeleteLine = &DeleteLine;
    roles.DeleteCornerIfUnused = &DeleteCornerIfUnused;
    SetProgramRoles(roles);
}
