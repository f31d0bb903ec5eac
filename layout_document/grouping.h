// Making a group of the selected top-level items and dissolving the one selected group. Owns no state;
// the links change through the entry-level operations inside the caller's undo step. Called by the
// Edit, Component and Overlay commands and by the expansion of legacy components.
#pragma once

#include <cstdint>

// A group of groupKind over the selected items without a parent (edge markers and legacy components
// left out), chained in selection order. entry 0 adds a new, selected group entry; another value
// stores the group at that entry (free, or reserved without a record), unselected and without an undo
// step of its own. Returns the group's entry, 0 when nothing could be grouped or the entry holds an
// item.
int32_t GroupSelectedItems(int16_t groupKind, int32_t entry);
// Deletes the selected top-level group and unlinks its direct members, which stay selected; a nested
// group stays whole.
void UngroupSelectedGroup();
