// Object lifetimes of the drawing backend (stock objects, selection, deletion, leaks), calls with
// bad handles, block transfers with their raster ops and mono masks, and bitmap files.
#include <gtest/gtest.h>

#include <fstream>

#include <QPainter>

#include "platform/gdi.h"
#include "platform/qt/gdi_qt.h"
#include "tests/platform/gdi_canvas.h"
#include "tests/support/temp_folder.h"

using namespace gdi;

namespace {

// Exercises the handle layer of the drawing backend. Tests create DCs, pens, brushes, bitmaps and
// regions and check what selection and deletion allow. Where it matters, they compare
// CountLiveObjects before and after, so a leaked or doubly freed object shows up. Blit tests fill
// source and destination canvases with known colours and read the result back through GetPixel,
// ChangedBounds and Picture, while file tests write and read PNGs in a TempFolder. Bad handles
// must make calls return false, zero, null or 0xFFFFFFFF.
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

TEST(GdiObjects, DeleteObjectRefusesSelectedStockAndUnknownObjects) {
    // Snapshot of live object counts; at the end every kind must be back to these numbers.
    const ObjectCounts start = CountLiveObjects();
    HDC dc = CreateCompatibleDC(HDC{});
    HPEN pen = CreatePen(PenStyle::Solid, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_EQ(CountLiveObjects().pens, start.pens + 1);

    // A new DC starts with the stock black pen and the stock white brush, which SelectObject hands
    // back as the previous objects.
    HPEN oldPen = SelectObject(dc, pen);
    HBRUSH oldBrush = SelectObject(dc, brush);
    EXPECT_EQ(oldPen, GetStockPen(StockPen::Black));
    EXPECT_EQ(oldBrush, GetStockBrush(StockBrush::White));
    EXPECT_FALSE(SelectObject(dc, bitmap));  // a new DC has no bitmap, so none comes back
    EXPECT_EQ(SelectedBitmap(dc), bitmap);

    // Selected objects, stock objects, the null handle and ids never issued are all refused, and
    // none of these calls may free anything.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(GetStockPen(StockPen::Black)));
    EXPECT_FALSE(DeleteObject(GetStockBrush(StockBrush::Null)));
    EXPECT_FALSE(DeleteObject(HPEN{}));
    EXPECT_FALSE(DeleteObject(HBRUSH{987654}));
    EXPECT_FALSE(DeleteObject(HRGN{-3}));

    // Still usable after the refused deletes.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 4, 4));
    // The red pen draws the outline at (0, 0) and the blue brush the inside at (1, 1), which shows
    // the refused deletes left both objects intact.
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 1, 1), kBlue);

    // Selecting the old objects back returns the pen and brush, which are no longer selected and
    // can now be deleted.
    EXPECT_EQ(SelectObject(dc, oldPen), pen);
    EXPECT_EQ(SelectObject(dc, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen));      // twice
    EXPECT_FALSE(SelectObject(dc, pen));  // a deleted pen cannot be selected
    EXPECT_TRUE(DeleteDC(dc));            // takes the bitmap out
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(dc));

    const ObjectCounts end = CountLiveObjects();
    EXPECT_EQ(end.dcs, start.dcs);
    EXPECT_EQ(end.pens, start.pens);
    EXPECT_EQ(end.brushes, start.brushes);
    EXPECT_EQ(end.bitmaps, start.bitmaps);
    EXPECT_EQ(end.regions, start.regions);
}

TEST(GdiObjects, APenSelectedInTwoDcsLivesUntilBothLetGo) {
    HDC a = CreateCompatibleDC(HDC{});
    HDC b = CreateCompatibleDC(a);
    HPEN pen = CreatePen(PenStyle::Dot, 1, kRed);
    HPEN oldA = SelectObject(a, pen);
    HPEN oldB = SelectObject(b, pen);
    SelectObject(a, oldA);
    // The pen is still selected in b, so the delete is refused even though a has let go; deleting
    // b releases that last selection.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(b));  // a deleted DC lets go of its objects
    EXPECT_TRUE(DeleteObject(pen));
    (void)oldB;
    DeleteDC(a);
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneDcAtATime) {
    Canvas first(4, 4);
    HDC other = CreateCompatibleDC(first.dc);
    // The bitmap is already in first.dc, so the other DC cannot take it and is left with no
    // bitmap.
    EXPECT_FALSE(SelectObject(other, first.bitmap));
    EXPECT_FALSE(SelectedBitmap(other));
    EXPECT_EQ(SelectObject(first.dc, first.bitmap), first.bitmap);  // again into its own DC
    DeleteDC(other);
}

