/*
 * Enables the Edit menu items from the current selection and holds the Find by Part ID state: the
 * remembered search text and the entry to search from next. The dialog sets the text and starts at
 * entry 1. Each hit moves the position past the found entry, so Find next continues the scan. A
 * miss shows a message and resets the position, so the next search starts over. Undo and both find
 * commands do nothing during a mouse gesture.
 */
#include "layout_shell/layout_edit_menu.h"

#include <QAction>
#include <string>

#include "components/component_dialog_actions.h"
#include "components/dialogs/find_component_frm.h"
#include "drawing_window/view_events.h"
#include "layout_document/design_checks.h"
#include "layout_document/grouping.h"
#include "layout_document/part_ids.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_shell/net_highlight.h"
#include "platform/message_box.h"
#include "shell_common/main_form.h"

namespace {

// Empty means nothing to search for; it also keeps Find next disabled.
std::string g_searchText;
// Entry to start the next search from; 0 means the first.
int32_t g_findPosition = 0;

bool Idle() {
    return Gesture().GestureState == GestureValue::Idle;
}

void Enable(const char* name, bool enabled) {
    if (MainFormBase* frame = MainForm())
        if (QAction* item = frame->MenuItem(name)) item->setEnabled(enabled);
}

}  // namespace

void EnableEditMenuItems() {
    const bool any = IsAnythingSelected() != kFalse;
    int32_t pads = 0;
    int16_t groupKind = 0;
    int32_t groupEntry = 0;
    // Paste stays on whatever is selected; the other items follow the selection.
    Enable("EditPasteMnu", true);
    for (const char* name : {"EditCutMnu", "EditCopyMnu", "EditDeleteMnu", "EditDeselectMnu",
                             "EditSendToTopMnu", "EditSendToBottomMnu", "EditRotateSelectionIncludingTextMnu",
                             "EditRotateSelectionExcludingTextMnu"})
        Enable(name, any);
    // Grouping needs several items selected; ungrouping needs exactly one group.
    Enable("EditGroupMnu", AreSeveralItemsSelected(&pads) != kFalse);
    Enable("EditUngroupMnu", IsSingleGroupSelected(&groupKind, &groupEntry) != kFalse);
    Enable("EditFindNextMnu", !g_searchText.empty());
}

void UndoLastEdit() {
    if (!Idle()) return;
    // Undoing a command on a large selection takes a while.
    SetBusyCursor(kTrue);
    ClearNetHighlight(kTrue, kTrue);
    Undo();
    SetBusyCursor(kFalse);
}

void ResetFindPosition() {
    g_findPosition = 0;
    g_searchText.clear();
}

void FindComponentByPartIDCommand() {
    if (!Idle()) return;
    SmallDialogs().FindText = g_searchText;
    SmallDialogs().FindCaption = "Find component by Part ID";
    // Setting -1 before the dialog means a dialog closed without setting it counts as cancelled;
    // only 0 runs the search.
    SmallDialogs().Cancelled = -1;
    ShowFindComponentDialog();
    if (SmallDialogs().Cancelled != 0) return;
    g_searchText = SmallDialogs().FindText;
    // A new search text always starts from the first entry.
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
    // The net highlight, selection and undo list are dropped before every search, whether it finds
    // anything or not.
    ClearUndoList();
    SetBusyCursor(kTrue);
    const int32_t entry = FindComponentByPartID(start, g_searchText);
    SetBusyCursor(kFalse);
    if (entry != 0) {
        SelectAndShowItems(entry, 0);
        // Example: a hit at entry 12 sets the position to 13, so Find next scans on from 13.
        g_findPosition = entry + 1;
        return;
    }
    // A position of 0 or 1 means the search began at the start, so a miss there means no match at
    // all; otherwise earlier matches were found.
    const std::string text =
        g_findPosition <= 1 ? "A component with the Part ID set to \"" + g_searchText + "\" was not found."
                            : "No more components found with the Part ID set to \"" + g_searchText + "\".";
    platform::MessageBox(text, "Tracemill", platform::Buttons::Ok, platform::Icon::Information);
    // After a miss the position resets, so the next Find next starts again from the first entry.
    g_findPosition = 0;
}
