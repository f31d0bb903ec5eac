/*
 * Draws plane records in window pixels through the gdi layer. Most routines take a plane by its
 * index in the plane array, get its window polygon from GetPlaneWindowPoints, and hand it to
 * DrawPolygonWith or DrawOutline with a pen and brush made for the call. Each routine selects its
 * objects into the device context, draws, and puts the previous objects and modes back. Only then
 * does it delete what it made, so the context never keeps a deleted object selected. Size tests on
 * the cached bounds skip planes too small to show an outline or handles.
 */
#include "layout_document/plane_drawing.h"

#include <algorithm>
#include <vector>

#include "layout_document/editor_settings.h"
#include "layout_document/plane_colors.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

namespace {

// Given in layout units; SplitPlanePenWidth turns it into pixels through the zoom.
constexpr int32_t kSplitPlaneWidth = 24;  // mils

double Zoom() {
    return static_cast<double>(View().Zoom);
}

int32_t BoundsWidth(const PlaneRecord& r) {
    return r.CachedBounds.right - r.CachedBounds.left;
}
int32_t BoundsHeight(const PlaneRecord& r) {
    return r.CachedBounds.bottom - r.CachedBounds.top;
}

// True when the cached bounds are below `limit` pixels in both sizes.
bool IsSmallerThan(const PlaneRecord& r, int32_t limit) {
    // Both sizes must be below the limit, so a plane 1 pixel wide but 50 high still counts as
    // large enough.
    return BoundsWidth(r) < limit && BoundsHeight(r) < limit;
}

gdi::Colour LayerColour(const PlaneRecord& r, bool highlight) {
    const TraceColorSet& c = TraceColors();
    if (highlight) return c.Selected;
    // Any layer other than top copper gets the bottom colour.
    return r.Layer == Layer::TopCopper ? c.Top : c.Bottom;
}

int32_t SplitPlanePenWidth() {
    // At zoom 0.1 the width is 2.4, rounded to 2 pixels. At zoom 0.02 it is 0.48, which rounds to
    // 0 and is raised to 1 so a split outline never disappears.
    return std::max(1, RoundHalfEven(Zoom() * kSplitPlaneWidth));
}

// Draws the window points as one polygon with the given pen and brush (either may be a stock
// object), puts the previous pen and brush back, and deletes what was made for the call.
void DrawPolygonWith(gdi::HDC dc, const std::vector<Point>& points, gdi::HPEN pen, gdi::HBRUSH brush) {
    // An empty polygon leaves the context untouched.
    if (points.empty()) return;
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    gdi::Polygon(dc, points);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
}

void FillWinding(gdi::HDC dc, const PlaneRecord& r, gdi::Colour colour) {
    std::vector<Point> points;
    GetPlaneWindowPoints(r, &points);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    // The winding rule also fills areas that a self-crossing outline encloses twice, which the
    // alternate rule would leave empty.
    gdi::FillMode oldMode = gdi::SetPolyFillMode(dc, gdi::FillMode::Winding);
    DrawPolygonWith(dc, points, gdi::GetStockPen(gdi::StockPen::Null), brush);
    gdi::SetPolyFillMode(dc, oldMode);
    // The brush is deleted only after DrawPolygonWith has put the old brush back.
    gdi::DeleteObject(brush);
}

// The outline only, with a pen made for the call.
void DrawOutline(gdi::HDC dc, const std::vector<Point>& points, gdi::PenStyle style, int32_t width,
                 gdi::Colour colour) {
    gdi::HPEN pen = gdi::CreatePen(style, width, colour);
    DrawPolygonWith(dc, points, pen, gdi::GetStockBrush(gdi::StockBrush::Null));
    gdi::DeleteObject(pen);
}

// A handle square or circle: the canvas rectangle moved to window pixels and one pixel larger to
// the right and bottom, so that it covers both corner pixels.
void DrawHandleShape(gdi::HDC dc, const Rect& canvas, bool ellipse, gdi::Colour penColour,
                     gdi::Colour fillColour) {
    const int32_t sx = View().ScrollX;
    const int32_t sy = View().ScrollY;
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, penColour);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(fillColour);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    if (ellipse) {
        // The window position is the canvas position minus the scroll. GDI leaves out the right
        // and bottom edge of Ellipse and Rectangle, hence the + 1.
        gdi::Ellipse(dc, canvas.left - sx, canvas.top - sy, canvas.right - sx + 1, canvas.bottom - sy + 1);
    } else {
        gdi::Rectangle(dc, canvas.left - sx, canvas.top - sy, canvas.right - sx + 1, canvas.bottom - sy + 1);
    }
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    // Deleted only after the old pen and brush are back in the context, as in FillWinding.
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
}

}  // namespace

