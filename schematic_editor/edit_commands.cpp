/*
 * Implements the Edit menu's states, Delete, Undo, Group with its wire rule, Find by Part ID
 * across sheets, and the bill of materials on the clipboard. The sheet-changing commands return at
 * once unless IsGestureIdle holds, and they run inside RunWithBusyPointer. Delete and Group clear
 * the undo list before editing. The find position lives in g_find and is carried from one search
 * to the next.
 */
#include "schematic_editor/edit_commands.h"

#include "components/component_dialog_actions.h"
#include "components/dialogs/find_component_frm.h"
#include "drawing_window/view_events.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "platform/clipboard_text.h"
#include "platform/message_box.h"
#include "schematic_document/grouping.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/part_ids.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/selection_commands.h"

namespace wiremill {

bool IsGestureIdle() {
    return Gesture().GestureState == GestureValue::Idle;
}

// Any selection enables the six selection items. Group needs several items, and Ungroup a single
// group. The pin count and group slot outputs are ignored, and Paste keeps its default of true.
EditMenuStates GetEditMenuStates(const std::string& lastSearchText) {
    EditMenuStates s;
    const bool any = IsAnythingSelected() != 0;
    s.Cut = s.Copy = s.Delete = s.Deselect = s.RotateIncludingText = s.RotateExcludingText = any;
    int32_t pins = 0;
    s.Group = AreSeveralItemsSelected(&pins) != 0;
    int16_t kind = 0;
    int32_t slot = 0;
    s.Ungroup = IsSingleGroupSelected(&kind, &slot) != 0;
    s.FindNext = !lastSearchText.empty();
    return s;
}

// The threshold is inclusive: 999 entries run under the normal pointer, while 1000 switch to the
// busy pointer until the edit returns.
void RunWithBusyPointer(int32_t entries, const std::function<void()>& edit) {
    constexpr int32_t kBusyEntries = 1000;
    const bool busy = entries >= kBusyEntries;
    if (busy) SetBusyCursor(kTrue);
    edit();
    if (busy) SetBusyCursor(kFalse);
}

// The repaint comes once, after every selected item is deleted.
void DeleteSelection() {
    if (!IsGestureIdle()) return;
    RunWithBusyPointer(Selection().LiveCount, [] {
        ClearUndoList();
        DeleteSelectedItems();
        CallRepaintDirtyRect();
    });
}

void UndoLastEdit() {
    if (!IsGestureIdle()) return;
    RunWithBusyPointer(TheUndoList().NextSlot - 1, [] { Undo(); });  // which repaints what it replayed
}

// Group runs only when CanGroupSelection returns -1. Otherwise the wire has already been shown and
// explained.
void GroupSelection() {
    if (!IsGestureIdle() || CanGroupSelection() != -1) return;
    RunWithBusyPointer(Selection().LiveCount, [] {
        ClearUndoList();
        GroupSelectedItems(SchematicGroupKind::Plain);
    });
}

// Once loose is set, later rows are skipped, so only the first wire with an unselected end is
// reported. Here "end" means the entry EndA or EndB of its record.
int16_t CanGroupSelection() {
    int32_t loose = 0;
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        if (loose != 0 || row.Kind != SchematicItemKind::Wire) return;
        const WireRecord& w = TraceRecordAt(row.RecordIndex);
        if (EntryAt(w.EndA).Selected == 0 || EntryAt(w.EndB).Selected == 0) loose = slot;
    });
    if (loose == 0) return -1;
    SelectAndShowItems(loose, 0);
    platform::MessageBox(
        "\"Wires\" can only be \"grouped\" if what they are attached to are also included in the group.\r\n\r\n"
        "When selecting a wire to be part of a group, be sure to also select the pins or \"corner\r\n"
        "markers\" that the wire attaches to.",
        "Wiremill", platform::Buttons::Ok, platform::Icon::None);
    return 0;
}

