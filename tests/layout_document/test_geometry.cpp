// Plane geometry, the version and system queries, drawing surfaces, frames, the centre mark and the
// small colour and text helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "layout_document/geometry.h"

namespace {

// The distance is to the whole line through a and b, not to the segment between them. (30, 500)
// lies past the end of the vertical segment and still gets 30, and (500, 500) on the diagonal's
// extension gets 0. For the sloped case the cross product |100*10 - 50*0| = 1000 is divided by
// sqrt(100^2 + 50^2) = 111.8, giving 8.94, which rounds to 9. The steep case gives 10000 /
// 1000.0005, which is just under 10 and rounds to 10.
TEST(GeometryTest, DistanceIsToTheWholeLine) {
    struct Case {
        const char* name;
        Point a, b, p;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"vertical line beyond the segment", {0, 0}, {0, 100}, {30, 500}, 30},
        {"horizontal line", {0, 5}, {10, 5}, {1000, -5}, 10},
        {"sloped line, 8.94 rounds to 9", {0, 0}, {100, 50}, {0, 10}, 9},
        {"on the line beyond its ends", {0, 0}, {100, 100}, {500, 500}, 0},
        {"diagonal, 70.7 rounds to 71", {0, 0}, {100, 100}, {0, 100}, 71},
        {"steep line", {0, 0}, {1, 1000}, {-10, 0}, 10},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure message, so a failing row can be told
        // apart from the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPointToLineDistance(c.a, c.b, c.p), c.expected);
    }
}

// The rounding without a library call gives nearbyint's integer for every value the program converts:
// halves either way, the last double below a half, values near the int32 ends, and many random ones
// of every size up to 2^31.
TEST(GeometryTest, RoundHalfEvenIsNearbyint) {
    // 0.49999999999999994 is the largest double below 0.5 and must give 0. Adding 0.5 and taking
    // the floor would give 1, because the sum rounds up to 1.0. 2146483646.5 is not in the list;
    // 2147483646.5 goes to the even 2147483646. 12345.5000000001 lies just above a half, so it
    // must round up to 12346.
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994,
                                  -0.49999999999999994, 1e-300, -1e-300, 2147483646.5, -2147483647.5,
                                  2147483647.4, -2147483648.0, 12345.5000000001};
    // The xorshift generator starts from a fixed non-zero seed, so the same 400000 random values
    // are checked on every run. Each call to next shifts and XORs state in place and returns the
    // new state.
    uint64_t state = 88172645463325252u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        // Keeping the top 53 bits and dividing by 2^53 gives an exactly representable double in
        // [0, 1).
        const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;  // [0, 1)
        // The scale is 2^k with k from 0 to 30, so the values cover every binary magnitude up to
        // that power.
        const double scale = std::ldexp(1.0, static_cast<int>(next() % 31));
        values.push_back((unit * 2 - 1) * scale);
        // floor plus 0.5 gives an exact half at each magnitude. Exact halves are where
        // half-to-even rounding differs from rounding halves away from zero.
        values.push_back(std::floor((unit * 2 - 1) * scale) + 0.5);
    }
    for (double v : values) {
        // Any value whose magnitude reaches 2147483647 is skipped, including those listed
        // explicitly above. For those, the int32 cast of nearbyint's result would fall outside the
        // type.
        if (std::fabs(v) >= 2147483647.0) continue;  // outside int32 either way
        // ASSERT stops at the first mismatch among the 400000 values. The value is printed in
        // hexfloat so its exact bits can be reproduced.
        ASSERT_EQ(RoundHalfEven(v), static_cast<int32_t>(std::nearbyint(v))) << std::hexfloat << v;
    }
}

