#include "schematic_document/schematic_roles.h"

#include "layout_document/layout_roles.h"
#include "layout_document/program_roles.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/selection_commands.h"

namespace wiremill {

void AddSchematicDocumentRoles(ProgramRoles& roles) {
    roles.DeleteItem = &DeleteItem;
    roles.CopyItem = &CopyItem;
    roles.GetTextSize = &GetTextSize;
    roles.AddTraceToLayout = [](int32_t recordIndex) { return AddTraceToLayout(TraceRecordAt(recordIndex)); };
    roles.DeleteTrace = &DeleteTrace;
    roles.DeleteCorner = &DeleteCorner;
    roles.DeleteLine = &DeleteLine;
    roles.DeleteCornerIfUnused = &DeleteCornerIfUnused;
    roles.GetSelectionScreenRect = &GetSelectionScreenRect;
}

void InstallSchematicProgramRoles() {
    ProgramRoles roles = WindowlessProgramRoles();
    AddSchematicDocumentRoles(roles);
    SetProgramRoles(roles);
}

}  // namespace wiremill
