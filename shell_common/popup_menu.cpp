/*
 * Fits the drawing window's popup menu to the item under the right click, and carries out the
 * menu's own commands. PreparePopupMenu reads the selection and Gesture().PopupEntry. It first
 * resets every pad connection item to disabled and unticked, then enables and ticks the items that
 * the clicked pad's shape and PlaneConnections bits allow. The connection commands copy the pad
 * record, rewrite one group of bits, hand the copy to ReplacePad and repaint. Paste, the turns and
 * the component manager do nothing unless the gesture state is Idle.
 */
#include "shell_common/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <string>

#include "drawing_window/view_events.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/group_chains.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "shell_common/component_menu.h"
#include "shell_common/main_form.h"
#include "shell_common/settings.h"

namespace {

// Top side bits are 8 solid plus 16 thermal, making 24. kBottomMask is 32 plus 64 in the same way,
// and kInnerMask covers the inner values 0 to 4 held in the low three bits.
constexpr uint8_t kTopMask = 24;
constexpr uint8_t kBottomMask = 96;
constexpr uint8_t kInnerMask = 7;

bool Idle() {
    return Gesture().GestureState == GestureValue::Idle;
}

// Returns null when there is no main form or it has no item of that name; Enable, Tick and Caption
// then do nothing, so a missing menu item is never an error here.
QAction* Item(const char* name) {
    MainFormBase* frame = MainForm();
    return frame != nullptr ? frame->MenuItem(name) : nullptr;
}

void Enable(const char* name, bool enabled) {
    if (QAction* item = Item(name)) item->setEnabled(enabled);
}

// The item is made checkable before it is set, so ticking also works on items that were not
// created checkable.
void Tick(const char* name, bool ticked) {
    if (QAction* item = Item(name)) {
        item->setCheckable(true);
        item->setChecked(ticked);
    }
}

void Caption(const char* name, const std::string& caption) {
    if (QAction* item = Item(name)) item->setText(QString::fromStdString(caption));
}

// The word naming the kind of the top-level item under the click; "" when it has none.
std::string KindWord(int32_t entry) {
    // An entry of -1, or one no longer in use, gives no word, which leaves the properties item
    // disabled.
    if (entry == -1 || !IsLayoutEntryInUse(entry)) return "";
    // The outermost group is the one named, so a right click on a pad inside a component reads
    // "component".
    entry = OutermostGroupOf(entry);
    const LayoutEntry& row = LayoutEntryAt(entry);
    switch (row.Kind) {
        case ItemKind::Group: {
            const int16_t kind = GroupRecordAt(row.RecordIndex).Kind;
            if (kind == GroupKind::Component) return "component";
            if (kind == GroupKind::Overlay) return "overlay";
            // Groups of any other kind give no word.
            return "";
        }
        case ItemKind::BoardEdge:
            // An edge item whose OriginFlag is -1 gives no word; every other edge item is named an
            // edge marker.
            return BoardEdgeRecordAt(row.RecordIndex).OriginFlag == -1 ? "" : "edge marker";
        case ItemKind::Pad: return "pad";
        case ItemKind::Corner: return "corner";
        case ItemKind::Trace: return "trace";
        case ItemKind::Text: return "text";
        case ItemKind::Rectangle: return "rectangle";
        case ItemKind::Line: return "line";
        case ItemKind::Arc: return "arc";
        default: return "";
    }
}

// One side's three items: enabled submenu (and thermal item when allowed) and the tick by the bits.
struct SideItems {
    const char* submenu;
    const char* thermal;
    const char* solid;
    const char* none;
    uint8_t solidBits;
    uint8_t thermalBits;
    uint8_t mask;
};
constexpr SideItems kTop{"PopupTopLayerPadMnu", "PopupTopLayerPadThermalMnu", "PopupTopLayerPadSolidMnu",
                         "PopupTopLayerPadNCMnu", 8, 16, kTopMask};
constexpr SideItems kBottom{"PopupBottomLayerPadMnu", "PopupBottomLayerPadThermalMnu", "PopupBottomLayerPadSolidMnu",
                            "PopupBottomLayerPadNCMnu", 32, 64, kBottomMask};

// The side's submenu is always enabled, and exactly one of its three items is ticked by comparing
// that side's bits with the solid and thermal values. Example for the top side with connections
// 25: 25 & 24 is 24, which matches neither 8 nor 16, so "none" is ticked. With thermalAllowed
// false, a thermal value also falls to "none".
void ShowSide(const SideItems& side, uint8_t connections, bool thermalAllowed) {
    Enable(side.submenu, true);
    Enable(side.thermal, thermalAllowed);
    const uint8_t bits = connections & side.mask;
    if (bits == side.solidBits)
        Tick(side.solid, true);
    else if (thermalAllowed && bits == side.thermalBits)
        Tick(side.thermal, true);
    else
        Tick(side.none, true);
}

void ShowInner(uint8_t connections) {
    for (const char* name : {"PopupPowerLayerPadMnu", "PopupGroundLayerPadMnu", "PopupPowerLayerPadThermalMnu",
                             "PopupGroundLayerPadThermalMnu"})
        Enable(name, true);
    // Only values 1 to 4 tick a solid or thermal item. Values 0 and 5 to 7 tick "none" on both the
    // power and the ground submenus, and a power value leaves ground on "none" and the reverse.
    const uint8_t inner = connections & kInnerMask;
    Tick("PopupPowerLayerPadSolidMnu", inner == 1);
    Tick("PopupPowerLayerPadThermalMnu", inner == 2);
    Tick("PopupPowerLayerPadNCMnu", inner != 1 && inner != 2);
    Tick("PopupGroundLayerPadSolidMnu", inner == 3);
    Tick("PopupGroundLayerPadThermalMnu", inner == 4);
    Tick("PopupGroundLayerPadNCMnu", inner != 3 && inner != 4);
}

// The undo list is emptied before the turns, so neither the turns nor anything done earlier can be
// undone; a single repaint follows all the calls of turn.
void TurnSelection(void (*turn)(), int quarters) {
    if (!Idle()) return;
    ClearUndoList();
    for (int i = 0; i < quarters; ++i) turn();
    CallRepaintDirtyRect();
}

// The pad of the entry, or null when the entry is none or not a pad.
const PadRecord* PadAt(int32_t entry) {
    // The entry is checked before the table is read, so -1, an unused entry and a non-pad entry
    // all give null instead of a record.
    if (entry == -1 || !IsLayoutEntryInUse(entry) || LayoutEntryAt(entry).Kind != ItemKind::Pad) return nullptr;
    return &PadRecordAt(LayoutEntryAt(entry).RecordIndex);
}

bool ReplaceConnectionBits(int32_t entry, uint8_t mask, uint8_t value) {
    const PadRecord* pad = PadAt(entry);
    if (pad == nullptr) return false;
    // The record is edited as a copy and written back through ReplacePad, never changed in place
    // through the const pointer.
    PadRecord copy = *pad;
    // Clears the mask bits and ORs in the value as given. Example: connections 17 with the top
    // mask 24 and value 8 become (17 & ~24) | 8 = 1 | 8 = 9, keeping the inner bit 1.
    copy.PlaneConnections = static_cast<uint8_t>((copy.PlaneConnections & ~mask) | value);
    ReplacePad(entry, copy);
    return true;
}

}  // namespace