// Each result uses the -1 (yes) / 0 (no) convention. In "beside a corner" the segment runs along y
// = x + 140, so at x = 0 it is at y = 140, past the corner (0, 100). The bounding boxes overlap
// there, so a box test alone would report a crossing. Ends at x = 100 or y = 100, and a touch at
// the corner (0, 0), count as crossing; y = 101 does not.
TEST(GeometryTest, SegmentAgainstRectangle) {
    const Rect r{0, 0, 100, 100};
    struct Case {
        const char* name;
        Point a, b;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {"passes through, ends outside", {-50, 50}, {150, 60}, -1},
        {"beside a corner, boxes overlap", {-50, 90}, {10, 150}, 0},
        {"beside the opposite corner", {60, -50}, {160, 50}, 0},
        {"one end inside", {50, 50}, {500, 500}, -1},
        {"end on the edge", {100, 50}, {200, 70}, -1},
        {"vertical through", {50, -10}, {50, 200}, -1},
        {"horizontal through", {-10, 100}, {200, 100}, -1},
        {"both left", {-5, -100}, {-1, 200}, 0},
        {"both below", {-50, 101}, {150, 300}, 0},
        {"touches a corner", {-10, 10}, {10, -10}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoesSegmentCrossRect(r, c.a, c.b), c.expected);
        // Each case is also run with the ends swapped, so the result must not depend on which end
        // comes first.
        EXPECT_EQ(DoesSegmentCrossRect(r, c.b, c.a), c.expected);
    }
}

