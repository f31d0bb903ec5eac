/*
 * Makes every change to the live sheet's entry table on behalf of the add, insert, replace and
 * link commands, through a few shared helpers. New items go through AddEntryFor, which stores the
 * record, makes its entry and records an "added" step. Undo's reinsertion goes through
 * InsertEntryFor at a fixed slot. Record edits go through ReplaceRecord, which wraps the copy
 * between BeginReplace and EndReplace so the old and new screen areas are both dirtied and the
 * undo step holds the record as it was before the copy.
 */
#include "schematic_document/entry_operations.h"

#include "layout_document/dirty_rect.h"
#include "layout_document/undo.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"

namespace wiremill {

namespace {

// The bounds are computed from the stored record before the entry is added, so the row holds them
// from the start. The entry is added to the selection before its "added" step is recorded, and the
// new area is dirtied last.
int32_t AddEntryFor(int16_t kind, int32_t recordIndex, int16_t selectIt) {
    SchematicEntry entry;
    entry.Kind = kind;
    entry.RecordIndex = recordIndex;
    entry.Bounds = GetItemScreenRect(kind, recordIndex);
    const int32_t slot = AddLayoutEntry(entry);
    if (selectIt) AddEntryToSelection(slot);
    RecordUndoOperation(slot, UndoOp::Added);
    AddDirtyRect(entry.Bounds);
    return slot;
}

// The entry goes to the exact slot it had, so every link naming that slot is valid again, and its
// group links are restored with it. No bounds, selection, dirty area or modified flag are set
// here; when recordUndo is 0 no step is recorded either.
void InsertEntryFor(int16_t kind, int32_t recordIndex, int32_t slot, int32_t parent, int32_t nextMember,
                    int16_t recordUndo) {
    SchematicEntry entry;
    entry.Kind = kind;
    entry.RecordIndex = recordIndex;
    entry.Parent = parent;
    entry.NextMember = nextMember;
    SetLayoutEntryAt(entry, slot);
    if (recordUndo) RecordUndoOperation(slot, UndoOp::Added);
}

// The steps around copying the record: old bounds and the undo step before, fresh bounds after.
void BeginReplace(int32_t slot) {
    AddDirtyRect(EntryAt(slot).Bounds);
    RecordUndoOperation(slot, UndoOp::Changed);
}

// Dirtying the refreshed bounds after the old ones from BeginReplace repaints both where the item
// was and where it now is.
void EndReplace(int32_t slot) {
    AddDirtyRect(RefreshEntryBounds(slot));
    SchematicDocument().Modified = kTrue;
}

// store is one of the record-at functions; it returns the record at the entry's index by
// reference, so the copy lands in place and the record index, and every link to the entry, stays
// the same.
template <class R, class Store>
void ReplaceRecord(int32_t slot, const R& record, Store store) {
    BeginReplace(slot);
    store(EntryAt(slot).RecordIndex) = record;
    EndReplace(slot);
}

}  // namespace

// Goes through MutableEntry so the new bounds are written into the table row itself, and returns
// them for the caller's dirty rectangle.
gdi::Rect RefreshEntryBounds(int32_t slot) {
    SchematicEntry& row = MutableEntry(slot);
    row.Bounds = GetItemScreenRect(row.Kind, row.RecordIndex);
    return row.Bounds;
}

// Only a new group can be selected as it is added; every other kind passes kFalse.
int32_t AddGroupToLayout(const SchematicGroupRecord& record, int16_t selectIt) {
    return AddEntryFor(SchematicItemKind::Group, AddGroup(record), selectIt);
}
int32_t AddBoardEdgeToLayout(const BoardEdgeRecord& record) {
    return AddEntryFor(SchematicItemKind::PageEdge, AddBoardEdge(record), kFalse);
}
int32_t AddPadToLayout(const PinRecord& record) {
    return AddEntryFor(SchematicItemKind::Pin, AddPad(record), kFalse);
}
int32_t AddCornerToLayout(const WireCornerRecord& record) {
    return AddEntryFor(SchematicItemKind::WireCorner, AddCorner(record), kFalse);
}
int32_t AddTraceToLayout(const WireRecord& record) {
    return AddEntryFor(SchematicItemKind::Wire, AddTrace(record), kFalse);
}
int32_t AddTextToLayout(const SchematicTextRecord& record) {
    return AddEntryFor(SchematicItemKind::Text, AddText(record), kFalse);
}
int32_t AddRectToLayout(const SchematicRectRecord& record) {
    return AddEntryFor(SchematicItemKind::Rectangle, AddRect(record), kFalse);
}
int32_t AddLineToLayout(const SchematicLineRecord& record) {
    return AddEntryFor(SchematicItemKind::Line, AddLine(record), kFalse);
}
int32_t AddArcToLayout(const SchematicArcRecord& record) {
    return AddEntryFor(SchematicItemKind::Arc, AddArc(record), kFalse);
}

void InsertGroupAt(SchematicGroupRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Group, AddGroup(std::move(record)), slot, parent, nextMember, recordUndo);
}
// Vertices belong to no group, so their parent and next member are always 0.
void InsertBoardEdgeAt(BoardEdgeRecord record, int32_t slot, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::PageEdge, AddBoardEdge(record), slot, 0, 0, recordUndo);
}
void InsertPadAt(PinRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Pin, AddPad(std::move(record)), slot, parent, nextMember, recordUndo);
}
void InsertCornerAt(WireCornerRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::WireCorner, AddCorner(record), slot, parent, nextMember, recordUndo);
}
void InsertTraceAt(WireRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Wire, AddTrace(record), slot, parent, nextMember, recordUndo);
}
void InsertTextAt(SchematicTextRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Text, AddText(std::move(record)), slot, parent, nextMember, recordUndo);
}
void InsertRectAt(SchematicRectRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Rectangle, AddRect(record), slot, parent, nextMember, recordUndo);
}
void InsertLineAt(SchematicLineRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Line, AddLine(record), slot, parent, nextMember, recordUndo);
}
void InsertArcAt(SchematicArcRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo) {
    InsertEntryFor(SchematicItemKind::Arc, AddArc(record), slot, parent, nextMember, recordUndo);
}

