/*
 * Records undo steps for single entries and replays the last command backwards.
 * RecordUndoOperation takes a snapshot of a row's kind, record index, group links and selected
 * flag, and hands it with CopyItem to the shared undo storage. Undo takes every stored step, walks
 * them newest first and sends each one by its op to a per-kind helper. An added entry is deleted,
 * a deleted one is re-inserted and a changed one is replaced from its saved copy; only links are
 * rewritten for a links step. When all steps have run, the items are rescaled, the whole view is
 * invalidated, the selection list is rebuilt and the dirty area is repainted.
 */
#include "schematic_document/schematic_undo.h"

#include "layout_document/dirty_rect.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"

namespace wiremill {

namespace {

// Accepts kinds 1 to 9, from Group to Arc; Free (0) and any other value fail.
bool IsItemKind(int16_t kind) {
    return kind >= SchematicItemKind::Group && kind <= SchematicItemKind::Arc;
}

// Undoing an add deletes the entry at its recorded slot with that kind's own delete procedure; no
// saved copy is involved.
void DeleteAddedEntry(const UndoRecord& step) {
    switch (step.Kind) {
        case SchematicItemKind::Group:
            DeleteGroup(step.Entry);
            break;
        case SchematicItemKind::PageEdge:
            DeleteBoardEdgeEntry(step.Entry);
            break;
        case SchematicItemKind::Pin:
            DeletePad(step.Entry);
            break;
        case SchematicItemKind::WireCorner:
            DeleteCorner(step.Entry);
            break;
        case SchematicItemKind::Wire:
            DeleteTrace(step.Entry);
            break;
        case SchematicItemKind::Text:
            DeleteText(step.Entry);
            break;
        case SchematicItemKind::Rectangle:
            DeleteRect(step.Entry);
            break;
        case SchematicItemKind::Line:
            DeleteLine(step.Entry);
            break;
        case SchematicItemKind::Arc:
            DeleteArc(step.Entry);
            break;
    }
}

// Records are handed over by value, so the insert's own store cannot read from a slot its growth moved.
void InsertDeletedEntry(const UndoRecord& step) {
    const int32_t e = step.Entry;
    const int32_t s = step.SavedCopy;
    const int32_t p = step.Parent;
    const int32_t n = step.NextMember;
    switch (step.Kind) {
        case SchematicItemKind::Group:
            InsertGroupAt(GroupRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::PageEdge:
            // A page edge is put back without parent and next-member links, unlike every other
            // kind.
            InsertBoardEdgeAt(BoardEdgeRecordAt(s), e, kTrue);
            break;
        case SchematicItemKind::Pin:
            InsertPadAt(PadRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::WireCorner:
            InsertCornerAt(CornerRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::Wire:
            InsertTraceAt(TraceRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::Text:
            InsertTextAt(TextRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::Rectangle:
            InsertRectAt(RectRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::Line:
            InsertLineAt(LineRecordAt(s), e, p, n, kTrue);
            break;
        case SchematicItemKind::Arc:
            InsertArcAt(ArcRecordAt(s), e, p, n, kTrue);
            break;
    }
}

// Replaces the record in place at the same slot from the saved copy, so the wires and groups that
// name this slot stay valid.
void RestoreChangedEntry(const UndoRecord& step) {
    const int32_t e = step.Entry;
    const int32_t s = step.SavedCopy;
    switch (step.Kind) {
        case SchematicItemKind::Group:
            ReplaceGroup(e, GroupRecordAt(s));
            break;
        case SchematicItemKind::PageEdge:
            ReplaceBoardEdge(e, BoardEdgeRecordAt(s));
            break;
        case SchematicItemKind::Pin:
            ReplacePad(e, PadRecordAt(s));
            break;
        case SchematicItemKind::WireCorner:
            ReplaceCorner(e, CornerRecordAt(s));
            break;
        case SchematicItemKind::Wire:
            ReplaceTrace(e, TraceRecordAt(s));
            break;
        case SchematicItemKind::Text:
            ReplaceText(e, TextRecordAt(s));
            break;
        case SchematicItemKind::Rectangle:
            ReplaceRect(e, RectRecordAt(s));
            break;
        case SchematicItemKind::Line:
            ReplaceLine(e, LineRecordAt(s));
            break;
        case SchematicItemKind::Arc:
            ReplaceArc(e, ArcRecordAt(s));
            break;
    }
}

}  // namespace

void RecordUndoOperation(int32_t slot, int16_t op) {
    // A free or out-of-range slot reads as a free row, so the step records kind 0. Undo reports
    // such a step as an internal error unless its op is the links-changed one.
    const SchematicEntry& row = EntryAt(slot);
    AppendUndoStep(slot, op, UndoRecord{op, slot, row.Kind, row.RecordIndex, row.Parent, row.NextMember, row.Selected, 0},
                   &CopyItem);
}

int16_t Undo() {
    // Undo slots start at 1, so a NextSlot of 1 or less means there are no steps.
    if (TheUndoList().NextSlot <= 1) return kFalse;
    // Taking the records empties the list, so the entry operations called during the replay record
    // into a fresh list.
    const std::vector<UndoRecord> steps = TakeUndoRecords();
    // Newest first. For example, if an entry was added and then changed, the change is restored
    // before the add is undone by deleting the entry.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const UndoRecord& step = *it;
        const bool knownOp = step.Op >= UndoOp::Added && step.Op <= UndoOp::LinksChanged;
        // A links step restores only parent and next-member links, so it needs no item kind. On a
        // bad step, the steps already replayed stay replayed and the closing rescale and repaint
        // do not run.
        if (!knownOp || (step.Op != UndoOp::LinksChanged && !IsItemKind(step.Kind))) {
            platform::ShowInternalError("Invalid case in Undo()");
            return kFalse;
        }
        switch (step.Op) {
            case UndoOp::Added:
                DeleteAddedEntry(step);
                break;
            case UndoOp::Deleted:
                InsertDeletedEntry(step);
                // The saved copy's record has been handed into the re-inserted entry by value, so
                // the copy itself is freed here.
                DeleteItem(step.Kind, step.SavedCopy);
                break;
            case UndoOp::Changed:
                RestoreChangedEntry(step);
                DeleteItem(step.Kind, step.SavedCopy);
                break;
            case UndoOp::LinksChanged:
                SetItemGroupLinks(step.Entry, step.Parent, step.NextMember);
                break;
        }
    }
    // The rescale, view invalidation, selection rebuild and repaint run once, after every row is
    // back in place.
    CallScaleItemsInLayout();
    InvalidateWholeView();
    RebuildSelectionList();
    CallRepaintDirtyRect();
    return kTrue;
}

}  // namespace wiremill
