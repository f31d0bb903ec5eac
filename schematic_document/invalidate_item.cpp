/*
 * Marks one entry for repainting by adding its stored screen bounds to the dirty rectangle.
 */
#include "schematic_document/invalidate_item.h"

#include "layout_document/dirty_rect.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

void InvalidateItem(int32_t slot) {
    AddDirtyRect(EntryAt(slot).Bounds);
}

}  // namespace wiremill
