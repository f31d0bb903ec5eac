// Ellipses, arcs and pies. The outline of a thin pen is the set of ellipse pixels with a neighbour
// outside the ellipse; a wide pen is the ring between two ellipses. Arcs keep the outline pixels
// whose direction from the centre lies counter-clockwise (on screen) from the start radial to the
// end radial.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/qt/gdi_internal_qt.h"
#include "platform/qt/gdi_shapes_qt.h"

namespace gdi {

using namespace detail;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The pixel runs of one row of an ellipse: up to two outline runs and one fill run.
struct EllipseRowRuns {
    int outline[2][2] = {};
    int outlines = 0;
    int fill[2] = {};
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

EllipseRowRuns RowRuns(const Drawing& d, const EllipseShape& e, int y, bool* near = nullptr) {
    EllipseRowRuns runs;
    int x0, x1;
    if (!HasPen(d)) {
        if (EllipseRow(e, y, &x0, &x1, near)) {
            runs.fill[0] = x0;
            runs.fill[1] = x1;
            runs.filled = true;
        }
        return runs;
    }
    if (!WidePen(d)) {
        if (!EllipseRow(e, y, &x0, &x1, near)) return runs;
        int a0, a1, b0, b1;
        if (!EllipseRow(e, y - 1, &a0, &a1, near) || !EllipseRow(e, y + 1, &b0, &b1, near)) {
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
    if (!EllipseRowGrown(e, outer, false, y, &x0, &x1, near)) return runs;
    int i0 = 1, i1 = 0;
    if (!EllipseRowGrown(e, inner, true, y, &i0, &i1, near)) i0 = 1, i1 = 0;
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

// The row runs of ellipses drawn again and again at one size (pads, clearance disks, thermal rings):
// worked out once per box size and pen, relative to the box's top-left corner, and moved into place.
// Moving by whole pixels gives the same pixels as working them out in place unless a run's end is
// rounded from within a hair of a whole pixel; sizes with such a row are always worked out in place.
struct RunsTable {
    bool exact = false;
    int firstRow = 0;  // relative to the box's top
    std::vector<EllipseRowRuns> rows;
};

constexpr int kMaxTabledSide = 512;
constexpr int kMaxTabledPosition = 1 << 29;
constexpr size_t kMaxTabledRows = size_t{1} << 16;  // about 2.4 MB at most

struct RunsCache {
    std::unordered_map<uint64_t, RunsTable> tables;
    size_t rows = 0;
    uint64_t lastKey = ~uint64_t{0};
    const RunsTable* last = nullptr;
};

RunsCache& Runs() {
    static RunsCache cache;
    return cache;
}

// The table for this ellipse and pen, or null when its rows are worked out in place (dashed pens, large
// or far-out boxes, sizes with a row on the edge of rounding).
const RunsTable* TabledRuns(const Drawing& d, const EllipseShape& e) {
    // A box can span the whole coordinate range: its sides are measured in 64 bits.
    const int64_t wide = int64_t{e.right} - e.left;
    const int64_t high = int64_t{e.bottom} - e.top;
    if (wide > kMaxTabledSide || high > kMaxTabledSide || DashedPen(d) || PenReach(d) > kMaxTabledSide) return nullptr;
    if (std::abs(int64_t{e.left}) > kMaxTabledPosition || std::abs(int64_t{e.right}) > kMaxTabledPosition ||
        std::abs(int64_t{e.top}) > kMaxTabledPosition || std::abs(int64_t{e.bottom}) > kMaxTabledPosition) {
        return nullptr;
    }
    const int w = static_cast<int>(wide);
    const int h = static_cast<int>(high);
    const int pen = !HasPen(d) ? 0 : !WidePen(d) ? 1 : d.pen->style == PenStyle::InsideFrame ? 2 : 3;
    const uint64_t width = pen >= 2 ? static_cast<uint32_t>(d.pen->width) : 0;
    const uint64_t key = (uint64_t(w) << 54) | (uint64_t(h) << 44) | (uint64_t(pen) << 40) | width;
    RunsCache& cache = Runs();
    if (key == cache.lastKey) return cache.last->exact ? cache.last : nullptr;
    auto found = cache.tables.find(key);
    if (found == cache.tables.end()) {
        const int reach = PenReach(d);
        if (cache.rows + h + 2 * reach + 1 > kMaxTabledRows) {
            cache.tables.clear();
            cache.rows = 0;
        }
        RunsTable table;
        const EllipseShape moved = MakeEllipse(0, 0, w, h);
        bool near = false;
        table.firstRow = -reach;
        for (int y = -reach; y <= h + reach; ++y) table.rows.push_back(RowRuns(d, moved, y, &near));
        table.exact = !near;
        if (!table.exact) table.rows.clear();
        cache.rows += table.rows.size() + 1;
        found = cache.tables.emplace(key, std::move(table)).first;
    }
    cache.lastKey = key;
    cache.last = &found->second;
    return cache.last->exact ? cache.last : nullptr;
}

// The runs of row y: from the table when there is one, moved into place.
EllipseRowRuns RunsOfRow(const Drawing& d, const EllipseShape& e, const RunsTable* table, int y) {
    if (table == nullptr) return RowRuns(d, e, y);
    const int k = y - e.top - table->firstRow;
    if (k < 0 || k >= static_cast<int>(table->rows.size())) return EllipseRowRuns{};
    EllipseRowRuns runs = table->rows[k];
    for (int i = 0; i < runs.outlines; ++i) {
        runs.outline[i][0] += e.left;
        runs.outline[i][1] += e.left;
    }
    runs.fill[0] += e.left;
    runs.fill[1] += e.left;
    return runs;
}

double AngleOf(const EllipseShape& e, double x, double y) {
    return std::atan2(-(y - e.cy), x - e.cx);
}

// The arc's angle range. Whether a pixel lies in it is decided by the signs of cross products with
// the start and end radials; only a pixel whose direction is within 1e-9 (in sine) of a radial or its
// opposite, where rounding of the angles could tip the choice, goes by the angles themselves, so the
// pixels are exactly those of comparing angles.
struct ArcRange {
    double start = 0;
    double sweep = kTwoPi;
    bool full = true;
    bool overHalf = false;    // the sweep is more than half a turn
    double sx = 0, sy = 0;    // start radial, y upwards
    double ex = 0, ey = 0;    // end radial
    double sNorm = 0, eNorm = 0;  // their lengths in the sum of |x| and |y|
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
    range.full = range.sweep >= kTwoPi;
    range.overHalf = range.sweep > kTwoPi / 2;
    range.sx = xs - e.cx;
    range.sy = e.cy - ys;
    range.ex = xe - e.cx;
    range.ey = e.cy - ye;
    range.sNorm = std::abs(range.sx) + std::abs(range.sy);
    range.eNorm = std::abs(range.ex) + std::abs(range.ey);
    return range;
}

// Pixel centres are compared by their angle from the centre.
bool PixelInArcByAngle(const EllipseShape& e, const ArcRange& range, int x, int y) {
    if (range.sweep >= kTwoPi) return true;
    return Normalised(AngleOf(e, x + 0.5, y + 0.5) - range.start) <= range.sweep;
}

bool PixelInArc(const EllipseShape& e, const ArcRange& range, int x, int y) {
    if (range.full) return true;
    const double px = x + 0.5 - e.cx;
    const double py = e.cy - (y + 0.5);
    const double fromStart = range.sx * py - range.sy * px;  // > 0: the pixel lies after the start
    const double toEnd = px * range.ey - py * range.ex;      // > 0: the pixel lies before the end
    const double pNorm = std::abs(px) + std::abs(py);
    constexpr double kNear = 1e-9;
    if (std::abs(fromStart) <= kNear * range.sNorm * pNorm || std::abs(toEnd) <= kNear * range.eNorm * pNorm) {
        return PixelInArcByAngle(e, range, x, y);
    }
    return range.overHalf ? (fromStart > 0 || toEnd > 0) : (fromStart > 0 && toEnd > 0);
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
    Drawing d;
    if (!BeginDraw(dc, &d)) return FindDc(dc) != nullptr;
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    if (e.right == e.left || e.bottom == e.top) return true;
    const QRect rows = EllipseReach(d, e);
    const RunsTable* table = TabledRuns(d, e);
    if (table != nullptr) {
        // The table covers every row the ellipse and its pen reach.
        const bool brush = HasBrush(d);
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const EllipseRowRuns& runs = table->rows[y - e.top - table->firstRow];
            for (int k = 0; k < runs.outlines; ++k) {
                PaintSpan(d.t, y, runs.outline[k][0] + e.left, runs.outline[k][1] + e.left, d.penPaint);
            }
            if (runs.filled && brush) PaintSpan(d.t, y, runs.fill[0] + e.left, runs.fill[1] + e.left, d.brushPaint);
        }
        return true;
    }
    const bool dashed = DashedPen(d);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const EllipseRowRuns runs = RunsOfRow(d, e, table, y);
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
    Drawing d;
    if (!BeginDraw(dc, &d)) return FindDc(dc) != nullptr;
    if (!HasPen(d)) return true;
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    if (e.right == e.left || e.bottom == e.top) return true;
    const ArcRange range = MakeArcRange(e, xStart, yStart, xEnd, yEnd);
    const QRect rows = EllipseReach(d, e);
    const RunsTable* table = TabledRuns(d, e);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const EllipseRowRuns runs = RunsOfRow(d, e, table, y);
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
    Drawing d;
    if (!BeginDraw(dc, &d)) return FindDc(dc) != nullptr;
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    if (e.right == e.left || e.bottom == e.top) return true;
    const ArcRange range = MakeArcRange(e, xStart, yStart, xEnd, yEnd);
    Mask& m = SharedMask();
    MaskReset(m, EllipseReach(d, e));
    if (m.box.isEmpty()) return true;
    const RunsTable* table = TabledRuns(d, e);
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
        const EllipseRowRuns runs = RunsOfRow(d, e, table, y);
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
