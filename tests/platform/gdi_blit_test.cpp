// Block transfers against the per-pixel form they replaced (kept here as the oracle): random bitmaps of
// both kinds, random clips, brushes, colours and rectangles (also off the bitmaps and overlapping the
// source), every raster op; the two must leave every bit of the destination alike.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/qt/gdi_internal_qt.h"
#include "platform/qt/gdi_qt.h"
#include "tests/platform/gdi_canvas.h"

using namespace gdi;

namespace {

namespace oracle {

using namespace gdi::detail;

// Tells which raster ops read the source. Transfer converts source rows only for these, and only
// then does a missing source DC count as failure. The test uses it to pick BitBlt over PatBlt.
bool UsesSource(Rop3 rop) {
    return rop == Rop3::SrcCopy || rop == Rop3::SrcAnd || rop == Rop3::SrcPaint || rop == Rop3::SrcInvert ||
           rop == Rop3::NotSrcCopy;
}

// Tells which ops read the brush. When no brush or a Null brush is selected, Transfer leaves the
// destination as it is and still returns true.
bool UsesPattern(Rop3 rop) {
    return rop == Rop3::PatCopy || rop == Rop3::PatInvert;
}

// Combines the low 24 bits of destination, source and pattern the way the op names. Any op not
// listed keeps the destination. For example, SrcInvert with source 0x00FF00 and destination
// 0x0000FF gives 0x00FFFF, stored as 0xFF00FFFF.
uint32_t Apply(Rop3 rop, uint32_t dest, uint32_t src, uint32_t pattern) {
    uint32_t r = dest;
    switch (rop) {
        case Rop3::SrcCopy:
            r = src;
            break;
        case Rop3::SrcAnd:
            r = src & dest;
            break;
        case Rop3::SrcPaint:
            r = src | dest;
            break;
        case Rop3::SrcInvert:
            r = src ^ dest;
            break;
        case Rop3::NotSrcCopy:
            r = ~src;
            break;
        case Rop3::DstInvert:
            r = ~dest;
            break;
        case Rop3::PatCopy:
            r = pattern;
            break;
        case Rop3::PatInvert:
            r = pattern ^ dest;
            break;
        case Rop3::Blackness:
            r = 0;
            break;
        case Rop3::Whiteness:
            r = 0xFFFFFF;
            break;
    }
    // The mask drops the high bits that NotSrcCopy and DstInvert set. The alpha byte is always
    // written opaque, so SameBits can compare raw words.
    return 0xFF000000u | (r & 0xFFFFFFu);
}

// The old transfer: the source rows converted into a buffer first, then every pixel through Apply.
bool Transfer(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, Rop3 rop) {
    Target dst;
    // When the destination can't be made a target, nothing is drawn. The result is whether its DC
    // is known and, for ops that read the source, whether that DC is known too.
    if (!MakeTarget(dest, &dst)) return FindDc(dest) != nullptr && (!UsesSource(rop) || FindDc(source));
    // A zero or negative size succeeds before the source is looked at at all.
    if (width <= 0 || height <= 0) return true;
    QRect rect = QRect(x, y, width, height).intersected(dst.box);
    std::vector<uint32_t> rows;
    if (UsesSource(rop)) {
        Target src;
        if (!MakeTarget(source, &src)) return FindDc(source) != nullptr;
        // Source pixel (col+dx, row+dy) must lie in the source bitmap. For example, x=5, sx=2 and
        // a source 10 wide keep destination columns 3 to 12.
        rect = rect.intersected(QRect(x - sx, y - sy, src.width, src.height));
        if (rect.isEmpty()) return true;
        const int dx = sx - x;
        const int dy = sy - y;
        const uint32_t text = ToPixel(dst.dc->text);
        const uint32_t background = ToPixel(dst.dc->background);
        // Colour to mono gives white where a source pixel equals the source DC's background and
        // black elsewhere. Mono to colour maps 0 to the destination's text colour and anything
        // else to its background.
        const uint32_t key = ToPixel(src.dc->background);
        // Rows are buffered row-major over the clipped rect, matching the index read back below.
        // Reading everything first keeps an overlapping transfer from a DC onto itself from seeing
        // its own output.
        for (int row = rect.top(); row <= rect.bottom(); ++row) {
            for (int col = rect.left(); col <= rect.right(); ++col) {
                const uint32_t p = src.bits[static_cast<ptrdiff_t>(row + dy) * src.stride + col + dx] & 0xFFFFFFu;
                if (src.mono && !dst.mono) {
                    rows.push_back(p == 0 ? text : background);
                } else if (!src.mono && dst.mono) {
                    rows.push_back(p == key ? 0xFFFFFFu : 0u);
                } else {
                    rows.push_back(p);
                }
            }
        }
    }
    // Ops without a source reach this point with only the destination box applied, which may still
    // be empty.
    if (rect.isEmpty()) return true;
    bool present = false;
    Paint paint;
    // A hatched brush paints its gaps in the destination DC's background colour.
    if (const BrushRecord* brush = FindBrush(HBRUSH{dst.dc->brush}); brush && brush->kind != BrushKind::Null) {
        present = true;
        paint = BrushPaint(dst, *brush, Rop2::CopyPen);
        paint.background = DeviceColour(dst, dst.dc->background);
    }
    if (UsesPattern(rop) && !present) return true;
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        uint32_t* out = dst.bits + static_cast<ptrdiff_t>(row) * dst.stride;
        // Only the runs of this row inside the clip region are written.
        ForEachClipRun(dst, row, rect.left(), rect.right(), [&](int a, int b) {
            for (int col = a; col <= b; ++col) {
                const uint32_t s =
                    rows.empty() ? 0 : rows[static_cast<size_t>(row - rect.top()) * rect.width() + (col - rect.left())];
                uint32_t p = 0;
                // With no brush the pattern stays 0; ops that read the pattern have already
                // returned by then.
                if (present) p = !paint.hatched || HatchBit(paint.hatch, col, row) ? paint.colour : paint.background;
                out[col] = Apply(rop, out[col] & 0xFFFFFFu, s, p);
            }
        });
    }
    return true;
}

}  // namespace oracle

