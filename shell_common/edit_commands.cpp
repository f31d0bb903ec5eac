/*
 * Runs the Edit menu commands on the shared item tables. Each command returns at once while a
 * gesture is under way, and the slower ones hold the busy pointer. Every command that changes the
 * tables clears the undo list first, and most repaint the dirty area afterwards. Cut, copy,
 * deselect, rotate and ungroup go through the Call role procedures, so the running program's own
 * versions do the work. Grouping first passes the selection through CanGroupSelection.
 */
#include "shell_common/edit_commands.h"

#include <string>

#include "components/component_dialog_actions.h"
#include "drawing_window/view_events.h"
#include "layout_document/design_checks.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"

namespace {

// The least width and height a plane may keep after vertices are deleted from it; DeleteSelection
// refuses a smaller result.
constexpr int32_t kLeastPlaneSize = 6;  // mils

// True only when the drawing window has no gesture under way, so no command changes the tables in
// the middle of a drag.
bool Idle() {
    return Gesture().GestureState == GestureValue::Idle;
}

void PlainBox(const std::string& text) {
    platform::MessageBox(text, "Tracemill", platform::Buttons::Ok, platform::Icon::None);
}

// The busy pointer while a command works through the selection, which on a large board takes a while.
class BusyPointer {
   public:
    BusyPointer() { SetBusyCursor(kTrue); }
    ~BusyPointer() { SetBusyCursor(kFalse); }
    // Not copyable, so no copy can switch the busy pointer off early when it is destroyed.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

// Cut, Copy, Paste, Deselect, the rotations and Ungroup are shared by both programs: they reach the
// running program's selection, clipboard and shape procedures through the roles.
void CutSelection() {
    if (!Idle()) return;
    const BusyPointer busy;
    // Copies before deleting, so the clipboard holds the items the delete removes.
    CallCopySelectionToClipboard();
    ClearUndoList();
    CallDeleteSelectedItems();
    CallRepaintDirtyRect();
}

void CopySelection() {
    if (!Idle()) return;
    CallCopySelectionToClipboard();
}

void PasteClipboard() {
    if (!Idle()) return;
    const BusyPointer busy;
    ClearUndoList();
    PasteClipboardAtViewCenter();
    CallRepaintDirtyRect();
}

void DeleteSelection() {
    if (!Idle()) return;
    const BusyPointer busy;
    int32_t planeEntry = 0;
    int16_t vertices = 0;
    // Only a single selected plane with selected vertices takes the vertex path; any other
    // selection deletes whole items. Example: a plane left 4 mils across fails the size check and
    // stays as it was.
    if (IsSinglePlaneSelected(&planeEntry, &vertices) != kFalse && vertices > 0) {
        // Works on a copy of the plane record, so the table is untouched if the size check refuses
        // the result.
        PlaneRecord copy = PlaneRecordAt(LayoutEntryAt(planeEntry).RecordIndex);
        DeleteSelectedPlaneVertices(&copy);
        int32_t width = 0;
        int32_t height = 0;
        GetUnplacedPlaneSize(copy, &width, &height);
        // A plane left thinner than this is no plane: nothing changes.
        if (width < kLeastPlaneSize || height < kLeastPlaneSize) return;
        // The undo list is cleared only once the change is certain, so a refused plane edit keeps
        // the earlier undo steps.
        ClearUndoList();
        ReplacePlane(planeEntry, copy);
    } else {
        ClearUndoList();
        DeleteSelectedItems();
    }
    CallRepaintDirtyRect();
}

void DeselectAll() {
    if (!Idle()) return;
    ClearUndoList();
    CallClearSelection();
    CallRepaintDirtyRect();
}

void SendSelectionToTopLayer() {
    if (!Idle()) return;
    const BusyPointer busy;
    ClearUndoList();
    MoveSelectedItemsToLayer(Layer::TopCopper);
    // The moved items are deselected once they are on the new layer.
    ClearSelection();
    CallRepaintDirtyRect();
}

void SendSelectionToBottomLayer() {
    if (!Idle()) return;
    const BusyPointer busy;
    ClearUndoList();
    MoveSelectedItemsToLayer(Layer::BottomCopper);
    ClearSelection();
    CallRepaintDirtyRect();
}

void RotateSelectionIncludingTextCommand() {
    if (!Idle()) return;
    const BusyPointer busy;
    ClearUndoList();
    CallRotateSelectionIncludingText();
    CallRepaintDirtyRect();
}

void RotateSelectionExcludingTextCommand() {
    if (!Idle()) return;
    const BusyPointer busy;
    ClearUndoList();
    CallRotateSelectionExcludingText();
    CallRepaintDirtyRect();
}

bool CanGroupSelection() {
    const SelectionList& selection = Selection();
    // Slot 0 is skipped, and removed slots and entries no longer in use are passed over. The first
    // board edge or half-attached trace stops the check with its message.
    for (int32_t slot = 1; slot < selection.NextSlot; ++slot) {
        const int32_t entry = selection.Slots[static_cast<size_t>(slot)];
        if (entry == kRemovedSelectionSlot || !IsLayoutEntryInUse(entry)) continue;
        const LayoutEntry& row = LayoutEntryAt(entry);
        if (row.Kind == ItemKind::BoardEdge) {
            PlainBox("\"Edge perimeter markers\" can not be included when building a component.");
            return false;
        }
        if (row.Kind == ItemKind::Trace) {
            const TraceRecord& trace = TraceRecordAt(row.RecordIndex);
            // A trace passes only when the items at both its ends are selected too. Otherwise the
            // trace alone is selected and shown before the message.
            if (LayoutEntryAt(trace.End1).Selected == kFalse || LayoutEntryAt(trace.End2).Selected == kFalse) {
                SelectAndShowItems(entry, 0);
                PlainBox(
                    "Traces can only be \"grouped\" if what they are attached to are also included in the "
                    "group.\r\n\r\nWhen selecting a trace to be part of a group, be sure to also select the "
                    "pads or \"corner\r\nmarkers\" that the trace attaches to.");
                return false;
            }
        }
    }
    return true;
}

void GroupSelection() {
    if (!Idle()) return;
    if (!CanGroupSelection()) return;
    const BusyPointer busy;
    ClearUndoList();
    GroupSelectedItems(1, 0);
}

void UngroupSelection() {
    if (!Idle()) return;
    const BusyPointer busy;
    ClearUndoList();
    CallUngroupSelectedGroup();
    CallRepaintDirtyRect();
}
