/*
 * Implements the entry-level edits as thin per-kind wrappers over three shared routines:
 * AddStoredRecord takes the first free row, InsertStoredRecord writes a row at an entry the caller
 * chose, and ReplaceStoredRecord swaps a stored record's contents. Each wrapper first stores the
 * record in its kind's array through that kind's Add function, and the shared routine then builds
 * the layout row, computing its screen rectangles through KindScreenRects. A replacement records
 * its undo step before the record is written, and both the old and the new repaint rectangles are
 * marked dirty. The rescale and trace-update routines walk the table from entry 1 up to the
 * highest entry in use.
 */
#include "layout_document/edit_operations.h"

#include <utility>

#include "layout_document/dirty_rect.h"
#include "layout_document/group_chains.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"

namespace {

// The kind's screen-rectangle routine for a stored record; it also refreshes the record's cached
// canvas point. Works before the record has a row (the add family computes the row from it).
void KindScreenRects(int16_t kind, int32_t recordIndex, Rect* itemRect, Rect* repaintRect) {
    // Each kind's routine is given the record index, not the entry index, and writes both
    // rectangles.
    switch (kind) {
        case ItemKind::Group:
            GetGroupLabelScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::BoardEdge:
            GetBoardEdgeScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Pad:
            GetPadScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Corner:
            GetCornerScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Trace:
            GetTraceScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Text:
            GetTextScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Rectangle:
            GetRectScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Line:
            GetLineScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Arc:
            GetArcScreenRect(recordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Plane:
            GetPlaneScreenRect(recordIndex, itemRect, repaintRect);
            return;
        // Free rows and any other kind value get all-zero rectangles, so the caller's rectangles
        // never keep stale values.
        default:
            *itemRect = {};
            *repaintRect = {};
    }
}

// Recomputes a row's rectangles in place from its current kind and record index; the record itself
// is left as it is.
void RefreshRowRects(int32_t entry) {
    LayoutEntry& row = MutableLayoutEntry(entry);
    KindScreenRects(row.Kind, row.RecordIndex, &row.ItemRect, &row.RepaintRect);
}

// The row gets its rectangles before it is added, so the table receives a complete row at once;
// select is tested as nonzero, so any nonzero value selects.
int32_t AddStoredRecord(int16_t kind, int32_t recordIndex, int16_t select) {
    LayoutEntry row;
    row.Kind = kind;
    row.RecordIndex = recordIndex;
    KindScreenRects(kind, recordIndex, &row.ItemRect, &row.RepaintRect);
    const int32_t entry = AddLayoutEntry(row);
    // Selected before its step is recorded, as a group made from a selection is.
    if (select != 0) AddEntryToSelection(entry);
    RecordUndoOperation(entry, UndoOp::Added);
    // The area is read back from the stored row and only marked for repaint; nothing is drawn
    // here.
    AddDirtyRect(LayoutEntryAt(entry).RepaintRect);
    return entry;
}

// Unlike AddStoredRecord, the caller picks the entry and sets parent and next member; the
// selection is not touched.
void InsertStoredRecord(int16_t kind, int32_t recordIndex, bool computeRects, int32_t entry, int32_t parent,
                        int32_t nextMember, int16_t recordUndo) {
    LayoutEntry row;
    row.Kind = kind;
    row.RecordIndex = recordIndex;
    // When computeRects is false the row keeps its default rectangles until a later rescale fills
    // them.
    if (computeRects) KindScreenRects(kind, recordIndex, &row.ItemRect, &row.RepaintRect);
    row.Parent = parent;
    row.NextMember = nextMember;
    SetLayoutEntryAt(row, entry);
    // The group chains are told of the new next member only after the row holds it.
    NoteNextMemberLink(entry, nextMember);
    if (recordUndo != 0) RecordUndoOperation(entry, UndoOp::Added);
}

// The record is written only after the undo step has copied the old one; the copy may grow the
// kind's array, so the slot is looked up afresh.
template <class R>
void ReplaceStoredRecord(int16_t kind, int32_t entry, R record, R& (*recordAt)(int32_t)) {
    // Because a mismatched kind returns first, the call marks nothing dirty and records no undo
    // step.
    if (LayoutEntryAt(entry).Kind != kind) return;  // a row of another kind names another array
    // Marks the old area first: once the record changes, the row's rectangle describes the new
    // position.
    AddDirtyRect(LayoutEntryAt(entry).RepaintRect);
    RecordUndoOperation(entry, UndoOp::Changed);
    const int32_t recordIndex = LayoutEntryAt(entry).RecordIndex;
    // recordAt returns a reference into the kind's array, so this assignment overwrites the stored
    // record in place.
    recordAt(recordIndex) = std::move(record);
    // Recomputing from the new record and then marking the new area lets both the vacated pixels
    // and the newly covered pixels repaint.
    RefreshRowRects(entry);
    AddDirtyRect(LayoutEntryAt(entry).RepaintRect);
    Document().Modified = kTrue;
}

// Entry 0 means no marker; any other entry qualifies only if its row is a board edge.
bool IsMarkerEntry(int32_t entry) {
    return entry != 0 && LayoutEntryAt(entry).Kind == ItemKind::BoardEdge;
}

}  // namespace

// Only groups can be selected when added; every other kind passes kFalse and starts unselected.
int32_t AddGroupToLayout(GroupRecord record, int16_t select) {
    return AddStoredRecord(ItemKind::Group, AddGroup(record), select);
}
int32_t AddBoardEdgeToLayout(BoardEdgeRecord record) {
    return AddStoredRecord(ItemKind::BoardEdge, AddBoardEdge(record), kFalse);
}
int32_t AddPadToLayout(PadRecord record) {
    return AddStoredRecord(ItemKind::Pad, AddPad(record), kFalse);
}
int32_t AddCornerToLayout(CornerRecord record) {
    return AddStoredRecord(ItemKind::Corner, AddCorner(record), kFalse);
}
int32_t AddTraceToLayout(TraceRecord record) {
    return AddStoredRecord(ItemKind::Trace, AddTrace(record), kFalse);
}
int32_t AddTextToLayout(TextRecord record) {
    return AddStoredRecord(ItemKind::Text, AddText(record), kFalse);
}
int32_t AddRectToLayout(RectRecord record) {
    return AddStoredRecord(ItemKind::Rectangle, AddRect(record), kFalse);
}
int32_t AddLineToLayout(LineRecord record) {
    return AddStoredRecord(ItemKind::Line, AddLine(record), kFalse);
}
int32_t AddArcToLayout(ArcRecord record) {
    return AddStoredRecord(ItemKind::Arc, AddArc(record), kFalse);
}
int32_t AddPlaneToLayout(PlaneRecord record) {
    return AddStoredRecord(ItemKind::Plane, AddPlane(record), kFalse);
}

// Groups, markers, traces, lines and arcs depend on other entries that an undo may not have put back
// yet; their rectangles come from the rescale that ends the replay.
void InsertGroupAt(GroupRecord record, int32_t entry, int32_t parent, int32_t nextMember,
                   int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Group, AddGroup(record), false, entry, parent, nextMember, recordUndo);
}
void InsertBoardEdgeAt(BoardEdgeRecord record, int32_t entry, int16_t recordUndo) {
    // Markers take no group links: parent and next member are both written as 0.
    InsertStoredRecord(ItemKind::BoardEdge, AddBoardEdge(record), false, entry, 0, 0, recordUndo);
}
void InsertPadAt(PadRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    // Pads, corners, texts, rectangles and planes are not among the deferred kinds, so their
    // rectangles are computed at once.
    InsertStoredRecord(ItemKind::Pad, AddPad(record), true, entry, parent, nextMember, recordUndo);
}
void InsertCornerAt(CornerRecord record, int32_t entry, int32_t parent, int32_t nextMember,
                    int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Corner, AddCorner(record), true, entry, parent, nextMember, recordUndo);
}
void InsertTraceAt(TraceRecord record, int32_t entry, int32_t parent, int32_t nextMember,
                   int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Trace, AddTrace(record), false, entry, parent, nextMember, recordUndo);
}
void InsertTextAt(TextRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Text, AddText(record), true, entry, parent, nextMember, recordUndo);
}
void InsertRectAt(RectRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Rectangle, AddRect(record), true, entry, parent, nextMember, recordUndo);
}
void InsertLineAt(LineRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Line, AddLine(record), false, entry, parent, nextMember, recordUndo);
}
void InsertArcAt(ArcRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Arc, AddArc(record), false, entry, parent, nextMember, recordUndo);
}
void InsertPlaneAt(PlaneRecord record, int32_t entry, int32_t parent, int32_t nextMember,
                   int16_t recordUndo) {
    InsertStoredRecord(ItemKind::Plane, AddPlane(record), true, entry, parent, nextMember, recordUndo);
}

