// Lines, rectangles, polygons and single pixels drawn with the DC's pen, brush and raster op.
// A shape's outline and fill never share a pixel, so XOR and NOT drawing touches each pixel once.
#include <algorithm>
#include <cmath>

#include "platform/qt/gdi_internal_qt.h"
#include "platform/qt/gdi_shapes_qt.h"

namespace gdi {

using namespace detail;

namespace detail {

// Fails only when MakeTarget finds nothing to draw into. The pen and brush are looked up from the
// DC's selected ids and may be null; without a pen, penPaint stays a default Paint. gapPaint is
// the pen's paint with the DC background colour, and it is set only for dashed pens. brushPaint
// takes the DC's raster op.
bool BeginDraw(HDC dc, Drawing* d) {
    if (!MakeTarget(dc, &d->t)) return false;
    d->pen = FindPen(HPEN{d->t.dc->pen});
    d->brush = FindBrush(HBRUSH{d->t.dc->brush});
    d->penPaint = d->pen != nullptr ? PenPaint(d->t, *d->pen) : Paint{};
    d->gapsShown = d->t.dc->bkMode == BkMode::Opaque;
    if (DashedPen(*d)) {  // only dashes leave gaps
        d->gapPaint = d->penPaint;
        d->gapPaint.colour = DeviceColour(d->t, d->t.dc->background);
    }
    if (d->brush != nullptr) d->brushPaint = BrushPaint(d->t, *d->brush, d->t.dc->rop);
    return true;
}

// A single mask whose buffer is kept between calls; every user calls MaskReset on it before
// marking pixels.
Mask& SharedMask() {
    static Mask mask;
    return mask;
}

// One-pixel segment into the mask (1 where the pen draws, 3 in dash gaps), end pixel left out.
int64_t MaskThinSegment(Mask& m, const Drawing& d, Point a, Point b, int64_t step) {
    const PenStyle style = d.pen->style;
    WalkLine(a.x, a.y, b.x, b.y, m.box,
             [&](int x, int y, int64_t i) { MaskSet(m, x, y, DashOn(style, step + i) ? 1 : 3); });
    // Returns the step at which the next segment's dashes go on: the segment's major-axis length,
    // counted even for pixels outside the box. For example, from (0,0) to (5,2) it adds 5, so a
    // pattern keeps running round corners.
    return step + std::max(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y));
}

// Sets each capsule row inside the mask box to 1. Where segments overlap at joins, the pixels are
// only set to 1 again, so each one is still painted once.
void MaskWideSegment(Mask& m, Point a, Point b, int width) {
    const Capsule c = MakeCapsule(a.x, a.y, b.x, b.y, width);
    const QRect rows = CapsuleBounds(c).intersected(m.box);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        int x0, x1;
        if (CapsuleRow(c, y, &x0, &x1)) MaskSpan(m, y, x0, x1, 1);
    }
}

// The outline of a closed or open path into the mask.
void MaskPath(Mask& m, const Drawing& d, const std::vector<Point>& points, bool closed) {
    if (!HasPen(d) || points.empty()) return;
    // A closed path also has the edge from the last point back to the first (wrapped by the modulo
    // below). For example, 4 closed points give 4 segments, the last one from points[3] to
    // points[0].
    const size_t segments = closed ? points.size() : points.size() - 1;
    int64_t step = 0;
    for (size_t i = 0; i < segments; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        if (WidePen(d)) {
            MaskWideSegment(m, a, b, d.pen->width);
        } else {
            step = MaskThinSegment(m, d, a, b, step);
        }
    }
    // An open one-point path has no segments, so its round dot is drawn here. For a closed
    // one-point path the loop has already set these pixels to 1.
    if (WidePen(d) && points.size() == 1) MaskWideSegment(m, points[0], points[0], d.pen->width);
}

