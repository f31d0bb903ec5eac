// Regions in device pixels: which pixels they hold, combining them, painting them, and clipping
// every kind of drawing to them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi.h"
#include "tests/platform/gdi_canvas.h"

using namespace gdi;

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kRed = Rgb(255, 0, 0);

// Scans from -2 rather than 0 so that pixels just above or left of the origin are counted too. For
// a 20x20 call the window is 22x22, which covers the (5,5)-(15,15) square used below.
int CountInRegion(HRGN region, int w, int h) {
    int n = 0;
    for (int y = -2; y < h; ++y) {
        for (int x = -2; x < w; ++x) n += PtInRegion(region, x, y) ? 1 : 0;
    }
    return n;
}

// A region holds the same pixels that filling the same shape paints.
TEST(GdiRegions, ShapeRegionsHoldThePixelsTheFillPaints) {
    // Each case pairs a region constructor with the drawing call that paints the same shape, so
    // both can be checked pixel by pixel.
    struct Case {
        const char* name;
        std::function<HRGN()> make;
        std::function<void(HDC)> fill;
    };
    // The five points are visited in pentagram order, so the edges cross and the middle pentagon
    // is enclosed twice. That is the one area where Alternate and Winding differ.
    const std::vector<Point> star = {{20, 1}, {26, 28}, {2, 10}, {38, 10}, {14, 28}};
    const Case cases[] = {
        {"rectangle", [] { return CreateRectRgn(3, 4, 17, 9); }, [](HDC dc) { Rectangle(dc, 3, 4, 17, 9); }},
        {"ellipse", [] { return CreateEllipticRgn(3, 2, 36, 27); },
         [](HDC dc) { Ellipse(dc, 3, 2, 36, 27); }},
        {"star, alternate", [&] { return CreatePolygonRgn(star, FillMode::Alternate); },
         [&](HDC dc) { Polygon(dc, star); }},
        {"star, winding", [&] { return CreatePolygonRgn(star, FillMode::Winding); },
         [&](HDC dc) {
             // The alternate case draws without setting a mode, so it depends on the canvas
             // starting in alternate mode. This case must set Winding or its Polygon would not
             // match the winding region.
             SetPolyFillMode(dc, FillMode::Winding);
             Polygon(dc, star);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 30);
        {
            // The null pen keeps any outline off, so only brush pixels turn red. The inner block
            // limits this pen and brush to the fill.
            PenAndBrush s(canvas.dc, GetStockPen(StockPen::Null), CreateSolidBrush(kRed));
            c.fill(canvas.dc);
        }
        HRGN region = c.make();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Checked both ways: every red pixel must be in the region, and every region pixel
                // must have been painted.
                EXPECT_EQ(PtInRegion(region, x, y), GetPixel(canvas.dc, x, y) == kRed) << x << "," << y;
            }
        }
        Canvas painted(40, 30);
        // Filling the region, rather than drawing the shape, must give the same pixels.
        // Picture(kWhite) is compared between a black and a red canvas, so it records which pixels
        // differ from white, not their colour.
        FillRgn(painted.dc, region, GetStockBrush(StockBrush::Black));
        EXPECT_EQ(painted.Picture(kWhite), canvas.Picture(kWhite));
        DeleteObject(region);
    }
}

TEST(GdiRegions, WindingFillsTheMiddleOfAStarAlternateDoesNot) {
    const std::vector<Point> star = {{20, 1}, {26, 28}, {2, 10}, {38, 10}, {14, 28}};
    HRGN alternate = CreatePolygonRgn(star, FillMode::Alternate);
    HRGN winding = CreatePolygonRgn(star, FillMode::Winding);
    // (20,16) lies in the doubly enclosed middle, which only Winding fills. (20,5) lies in the top
    // point, enclosed once, so both modes hold it.
    EXPECT_FALSE(PtInRegion(alternate, 20, 16));
    EXPECT_TRUE(PtInRegion(winding, 20, 16));
    EXPECT_TRUE(PtInRegion(alternate, 20, 5));
    DeleteObject(alternate);
    DeleteObject(winding);
}