// Each Replace passes its kind and that kind's record accessor; a row of another kind makes the
// call do nothing.
void ReplaceGroup(int32_t entry, GroupRecord record) {
    ReplaceStoredRecord(ItemKind::Group, entry, std::move(record), &GroupRecordAt);
}
void ReplacePad(int32_t entry, PadRecord record) {
    ReplaceStoredRecord(ItemKind::Pad, entry, std::move(record), &PadRecordAt);
}
void ReplaceCorner(int32_t entry, CornerRecord record) {
    ReplaceStoredRecord(ItemKind::Corner, entry, std::move(record), &CornerRecordAt);
}
void ReplaceTrace(int32_t entry, TraceRecord record) {
    ReplaceStoredRecord(ItemKind::Trace, entry, std::move(record), &TraceRecordAt);
}
void ReplaceText(int32_t entry, TextRecord record) {
    ReplaceStoredRecord(ItemKind::Text, entry, std::move(record), &TextRecordAt);
}
void ReplaceRect(int32_t entry, RectRecord record) {
    ReplaceStoredRecord(ItemKind::Rectangle, entry, std::move(record), &RectRecordAt);
}
void ReplaceLine(int32_t entry, LineRecord record) {
    ReplaceStoredRecord(ItemKind::Line, entry, std::move(record), &LineRecordAt);
}
void ReplaceArc(int32_t entry, ArcRecord record) {
    ReplaceStoredRecord(ItemKind::Arc, entry, std::move(record), &ArcRecordAt);
}
void ReplacePlane(int32_t entry, PlaneRecord record) {
    ReplaceStoredRecord(ItemKind::Plane, entry, std::move(record), &PlaneRecordAt);
}

