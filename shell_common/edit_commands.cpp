#include "layout_shell/edit_commands.h"

#include <QAction>
#include <string>

#include "components/component_dialog_actions.h"
#include "components/dialogs/find_component_frm.h"
#include "drawing_window/view_events.h"
#include "layout_document/design_checks.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/part_ids.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/net_highlight.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kLeastPlaneSize = 6;  // mils

std::string g_searchText;
int32_t g_findPosition = 0;

bool Idle() {
    return Gesture().GestureState == GestureValue::Idle;
}

void PlainBox(const std::string& text) {
    platform::MessageBox(text, "Tracemill", platform::Buttons::Ok, platform::Icon::None);
}

void Enable(const char* name, bool enabled) {
    if (MainFrm* frame = MainWindow())
        if (QAction* item = frame->MenuItem(name)) item->setEnabled(enabled);
}

}  // namespace

void EnableEditMenuItems() {
    const bool any = IsAnythingSelected() != kFalse;
    int32_t pads = 0;
    int16_t groupKind = 0;
    int32_t groupEntry = 0;
    Enable("EditPasteMnu", true);
    for (const char* name : {"EditCutMnu", "EditCopyMnu", "EditDeleteMnu", "EditDeselectMnu", "EditSendToTopMnu",
                             "EditSendToBottomMnu", "EditRotateSelectionIncludingTextMnu",
                             "EditRotateSelectionExcludingTextMnu"})
        Enable(name, any);
    Enable("EditGroupMnu", AreSeveralItemsSelected(&pads) != kFalse);
    Enable("EditUngroupMnu", IsSingleGroupSelected(&groupKind, &groupEntry) != kFalse);
    Enable("EditFindNextMnu", !g_searchText.empty());
}

void UndoLastEdit() {
    if (!Idle()) return;
    ClearNetHighlight(kTrue, kTrue);
    Undo();
}

// Cut, Copy, Paste, Deselect, the rotations and Ungroup are shared by both programs: they reach the
// running program's selection, clipboard and shape procedures through the roles.
void CutSelection() {
    if (!Idle()) return;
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
    ClearUndoList();
    PasteClipboardAtViewCenter();
    CallRepaintDirtyRect();
}

void DeleteSelection() {
    if (!Idle()) return;
    int32_t planeEntry = 0;
    int16_t vertices = 0;
    if (IsSinglePlaneSelected(&planeEntry, &vertices) != kFalse && vertices > 0) {
        PlaneRecord copy = PlaneRecordAt(LayoutEntryAt(planeEntry).RecordIndex);
        DeleteSelectedPlaneVertices(&copy);
        int32_t width = 0;
        int32_t height = 0;
        GetUnplacedPlaneSize(copy, &width, &height);
        // A plane left thinner than this is no plane: nothing changes.
        if (width < kLeastPlaneSize || height < kLeastPlaneSize) return;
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
    ClearUndoList();
    MoveSelectedItemsToLayer(Layer::TopCopper);
    ClearSelection();
    CallRepaintDirtyRect();
}

void SendSelectionToBottomLayer() {
    if (!Idle()) return;
    ClearUndoList();
    MoveSelectedItemsToLayer(Layer::BottomCopper);
    ClearSelection();
    CallRepaintDirtyRect();
}

void RotateSelectionIncludingTextCommand() {
    if (!Idle()) return;
    ClearUndoList();
    CallRotateSelectionIncludingText();
    CallRepaintDirtyRect();
}

void RotateSelectionExcludingTextCommand() {
    if (!Idle()) return;
    ClearUndoList();
    CallRotateSelectionExcludingText();
    CallRepaintDirtyRect();
}

bool CanGroupSelection() {
    const SelectionList& selection = Selection();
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
    ClearUndoList();
    GroupSelectedItems(1, 0);
}

void UngroupSelection() {
    if (!Idle()) return;
    ClearUndoList();
    CallUngroupSelectedGroup();
    CallRepaintDirtyRect();
}

void ResetFindPosition() {
    g_findPosition = 0;
    g_searchText.clear();
}

void FindComponentByPartIDCommand() {
    if (!Idle()) return;
    SmallDialogs().FindText = g_searchText;
    SmallDialogs().FindCaption = "Find component by Part ID";
    SmallDialogs().Cancelled = -1;
    ShowFindComponentDialog();
    if (SmallDialogs().Cancelled != 0) return;
    g_searchText = SmallDialogs().FindText;
    g_findPosition = 1;
    SearchComponentByPartID();
}

void FindNextComponentByPartID() {
    if (!Idle()) return;
    if (!g_searchText.empty()) SearchComponentByPartID();
}

void SearchComponentByPartID() {
    const int32_t start = g_findPosition == 0 ? 1 : g_findPosition;
    ClearNetHighlight(kTrue, kTrue);
    ClearSelection();
    ClearUndoList();
    SetBusyCursor(kTrue);
    const int32_t entry = FindComponentByPartID(start, g_searchText);
    SetBusyCursor(kFalse);
    if (entry != 0) {
        SelectAndShowItems(entry, 0);
        g_findPosition = entry + 1;
        return;
    }
    const std::string text = g_findPosition <= 1
                                 ? "A component with the Part ID set to \"" + g_searchText + "\" was not found."
                                 : "No more components found with the Part ID set to \"" + g_searchText + "\".";
    platform::MessageBox(text, "Tracemill", platform::Buttons::Ok, platform::Icon::Information);
    g_findPosition = 0;
}
