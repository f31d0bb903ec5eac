/*
 * Backs the schematic program's Component menu. It works out from the current selection which menu
 * items apply, opens the property dialogs of a selected group, and groups the selection into a
 * component or a symbol. Grouping as a component first runs CheckItemsCanBeGroupedAsComponent,
 * which can refuse outright or ask about pin numbers; only after it returns -1 is the undo list
 * cleared and the group built. The flip and both grouping commands return at once while a gesture
 * is under way.
 */
#include "schematic_editor/component_commands.h"

#include "layout_document/selection_list.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/schematic_types.h"
#include "schematic_document/transform_selection.h"
#include "schematic_document/selection_commands.h"
#include "schematic_editor/edit_commands.h"
#include "schematic_editor/properties.h"

namespace wiremill {

// Rotate, flip and ungroup need exactly one selected group of the matching kind. The group
// commands need several selected items, with pins counted: a component needs at least one pin and
// a symbol exactly one. Saving uses GetSelectedGroupKind, a test separate from the single-group
// one.
ComponentMenuStates GetComponentMenuStates() {
    ComponentMenuStates s;
    int16_t singleKind = 0;
    int32_t singleSlot = 0;
    const bool single = IsSingleGroupSelected(&singleKind, &singleSlot) != 0;
    const bool component = single && singleKind == SchematicGroupKind::Component;
    const bool symbol = single && singleKind == SchematicGroupKind::Symbol;
    s.RotateAndFlip = component || symbol;
    int32_t pins = 0;
    const bool several = AreSeveralItemsSelected(&pins) != 0;
    s.GroupComponent = several && pins >= 1;
    s.GroupSymbol = several && pins == 1;
    s.UngroupComponent = component;
    s.UngroupSymbol = symbol;
    int16_t selectedKind = 0;
    const bool group = GetSelectedGroupKind(&selectedKind) != 0;
    s.SaveComponent = group && selectedKind == SchematicGroupKind::Component;
    s.SaveSymbol = group && selectedKind == SchematicGroupKind::Symbol;
    return s;
}

void ShowComponentPropertiesOfSelection() {
    int16_t kind = 0;
    int32_t slot = 0;
    // Any single selected group opens the group properties, whatever its kind; the symbol command
    // below also checks the kind.
    if (IsSingleGroupSelected(&kind, &slot) != 0) EditGroupProperties(slot);
}

void ShowSymbolPropertiesOfSelection() {
    int16_t kind = 0;
    int32_t slot = 0;
    if (IsSingleGroupSelected(&kind, &slot) != 0 && kind == SchematicGroupKind::Symbol) EditSymbolProperties(slot);
}

namespace {

const char kHelpLine[] = "Check the online help for more information about creating custom components and symbols.";

// An OK-only notice under the program's title; the answer is not used.
void Refuse(const std::string& text) {
    platform::MessageBox(text, "Wiremill", platform::Buttons::Ok, platform::Icon::None);
}

// True only when OK is chosen; the shared advice about pin numbers follows the problem text.
bool AskAnyway(const char* problem) {
    return platform::MessageBox(std::string(problem) +
                                    "  When making a component, it is recommend that each pin be assigned a pin "
                                    "number that matches the component's package.  Set a pin's number by double "
                                    "clicking on it, then entering the value in the \"Pin number\" field.\r\n\r\n"
                                    "Would you like to group these items into a component anyway?",
                                "Wiremill", platform::Buttons::OkCancel, platform::Icon::Question) ==
           platform::Answer::Ok;
}

}  // namespace

void FlipSelectionTopToBottomCommand() {
    if (!IsGestureIdle()) return;
    // The undo list is emptied before anything changes, and the dirty area is repainted once the
    // turns and the mirror are all done.
    RunWithBusyPointer(Selection().LiveCount, [] {
        ClearUndoList();
        FlipSelectionTopToBottom();
        CallRepaintDirtyRect();
    });
}

int16_t CheckItemsCanBeGroupedAsComponent() {
    std::vector<int32_t> slots;
    // Slots are gathered first and checked in selection order; the first refusal or Cancel ends
    // the check.
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry&) { slots.push_back(slot); });
    bool askedNoNumber = false;
    bool duplicateCheck = true;
    for (const int32_t slot : slots) {
        const SchematicEntry& row = EntryAt(slot);
        switch (row.Kind) {
            // A group that is neither a component, a symbol nor an overlay passes and is allowed
            // into the new component.
            case SchematicItemKind::Group: {
                const int16_t kind = GroupRecordAt(row.RecordIndex).Kind;
                if (kind == SchematicGroupKind::Component || kind == SchematicGroupKind::Symbol) {
                    Refuse(std::string("A new component or symbol can not be built if it includes another component "
                                       "or symbol.  The items being grouped already include a completed component "
                                       "or symbol.\r\n\r\n") +
                           kHelpLine);
                    return 0;
                }
                if (kind == SchematicGroupKind::Overlay) {
                    Refuse("A component or symbol can not be built if it includes an \"overlay\".  The overlay must "
                           "be \"ungrouped\".");
                    return 0;
                }
                break;
            }
            case SchematicItemKind::WireCorner:
            case SchematicItemKind::Wire:
                Refuse(std::string("\"Wires\" and \"corner markers\" can not be included when building a component "
                                   "or symbol.  To draw the body of your new item, use the \"Line\" tool.\r\n\r\n") +
                       kHelpLine);
                return 0;
            case SchematicItemKind::Pin: {
                const int16_t number = PadRecordAt(row.RecordIndex).PinNumber;
                // Pins without a number (0) prompt at most once for the whole selection; after an
                // OK, every other unnumbered pin passes, and such pins never reach the duplicate
                // check.
                if (number == 0) {
                    if (askedNoNumber) break;
                    askedNoNumber = true;
                    if (!AskAnyway("One or more of the selected pins does not include a pin number.")) {
                        // On Cancel, the pin without a number is selected and shown.
                        SelectAndShowItems(slot, 0);
                        return 0;
                    }
                    break;
                }
                // Once a duplicate pair has been accepted, no further pin is checked. Example: for
                // pins numbered 5, 5, 5, the first pin asks twice, once for each other 5, and the
                // second and third pins ask nothing.
                if (!duplicateCheck) break;
                // The scan for this pin runs to its end even after an OK; the pins after it are not checked.
                bool answeredOk = false;
                for (const int32_t other : slots) {
                    const SchematicEntry& o = EntryAt(other);
                    if (other == slot || o.Kind != SchematicItemKind::Pin ||
                        PadRecordAt(o.RecordIndex).PinNumber != number) {
                        continue;
                    }
                    if (!AskAnyway("Two of the selected pins have the same pin number.")) {
                        // Cancel selects both pins of the pair so the clashing numbers can be
                        // seen.
                        SelectAndShowItems(slot, other);
                        return 0;
                    }
                    answeredOk = true;
                }
                if (answeredOk) duplicateCheck = false;
                break;
            }
            default:
                break;
        }
    }
    // -1 means the grouping may go ahead, which is the value the caller tests for.
    return -1;
}

