// Pixel rules of the drawing calls: edges left out, end pixels, raster ops that undo themselves,
// arc direction, dash patterns and hatching.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi.h"
#include "tests/platform/gdi_canvas.h"

using namespace gdi;

namespace {

// Checks the drawing calls pixel by pixel on small Canvas bitmaps. Each test makes its own canvas
// and draws with a chosen pen, brush, mix mode or background mode. It then compares changed
// bounds, pixel counts, single pixels or a text picture with results worked out by hand.
// Primitives is one shared table of shapes that two mix-mode tests walk, so a shape added there is
// checked both for self-undoing mix modes and for touching each pixel once. Throughout, right and
// bottom edges and the last pixel of a line are left out.
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kRed = Rgb(255, 0, 0);

using Draw = std::function<void(HDC)>;

// Selects the pen and the given brush for the duration of draw. The pen is the stock null pen when
// the style is Null, since a null pen has no width or colour to create. The PenAndBrush local is
// released when the function returns.
void WithPen(HDC dc, PenStyle style, int width, Colour colour, HBRUSH brush,
             const std::function<void()>& draw) {
    PenAndBrush selected(
        dc, style == PenStyle::Null ? GetStockPen(StockPen::Null) : CreatePen(style, width, colour), brush);
    draw();
}

// One shape drawn on a fresh white 20x16 canvas; an expected box of {0, 0, 0, 0} means that no
// pixel changed.
struct BoundsCase {
    const char* name;
    Draw draw;
    Rect expected;  // right/bottom one beyond the last changed pixel
};

TEST(GdiEdges, ShapesLeaveOutTheirRightAndBottomEdge) {
    // Worked examples: the line from x = 9 left to x = 2 leaves out its end pixel, so it covers
    // 3..9 and gives {3, 5, 10, 6}. The 5-wide round-capped line from (5, 8) to (12, 8) reaches 2
    // past each end and side, so x 3..14 and y 6..10 give {3, 6, 15, 11}. The 4-wide pen puts its
    // extra pixel above and left, giving {3, 6, 14, 10}.
    const BoundsCase cases[] = {
        {"rectangle with pen", [](HDC dc) { Rectangle(dc, 2, 3, 12, 9); }, {2, 3, 12, 9}},
        {"rectangle with null pen",
         [](HDC dc) {
             PenAndBrush s(dc, GetStockPen(StockPen::Null), CreateSolidBrush(kRed));
             Rectangle(dc, 2, 3, 12, 9);
         },
         {2, 3, 12, 9}},
        {"rectangle given corners swapped", [](HDC dc) { Rectangle(dc, 12, 9, 2, 3); }, {2, 3, 12, 9}},
        {"ellipse with pen", [](HDC dc) { Ellipse(dc, 2, 3, 14, 11); }, {2, 3, 14, 11}},
        {"ellipse with null pen",
         [](HDC dc) {
             PenAndBrush s(dc, GetStockPen(StockPen::Null), CreateSolidBrush(kRed));
             Ellipse(dc, 2, 3, 14, 11);
         },
         {2, 3, 14, 11}},
        {"small circle with null pen",
         [](HDC dc) {
             PenAndBrush s(dc, GetStockPen(StockPen::Null), CreateSolidBrush(kRed));
             Ellipse(dc, 5, 5, 8, 8);
         },
         {5, 5, 8, 8}},
        {"fill rect",
         [](HDC dc) {
             FillRect(dc, Rect{1, 1, 4, 2}, GetStockBrush(StockBrush::Black));
         },
         {1, 1, 4, 2}},
        {"frame rect",
         [](HDC dc) {
             FrameRect(dc, Rect{1, 1, 6, 5}, GetStockBrush(StockBrush::Black));
         },
         {1, 1, 6, 5}},
        {"invert rect",
         [](HDC dc) {
             InvertRect(dc, Rect{3, 4, 5, 9});
         },
         {3, 4, 5, 9}},
        {"polygon with null pen",
         [](HDC dc) {
             PenAndBrush s(dc, GetStockPen(StockPen::Null), CreateSolidBrush(kRed));
             Polygon(dc, {{2, 2}, {12, 2}, {12, 8}, {2, 8}});
         },
         {2, 2, 12, 8}},
        {"polygon with pen reaches its right vertices",
         [](HDC dc) {
             // With a pen, the outline passes through the vertices at x = 12 and y = 8 themselves,
             // so the box grows by one to {2, 2, 13, 9}, unlike the null-pen polygon above.
             Polygon(dc, {{2, 2}, {12, 2}, {12, 8}, {2, 8}});
         },
         {2, 2, 13, 9}},
        {"line to the right", [](HDC dc) { MoveToEx(dc, 2, 5), LineTo(dc, 9, 5); }, {2, 5, 9, 6}},
        {"line to the left", [](HDC dc) { MoveToEx(dc, 9, 5), LineTo(dc, 2, 5); }, {3, 5, 10, 6}},
        {"line down", [](HDC dc) { MoveToEx(dc, 4, 1), LineTo(dc, 4, 10); }, {4, 1, 5, 10}},
        {"diagonal line", [](HDC dc) { MoveToEx(dc, 1, 1), LineTo(dc, 6, 6); }, {1, 1, 6, 6}},
        {"line to its own start draws nothing",
         [](HDC dc) { MoveToEx(dc, 4, 4), LineTo(dc, 4, 4); },
         {0, 0, 0, 0}},
        {"wide pen line has round caps past both ends",
         [](HDC dc) {
             PenAndBrush s(dc, CreatePen(PenStyle::Solid, 5, kBlack), GetStockBrush(StockBrush::Null));
             MoveToEx(dc, 5, 8);
             LineTo(dc, 12, 8);
         },
         {3, 6, 15, 11}},
        {"even wide pen puts the extra row above and left",
         [](HDC dc) {
             PenAndBrush s(dc, CreatePen(PenStyle::Solid, 4, kBlack), GetStockBrush(StockBrush::Null));
             MoveToEx(dc, 5, 8);
             LineTo(dc, 12, 8);
         },
         {3, 6, 14, 10}},
        {"inside-frame wide pen stays in the box",
         [](HDC dc) {
             // Both shapes use a 3-wide inside-frame pen, which is kept inside each box, so the
             // ellipse's box {2, 2, 14, 12} bounds everything and the smaller rectangle adds
             // nothing outside it.
             PenAndBrush s(dc, CreatePen(PenStyle::InsideFrame, 3, kBlack), GetStockBrush(StockBrush::Null));
             Ellipse(dc, 2, 2, 14, 12);
             Rectangle(dc, 3, 3, 13, 11);
         },
         {2, 2, 14, 12}},
    };
    // A fresh canvas per case keeps one case's pixels out of the next, and SCOPED_TRACE names the
    // failing case.
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 16);
        c.draw(canvas.dc);
        EXPECT_EQ(canvas.ChangedBounds(kWhite), c.expected);
    }
}