// The polygon questions answer what the built region answers: random polygons (crossing themselves,
// with collinear and horizontal edges, partly off the origin) in both fill modes, every pixel round
// them and random rectangles (some empty, some turned inside out).
TEST(GdiRegions, PolygonQuestionsAnswerAsTheRegion) {
    // A fixed seed makes every round repeat exactly, so a reported round and mode can be rerun.
    uint32_t seed = 12345;
    const auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        // The shift drops the low bits, which cycle with short periods in a power-of-two modulus
        // generator. For example, next(9) yields 0..8.
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<Point> polygon;
        // 1 to 9 vertices, so degenerate one- and two-point polygons are tested too.
        const int n = 1 + next(9);
        // x falls in -5..34 and y in -5..24. Each fourth vertex repeats the previous y, which
        // makes a horizontal edge; polygon.back() exists there because i is at least 3.
        for (int i = 0; i < n; ++i) polygon.push_back({next(40) - 5, i % 4 == 3 ? polygon.back().y : next(30) - 5});
        for (const FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", mode " << static_cast<int>(mode));
            HRGN region = CreatePolygonRgn(polygon, mode);
            // The scan reaches three pixels past the furthest vertex on every side, so pixels just
            // outside the polygon are checked as well.
            for (int y = -8; y < 32; ++y) {
                for (int x = -8; x < 42; ++x) {
                    // ASSERT stops at the first mismatch instead of reporting up to 2000 per
                    // round.
                    ASSERT_EQ(PolygonHoldsPoint(polygon, mode, x, y), PtInRegion(region, x, y)) << x << "," << y;
                }
            }
            for (int i = 0; i < 40; ++i) {
                // Coordinates are drawn independently, so left may exceed right or equal it.
                // Whatever CreateRectRgn makes of such a rectangle, PolygonMeetsRect must agree
                // with it.
                const Rect r{next(50) - 8, next(40) - 8, next(50) - 8, next(40) - 8};
                HRGN band = CreateRectRgn(r.left, r.top, r.right, r.bottom);
                // Intersecting in place: band becomes empty exactly when the region holds no pixel
                // of r.
                CombineRgn(band, band, region, RegionCombine::And);
                ASSERT_EQ(PolygonMeetsRect(polygon, mode, r), !IsRegionEmpty(band))
                    << r.left << "," << r.top << "," << r.right << "," << r.bottom;
                DeleteObject(band);
            }
            DeleteObject(region);
        }
    }
}