TEST(GdiObjects, NewBitmapsAreBlackAndKnowTheirKind) {
    HBITMAP colour = CreateCompatibleBitmap(HDC{}, 3, 2);
    HBITMAP mono = CreateMonoBitmap(5, 7);
    EXPECT_EQ(BitmapWidth(colour), 3);
    EXPECT_EQ(BitmapHeight(colour), 2);
    EXPECT_FALSE(IsMonoBitmap(colour));
    EXPECT_TRUE(IsMonoBitmap(mono));
    int stride = 0;
    // Mono bitmaps are stored as 32-bit words, 4 bytes per pixel with stride as the row pitch. A
    // new one holds 0xFF000000 in every word, the black the test expects.
    const uint8_t* bits = BitmapBits(mono, &stride);
    ASSERT_NE(bits, nullptr);
    EXPECT_GE(stride, 5 * 4);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(reinterpret_cast<const uint32_t*>(bits + y * stride)[x], 0xFF000000u);
        }
    }
    // Zero or negative sizes are refused. 1 << 20 squared is 2^40 pixels, and that request must
    // also return a null handle.
    EXPECT_FALSE(CreateCompatibleBitmap(HDC{}, 0, 5));
    EXPECT_FALSE(CreateMonoBitmap(-1, 5));
    EXPECT_FALSE(CreateCompatibleBitmap(HDC{}, 1 << 20, 1 << 20));  // refused, not a crash
    DeleteObject(colour);
    DeleteObject(mono);
}

TEST(GdiObjects, WidgetsSeeAndPaintTheImageBehindABitmap) {
    Canvas canvas(6, 4);
    SetPixel(canvas.dc, 2, 1, kRed);
    // BitmapImage exposes the bitmap's own QImage: a pixel set through the DC shows in the image,
    // and a fill painted with QPainter shows in GetPixel.
    QImage* image = BitmapImage(canvas.bitmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(6, 4));
    EXPECT_EQ(image->format(), QImage::Format_RGB32);
    EXPECT_EQ(image->pixel(2, 1), 0xFFFF0000u);
    {
        QPainter painter(image);
        painter.fillRect(QRect(4, 3, 1, 1), QColor(0, 0, 255));
    }
    EXPECT_EQ(GetPixel(canvas.dc, 4, 3), kBlue);
    EXPECT_EQ(BitmapImage(HBITMAP{}), nullptr);
}