TEST(GdiEdges, ThinRectangleOutlineAndFillDoNotOverlap) {
    Canvas canvas(8, 6);
    PenAndBrush s(canvas.dc, CreatePen(PenStyle::Solid, 1, kBlack), CreateSolidBrush(kRed));
    // The outline lands on columns 1 and 5 and rows 1 and 4 because the right edge 6 and bottom
    // edge 5 are left out; the red fill covers only the 3x2 inside and never the outline pixels.
    Rectangle(canvas.dc, 1, 1, 6, 5);
    const std::vector<std::string> expected = {
        "........",  //
        ".#####..",  //
        ".#rrr#..",  //
        ".#rrr#..",  //
        ".#####..",  //
        "........",
    };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const char want = expected[y][x];
            const Colour c = GetPixel(canvas.dc, x, y);
            EXPECT_EQ(c, want == '#' ? kBlack : want == 'r' ? kRed : kWhite) << x << "," << y;
        }
    }
}

TEST(GdiEdges, LinesSharingACornerXorItOnce) {
    Canvas canvas(12, 12, kBlack);
    PenAndBrush s(canvas.dc, CreatePen(PenStyle::Solid, 1, kWhite), GetStockBrush(StockBrush::Null));
    // Under XOR any pixel drawn twice turns back to black, so the white count below catches a
    // corner drawn by both of its lines.
    SetROP2(canvas.dc, Rop2::XorPen);
    MoveToEx(canvas.dc, 1, 1);
    // Each LineTo leaves out its end pixel, so each corner is drawn only by the line that starts
    // there and is XORed exactly once.
    LineTo(canvas.dc, 8, 1);
    LineTo(canvas.dc, 8, 8);
    LineTo(canvas.dc, 1, 8);
    LineTo(canvas.dc, 1, 1);
    // A closed square of 4 * 7 pixels, every corner white.
    EXPECT_EQ(canvas.CountColour(kWhite), 28);
    for (Point p : std::vector<Point>{{1, 1}, {8, 1}, {8, 8}, {1, 8}})
        EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), kWhite);
    // Polyline keeps the same rule at its joins.
    canvas.Fill(kBlack);
    Polyline(canvas.dc, {{1, 1}, {8, 1}, {8, 8}, {1, 8}, {1, 1}});
    EXPECT_EQ(canvas.CountColour(kWhite), 28);
}

