// Joining what the user drops onto the board with what is already there: a node dropped on another
// node is merged into it, one dropped on the middle of a trace splits the trace, a corner whose traces
// use both copper layers becomes a via (and back), and a new edge marker is spliced into the outline.
// Owns no state; every change goes through the entry-level edit and delete operations. Called by the
// drawing tools after placing, by the move and layer-change commands of the selection.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/layout_types.h"

// Merges a just placed pad or corner into the nearest node under it, or splits the trace under it.
void ConnectNodeToItemUnderIt(int32_t node);
// A (dropped) against B (touched). Returns MergeItems' result when a merge was attempted, else -1.
// ask is shared by every merge of one operation: see MergeItems.
int16_t MergeDroppedNode(int32_t entryA, int32_t entryB, int16_t splitAllowed, int16_t* ask);
// Merges two nodes at exactly the same place, silently; never splits a trace.
int16_t MergeCoincidentNodes(int32_t entryA, int32_t entryB);
// Moves every trace end from source to target and deletes the source. With *ask set the user is asked
// first: No gives 0 and changes nothing; Yes clears *ask so that the rest of the operation does not
// ask again. A grouped source (a component's pad) is never merged: -1, no change.
int16_t MergeItems(int32_t source, int32_t target, int16_t* ask);
// The trace ends at the node; a new trace of the same width and layer runs from its old end to it.
void SplitTraceAtNode(int32_t trace, int32_t node);
// Turns an ungrouped corner whose traces use both copper layers into a via of the board's default
// size, and an ungrouped via whose traces do not back into a corner; otherwise sets a corner's layer
// to that of its traces.
void SetNodeKindByTraceLayers(int32_t node);
// The same for each node of the list in turn, the traces' layers found in one walk over the table.
void SetNodesKindByTraceLayers(const std::vector<int32_t>& nodes);
// Puts a via of the board's default size (no plane connections) in the corner's place, under the
// same entry, so that the traces ending there end on the via; undo steps recorded, its area dirty.
void ReplaceCornerWithVia(int32_t corner);
// Splices a new edge marker into the outline segment it was placed on, if any.
void InsertBoardEdgeIntoOutline(int32_t newMarker);
// Links marker n into the ring right after marker m.
void LinkBoardEdgeAfter(int32_t m, int32_t n);

// Point and margins in mils. A negative end margin lengthens the segment.
int16_t IsPointOnTraceSegment(int32_t traceIndex, Point q, int32_t endMargin);
int16_t IsPointOnOutlineSegment(int32_t markerIndex, Point q, int32_t endMargin);