TEST(GdiObjects, CallsWithBadHandlesFailQuietly) {
    const ObjectCounts start = CountLiveObjects();
    // The null handle, an id never issued and a negative id; every call must fail, and no object
    // count may change.
    for (HDC dc : {HDC{}, HDC{424242}, HDC{-1}}) {
        SCOPED_TRACE(dc.id);
        EXPECT_FALSE(LineTo(dc, 3, 3));
        EXPECT_FALSE(Rectangle(dc, 0, 0, 3, 3));
        EXPECT_FALSE(Ellipse(dc, 0, 0, 3, 3));
        EXPECT_FALSE(Arc(dc, 0, 0, 3, 3, 1, 1, 2, 2));
        EXPECT_FALSE(Pie(dc, 0, 0, 3, 3, 1, 1, 2, 2));
        EXPECT_FALSE(Polygon(dc, {{0, 0}, {3, 0}, {0, 3}}));
        EXPECT_FALSE(Polyline(dc, {{0, 0}, {3, 0}}));
        EXPECT_FALSE(FillRect(dc, Rect{0, 0, 2, 2}, GetStockBrush(StockBrush::Black)));
        EXPECT_FALSE(InvertRect(dc, Rect{0, 0, 2, 2}));
        EXPECT_EQ(SetPixel(dc, 0, 0, kRed), 0xFFFFFFFFu);
        EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
        EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, dc, 0, 0, Rop3::SrcCopy));
        EXPECT_FALSE(PatBlt(dc, 0, 0, 2, 2, Rop3::PatCopy));
        EXPECT_FALSE(SelectObject(dc, GetStockPen(StockPen::White)));
        EXPECT_FALSE(SelectedBitmap(dc));
        EXPECT_FALSE(SelectClipRgn(dc, HRGN{}));
        EXPECT_FALSE(IntersectClipRect(dc, 0, 0, 1, 1));
        // CreateCompatibleDC with the null handle is the normal way to make a DC, so it is
        // expected to fail only for the two bad ids.
        if (dc.id != 0) {
            EXPECT_FALSE(CreateCompatibleDC(dc));
        }
        EXPECT_FALSE(DeleteDC(dc));
    }
    EXPECT_EQ(BitmapWidth(HBITMAP{77}), 0);
    EXPECT_EQ(BitmapBits(HBITMAP{77}, nullptr), nullptr);
    EXPECT_FALSE(CombineRgn(HRGN{5}, HRGN{6}, HRGN{7}, RegionCombine::Or));
    EXPECT_FALSE(PtInRegion(HRGN{5}, 0, 0));
    EXPECT_EQ(GetRgnBox(HRGN{5}), Rect{});
    EXPECT_FALSE(SaveBitmapToPng(HBITMAP{}, "/tmp/never-written.png"));

    // A DC without a bitmap draws nothing but keeps its state.
    HDC empty = CreateCompatibleDC(HDC{});
    EXPECT_TRUE(Rectangle(empty, 0, 0, 4, 4));
    EXPECT_TRUE(LineTo(empty, 7, 8));
    // Drawing on the empty DC still moves the current position, so MoveToEx returns the LineTo end
    // (7, 8).
    EXPECT_EQ(MoveToEx(empty, 0, 0), (Point{7, 8}));
    EXPECT_EQ(GetPixel(empty, 0, 0), 0xFFFFFFFFu);
    DeleteDC(empty);
    const ObjectCounts end = CountLiveObjects();
    EXPECT_EQ(end.dcs, start.dcs);
    EXPECT_EQ(end.regions, start.regions);
}

struct BlitCase {
    const char* name;
    Rop3 rop;
    Colour expected;  // source Rgb(0x0F, 0xF0, 0x33), dest Rgb(0x55, 0x55, 0x55), brush Rgb(0x81, 0x18, 0x42)
};

