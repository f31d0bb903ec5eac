// One-step undo. The undo list holds the steps of the last editing command; each step names one entry
// and what happened to it, and owns a saved copy of the record it had (a slot in the kind's own array
// that no entry names). The storage (UndoRecord, the list, InitUndoList, AppendUndoRecord,
// ClearUndoList) is shared with the schematic program, which frees saved copies through its own
// DeleteItem role. RecordUndoOperation and Undo are the layout program's; the entry-level operations
// are their only callers apart from the Undo command.
#pragma once

#include <cstdint>
#include <vector>

namespace UndoOp {
constexpr int16_t Added = 1;
constexpr int16_t Deleted = 2;
constexpr int16_t Changed = 3;
constexpr int16_t LinksChanged = 4;
}  // namespace UndoOp

struct UndoRecord {
    int16_t Op = 0;
    int32_t Entry = 0;
    int16_t Kind = 0;         // the entry's kind at the time of the step (0 for links changed)
    int32_t RecordIndex = 0;  // the entry's record index at the time of the step (0 for links changed)
    int32_t Parent = 0;       // the entry's links before the step
    int32_t NextMember = 0;
    int16_t Selected = 0;   // deleted and changed only; the replay does not use it
    int32_t SavedCopy = 0;  // deleted and changed: record index of the saved copy; 0 otherwise
};

struct UndoList {
    std::vector<UndoRecord> Records;  // 1-based: Records[1..Capacity]
    int32_t Capacity = 0;             // grows by 100
    int32_t NextSlot = 1;             // 1 means empty
};

// Shared storage.
const UndoList& TheUndoList();
void InitUndoList();
// Frees the saved copy of every deleted or changed step (DeleteItem role), then empties the list.
void ClearUndoList();
void AppendUndoRecord(const UndoRecord& record);
// Hands out the steps 1..NextSlot - 1 in order and empties the list without freeing the saved copies,
// which now belong to the caller: the start of a replay.
std::vector<UndoRecord> TakeUndoRecords();
// Appends the step of an op for an entry whose kind, record index, links and selected flag stand in
// `row` (its other fields are not read): op 1 added, 2 deleted and 3 changed (these two with a saved
// copy made by copyRecord), 4 links changed. Another op shows the internal-error box and appends
// nothing. Each program's RecordUndoOperation reads its own table and calls this.
void AppendUndoStep(int32_t entry, int16_t op, const UndoRecord& row, int32_t (*copyRecord)(int16_t, int32_t));

// The layout program's steps and replay.
// Appends one step for a row in use: op 1 after the row was added; 2, 3 and 4 before it is deleted,
// replaced or relinked.
void RecordUndoOperation(int32_t entry, int16_t op);
// Replays the list backwards through the entry-level operations, which record the inverse steps into
// the emptied list. -1 when it replayed; 0 when the list was empty or the replay stopped.
int16_t Undo();
