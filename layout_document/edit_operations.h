// The entry-level operations through which every change of the board goes: add an item, put an item
// back at a given entry, replace an item's record, change its group links, and recompute the cached
// screen rectangles. Each keeps the kind's record array, the layout table row, the undo list and the
// dirty rectangle in step and sets the modified flag; none repaints and none empties the undo list.
// Deletion and its repairs are delete_operations.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"

// Add: stores the record, fills a new row in the first free entry, records an "added" step and marks
// the item's repaint rectangle dirty. Returns the new entry index. Records are taken by value, so the
// stored record is independent of the caller's (and of the array it may have come from).
int32_t AddGroupToLayout(GroupRecord record, int16_t select);
int32_t AddBoardEdgeToLayout(BoardEdgeRecord record);
int32_t AddPadToLayout(PadRecord record);
int32_t AddCornerToLayout(CornerRecord record);
int32_t AddTraceToLayout(TraceRecord record);
int32_t AddTextToLayout(TextRecord record);
int32_t AddRectToLayout(RectRecord record);
int32_t AddLineToLayout(LineRecord record);
int32_t AddArcToLayout(ArcRecord record);
int32_t AddPlaneToLayout(PlaneRecord record);

// Insert: puts an item at a given (free) entry with the given links, unselected; an "added" step only
// when recordUndo is set. Groups, markers, traces, lines and arcs get empty rectangles (the rescale
// after an undo or the caller fills them); nothing is marked dirty.
void InsertGroupAt(GroupRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertBoardEdgeAt(BoardEdgeRecord record, int32_t entry, int16_t recordUndo);
void InsertPadAt(PadRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertCornerAt(CornerRecord record, int32_t entry, int32_t parent, int32_t nextMember,
                    int16_t recordUndo);
void InsertTraceAt(TraceRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertTextAt(TextRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertRectAt(RectRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertLineAt(LineRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertArcAt(ArcRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);
void InsertPlaneAt(PlaneRecord record, int32_t entry, int32_t parent, int32_t nextMember, int16_t recordUndo);

// Replace: the entry keeps its index, kind, record index, selection and links; the record's content
// changes. The old and new repaint rectangles are marked dirty and a "changed" step keeps the old
// record. ReplaceBoardEdge also refreshes the previous marker named by the new record, whose segment
// ends at this one.
void ReplaceGroup(int32_t entry, GroupRecord record);
void ReplaceBoardEdge(int32_t entry, BoardEdgeRecord record);
void ReplacePad(int32_t entry, PadRecord record);
void ReplaceCorner(int32_t entry, CornerRecord record);
void ReplaceTrace(int32_t entry, TraceRecord record);
void ReplaceText(int32_t entry, TextRecord record);
void ReplaceRect(int32_t entry, RectRecord record);
void ReplaceLine(int32_t entry, LineRecord record);
void ReplaceArc(int32_t entry, ArcRecord record);
void ReplacePlane(int32_t entry, PlaneRecord record);

// Sets a row's parent and next member, recording the old links first. Links are not drawn: nothing
// is marked dirty.
void SetItemGroupLinks(int32_t entry, int32_t parent, int32_t nextMember);

// Recomputes every row's rectangles for the current zoom: nodes and the other kinds first, then the
// traces, whose rectangles follow their end nodes' cached canvas points. Marks nothing dirty.
void ScaleItemsInLayout();
// Recomputes the rectangles of every trace that ends on the node, marking old and new areas dirty.
// No undo step and no modified flag: no record changes.
void UpdateTracesAtNode(int32_t node);
// The same for every trace that ends on any of the nodes, in one walk over the table: what calling
// UpdateTracesAtNode for each node leaves, rectangles and dirty area alike, once all nodes have moved.
void UpdateTracesAtNodes(const std::vector<int32_t>& nodes);