// The angles run counter-clockwise from +x, in radians, in [0, 2*pi). EXPECT_DOUBLE_EQ allows only
// a few ULPs, so the quarter, half and three-quarter turns must match 3.14159-based values such as
// 1.570795 = 3.14159 / 2. The zero vector gets the same angle as straight down, (0, -5).
TEST(GeometryTest, VectorAnglesAndPointTests) {
    struct Case {
        int32_t dx, dy;
        double expected;
    };
    const std::vector<Case> cases = {
        {0, 5, 1.570795},
        {0, -5, 4.712385},
        {0, 0, 4.712385},
        {-5, 0, 3.14159},
        {5, 0, 0},
        {5, 5, std::atan(1.0)},
        {5, -5, 6.28318 - std::atan(1.0)},
        {-5, -5, 3.14159 + std::atan(1.0)},
        {-5, 5, 3.14159 - std::atan(1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_DOUBLE_EQ(GetVectorAngle(c.dx, c.dy), c.expected);
    }
    // Points count as near when they are at most 20 apart on each axis separately. An offset of
    // (20, -20) is near, and 21 on either axis is not.
    EXPECT_EQ(ArePointsNear({0, 0}, {20, -20}), -1);
    EXPECT_EQ(ArePointsNear({0, 0}, {21, 0}), 0);
    EXPECT_EQ(ArePointsNear({0, 0}, {0, -21}), 0);
    EXPECT_EQ(ArePointsEqual({3, 4}, {3, 4}), -1);
    EXPECT_EQ(ArePointsEqual({3, 4}, {4, 3}), 0);
}

// The test expects these exact answers in the build it runs in: platform id 2, version 10.0, NT
// true, 9x false and not inside the IDE. The out arguments start at -1, so a query that left them
// untouched would fail.
TEST(GeometryTest, VersionAndSystemQueries) {
    EXPECT_EQ(GetProgramVersionNumber(), 7000001);
    int16_t platformId = -1, major = -1, minor = -1;
    GetWindowsVersion(&platformId, &major, &minor);
    EXPECT_EQ(platformId, 2);
    EXPECT_EQ(major, 10);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(IsWindowsNT(), -1);
    EXPECT_EQ(IsWindows9x(), 0);
    EXPECT_EQ(IsRunningInIDE(), 0);
}

TEST(GeometryTest, ColoursAndTextHelpers) {
    // Green and blue scale by 5/6 and round down: 120 -> 100, 240 -> 200, 255 -> 212.5 -> 212, 9
    // -> 7.5 -> 7. For red, 9 gives 7.5 and 3 gives 2.5; these go to 8 and 2 by half-to-even, and
    // 1 gives 0.83 -> 1.
    EXPECT_EQ(GetDarkerColor(gdi::Rgb(255, 255, 255)), gdi::Rgb(212, 212, 212));
    EXPECT_EQ(GetDarkerColor(gdi::Rgb(0, 0, 0)), gdi::Rgb(0, 0, 0));
    // Red rounds (halves to even), green and blue round down.
    EXPECT_EQ(GetDarkerColor(gdi::Rgb(9, 9, 9)), gdi::Rgb(8, 7, 7));
    EXPECT_EQ(GetDarkerColor(gdi::Rgb(3, 1, 1)), gdi::Rgb(2, 0, 0));
    EXPECT_EQ(GetDarkerColor(gdi::Rgb(1, 120, 240)), gdi::Rgb(1, 100, 200));

    // Only the count 2 gets "s" here; 0, 1 and -3 get no suffix.
    EXPECT_EQ(GetPluralSuffix(0), "");
    EXPECT_EQ(GetPluralSuffix(1), "");
    EXPECT_EQ(GetPluralSuffix(2), "s");
    EXPECT_EQ(GetPluralSuffix(-3), "");
    // Only space characters are removed; the tab stays.
    EXPECT_EQ(RemoveSpaces(" 74 HC 00\t "), "74HC00\t");

    struct Case {
        std::string id, expected;
    };
    // Only the 8- and 9-character ids gain dashes, after the fourth and eighth characters. The 7-
    // and 10-character ids and the empty id come back unchanged.
    const std::vector<Case> cases = {
        {"12345678", "1234-5678"},
        {"123456789", "1234-5678-9"},
        {"1234567", "1234567"},
        {"1234567890", "1234567890"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FormatOrderID(c.id), c.expected);
    }
}

// SetUp records the live object counts, then makes a 12x12 memory context compatible with a null
// context. TearDown frees that context and checks that the counts of contexts, pens and bitmaps
// are back where they started. Any test that creates one of these objects and does not delete it
// therefore fails.
class DrawingSurfacesTest : public ::testing::Test {
   protected:
    void SetUp() override {
        before_ = gdi::CountLiveObjects();
        CreateMemoryDC(gdi::HDC{}, 12, 12, &dc_, &bitmap_);
    }
    void TearDown() override {
        DeleteMemoryDC(dc_, bitmap_);
        const gdi::ObjectCounts after = gdi::CountLiveObjects();
        EXPECT_EQ(after.dcs, before_.dcs);
        EXPECT_EQ(after.pens, before_.pens);
        EXPECT_EQ(after.bitmaps, before_.bitmaps);
    }
    // At reads one pixel of the fixture's bitmap through its context.
    gdi::Colour At(int x, int y) { return gdi::GetPixel(dc_, x, y); }

    gdi::ObjectCounts before_;
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// The blit test reads kBlack from pixels it never wrote, so a freshly created memory bitmap starts
// black.
const gdi::Colour kBlack = gdi::Rgb(0, 0, 0);
const gdi::Colour kWhite = gdi::Rgb(255, 255, 255);
const gdi::Colour kShadow = gdi::Rgb(128, 128, 128);

TEST_F(DrawingSurfacesTest, MemoryContextsHoldABitmapOfTheSize) {
    EXPECT_EQ(gdi::SelectedBitmap(dc_), bitmap_);
    EXPECT_EQ(gdi::BitmapWidth(bitmap_), 12);
    EXPECT_EQ(gdi::BitmapHeight(bitmap_), 12);
    EXPECT_FALSE(gdi::IsMonoBitmap(bitmap_));

    gdi::HDC mono;
    gdi::HBITMAP monoBitmap;
    // The monochrome context is made compatible with dc_. It is deleted inside the test so that
    // TearDown's counts still match.
    CreateMonoMemoryDC(dc_, 7, 3, &mono, &monoBitmap);
    EXPECT_EQ(gdi::SelectedBitmap(mono), monoBitmap);
    EXPECT_TRUE(gdi::IsMonoBitmap(monoBitmap));
    EXPECT_EQ(gdi::BitmapWidth(monoBitmap), 7);
    DeleteMemoryDC(mono, monoBitmap);
}

// The rectangle {2, 3, 5, 6} is copied with its right and bottom included, that is x 2..5 and y
// 3..6. So (5, 6) turns red while (6, 6) and (5, 7) stay black.
TEST_F(DrawingSurfacesTest, BlitRectCopiesRightAndBottomToo) {
    gdi::HDC source;
    gdi::HBITMAP sourceBitmap;
    CreateMemoryDC(dc_, 12, 12, &source, &sourceBitmap);
    const gdi::Colour red = gdi::Rgb(255, 0, 0);
    // The whole source is filled red, so any pixel copied from anywhere in it shows up red.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) gdi::SetPixel(source, x, y, red);
    BlitRect(source, dc_, Rect{2, 3, 5, 6});
    EXPECT_EQ(At(2, 3), red);
    EXPECT_EQ(At(5, 6), red);
    EXPECT_EQ(At(6, 6), kBlack);
    EXPECT_EQ(At(5, 7), kBlack);
    EXPECT_EQ(At(1, 3), kBlack);
    DeleteMemoryDC(source, sourceBitmap);
}

// A frame drawn in {1, 1, 11, 11} covers pixels 1..10, leaves the interior and (11, 11) alone, and
// leaves r as {1, 1, 10, 10}. The left column including its lower-left corner (1, 10) takes the
// upper-left colour. The top-right corner (10, 1) takes the lower-right colour.
TEST_F(DrawingSurfacesTest, FramesShrinkTheRectangleAndLightTheRightEdges) {
    struct Case {
        const char* name;
        void (*draw)(gdi::HDC, Rect*);
        gdi::Colour upperLeft, lowerRight;
    };
    const std::vector<Case> cases = {
        {"raised", DrawRaisedFrame, kWhite, kShadow},
        {"sunken", DrawSunkenFrame, kShadow, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases draw on the same context, so it is cleared to black before each one.
        gdi::PatBlt(dc_, 0, 0, 12, 12, gdi::Rop3::Blackness);
        Rect r{1, 1, 11, 11};
        c.draw(dc_, &r);
        EXPECT_EQ(r, (Rect{1, 1, 10, 10}));
        EXPECT_EQ(At(1, 10), c.upperLeft);  // the first stroke starts at the lower-left corner
        EXPECT_EQ(At(1, 5), c.upperLeft);
        EXPECT_EQ(At(1, 1), c.upperLeft);
        EXPECT_EQ(At(5, 1), c.upperLeft);
        EXPECT_EQ(At(10, 1), c.lowerRight);
        EXPECT_EQ(At(10, 10), c.lowerRight);
        EXPECT_EQ(At(5, 10), c.lowerRight);
        EXPECT_EQ(At(5, 5), kBlack);
        EXPECT_EQ(At(11, 11), kBlack);
        EXPECT_EQ(At(0, 0), kBlack);
    }
}

// With a one-pixel white pen selected, the mark at (5, 6) has arms two pixels long: x 3..7 on row
// 6 and y 4..8 on column 5. That is 5 + 5 - 1 = 9 lit pixels, with the centre shared.
// UpdateCenterMarkSize runs first so the mark has its size before it is drawn.
TEST_F(DrawingSurfacesTest, CenterMarkIsAFivePixelPlus) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, kWhite);
    gdi::HPEN old = gdi::SelectObject(dc_, pen);
    UpdateCenterMarkSize();
    DrawCenterMark(dc_, 5, 6);
    int lit = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) lit += At(x, y) == kWhite ? 1 : 0;
    EXPECT_EQ(lit, 9);
    for (Point p : {Point{5, 4}, Point{5, 8}, Point{3, 6}, Point{7, 6}, Point{5, 6}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(At(p.x, p.y), kWhite);
    }
    // The old pen is selected back before the new one is deleted, so the pen is released and
    // TearDown's pen count matches.
    gdi::SelectObject(dc_, old);
    gdi::DeleteObject(pen);
}

}  // namespace
