/*
 * Works out what the popup menu shows for a popup item slot, and runs its Properties and flip
 * commands. Each caller first climbs from the popup's item to its top-level entry. That entry's
 * kind gives both the word in the captions and the properties editor that opens, while the enabled
 * states come from the current selection.
 */
#include "schematic_editor/popup_menu.h"

#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/transform_selection.h"
#include "schematic_editor/edit_commands.h"
#include "schematic_editor/properties.h"

namespace wiremill {

int32_t PopupTopLevelEntry(int32_t popupItem) {
    // Zero, negative and unused slots give 0, which every caller here takes as no item.
    if (popupItem <= 0 || !IsEntryInUse(popupItem)) return 0;
    int32_t slot = popupItem;
    // A parent chain never climbs more steps than the sheet has rows.
    for (int32_t steps = 0; EntryAt(slot).Parent != 0 && steps <= LayoutHighestUsed(); ++steps) {
        slot = EntryAt(slot).Parent;
    }
    return slot;
}

std::string PopupKindWord(int32_t popupItem) {
    const int32_t top = PopupTopLevelEntry(popupItem);
    if (top == 0) return "";
    const SchematicEntry& e = EntryAt(top);
    switch (e.Kind) {
        case SchematicItemKind::Group:
            // A group's word comes from its record's kind; any other group kind gives an empty
            // word.
            switch (GroupRecordAt(e.RecordIndex).Kind) {
                case SchematicGroupKind::Component:
                    return "component";
                case SchematicGroupKind::Symbol:
                    return "symbol";
                case SchematicGroupKind::Overlay:
                    return "overlay";
                default:
                    return "";
            }
        case SchematicItemKind::Pin:
            return "pad";
        case SchematicItemKind::Text:
            return "text";
        case SchematicItemKind::Rectangle:
            return "rectangle";
        case SchematicItemKind::Line:
            return "line";
        case SchematicItemKind::Arc:
            return "arc";
        default:
            return "";
    }
}

PopupMenuStates GetPopupMenuStates(int32_t popupItem) {
    PopupMenuStates s;
    const bool editable = IsSingleEditableItemSelected() != 0;
    const bool anything = IsAnythingSelected() != 0;
    int16_t groupKind = 0;
    int32_t groupSlot = 0;
    // body is true only when the single selected group is a component or a symbol, not an overlay.
    const bool body = IsSingleGroupSelected(&groupKind, &groupSlot) != 0 &&
                      (groupKind == SchematicGroupKind::Component || groupKind == SchematicGroupKind::Symbol);
    // The word comes from the popup's item, but the states come from the selection. With one
    // component selected and the popup on one of its pins, the captions read Rotate component,
    // Flip component and Set component properties..., all enabled. A single editable line instead
    // gives Rotate line, with body rotation off and no Flip.
    const std::string word = PopupKindWord(popupItem);
    if (body || editable) {
        s.Rotate = true;
        s.RotateCaption = "Rotate " + word;
        s.RotateBody = body;
    }
    if (body) {
        s.Flip = true;
        s.FlipCaption = "Flip " + word;
    }
    s.CutCopyDeselect = anything;
    // With an empty word, Properties and its caption keep the PopupMenuStates defaults.
    if (!word.empty()) {
        s.Properties = true;
        s.PropertiesCaption = "Set " + word + " properties...";
    }
    return s;
}

void ShowPropertiesOfPopupItem(int32_t popupItem) {
    // Does nothing outside the idle state or when the item has no top-level entry; kinds without
    // an editor are ignored.
    if (!IsGestureIdle()) return;
    const int32_t top = PopupTopLevelEntry(popupItem);
    if (top == 0) return;
    switch (EntryAt(top).Kind) {
        case SchematicItemKind::Group:
            EditGroupProperties(top);
            break;
        case SchematicItemKind::Pin:
            EditPinProperties(top);
            break;
        case SchematicItemKind::Text:
            EditTextProperties(top);
            break;
        case SchematicItemKind::Rectangle:
            EditRectProperties(top);
            break;
        case SchematicItemKind::Line:
            EditLineProperties(top);
            break;
        case SchematicItemKind::Arc:
            EditArcProperties(top);
            break;
        default:
            break;
    }
}

void FlipSelectionRightToLeftCommand() {
    if (!IsGestureIdle()) return;
    // The busy pointer is given the live selection count, and the undo list is cleared before the
    // flip.
    RunWithBusyPointer(Selection().LiveCount, [] {
        ClearUndoList();
        FlipSelectionRightToLeft();
        CallRepaintDirtyRect();
    });
}

}  // namespace wiremill