TEST(GdiEdges, MoveToExReturnsThePreviousPosition) {
    Canvas canvas(4, 4);
    MoveToEx(canvas.dc, 3, 2);
    LineTo(canvas.dc, 1, 1);
    // After the LineTo the current position is its end point (1, 1), not the (3, 2) set by the
    // first MoveToEx, so this also checks that LineTo moves the position.
    EXPECT_EQ(MoveToEx(canvas.dc, 0, 0), (Point{1, 1}));
}

// One shape of the shared table: pen style and width for WithPen, whether it gets a brush (false
// gives the stock null brush), and the call that draws it.
struct Primitive {
    const char* name;
    PenStyle style;
    int width;
    bool brush;
    Draw draw;
    bool singleTouch;  // every pixel is touched once (so one XOR equals a copy)
};

const std::vector<Primitive>& Primitives() {
    // A function-local static builds the table once and hands the same list to every test that
    // walks it.
    static const std::vector<Primitive> list = {
        {"thin line", PenStyle::Solid, 1, false, [](HDC dc) { MoveToEx(dc, 2, 3), LineTo(dc, 37, 21); },
         true},
        {"steep line backwards", PenStyle::Solid, 0, false,
         [](HDC dc) { MoveToEx(dc, 30, 28), LineTo(dc, 25, 1); }, true},
        {"dashed line", PenStyle::Dash, 1, false, [](HDC dc) { MoveToEx(dc, 0, 5), LineTo(dc, 39, 5); },
         true},
        {"dotted line", PenStyle::Dot, 1, false, [](HDC dc) { MoveToEx(dc, 0, 5), LineTo(dc, 39, 25); },
         true},
        {"wide line", PenStyle::Solid, 7, false, [](HDC dc) { MoveToEx(dc, 5, 5), LineTo(dc, 33, 22); },
         true},
        {"even wide line", PenStyle::Solid, 4, false, [](HDC dc) { MoveToEx(dc, 33, 5), LineTo(dc, 6, 20); },
         true},
        {"wide polyline", PenStyle::Solid, 5, false,
         [](HDC dc) {
             Polyline(dc, {{4, 4}, {30, 6}, {10, 25}, {35, 26}});
         },
         true},
        {"thin polyline", PenStyle::Solid, 1, false,
         [](HDC dc) {
             Polyline(dc, {{4, 4}, {30, 6}, {10, 25}});
         },
         true},
        {"rectangle", PenStyle::Solid, 1, true, [](HDC dc) { Rectangle(dc, 3, 4, 30, 25); }, true},
        {"rectangle, dashed pen", PenStyle::DashDot, 1, true, [](HDC dc) { Rectangle(dc, 3, 4, 30, 25); },
         true},
        {"rectangle, wide pen", PenStyle::Solid, 6, true, [](HDC dc) { Rectangle(dc, 6, 6, 30, 25); }, true},
        {"rectangle, null pen", PenStyle::Null, 1, true, [](HDC dc) { Rectangle(dc, 3, 4, 30, 25); }, true},
        {"one-pixel rectangle", PenStyle::Solid, 1, true, [](HDC dc) { Rectangle(dc, 3, 4, 4, 5); }, true},
        {"ellipse", PenStyle::Solid, 1, true, [](HDC dc) { Ellipse(dc, 2, 3, 37, 27); }, true},
        {"ellipse, wide pen", PenStyle::Solid, 5, true, [](HDC dc) { Ellipse(dc, 5, 5, 35, 25); }, true},
        {"ellipse, dotted pen", PenStyle::Dot, 1, true, [](HDC dc) { Ellipse(dc, 2, 3, 37, 27); }, true},
        {"ellipse, null pen", PenStyle::Null, 1, true, [](HDC dc) { Ellipse(dc, 2, 3, 37, 27); }, true},
        {"polygon", PenStyle::Solid, 1, true,
         [](HDC dc) {
             Polygon(dc, {{3, 3}, {35, 8}, {20, 15}, {30, 27}, {5, 22}});
         },
         true},
        {"self-crossing polygon", PenStyle::Solid, 1, true,
         [](HDC dc) {
             // The outline of this polygon crosses itself, so the pixel at the crossing is drawn
             // twice and singleTouch is false. The null-pen case with the same vertices is marked
             // true, so the double touch comes from the outline only.
             Polygon(dc, {{3, 3}, {35, 27}, {35, 3}, {3, 27}});
         },
         false},
        {"polygon, wide pen", PenStyle::Solid, 3, true,
         [](HDC dc) {
             Polygon(dc, {{5, 5}, {35, 8}, {20, 15}, {30, 25}, {7, 22}});
         },
         true},
        {"polygon, null pen", PenStyle::Null, 1, true,
         [](HDC dc) {
             Polygon(dc, {{3, 3}, {35, 27}, {35, 3}, {3, 27}});
         },
         true},
        {"two polygons", PenStyle::Solid, 1, true,
         [](HDC dc) {
             PolyPolygon(dc, {{{2, 2}, {30, 2}, {30, 25}, {2, 25}}, {{8, 8}, {20, 8}, {20, 18}}});
         },
         true},
        {"arc", PenStyle::Solid, 1, false, [](HDC dc) { Arc(dc, 2, 3, 37, 27, 35, 3, 2, 20); }, true},
        {"arc, wide pen", PenStyle::Solid, 4, false, [](HDC dc) { Arc(dc, 5, 5, 35, 25, 5, 25, 35, 25); },
         true},
        {"pie", PenStyle::Solid, 1, true, [](HDC dc) { Pie(dc, 2, 3, 37, 27, 37, 15, 20, 3); }, true},
        {"pie, wide pen", PenStyle::Solid, 3, true, [](HDC dc) { Pie(dc, 5, 5, 35, 25, 2, 25, 35, 25); },
         true},
        {"paint region", PenStyle::Null, 1, true,
         [](HDC dc) {
             HRGN r = CreateEllipticRgn(2, 2, 30, 20);
             HRGN h = CreateRectRgn(10, 10, 38, 28);
             // r is both the destination and a source, so it becomes the ellipse XOR the
             // rectangle: the overlap is left out and each remaining part is painted once.
             CombineRgn(r, r, h, RegionCombine::Xor);
             PaintRgn(dc, r);
             // Both regions are deleted after painting, so the table's draw calls leave no regions
             // behind.
             DeleteObject(r);
             DeleteObject(h);
         },
         true},
    };
    return list;
}

