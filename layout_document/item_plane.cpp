/*
 * Keeps the filled-plane records in a slot array and derives all of their geometry from each
 * record's vertex list in mils. MilBounds scans the first PlaneVertexTotal vertices, and
 * CanvasBounds scales that box by the view zoom into canvas pixels. The region and point functions
 * scale each vertex the same way, and they subtract the view scroll when they need window pixels.
 * The vertex edits shift entries inside the record's own list and change VertexCount without ever
 * shrinking the list, so every reader goes through PlaneVertexTotal rather than the list's size.
 * Handle squares and edge visibility come from the same scaled vertices.
 */
#include "layout_document/item_plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

// A slot is free when its Kind is PlaneKind::Free. Freeing also zeroes the count and empties the
// vertex list, so a freed slot holds no vertices.
struct PlaneSlotTraits {
    static bool IsFree(const PlaneRecord& r) { return r.Kind == PlaneKind::Free; }
    static void MarkFree(PlaneRecord& r) {
        r.Kind = PlaneKind::Free;
        r.VertexCount = 0;
        r.PlaneVertices.clear();
    }
};

// Slots are numbered from 1, as the range check in PlaneRecordAt shows.
RecordArray<PlaneRecord, PlaneSlotTraits> g_planes;
PlaneRecord g_outOfRange;  // what PlaneRecordAt hands out for an index outside the array

double Zoom() {
    return static_cast<double>(View().Zoom);
}

// Pixels from a real value; coordinates read from files may lie far out, so the value is kept inside
// the 32-bit range before it is rounded.
int32_t ToPixel(double value) {
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // NaN passes through std::clamp unchanged, so it is sent to 0 first. A far-out value such as
    // 3e10 is held at 2147483647 before rounding.
    if (std::isnan(value)) return 0;
    return RoundHalfEven(std::clamp(value, kLow, kHigh));
}

