/*
 * Keeps arc records in a record array where a zero type marks a free slot, and works out their
 * extents, sweep ends and drawing. Extents and sweep end offsets are given around the centre for
 * orientation 1 and turned for orientations 2 to 4. GetArcScreenRect also caches the canvas centre
 * that the hit test reads, so it must run before that test. Drawn arcs use a 10-mil pen scaled by
 * the zoom.
 */
#include "schematic_document/item_arc.h"

#include <algorithm>

#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_line.h"

namespace wiremill {

namespace {

// The sweeps are drawn with these factors, not exact sines, so that pictures stay as they were.
constexpr double kSin60 = 0.866;
constexpr double kCos15 = 0.9659;
constexpr double kSin15 = 0.2588;
constexpr double kSin45 = 0.7071;
// This margin is added to the extent in mils only; the screen extent is grown by the outline half
// width instead.
constexpr int32_t kMarginMils = 6;

// A record stored with type 0 would count as a free slot.
struct ArcSlotTraits {
    static bool IsFree(const SchematicArcRecord& r) { return r.Type == 0; }
    static void MarkFree(SchematicArcRecord& r) { r.Type = 0; }
};

RecordArray<SchematicArcRecord, ArcSlotTraits> g_arcs;

// Left, top, right and bottom offsets from the arc's centre.
struct Box {
    int32_t l = 0;
    int32_t t = 0;
    int32_t r = 0;
    int32_t b = 0;
};

// An extent box for orientation 1 turned to the orientation; false for an orientation outside 1 to 4.
bool TurnBox(int16_t orientation, Box* box) {
    const Box o = *box;
    switch (orientation) {
        // With r = 100 and box {-100,-100,100,0}, case 3 gives {-100,0,100,100} and case 2 gives
        // {-100,-100,0,100}.
        case 1:
            return true;
        case 2:
            *box = {o.t, -o.r, o.b, -o.l};
            return true;
        case 3:
            *box = {-o.r, -o.b, -o.l, -o.t};
            return true;
        case 4:
            *box = {-o.b, o.l, -o.t, o.r};
            return true;
        default:
            return false;
    }
}

// The extent of the drawn figure around the centre for orientation 1, grown by a margin in mils.
Box ExtentBox(int16_t type, int32_t r, int32_t m) {
    // With r = 100 and m = 6, type 2's bottom is 86.6 + 6, rounded to 93. Type 5 spans -77..77
    // across with a bottom of -65. An unknown type gives an all-zero box.
    switch (type) {
        case 1:
            return {-(r + m), -(r + m), r + m, r + m};
        case 2:
            return {-(r + m), -(r + m), r + m, RoundHalfEven(kSin60 * r + m)};
        case 3:
            return {-(r + m), -(r + m), r + m, RoundHalfEven(kSin15 * r + m)};
        case 4:
            return {-(r + m), -(r + m), r + m, m};
        case 5:
            return {RoundHalfEven(-(kSin45 * r + m)), -(r + m), RoundHalfEven(kSin45 * r + m),
                    RoundHalfEven(m - kSin45 * r)};
        case 6:
            return {-(r + m), -(r + m), m, m};
        default:
            return {};
    }
}

struct Sweep {
    double sx = 0;
    double sy = 0;
    double ex = 0;
    double ey = 0;
};

Sweep SweepOffsets(int16_t type, double r) {
    // Start and end offsets of the sweep in mils for orientation 1; for example, type 4 with r =
    // 100 runs from (100,0) to (-100,0). Other types give zero offsets, which DrawFigure never
    // uses because a circle returns before it asks for them.
    switch (type) {
        case 2:
            return {0.5 * r, kSin60 * r, -0.5 * r, kSin60 * r};
        case 3:
            return {kCos15 * r, kSin15 * r, -kCos15 * r, kSin15 * r};
        case 4:
            return {r, 0, -r, 0};
        case 5:
            return {kSin45 * r, -kSin45 * r, -kSin45 * r, -kSin45 * r};
        case 6:
            return {0, -r, -r, 0};
        default:
            return {};
    }
}

// The full circle's box and the sweep's ends in window pixels, moved by (dx, dy), then drawn.
void DrawFigure(gdi::HDC dc, const SchematicArcRecord& a, int32_t dx, int32_t dy) {
    const ViewTransform& v = View();
    const double z = CurrentZoom();
    // The box is the full circle's square even for part arcs, because gdi::Arc takes the ellipse's
    // box plus two points fixing the sweep's ends.
    const int32_t left = RoundHalfEven(z * (a.CenterX - a.Radius) - v.ScrollX + dx);
    const int32_t top = RoundHalfEven(z * (a.CenterY - a.Radius) - v.ScrollY + dy);
    const int32_t right = RoundHalfEven(z * (a.CenterX + a.Radius) - v.ScrollX + dx);
    const int32_t bottom = RoundHalfEven(z * (a.CenterY + a.Radius) - v.ScrollY + dy);
    if (a.Type == SchematicArcType::Circle) {
        gdi::Ellipse(dc, left, top, right, bottom);
        return;
    }
    gdi::Point start;
    gdi::Point end;
    GetArcEndPoints(a, &start, &end);
    // The end points are canvas pixels, so the scroll is subtracted to reach window pixels.
    gdi::Arc(dc, left, top, right, bottom, start.x - v.ScrollX + dx, start.y - v.ScrollY + dy,
             end.x - v.ScrollX + dx, end.y - v.ScrollY + dy);
}

}  // namespace

void InitArcs() {
    g_arcs.Init();
}

int32_t AddArc(SchematicArcRecord record) {
    return g_arcs.Store(record);
}
void DeleteArcRecord(int32_t index) {
    g_arcs.Free(index);
}
SchematicArcRecord& ArcRecordAt(int32_t index) {
    return g_arcs[index];
}
int32_t ArcRecordCapacity() {
    return g_arcs.Capacity();
}
bool IsArcRecordInUse(int32_t index) {
    return g_arcs.IsInUse(index);
}

void GetArcScreenRect(int32_t index, gdi::Rect* rect) {
    SchematicArcRecord& a = g_arcs[index];
    // Caches the centre in canvas pixels for IsPointOnArc before any early return.
    a.ScreenCenterX = ToCanvas(a.CenterX);
    a.ScreenCenterY = ToCanvas(a.CenterY);
    Box box = ExtentBox(a.Type, a.Radius, 0);
    // An orientation outside 1 to 4 leaves the rectangle as it was.
    if (!TurnBox(a.Orientation, &box)) return;
    const int32_t m = OutlineHalfWidth() + 1;
    *rect = {ToCanvas(a.CenterX + box.l) - m, ToCanvas(a.CenterY + box.t) - m, ToCanvas(a.CenterX + box.r) + m,
             ToCanvas(a.CenterY + box.b) + m};
}

void GetArcAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight) {
    const SchematicArcRecord& a = g_arcs[index];
    Box box = ExtentBox(a.Type, a.Radius, kMarginMils);
    // An orientation outside 1 to 4 leaves both corners as they were.
    if (!TurnBox(a.Orientation, &box)) return;
    *topLeft = {a.CenterX + box.l, a.CenterY + box.t};
    *bottomRight = {a.CenterX + box.r, a.CenterY + box.b};
}

void GetArcEndPoints(const SchematicArcRecord& record, gdi::Point* start, gdi::Point* end) {
    Sweep s = SweepOffsets(record.Type, record.Radius);
    TurnOffset(record.Orientation, &s.sx, &s.sy);
    TurnOffset(record.Orientation, &s.ex, &s.ey);
    *start = {ToCanvas(record.CenterX + s.sx), ToCanvas(record.CenterY + s.sy)};
    *end = {ToCanvas(record.CenterX + s.ex), ToCanvas(record.CenterY + s.ey)};
}

void DrawArcItem(gdi::HDC dc, int32_t index, int16_t selected) {
    const DrawingColors& colors = TheDrawingColors();
    // The pen is at least one pixel wide, however far the view zooms out.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, std::max(1, ToCanvas(10)),
                                   selected ? colors.Selected : colors.WiresAndParts);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    // A null brush keeps full circles unfilled; the old objects are put back before the pen is
    // deleted.
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    DrawFigure(dc, g_arcs[index], 0, 0);
    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

// Draws with whatever pen and brush the caller has selected, moved by (dx, dy) window pixels.
void DrawArcGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    DrawFigure(dc, g_arcs[index], dx, dy);
}

}  // namespace wiremill