// Every random choice in the test goes through one seeded engine, so a trial repeats exactly.
struct Rng {
    std::mt19937 engine;
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    Colour AnyColour() { return static_cast<Colour>(engine() & 0xFFFFFFu); }
};

// Pixels of every kind: random, black, white and the given key colour (the mono conversions' cases).
void Scribble(Canvas& c, Rng& rng, Colour key) {
    // Picks 3 to 5 are random, so about half the pixels are random and the rest split among black,
    // white and the key. The same engine state always gives the same picture.
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int pick = rng.Between(0, 5);
            const Colour colour = pick == 0 ? Rgb(0, 0, 0) : pick == 1 ? Rgb(255, 255, 255) : pick == 2 ? key : rng.AnyColour();
            SetPixel(c.dc, x, y, colour);
        }
    }
}

// Compares raw scanlines of width×4 bytes, alpha included. A missing image or a size mismatch
// counts as different.
bool SameBits(const Canvas& a, const Canvas& b) {
    const QImage* ia = BitmapImage(a.bitmap);
    const QImage* ib = BitmapImage(b.bitmap);
    if (ia == nullptr || ib == nullptr || ia->size() != ib->size()) return false;
    for (int y = 0; y < ia->height(); ++y) {
        if (std::memcmp(ia->constScanLine(y), ib->constScanLine(y), static_cast<size_t>(ia->width()) * 4) != 0)
            return false;
    }
    return true;
}

// The same settings on a DC: colours, brush and clip.
struct DcSetup {
    Colour text, background;
    int brushKind;  // 0 none selected, 1 solid, 2 hatched, 3 null
    HatchStyle hatch;
    Colour brushColour;
    std::vector<Rect> clip;  // united; empty: no clip
    // When false, the rectangles in clip are ignored and no clip region is selected.
    bool clipped;
};

// brush is what Apply created (null if none); old is what it replaced, put back by Release.
struct Applied {
    HBRUSH brush;
    HBRUSH old;
};

Applied Apply(HDC dc, const DcSetup& s) {
    SetTextColor(dc, s.text);
    SetBkColor(dc, s.background);
    Applied a{};
    if (s.brushKind == 1) a.brush = CreateSolidBrush(s.brushColour);
    if (s.brushKind == 2) a.brush = CreateHatchBrush(s.hatch, s.brushColour);
    // Kind 3 selects the stock Null brush, and a.brush stays null so Release deletes nothing. Kind
    // 0 keeps whatever the DC already had.
    if (s.brushKind == 3) a.old = SelectObject(dc, GetStockBrush(StockBrush::Null));
    if (a.brush) a.old = SelectObject(dc, a.brush);
    if (s.clipped) {
        // Starts from an empty region and ORs each rectangle in. Zero-area rectangles add nothing,
        // so the clip may end up empty and block all drawing.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        for (const Rect& r : s.clip) {
            HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            CombineRgn(region, region, part, RegionCombine::Or);
            DeleteObject(part);
        }
        SelectClipRgn(dc, region);
        DeleteObject(region);
    }
    return a;
}