// BuildPartsList refreshes the list first. Rows are read from index 1 to PartsListCount, so index
// 0 is not used.
void CopyBillOfMaterialsToClipboard() {
    BuildPartsList();
    std::string text;
    const std::vector<PartsListEntry>& rows = ThePartsList();
    for (int32_t i = 1; i <= PartsListCount(); ++i) {
        const PartsListEntry& row = rows[static_cast<size_t>(i)];
        text += BillOfMaterialsLine(row.PartID, row.PartName, row.OrderNumber);
    }
    CopyTextAsBillOfMaterials(text);
}

namespace {
// Sheet and Slot 0 mean that no search is under way. After a hit, Slot holds the found slot + 1.
FindState g_find;
}  // namespace

FindState& FindPosition() {
    return g_find;
}

void ResetFindPosition() {
    g_find.Sheet = 0;
    g_find.Slot = 0;
}

void FindComponentByPartIDCommand() {
    if (!IsGestureIdle()) return;
    SmallDialogs().FindCaption = "Find component by Part ID";
    SmallDialogs().FindText = g_find.LastSearchText;
    // Cancelled is preset to -1, so a dialog that never sets it counts as cancelled. Only 0 goes
    // on to the search.
    SmallDialogs().Cancelled = -1;
    ShowFindComponentDialog();
    if (SmallDialogs().Cancelled != 0) return;
    g_find.LastSearchText = SmallDialogs().FindText;
    g_find.Sheet = 1;
    g_find.Slot = 1;
    SearchComponentByPartID();
}

void FindNextComponentByPartID() {
    if (IsGestureIdle() && !g_find.LastSearchText.empty()) SearchComponentByPartID();
}

void SearchComponentByPartID() {
    // Slot at most 1 means the search starts at the beginning, and this chooses between the two
    // messages. A zero position starts at sheet 1 slot 1.
    const bool firstSearch = g_find.Slot <= 1;
    int32_t sheet = g_find.Sheet != 0 && g_find.Slot != 0 ? g_find.Sheet : 1;
    int32_t slot = g_find.Sheet != 0 && g_find.Slot != 0 ? g_find.Slot : 1;
    // The selection is cleared first, so only the found component ends up selected.
    ClearSelection();
    ClearUndoList();
    SetBusyCursor(-1);
    const int32_t found = FindComponentByPartID(&sheet, &slot, g_find.LastSearchText);
    SetBusyCursor(0);
    if (found != 0) {
        SelectAndShowItems(found, 0);
        g_find.Sheet = sheet;
        // After a hit at slot 7 on sheet 2, the next search starts at sheet 2 slot 8.
        g_find.Slot = found + 1;
        return;
    }
    const std::string quoted = "\"" + g_find.LastSearchText + "\"";
    platform::MessageBox(firstSearch ? "A component with the Part ID set to " + quoted + " was not found."
                                     : "No more components found with the Part ID set to " + quoted + ".",
                         "Wiremill", platform::Buttons::Ok, platform::Icon::Information);
    // After "not found", the position goes back to zero, so the next Find next starts again from
    // sheet 1.
    ResetFindPosition();
}

std::string BillOfMaterialsLine(const std::string& partID, const std::string& partName,
                                const std::string& orderNumber) {
    // For example, ("R1", "Resistor", "") gives "R1\tResistor\t\r\n".
    return partID + "\t" + partName + "\t" + orderNumber + "\r\n";
}

void CopyTextAsBillOfMaterials(const std::string& text) {
    if (!platform::PutTextOnClipboard(text)) {
        // The note below would claim a copy that did not happen.
        platform::MessageBox("The \"Bill of materials\" could not be copied to the clipboard.", "Wiremill",
                             platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    platform::MessageBox(
        "The \"Bill of materials\" has been copied to the clipboard.\r\r"
        "It includes the \"Part IDs\" and \"Part names\" for each component in\r"
        "your schematic.  The list can be pasted into an Excel spreadsheet,\r"
        "a Word document or a plain text file.\r",
        "Wiremill", platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace wiremill