// Paints the mask: 1 with the pen, 3 (dash gaps) with the background colour when the DC is opaque,
// 2 with the brush.
void PaintShapeMask(const Drawing& d, const Mask& m) {
    // Each mask value is painted in its own pass. A pixel holds one value, so it is painted once.
    PaintMask(d.t, m, d.penPaint, 1);
    // Only the dashes of thin pens leave gaps (3) in the mask.
    if (d.gapsShown && DashedPen(d)) PaintMask(d.t, m, d.gapPaint, 3);
    if (HasBrush(d)) PaintMask(d.t, m, d.brushPaint, 2);
}

// Needs at least one point. The sums are done in 64 bits and clamped to ±2^30 so that growing
// far-out points cannot overflow. For example, (0,0) and (10,5) with grow 3 give (-3,-3)–(13,8).
QRect PointsBounds(const std::vector<Point>& points, int grow) {
    int64_t l = points[0].x, r = l, t = points[0].y, b = t;
    for (const Point& p : points) {
        l = std::min<int64_t>(l, p.x);
        r = std::max<int64_t>(r, p.x);
        t = std::min<int64_t>(t, p.y);
        b = std::max<int64_t>(b, p.y);
    }
    auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    return QRect(QPoint(clamp(l - grow), clamp(t - grow)), QPoint(clamp(r + grow), clamp(b + grow)));
}

// Margin around the points for bounds: width/2 plus 2 for wide pens, so a width of 10 gives 7, and
// 1 for thin pens.
int PenReach(const Drawing& d) {
    return WidePen(d) ? d.pen->width / 2 + 2 : 1;
}

}  // namespace detail

namespace {

// Draws straight onto the target without a mask. This serves single segments and the segments of
// thin solid polylines, whose pixels don't overlap because each segment leaves out its end pixel.
void DrawSegment(const Drawing& d, Point a, Point b) {
    if (!HasPen(d)) return;
    if (WidePen(d)) {
        const Capsule c = MakeCapsule(a.x, a.y, b.x, b.y, d.pen->width);
        const QRect rows = CapsuleBounds(c).intersected(d.t.box);
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            int x0, x1;
            if (CapsuleRow(c, y, &x0, &x1)) PaintSpan(d.t, y, x0, x1, d.penPaint);
        }
        return;
    }
    const PenStyle style = d.pen->style;
    // The fast path needs a solid, unhatched CopyPen with no clip. Then WalkLine's box limit alone
    // keeps the writes inside the bitmap. The alpha byte is forced opaque.
    if (!DashedPen(d) && d.t.clip == nullptr && !d.penPaint.hatched && d.penPaint.rop == Rop2::CopyPen) {
        // Every pixel the walk gives lies in the target: put the colour down directly.
        const uint32_t colour = 0xFF000000u | d.penPaint.colour;
        WalkLine(a.x, a.y, b.x, b.y, d.t.box, [&](int x, int y, int64_t) {
            d.t.bits[static_cast<ptrdiff_t>(y) * d.t.stride + x] = colour;
        });
        return;
    }
    // The dash step counts from this segment's start. Gap pixels are painted only when the
    // background mode is opaque.
    WalkLine(a.x, a.y, b.x, b.y, d.t.box, [&](int x, int y, int64_t i) {
        if (DashOn(style, i)) {
            PaintPixel(d.t, x, y, d.penPaint);
        } else if (d.gapsShown) {
            PaintPixel(d.t, x, y, d.gapPaint);
        }
    });
}

