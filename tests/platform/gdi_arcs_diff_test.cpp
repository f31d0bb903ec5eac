// Ellipses, arcs and pies against the plain forms they replace, kept here as oracles: every row worked
// out in place with square roots, and every arc pixel chosen by comparing atan2 angles. Random boxes at
// random places (sizes drawn again and again come from the backend's table of runs) and random arcs,
// with start and end points on the radials of pixel centres, on the axes, equal and opposite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/qt/gdi_internal_qt.h"
#include "tests/platform/gdi_canvas.h"

using namespace gdi;

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kPen = Rgb(200, 0, 0);
constexpr Colour kBrush = Rgb(0, 0, 200);
constexpr double kTwoPi = 6.283185307179586;

// The plain form of the rasteriser.
struct Oracle {
    double cx, cy, a, b;
    int left, top, right, bottom;
    int penWidth = 1;  // 0: no pen
    bool insideFrame = false;

    Oracle(int l, int t, int r, int bt) {
        if (r < l) std::swap(l, r);
        if (bt < t) std::swap(t, bt);
        left = l, top = t, right = r, bottom = bt;
        cx = (static_cast<double>(l) + r) / 2;
        cy = (static_cast<double>(t) + bt) / 2;
        a = (static_cast<double>(r) - l) / 2;
        b = (static_cast<double>(bt) - t) / 2;
    }

    bool RowGrown(double grow, bool strict, int y, int* x0, int* x1) const {
        const double ga = a + grow, gb = b + grow;
        if (ga <= 0 || gb <= 0) return false;
        const double d = (y + 0.5 - cy) / gb;
        const double v = 1 - d * d;
        if (v < 0 || (strict && v <= 0)) return false;
        const double half = ga * std::sqrt(v);
        const double xa = strict ? std::floor(cx - half - 0.5) + 1 : std::ceil(cx - half - 0.5);
        const double xb = strict ? std::ceil(cx + half - 0.5) - 1 : std::floor(cx + half - 0.5);
        if (xa > xb) return false;
        *x0 = static_cast<int>(xa);
        *x1 = static_cast<int>(xb);
        return true;
    }
    bool Row(int y, int* x0, int* x1) const {
        if (y < top || y >= bottom || !RowGrown(0, false, y, x0, x1)) return false;
        *x0 = std::max(*x0, left);
        *x1 = std::min(*x1, right - 1);
        return *x0 <= *x1;
    }
    // 1 outline, 2 inside, 0 neither.
    int Classify(int x, int y) const {
        int x0, x1, i0 = 1, i1 = 0;
        if (penWidth == 0) return Row(y, &x0, &x1) && x >= x0 && x <= x1 ? 2 : 0;
        if (penWidth == 1) {
            if (!Row(y, &x0, &x1) || x < x0 || x > x1) return 0;
            int a0, a1, b0, b1;
            if (!Row(y - 1, &a0, &a1) || !Row(y + 1, &b0, &b1)) return 1;
            i0 = std::max({x0 + 1, a0, b0});
            i1 = std::min({x1 - 1, a1, b1});
        } else {
            const double outer = insideFrame ? 0.0 : penWidth / 2.0 - 0.5;
            const double inner = insideFrame ? -penWidth : -0.5 - penWidth / 2.0;
            if (!RowGrown(outer, false, y, &x0, &x1) || x < x0 || x > x1) return 0;
            if (!RowGrown(inner, true, y, &i0, &i1)) i0 = 1, i1 = 0;
        }
        return x >= i0 && x <= i1 ? 2 : 1;
    }

    double AngleOf(double x, double y) const { return std::atan2(-(y - cy), x - cx); }
    static double Normalised(double angle) {
        angle = std::fmod(angle, kTwoPi);
        return angle < 0 ? angle + kTwoPi : angle;
    }
    bool InArc(int xs, int ys, int xe, int ye, int x, int y) const {
        const double start = AngleOf(xs, ys);
        double sweep = Normalised(AngleOf(xe, ye) - start);
        sweep = sweep < 1e-12 ? kTwoPi : sweep;
        if (sweep >= kTwoPi) return true;
        return Normalised(AngleOf(x + 0.5, y + 0.5) - start) <= sweep;
    }
};

