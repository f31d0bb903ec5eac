/*
 * Computes the geometry of the arc items and draws them, keeping their records in a file-local
 * record array. Each shape is described in orientation-1 local coordinates by ShapeExtent,
 * StrokeExtent and LocalEndPoints. PlaceExtent or PlacePoint then turns it, and it is offset by
 * the centre in mils and scaled by the zoom. GetArcScreenRect caches the canvas centre and gives
 * canvas-pixel rectangles, while GetArcAbsRect works in mils. Every draw procedure goes through
 * StrokeShape, which builds the whole circle's box in window pixels and asks GetArcEndPoints for
 * the ends of an arc.
 */
#include "layout_document/item_arc.h"

#include <algorithm>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/record_array.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

namespace {

// A slot counts as free while its Type is ArcType::Free, so a record stored with type 0 would read
// as an empty slot.
struct ArcSlotTraits {
    static bool IsFree(const ArcRecord& r) { return r.Type == ArcType::Free; }
    static void MarkFree(ArcRecord& r) { r.Type = ArcType::Free; }
};

RecordArray<ArcRecord, ArcSlotTraits> g_arcs;

// The factors of the fixed arcs; exactly these values, so that every box and end point is reproducible.
constexpr double kSin60 = 0.866;
constexpr double kCos60 = 0.5;
constexpr double kCos15 = 0.9659;
constexpr double kSin15 = 0.2588;
constexpr double kCos45 = 0.7071;

// An extent along local x [x1, x2] and local y [y1, y2], in orientation 1.
struct Extent {
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
};

double Zoom() {
    return static_cast<double>(View().Zoom);
}

bool IsCopperLayer(int16_t layer) {
    return layer == Layer::TopCopper || layer == Layer::BottomCopper;
}

// Turns a local extent by the orientation; false for an orientation outside 1 to 4.
bool PlaceExtent(const Extent& e, int16_t orientation, Extent* placed) {
    switch (orientation) {
        case 1:
            *placed = e;
            return true;
        // A quarter turn maps a local point (x, y) to (y, -x), so the new x range is the old y
        // range and the new y range is the old x range negated and swapped; a corner's x in [-100,
        // 0], y in [-100, 0] becomes x in [-100, 0], y in [0, 100].
        case 2:
            *placed = {e.y1, e.y2, -e.x2, -e.x1};
            return true;
        case 3:
            *placed = {-e.x2, -e.x1, -e.y2, -e.y1};
            return true;
        // Maps (x, y) to (-y, x), the reverse of orientation 2; case 3 negates both axes, a half
        // turn.
        case 4:
            *placed = {-e.y2, -e.y1, e.x1, e.x2};
            return true;
        default:
            return false;
    }
}

// A local point turned by the orientation; false for an orientation outside 1 to 4.
bool PlacePoint(double x, double y, int16_t orientation, double* px, double* py) {
    switch (orientation) {
        case 1:
            *px = x;
            *py = y;
            return true;
        case 2:
            *px = y;
            *py = -x;
            return true;
        case 3:
            *px = -x;
            *py = -y;
            return true;
        case 4:
            *px = -y;
            *py = x;
            return true;
        default:
            return false;
    }
}

// The shape's extent in whole mils around the centre, stroke not included.
Extent ShapeExtent(int16_t type, int32_t radius) {
    const double r = radius;
    switch (type) {
        case ArcType::Circle:
            return {-r, r, -r, r};
        // The factors are applied to the radius and rounded to whole mils, so for r = 100 an
        // Arc300 reaches down to y = 87 and an Arc210 to y = 26, the lowest points of their ends.
        case ArcType::Arc300:
            return {-r, r, -r, static_cast<double>(RoundHalfEven(kSin60 * r))};
        case ArcType::Arc210:
            return {-r, r, -r, static_cast<double>(RoundHalfEven(kSin15 * r))};
        case ArcType::Arc180:
            return {-r, r, -r, 0};
        // Both ends of the quarter sit 45 degrees above the centre line, so for r = 100 the box is
        // x in [-71, 71], y in [-100, -71].
        case ArcType::Arc90:
            return {static_cast<double>(RoundHalfEven(-kCos45 * r)),
                    static_cast<double>(RoundHalfEven(kCos45 * r)), -r,
                    static_cast<double>(RoundHalfEven(-kCos45 * r))};
        case ArcType::Corner:
            return {-r, 0, -r, 0};
        default:
            return {};
    }
}

// The extent in mils around the centre that the stroke covers, with h = nearest(width / 2 + 1).
Extent StrokeExtent(int16_t type, int32_t radius, int32_t width) {
    const double r = radius;
    // h is half the stroke plus one mil; width 10 gives h = 6 and, with r = 100, big = 106.
    const double h = RoundHalfEven(width / 2.0 + 1);
    const double big = r + h;
    switch (type) {
        case ArcType::Circle:
            return {-big, big, -big, big};
        case ArcType::Arc300:
            return {-big, big, -big, static_cast<double>(RoundHalfEven(kSin60 * r + h))};
        case ArcType::Arc210:
            return {-big, big, -big, static_cast<double>(RoundHalfEven(kSin15 * r + h))};
        case ArcType::Arc180:
            // The ends lie on the horizontal line through the centre, so the lower side only
            // reaches h below it.
            return {-big, big, -big, h};
        case ArcType::Arc90:
            // The side edges add h to the 45-degree offset before rounding, and the lower edge
            // lies h below the ends: width 10 and r = 100 give x in [-77, 77], y in [-106, -65].
            return {static_cast<double>(RoundHalfEven(-(kCos45 * r + h))),
                    static_cast<double>(RoundHalfEven(kCos45 * r + h)), -big,
                    static_cast<double>(RoundHalfEven(-kCos45 * r + h))};
        case ArcType::Corner:
            // The open sides stop h past the centre lines, covering the stroke around the ends at
            // (0, -r) and (-r, 0).
            return {-big, h, -big, h};
        default:
            return {};
    }
}

// Local start and end points in orientation 1: (x, y) of the start, then of the end. A circle or an
// unknown type has none and gives the centre twice.
struct LocalPoints {
    double sx = 0;
    double sy = 0;
    double ex = 0;
    double ey = 0;
};

// Ends stay unrounded here; GetArcEndPoints rounds only after adding the centre and applying the
// zoom. Each start is chosen so that running anticlockwise on the screen from start to end covers
// the drawn part, not the gap: a Corner runs from the top to the left.
LocalPoints LocalEndPoints(int16_t type, double r) {
    switch (type) {
        case ArcType::Arc300:
            return {kCos60 * r, kSin60 * r, -kCos60 * r, kSin60 * r};
        case ArcType::Arc210:
            return {kCos15 * r, kSin15 * r, -kCos15 * r, kSin15 * r};
        case ArcType::Arc180:
            return {r, 0, -r, 0};
        case ArcType::Arc90:
            return {kCos45 * r, -kCos45 * r, -kCos45 * r, -kCos45 * r};
        case ArcType::Corner:
            return {0, -r, -r, 0};
        default:
            return {};
    }
}

gdi::Colour ArcColor(const ArcRecord& arc, int16_t selected, int16_t dimmed) {
    // Selection overrides layer and dimming. Only the copper layers have darker dimmed colours;
    // each mask layer reuses its side's copper colour, and any other layer value gets the
    // silkscreen colour.
    if (selected) return Settings().RgbSelected;
    const TraceColorSet& c = TraceColors();
    switch (arc.Layer) {
        case Layer::TopMask:
            return c.Top;
        case Layer::TopCopper:
            return dimmed ? c.DarkerTop : c.Top;
        case Layer::BottomCopper:
            return dimmed ? c.DarkerBottom : c.Bottom;
        case Layer::BottomMask:
            return c.Bottom;
        default:  // the silkscreen
            return LegacyComponentSilkscreenColor();
    }
}

// Draws the circle or arc of the record with the DC's pen and brush, moved by (dx, dy) window pixels.
void StrokeShape(gdi::HDC dc, const ArcRecord& arc, int32_t dx, int32_t dy) {
    const ViewTransform& v = View();
    const double zoom = Zoom();
    const double x = arc.X;
    const double y = arc.Y;
    const double r = arc.Radius;
    // The box is the whole circle's, in window pixels: canvas coordinate minus the scroll plus the
    // drag offset. Zoom 2, centre x 500, r 100 and scroll 300 give left = 2 * 400 - 300 = 500 for
    // dx = 0.
    const int32_t left = RoundHalfEven(zoom * (x - r) - v.ScrollX) + dx;
    const int32_t top = RoundHalfEven(zoom * (y - r) - v.ScrollY) + dy;
    const int32_t right = RoundHalfEven(zoom * (x + r) - v.ScrollX) + dx;
    const int32_t bottom = RoundHalfEven(zoom * (y + r) - v.ScrollY) + dy;
    // A circle becomes an ellipse filled with whatever brush the DC holds; StrokeWithPen selects
    // the null brush so only the outline shows.
    if (arc.Type == ArcType::Circle) {
        gdi::Ellipse(dc, left, top, right, bottom);
        return;
    }
    // Start and end begin at the canvas centre, so a rejected orientation, for which
    // GetArcEndPoints writes nothing, still hands the arc call defined points.
    Point start{RoundHalfEven(zoom * x), RoundHalfEven(zoom * y)};
    Point end = start;
    GetArcEndPoints(arc, &start, &end);
    gdi::Arc(dc, left, top, right, bottom, start.x - v.ScrollX + dx, start.y - v.ScrollY + dy,
             end.x - v.ScrollX + dx, end.y - v.ScrollY + dy);
}

// Strokes the shape with a solid pen of the given width and colour and the null brush; pen and brush
// are put back and the pen deleted.
void StrokeWithPen(gdi::HDC dc, const ArcRecord& arc, int32_t width, gdi::Colour colour) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, width, colour);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    StrokeShape(dc, arc, 0, 0);
    // The pen is deselected before it is deleted.
    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

}  // namespace