TEST(GdiRop, NotAndXorDrawnTwiceRestoreEveryPixel) {
    // Not, XorPen and NotXorPen each undo themselves. For NotXorPen, a pixel d becomes ~(p ^ d)
    // and then ~(p ^ ~(p ^ d)) = d. Drawing the same shape twice must therefore restore every
    // pixel, with a solid brush and with a hatched one.
    for (const Primitive& p : Primitives()) {
        for (Rop2 rop : {Rop2::Not, Rop2::XorPen, Rop2::NotXorPen}) {
            for (bool hatched : {false, true}) {
                SCOPED_TRACE(std::string(p.name) + " rop " + std::to_string(static_cast<int>(rop)) +
                             (hatched ? " hatched" : ""));
                Canvas canvas(40, 30);
                // Noise gives the pixels differing colours, so the first drawing shows as a change
                // and a misplaced pixel cannot hide by matching its neighbours.
                canvas.FillNoise(7);
                const std::vector<Colour> before = canvas.Pixels();
                // Shapes without a brush get the stock null brush; the others get either a
                // diagonal-cross hatch or a solid brush, depending on the hatched pass.
                HBRUSH brush = !p.brush  ? GetStockBrush(StockBrush::Null)
                               : hatched ? CreateHatchBrush(HatchStyle::DiagonalCross, Rgb(12, 200, 77))
                                         : CreateSolidBrush(Rgb(90, 33, 250));
                WithPen(canvas.dc, p.style, p.width, Rgb(200, 100, 3), brush, [&] {
                    SetROP2(canvas.dc, rop);
                    p.draw(canvas.dc);
                    // Checked between the two draws while the pen and brush are still selected; a
                    // shape that changed nothing would let the final equality pass without testing
                    // anything.
                    EXPECT_NE(canvas.Pixels(), before) << "the first drawing changes nothing";
                    p.draw(canvas.dc);
                });
                EXPECT_EQ(canvas.Pixels(), before);
            }
        }
    }
}

