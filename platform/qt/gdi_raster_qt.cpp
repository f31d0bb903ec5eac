// The pixel rasteriser of the drawing backend: clipped spans with raster ops and hatching, pixel
// masks, and the shapes (wide segments, polygons, ellipses) as runs of pixels per row.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/gdi_internal_qt.h"

namespace gdi::detail {

namespace {

// Results are clamped to half the int range, so sums or differences of two clamped values cannot
// overflow int.
int ClampToInt(double v) {
    if (v <= std::numeric_limits<int>::min() / 2) return std::numeric_limits<int>::min() / 2;
    if (v >= std::numeric_limits<int>::max() / 2) return std::numeric_limits<int>::max() / 2;
    return static_cast<int>(v);
}

// Paints x0..x1 inclusive on row y with no bounds or clip test, so callers must pass a run already
// inside the target. Hatched paint colours pattern pixels with the colour. The gaps get the
// background colour only when opaque is set and are left untouched otherwise.
void PaintRun(const Target& t, int y, int x0, int x1, const Paint& paint) {
    uint32_t* row = t.bits + static_cast<ptrdiff_t>(y) * t.stride;
    if (paint.hatched) {
        for (int x = x0; x <= x1; ++x) {
            if (HatchBit(paint.hatch, x, y)) {
                row[x] = Mix(row[x], paint.colour, paint.rop);
            } else if (paint.opaque) {
                row[x] = Mix(row[x], paint.background, paint.rop);
            }
        }
        return;
    }
    // CopyPen, Not and XorPen get direct loops, and Nop writes nothing. Every other mode goes
    // through Mix one pixel at a time.
    const uint32_t c = paint.colour;
    switch (paint.rop) {
        case Rop2::CopyPen:
            std::fill(row + x0, row + x1 + 1, 0xFF000000u | c);
            break;
        case Rop2::Not:
            for (int x = x0; x <= x1; ++x) row[x] = 0xFF000000u | ~row[x];
            break;
        case Rop2::XorPen:
            for (int x = x0; x <= x1; ++x) row[x] ^= c;
            break;
        case Rop2::Nop:
            break;
        default:
            for (int x = x0; x <= x1; ++x) row[x] = Mix(row[x], c, paint.rop);
            break;
    }
}

}  // namespace

// Fails for an unknown DC, a DC with no bitmap selected, or a bitmap without pixel data.
bool MakeTarget(HDC dc, Target* target) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return false;
    BitmapRecord* bitmap = FindBitmap(HBITMAP{record->bitmap});
    if (bitmap == nullptr) return false;
    Target& t = *target;
    t.bits = reinterpret_cast<uint32_t*>(bitmap->image.bits());  // null for a null image
    if (t.bits == nullptr) return false;
    // stride is counted in 32-bit pixels, not bytes.
    t.stride = static_cast<int>(bitmap->image.bytesPerLine() / 4);
    t.width = bitmap->image.width();
    t.height = bitmap->image.height();
    t.mono = bitmap->mono;
    t.box = QRect(0, 0, t.width, t.height);
    t.clip = nullptr;
    t.clipBegin = t.clipEnd = nullptr;
    t.dc = record;
    // With a clip, box shrinks to the clip's bounding rectangle, which fully describes a
    // one-rectangle clip. So the rectangle list is kept only for two or more; an empty clip leaves
    // an empty box.
    if (record->clipped) {
        t.box = t.box.intersected(record->clip.boundingRect());
        const QRect* begin = record->clip.begin();
        const QRect* end = record->clip.end();
        if (end - begin > 1) {
            t.clip = &record->clip;
            t.clipBegin = begin;
            t.clipEnd = end;
        }
    }
    return true;
}

uint32_t DeviceColour(const Target& t, Colour c) {
    uint32_t p = ToPixel(c);
    return t.mono ? ToMono(p) : p;
}