// A marker draws the segment to its next marker, so the previous marker's segment ends here and moves
// with it. The previous marker is the one the new record names.
void ReplaceBoardEdge(int32_t entry, BoardEdgeRecord record) {
    // This is the same kind check as ReplaceStoredRecord's: a row of another kind leaves
    // everything unchanged.
    if (LayoutEntryAt(entry).Kind != ItemKind::BoardEdge) return;
    // A Previous of 0, or one naming a row that is not a board edge, is ignored and only this
    // marker is refreshed; for example, Previous = 12 with row 12 a pad gives previous = 0.
    const int32_t previous = IsMarkerEntry(record.Previous) ? record.Previous : 0;
    AddDirtyRect(LayoutEntryAt(entry).RepaintRect);
    if (previous != 0) AddDirtyRect(LayoutEntryAt(previous).RepaintRect);
    // The old record is kept by the undo step before the assignment below overwrites it.
    RecordUndoOperation(entry, UndoOp::Changed);
    BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex) = record;
    RefreshRowRects(entry);
    // The previous marker is recomputed only after this record is written, because its segment
    // ends at this marker's new position.
    if (previous != 0) RefreshRowRects(previous);
    AddDirtyRect(LayoutEntryAt(entry).RepaintRect);
    if (previous != 0) AddDirtyRect(LayoutEntryAt(previous).RepaintRect);
    Document().Modified = kTrue;
}

// The old links are recorded before they are overwritten so that undo can restore them; the kind,
// record and rectangles stay as they are.
void SetItemGroupLinks(int32_t entry, int32_t parent, int32_t nextMember) {
    RecordUndoOperation(entry, UndoOp::LinksChanged);
    LayoutEntry& row = MutableLayoutEntry(entry);
    row.Parent = parent;
    row.NextMember = nextMember;
    // Reports the new next member in the same way InsertStoredRecord does.
    NoteNextMemberLink(entry, nextMember);
    Document().Modified = kTrue;
}

void ScaleItemsInLayout() {
    const int32_t highest = LayoutHighestUsed();
    // Entries start at 1, so index 0 is never visited.
    for (int32_t i = 1; i <= highest; ++i) {
        switch (LayoutEntryAt(i).Kind) {
            // Free rows have nothing to refresh, and traces wait for the second pass below.
            case ItemKind::Free:
            case ItemKind::Trace:
                break;
            case ItemKind::Group:
            case ItemKind::BoardEdge:
            case ItemKind::Pad:
            case ItemKind::Corner:
            case ItemKind::Text:
            case ItemKind::Rectangle:
            case ItemKind::Line:
            case ItemKind::Arc:
            case ItemKind::Plane:
                RefreshRowRects(i);
                break;
            default:
                // Any other kind value reports an internal error, and the walk then goes on with
                // the next entry.
                platform::ShowInternalError("Invalid value in ScaleItemsInLayout()");
        }
    }
    // Traces last: their rectangles come from the end nodes' canvas points refreshed above.
    for (int32_t i = 1; i <= highest; ++i) {
        if (LayoutEntryAt(i).Kind == ItemKind::Trace) RefreshRowRects(i);
    }
}

// Each matching trace is invalidated before and after its rectangles change, so both its old and
// new areas repaint.
void UpdateTracesAtNode(int32_t node) {
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::Trace) continue;
        const TraceRecord& trace = TraceRecordAt(row.RecordIndex);
        // A trace with both ends on the node matches once, since one test covers both ends.
        if (trace.End1 != node && trace.End2 != node) continue;
        InvalidateItem(i);
        RefreshRowRects(i);
        InvalidateItem(i);
    }
}

// A flag per entry is built first, so each trace end is checked in constant time instead of
// against the whole node list.
void UpdateTracesAtNodes(const std::vector<int32_t>& nodes) {
    const int32_t highest = LayoutHighestUsed();
    // Holds one flag per entry with index 0 unused: for highest = 5 the vector has 6 slots.
    std::vector<char> moved(static_cast<size_t>(highest) + 1, 0);
    for (int32_t node : nodes) {
        // Nodes outside 1..highest are dropped, and a duplicate only sets the same flag again.
        if (node >= 1 && node <= highest) moved[static_cast<size_t>(node)] = 1;
    }
    auto isMoved = [&](int32_t node) {
        // The bounds test also covers trace ends that are 0 or lie beyond the table.
        return node >= 1 && node <= highest && moved[static_cast<size_t>(node)] != 0;
    };
    for (int32_t i = 1; i <= highest; ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::Trace) continue;
        const TraceRecord& trace = TraceRecordAt(row.RecordIndex);
        if (!isMoved(trace.End1) && !isMoved(trace.End2)) continue;
        InvalidateItem(i);
        RefreshRowRects(i);
        InvalidateItem(i);
    }
}