// With the pen and brush both white on black, an XOR drawing equals a copy drawing exactly when
// no pixel is touched twice (a pixel touched twice would turn black again).
TEST(GdiRop, XorTouchesEachPixelOncePerPrimitive) {
    for (const Primitive& p : Primitives()) {
        // Only shapes marked singleTouch are checked, which skips the self-crossing polygon.
        if (!p.singleTouch) continue;
        SCOPED_TRACE(p.name);
        Canvas copied(40, 30, kBlack);
        Canvas xored(40, 30, kBlack);
        // Both canvases get the same white pen and brush on black and differ only in the mix mode
        // chosen below. White XOR black is white, the same as a copy, so the two match unless some
        // pixel is drawn an even number of times.
        for (Canvas* c : {&copied, &xored}) {
            HBRUSH brush = p.brush ? CreateSolidBrush(kWhite) : GetStockBrush(StockBrush::Null);
            WithPen(c->dc, p.style, p.width, kWhite, brush, [&] {
                // Transparent mode leaves the gaps of dashed and dotted pens untouched on both
                // canvases, so only the pixels the pen and brush actually draw are compared.
                SetBkMode(c->dc, BkMode::Transparent);
                SetROP2(c->dc, c == &xored ? Rop2::XorPen : Rop2::CopyPen);
                p.draw(c->dc);
            });
        }
        EXPECT_EQ(xored.Pixels(), copied.Pixels());
    }
}

TEST(GdiRop, MixModesCombineWithThePixelsUnder) {
    struct Case {
        Rop2 rop;
        Colour expected;  // pen Rgb(0x0F, 0xF0, 0x33) over Rgb(0x55, 0x55, 0x55)
    };
    // Worked red bytes, pen 0x0F over 0x55: XorPen 0x0F ^ 0x55 = 0x5A, NotXorPen ~0x5A = 0xA5,
    // MaskPen 0x0F & 0x55 = 0x05, MergePen 0x0F | 0x55 = 0x5F, Not ~0x55 = 0xAA. Green and blue
    // follow the same way.
    const Case cases[] = {
        {Rop2::CopyPen, Rgb(0x0F, 0xF0, 0x33)},
        {Rop2::Not, Rgb(0xAA, 0xAA, 0xAA)},
        {Rop2::XorPen, Rgb(0x5A, 0xA5, 0x66)},
        {Rop2::NotXorPen, Rgb(0xA5, 0x5A, 0x99)},
        {Rop2::MaskPen, Rgb(0x05, 0x50, 0x11)},
        {Rop2::MergePen, Rgb(0x5F, 0xF5, 0x77)},
        {Rop2::Black, kBlack},
        {Rop2::White, kWhite},
        {Rop2::Nop, Rgb(0x55, 0x55, 0x55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rop));
        Canvas canvas(10, 4, Rgb(0x55, 0x55, 0x55));
        PenAndBrush s(canvas.dc, CreatePen(PenStyle::Solid, 1, Rgb(0x0F, 0xF0, 0x33)),
                      GetStockBrush(StockBrush::Null));
        // SetROP2 returns the previous mode, and a fresh canvas starts in CopyPen. The line runs
        // along row 1, so row 0 must keep the base colour.
        EXPECT_EQ(SetROP2(canvas.dc, c.rop), Rop2::CopyPen);
        MoveToEx(canvas.dc, 0, 1);
        LineTo(canvas.dc, 10, 1);
        EXPECT_EQ(GetPixel(canvas.dc, 4, 1), c.expected);
        EXPECT_EQ(GetPixel(canvas.dc, 4, 0), Rgb(0x55, 0x55, 0x55));
    }
}