void PreparePopupMenu() {
    const bool oneEditable = IsSingleEditableItemSelected() != kFalse;
    const bool anySelected = IsAnythingSelected() != kFalse;
    int16_t groupKind = 0;
    int32_t groupEntry = 0;
    // The body turns and the flip need exactly one selected group of the component kind; a single
    // editable item enables only the plain rotate submenu.
    const bool oneComponent = IsSingleGroupSelected(&groupKind, &groupEntry) != kFalse &&
                              groupKind == GroupKind::Component;
    const int32_t entry = Gesture().PopupEntry;
    const std::string word = KindWord(entry);

    const char* bodyTurns[] = {"PopupRotateBody90LeftMnu", "PopupRotateBody90RightMnu", "PopupRotateBody180Mnu"};
    if (oneComponent || oneEditable) {
        Enable("PopupRotateMnu", true);
        for (const char* name : bodyTurns) Enable(name, oneComponent);
        // The caption names the clicked item's kind, for example "Rotate component".
        Caption("PopupRotateMnu", "Rotate " + word);
    } else {
        Enable("PopupRotateMnu", false);
        Caption("PopupRotateMnu", "Rotate");
    }
    Enable("PopupFlipRightToLeftMnu", oneComponent);
    for (const char* name : {"PopupCutMnu", "PopupCopyMnu", "PopupDeselectMnu"}) Enable(name, anySelected);
    Enable("PopupPropertiesMnu", !word.empty());
    Caption("PopupPropertiesMnu", word.empty() ? "Set properties..." : "Set " + word + " properties...");

    // Every pad connection item is reset before the pad is examined, so a click on anything but a
    // pad leaves them all disabled and unticked.
    for (const SideItems* side : {&kTop, &kBottom}) {
        for (const char* name : {side->thermal, side->solid, side->none}) Tick(name, false);
        Enable(side->submenu, false);
        Enable(side->thermal, false);
    }
    for (const char* name : {"PopupPowerLayerPadThermalMnu", "PopupPowerLayerPadSolidMnu", "PopupPowerLayerPadNCMnu",
                             "PopupGroundLayerPadThermalMnu", "PopupGroundLayerPadSolidMnu", "PopupGroundLayerPadNCMnu"})
        Tick(name, false);
    for (const char* name : {"PopupPowerLayerPadMnu", "PopupGroundLayerPadMnu", "PopupPowerLayerPadThermalMnu",
                             "PopupGroundLayerPadThermalMnu"})
        Enable(name, false);

    const PadRecord* pad = PadAt(entry);
    if (pad == nullptr) return;
    const uint8_t c = pad->PlaneConnections;
    // Through-hole shapes offer both sides and the inner planes. A surface rectangle offers only
    // the side of its own layer, with any layer but top copper counted as bottom. Other shapes
    // keep everything disabled.
    switch (pad->Shape) {
        case PadShape::Via:
        case PadShape::Round:
        case PadShape::Square:
            ShowSide(kTop, c, true);
            ShowSide(kBottom, c, true);
            ShowInner(c);
            break;
        case PadShape::SmtRect:
            ShowSide(pad->Layer == Layer::TopCopper ? kTop : kBottom, c, true);
            break;
        case PadShape::SmtRound:
            // Only a solid connection is recognised for a round surface pad.
            ShowSide(pad->Layer == Layer::TopCopper ? kTop : kBottom, c, false);
            break;
        default:
            break;
    }
}