TEST(GdiRegions, CombineOffsetAndBox) {
    struct Case {
        RegionCombine mode;
        int pixels;  // of a 10x10 square at (0,0) and another at (5,5)
        Rect box;
    };
    // Worked counts from two 100-pixel squares overlapping in 5x5 = 25. Or gives 100 + 100 - 25 =
    // 175, Xor gives 175 - 25 = 150, and Diff gives 100 - 25 = 75. Diff's L shape still spans a's
    // whole box.
    const Case cases[] = {
        {RegionCombine::And, 25, {5, 5, 10, 10}},   {RegionCombine::Or, 175, {0, 0, 15, 15}},
        {RegionCombine::Xor, 150, {0, 0, 15, 15}},  {RegionCombine::Diff, 75, {0, 0, 10, 10}},
        {RegionCombine::Copy, 100, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        // dest starts empty, so the counts come only from what CombineRgn writes.
        HRGN dest = CreateRectRgn(0, 0, 0, 0);
        EXPECT_TRUE(IsRegionEmpty(dest));
        EXPECT_TRUE(CombineRgn(dest, a, b, c.mode));
        EXPECT_EQ(CountInRegion(dest, 20, 20), c.pixels);
        EXPECT_EQ(GetRgnBox(dest), c.box);
        // The destination may be one of the operands.
        EXPECT_TRUE(CombineRgn(a, a, b, c.mode));
        EXPECT_EQ(CountInRegion(a, 20, 20), c.pixels);
        // Offsetting moves the box by (3,-2); for And, (5,5,10,10) becomes (8,3,13,8).
        EXPECT_TRUE(OffsetRgn(dest, 3, -2));
        EXPECT_EQ(GetRgnBox(dest), (Rect{c.box.left + 3, c.box.top - 2, c.box.right + 3, c.box.bottom - 2}));
        for (HRGN r : {a, b, dest}) EXPECT_TRUE(DeleteObject(r));
    }
}

TEST(GdiRegions, PaintInvertAndFrame) {
    Canvas canvas(12, 10);
    // The region is 7 wide (x 2..8) and 6 tall (y 2..7), so it holds 42 pixels.
    HRGN region = CreateRectRgn(2, 2, 9, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH old = SelectObject(canvas.dc, red);
    SetROP2(canvas.dc, Rop2::MaskPen);  // white AND red = red: PaintRgn honours the mix mode
    EXPECT_TRUE(PaintRgn(canvas.dc, region));
    EXPECT_EQ(canvas.CountColour(kRed), 42);
    // Inverting red (255,0,0) gives (0,255,255) for each of the 42 pixels.
    EXPECT_TRUE(InvertRgn(canvas.dc, region));
    EXPECT_EQ(canvas.CountColour(Rgb(0, 255, 255)), 42);
    canvas.Fill(kWhite);
    // A 1x1 frame of the region must match FrameRect of the same rectangle.
    EXPECT_TRUE(FrameRgn(canvas.dc, region, GetStockBrush(StockBrush::Black), 1, 1));
    Canvas framed(12, 10);
    FrameRect(framed.dc, Rect{2, 2, 9, 8}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(canvas.Picture(kWhite), framed.Picture(kWhite));
    canvas.Fill(kWhite);
    EXPECT_TRUE(FrameRgn(canvas.dc, region, GetStockBrush(StockBrush::Black), 2, 1));
    // Width 2, height 1: the top and bottom rows give 2 * 7. The 2-pixel-wide side columns over
    // the 4 rows between them give 2 * 2 * 4, for a total of 30.
    EXPECT_EQ(canvas.CountColour(kBlack), 2 * 7 + 2 * 2 * 4);
    // The old brush is put back before red is deleted, so the deleted brush is no longer selected.
    SelectObject(canvas.dc, old);
    DeleteObject(red);
    DeleteObject(region);
}

// Every way of drawing stays inside the clip region.
TEST(GdiClip, AllDrawingStaysInsideTheClip) {
    // Each draw gets the target DC and a source DC, which only the blit uses. Every one reaches
    // the clip's middle, so something must change.
    const std::vector<std::pair<const char*, std::function<void(HDC, HDC)>>> draws = {
        {"line", [](HDC dc, HDC) { MoveToEx(dc, 0, 0), LineTo(dc, 30, 20); }},
        {"wide line",
         [](HDC dc, HDC) {
             PenAndBrush s(dc, CreatePen(PenStyle::Solid, 6, kRed), GetStockBrush(StockBrush::Null));
             MoveToEx(dc, 0, 10), LineTo(dc, 30, 10);
         }},
        {"rectangle", [](HDC dc, HDC) { Rectangle(dc, 0, 0, 30, 20); }},
        {"ellipse", [](HDC dc, HDC) { Ellipse(dc, 0, 0, 30, 20); }},
        {"polygon",
         [](HDC dc, HDC) {
             Polygon(dc, {{0, 0}, {30, 0}, {15, 20}});
         }},
        {"pie", [](HDC dc, HDC) { Pie(dc, 0, 0, 30, 20, 30, 10, 0, 10); }},
        {"fill rect",
         [](HDC dc, HDC) {
             FillRect(dc, Rect{0, 0, 30, 20}, GetStockBrush(StockBrush::Gray));
         }},
        {"invert rect",
         [](HDC dc, HDC) {
             InvertRect(dc, Rect{0, 0, 30, 20});
         }},
        {"set pixel",
         [](HDC dc, HDC) {
             for (int y = 0; y < 20; ++y) {
                 for (int x = 0; x < 30; ++x) SetPixel(dc, x, y, kRed);
             }
         }},
        {"blit", [](HDC dc, HDC source) { BitBlt(dc, 0, 0, 30, 20, source, 0, 0, Rop3::SrcCopy); }},
        {"pattern blit", [](HDC dc, HDC) { PatBlt(dc, 0, 0, 30, 20, Rop3::Blackness); }},
        {"fill region",
         [](HDC dc, HDC) {
             HRGN r = CreateRectRgn(0, 0, 30, 20);
             FillRgn(dc, r, GetStockBrush(StockBrush::DarkGray));
             DeleteObject(r);
         }},
    };
    // A red source makes blitted pixels differ from the white canvas.
    Canvas source(30, 20, kRed);
    for (const auto& [name, draw] : draws) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(std::string(name) + " clip variant " + std::to_string(variant));
            Canvas canvas(30, 20);
            // A black brush makes filled shapes differ from white.
            SelectObject(canvas.dc, GetStockBrush(StockBrush::Black));
            HRGN clip;
            if (variant == 0) {
                clip = CreateEllipticRgn(4, 2, 26, 18);  // many rectangles
            } else if (variant == 1) {
                clip = CreateRectRgn(5, 5, 25, 15);
            } else {
                clip = CreateRectRgn(0, 0, 30, 20);  // narrowed below to (5,5)-(25,15)
            }
            EXPECT_TRUE(SelectClipRgn(canvas.dc, clip));
            // If the DC shared the region object rather than copying it, this offset would push
            // the clip off the canvas. Then nothing would be drawn and the count check would fail.
            OffsetRgn(clip, 100, 100);  // the DC keeps its own copy
            if (variant == 2) {
                EXPECT_TRUE(IntersectClipRect(canvas.dc, 5, 5, 40, 40));
                // (5,5,40,40) and (-5,-5,25,15) each reach past the canvas; together they narrow
                // the clip to (5,5)-(25,15).
                EXPECT_TRUE(IntersectClipRect(canvas.dc, -5, -5, 25, 15));
            }
            // The offset is undone, so for variants 0 and 1 clip again describes what the DC was
            // given.
            OffsetRgn(clip, -100, -100);
            if (variant == 2) {
                DeleteObject(clip);
                // For variant 2 the full-canvas region no longer matches the DC's clip, so the
                // expected narrowed rectangle replaces it for the check.
                clip = CreateRectRgn(5, 5, 25, 15);
            }
            draw(canvas.dc, source.dc);
            int changed = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 30; ++x) {
                    if (GetPixel(canvas.dc, x, y) == kWhite) continue;
                    ++changed;
                    EXPECT_TRUE(PtInRegion(clip, x, y)) << x << "," << y;
                }
            }
            // Guards against a draw or clip that paints nothing, which would pass the containment
            // check with no pixels tested.
            EXPECT_GT(changed, 0);
            DeleteObject(clip);
        }
    }
}