TEST(GdiRop, FillRectAndSetPixelIgnoreTheMixMode) {
    Canvas canvas(6, 6, Rgb(10, 20, 30));
    SetROP2(canvas.dc, Rop2::XorPen);
    // FillRect writes plain white over the base even though the DC is in XorPen, and SetPixel
    // returns the colour it stored.
    FillRect(canvas.dc, Rect{0, 0, 3, 3}, GetStockBrush(StockBrush::White));
    EXPECT_EQ(SetPixel(canvas.dc, 5, 5, kRed), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 5, 5), kRed);
    // x = 6 is already outside a 6-wide canvas, as is x = -1; reads there and the write at x = 6
    // give 0xFFFFFFFF instead of a colour.
    EXPECT_EQ(GetPixel(canvas.dc, 6, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(canvas.dc, 6, 0, kRed), 0xFFFFFFFFu);
}

// A circle centred at (10.5, 10.5): the four quadrants of its outline as seen on screen.
struct Quadrants {
    int upperRight = 0, upperLeft = 0, lowerLeft = 0, lowerRight = 0;
};

// Counts the non-white pixels of the 21x21 canvas. x > 10 means right of the centre 10.5 and y <
// 10 means above it, so a pixel in column 10 or row 10 falls in no quadrant.
Quadrants CountQuadrants(const Canvas& canvas) {
    Quadrants q;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            if (GetPixel(canvas.dc, x, y) == kWhite) continue;
            if (x > 10 && y < 10) q.upperRight++;
            if (x < 10 && y < 10) q.upperLeft++;
            if (x < 10 && y > 10) q.lowerLeft++;
            if (x > 10 && y > 10) q.lowerRight++;
        }
    }
    return q;
}

TEST(GdiArcs, ArcsRunCounterClockwiseOnScreen) {
    {
        SCOPED_TRACE("from the right to the top: the upper-right quarter");
        Canvas canvas(21, 21);
        // The start (21, 10) lies right of the centre and the end (10, 0) above it; running
        // counter-clockwise on screen from right to top draws only the upper-right quarter.
        Arc(canvas.dc, 0, 0, 21, 21, 21, 10, 10, 0);
        Quadrants q = CountQuadrants(canvas);
        EXPECT_GT(q.upperRight, 5);
        EXPECT_EQ(q.upperLeft + q.lowerLeft + q.lowerRight, 0);
    }
    {
        SCOPED_TRACE("from the top to the right: three quarters");
        Canvas canvas(21, 21);
        // With start and end swapped, the counter-clockwise run goes from the top round through
        // the left and bottom back to the right, which is three quarters.
        Arc(canvas.dc, 0, 0, 21, 21, 10, 0, 21, 10);
        Quadrants q = CountQuadrants(canvas);
        EXPECT_EQ(q.upperRight, 0);
        EXPECT_GT(q.upperLeft, 5);
        EXPECT_GT(q.lowerLeft, 5);
        EXPECT_GT(q.lowerRight, 5);
    }
    {
        SCOPED_TRACE("equal radials: the whole ellipse");
        Canvas arc(21, 21);
        Canvas ellipse(21, 21);
        // Seen from the centre (10.5, 10.5), (12, 6) is 1.5 right and 4.5 up and (15, -3) is 4.5
        // right and 13.5 up. Both lie in the same direction, so start and end meet and the arc
        // closes into the full outline.
        Arc(arc.dc, 0, 0, 21, 21, 12, 6, 15, -3);  // both on one radial from (10.5, 10.5)
        // A null brush makes Ellipse draw only its outline, so it can be compared pixel for pixel
        // with the arc.
        SelectObject(ellipse.dc, GetStockBrush(StockBrush::Null));
        Ellipse(ellipse.dc, 0, 0, 21, 21);
        EXPECT_EQ(arc.Pixels(), ellipse.Pixels());
    }
}