// Fills the polygons (with the DC's fill mode) and outlines each with the pen.
bool DrawPolygons(HDC dc, const std::vector<std::vector<Point>>& polygons) {
    Drawing d;
    // When a DC exists but has no target, the call still succeeds without drawing; an unknown DC
    // fails.
    if (!BeginDraw(dc, &d)) return FindDc(dc) != nullptr;
    static thread_local std::vector<Edge> edges;
    // One edge list holds every polygon, so the fill mode's even-odd or winding count applies
    // across all of them together.
    edges.clear();
    QRect bounds;
    for (const std::vector<Point>& polygon : polygons) {
        if (polygon.empty()) continue;
        PolygonEdges(polygon, &edges);
        bounds = bounds.united(PointsBounds(polygon, PenReach(d)));
    }
    // Rows and the mask are limited to the target box; if nothing is left, the call succeeds
    // without drawing.
    bounds = bounds.intersected(d.t.box);
    if (bounds.isEmpty()) return true;
    const FillMode mode = d.t.dc->fillMode;
    // With no outline, fill spans cannot overlap anything, so no mask is needed.
    if (!HasPen(d)) {
        if (HasBrush(d)) {
            ScanPolygon(edges, mode, bounds.top(), bounds.bottom(),
                        [&](int y, int x0, int x1) { PaintSpan(d.t, y, x0, x1, d.brushPaint); });
        }
        return true;
    }
    Mask& m = SharedMask();
    MaskReset(m, bounds);
    // The outline goes in first, so that the fill below marks only pixels still 0 and pen pixels
    // are never filled as well.
    for (const std::vector<Point>& polygon : polygons) MaskPath(m, d, polygon, true);
    if (HasBrush(d)) {
        ScanPolygon(edges, mode, bounds.top(), bounds.bottom(), [&](int y, int x0, int x1) {
            // Scan spans are not limited in x, so they are clamped to the mask columns here.
            for (int x = std::max(x0, bounds.left()); x <= std::min(x1, bounds.right()); ++x) {
                uint8_t& v = m.bits[(y - bounds.top()) * bounds.width() + (x - bounds.left())];
                if (v == 0) v = 2;
            }
        });
    }
    PaintShapeMask(d, m);
    return true;
}

}  // namespace

Point MoveToEx(HDC dc, int x, int y) {
    DcRecord* record = FindDc(dc);
    // An unknown DC returns a default point and changes nothing.
    if (record == nullptr) return Point{};
    Point old = record->position;
    record->position = Point{x, y};
    return old;
}

bool LineTo(HDC dc, int x, int y) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return false;
    const Point from = record->position;
    // The position moves even when nothing can be drawn. The segment leaves out its end pixel, so
    // a chain of LineTo calls doesn't draw the shared point twice.
    record->position = Point{x, y};
    Drawing d;
    if (BeginDraw(dc, &d)) DrawSegment(d, from, Point{x, y});
    return true;
}

