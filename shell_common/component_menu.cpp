/*
 * Runs the Component menu's commands and keeps its items enabled to match the selection. Editing
 * commands return early unless no mouse gesture is under way. Grouping first walks the live
 * selection through CheckItemsCanBeGroupedAsComponent, and only then clears the undo list and
 * groups. The save, manager and pad manager dialogs switch to the select tool and let pending
 * repaints run before they open. LiveSelectedEntries is the shared reading of the selection list
 * that the check, the save command and the reference point all use.
 */
#include "shell_common/component_menu.h"

#include <QAction>
#include <QApplication>
#include <string>
#include <vector>

#include "components/component_dialog_actions.h"
#include "components/dialogs/component_info_frm.h"
#include "components/dialogs/component_manager_frm.h"
#include "components/dialogs/create_new_pad_frm.h"
#include "components/dialogs/pad_manager_frm.h"
#include "components/dialogs/save_component_frm.h"
#include "components/temp_component.h"
#include "drawing_window/view_events.h"
#include "layout_document/design_checks.h"
#include "layout_document/grouping.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "shell_common/component_lists.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/edit_commands.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// True only while no mouse gesture is in progress; the flip and group commands do nothing
// otherwise.
bool Idle() {
    return Gesture().GestureState == GestureValue::Idle;
}

// The select tool, and what the tool change left to draw drawn, before a modal dialog.
void SelectToolBeforeDialog() {
    CallSideToolbarHandler(0);
    QApplication::processEvents();
}

// An OK-only box with no icon, titled with the program name; each refusal shows one and then stops
// the check that raised it.
void Refuse(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}

// True only for the OK answer; any other answer counts as a cancel.
bool Ask(const std::string& text) {
    return platform::MessageBox(text, platform::ProgramName(), platform::Buttons::OkCancel,
                                platform::Icon::Question) == platform::Answer::Ok;
}

// Does nothing when there is no main form or no menu item by that name, so an unknown name is
// ignored.
void Enable(const char* name, bool enabled) {
    if (MainFormBase* frame = MainForm())
        if (QAction* item = frame->MenuItem(name)) item->setEnabled(enabled);
}

// The shared tail of both pin-number questions, appended after the sentence that names the
// problem; it ends with the question that OK answers.
const char* const kPinAdvice =
    "When making a component, it is recommend that each pad be assigned a unique pin number, beginning with 1.  "
    "Set a pad's pin number by double clicking on it, then entering the value in the \"Pin number\" field."
    "\r\n\r\nWould you like to group these items into a component anyway?";

// The pin-number questions of one pad; false when the user cancelled.
bool AskAboutPinNumber(int32_t entry, const std::vector<int32_t>& selected, bool* askMissing, bool* askShared) {
    const int16_t pin = PadRecordAt(LayoutEntryAt(entry).RecordIndex).Pin;
    // A pin of zero or below counts as missing. The flag is cleared after the first OK, so this
    // question comes at most once per check however many pads lack a pin.
    if (pin <= 0 && *askMissing) {
        if (!Ask(std::string("One or more of the selected pads does not include a pin number.  ") + kPinAdvice)) {
            // On cancel the pad is selected and shown so the user can find it.
            SelectAndShowItems(entry, 0);
            return false;
        }
        *askMissing = false;
    }
    // A pin of exactly 0 is not compared for sharing, but a negative pin is, so two pads both at
    // -1 are asked about as shared.
    if (pin == 0 || !*askShared) return true;
    // Each pair is met twice, once from each pad. Clearing askShared after the first OK keeps the
    // shared-pin question to one per check.
    for (int32_t other : selected) {
        if (other == entry) continue;
        const LayoutEntry& row = LayoutEntryAt(other);
        // Only other pads with the same pin count; groups, text and the rest are skipped.
        if (row.Kind != ItemKind::Pad || PadRecordAt(row.RecordIndex).Pin != pin) continue;
        if (!Ask(std::string("Two of the selected pads have the same pin number.  ") + kPinAdvice)) {
            // Both pads of the clash are shown when the user cancels.
            SelectAndShowItems(entry, other);
            return false;
        }
        // The scan of this pad goes on to its end; later pads are not asked about.
        *askShared = false;
    }
    return true;
}

// True only when exactly one group is selected and that group is a component; *entry receives the
// group's entry.
bool SingleComponentSelected(int32_t* entry) {
    int16_t kind = 0;
    return IsSingleGroupSelected(&kind, entry) != kFalse && kind == GroupKind::Component;
}

}  // namespace

// Reads slots 1 up to NextSlot - 1, leaving slot 0 unread, and drops removed slots and entries no
// longer in use. Example: with NextSlot 4 and slot 2 removed, slots 1 and 3 give two entries, in
// slot order.
std::vector<int32_t> LiveSelectedEntries() {
    std::vector<int32_t> entries;
    const SelectionList& list = Selection();
    for (int32_t slot = 1; slot < list.NextSlot; ++slot) {
        const int32_t entry = list.Slots[static_cast<size_t>(slot)];
        if (entry != kRemovedSelectionSlot && IsLayoutEntryInUse(entry)) entries.push_back(entry);
    }
    return entries;
}

// Stores the index it is given as the pad tool bar's choice and touches nothing else.
void AddComponentMenuRoles(ProgramRoles& roles) {
    roles.SetPadChoice = [](int32_t padIndex) { Choices().PadChoice = padIndex; };
}