void PasteAtPopupPosition() {
    if (!Idle()) return;
    ClearUndoList();
    // Pastes at the point stored in Gesture().PlacePoint, after emptying the undo list.
    CallPasteClipboardIntoLayout(Gesture().PlacePoint.x, Gesture().PlacePoint.y);
    CallRepaintDirtyRect();
}

// Three calls of the single turn make the right-hand turn; the half turns use two.
void RotateSelectionExcludingText90Right() {
    TurnSelection(CallRotateSelectionExcludingText, 3);
}
void RotateSelectionExcludingText180() {
    TurnSelection(CallRotateSelectionExcludingText, 2);
}
void RotateSelectionIncludingText90Right() {
    TurnSelection(CallRotateSelectionIncludingText, 3);
}
void RotateSelectionIncludingText180() {
    TurnSelection(CallRotateSelectionIncludingText, 2);
}

void SetPadTopPlaneConnection(int32_t entry, uint8_t value) {
    // Nothing is repainted when the entry is not a pad.
    if (ReplaceConnectionBits(entry, kTopMask, value)) CallRepaintDirtyRect();
}

void SetPadBottomPlaneConnection(int32_t entry, uint8_t value) {
    if (ReplaceConnectionBits(entry, kBottomMask, value)) CallRepaintDirtyRect();
}

void SetPadInnerPlaneConnection(int32_t entry, uint8_t value) {
    const PadRecord* pad = PadAt(entry);
    if (pad == nullptr || (pad->Shape != PadShape::Via && pad->Shape != PadShape::Round && pad->Shape != PadShape::Square))
        return;
    // The result is ignored because the entry has already been checked to be a pad.
    ReplaceConnectionBits(entry, kInnerMask, value);
    // The setting is written and saved only when it changes.
    if (Settings().ShowPowerPlaneConnections != kTrue) {
        Settings().ShowPowerPlaneConnections = kTrue;
        SavePowerPlaneConnectionsSetting();
    }
    CallRepaintDirtyRect();
}

void ShowComponentManagerFromPopup() {
    if (!Idle()) return;
    ShowComponentManagerCommand();
}