TEST(GdiBlit, RasterOpsOfColourBitmaps) {
    // Worked red bytes with source 0x0F, destination 0x55 and brush 0x81: SrcAnd 0x05, SrcPaint
    // 0x5F, SrcInvert 0x5A, NotSrcCopy 0xF0, DstInvert 0xAA, PatInvert 0x81 ^ 0x55 = 0xD4.
    const BlitCase cases[] = {
        {"copy", Rop3::SrcCopy, Rgb(0x0F, 0xF0, 0x33)},
        {"and", Rop3::SrcAnd, Rgb(0x05, 0x50, 0x11)},
        {"paint", Rop3::SrcPaint, Rgb(0x5F, 0xF5, 0x77)},
        {"invert", Rop3::SrcInvert, Rgb(0x5A, 0xA5, 0x66)},
        {"not copy", Rop3::NotSrcCopy, Rgb(0xF0, 0x0F, 0xCC)},
        {"dest invert", Rop3::DstInvert, Rgb(0xAA, 0xAA, 0xAA)},
        {"pattern copy", Rop3::PatCopy, Rgb(0x81, 0x18, 0x42)},
        {"pattern invert", Rop3::PatInvert, Rgb(0xD4, 0x4D, 0x17)},
        {"blackness", Rop3::Blackness, kBlack},
        {"whiteness", Rop3::Whiteness, kWhite},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas source(8, 8, Rgb(0x0F, 0xF0, 0x33));
        Canvas dest(8, 8, Rgb(0x55, 0x55, 0x55));
        HBRUSH brush = CreateSolidBrush(Rgb(0x81, 0x18, 0x42));
        HBRUSH old = SelectObject(dest.dc, brush);
        EXPECT_TRUE(BitBlt(dest.dc, 2, 3, 4, 2, source.dc, 0, 0, c.rop));
        // Only the 4x2 block at (2, 3) changes, so the bounds are {2, 3, 6, 5}; (2, 3) and (5, 4)
        // are its first and last pixels.
        EXPECT_EQ(dest.ChangedBounds(Rgb(0x55, 0x55, 0x55)), (Rect{2, 3, 6, 5}));
        EXPECT_EQ(GetPixel(dest.dc, 2, 3), c.expected);
        EXPECT_EQ(GetPixel(dest.dc, 5, 4), c.expected);
        // Relies on the Rop3 order: from DstInvert on, the cases need no source, so PatBlt with
        // the same op must give the same colour.
        if (c.rop >= Rop3::DstInvert) {
            dest.Fill(Rgb(0x55, 0x55, 0x55));
            EXPECT_TRUE(PatBlt(dest.dc, 2, 3, 4, 2, c.rop));
            EXPECT_EQ(GetPixel(dest.dc, 3, 3), c.expected);
        }
        SelectObject(dest.dc, old);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, PatBltRefusesSourceOpsAndPaintsHatches) {
    Canvas dest(16, 8);
    // SrcCopy needs a source, which PatBlt does not take, so the call is refused.
    EXPECT_FALSE(PatBlt(dest.dc, 0, 0, 4, 4, Rop3::SrcCopy));
    HBRUSH hatch = CreateHatchBrush(HatchStyle::Horizontal, kRed);
    HBRUSH old = SelectObject(dest.dc, hatch);
    SetBkColor(dest.dc, kBlue);
    EXPECT_TRUE(PatBlt(dest.dc, 0, 0, 16, 8, Rop3::PatCopy));
    // A horizontal hatch has one line in each 8 rows, so 16 of the 128 pixels are red and the
    // other 7 rows take the blue background colour.
    EXPECT_EQ(dest.CountColour(kRed), 16);
    EXPECT_EQ(dest.CountColour(kBlue), 16 * 7);
    SelectObject(dest.dc, old);
    DeleteObject(hatch);
}

TEST(GdiBlit, MonoToColourUsesTextAndBackgroundColours) {
    Canvas mask(6, 1, kWhite, true);
    // Black mask bits become the destination's text colour (red) and white bits its background
    // colour (blue), so Picture marks red at x = 1 and x = 4.
    SetPixel(mask.dc, 1, 0, kBlack);
    SetPixel(mask.dc, 4, 0, kBlack);
    Canvas dest(6, 1, Rgb(1, 2, 3));
    SetTextColor(dest.dc, kRed);
    SetBkColor(dest.dc, kBlue);
    BitBlt(dest.dc, 0, 0, 6, 1, mask.dc, 0, 0, Rop3::SrcCopy);
    EXPECT_EQ(dest.Picture(kBlue, 'r')[0], ".r..r.");
    EXPECT_EQ(dest.CountColour(kRed), 2);
}

TEST(GdiBlit, ColourToMonoTurnsTheSourceBackgroundWhite) {
    Canvas source(6, 1, kRed);
    SetPixel(source.dc, 2, 0, Rgb(0, 200, 0));
    SetPixel(source.dc, 3, 0, kWhite);
    // The source DC's background colour decides the mask: pixels equal to red become white, and
    // every other colour becomes black, even the white at x = 3.
    SetBkColor(source.dc, kRed);
    Canvas mask(6, 1, kBlack, true);
    BitBlt(mask.dc, 0, 0, 6, 1, source.dc, 0, 0, Rop3::SrcCopy);
    EXPECT_EQ(mask.Picture(kWhite)[0], "..##..");
}

// The classic transparent drawing of a sprite: XOR it in, AND the mask, XOR it in again.
TEST(GdiBlit, MaskedSpriteLeavesTheBackgroundWhereTheMaskIsWhite) {
    const Colour background = Rgb(30, 60, 90);
    Canvas screen(8, 8, background);
    Canvas sprite(8, 8, kBlack);
    Canvas mask(8, 8, kWhite, true);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(sprite.dc, Rect{2, 2, 6, 6}, red);
    FillRect(mask.dc, Rect{2, 2, 6, 6}, GetStockBrush(StockBrush::Black));
    DeleteObject(red);
    SetTextColor(screen.dc, kBlack);
    SetBkColor(screen.dc, kWhite);
    // Outside the square the sprite is black, so both XORs change nothing, and the white mask
    // bits, mapped through background white, keep the screen under AND. Inside, the black mask
    // bits map to text colour black, so the AND clears each pixel between the two XORs and the
    // second XOR leaves pure red.
    BitBlt(screen.dc, 0, 0, 8, 8, sprite.dc, 0, 0, Rop3::SrcInvert);
    BitBlt(screen.dc, 0, 0, 8, 8, mask.dc, 0, 0, Rop3::SrcAnd);
    BitBlt(screen.dc, 0, 0, 8, 8, sprite.dc, 0, 0, Rop3::SrcInvert);
    EXPECT_EQ(screen.CountColour(kRed), 16);
    EXPECT_EQ(screen.CountColour(background), 64 - 16);
    EXPECT_EQ(screen.ChangedBounds(background), (Rect{2, 2, 6, 6}));
}

TEST(GdiBlit, OverlappingBlitWithinOneBitmapCopiesTheOldPixels) {
    Canvas canvas(10, 1);
    for (int x = 0; x < 10; ++x) SetPixel(canvas.dc, x, 0, Rgb(x * 20, 0, 0));
    // Shifting right by 2 within one bitmap, each destination pixel gets the value its source held
    // before the blit. So x = 2..9 hold 0, 20, ..., 140 rather than a repeat of the first two
    // pixels.
    BitBlt(canvas.dc, 2, 0, 8, 1, canvas.dc, 0, 0, Rop3::SrcCopy);
    for (int x = 2; x < 10; ++x) EXPECT_EQ(GetPixel(canvas.dc, x, 0), Rgb((x - 2) * 20, 0, 0)) << x;
    BitBlt(canvas.dc, 0, 0, 8, 1, canvas.dc, 2, 0, Rop3::SrcCopy);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(canvas.dc, x, 0), Rgb(x * 20, 0, 0)) << x;
}