bool Polyline(HDC dc, const std::vector<Point>& points) {
    if (FindDc(dc) == nullptr || points.size() < 2) return false;
    Drawing d;
    // With no target or no pen, the call succeeds without drawing.
    if (!BeginDraw(dc, &d) || !HasPen(d)) return true;
    if (!WidePen(d) && !DashedPen(d)) {
        for (size_t i = 0; i + 1 < points.size(); ++i) DrawSegment(d, points[i], points[i + 1]);
        return true;
    }
    // Wide segments overlap at the joins and dashes run on across corners: build the whole line first.
    Mask& m = SharedMask();
    // The mask covers all the points grown by the pen reach, within the target.
    MaskReset(m, PointsBounds(points, PenReach(d)).intersected(d.t.box));
    if (m.box.isEmpty()) return true;
    MaskPath(m, d, points, false);
    PaintShapeMask(d, m);
    return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (FindDc(dc) == nullptr) return false;
    Drawing d;
    if (!BeginDraw(dc, &d)) return true;
    // Corners given in either order are swapped into order. Right and bottom are exclusive, so r
    // and b below are the last pixels inside.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right == left || bottom == top) return true;
    const int r = right - 1;
    const int b = bottom - 1;
    if (!HasPen(d)) {
        if (HasBrush(d)) {
            // Rows are clipped here; PaintSpan limits the columns.
            for (int y = std::max(top, d.t.box.top()); y <= std::min(b, d.t.box.bottom()); ++y) {
                PaintSpan(d.t, y, left, r, d.brushPaint);
            }
        }
        return true;
    }
    // An InsideFrame pen of any width is drawn as a frame inside the box instead of centred on its
    // edge.
    const bool insideFrame = d.pen->style == PenStyle::InsideFrame;
    if (!WidePen(d) || insideFrame) {
        // The outline is a frame `w` pixels thick inside the box (one pixel for a thin pen).
        const int64_t w = WidePen(d) ? d.pen->width : 1;
        const int rowFrom = std::max(top, d.t.box.top());
        const int rowTo = std::min(b, d.t.box.bottom());
        if (!DashedPen(d)) {
            for (int y = rowFrom; y <= rowTo; ++y) {
                // Rows within w of the top or bottom, and every row of a box no wider than 2w, are
                // all pen. For example, with left 0, r 9 and w 2, middle rows get pen at 0..1 and
                // 8..9 and brush at 2..7.
                if (y < top + w || y > b - w || int64_t{r} - left + 1 <= 2 * w) {
                    PaintSpan(d.t, y, left, r, d.penPaint);
                    continue;
                }
                const int iw = static_cast<int>(w);
                PaintSpan(d.t, y, left, left + iw - 1, d.penPaint);
                PaintSpan(d.t, y, r - iw + 1, r, d.penPaint);
                if (HasBrush(d)) PaintSpan(d.t, y, left + iw, r - iw, d.brushPaint);
            }
            return true;
        }
        // Dashes run round the frame clockwise from the top-left corner, each pixel once; only the
        // part within the target is walked, each pixel's step counted from its place on the frame.
        const QRect& box = d.t.box;
        auto plot = [&](int x, int y, int64_t step) {
            if (DashOn(d.pen->style, step)) {
                PaintPixel(d.t, x, y, d.penPaint);
            } else if (d.gapsShown) {
                PaintPixel(d.t, x, y, d.gapPaint);
            }
        };
        // across is the width in pixels and down is b - top. For example, with (0,0,4,3): the top
        // edge gets steps 0–3, the right edge (3,1)=4 and (3,2)=5, the bottom (2,2)=6 to (0,2)=8,
        // and the left (0,1)=9, ten pixels in all.
        const int64_t across = int64_t{r} - left + 1;
        const int64_t down = int64_t{b} - top;
        if (top >= box.top() && top <= box.bottom()) {
            for (int x = std::max(left, box.left()); x <= std::min(r, box.right()); ++x)
                plot(x, top, x - left);
        }
        if (r >= box.left() && r <= box.right()) {
            for (int y = std::max(top + 1, box.top()); y <= std::min(b, box.bottom()); ++y) {
                plot(r, y, across + (y - top - 1));
            }
        }
        // b > top keeps a one-row box from walking its top row twice.
        if (b > top && b >= box.top() && b <= box.bottom()) {
            for (int x = std::max(left, box.left()); x <= std::min(r - 1, box.right()); ++x) {
                plot(x, b, across + down + (int64_t{r} - 1 - x));
            }
        }
        // r > left keeps a one-column box from walking its right column twice.
        if (r > left && left >= box.left() && left <= box.right()) {
            for (int y = std::max(top + 1, box.top()); y <= std::min(b - 1, box.bottom()); ++y) {
                plot(left, y, across + down + (across - 1) + (int64_t{b} - 1 - y));
            }
        }
        // Fills inside the one-pixel frame, only on rows within the target.
        if (HasBrush(d)) {
            for (int y = std::max(top + 1, rowFrom); y <= std::min(b - 1, rowTo); ++y) {
                PaintSpan(d.t, y, left + 1, r - 1, d.brushPaint);
            }
        }
        return true;
    }
    // A wide pen is centred on the frame, with round corners.
    const std::vector<Point> path = {{left, top}, {r, top}, {r, b}, {left, b}};
    Mask& m = SharedMask();
    MaskReset(m, PointsBounds(path, PenReach(d)).intersected(d.t.box));
    if (m.box.isEmpty()) return true;
    MaskPath(m, d, path, true);
    if (HasBrush(d)) {
        // The area strictly inside the frame line, cut to the mask box. Pixels already set by the
        // pen, or in dash gaps, keep their value.
        const QRect inner = QRect(QPoint(left + 1, top + 1), QPoint(r - 1, b - 1)).intersected(m.box);
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                uint8_t& v = m.bits[(y - m.box.top()) * m.box.width() + (x - m.box.left())];
                if (v == 0) v = 2;
            }
        }
    }
    PaintShapeMask(d, m);
    return true;
}