// Puts the old brush back before deleting the created one, so the brush is never deleted while
// still selected.
void Release(HDC dc, const Applied& a) {
    SelectClipRgn(dc, HRGN{});
    if (a.old) SelectObject(dc, a.old);
    if (a.brush) DeleteObject(a.brush);
}

TEST(GdiBlit, EveryRasterOpGivesTheBitsOfThePerPixelForm) {
    Rng rng{std::mt19937(20261214)};
    const Rop3 rops[] = {Rop3::SrcCopy,   Rop3::SrcAnd,  Rop3::SrcPaint,  Rop3::SrcInvert, Rop3::NotSrcCopy,
                         Rop3::DstInvert, Rop3::PatCopy, Rop3::PatInvert, Rop3::Blackness, Rop3::Whiteness};
    int compared = 0;
    // 400 trials times 10 ops gives the 4000 comparisons checked at the end.
    for (int trial = 0; trial < 400; ++trial) {
        const int w = rng.Between(1, 48);
        const int h = rng.Between(1, 24);
        const bool destMono = rng.Between(0, 2) == 0;
        const int sourceKind = rng.Between(0, 3);  // 0 itself, 1 colour, 2 mono, 3 colour of another size
        const bool sourceMono = sourceKind == 0 ? destMono : sourceKind == 2;
        const int sw = sourceKind == 3 ? rng.Between(1, 64) : w;
        const int sh = sourceKind == 3 ? rng.Between(1, 32) : h;
        // Colours, brush and clip are drawn once per trial and shared by every op.
        DcSetup setup{rng.AnyColour(), rng.AnyColour(), rng.Between(0, 3),
                      static_cast<HatchStyle>(rng.Between(0, 5)), rng.AnyColour(), {}, rng.Between(0, 1) == 1};
        for (int n = rng.Between(1, 3); n > 0; --n) {
            const int left = rng.Between(-4, w);
            const int top = rng.Between(-4, h);
            setup.clip.push_back({left, top, left + rng.Between(0, w), top + rng.Between(0, h)});
        }
        const Colour sourceKey = rng.AnyColour();
        // One seed per trial makes both destinations and the source start from the same pictures
        // for every op.
        const unsigned seed = static_cast<unsigned>(rng.engine());
        for (Rop3 rop : rops) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " rop " + std::to_string(static_cast<int>(rop)));
            // Fresh canvases for each op, so no op sees another's output.
            Canvas newDest(w, h, 0, destMono);
            Canvas oldDest(w, h, 0, destMono);
            Canvas source(sw, sh, 0, sourceMono);
            for (Canvas* c : {&newDest, &oldDest}) {
                Rng same{std::mt19937(seed)};
                Scribble(*c, same, sourceKey);
            }
            Rng sourceRng{std::mt19937(seed + 1)};
            Scribble(source, sourceRng, sourceKey);
            SetBkColor(source.dc, sourceKey);
            const Applied a = Apply(newDest.dc, setup);
            const Applied b = Apply(oldDest.dc, setup);
            const int x = rng.Between(-8, w);
            const int y = rng.Between(-8, h);
            // The ranges include -1 and 0 to cover empty transfers, and positions reach past the
            // bitmaps.
            const int width = rng.Between(-1, w + 8);
            const int height = rng.Between(-1, h + 8);
            const int sx = rng.Between(-8, sw);
            const int sy = rng.Between(-8, sh);
            const HDC newSource = sourceKind == 0 ? newDest.dc : source.dc;
            const HDC oldSource = sourceKind == 0 ? oldDest.dc : source.dc;
            // When the source is the destination itself, its background is the key for mono
            // conversion. This overrides the setup's background, also for hatch gaps.
            if (sourceKind == 0) {
                SetBkColor(newDest.dc, sourceKey);
                SetBkColor(oldDest.dc, sourceKey);
            }
            const bool usesSource = oracle::UsesSource(rop);
            // Ops without a source go randomly to BitBlt or PatBlt, and both must match the same
            // oracle.
            const bool done = usesSource || rng.Between(0, 1) == 0
                                  ? BitBlt(newDest.dc, x, y, width, height, newSource, sx, sy, rop)
                                  : PatBlt(newDest.dc, x, y, width, height, rop);
            // The return values must agree too, including the early successes and failures.
            EXPECT_EQ(done, oracle::Transfer(oldDest.dc, x, y, width, height, oldSource, sx, sy, rop));
            EXPECT_TRUE(SameBits(newDest, oldDest)) << "at " << x << "," << y << " " << width << "x" << height
                                                    << " from " << sx << "," << sy;
            Release(newDest.dc, a);
            Release(oldDest.dc, b);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 4000);
}

}  // namespace
