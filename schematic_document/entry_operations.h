// The entry-level operations that change the live sheet: per kind, adding an item, putting one back at
// a given slot (undo), and replacing an item's record; and setting an entry's group links. Each keeps
// the table's bookkeeping, records one undo step, sets the modified flag and adds the changed screen
// area to the dirty rectangle, so that a command ends with a single repaint.
#pragma once

#include <cstdint>

#include "layout_document/item_board_edge.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"

namespace wiremill {

// Each stores a copy of the record and an entry for it; returns the entry slot. A wire's end entries
// must exist already. selectIt adds the new group to the selection.
int32_t AddGroupToLayout(const SchematicGroupRecord& record, int16_t selectIt);
int32_t AddBoardEdgeToLayout(const BoardEdgeRecord& record);
int32_t AddPadToLayout(const PinRecord& record);
int32_t AddCornerToLayout(const WireCornerRecord& record);
int32_t AddTraceToLayout(const WireRecord& record);
int32_t AddTextToLayout(const SchematicTextRecord& record);
int32_t AddRectToLayout(const SchematicRectRecord& record);
int32_t AddLineToLayout(const SchematicLineRecord& record);
int32_t AddArcToLayout(const SchematicArcRecord& record);

// Undo's way back: a new record for the item at the given slot, unselected, bounds left to the
// rescale; with the flag an "added" step is recorded.
void InsertGroupAt(SchematicGroupRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertBoardEdgeAt(BoardEdgeRecord record, int32_t slot, int16_t recordUndo);
void InsertPadAt(PinRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertCornerAt(WireCornerRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertTraceAt(WireRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertTextAt(SchematicTextRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertRectAt(SchematicRectRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertLineAt(SchematicLineRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertArcAt(SchematicArcRecord record, int32_t slot, int32_t parent, int32_t nextMember, int16_t recordUndo);

// The caller's edited copy replaces the entry's record (same record index). Wires at a replaced node
// are not refreshed here.
void ReplaceGroup(int32_t slot, SchematicGroupRecord record);
// Also refreshes the previous vertex of the ring, whose side ends at this one.
void ReplaceBoardEdge(int32_t slot, BoardEdgeRecord record);
void ReplacePad(int32_t slot, PinRecord record);
void ReplaceCorner(int32_t slot, WireCornerRecord record);
void ReplaceTrace(int32_t slot, WireRecord record);
void ReplaceText(int32_t slot, SchematicTextRecord record);
void ReplaceRect(int32_t slot, SchematicRectRecord record);
void ReplaceLine(int32_t slot, SchematicLineRecord record);
void ReplaceArc(int32_t slot, SchematicArcRecord record);

void SetItemGroupLinks(int32_t slot, int32_t parent, int32_t nextMember);

// The entry's bounds recomputed by its kind's screen-rectangle operation and stored in the row.
gdi::Rect RefreshEntryBounds(int32_t slot);

}  // namespace wiremill
