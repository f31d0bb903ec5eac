// Ellipses, arcs and pies. The outline of a thin pen is the set of ellipse pixels with a neighbour
// outside the ellipse; a wide pen is the ring between two ellipses. Arcs keep the outline pixels
// whose direction from the centre lies counter-clockwise (on screen) from the start radial to the
// end radial.
#include <algorithm>
#include <cmath>

#include "platform/qt/gdi_internal_qt.h"
#include "platform/qt/gdi_shapes_qt.h"

namespace gdi {

using namespace detail;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The pixel runs of one row of an ellipse: up to two outline runs and one fill run.
struct EllipseRowRuns {
    int outline[2][2];
    int outlines = 0;
    int fill[2];
    bool filled = false;
};

void AddOutline(EllipseRowRuns* runs, int x0, int x1) {
    if (x0 > x1) return;
    runs->outline[runs->outlines][0] = x0;
    runs->outline[runs->outlines][1] = x1;
    runs->outlines++;
}

// Splits the run x0..x1 into outline around the interior run i0..i1 (which may be empty).
void SplitRow(EllipseRowRuns* runs, int x0, int x1, int i0, int i1) {
    if (i0 > i1) {
        AddOutline(runs, x0, x1);
        return;
    }
    AddOutline(runs, x0, i0 - 1);
    AddOutline(runs, i1 + 1, x1);
    runs->fill[0] = i0;
    runs->fill[1] = i1;
    runs->filled = true;
}

EllipseRowRuns RowRuns(const Drawing& d, const EllipseShape& e, int y) {
    EllipseRowRuns runs;
    int x0, x1;
    if (!HasPen(d)) {
        if (EllipseRow(e, y, &x0, &x1)) {
            runs.fill[0] = x0;
            runs.fill[1] = x1;
            runs.filled = true;
        }
        return runs;
    }
    if (!WidePen(d)) {
        if (!EllipseRow(e, y, &x0, &x1)) return runs;
        int a0, a1, b0, b1;
        if (!EllipseRow(e, y - 1, &a0, &a1) || !EllipseRow(e, y + 1, &b0, &b1)) {
            AddOutline(&runs, x0, x1);
            return runs;
        }
        SplitRow(&runs, x0, x1, std::max({x0 + 1, a0, b0}), std::min({x1 - 1, a1, b1}));
        return runs;
    }
    const int w = d.pen->width;
    const bool inside = d.pen->style == PenStyle::InsideFrame;
    const double outer = inside ? 0.0 : w / 2.0 - 0.5;
    const double inner = inside ? -w : -0.5 - w / 2.0;
    if (!EllipseRowGrown(e, outer, false, y, &x0, &x1)) return runs;
    int i0 = 1, i1 = 0;
    if (!EllipseRowGrown(e, inner, true, y, &i0, &i1)) i0 = 1, i1 = 0;
    SplitRow(&runs, x0, x1, i0, i1);
    return runs;
}

// Rows an ellipse and its pen may touch, within the target.
QRect EllipseReach(const Drawing& d, const EllipseShape& e) {
    const int64_t grow = PenReach(d);
    auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    return QRect(QPoint(clamp(e.left - grow), clamp(e.top - grow)),
                 QPoint(clamp(e.right + grow), clamp(e.bottom + grow)))
        .intersected(d.t.box);
}

double AngleOf(const EllipseShape& e, double x, double y) {
    return std::atan2(-(y - e.cy), x - e.cx);
}

struct ArcRange {
    double start = 0;
    double sweep = kTwoPi;
};

double Normalised(double angle) {
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

ArcRange MakeArcRange(const EllipseShape& e, int xs, int ys, int xe, int ye) {
    ArcRange range;
    range.start = AngleOf(e, xs, ys);
    const double sweep = Normalised(AngleOf(e, xe, ye) - range.start);
    range.sweep = sweep < 1e-12 ? kTwoPi : sweep;
    return range;
}

bool PixelInArc(const EllipseShape& e, const ArcRange& range, int x, int y) {
    if (range.sweep >= kTwoPi) return true;
    return Normalised(AngleOf(e, x + 0.5, y + 0.5) - range.start) <= range.sweep;
}

// Dash step of an outline pixel: its distance round the ellipse from the rightmost point.
int64_t EllipseStep(const EllipseShape& e, int x, int y) {
    const double a = std::max(e.a, 0.5), b = std::max(e.b, 0.5);
    const double perimeter = 3.141592653589793 * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    const double phi = Normalised(std::atan2(-(y + 0.5 - e.cy) / b, (x + 0.5 - e.cx) / a));
    return static_cast<int64_t>(phi / kTwoPi * perimeter);
}

void PaintOutlinePixel(const Drawing& d, const EllipseShape& e, int x, int y) {
    if (!DashedPen(d) || DashOn(d.pen->style, EllipseStep(e, x, y))) {
        PaintPixel(d.t, x, y, d.penPaint);
    } else if (d.gapsShown) {
        PaintPixel(d.t, x, y, d.gapPaint);
    }
}

// The point where the radial towards (x, y) meets the middle of the outline, as a pixel.
Point RadialEnd(const EllipseShape& e, int x, int y) {
    double dx = x - e.cx, dy = y - e.cy;
    const double a = std::max(e.a - 0.5, 0.0), b = std::max(e.b - 0.5, 0.0);
    const double q = (a > 0 ? dx * dx / (a * a) : 0) + (b > 0 ? dy * dy / (b * b) : 0);
    if (q <= 0 || a == 0 || b == 0)
        return Point{static_cast<int32_t>(std::floor(e.cx)), static_cast<int32_t>(std::floor(e.cy))};
    const double s = 1 / std::sqrt(q);
    return Point{static_cast<int32_t>(std::floor(e.cx + dx * s)),
                 static_cast<int32_t>(std::floor(e.cy + dy * s))};
}

}  // namespace

bool Ellipse(HDC dc, int left, int top, int right, int bottom) {
    if (FindDc(dc) == nullptr) return false;
    Drawing d;
    if (!BeginDraw(dc, &d)) return true;
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    if (e.right == e.left || e.bottom == e.top) return true;
    const QRect rows = EllipseReach(d, e);
    const bool dashed = DashedPen(d);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const EllipseRowRuns runs = RowRuns(d, e, y);
        for (int k = 0; k < runs.outlines; ++k) {
            if (!dashed) {
                PaintSpan(d.t, y, runs.outline[k][0], runs.outline[k][1], d.penPaint);
                continue;
            }
            for (int x = std::max(runs.outline[k][0], rows.left());
                 x <= std::min(runs.outline[k][1], rows.right()); ++x) {
                PaintOutlinePixel(d, e, x, y);
            }
        }
        if (runs.filled && HasBrush(d)) PaintSpan(d.t, y, runs.fill[0], runs.fill[1], d.brushPaint);
    }
    return true;
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (FindDc(dc) == nullptr) return false;
    Drawing d;
    if (!BeginDraw(dc, &d) || !HasPen(d)) return true;
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    if (e.right == e.left || e.bottom == e.top) return true;
    const ArcRange range = MakeArcRange(e, xStart, yStart, xEnd, yEnd);
    const QRect rows = EllipseReach(d, e);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const EllipseRowRuns runs = RowRuns(d, e, y);
        for (int k = 0; k < runs.outlines; ++k) {
            for (int x = std::max(runs.outline[k][0], rows.left());
                 x <= std::min(runs.outline[k][1], rows.right()); ++x) {
                if (PixelInArc(e, range, x, y)) PaintOutlinePixel(d, e, x, y);
            }
        }
    }
    return true;
}

bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (FindDc(dc) == nullptr) return false;
    Drawing d;
    if (!BeginDraw(dc, &d)) return true;
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    if (e.right == e.left || e.bottom == e.top) return true;
    const ArcRange range = MakeArcRange(e, xStart, yStart, xEnd, yEnd);
    Mask& m = SharedMask();
    MaskReset(m, EllipseReach(d, e));
    if (m.box.isEmpty()) return true;
    // The two radials first, then the arc, then the sector's inside where no outline lies.
    if (HasPen(d)) {
        const Point centre{static_cast<int32_t>(std::floor(e.cx)), static_cast<int32_t>(std::floor(e.cy))};
        const Point ends[2] = {RadialEnd(e, xStart, yStart), RadialEnd(e, xEnd, yEnd)};
        for (int k = 0; k < (range.sweep >= kTwoPi ? 1 : 2); ++k) {
            if (WidePen(d)) {
                MaskWideSegment(m, centre, ends[k], d.pen->width);
            } else {
                MaskThinSegment(m, d, centre, ends[k], 0);
                MaskSet(m, ends[k].x, ends[k].y, 1);
            }
        }
    }
    for (int y = m.box.top(); y <= m.box.bottom(); ++y) {
        const EllipseRowRuns runs = RowRuns(d, e, y);
        for (int k = 0; k < runs.outlines; ++k) {
            for (int x = std::max(runs.outline[k][0], m.box.left());
                 x <= std::min(runs.outline[k][1], m.box.right()); ++x) {
                if (!PixelInArc(e, range, x, y)) continue;
                const bool on = !DashedPen(d) || DashOn(d.pen->style, EllipseStep(e, x, y));
                MaskSet(m, x, y, on ? 1 : 3);
            }
        }
        if (!runs.filled || !HasBrush(d)) continue;
        for (int x = std::max(runs.fill[0], m.box.left()); x <= std::min(runs.fill[1], m.box.right()); ++x) {
            if (!MaskGet(m, x, y) && PixelInArc(e, range, x, y)) MaskSet(m, x, y, 2);
        }
    }
    PaintShapeMask(d, m);
    return true;
}

}  // namespace gdi