void InitArcs() {
    g_arcs.Init();
}

int32_t AddArc(const ArcRecord& record) {
    return g_arcs.Store(record);
}
RecordFill<ArcRecord> ArcRecordFill() {
    return MakeRecordFill<g_arcs, ArcRecord>();
}
void DeleteArcRecord(int32_t index) {
    g_arcs.Free(index);
}
ArcRecord& ArcRecordAt(int32_t index) {
    return g_arcs[index];
}
int32_t ArcRecordCapacity() {
    return g_arcs.Capacity();
}
bool IsArcRecordInUse(int32_t index) {
    return g_arcs.IsInUse(index);
}

void GetArcScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetArcRecordScreenRect(g_arcs[index], itemRect, repaintRect);
}

void GetArcRecordScreenRect(ArcRecord& arc, Rect* itemRect, Rect* repaintRect) {
    const double zoom = Zoom();
    arc.CanvasX = RoundHalfEven(zoom * arc.X);
    arc.CanvasY = RoundHalfEven(zoom * arc.Y);

    Extent placed;
    // The item rectangle is in canvas pixels, with no scroll subtracted, and is taken from the
    // shape without its stroke; the grow below adds the stroke.
    if (PlaceExtent(ShapeExtent(arc.Type, arc.Radius), arc.Orientation, &placed)) {
        *itemRect = {RoundHalfEven(zoom * (arc.X + placed.x1)), RoundHalfEven(zoom * (arc.Y + placed.y1)),
                     RoundHalfEven(zoom * (arc.X + placed.x2)), RoundHalfEven(zoom * (arc.Y + placed.y2))};
    }

    // An odd pen width is centred on the stroke, so the box covers the wider half of an even pen too.
    const int32_t oddWidth = RoundHalfEven(zoom * arc.Width) | 1;
    // The grow is at least 2 pixels, so even a hair-thin stroke at a far-out zoom leaves a margin
    // around the shape.
    const int32_t grow = std::max(1, RoundHalfEven(oddWidth / 2.0)) + 1;
    *itemRect = {itemRect->left - grow, itemRect->top - grow, itemRect->right + grow,
                 itemRect->bottom + grow};
    *repaintRect = *itemRect;
    if (IsCopperLayer(arc.Layer)) {
        // The clearance is the board's trace clearance in pixels plus one, added around the
        // already grown rectangle; zoom 1 and an 8-mil clearance widen it by 9 pixels on every
        // side.
        const int32_t clearance = RoundHalfEven(zoom * Board().TraceClearance + 1);
        *repaintRect = {itemRect->left - clearance, itemRect->top - clearance, itemRect->right + clearance,
                        itemRect->bottom + clearance};
    }
}

