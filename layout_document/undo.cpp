/*
 * Records and replays the steps of one editing command. Steps are appended to a 1-based list, and
 * deleted and changed steps also carry a saved copy of the record made by copyRecord. Undo takes
 * the whole list, leaving it empty, and walks the steps from last to first through the entry-level
 * delete, insert, replace and relink operations; those operations record their own inverse steps
 * into the emptied list. Each saved copy is freed once its step is replayed. At the end the layout
 * is rescaled, the view invalidated and the selection list rebuilt.
 */
#include "layout_document/undo.h"

#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/group_chains.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "platform/message_box.h"

namespace {

// Number of slots added to the list each time it fills.
constexpr int32_t kGrowth = 100;

// The one list shared by every caller; slot 0 of Records is never used.
UndoList g_undo;

bool HoldsSavedCopy(const UndoRecord& step) {
    return step.Op == UndoOp::Deleted || step.Op == UndoOp::Changed;
}

// Covers the kinds in the two ranges Group..Trace and Text..Plane. Undo refuses a step whose kind
// lies outside them, unless it is a links change, which carries no kind.
bool IsReplayableKind(int16_t kind) {
    return (kind >= ItemKind::Group && kind <= ItemKind::Trace) ||
           (kind >= ItemKind::Text && kind <= ItemKind::Plane);
}

// Undoing an add deletes the entry again through its kind's delete operation; a kind without a
// case does nothing.
void DeleteAddedEntry(const UndoRecord& step) {
    switch (step.Kind) {
        case ItemKind::Group:
            DeleteGroup(step.Entry);
            return;
        case ItemKind::BoardEdge:
            DeleteBoardEdgeEntry(step.Entry);
            return;
        case ItemKind::Pad:
            DeletePad(step.Entry);
            return;
        case ItemKind::Corner:
            DeleteCorner(step.Entry);
            return;
        case ItemKind::Trace:
            DeleteTrace(step.Entry);
            return;
        case ItemKind::Text:
            DeleteText(step.Entry);
            return;
        case ItemKind::Rectangle:
            DeleteRect(step.Entry);
            return;
        case ItemKind::Line:
            DeleteLine(step.Entry);
            return;
        case ItemKind::Arc:
            DeleteArc(step.Entry);
            return;
        case ItemKind::Plane:
            DeletePlane(step.Entry);
            return;
    }
}

// Puts a deleted item back at its own entry, unselected, from the saved copy. The record is passed by
// value, so the insert's store cannot read from a slot that its own growth moved.
void InsertDeletedEntry(const UndoRecord& step) {
    const int32_t e = step.Entry;
    const int32_t s = step.SavedCopy;
    switch (step.Kind) {
        case ItemKind::Group:
            InsertGroupAt(GroupRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::BoardEdge:
            InsertBoardEdgeAt(BoardEdgeRecordAt(s), e, kTrue);
            return;
        case ItemKind::Pad:
            InsertPadAt(PadRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Corner:
            InsertCornerAt(CornerRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Trace:
            InsertTraceAt(TraceRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Text:
            InsertTextAt(TextRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Rectangle:
            InsertRectAt(RectRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Line:
            InsertLineAt(LineRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Arc:
            InsertArcAt(ArcRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
        case ItemKind::Plane:
            InsertPlaneAt(PlaneRecordAt(s), e, step.Parent, step.NextMember, kTrue);
            return;
    }
}

// Writes the saved copy back over the entry through the kind's Replace operation.
void RestoreChangedEntry(const UndoRecord& step) {
    const int32_t e = step.Entry;
    const int32_t s = step.SavedCopy;
    switch (step.Kind) {
        case ItemKind::Group:
            ReplaceGroup(e, GroupRecordAt(s));
            return;
        case ItemKind::BoardEdge:
            ReplaceBoardEdge(e, BoardEdgeRecordAt(s));
            return;
        case ItemKind::Pad:
            ReplacePad(e, PadRecordAt(s));
            return;
        case ItemKind::Corner:
            ReplaceCorner(e, CornerRecordAt(s));
            return;
        case ItemKind::Trace:
            ReplaceTrace(e, TraceRecordAt(s));
            return;
        case ItemKind::Text:
            ReplaceText(e, TextRecordAt(s));
            return;
        case ItemKind::Rectangle:
            ReplaceRect(e, RectRecordAt(s));
            return;
        case ItemKind::Line:
            ReplaceLine(e, LineRecordAt(s));
            return;
        case ItemKind::Arc:
            ReplaceArc(e, ArcRecordAt(s));
            return;
        case ItemKind::Plane:
            ReplacePlane(e, PlaneRecordAt(s));
            return;
    }
}

}  // namespace

const UndoList& TheUndoList() {
    return g_undo;
}

void InitUndoList() {
    g_undo.Records.clear();
    g_undo.Capacity = 0;
    g_undo.NextSlot = 1;
}

// Saved copies are freed through the CallDeleteItem role, so each program frees them from its own
// arrays. Records and Capacity are kept for reuse; only NextSlot is reset.
void ClearUndoList() {
    for (int32_t i = 1; i < g_undo.NextSlot; ++i) {
        const UndoRecord& step = g_undo.Records[i];
        if (HoldsSavedCopy(step)) CallDeleteItem(step.Kind, step.SavedCopy);
    }
    g_undo.NextSlot = 1;
}

void AppendUndoRecord(const UndoRecord& record) {
    // Growth keeps one extra element for the unused slot 0. The first append raises Capacity from
    // 0 to 100 and sizes Records to 101; the 101st append raises it to 200.
    if (g_undo.NextSlot > g_undo.Capacity) {
        g_undo.Capacity += kGrowth;
        g_undo.Records.resize(static_cast<size_t>(g_undo.Capacity) + 1);
    }
    g_undo.Records[g_undo.NextSlot] = record;
    g_undo.NextSlot += 1;
}

std::vector<UndoRecord> TakeUndoRecords() {
    std::vector<UndoRecord> steps;
    // NextSlot - 1 is the number of steps, 0 for an empty list. Records[1] becomes steps[0], so
    // the order is kept.
    steps.reserve(static_cast<size_t>(g_undo.NextSlot - 1));
    for (int32_t i = 1; i < g_undo.NextSlot; ++i) steps.push_back(g_undo.Records[i]);
    g_undo.NextSlot = 1;
    return steps;
}

void AppendUndoStep(int32_t entry, int16_t op, const UndoRecord& row, int32_t (*copyRecord)(int16_t, int32_t)) {
    UndoRecord step;
    step.Op = op;
    step.Entry = entry;
    // Links-changed steps keep only the old Parent and NextMember; Kind, RecordIndex and SavedCopy
    // stay 0.
    switch (op) {
        case UndoOp::Added:
            step.Kind = row.Kind;
            step.RecordIndex = row.RecordIndex;
            step.Parent = row.Parent;
            step.NextMember = row.NextMember;
            break;
        case UndoOp::Deleted:
        case UndoOp::Changed:
            step.Kind = row.Kind;
            step.RecordIndex = row.RecordIndex;
            step.Parent = row.Parent;
            step.NextMember = row.NextMember;
            step.Selected = row.Selected;
            // The copy is made before the caller deletes or replaces the row, so it holds the
            // record as it was.
            step.SavedCopy = copyRecord(row.Kind, row.RecordIndex);
            break;
        case UndoOp::LinksChanged:
            step.Parent = row.Parent;
            step.NextMember = row.NextMember;
            break;
        default:
            // The step is dropped, so the list holds only ops 1 to 4.
            platform::ShowInternalError("Invalid case in RecordUndoOperation()");
            return;
    }
    AppendUndoRecord(step);
}

void RecordUndoOperation(int32_t entry, int16_t op) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    // The aggregate's last field, SavedCopy, is 0; AppendUndoStep fills it through CopyItem for
    // deleted and changed steps.
    AppendUndoStep(entry, op, UndoRecord{op, entry, row.Kind, row.RecordIndex, row.Parent, row.NextMember, row.Selected, 0},
                   &CopyItem);
}

int16_t Undo() {
    // An empty list is not replayed and nothing is repainted.
    if (g_undo.NextSlot == 1) return 0;
    // From here the list is empty and collects the inverse steps that the replay records.
    const std::vector<UndoRecord> steps = TakeUndoRecords();
    // The deletions of the replay take their entries out of group chains through the member index.
    const MemberIndexScope members;
    // The test k-- > 0 visits k = size - 1 down to 0, undoing the last change first.
    for (size_t k = steps.size(); k-- > 0;) {
        const UndoRecord& step = steps[k];
        const bool kindOk = step.Op == UndoOp::LinksChanged || IsReplayableKind(step.Kind);
        // The op must be 1 to 4, and any op other than a links change must name a replayable kind.
        if (step.Op < UndoOp::Added || step.Op > UndoOp::LinksChanged || !kindOk) {
            platform::ShowInternalError("Invalid case in Undo()");
            // The steps not replayed are dropped with the list; their saved copies would otherwise
            // stay in the record arrays for the rest of the run.
            for (size_t j = 0; j < k; ++j) {
                if (HoldsSavedCopy(steps[j]) && IsReplayableKind(steps[j].Kind)) {
                    DeleteItem(steps[j].Kind, steps[j].SavedCopy);
                }
            }
            return 0;
        }
        switch (step.Op) {
            case UndoOp::Added:
                DeleteAddedEntry(step);
                break;
            case UndoOp::Deleted:
                // The insert comes first because it reads the record from the saved copy; the copy
                // is freed only after that.
                InsertDeletedEntry(step);
                DeleteItem(step.Kind, step.SavedCopy);
                break;
            case UndoOp::Changed:
                RestoreChangedEntry(step);
                DeleteItem(step.Kind, step.SavedCopy);
                break;
            case UndoOp::LinksChanged:
                // Only the links are restored; the entry's record is not touched.
                SetItemGroupLinks(step.Entry, step.Parent, step.NextMember);
                break;
        }
    }
    // Inserted groups, markers, traces, lines and arcs have no rectangles yet.
    ScaleItemsInLayout();
    InvalidateWholeView();
    // Rebuilt after all entries are back, since the replay adds and removes entries.
    RebuildSelectionList();
    CallRepaintDirtyRect();
    return kTrue;
}
