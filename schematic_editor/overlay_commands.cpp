/*
 * Makes an overlay group from the selection and edits an overlay group's name through the shared
 * properties dialog, which reads and returns the name through PropertiesTransfer. Both functions
 * clear the undo list, write an edited copy of the group record back with ReplaceGroup, and then
 * repaint the dirty area.
 */
#include "schematic_editor/overlay_commands.h"

#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "shell_common/properties.h"
#include "shell_common/properties_forms.h"
#include "platform/events.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/item_group.h"
#include "schematic_document/overlays.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_editor/edit_commands.h"

namespace wiremill {

void GroupSelectionAsOverlay() {
    if (!IsGestureIdle()) return;
    // Grouping goes ahead only when the check returns -1.
    if (CheckItemsCanBeGroupedAsOverlay() != -1) return;
    ClearUndoList();
    GiveSelectedWiresOwnEndCorners();
    const int32_t slot = GroupSelectedItems(SchematicGroupKind::Overlay);
    // A slot of 0 means no group was made.
    if (slot == 0) return;
    gdi::Rect bounds;
    const gdi::Point centre = GetSelectionCenter(&bounds);
    SchematicGroupRecord record = GroupRecordAt(EntryAt(slot).RecordIndex);
    // The selection's centre is stored in Label2's position, on a copy of the record.
    record.Label2.X = centre.x;
    record.Label2.Y = centre.y;
    ReplaceGroup(slot, record);
    CallRepaintDirtyRect();
    EditOverlayProperties(slot);
}

void EditOverlayProperties(int32_t slot) {
    if (!IsEntryInUse(slot) || EntryAt(slot).Kind != SchematicItemKind::Group) return;
    if (CountSelectedItemsOfKind(SchematicItemKind::Group) == 0) return;
    const int32_t record = EntryAt(slot).RecordIndex;
    // The shared dialog edits the name in the layout program's transfer: the name goes there and
    // comes back from there.
    PropertiesDialogTransfer& t = PropertiesTransfer();
    t.GroupRecordIndex = record;
    t.GroupCopy.Label = GroupRecordAt(record).Label2.Text;
    ShowPropertiesGroupAsOverlayFrm();
    // On Cancel, pending events are processed and the group is left unchanged.
    if (t.Cancelled != 0) {
        platform::DoEvents();
        return;
    }
    ClearUndoList();
    // The record is read again after the dialog, and only its Label2 text is replaced.
    SchematicGroupRecord edited = GroupRecordAt(record);
    edited.Label2.Text = t.GroupCopy.Label;
    ReplaceGroup(slot, edited);
    CallRepaintDirtyRect();
}

}  // namespace wiremill