TEST(GdiArcs, PieFillsItsSectorOnly) {
    Canvas canvas(21, 21);
    PenAndBrush s(canvas.dc, GetStockPen(StockPen::Null), CreateSolidBrush(kRed));
    // Same radials as the upper-right arc above. With a null pen only the red sector fill shows,
    // so one sample point per quadrant tells inside from outside.
    Pie(canvas.dc, 0, 0, 21, 21, 21, 10, 10, 0);
    EXPECT_EQ(GetPixel(canvas.dc, 15, 5), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 5, 5), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 5, 15), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 15, 15), kWhite);
}

TEST(GdiPens, DashPatternsOfThinPens) {
    struct Case {
        PenStyle style;
        const char* expected;  // the first 30 pixels of a line from x = 0
    };
    // In pixels: Dash is 18 on and 6 off; Dot is 3 on and 3 off; DashDot is 9 on, 6 off, 3 on, 6
    // off. Each pattern starts at the line's first pixel.
    const Case cases[] = {
        {PenStyle::Solid, "##############################"},
        {PenStyle::Dash, "##################......######"},
        {PenStyle::Dot, "###...###...###...###...###..."},
        {PenStyle::DashDot, "#########......###......######"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Canvas canvas(31, 1);
        PenAndBrush s(canvas.dc, CreatePen(c.style, 1, kBlack), GetStockBrush(StockBrush::Null));
        SetBkMode(canvas.dc, BkMode::Transparent);
        MoveToEx(canvas.dc, 0, 0);
        LineTo(canvas.dc, 30, 0);
        // The canvas is 31 wide but the line ends at x = 30, whose pixel is left out, so the
        // expected row ends in '.'.
        EXPECT_EQ(canvas.Picture(kWhite)[0], std::string(c.expected) + ".");
        // An opaque DC paints the gaps in the background colour.
        SetBkMode(canvas.dc, BkMode::Opaque);
        SetBkColor(canvas.dc, kRed);
        canvas.Fill(kWhite);
        MoveToEx(canvas.dc, 0, 0);
        LineTo(canvas.dc, 30, 0);
        // In opaque mode the gaps are painted red, so only the left-out end pixel at x = 30 stays
        // white.
        EXPECT_EQ(canvas.CountColour(kWhite), 1);
    }
}

TEST(GdiPens, LongLinesFarOutsideTheBitmapDrawTheirVisiblePart) {
    Canvas canvas(10, 10);
    // The endpoints sit near the int limits, and the 4,000,000,000 span between them is beyond the
    // int range; the visible part must still be the whole of row 4.
    MoveToEx(canvas.dc, -2000000000, 4);
    LineTo(canvas.dc, 2000000000, 4);
    EXPECT_EQ(canvas.ChangedBounds(kWhite), (Rect{0, 4, 10, 5}));
    canvas.Fill(kWhite);
    // The pixels chosen are those of the whole line, not of a line cut at the border.
    MoveToEx(canvas.dc, -1000, -1000);
    LineTo(canvas.dc, 1000, 1000);
    // The exact diagonal from (-1000, -1000) passes through (i, i) for every visible i.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GetPixel(canvas.dc, i, i), kBlack);
    PenAndBrush s(canvas.dc, CreatePen(PenStyle::Solid, 3, kBlack), GetStockBrush(StockBrush::Null));
    canvas.Fill(kWhite);
    MoveToEx(canvas.dc, 5, -2000000000);
    LineTo(canvas.dc, 5, 2000000000);
    // The 3-wide pen centred on x = 5 covers columns 4 to 6 over the full height, giving {4, 0, 7,
    // 10}.
    EXPECT_EQ(canvas.ChangedBounds(kWhite), (Rect{4, 0, 7, 10}));
}

// Shapes far bigger than the bitmap (a zoomed-in view) cost only what is visible.
TEST(GdiPens, HugeShapesDrawTheirVisiblePartQuickly) {
    Canvas canvas(10, 10);
    PenAndBrush s(canvas.dc, CreatePen(PenStyle::Dash, 1, kBlack), CreateSolidBrush(kRed));
    // Only the top edge at y = 5 is in view; the other sides are far outside, so rows 5 to 9
    // change and their inside is the red brush.
    Rectangle(canvas.dc, -2000000000, 5, 2000000000, 2000000000);
    EXPECT_EQ(canvas.ChangedBounds(kWhite), (Rect{0, 5, 10, 10}));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 7), kRed);
    canvas.Fill(kWhite);
    Ellipse(canvas.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    // The ellipse's box is so large that all 100 pixels lie inside its fill, with the dashed
    // outline far away.
    EXPECT_EQ(canvas.CountColour(kRed), 100);
    canvas.Fill(kWhite);
    Polygon(canvas.dc, {{-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}});
    EXPECT_EQ(canvas.CountColour(kRed), 100);
}