// Pens use the DC's raster op and are never hatched. BrushPaint instead takes the op from its
// caller.
Paint PenPaint(const Target& t, const PenRecord& pen) {
    Paint paint;
    paint.colour = DeviceColour(t, pen.colour);
    paint.rop = t.dc->rop;
    return paint;
}

Paint BrushPaint(const Target& t, const BrushRecord& brush, Rop2 rop) {
    Paint paint;
    paint.colour = DeviceColour(t, brush.colour);
    paint.rop = rop;
    if (brush.kind == BrushKind::Hatch) {
        paint.hatched = true;
        paint.hatch = brush.hatch;
        // The gap colour and opaque flag are read from the DC when the paint is built, so changes
        // made later do not affect it.
        paint.opaque = t.dc->bkMode == BkMode::Opaque;
        paint.background = DeviceColour(t, t.dc->background);
    }
    return paint;
}

// Lines fall every 8 pixels in device coordinates, so patterns line up across separate shapes. & 7
// gives the value mod 8 for negatives too: x 3, y 11 gives (-8) & 7 = 0, a forward-diagonal pixel.
bool HatchBit(HatchStyle style, int x, int y) {
    const bool horizontal = (y & 7) == 0;
    const bool vertical = (x & 7) == 0;
    const bool forward = ((x - y) & 7) == 0;
    const bool backward = ((x + y) & 7) == 0;
    switch (style) {
        case HatchStyle::Horizontal:
            return horizontal;
        case HatchStyle::Vertical:
            return vertical;
        case HatchStyle::ForwardDiagonal:
            return forward;
        case HatchStyle::BackwardDiagonal:
            return backward;
        case HatchStyle::Cross:
            return horizontal || vertical;
        case HatchStyle::DiagonalCross:
            return forward || backward;
    }
    return false;
}

// Works on the low 24 bits, and the final mask forces alpha to 0xFF whatever ~ leaves in the top
// byte. For example, Not on 0xFF102030 gives 0xFFEFDFCF.
uint32_t Mix(uint32_t dest, uint32_t src, Rop2 rop) {
    uint32_t r = dest;
    switch (rop) {
        case Rop2::CopyPen:
            r = src;
            break;
        case Rop2::Not:
            r = ~dest;
            break;
        case Rop2::XorPen:
            r = dest ^ src;
            break;
        case Rop2::NotXorPen:
            r = ~(dest ^ src);
            break;
        case Rop2::MaskPen:
            r = dest & src;
            break;
        case Rop2::MergePen:
            r = dest | src;
            break;
        case Rop2::Black:
            r = 0;
            break;
        case Rop2::White:
            r = 0xFFFFFF;
            break;
        case Rop2::Nop:
            break;
    }
    return 0xFF000000u | (r & 0xFFFFFFu);
}

void PaintSpan(const Target& t, int y, int x0, int x1, const Paint& paint) {
    // Every sub-run that ForEachClipRun yields goes to PaintRun, which checks nothing itself.
    ForEachClipRun(t, y, x0, x1, [&](int a, int b) { PaintRun(t, y, a, b, paint); });
}

void PaintPixel(const Target& t, int x, int y, const Paint& paint) {
    // The point is tested first because PaintRun writes without checks.
    if (!PointInTarget(t, x, y)) return;
    PaintRun(t, y, x, x, paint);
}

void MaskReset(Mask& m, const QRect& box) {
    // An invalid box becomes QRect(), whose width and height are 0, so the mask holds no bytes.
    // Otherwise there is one zeroed byte per pixel, row after row.
    m.box = box.isValid() ? box : QRect();
    m.bits.assign(static_cast<size_t>(m.box.width()) * m.box.height(), 0);
}

void MaskSpan(Mask& m, int y, int x0, int x1, uint8_t value) {
    // Rows outside the mask are ignored and the run is cut to the box, so shapes can be written
    // unclipped.
    if (y < m.box.top() || y > m.box.bottom()) return;
    x0 = std::max(x0, m.box.left());
    x1 = std::min(x1, m.box.right());
    if (x0 > x1) return;
    uint8_t* row = m.bits.data() + static_cast<size_t>(y - m.box.top()) * m.box.width();
    std::fill(row + (x0 - m.box.left()), row + (x1 - m.box.left()) + 1, value);
}