std::string Describe(const char* what, const Oracle& o, int xs = 0, int ys = 0, int xe = 0, int ye = 0) {
    return std::string(what) + " box " + std::to_string(o.left) + "," + std::to_string(o.top) + "," +
           std::to_string(o.right) + "," + std::to_string(o.bottom) + " pen " + std::to_string(o.penWidth) +
           (o.insideFrame ? " inside" : "") + " radials " + std::to_string(xs) + "," + std::to_string(ys) +
           " " + std::to_string(xe) + "," + std::to_string(ye);
}

// Selects the oracle's pen (solid or inside-frame, or none) and a solid brush or none.
struct Tools {
    PenAndBrush selected;
    Tools(HDC dc, const Oracle& o, bool brush)
        : selected(dc,
                   o.penWidth == 0 ? GetStockPen(StockPen::Null)
                                   : CreatePen(o.insideFrame ? PenStyle::InsideFrame : PenStyle::Solid,
                                               o.penWidth, kPen),
                   brush ? CreateSolidBrush(kBrush) : GetStockBrush(StockBrush::Null)) {}
};

// Draws with the oracle's pen and brush into `drawn`, paints what `wanted` says (1 pen, 2 brush, 0
// nothing) pixel by pixel into `expected`, and compares the two.
void ExpectSamePicture(Canvas& drawn, Canvas& expected, const Oracle& o, bool brush,
                       const std::function<void(HDC)>& draw, const std::function<int(int, int)>& wanted,
                       const std::string& what) {
    drawn.Fill(kWhite);
    expected.Fill(kWhite);
    {
        Tools tools(drawn.dc, o, brush);
        draw(drawn.dc);
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const int c = wanted(x, y);
            if (c == 1) SetPixel(expected.dc, x, y, kPen);
            if (c == 2) SetPixel(expected.dc, x, y, kBrush);
        }
    }
    ASSERT_EQ(drawn.Pixels(), expected.Pixels()) << what;
}

int RandomPen(std::mt19937& rng, Oracle* o) {
    const int kind = static_cast<int>(rng() % 6);
    o->penWidth = kind == 0 ? 0 : kind <= 2 ? 1 : 2 + static_cast<int>(rng() % 7);
    o->insideFrame = kind == 5;
    return kind;
}

TEST(GdiArcsDifferential, EllipsesMatchTheRowsWorkedOutInPlace) {
    std::mt19937 rng(20261214);
    constexpr int kSize = 72;
    Canvas drawn(kSize, kSize), expected(kSize, kSize);
    // Few sizes at many places, so that most shapes come from the table; a pixel off shows at once.
    for (int n = 0; n < 1500; ++n) {
        const int w = 1 + static_cast<int>(rng() % (n < 750 ? 12 : 60));
        const int h = n % 3 == 0 ? w : 1 + static_cast<int>(rng() % (n < 750 ? 12 : 60));
        const int l = static_cast<int>(rng() % (kSize + 20)) - 20;
        const int t = static_cast<int>(rng() % (kSize + 20)) - 20;
        Oracle o(l, t, l + w, t + h);
        RandomPen(rng, &o);
        const bool brush = rng() % 4 != 0;
        ExpectSamePicture(
            drawn, expected, o, brush, [&](HDC dc) { Ellipse(dc, l, t, l + w, t + h); },
            [&](int x, int y) {
                const int c = o.Classify(x, y);
                return c == 2 && !brush ? 0 : c;
            },
            Describe("ellipse", o));
        if (HasFatalFailure()) return;
    }
}

