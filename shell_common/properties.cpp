/*
 * Runs the properties commands for layout items. Each command counts the selected items of its
 * kind into the shared transfer record and copies the clicked item's record there. It then shows
 * the form and, unless the form left Cancelled set, writes the edited values back and repaints the
 * dirty area. With one item selected most of the edited record goes to that item; with several,
 * only the fields a multi-item form can change are copied into each selected item's own record.
 * The popup menu and the drawing window's EditProperties role both reach the commands by item
 * kind.
 */
#include "shell_common/properties.h"

#include <string>

#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_events.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/group_chains.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"
#include "layout_document/move_selection.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "shell_common/component_menu.h"
#include "shell_common/properties_forms.h"
#include "platform/events.h"

namespace {

// The one transfer record the commands and forms share: forms are built from it and write their
// results back into it.
PropertiesDialogTransfer g_transfer;

// Steps 1 and 2 of every command: false when no item of the kind is selected.
bool BeginCommand(int16_t kind) {
    g_transfer.SelectedCount = CountSelectedItemsOfKind(kind);
    return g_transfer.SelectedCount > 0;
}

// After the form: false when it was cancelled; otherwise the changes that follow are the one undo step.
bool Confirmed() {
    if (g_transfer.Cancelled != 0) {
        platform::DoEvents();
        return false;
    }
    ClearUndoList();
    return true;
}

// Every selected entry of the kind, in selection order.
template <typename Visit>
void ForEachSelectedOfKind(int16_t kind, Visit visit) {
    const SelectionList& list = Selection();
    // Slot 0 is never visited, and slots are scanned up to NextSlot exclusive. A removed slot
    // keeps its place and is skipped, so selection order is kept.
    for (int32_t slot = 1; slot < list.NextSlot; ++slot) {
        const int32_t entry = list.Slots[static_cast<size_t>(slot)];
        if (entry == kRemovedSelectionSlot) continue;
        const LayoutEntry& row = LayoutEntryAt(entry);
        if (row.Kind == kind) visit(entry, row.RecordIndex);
    }
}

}  // namespace

PropertiesDialogTransfer& PropertiesTransfer() {
    return g_transfer;
}

uint8_t FixPadPlaneConnections(int16_t shape, int16_t layer, uint8_t connections) {
    const uint8_t top = connections & PlaneConnection::TopMask;
    const uint8_t bottom = connections & 96;
    // Any shape other than the two surface ones returns the connections untouched, inner bits
    // included.
    if (shape != PadShape::SmtRect && shape != PadShape::SmtRound) return connections;
    uint8_t result = connections & static_cast<uint8_t>(~PlaneConnection::InnerMask);
    if (shape == PadShape::SmtRound) {
        // Only a round surface pad whose top bits equal exactly 16 changes here: bits 8 and 16 are
        // cleared and 8 is set, so 16 becomes 8. The bottom bits likewise turn 64 into 32.
        if (top == 16) result = static_cast<uint8_t>((result & ~24) | 8);
        if (bottom == 64) result = static_cast<uint8_t>((result & ~96) | 32);
    }
    // A pad on the top copper loses every bottom bit, and one on the bottom copper every top bit.
    if (layer == Layer::TopCopper && bottom != 0) result &= static_cast<uint8_t>(~96);
    if (layer == Layer::BottomCopper && top != 0) result &= static_cast<uint8_t>(~24);
    return result;
}

void EditPadProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Pad)) return;
    g_transfer.PadCopy = PadRecordAt(LayoutEntryAt(entry).RecordIndex);
    ShowPropertiesPadFrm();
    if (!Confirmed()) return;
    PadRecord& copy = g_transfer.PadCopy;
    // With one pad, the whole edited copy replaces it after its connections are made consistent,
    // and the traces meeting it are updated.
    if (g_transfer.SelectedCount == 1) {
        copy.PlaneConnections = FixPadPlaneConnections(copy.Shape, copy.Layer, copy.PlaneConnections);
        ReplacePad(entry, copy);
        UpdateTracesAtNode(entry);
    } else {
        // With several pads, each keeps its position and other fields. Only shape, sizes, hole and
        // layer come from the form, and each pad's own connections are checked against its new
        // shape and layer.
        ForEachSelectedOfKind(ItemKind::Pad, [&copy](int32_t pad, int32_t record) {
            PadRecord r = PadRecordAt(record);
            r.Shape = copy.Shape;
            r.Size1 = copy.Size1;
            r.Size2 = copy.Size2;
            r.Hole = copy.Hole;
            r.Layer = copy.Layer;
            r.PlaneConnections = FixPadPlaneConnections(r.Shape, r.Layer, r.PlaneConnections);
            ReplacePad(pad, r);
        });
    }
    RepaintDirtyRect();
}

void EditTraceProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Trace)) return;
    // The record from before the form is kept so that only the chosen fields change and a layer
    // change can be detected.
    const TraceRecord before = TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
    g_transfer.TraceCopy = before;
    ShowPropertiesTraceFrm();
    if (!Confirmed()) return;
    const TraceRecord& copy = g_transfer.TraceCopy;
    if (g_transfer.SelectedCount == 1) {
        TraceRecord r = before;
        r.WidthRow = copy.WidthRow;
        r.PlaneClearance = copy.PlaneClearance;
        ReplaceTrace(entry, r);
        // A new layer is not written into the record; instead the selected items are moved to it.
        // A trace therefore changes layer only in the single-item case.
        if (copy.Layer != before.Layer) MoveSelectedItemsToLayer(copy.Layer);
    } else {
        ForEachSelectedOfKind(ItemKind::Trace, [&copy](int32_t trace, int32_t record) {
            TraceRecord r = TraceRecordAt(record);
            r.WidthRow = copy.WidthRow;
            r.PlaneClearance = copy.PlaneClearance;
            ReplaceTrace(trace, r);
        });
    }
    RepaintDirtyRect();
}

void EditCornerProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Corner)) return;
    g_transfer.CornerCopy = CornerRecordAt(LayoutEntryAt(entry).RecordIndex);
    ShowPropertiesCornerFrm();
    if (!Confirmed()) return;
    ReplaceCorner(entry, g_transfer.CornerCopy);
    UpdateTracesAtNode(entry);
    RepaintDirtyRect();
}

void EditBoardEdgeProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::BoardEdge)) return;
    g_transfer.BoardEdgeCopy = BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
    ShowPropertiesEdgeFrm();
    if (!Confirmed()) return;
    ReplaceBoardEdge(entry, g_transfer.BoardEdgeCopy);
    RepaintDirtyRect();
}

void EditTextProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Text)) return;
    g_transfer.TextCopy = TextRecordAt(LayoutEntryAt(entry).RecordIndex);
    ShowPropertiesTextFrm();
    if (!Confirmed()) return;
    const TextRecord& copy = g_transfer.TextCopy;
    if (g_transfer.SelectedCount == 1) {
        // Text of nothing but spaces, or no text at all, deletes the item instead of replacing it.
        // With several texts selected, only height and style change.
        if (copy.Text.find_first_not_of(' ') == std::string::npos)
            DeleteText(entry);
        else
            ReplaceText(entry, copy);
    } else {
        ForEachSelectedOfKind(ItemKind::Text, [&copy](int32_t text, int32_t record) {
            TextRecord r = TextRecordAt(record);
            r.Height = copy.Height;
            r.Style = copy.Style;
            ReplaceText(text, r);
        });
    }
    RepaintDirtyRect();
}

void EditRectProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Rectangle)) return;
    g_transfer.RectCopy = RectRecordAt(LayoutEntryAt(entry).RecordIndex);
    ShowPropertiesRectFrm();
    if (!Confirmed()) return;
    ReplaceRect(entry, g_transfer.RectCopy);
    RepaintDirtyRect();
}

void EditLineProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Line)) return;
    const LineRecord before = LineRecordAt(LayoutEntryAt(entry).RecordIndex);
    g_transfer.LineCopy = before;
    ShowPropertiesLineFrm();
    if (!Confirmed()) return;
    const LineRecord& copy = g_transfer.LineCopy;
    // One line takes its end points and width from the form; several lines take only the width.
    if (g_transfer.SelectedCount == 1) {
        LineRecord r = before;
        r.X1 = copy.X1;
        r.Y1 = copy.Y1;
        r.X2 = copy.X2;
        r.Y2 = copy.Y2;
        r.Width = copy.Width;
        ReplaceLine(entry, r);
    } else {
        ForEachSelectedOfKind(ItemKind::Line, [&copy](int32_t line, int32_t record) {
            LineRecord r = LineRecordAt(record);
            r.Width = copy.Width;
            ReplaceLine(line, r);
        });
    }
    RepaintDirtyRect();
}

void EditArcProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Arc)) return;
    const ArcRecord before = ArcRecordAt(LayoutEntryAt(entry).RecordIndex);
    g_transfer.ArcCopy = before;
    ShowPropertiesArcFrm();
    if (!Confirmed()) return;
    const ArcRecord& copy = g_transfer.ArcCopy;
    // One arc takes type, centre, radius, width, layer and orientation. Several arcs take only
    // radius, width and layer, keeping their own type, centre and orientation.
    if (g_transfer.SelectedCount == 1) {
        ArcRecord r = before;
        r.Type = copy.Type;
        r.X = copy.X;
        r.Y = copy.Y;
        r.Radius = copy.Radius;
        r.Width = copy.Width;
        r.Layer = copy.Layer;
        r.Orientation = copy.Orientation;
        ReplaceArc(entry, r);
    } else {
        ForEachSelectedOfKind(ItemKind::Arc, [&copy](int32_t arc, int32_t record) {
            ArcRecord r = ArcRecordAt(record);
            r.Radius = copy.Radius;
            r.Width = copy.Width;
            r.Layer = copy.Layer;
            ReplaceArc(arc, r);
        });
    }
    RepaintDirtyRect();
}