void DrawPlaneFill(gdi::HDC dc, int32_t index, bool highlight, bool avoidBlack) {
    const PlaneRecord& r = PlaneRecordAt(index);
    gdi::Colour colour = LayerColour(r, highlight);
    // Composed off-screen, black means "no plane here", so a black plane must not be black.
    if (colour == 0 && avoidBlack) colour = gdi::Rgb(16, 16, 16);
    FillWinding(dc, r, colour);
}

void DrawPlane(gdi::HDC dc, int32_t index, bool selected, gdi::Colour colour) {
    const PlaneRecord& r = PlaneRecordAt(index);
    // Below 2 pixels in both sizes nothing is drawn, not even the selection.
    if (IsSmallerThan(r, 2)) return;
    std::vector<Point> points;
    GetPlaneWindowPoints(r, &points);
    if (r.Kind == PlaneKind::Split) {
        DrawOutline(dc, points, gdi::PenStyle::Solid, SplitPlanePenWidth(), colour);
    } else {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        // No fill mode is set here, so the fill follows whatever rule the context already holds.
        DrawPolygonWith(dc, points, gdi::GetStockPen(gdi::StockPen::Null), brush);
        gdi::DeleteObject(brush);
    }
    if (selected) DrawSelectedPlane(dc, index);
}

void DrawPlaneBeingPlaced(gdi::HDC dc, int32_t index) {
    const PlaneRecord& r = PlaneRecordAt(index);
    const TraceColorSet& c = TraceColors();
    // Top copper, and any layer not named below, keeps the darker top colour. The two inner layers
    // use the dimmed plane colours.
    gdi::Colour colour = c.DarkerTop;
    if (r.Layer == Layer::InnerPower) {
        colour = GetTopCopperPlaneColor();
    } else if (r.Layer == Layer::InnerGround) {
        colour = GetBottomCopperPlaneColor();
    } else if (r.Layer == Layer::BottomCopper) {
        colour = c.DarkerBottom;
    }

    gdi::HPEN pen;
    gdi::HBRUSH brush;
    bool transparent = false;
    switch (r.Kind) {
        // A dotted outline filled with the background, so the area under a keep-out shows as
        // cleared.
        case PlaneKind::KeepOut:
            pen = gdi::CreatePen(gdi::PenStyle::Dot, 1, colour);
            brush = gdi::CreateSolidBrush(Settings().RgbBackground);
            transparent = true;
            break;
        case PlaneKind::Split:
            pen = gdi::CreatePen(gdi::PenStyle::Solid, SplitPlanePenWidth(), colour);
            break;
        // Same dotted outline as KeepOut, but filled in the layer colour.
        case PlaneKind::InnerKeepOut:
            pen = gdi::CreatePen(gdi::PenStyle::Dot, 1, colour);
            brush = gdi::CreateSolidBrush(colour);
            transparent = true;
            break;
        default:
            pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, colour);
            brush = gdi::CreateSolidBrush(colour);
            break;
    }

    std::vector<Point> points;
    int32_t n = GetPlaneWindowPoints(r, &points);
    gdi::BkMode oldBkMode = gdi::BkMode::Opaque;
    // Transparent mode leaves the gaps between the dots unpainted instead of filling them with the
    // background colour.
    if (transparent) oldBkMode = gdi::SetBkMode(dc, gdi::BkMode::Transparent);
    // Three or more points enclose an area. With exactly 3, both the polygon and the first side
    // below are drawn.
    if (n > 2) {
        gdi::FillMode oldMode = gdi::SetPolyFillMode(dc, gdi::FillMode::Winding);
        DrawPolygonWith(dc, points, pen, brush ? brush : gdi::GetStockBrush(gdi::StockBrush::Null));
        gdi::SetPolyFillMode(dc, oldMode);
    }
    // Until the polygon has an area of its own, the first side shows where it starts.
    if (n >= 2 && n <= 3) {
        gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
        gdi::MoveToEx(dc, points[0].x, points[0].y);
        gdi::LineTo(dc, points[1].x, points[1].y);
        gdi::SelectObject(dc, oldPen);
    }
    // Put back only when it was changed; otherwise oldBkMode goes unused.
    if (transparent) gdi::SetBkMode(dc, oldBkMode);
    gdi::DeleteObject(pen);
    if (brush) gdi::DeleteObject(brush);
}

