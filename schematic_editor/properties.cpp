/*
 * Carries out the item property commands. Each Edit function copies the item's record into the
 * shared transfer. RunDialog then counts the selected items of that kind, shows the dialog and,
 * after OK, calls ClearUndoList before the Replace calls write the edit back, to the one item or,
 * when several are selected, as a few fields copied onto each selected item of the kind.
 * g_transfer and g_remembered last for the run. InitPropertiesCommands resets them, and the
 * dialogs reach them through DialogTransfer and RememberedValues. Every applied edit ends with
 * CallRepaintDirtyRect.
 */
#include "schematic_editor/properties.h"

#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "platform/events.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/overlay_commands.h"
#include "schematic_editor/properties_forms.h"

namespace wiremill {

namespace {

// The one transfer every dialog loads from and writes to; the dialogs set its Cancelled field.
PropertiesDialogTransfer g_transfer;
RememberedPropertyValues g_remembered;

// The slot's index into the record table of its kind.
int32_t RecordOf(int32_t slot) {
    return EntryAt(slot).RecordIndex;
}

// Steps 1 to 3 of every command: the count, the dialog; false when there is nothing to apply.
template <typename Show>
bool RunDialog(int16_t kind, Show show) {
    // No selected item of the kind ends the command before any dialog shows.
    g_transfer.SelectedCount = CountSelectedItemsOfKind(kind);
    if (g_transfer.SelectedCount == 0) return false;
    // Cancelled starts at -1, so a dialog closed any way but a valid OK counts as cancelled.
    g_transfer.Cancelled = -1;
    show();
    // On cancel the pending events are processed and nothing is changed.
    if (g_transfer.Cancelled != 0) {
        platform::DoEvents();
        return false;
    }
    // The undo list is cleared only once the edit will be applied, before the first Replace call.
    ClearUndoList();
    return true;
}

}  // namespace

PropertiesDialogTransfer& DialogTransfer() {
    return g_transfer;
}

RememberedPropertyValues& RememberedValues() {
    return g_remembered;
}

void InitPropertiesCommands() {
    // Both structs go back to their member defaults, e.g. every remembered height 60 and the next
    // pin number 1.
    g_transfer = PropertiesDialogTransfer{};
    g_remembered = RememberedPropertyValues{};
}

int32_t FindSymbolPin(int32_t groupSlot) {
    const SchematicEntry& e = EntryAt(groupSlot);
    // Any slot that is not a group gives 0.
    if (e.Kind != SchematicItemKind::Group) return 0;
    // A chain never holds more members than the sheet has rows: the bound guards a broken link.
    int32_t steps = 0;
    for (int32_t m = GroupRecordAt(e.RecordIndex).FirstMember; m != 0 && steps <= LayoutHighestUsed();
         m = EntryAt(m).NextMember, ++steps) {
        // The first Pin member found is returned; later pins are not looked at.
        if (EntryAt(m).Kind == SchematicItemKind::Pin) return m;
    }
    return 0;
}

void EditGroupProperties(int32_t slot) {
    const SchematicEntry& e = EntryAt(slot);
    if (e.Kind != SchematicItemKind::Group) return;
    // The group record's own kind picks the dialog; the entry's kind only says it is a group.
    switch (GroupRecordAt(e.RecordIndex).Kind) {
        case SchematicGroupKind::Component:
            EditComponentProperties(slot);
            break;
        case SchematicGroupKind::Symbol:
            EditSymbolProperties(slot);
            break;
        case SchematicGroupKind::Overlay:
            EditOverlayProperties(slot);
            break;
        default:
            // Plain groups have no dialog.
            break;
    }
}

void EditComponentProperties(int32_t slot) {
    // Only this command fills GroupRecordIndex in the transfer.
    g_transfer.Group = GroupRecordAt(RecordOf(slot));
    g_transfer.GroupRecordIndex = RecordOf(slot);
    if (!RunDialog(SchematicItemKind::Group, ShowComponentPropertiesDialog)) return;
    // Only the right-clicked group is replaced, whatever the selected count.
    ReplaceGroup(slot, g_transfer.Group);
    CallRepaintDirtyRect();
}

void EditSymbolProperties(int32_t slot) {
    g_transfer.Group = GroupRecordAt(RecordOf(slot));
    if (!RunDialog(SchematicItemKind::Group, ShowSymbolPropertiesDialog)) return;
    // A symbol without a pin (only a file written elsewhere holds one) keeps just its label.
    if (const int32_t pin = FindSymbolPin(slot); pin != 0) {
        PinRecord record = PadRecordAt(RecordOf(pin));
        // The pin's SymbolNetName takes the symbol's first label text, so both carry the same name
        // after the edit.
        record.SymbolNetName = g_transfer.Group.Label1.Text;
        ReplacePad(pin, record);
    }
    ReplaceGroup(slot, g_transfer.Group);
    CallRepaintDirtyRect();
}

void EditPinProperties(int32_t slot) {
    g_transfer.Pin = PadRecordAt(RecordOf(slot));
    if (!RunDialog(SchematicItemKind::Pin, ShowPinPropertiesDialog)) return;
    // With one pin the whole edited record replaces it, and only in this case are the traces at
    // its node updated.
    if (g_transfer.SelectedCount == 1) {
        ReplacePad(slot, g_transfer.Pin);
        UpdateTracesAtNode(slot);
    } else {
        // With several pins, each keeps its own record and takes only the name and number
        // orientation, height and shown flag.
        const PinRecord& edited = g_transfer.Pin;
        ForEachSelectedEntry([&](int32_t pin, const SchematicEntry& row) {
            if (row.Kind != SchematicItemKind::Pin) return;
            PinRecord record = PadRecordAt(RecordOf(pin));
            record.Name.Orientation = edited.Name.Orientation;
            record.Name.Height = edited.Name.Height;
            record.Name.Shown = edited.Name.Shown;
            record.Number.Orientation = edited.Number.Orientation;
            record.Number.Height = edited.Number.Height;
            record.Number.Shown = edited.Number.Shown;
            ReplacePad(pin, record);
        });
    }
    CallRepaintDirtyRect();
}

void EditTextProperties(int32_t slot) {
    g_transfer.Text = TextRecordAt(RecordOf(slot));
    if (!RunDialog(SchematicItemKind::Text, ShowTextPropertiesDialog)) return;
    if (g_transfer.SelectedCount == 1) {
        // A text that is empty or only blanks deletes the item instead of being stored.
        if (g_transfer.Text.Text.find_first_not_of(' ') != std::string::npos) {
            ReplaceText(slot, g_transfer.Text);
        } else {
            DeleteText(slot);
        }
    } else {
        // With several texts, only height and weight are copied; the lambda reads g_transfer
        // directly.
        ForEachSelectedEntry([](int32_t text, const SchematicEntry& row) {
            if (row.Kind != SchematicItemKind::Text) return;
            SchematicTextRecord record = TextRecordAt(RecordOf(text));
            record.Height = g_transfer.Text.Height;
            record.Weight = g_transfer.Text.Weight;
            ReplaceText(text, record);
        });
    }
    CallRepaintDirtyRect();
}

void EditRectProperties(int32_t slot) {
    g_transfer.Rect = RectRecordAt(RecordOf(slot));
    if (!RunDialog(SchematicItemKind::Rectangle, ShowRectPropertiesDialog)) return;
    // A rectangle edit applies to the right-clicked item only.
    ReplaceRect(slot, g_transfer.Rect);
    CallRepaintDirtyRect();
}

void EditLineProperties(int32_t slot) {
    g_transfer.Line = LineRecordAt(RecordOf(slot));
    if (!RunDialog(SchematicItemKind::Line, ShowLinePropertiesDialog)) return;
    if (g_transfer.SelectedCount == 1) {
        // Only the endpoints come from the dialog; every other field comes from the stored record.
        SchematicLineRecord record = LineRecordAt(RecordOf(slot));
        record.X1 = g_transfer.Line.X1;
        record.Y1 = g_transfer.Line.Y1;
        record.X2 = g_transfer.Line.X2;
        record.Y2 = g_transfer.Line.Y2;
        ReplaceLine(slot, record);
    } else {
        // With several lines, each selected line is written back with its own stored record.
        ForEachSelectedEntry([](int32_t line, const SchematicEntry& row) {
            if (row.Kind == SchematicItemKind::Line) ReplaceLine(line, LineRecordAt(row.RecordIndex));
        });
    }
    CallRepaintDirtyRect();
}

void EditArcProperties(int32_t slot) {
    g_transfer.Arc = ArcRecordAt(RecordOf(slot));
    if (!RunDialog(SchematicItemKind::Arc, ShowArcPropertiesDialog)) return;
    if (g_transfer.SelectedCount == 1) {
        // Only type, centre, radius and orientation come from the dialog; the rest stays as
        // stored.
        SchematicArcRecord record = ArcRecordAt(RecordOf(slot));
        record.Type = g_transfer.Arc.Type;
        record.CenterX = g_transfer.Arc.CenterX;
        record.CenterY = g_transfer.Arc.CenterY;
        record.Radius = g_transfer.Arc.Radius;
        record.Orientation = g_transfer.Arc.Orientation;
        ReplaceArc(slot, record);
    } else {
        ForEachSelectedEntry([](int32_t arc, const SchematicEntry& row) {
            // With several arcs, only the radius is copied onto each.
            if (row.Kind != SchematicItemKind::Arc) return;
            SchematicArcRecord record = ArcRecordAt(RecordOf(arc));
            record.Radius = g_transfer.Arc.Radius;
            ReplaceArc(arc, record);
        });
    }
    CallRepaintDirtyRect();
}

}  // namespace wiremill