// Start and end points for an arc in the box: random, on the radial of a pixel centre (both ways), on
// the axes through the centre, the centre itself, and the same point or its opposite for the end.
void RandomRadials(std::mt19937& rng, const Oracle& o, int* xs, int* ys, int* xe, int* ye) {
    auto pick = [&](int* x, int* y) {
        const int kind = static_cast<int>(rng() % 5);
        const int span = std::max(o.right - o.left, o.bottom - o.top) + 8;
        if (kind == 0) {
            *x = o.left - 4 + static_cast<int>(rng() % span);
            *y = o.top - 4 + static_cast<int>(rng() % span);
            return;
        }
        if (kind == 1) {  // on an axis or a diagonal
            const int k = 1 + static_cast<int>(rng() % 30);
            const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
            const int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
            const int dir = static_cast<int>(rng() % 8);
            *x = static_cast<int>(std::floor(o.cx)) + k * dx[dir];
            *y = static_cast<int>(std::floor(o.cy)) + k * dy[dir];
            return;
        }
        if (kind == 2) {
            *x = static_cast<int>(std::floor(o.cx));
            *y = static_cast<int>(std::floor(o.cy));
            return;
        }
        // On the radial of a pixel centre: centre + m/2 × (pixel centre - centre), when whole.
        for (int tries = 0; tries < 50; ++tries) {
            const double px = o.left + static_cast<int>(rng() % span) - 4 + 0.5 - o.cx;
            const double py = o.top + static_cast<int>(rng() % span) - 4 + 0.5 - o.cy;
            const int m = static_cast<int>(rng() % 9) - 4;
            const double qx = o.cx + px * m / 2, qy = o.cy + py * m / 2;
            if (qx == std::floor(qx) && qy == std::floor(qy)) {
                *x = static_cast<int>(qx), *y = static_cast<int>(qy);
                return;
            }
        }
        *x = o.right, *y = o.top;
    };
    pick(xs, ys);
    const int end = static_cast<int>(rng() % 6);
    if (end == 0) {
        *xe = *xs, *ye = *ys;
    } else if (end == 1) {  // opposite: a half turn
        *xe = static_cast<int>(2 * o.cx) - *xs;
        *ye = static_cast<int>(2 * o.cy) - *ys;
    } else {
        pick(xe, ye);
    }
}

TEST(GdiArcsDifferential, ArcsAndPiesKeepThePixelsOfComparingAngles) {
    std::mt19937 rng(1214);
    constexpr int kSize = 64;
    Canvas drawn(kSize, kSize), expected(kSize, kSize);
    for (int n = 0; n < 3000; ++n) {
        const int w = 1 + static_cast<int>(rng() % 56);
        const int h = n % 2 == 0 ? w : 1 + static_cast<int>(rng() % 56);
        const int l = static_cast<int>(rng() % (kSize - w / 2 + 8)) - 8;
        const int t = static_cast<int>(rng() % (kSize - h / 2 + 8)) - 8;
        Oracle o(l, t, l + w, t + h);
        if (RandomPen(rng, &o) == 0) o.penWidth = 1;
        int xs, ys, xe, ye;
        RandomRadials(rng, o, &xs, &ys, &xe, &ye);
        ExpectSamePicture(
            drawn, expected, o, false, [&](HDC dc) { Arc(dc, l, t, l + w, t + h, xs, ys, xe, ye); },
            [&](int x, int y) { return o.Classify(x, y) == 1 && o.InArc(xs, ys, xe, ye, x, y) ? 1 : 0; },
            Describe("arc", o, xs, ys, xe, ye));
        if (HasFatalFailure()) return;

        // A pie without a pen fills exactly the sector's pixels of the filled ellipse.
        o.penWidth = 0;
        ExpectSamePicture(
            drawn, expected, o, true, [&](HDC dc) { Pie(dc, l, t, l + w, t + h, xs, ys, xe, ye); },
            [&](int x, int y) { return o.Classify(x, y) == 2 && o.InArc(xs, ys, xe, ye, x, y) ? 2 : 0; },
            Describe("pie", o, xs, ys, xe, ye));
        if (HasFatalFailure()) return;
    }
}