// Each row is split into maximal runs of bytes equal to value, and each run is painted as one
// span. Row bytes 0,1,1,0,1 with value 1 paint columns 1..2 and 4..4, offset by box.left().
void PaintMask(const Target& t, const Mask& m, const Paint& paint, uint8_t value) {
    const int w = m.box.width();
    for (int y = m.box.top(); y <= m.box.bottom(); ++y) {
        const uint8_t* row = m.bits.data() + static_cast<size_t>(y - m.box.top()) * w;
        int i = 0;
        while (i < w) {
            if (row[i] != value) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < w && row[j + 1] == value) ++j;
            PaintSpan(t, y, m.box.left() + i, m.box.left() + j, paint);
            i = j + 1;
        }
    }
}

// Cosmetic dash patterns, in pixels on and off.
bool DashOn(PenStyle style, int64_t step) {
    // Dash is 18 on then 6 off in a 24-pixel cycle, and Dot is 3 on, 3 off. DashDot is 9 on, 6
    // off, 3 on, 6 off.
    switch (style) {
        case PenStyle::Dash:
            return step % 24 < 18;
        case PenStyle::Dot:
            return step % 6 < 3;
        case PenStyle::DashDot: {
            int64_t s = step % 24;
            return s < 9 || (s >= 15 && s < 18);
        }
        case PenStyle::Null:
            return false;
        // Solid, and any other style not listed, draws every step.
        default:
            return true;
    }
}

// An even width has no middle pixel: the extra row or column goes to the top and left.
Capsule MakeCapsule(int x0, int y0, int x1, int y1, int width) {
    // The radius is half the width. Width 4 puts the centre 0.5 left of the endpoint with r 2,
    // spanning -2.5..1.5, which is pixels -2..1, four pixels. Width 3 keeps the centre with r 1.5,
    // giving pixels -1..1.
    const double offset = width % 2 == 0 ? -0.5 : 0.0;
    return Capsule{x0 + offset, y0 + offset, x1 + offset, y1 + offset, width / 2.0};
}

// The capsule is convex, so row y is a single interval. Taking the min and max over the two
// end-disc chords and the band's slice gives that interval.
bool CapsuleRow(const Capsule& c, int y, int* x0, int* x1) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const double r2 = c.r * c.r;
    for (int end = 0; end < 2; ++end) {
        const double cx = end == 0 ? c.ax : c.bx;
        const double d = y - (end == 0 ? c.ay : c.by);
        if (d * d <= r2) {
            // h is the half-width of the disc's chord on this row.
            const double h = std::sqrt(r2 - d * d);
            lo = std::min(lo, cx - h);
            hi = std::max(hi, cx + h);
        }
    }
    const double ux = c.bx - c.ax;
    const double uy = c.by - c.ay;
    const double len2 = ux * ux + uy * uy;
    // A zero-length segment is just the disc, so the band is skipped.
    if (len2 > 0) {
        // Along the segment: 0 <= (x - ax) * ux + (y - ay) * uy <= len2.
        double blo = -std::numeric_limits<double>::infinity();
        double bhi = -blo;
        bool empty = false;
        const double k1 = (y - c.ay) * uy;
        // Each limit is solved for x at this y. When ux is 0 the along-segment test does not
        // depend on x, so the whole row is either in or out.
        if (ux != 0) {
            double a = c.ax + (0 - k1) / ux;
            double b = c.ax + (len2 - k1) / ux;
            blo = std::max(blo, std::min(a, b));
            bhi = std::min(bhi, std::max(a, b));
        } else if (k1 < 0 || k1 > len2) {
            empty = true;
        }
        // Across it: |(y - ay) * ux - (x - ax) * uy| <= r * len.
        const double rl = c.r * std::sqrt(len2);
        const double k2 = (y - c.ay) * ux;
        // When uy is 0 the across test likewise depends only on y.
        if (uy != 0) {
            double a = c.ax + (k2 - rl) / uy;
            double b = c.ax + (k2 + rl) / uy;
            blo = std::max(blo, std::min(a, b));
            bhi = std::min(bhi, std::max(a, b));
        } else if (std::abs(k2) > rl) {
            empty = true;
        }
        if (!empty && blo <= bhi) {
            lo = std::min(lo, blo);
            hi = std::max(hi, bhi);
        }
    }
    // If no piece reached this row, lo is still +infinity and the test fails.
    if (!(lo <= hi)) return false;
    // Keeps pixels x with lo <= x <= hi. The 1e-9 slack stops rounding error such as 2.9999999999
    // from dropping an edge pixel.
    const double a = std::ceil(lo - 1e-9);
    const double b = std::floor(hi + 1e-9);
    if (a > b) return false;
    *x0 = ClampToInt(a);
    *x1 = ClampToInt(b);
    return true;
}