bool Polygon(HDC dc, const std::vector<Point>& points) {
    // Fewer than two points fails before any drawing.
    if (FindDc(dc) == nullptr || points.size() < 2) return false;
    return DrawPolygons(dc, {points});
}

bool PolyPolygon(HDC dc, const std::vector<std::vector<Point>>& polygons) {
    if (FindDc(dc) == nullptr || polygons.empty()) return false;
    // A single polygon with fewer than two points fails the whole call, and nothing is drawn.
    for (const std::vector<Point>& polygon : polygons) {
        if (polygon.size() < 2) return false;
    }
    return DrawPolygons(dc, polygons);
}

bool FillRect(HDC dc, const Rect& rect, HBRUSH brush) {
    if (FindDc(dc) == nullptr) return false;
    BrushRecord* record = FindBrush(brush);
    if (record == nullptr) return false;
    Target t;
    // A null brush succeeds without drawing.
    if (!MakeTarget(dc, &t) || record->kind == BrushKind::Null) return true;
    // The given brush is used with CopyPen, ignoring the DC's brush and raster op; rect.right and
    // rect.bottom are left out.
    const Paint paint = BrushPaint(t, *record, Rop2::CopyPen);
    for (int y = std::max(rect.top, t.box.top()); y <= std::min(rect.bottom - 1, t.box.bottom()); ++y) {
        PaintSpan(t, y, rect.left, rect.right - 1, paint);
    }
    return true;
}

bool FrameRect(HDC dc, const Rect& rect, HBRUSH brush) {
    if (FindDc(dc) == nullptr) return false;
    BrushRecord* record = FindBrush(brush);
    if (record == nullptr) return false;
    Target t;
    if (!MakeTarget(dc, &t) || record->kind == BrushKind::Null) return true;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
    const Paint paint = BrushPaint(t, *record, Rop2::CopyPen);
    const int r = rect.right - 1;
    const int b = rect.bottom - 1;
    for (int y = std::max(rect.top, t.box.top()); y <= std::min(b, t.box.bottom()); ++y) {
        // The top and bottom rows, and every row of a rectangle at most two pixels wide, are
        // painted whole.
        if (y == rect.top || y == b || r - rect.left <= 1) {
            PaintSpan(t, y, rect.left, r, paint);
        } else {
            PaintSpan(t, y, rect.left, rect.left, paint);
            PaintSpan(t, y, r, r, paint);
        }
    }
    return true;
}

bool InvertRect(HDC dc, const Rect& rect) {
    if (FindDc(dc) == nullptr) return false;
    Target t;
    if (!MakeTarget(dc, &t)) return true;
    Paint paint;
    // Only the raster op is set: each pixel is inverted, whatever the paint's colour.
    paint.rop = Rop2::Not;
    for (int y = std::max(rect.top, t.box.top()); y <= std::min(rect.bottom - 1, t.box.bottom()); ++y) {
        PaintSpan(t, y, rect.left, rect.right - 1, paint);
    }
    return true;
}

Colour SetPixel(HDC dc, int x, int y, Colour colour) {
    Target t;
    // Fails with 0xFFFFFFFF when there is no target or the point is outside the box or clip. The
    // raster op is not used.
    if (!MakeTarget(dc, &t) || !PointInTarget(t, x, y)) return 0xFFFFFFFFu;
    const uint32_t pixel = DeviceColour(t, colour);
    t.bits[static_cast<ptrdiff_t>(y) * t.stride + x] = 0xFF000000u | pixel;
    // Returns the colour actually stored, which DeviceColour may have changed, for example on a
    // mono target.
    return FromPixel(pixel);
}

Colour GetPixel(HDC dc, int x, int y) {
    Target t;
    // Only the bitmap's size is checked, so pixels outside the clip can be read too.
    if (!MakeTarget(dc, &t) || x < 0 || y < 0 || x >= t.width || y >= t.height) return 0xFFFFFFFFu;
    return FromPixel(t.bits[static_cast<ptrdiff_t>(y) * t.stride + x]);
}

}  // namespace gdi