TEST(GdiClip, SelectingNoRegionRemovesTheClip) {
    Canvas canvas(10, 10);
    HRGN clip = CreateRectRgn(0, 0, 2, 2);
    SelectClipRgn(canvas.dc, clip);
    DeleteObject(clip);  // the DC's copy stays
    FillRect(canvas.dc, Rect{0, 0, 10, 10}, GetStockBrush(StockBrush::Black));
    // Only the 2x2 clip, 4 pixels, is filled.
    EXPECT_EQ(canvas.CountColour(kBlack), 4);
    // A null region removes the clip, so the next fill covers all 100 pixels.
    EXPECT_TRUE(SelectClipRgn(canvas.dc, HRGN{}));
    FillRect(canvas.dc, Rect{0, 0, 10, 10}, GetStockBrush(StockBrush::Black));
    EXPECT_EQ(canvas.CountColour(kBlack), 100);
    // An empty intersection clips everything away.
    IntersectClipRect(canvas.dc, 0, 0, 5, 5);
    // (0,0,5,5) and (6,6,9,9) share no pixel, so the clip becomes empty.
    IntersectClipRect(canvas.dc, 6, 6, 9, 9);
    // SetPixel reports 0xFFFFFFFF for a pixel outside the clip.
    EXPECT_EQ(SetPixel(canvas.dc, 7, 7, kRed), 0xFFFFFFFFu);
    FillRect(canvas.dc, Rect{0, 0, 10, 10}, GetStockBrush(StockBrush::White));
    // The white fill is clipped away completely, leaving all 100 black pixels.
    EXPECT_EQ(canvas.CountColour(kBlack), 100);
}

}  // namespace