void DrawPlaneOutlineDotted(gdi::HDC dc, int32_t index, bool highlight) {
    const PlaneRecord& r = PlaneRecordAt(index);
    // Outlines smaller than 10 pixels in both sizes are left out.
    if (IsSmallerThan(r, 10)) return;
    std::vector<Point> points;
    GetPlaneWindowPoints(r, &points);
    // Transparent mode lets the gaps between the dots show what lies beneath.
    gdi::BkMode oldBkMode = gdi::SetBkMode(dc, gdi::BkMode::Transparent);
    DrawOutline(dc, points, gdi::PenStyle::Dot, 1, LayerColour(r, highlight));
    gdi::SetBkMode(dc, oldBkMode);
}

void DrawPlaneShadow(gdi::HDC dc, int32_t index) {
    FillWinding(dc, PlaneRecordAt(index), PlaneCutColor());
}

void DrawSelectedPlane(gdi::HDC dc, int32_t index) {
    const PlaneRecord& r = PlaneRecordAt(index);
    std::vector<Point> points;
    int32_t n = GetPlaneWindowPoints(r, &points);
    DrawOutline(dc, points, gdi::PenStyle::Solid, 1, TraceColors().Selected);
    // The outline is always drawn, but handles appear only when the plane reaches 18 pixels in at
    // least one size.
    if (IsSmallerThan(r, 18)) return;
    // Vertex squares go on top of the edge circles.
    for (int32_t edge = 1; edge <= n; ++edge) DrawPlaneEdgeHandle(dc, index, edge);
    for (int32_t vertex = 1; vertex <= n; ++vertex) DrawPlaneVertexHandle(dc, index, vertex);
}

void DrawPlaneVertexHandle(gdi::HDC dc, int32_t index, int32_t vertex) {
    const PlaneRecord& r = PlaneRecordAt(index);
    // Vertices are numbered from 1; a number outside 1 to PlaneVertexTotal draws nothing.
    if (vertex < 1 || vertex > PlaneVertexTotal(r)) return;
    Rect canvas;
    GetPlaneVertexHandleRect(index, vertex, &canvas);
    const gdi::Colour selected = TraceColors().Selected;
    const gdi::Colour background = Settings().RgbBackground;
    // A selected vertex is a square filled in the selection colour with a background border; an
    // unselected vertex swaps the two colours.
    if (r.PlaneVertices[static_cast<size_t>(vertex - 1)].Selected != 0) {
        DrawHandleShape(dc, canvas, false, background, selected);
    } else {
        DrawHandleShape(dc, canvas, false, selected, background);
    }
}

void DrawPlaneEdgeHandle(gdi::HDC dc, int32_t index, int32_t edge) {
    Rect canvas;
    bool visible = false;
    GetPlaneEdgeHandleRect(index, edge, &canvas, &visible);
    // GetPlaneEdgeHandleRect decides visibility; a hidden edge handle draws nothing.
    if (visible) DrawHandleShape(dc, canvas, true, TraceColors().Selected, Settings().RgbBackground);
}

void DrawPlaneGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const PlaneRecord& r = PlaneRecordAt(index);
    int32_t n = PlaneVertexTotal(r);
    if (n == 0) return;
    const double sx = View().ScrollX;
    const double sy = View().ScrollY;
    std::vector<Point> points;
    points.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const PlaneVertex& v = r.PlaneVertices[static_cast<size_t>(i)];
        // The offset is added before the single rounding. For example, zoom 0.5, X 1000, scroll
        // 100 and dx 7 give 500 − 100 + 7 = 407.
        points.push_back(Point{RoundHalfEven(Zoom() * v.X - sx + dx), RoundHalfEven(Zoom() * v.Y - sy + dy)});
    }
    // Only the brush is replaced, with the null brush, so the interior stays unfilled and the
    // caller's pen draws the outline.
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    gdi::Polygon(dc, points);
    gdi::SelectObject(dc, oldBrush);
}

void DrawPlaneRubberBand(gdi::HDC dc, const PlaneRecord& record) {
    std::vector<Point> points;
    GetPlaneWindowPoints(record, &points);
    // The Not mix mode inverts each pixel under the pen whatever the pen colour, so drawing the
    // same outline a second time restores the pixels.
    gdi::Rop2 oldRop = gdi::SetROP2(dc, gdi::Rop2::Not);
    DrawOutline(dc, points, gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::SetROP2(dc, oldRop);
}