void ReplaceGroup(int32_t slot, SchematicGroupRecord record) {
    ReplaceRecord(slot, record, GroupRecordAt);
}
void ReplacePad(int32_t slot, PinRecord record) {
    ReplaceRecord(slot, record, PadRecordAt);
}
void ReplaceCorner(int32_t slot, WireCornerRecord record) {
    ReplaceRecord(slot, record, CornerRecordAt);
}
void ReplaceTrace(int32_t slot, WireRecord record) {
    ReplaceRecord(slot, record, TraceRecordAt);
}
void ReplaceText(int32_t slot, SchematicTextRecord record) {
    ReplaceRecord(slot, record, TextRecordAt);
}
void ReplaceRect(int32_t slot, SchematicRectRecord record) {
    ReplaceRecord(slot, record, RectRecordAt);
}
void ReplaceLine(int32_t slot, SchematicLineRecord record) {
    ReplaceRecord(slot, record, LineRecordAt);
}
void ReplaceArc(int32_t slot, SchematicArcRecord record) {
    ReplaceRecord(slot, record, ArcRecordAt);
}

// The previous vertex's side ends at this vertex, so its area changes too. Its old bounds are
// dirtied before the copy and its refreshed ones after, beside this vertex's own. The previous is
// read from the new record; 0 skips it.
void ReplaceBoardEdge(int32_t slot, BoardEdgeRecord record) {
    const int32_t previous = record.Previous;
    if (previous != 0) AddDirtyRect(EntryAt(previous).Bounds);
    BeginReplace(slot);
    BoardEdgeRecordAt(EntryAt(slot).RecordIndex) = record;
    if (previous != 0) AddDirtyRect(RefreshEntryBounds(previous));
    EndReplace(slot);
}

// The step is recorded before the links change, so it holds the old ones. No dirty area is added,
// since the bounds stay the same.
void SetItemGroupLinks(int32_t slot, int32_t parent, int32_t nextMember) {
    RecordUndoOperation(slot, UndoOp::LinksChanged);
    SchematicEntry& row = MutableEntry(slot);
    row.Parent = parent;
    row.NextMember = nextMember;
    SchematicDocument().Modified = kTrue;
}

}  // namespace wiremill
