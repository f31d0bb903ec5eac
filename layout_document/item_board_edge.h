// The board edge markers: the vertices of the board's closed outline, each owning the outline segment
// to the next marker of the ring (linked by entry index). Owns the marker array, the outline colours
// and the zoom-dependent handle size; the ring itself is built and spliced by the edit operations.
// The schematic program uses the store, free, handle and centre-mark procedures for its page border.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

struct BoardEdgeRecord {
    int16_t Kind = 0;   // 1 in every marker in use; 0 marks a free slot
    int32_t Value = 0;  // 0 in markers the program makes; a value read from a file is kept
    int32_t X = 0;      // vertex, mils
    int32_t Y = 0;
    int32_t CanvasX = 0;  // cached by GetBoardEdgeScreenRect
    int32_t CanvasY = 0;
    int16_t OriginFlag = 0;  // -1 on the outline's origin marker
    int32_t Previous = 0;    // entry index of the previous marker
    int32_t Next = 0;        // entry index of the next marker; 0 while a marker is being placed
};

void InitBoardEdges();
void SetBoardEdgeColors(gdi::Colour edgeColor, gdi::Colour selectedColor);

int32_t AddBoardEdge(const BoardEdgeRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<BoardEdgeRecord> BoardEdgeRecordFill();
void DeleteBoardEdgeRecord(int32_t index);
BoardEdgeRecord& BoardEdgeRecordAt(int32_t index);
int32_t BoardEdgeRecordCapacity();
bool IsBoardEdgeRecordInUse(int32_t index);

// Handle half size h in pixels (the handle is 2h + 1 pixels square), following the zoom.
void UpdateEdgeHandleSize();
int32_t EdgeHandleSize();

void GetBoardEdgeScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetEdgeHandleScreenRect(int32_t index, Rect* rect);
int16_t IsPointOnEdgeHandle(int32_t index, Point point);

void DrawBoardEdge(gdi::HDC dc, int32_t index, int16_t selected, int16_t drawHandle);
void DrawBoardEdgeWide(gdi::HDC dc, int32_t index, gdi::Colour colour);
void DrawBoardEdgeCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy);
