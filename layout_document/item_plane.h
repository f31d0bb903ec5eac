// The filled-plane records: copper polygons on the outer layers, keep-out areas cut into them, split
// lines across the inner planes and keep-out areas in the inner planes. Owns the plane array, the
// vertex-list edits of the select tool's handles and of Edit > Delete, and the plane's bounds in mils
// and canvas pixels. The entry-level operations store and free records here; drawing is plane_drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

namespace PlaneKind {
constexpr int16_t Free = 0;
constexpr int16_t Filled = 1;        // filled plane on a copper layer
constexpr int16_t KeepOut = 2;       // keep-out area in a filled plane
constexpr int16_t Split = 3;         // split line across an inner plane, drawn 24 mils wide
constexpr int16_t InnerKeepOut = 4;  // keep-out area in an inner plane
}  // namespace PlaneKind

// Half the drawn width of a split plane: every bound of one reaches this far beyond its vertices.
constexpr int32_t kSplitPlaneHalfWidth = 12;

struct PlaneVertex {
    int32_t X = 0;  // mils
    int32_t Y = 0;
    int16_t Selected = 0;  // not 0: picked by the select tool's vertex handles; never stored in files
};

// Vertex number n (1 to VertexCount) is PlaneVertices[n - 1]. The list may hold more entries than
// VertexCount after vertices were removed; those beyond the count mean nothing. The list belongs to
// the record, so every copy of a record has its own.
struct PlaneRecord {
    int16_t Kind = PlaneKind::Free;  // 0 marks a free slot
    int16_t Layer = 0;               // 10, 20, 13 or 16
    int16_t VertexCount = 0;
    std::vector<PlaneVertex> PlaneVertices;
    Rect CachedBounds;  // canvas pixels, refreshed by GetPlaneScreenRect
};

// Array.
void InitPlanes();
int32_t AddPlane(const PlaneRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<PlaneRecord> PlaneRecordFill();
void DeletePlaneRecord(int32_t index);
PlaneRecord& PlaneRecordAt(int32_t index);
int32_t PlaneRecordCapacity();
bool IsPlaneRecordInUse(int32_t index);

// The number of vertices a record really has: VertexCount, limited to the list's length.
int32_t PlaneVertexTotal(const PlaneRecord& record);

// Bounds. In mils the rectangle holds the smallest and largest x and y (a split plane grown by 12);
// in canvas pixels those times the zoom, rounded. A record without vertices has empty bounds at 0.
void GetPlaneAbsRect(int32_t index, Rect* bounds);
void GetPlaneBoundsRect(int32_t index, Rect* bounds);
void GetPlaneCanvasBounds(int32_t index, Rect* bounds);
// Refreshes CachedBounds; both entry rectangles are those bounds grown by 3 pixels.
void GetPlaneScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
void GetPlaneRecordScreenRect(PlaneRecord& record, Rect* itemRect, Rect* repaintRect);  // the same for a record not in the array
// The same for a record that is not in the array (the plane being drawn, a vertex edit in progress).
void GetUnplacedPlaneViewRect(const PlaneRecord& record, Rect* rect);
void GetUnplacedPlaneSize(const PlaneRecord& record, int32_t* width, int32_t* height);

// The pixel polygon of a plane's region (canvas or window pixels) and the fill mode it is filled in:
// what the region questions of hit testing and the rubber band are asked of without building it.
constexpr gdi::FillMode kPlaneRegionFillMode = gdi::FillMode::Winding;
void GetPlaneRegionPoints(int32_t index, bool windowCoords, std::vector<Point>* points);
// The polygon as a winding-rule region in window pixels (windowCoords) or canvas pixels; the caller
// deletes it.
gdi::HRGN GetPlaneRegion(int32_t index, bool windowCoords);
// The polygon in window pixels; returns the number of points.
int16_t GetPlaneWindowPoints(const PlaneRecord& record, std::vector<Point>* points);

// Vertex editing (positions and vertex numbers are 1-based).
void DeselectPlaneVertices(int32_t index);
void InsertPlaneVertex(PlaneRecord* record, int32_t position);
void RemovePlaneVertex(PlaneRecord* record, int32_t position);
void DeleteSelectedPlaneVertices(PlaneRecord* record);
void RemoveShortPlaneEdges(PlaneRecord* record);

// Handle squares in canvas pixels. An edge runs from vertex `edge` to the next (vertex 1 after the
// last); its handle is visible only on edges longer than 18 pixels.
void GetPlaneVertexHandleRect(int32_t index, int32_t vertex, Rect* rect);
void GetPlaneEdgeHandleRect(int32_t index, int32_t edge, Rect* rect, bool* visible);