void GetArcEndPoints(const ArcRecord& arc, Point* start, Point* end) {
    const double zoom = Zoom();
    const LocalPoints local = LocalEndPoints(arc.Type, arc.Radius);
    double psx, psy, pex, pey;
    // Both points share the orientation, so checking the first is enough; a rejected orientation
    // returns before either output is written.
    if (!PlacePoint(local.sx, local.sy, arc.Orientation, &psx, &psy)) return;
    PlacePoint(local.ex, local.ey, arc.Orientation, &pex, &pey);
    *start = {RoundHalfEven((arc.X + psx) * zoom), RoundHalfEven((arc.Y + psy) * zoom)};
    *end = {RoundHalfEven((arc.X + pex) * zoom), RoundHalfEven((arc.Y + pey) * zoom)};
}

void GetArcAbsRect(int32_t index, Rect* bounds) {
    const ArcRecord& arc = g_arcs[index];
    Extent placed;
    // Every stroke extent value is a whole number of mils, so the casts below lose nothing.
    if (!PlaceExtent(StrokeExtent(arc.Type, arc.Radius, arc.Width), arc.Orientation, &placed)) return;
    *bounds = {static_cast<int32_t>(arc.X + placed.x1), static_cast<int32_t>(arc.Y + placed.y1),
               static_cast<int32_t>(arc.X + placed.x2), static_cast<int32_t>(arc.Y + placed.y2)};
}

