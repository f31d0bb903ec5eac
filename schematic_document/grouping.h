// Making a group of a given kind around the selected top-level items and dissolving the one selected
// group. Owns no state; every change goes through the entry operations inside the caller's undo step.
#pragma once

#include <cstdint>

namespace wiremill {

// A group of groupKind (SchematicGroupKind) over the selected entries without a parent (page-border
// vertices left out), chained in selection order, with its labels at the right edge of the selection
// 50 mils below and above its centre. The new group is selected. Returns its slot, 0 when no top-level
// item is selected.
int32_t GroupSelectedItems(int16_t groupKind);
// Deletes the single selected top-level group; its direct members become top-level and stay selected.
void UngroupSelectedGroup();

}  // namespace wiremill