// The box is rounded outward around both end discs, so it contains every run CapsuleRow can
// return.
QRect CapsuleBounds(const Capsule& c) {
    const int l = ClampToInt(std::floor(std::min(c.ax, c.bx) - c.r));
    const int t = ClampToInt(std::floor(std::min(c.ay, c.by) - c.r));
    const int r = ClampToInt(std::ceil(std::max(c.ax, c.bx) + c.r));
    const int b = ClampToInt(std::ceil(std::max(c.ay, c.by) + c.r));
    return QRect(QPoint(l, t), QPoint(r, b));
}

// The last point joins back to the first, closing the polygon. Horizontal edges cross no row and
// are dropped; direction is +1 where y grows and -1 where it falls. Fewer than two points give no
// edges.
void PolygonEdges(const std::vector<Point>& points, std::vector<Edge>* edges) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        if (a.y == b.y) continue;
        edges->push_back(Edge{static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                              static_cast<double>(b.y), b.y > a.y ? 1 : -1});
    }
}

QRect EdgesBounds(const std::vector<Edge>& edges) {
    // An empty edge list gives a null QRect.
    if (edges.empty()) return QRect();
    double l = edges[0].x0, r = l, t = edges[0].y0, b = t;
    for (const Edge& e : edges) {
        l = std::min({l, e.x0, e.x1});
        r = std::max({r, e.x0, e.x1});
        t = std::min({t, e.y0, e.y1});
        b = std::max({b, e.y0, e.y1});
    }
    return QRect(QPoint(ClampToInt(std::floor(l)), ClampToInt(std::floor(t))),
                 QPoint(ClampToInt(std::ceil(r)), ClampToInt(std::ceil(b))));
}

// Corners are swapped into order. EllipseRow treats right and bottom as exclusive; 0,0,10,6 gives
// centre 5,3 with a 5 and b 3.
EllipseShape MakeEllipse(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    EllipseShape e;
    e.left = left;
    e.top = top;
    e.right = right;
    e.bottom = bottom;
    e.cx = (static_cast<double>(left) + right) / 2;
    e.cy = (static_cast<double>(top) + bottom) / 2;
    e.a = (static_cast<double>(right) - left) / 2;
    e.b = (static_cast<double>(bottom) - top) / 2;
    return e;
}

namespace {

// True when v lies so close to a whole number that moving the shape by whole pixels could round it
// the other way (the error of a sum near 2^30 is below 1e-6).
bool NearWhole(double v) {
    return std::abs(v - std::nearbyint(v)) < 1e-4;
}

}  // namespace