// Narrows a 64-bit sum or difference back to 32 bits, saturating at either end instead of
// wrapping.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Smallest and largest x and y of the vertices in mils; a split plane reaches 12 mils further.
Rect MilBounds(const PlaneRecord& record) {
    int32_t n = PlaneVertexTotal(record);
    if (n == 0) return Rect{};
    // The scan runs in 64 bits so that growing a split plane near the 32-bit limits cannot
    // overflow; the result is clamped back afterwards.
    int64_t left = record.PlaneVertices[0].X;
    int64_t right = left;
    int64_t top = record.PlaneVertices[0].Y;
    int64_t bottom = top;
    for (int32_t i = 1; i < n; ++i) {
        const PlaneVertex& v = record.PlaneVertices[static_cast<size_t>(i)];
        left = std::min<int64_t>(left, v.X);
        right = std::max<int64_t>(right, v.X);
        top = std::min<int64_t>(top, v.Y);
        bottom = std::max<int64_t>(bottom, v.Y);
    }
    // For example, a split plane whose x runs from 100 to 200 gets left 88 and right 212.
    if (record.Kind == PlaneKind::Split) {
        left -= kSplitPlaneHalfWidth;
        top -= kSplitPlaneHalfWidth;
        right += kSplitPlaneHalfWidth;
        bottom += kSplitPlaneHalfWidth;
    }
    return Rect{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

// Each edge is multiplied by the zoom and rounded on its own. At zoom 0.5 a left of 101 mils gives
// 50.5, which rounds to even, 50.
Rect CanvasBounds(const PlaneRecord& record) {
    Rect r = MilBounds(record);
    return Rect{ToPixel(Zoom() * r.left), ToPixel(Zoom() * r.top), ToPixel(Zoom() * r.right),
                ToPixel(Zoom() * r.bottom)};
}

// Maps a 1-based vertex number to its list position; callers keep the number inside
// 1..PlaneVertexTotal.
const PlaneVertex& VertexOf(const PlaneRecord& record, int32_t vertex) {
    return record.PlaneVertices[static_cast<size_t>(vertex - 1)];
}

// Distance between two vertices in whole mils (halves to even).
int32_t VertexDistance(const PlaneVertex& a, const PlaneVertex& b) {
    double dx = static_cast<double>(a.X) - b.X;
    double dy = static_cast<double>(a.Y) - b.Y;
    // ToPixel is used here only for its clamping and half-even rounding: the distance from (0,0)
    // to (3,4) is 5.
    return ToPixel(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

void InitPlanes() {
    g_planes.Init();
}

int32_t AddPlane(const PlaneRecord& record) {
    return g_planes.Store(record);
}
RecordFill<PlaneRecord> PlaneRecordFill() {
    return MakeRecordFill<g_planes, PlaneRecord>();
}

void DeletePlaneRecord(int32_t index) {
    g_planes.Free(index);
}

// An index outside 1..Capacity gets a freshly emptied shared record instead of an array slot. It
// reads as a free plane with no vertices, and anything written to it is lost at the next such
// call.
PlaneRecord& PlaneRecordAt(int32_t index) {
    if (index >= 1 && index <= g_planes.Capacity()) return g_planes[index];
    g_outOfRange = PlaneRecord{};
    return g_outOfRange;
}

int32_t PlaneRecordCapacity() {
    return g_planes.Capacity();
}

bool IsPlaneRecordInUse(int32_t index) {
    return g_planes.IsInUse(index);
}

int32_t PlaneVertexTotal(const PlaneRecord& record) {
    // The list length is capped at 32767 so it fits the 16-bit count. A count of 5 with 3 listed
    // entries gives 3, and a negative count gives 0.
    int32_t listed = static_cast<int32_t>(std::min<size_t>(record.PlaneVertices.size(), 32767));
    return std::clamp<int32_t>(record.VertexCount, 0, listed);
}

// This and GetPlaneBoundsRect return the same mil bounds. An out-of-range index reaches a record
// without vertices and so yields the empty rectangle.
void GetPlaneAbsRect(int32_t index, Rect* bounds) {
    *bounds = MilBounds(PlaneRecordAt(index));
}

void GetPlaneBoundsRect(int32_t index, Rect* bounds) {
    *bounds = MilBounds(PlaneRecordAt(index));
}

void GetPlaneCanvasBounds(int32_t index, Rect* bounds) {
    *bounds = CanvasBounds(PlaneRecordAt(index));
}

void GetPlaneScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetPlaneRecordScreenRect(PlaneRecordAt(index), itemRect, repaintRect);
}

void GetPlaneRecordScreenRect(PlaneRecord& record, Rect* itemRect, Rect* repaintRect) {
    // Rewritten on every call, so the cache follows the current zoom.
    record.CachedBounds = CanvasBounds(record);
    const Rect& b = record.CachedBounds;
    // Three pixels is the half-size of a vertex handle square, so handles on the outermost
    // vertices lie inside both rectangles.
    Rect grown{b.left - 3, b.top - 3, b.right + 3, b.bottom + 3};
    if (itemRect) *itemRect = grown;
    if (repaintRect) *repaintRect = grown;
}

void GetUnplacedPlaneViewRect(const PlaneRecord& record, Rect* rect) {
    *rect = CanvasBounds(record);
}

void GetUnplacedPlaneSize(const PlaneRecord& record, int32_t* width, int32_t* height) {
    // MilBounds already holds the split plane's 12 mils on each side, 24 in each size.
    Rect r = MilBounds(record);
    *width = ClampToInt32(static_cast<int64_t>(r.right) - r.left);
    *height = ClampToInt32(static_cast<int64_t>(r.bottom) - r.top);
}

void GetPlaneRegionPoints(int32_t index, bool windowCoords, std::vector<Point>* points) {
    const PlaneRecord& record = PlaneRecordAt(index);
    int32_t n = PlaneVertexTotal(record);
    // Without windowCoords the scroll is 0, and the points stay in canvas pixels.
    int32_t sx = windowCoords ? View().ScrollX : 0;
    int32_t sy = windowCoords ? View().ScrollY : 0;
    points->clear();
    points->reserve(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        const PlaneVertex& v = VertexOf(record, i);
        // Each vertex is rounded to canvas pixels first, and the scroll is subtracted after.
        points->push_back(Point{ToPixel(Zoom() * v.X) - sx, ToPixel(Zoom() * v.Y) - sy});
    }
}

gdi::HRGN GetPlaneRegion(int32_t index, bool windowCoords) {
    std::vector<Point> points;
    GetPlaneRegionPoints(index, windowCoords, &points);
    return gdi::CreatePolygonRgn(points, kPlaneRegionFillMode);
}

int16_t GetPlaneWindowPoints(const PlaneRecord& record, std::vector<Point>* points) {
    int32_t n = PlaneVertexTotal(record);
    const double sx = View().ScrollX;
    const double sy = View().ScrollY;
    points->clear();
    points->reserve(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        const PlaneVertex& v = VertexOf(record, i);
        points->push_back(Point{ToPixel(Zoom() * v.X - sx), ToPixel(Zoom() * v.Y - sy)});
    }
    // The cast to 16 bits keeps the value because PlaneVertexTotal never exceeds 32767.
    return static_cast<int16_t>(n);
}

void DeselectPlaneVertices(int32_t index) {
    // Clears the flag on every listed entry, including any left past VertexCount by earlier
    // removals.
    for (PlaneVertex& v : PlaneRecordAt(index).PlaneVertices) v.Selected = 0;
}

void InsertPlaneVertex(PlaneRecord* record, int32_t position) {
    int32_t n = PlaneVertexTotal(*record);
    // The count is a 16-bit field; a full list takes no more vertices.
    if (position < 1 || n >= std::numeric_limits<int16_t>::max()) return;
    // The list grows only when it has no stale entry past the count to reuse; a list that is
    // already longer keeps its length.
    if (record->PlaneVertices.size() < static_cast<size_t>(n) + 1) {
        record->PlaneVertices.resize(static_cast<size_t>(n) + 1);
    }
    std::vector<PlaneVertex>& v = record->PlaneVertices;
    // Example: with vertices A B C D and position 2, the loop copies D to slot 5, C to 4 and B to
    // 3, giving A B B C D.
    if (position <= n) {
        // Vertex `position` keeps its contents, so it and its new upper neighbour start equal.
        for (int32_t i = n; i >= position; --i) v[static_cast<size_t>(i)] = v[static_cast<size_t>(i - 1)];
    } else {
        // A position past the end appends one zeroed, unselected vertex as number n + 1, whatever
        // number was asked for.
        v[static_cast<size_t>(n)] = PlaneVertex{};
    }
    record->VertexCount = static_cast<int16_t>(n + 1);
}

void RemovePlaneVertex(PlaneRecord* record, int32_t position) {
    int32_t n = PlaneVertexTotal(*record);
    // This call never takes a plane below three vertices, and out-of-range positions are ignored.
    if (n <= 3 || position < 1 || position > n) return;
    std::vector<PlaneVertex>& v = record->PlaneVertices;
    // Later vertices move down one place. The old last entry stays in the list beyond the new
    // count.
    for (int32_t i = position; i < n; ++i) v[static_cast<size_t>(i - 1)] = v[static_cast<size_t>(i)];
    record->VertexCount = static_cast<int16_t>(n - 1);
}

void DeleteSelectedPlaneVertices(PlaneRecord* record) {
    // Walking from the last vertex down keeps the numbers of unvisited vertices stable while
    // removals shift later ones. The total is read again at each step, so deletion stops at three
    // vertices even when more are selected.
    for (int32_t i = PlaneVertexTotal(*record); i >= 1; --i) {
        if (PlaneVertexTotal(*record) > 3 && VertexOf(*record, i).Selected != 0) RemovePlaneVertex(record, i);
    }
}

void RemoveShortPlaneEdges(PlaneRecord* record) {
    for (int32_t i = PlaneVertexTotal(*record); i >= 1; --i) {
        int32_t n = PlaneVertexTotal(*record);
        if (n <= 3 || VertexOf(*record, i).Selected == 0) continue;
        // Neighbours wrap around: vertex 1's previous is the last vertex, and the last vertex's
        // next is vertex 1.
        const PlaneVertex& next = VertexOf(*record, i == n ? 1 : i + 1);
        const PlaneVertex& previous = VertexOf(*record, i == 1 ? n : i - 1);
        const PlaneVertex& here = VertexOf(*record, i);
        // Only selected vertices are tested. A selected vertex at (0,0) with a neighbour at (3,4)
        // is 5 mils from it and is removed.
        if (VertexDistance(here, next) < 6 || VertexDistance(here, previous) < 6)
            RemovePlaneVertex(record, i);
    }
}

void GetPlaneVertexHandleRect(int32_t index, int32_t vertex, Rect* rect) {
    const PlaneRecord& record = PlaneRecordAt(index);
    if (vertex < 1 || vertex > PlaneVertexTotal(record)) {
        *rect = Rect{};
        return;
    }
    const PlaneVertex& v = VertexOf(record, vertex);
    // The square spans 3 pixels on either side of the scaled vertex before rounding, 6 pixels
    // across.
    double x = Zoom() * v.X;
    double y = Zoom() * v.Y;
    *rect = Rect{ToPixel(x - 3), ToPixel(y - 3), ToPixel(x + 3), ToPixel(y + 3)};
}

void GetPlaneEdgeHandleRect(int32_t index, int32_t edge, Rect* rect, bool* visible) {
    const PlaneRecord& record = PlaneRecordAt(index);
    int32_t n = PlaneVertexTotal(record);
    if (edge < 1 || edge > n) {
        *rect = Rect{};
        *visible = false;
        return;
    }
    const PlaneVertex& a = VertexOf(record, edge);
    const PlaneVertex& b = VertexOf(record, edge == n ? 1 : edge + 1);
    // The midpoint is averaged in float before it is scaled by the zoom.
    float midX = (static_cast<float>(a.X) + static_cast<float>(b.X)) / 2.0f;
    float midY = (static_cast<float>(a.Y) + static_cast<float>(b.Y)) / 2.0f;
    double x = Zoom() * midX;
    double y = Zoom() * midY;
    *rect = Rect{ToPixel(x - 3), ToPixel(y - 3), ToPixel(x + 3), ToPixel(y + 3)};
    // Visibility uses the edge's true length times the zoom. A 100-mil edge at zoom 0.2 is 20
    // pixels and shows its handle; at zoom 0.15 it is 15 pixels and does not.
    double dx = static_cast<double>(b.X) - a.X;
    double dy = static_cast<double>(b.Y) - a.Y;
    *visible = ToPixel(std::sqrt(dx * dx + dy * dy) * Zoom()) > 18;
}