TEST(GdiBlit, PartsOutsideEitherBitmapAreLeftAlone) {
    Canvas source(4, 4, kRed);
    Canvas dest(8, 8);
    // The block starts at x = -2 and the source has only 4x4 pixels, so x -2..1 and y 6..9 are
    // copied; clipped to the 8x8 destination, that leaves {0, 6, 2, 8}.
    EXPECT_TRUE(BitBlt(dest.dc, -2, 6, 10, 10, source.dc, 0, 0, Rop3::SrcCopy));
    EXPECT_EQ(dest.ChangedBounds(kWhite), (Rect{0, 6, 2, 8}));
    dest.Fill(kWhite);
    // The source starts at x = -1 and y = 2. Only source columns 0..3 and rows 2..3 exist, and
    // they land at destination x 1..4 and y 0..1, giving {1, 0, 5, 2}.
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 8, 8, source.dc, -1, 2, Rop3::SrcCopy));
    EXPECT_EQ(dest.ChangedBounds(kWhite), (Rect{1, 0, 5, 2}));
}

TEST(GdiFiles, PngRoundTripKeepsEveryPixel) {
    TempFolder folder;
    Canvas canvas(23, 17);
    // Noise gives the pixels differing colours, so the pixel-by-pixel comparison after reloading
    // checks both each value and its position.
    canvas.FillNoise(3);
    const std::string path = folder.File("render.png");
    ASSERT_TRUE(SaveBitmapToPng(canvas.bitmap, path.c_str()));
    HBITMAP loaded = LoadBitmapFromPng(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(BitmapWidth(loaded), 23);
    EXPECT_EQ(BitmapHeight(loaded), 17);
    HDC dc = CreateCompatibleDC(HDC{});
    SelectObject(dc, loaded);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 23; ++x)
            ASSERT_EQ(GetPixel(dc, x, y), GetPixel(canvas.dc, x, y)) << x << "," << y;
    }
    DeleteDC(dc);
    DeleteObject(loaded);

    // A missing file, a junk file, a null path and a save into a folder that does not exist must
    // each fail with a null handle or false.
    EXPECT_FALSE(LoadBitmapFromPng(folder.File("missing.png").c_str()));
    std::ofstream(folder.File("junk.png")) << "\x89PNG not really";
    EXPECT_FALSE(LoadBitmapFromPng(folder.File("junk.png").c_str()));
    EXPECT_FALSE(LoadBitmapFromPng(nullptr));
    EXPECT_FALSE(SaveBitmapToPng(canvas.bitmap, folder.File("no/such/folder/x.png").c_str()));
}

}  // namespace
