#include "schematic_document/schematic_roles.h"

#include "layout_document/layout_roles.h"
#include "layout_document/program_roles.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/part_ids.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/sheet_drawing.h"
#include "schematic_document/transform_selection.h"

namespace wiremill {

void AddSchematicDocumentRoles(ProgramRoles& roles) {
    roles.DeleteItem = &DeleteItem;
    roles.CopyItem = &CopyItem;
    roles.ScaleItemsInLayout = &ScaleItemsInLayout;
    roles.GetTextSize = &GetTextSize;
    roles.AddTraceToLayout = [](int32_t recordIndex) { return AddTraceToLayout(TraceRecordAt(recordIndex)); };
    roles.DeleteTrace = &DeleteTrace;
    roles.DeleteCorner = &DeleteCorner;
    roles.DeleteLine = &DeleteLine;
    roles.DeleteCornerIfUnused = &DeleteCornerIfUnused;
    roles.GetSelectionScreenRect = &GetSelectionScreenRect;
    roles.CountSelectedEntries = &CountSelectedEntries;
    roles.CountSelectedTopLevelItems = &CountSelectedTopLevelItems;
    roles.DeleteSelectedItems = &DeleteSelectedItems;
    roles.ClearSelection = &ClearSelection;
    roles.MergeSelectionWithTouchingItems = &MergeSelectionWithTouchingItems;
    roles.UngroupSelectedGroup = &UngroupSelectedGroup;
    roles.RotateSelectionIncludingText = &RotateSelectionIncludingText;
    roles.RotateSelectionExcludingText = &RotateSelectionExcludingText;
    roles.CopySelectionToClipboard = &CopySelectionToClipboard;
    roles.PasteClipboardIntoLayout = &PasteClipboardIntoLayout;
    roles.IsOverlayNameInUse = &IsOverlayNameInUse;
}

void InstallSchematicProgramRoles() {
    ProgramRoles roles = WindowlessProgramRoles();
    AddSchematicDocumentRoles(roles);
    SetProgramRoles(roles);
}

}  // namespace wiremill
