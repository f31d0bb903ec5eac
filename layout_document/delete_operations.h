// Deleting items: one plain delete per kind (dirty rectangle, undo step, record and row freed) and the
// repairs that keep the board sound when a node, a trace or an outline marker goes. Owns no state; the
// selection delete, node merging, the drawing tools, grouping and undo call these.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/item_pad.h"

// Plain deletes. No group link outlives the entry: a member leaves its group's chain first (the member
// before it, or the group's first member, is linked past it) and a group it leaves without members
// goes too; a deleted group's remaining members become top-level items. Trace ends and outline links
// to the entry are the caller's business. An entry that is selected also leaves the selection list,
// so that no slot outlives its entry. Each change is an undo step of its own, before the deletion's.
void DeleteGroup(int32_t entry);
void DeleteBoardEdgeEntry(int32_t entry);
void DeletePad(int32_t entry);
void DeleteCorner(int32_t entry);
void DeleteTrace(int32_t entry);
void DeleteText(int32_t entry);
void DeleteRect(int32_t entry);
void DeleteLine(int32_t entry);
void DeleteArc(int32_t entry);
void DeletePlane(int32_t entry);

// Takes a marker out of the closed outline, joining its two neighbours. Refused (0, no change) when
// the outline has four markers or fewer, or the ring is not closed; -1 when removed.
int16_t RemoveBoardEdgeFromRing(int32_t entry);
// Deletes a pad; the traces that ended on it end on new corners at its place instead, one corner for
// the top-copper traces and one for all others.
void DeletePadKeepingTraces(int32_t entry);
// The corner a trace of the given layer moves to when its pad goes, made on first use of its slot.
int32_t GetPadReplacementCorner(const PadRecord& pad, int16_t traceLayer, int32_t* topCornerSlot,
                                int32_t* otherCornerSlot);
// Deletes a corner, joining the traces that met there; a trace the join leaves running from a node to
// itself goes too. Refused (0, no change) for a corner at the free end of a single trace; -1 when
// removed.
int16_t DeleteCornerJoiningTraces(int32_t entry);
// Deletes a corner that no trace ends on; anything else is left alone.
void DeleteCornerIfUnused(int32_t entry);
// Deletes a trace whose two ends are the same node, with its loose corner.
void DeleteTraceIfZeroLength(int32_t entry);
// Deletes a trace and each end corner that is not selected and that no other trace uses.
void DeleteTraceAndLooseCorners(int32_t entry);

// Deleting or merging many items at once: while the index is open, the repairs above and node merging
// find the traces at a node from an index of every trace's ends made when it opened (one pass over the
// table) instead of walking the table for every node. They do the same work in the same order either
// way. Only the repairs and node merging may change trace ends or add traces while it is open, and
// node merging notes each end it moves or adds (NoteTraceEndAt).
void OpenTraceEndIndex();
void CloseTraceEndIndex();
bool IsTraceEndIndexOpen();
// The traces with an end at the node, ascending and each once.
void TracesEndingAt(int32_t node, std::vector<int32_t>* traces);
// An end of the trace now lies on the node (moved there, or the trace was added).
void NoteTraceEndAt(int32_t trace, int32_t node);