// The row is sampled at y + 0.5, and pixels whose centres x + 0.5 fall inside the ellipse are
// kept. Strict mode drops centres exactly on the curve. near is only ever set, never cleared. For
// the 0,0,10,6 ellipse, row 2 gives left -0.43 and right 9.43, so pixels 0..9.
bool EllipseRowGrown(const EllipseShape& e, double grow, bool strict, int y, int* x0, int* x1, bool* near) {
    const double a = e.a + grow;
    const double b = e.b + grow;
    if (a <= 0 || b <= 0) return false;
    const double d = (y + 0.5 - e.cy) / b;
    const double v = 1 - d * d;
    if (v < 0 || (strict && v <= 0)) return false;
    const double half = a * std::sqrt(v);
    const double left = e.cx - half - 0.5;
    const double right = e.cx + half - 0.5;
    if (near != nullptr && (NearWhole(left) || NearWhole(right))) *near = true;
    double xa, xb;
    if (strict) {
        xa = std::floor(left) + 1;
        xb = std::ceil(right) - 1;
    } else {
        xa = std::ceil(left);
        xb = std::floor(right);
    }
    if (xa > xb) return false;
    *x0 = ClampToInt(xa);
    *x1 = ClampToInt(xb);
    return true;
}

// The ellipse's runs are also limited to rows top..bottom-1 and columns left..right-1.
bool EllipseRow(const EllipseShape& e, int y, int* x0, int* x1, bool* near) {
    if (y < e.top || y >= e.bottom) return false;
    if (!EllipseRowGrown(e, 0, false, y, x0, x1, near)) return false;
    *x0 = std::max(*x0, e.left);
    *x1 = std::min(*x1, e.right - 1);
    return *x0 <= *x1;
}

// Call RegionBeginRow before each row's runs, then RegionEndRow after them.
void RegionBeginRow(RegionBuilder& b, int y) {
    b.row = y;
    b.rowStart = b.rects.size();
}

void RegionAddRun(RegionBuilder& b, int x0, int x1) {
    if (x0 > x1) return;
    // Runs must come in increasing x, since only the last rectangle is checked. A run touching or
    // overlapping it, such as 0..3 then 4..6, is merged into it.
    if (b.rects.size() > b.rowStart && b.rects.back().right() + 1 >= x0) {
        b.rects.back().setRight(std::max(b.rects.back().right(), x1));
        return;
    }
    b.rects.push_back(QRect(QPoint(x0, b.row), QPoint(x1, b.row)));
}

// When this row's rectangles match the band above in count and x ranges, and that band ends on the
// row just above, the band grows down a row. This row's rectangles are then dropped; otherwise
// they start a new band.
void RegionEndRow(RegionBuilder& b) {
    const size_t count = b.rects.size() - b.rowStart;
    // A row with no runs leaves the band alone. The bottom test then keeps the next row from
    // joining a band across the gap.
    if (count == 0) return;
    const size_t bandCount = b.rowStart - b.bandStart;
    bool same = b.rowStart > 0 && count == bandCount && b.rects[b.bandStart].bottom() == b.row - 1;
    for (size_t k = 0; same && k < count; ++k) {
        same = b.rects[b.bandStart + k].left() == b.rects[b.rowStart + k].left() &&
               b.rects[b.bandStart + k].right() == b.rects[b.rowStart + k].right();
    }
    if (same) {
        for (size_t k = 0; k < count; ++k) b.rects[b.bandStart + k].setBottom(b.row);
        b.rects.resize(b.rowStart);
    } else {
        b.bandStart = b.rowStart;
    }
}

QRegion RegionFinish(RegionBuilder& b) {
    QRegion region;
    // An empty builder gives an empty region.
    if (!b.rects.empty()) region.setRects(b.rects.data(), static_cast<int>(b.rects.size()));
    return region;
}

void PaintRegion(const Target& t, const QRegion& region, const Paint& paint) {
    for (const QRect& r : region) {
        // Each rectangle is cut to the target box before its rows are painted, and PaintSpan still
        // applies the clip list.
        const QRect part = r.intersected(t.box);
        for (int y = part.top(); y <= part.bottom(); ++y) PaintSpan(t, y, part.left(), part.right(), paint);
    }
}

}  // namespace gdi::detail