TEST(GdiArcsDifferential, ArcsOfLargeEllipsesFarFromTheCentre) {
    // The visible part of ellipses thousands to a billion pixels across: the products of the radials
    // are far beyond 2^53, where only the angles decide near a radial.
    std::mt19937 rng(77);
    constexpr int kSize = 48;
    Canvas drawn(kSize, kSize), expected(kSize, kSize);
    for (int n = 0; n < 300; ++n) {
        const int scale = 1 << (8 + static_cast<int>(rng() % 22));
        const int l = -scale + static_cast<int>(rng() % 16), r = scale + static_cast<int>(rng() % 16);
        const int t = 10 + static_cast<int>(rng() % 20), b = t + 2 * scale;  // the top of the ellipse shows
        Oracle o(l, t, r, b);
        o.penWidth = 1 + static_cast<int>(rng() % 3);
        // Radials through visible pixel centres, so the arc's ends fall on the canvas.
        const int x0 = static_cast<int>(rng() % kSize), x1 = static_cast<int>(rng() % kSize);
        const int xs = static_cast<int>(std::lround(o.cx + 2 * (x0 + 0.5 - o.cx)));
        const int xe = static_cast<int>(std::lround(o.cx + 2 * (x1 + 0.5 - o.cx)));
        const int ys = static_cast<int>(std::lround(o.cy + 2 * (t + 0.5 - o.cy)));
        ExpectSamePicture(
            drawn, expected, o, false, [&](HDC dc) { Arc(dc, l, t, r, b, xs, ys, xe, ys); },
            [&](int x, int y) { return o.Classify(x, y) == 1 && o.InArc(xs, ys, xe, ys, x, y) ? 1 : 0; },
            Describe("large arc", o, xs, ys, xe, ys));
        if (HasFatalFailure()) return;
    }
}

// What the table of runs relies on: a row worked out for the box at the origin, when no end was rounded
// from within a hair of a whole pixel, is the same row of the box moved by whole pixels, out to 2^29.
TEST(GdiArcsDifferential, EllipseRowsMoveByWholePixelsUnlessNearARounding) {
    std::mt19937 rng(29);
    int tabled = 0;
    for (int n = 0; n < 4000; ++n) {
        const int w = 1 + static_cast<int>(rng() % 300), h = 1 + static_cast<int>(rng() % 300);
        const int pen = static_cast<int>(rng() % 4);
        const double grow = pen == 0 ? 0.0 : pen == 1 ? 2.5 : pen == 2 ? -3.0 : -5.5;
        const bool strict = pen >= 2;
        const gdi::detail::EllipseShape at0 = gdi::detail::MakeEllipse(0, 0, w, h);
        const int y = static_cast<int>(rng() % (h + 10)) - 5;
        int a0 = 0, a1 = 0;
        bool near = false;
        const bool row = pen == 0 ? gdi::detail::EllipseRow(at0, y, &a0, &a1, &near)
                                  : gdi::detail::EllipseRowGrown(at0, grow, strict, y, &a0, &a1, &near);
        if (near) continue;
        ++tabled;
        for (int k = 0; k < 8; ++k) {
            const int range = 1 << (1 + static_cast<int>(rng() % 29));
            const int dx = static_cast<int>(rng() % range) - range / 2;
            const int dy = static_cast<int>(rng() % range) - range / 2;
            const gdi::detail::EllipseShape moved = gdi::detail::MakeEllipse(dx, dy, dx + w, dy + h);
            int b0 = 0, b1 = 0;
            const bool movedRow = pen == 0 ? gdi::detail::EllipseRow(moved, y + dy, &b0, &b1)
                                           : gdi::detail::EllipseRowGrown(moved, grow, strict, y + dy, &b0, &b1);
            ASSERT_EQ(movedRow, row) << w << "x" << h << " row " << y << " moved " << dx << "," << dy;
            if (row) {
                ASSERT_EQ(b0, a0 + dx) << w << "x" << h << " row " << y << " moved " << dx << "," << dy;
                ASSERT_EQ(b1, a1 + dx) << w << "x" << h << " row " << y << " moved " << dx << "," << dy;
            }
        }
    }
    EXPECT_GT(tabled, 3000);
}

}  // namespace