void GroupSelectionAsComponent() {
    if (!IsGestureIdle() || CheckItemsCanBeGroupedAsComponent() != -1) return;
    // The undo list is cleared only after the checks pass, so a refused grouping leaves it
    // unchanged.
    ClearUndoList();
    const int32_t slot = GroupSelectedItems(SchematicGroupKind::Component);
    // Reset whether or not a group was made; a slot of 0 means none was made, and then no dialog
    // opens.
    RememberedValues().NextPinNumber = 1;
    if (slot != 0) EditComponentProperties(slot);
}

void GroupSelectionAsSymbol() {
    // No checks run for a symbol; the menu offers it only when exactly one pin is among several
    // selected items.
    if (!IsGestureIdle()) return;
    ClearUndoList();
    const int32_t slot = GroupSelectedItems(SchematicGroupKind::Symbol);
    if (slot == 0) return;
    // If FindSymbolPin returns a pin, its net name is emptied through a replaced record before the
    // dialog opens.
    if (const int32_t pin = FindSymbolPin(slot); pin != 0) {
        PinRecord record = PadRecordAt(EntryAt(pin).RecordIndex);
        record.SymbolNetName.clear();
        ReplacePad(pin, record);
    }
    EditSymbolProperties(slot);
}

}  // namespace wiremill