void EditGroupProperties(int32_t entry) {
    // An entry that is not in use, or is not a group, opens nothing.
    if (!IsLayoutEntryInUse(entry) || LayoutEntryAt(entry).Kind != ItemKind::Group) return;
    const int16_t kind = GroupRecordAt(LayoutEntryAt(entry).RecordIndex).Kind;
    if (kind == GroupKind::Component) EditComponentProperties(entry);
    if (kind == GroupKind::Overlay) EditOverlayProperties(entry);
}

void EditComponentProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Group)) return;
    const int32_t record = LayoutEntryAt(entry).RecordIndex;
    g_transfer.GroupRecordIndex = record;
    g_transfer.GroupCopy = GroupRecordAt(record);
    ShowPropertiesGroupAsComponentFrm();
    if (!Confirmed()) return;
    // One undo step: the selection moves so that pin 1 lands on the typed position (the label point
    // moving with it), then the form's fields go into the group as the move left it.
    const Point p = GetSelectionRefPoint();
    const Point to = g_transfer.GroupPosition;
    // For example, pin 1 at (1000, 2000) and a typed (1500, 2000) move the selection by (500, 0);
    // an unchanged position skips the move.
    if (to.x != p.x || to.y != p.y) MoveSelectedItems(to.x - p.x, to.y - p.y, kFalse);
    // The record is read again after the move so the moved coordinates stay. Only the label and
    // name fields come from the form's copy.
    GroupRecord r = GroupRecordAt(record);
    const GroupRecord& copy = g_transfer.GroupCopy;
    r.Label = copy.Label;
    r.ComponentName = copy.ComponentName;
    r.LabelOrientation = copy.LabelOrientation;
    r.LabelHeight = copy.LabelHeight;
    r.LabelShown = copy.LabelShown;
    ReplaceGroup(entry, r);
    RepaintDirtyRect();
}

void EditOverlayProperties(int32_t entry) {
    if (!BeginCommand(ItemKind::Group)) return;
    const int32_t record = LayoutEntryAt(entry).RecordIndex;
    g_transfer.GroupRecordIndex = record;
    g_transfer.GroupCopy = GroupRecordAt(record);
    ShowPropertiesGroupAsOverlayFrm();
    if (!Confirmed()) return;
    // The overlay form's whole copy replaces the group record.
    ReplaceGroup(entry, g_transfer.GroupCopy);
    RepaintDirtyRect();
}

void EditItemProperties(int16_t dialog, int32_t entry) {
    // A code without a case opens nothing; Group goes through the kind check in
    // EditGroupProperties.
    switch (static_cast<PropertiesDialog>(dialog)) {
        case PropertiesDialog::Group: EditGroupProperties(entry); break;
        case PropertiesDialog::BoardEdge: EditBoardEdgeProperties(entry); break;
        case PropertiesDialog::Pad: EditPadProperties(entry); break;
        case PropertiesDialog::Corner: EditCornerProperties(entry); break;
        case PropertiesDialog::Trace: EditTraceProperties(entry); break;
        case PropertiesDialog::Text: EditTextProperties(entry); break;
        case PropertiesDialog::Rect: EditRectProperties(entry); break;
        case PropertiesDialog::Line: EditLineProperties(entry); break;
        case PropertiesDialog::Arc: EditArcProperties(entry); break;
    }
}

void ShowPropertiesOfPopupItem() {
    // Acts only while the editor is idle, and only for an entry still in use.
    if (Editor().UIIdle != kTrue) return;
    int32_t entry = Gesture().PopupEntry;
    if (!IsLayoutEntryInUse(entry)) return;
    // The outermost group stands in for the clicked item, so a click on an item inside a group
    // opens the group's form rather than the item's.
    entry = OutermostGroupOf(entry);
    switch (LayoutEntryAt(entry).Kind) {
        case ItemKind::Group: EditGroupProperties(entry); break;
        case ItemKind::BoardEdge:
            // A board edge whose OriginFlag is set opens no form.
            if (BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex).OriginFlag == 0) EditBoardEdgeProperties(entry);
            break;
        case ItemKind::Pad: EditPadProperties(entry); break;
        case ItemKind::Corner: EditCornerProperties(entry); break;
        case ItemKind::Trace: EditTraceProperties(entry); break;
        case ItemKind::Text: EditTextProperties(entry); break;
        case ItemKind::Rectangle: EditRectProperties(entry); break;
        case ItemKind::Line: EditLineProperties(entry); break;
        case ItemKind::Arc: EditArcProperties(entry); break;
        default: break;
    }
}