TEST(GdiBrushes, HatchGapsFollowTheBackgroundMode) {
    Canvas canvas(16, 16);
    HBRUSH hatch = CreateHatchBrush(HatchStyle::Cross, kRed);
    SetBkColor(canvas.dc, Rgb(0, 0, 255));
    SetBkMode(canvas.dc, BkMode::Transparent);
    FillRect(canvas.dc, Rect{0, 0, 16, 16}, hatch);
    // Two rows and two columns of 16 pixels each, less the 4 crossings counted twice, give 60 red
    // pixels. In transparent mode the gaps keep the white canvas.
    const int lines = canvas.CountColour(kRed);
    EXPECT_EQ(lines, 16 * 2 + 16 * 2 - 4);  // two rows and two columns of an 8-pixel grid
    EXPECT_EQ(canvas.CountColour(kWhite), 256 - lines);
    SetBkMode(canvas.dc, BkMode::Opaque);
    FillRect(canvas.dc, Rect{0, 0, 16, 16}, hatch);
    // In opaque mode the same fill paints the gaps in the blue background colour, and the red
    // lines land on the same pixels as before.
    EXPECT_EQ(canvas.CountColour(Rgb(0, 0, 255)), 256 - lines);
    DeleteObject(hatch);
}

TEST(GdiMono, DrawingIntoAMonoBitmapKeepsBlackAndWhite) {
    Canvas canvas(8, 4, kWhite, true);
    struct Case {
        Colour colour;
        Colour expected;
    };
    // The cases show where the split falls: grey 128 turns white and grey 127 black, pure red
    // turns black and pure green white.
    const Case cases[] = {
        {kWhite, kWhite},
        {Rgb(200, 200, 200), kWhite},
        {Rgb(128, 128, 128), kWhite},
        {Rgb(127, 127, 127), kBlack},
        {Rgb(255, 0, 0), kBlack},
        {Rgb(0, 255, 0), kWhite},
        {kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // SetPixel returns the colour actually stored, already reduced to black or white. FillRect
        // with a solid brush of the same colour must reduce it the same way.
        EXPECT_EQ(SetPixel(canvas.dc, 1, 1, c.colour), c.expected);
        EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.expected);
        HBRUSH brush = CreateSolidBrush(c.colour);
        FillRect(canvas.dc, Rect{2, 2, 4, 4}, brush);
        DeleteObject(brush);
        EXPECT_EQ(GetPixel(canvas.dc, 3, 3), c.expected);
    }
    // NOT on a mono bitmap turns black into white and back.
    SetROP2(canvas.dc, Rop2::Not);
    canvas.Fill(kBlack);
    // With Not, Rectangle inverts both its outline and its fill, covering all 8x4 pixels of the
    // black canvas, so all 32 turn white.
    Rectangle(canvas.dc, 0, 0, 8, 4);
    EXPECT_EQ(canvas.CountColour(kWhite), 32);
}

}  // namespace