// The six component items follow a single selected component. The group item needs several
// selected items with at least one pad among them.
void UpdateComponentMenuItems() {
    int32_t entry = 0;
    const bool component = SingleComponentSelected(&entry);
    for (const char* name : {"ComponentRotateBody90Mnu", "ComponentRotateBodyAndText90Mnu", "ComponentFlipRightToLeftMnu",
                             "ComponentUngroupComponentMnu", "ComponentSaveCustomComponentMnu",
                             "ComponentSetComponentPropertiesMnu"})
        Enable(name, component);
    int32_t pads = 0;
    Enable("ComponentGroupComponentMnu", AreSeveralItemsSelected(&pads) != kFalse && pads > 0);
}

// Ignored during a gesture. Otherwise it clears the undo list, then flips, then repaints only the
// dirty area.
void FlipSelectionRightToLeftCommand() {
    if (!Idle()) return;
    ClearUndoList();
    FlipSelectionRightToLeft();
    CallRepaintDirtyRect();
}

// Goes in selection order and stops at the first refusal. A pad's pin questions can therefore come
// before the refusal of a trace selected after it. Example: pad without pin, then trace: the user
// answers the pin question with OK, then sees the trace refusal.
bool CheckItemsCanBeGroupedAsComponent() {
    const std::vector<int32_t> selected = LiveSelectedEntries();
    bool askMissing = true;
    bool askShared = true;
    for (int32_t entry : selected) {
        const LayoutEntry& row = LayoutEntryAt(entry);
        switch (row.Kind) {
            case ItemKind::Group: {
                // Groups other than components and overlays pass.
                const int16_t kind = GroupRecordAt(row.RecordIndex).Kind;
                if (kind == GroupKind::Component) {
                    Refuse(
                        "A new component can not be built if it includes another component.  The items being grouped "
                        "already include a completed component.  This component must be \"ungrouped\".\r\n\r\nCheck "
                        "the online help for more information about creating custom components and symbols.");
                    return false;
                }
                if (kind == GroupKind::Overlay) {
                    Refuse("A component can not be built if it includes an \"overlay\".  The overlay must be "
                           "\"ungrouped\".");
                    return false;
                }
                break;
            }
            case ItemKind::BoardEdge:
                Refuse("\"Edge perimeter markers\" can not be included when building a component.");
                return false;
            case ItemKind::Pad:
                // The via is selected and shown before the refusal appears, so the user sees which
                // pad it means.
                if (PadRecordAt(row.RecordIndex).Shape == PadShape::Via) {
                    SelectAndShowItems(entry, 0);
                    Refuse("Via pads can not be used to build a component.\r\n\r\nChange via pads to regular pads by "
                           "double clicking on them, then select\r\na \"round pad\" or a \"square pad\" from the "
                           "\"Pad type\" list box.");
                    return false;
                }
                // askMissing and askShared are shared by all pads of this check, so each question
                // is asked at most once.
                if (!AskAboutPinNumber(entry, selected, &askMissing, &askShared)) return false;
                break;
            case ItemKind::Corner:
            case ItemKind::Trace:
                Refuse("Traces and \"corner markers\" can not be included when building a component.");
                return false;
            case ItemKind::Plane:
                Refuse("\"Filled Planes\" can not be included when building a component.\r\n\r\nCheck the online help "
                       "for more information about creating custom components.");
                return false;
            // Every other item kind passes.
            default:
                break;
        }
    }
    return true;
}

// The check runs before the undo list is cleared, so a refused or cancelled grouping leaves the
// undo list as it was.
void GroupSelectionAsComponent() {
    if (!Idle()) return;
    if (!CheckItemsCanBeGroupedAsComponent()) return;
    ClearUndoList();
    GroupSelectedItems(GroupKind::Component, 0);
    // Reached only after grouping; a busy or refused command leaves the counter unchanged.
    DialogMemory().NextPinNumber = 1;
}

// Any pad in the live selection with a plane connection blocks the save, and the dialog then never
// opens.
void SaveCustomComponentCommand() {
    for (int32_t entry : LiveSelectedEntries()) {
        const LayoutEntry& row = LayoutEntryAt(entry);
        if (row.Kind == ItemKind::Pad && PadRecordAt(row.RecordIndex).PlaneConnections != 0) {
            platform::MessageBox(
                "Can not save the selected component, one or more of its pads are connected to a power plane."
                "\r\n\r\nRight click on each of these pads and select no connections.",
                platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
            return;
        }
    }
    // The tool switch and repaint come first, then the modal dialog.
    SelectToolBeforeDialog();
    ShowSaveComponentDialog();
}

// Passes the kind and record of each live entry, in selection order, to GetItemsRefPoint; the
// header gives the rule it applies.
Point GetSelectionRefPoint() {
    std::vector<ItemRef> items;
    for (int32_t entry : LiveSelectedEntries()) items.push_back({LayoutEntryAt(entry).Kind, LayoutEntryAt(entry).RecordIndex});
    return GetItemsRefPoint(items);
}

// Takes any single selected group, since the kind is not checked here. The menu item itself is
// enabled only for a component, by UpdateComponentMenuItems.
void ShowComponentPropertiesOfSelection() {
    int16_t kind = 0;
    int32_t entry = 0;
    if (IsSingleGroupSelected(&kind, &entry) == kFalse) return;
    EditGroupProperties(entry);
}

void ShowComponentManagerCommand() {
    SelectToolBeforeDialog();
    CallShowComponentManagerFrm();
}

// Unlike the manager dialogs, this one opens without switching to the select tool.
void ShowComponentInfoCommand() {
    ShowComponentInfoDialog();
}

void ShowPadManager() {
    SelectToolBeforeDialog();
    ShowPadManagerDialog();
}

// A Cancelled value of -1 leaves the pad list untouched. Any other value refills the list around
// Choices().PadChoice, the field that the SetPadChoice role writes.
void CreateNewPadFromToolbar() {
    ShowCreateNewPadDialog();
    if (SmallDialogs().Cancelled == -1) return;
    FillPadList(Choices().PadChoice);
}
