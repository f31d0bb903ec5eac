// One-step undo of the schematic program: what each entry operation records and how the last
// command is replayed backwards. The list itself is the shared undo storage (layout_document/undo.h);
// the replay records into the emptied list, so a second Undo redoes what the first undid.
#pragma once

#include <cstdint>

namespace wiremill {

// Appends one step for the entry at the slot: op 1 added (after storing), 2 deleted and 3 changed
// (before; with a saved copy of the record), 4 links changed (before). Another op is an internal error.
void RecordUndoOperation(int32_t slot, int16_t op);
// Replays the last command backwards; -1 when a step was undone, 0 when the list was empty or the
// replay stopped at a step it cannot replay.
int16_t Undo();

}  // namespace wiremill