void GetArcCopperRect(int32_t index, Rect* rect) {
    if (IsCopperLayer(g_arcs[index].Layer)) {
        GetArcAbsRect(index, rect);
    } else {
        *rect = Rect{};
    }
}

void DrawArcItem(gdi::HDC dc, int32_t index, int16_t selected, int16_t dimmed) {
    const ArcRecord& arc = g_arcs[index];
    // The stroke never falls below one pixel, however far out the zoom is.
    const int32_t width = std::max(1, RoundHalfEven(Zoom() * arc.Width));
    StrokeWithPen(dc, arc, width, ArcColor(arc, selected, dimmed));
}

void DrawArcPourClearance(gdi::HDC dc, int32_t index) {
    const ArcRecord& arc = g_arcs[index];
    // The stroke is widened by the clearance on both sides: width 10 and clearance 8 give a 26-mil
    // stroke in the plane-cut colour.
    const double widened = static_cast<double>(arc.Width) + 2.0 * Board().TraceClearance;
    const int32_t width = std::max(1, RoundHalfEven(Zoom() * widened));
    StrokeWithPen(dc, arc, width, PlaneCutColor());
}

void DrawArcGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    // No pen or brush is chosen here, so a circle ghost is filled with the caller's brush unless
    // that brush is null.
    StrokeShape(dc, g_arcs[index], dx, dy);
}
