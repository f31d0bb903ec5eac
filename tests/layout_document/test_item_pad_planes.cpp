// Pad plane connections: anti-pad and thermal sizes by drill class, the inner-plane marks, the plus and
// minus signs, and the clearance and thermal cuts into filled planes.
#include <gtest/gtest.h>

#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// Black is the cleared background of the drawing tests, and NothingDrawn treats any other sampled
// pixel as a mark.
constexpr gdi::Colour kBlack = 0;
constexpr gdi::Colour kWhite = gdi::Rgb(255, 255, 255);
// kCut is registered with SetPlaneCutColor in SetUp and also passed to
// DrawPadInnerPlaneConnection, so anti-pads, rings and pour cuts all read back as this one colour.
constexpr gdi::Colour kCut = gdi::Rgb(0, 180, 90);
// Grey fills the window for the sign tests so white bars, their black outline and untouched pixels
// can each be told apart.
constexpr gdi::Colour kGrey = gdi::Rgb(128, 128, 128);

// Builds a pad with only the fields these tests vary; X and Y are set later by Place. Hole is in
// tenths of a mil, as the drill-class case names show (245 is 24.5 mils).
PadRecord MakePad(int16_t shape, int32_t size1, int32_t size2, int16_t layer, int32_t hole,
                  uint8_t connections = 0, int16_t orientation = 1) {
    PadRecord p;
    p.Shape = shape;
    p.Size1 = size1;
    p.Size2 = size2;
    p.Layer = layer;
    p.Hole = hole;
    p.PlaneConnections = connections;
    p.Orientation = orientation;
    return p;
}

TEST(PadPlaneGeometry, AntiPadAndInnerThermalOfA13AndAHalfMilDrill) {
    PadRecord via = MakePad(PadShape::Via, 40, 40, Layer::AllCopper, 135);
    EXPECT_EQ(GetAntiPadDiameter(via), 40);  // 39.5 rounds to even
    int32_t radius = 0, halfGap = 0, spokeOffset = 0;
    GetInnerThermalGeometry(via, &radius, &halfGap, &spokeOffset);
    EXPECT_EQ(radius, 16);  // 15.75
    EXPECT_EQ(halfGap, 9);  // 18-mil gaps
    EXPECT_EQ(spokeOffset, 13);

    // Zoom is set on a freshly reset view so no scroll or zoom from an earlier test leaks into the
    // screen values.
    ResetViewTransform();
    View().Zoom = 2.0f;
    // The screen radius is diameter times zoom over two, rounded once at the end, so 39.5 × 2 / 2
    // still lands on 39.5 before rounding.
    EXPECT_EQ(GetAntiPadScreenRadius(via), 40);  // 39.5 × 2 / 2 = 39.5 → 40
    int32_t pen = 0;
    GetInnerThermalScreenGeometry(via, &pen, &radius, &halfGap, &spokeOffset);
    EXPECT_EQ(pen, 16);
    EXPECT_EQ(radius, 32);  // 31.5
    EXPECT_EQ(halfGap, 18);
    EXPECT_EQ(spokeOffset, 26);  // 2 × 12.925
    // At zoom 0.01 every screen value would round to 0; the expectations show each is held to at
    // least one pixel, unlike the square spoke later, which may close to 0.
    View().Zoom = 0.01f;
    GetInnerThermalScreenGeometry(via, &pen, &radius, &halfGap, &spokeOffset);
    EXPECT_EQ(pen, 1);
    EXPECT_EQ(radius, 1);
    EXPECT_EQ(halfGap, 1);
    EXPECT_EQ(spokeOffset, 1);
    EXPECT_EQ(GetAntiPadScreenRadius(via), 1);
}

// Classes are chosen after rounding the drill half to even to whole mils, so 24.5 stays below the
// 25-mil edge while 69.5 and 99.5 move up to 70 and 100. The pad size stays 150 so only the hole
// changes.
TEST(PadPlaneGeometry, GapAndSpokeClassesGoByTheRoundedDrill) {
    struct Case {
        const char* name;
        int32_t hole;
        int32_t innerHalfGap;  // gap 18 → 9, 23 → 12, 33 → 16
        int32_t pourSpoke;
    };
    const Case cases[] = {
        {"24.5 mils counts as 24", 245, 9, 10},
        {"25 mils", 250, 12, 15},
        {"25.5 mils counts as 26", 255, 12, 15},
        {"68.5 mils counts as 68", 685, 12, 15},
        {"69.5 mils counts as 70", 695, 12, 25},
        {"70 mils", 700, 12, 25},
        {"98.5 mils counts as 98", 985, 12, 25},
        {"99.5 mils counts as 100", 995, 16, 45},
        {"100 mils", 1000, 16, 45},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failing expectation with the case name, since all cases share the
        // same lines.
        SCOPED_TRACE(c.name);
        PadRecord pad = MakePad(PadShape::Round, 150, 150, Layer::AllCopper, c.hole);
        int32_t radius = 0, halfGap = 0, spokeOffset = 0;
        GetInnerThermalGeometry(pad, &radius, &halfGap, &spokeOffset);
        EXPECT_EQ(halfGap, c.innerHalfGap);
        EXPECT_EQ(GetPourSpokeWidth(pad), c.pourSpoke);
    }
}

// Outer sizes are the pad size plus 24 on each axis (20 + 24 = 44, 80 + 24 = 104); orientation 2
// swaps them, while 1 and 3 keep Size1 as the width. The vertical spoke follows the width's class
// and the horizontal one the height's (60 by 27 gives 25 and 15), with the class edges pinned at
// 12/13 and 35/36; the 20 by 80 and 60 by 26 cases show one spoke dropping to 0.
TEST(PadPlaneGeometry, SurfaceMountThermalSpokes) {
    struct Case {
        const char* name;
        int32_t size1, size2;
        int16_t orientation;
        int32_t outerWidth, outerHeight, vertical, horizontal;
    };
    const Case cases[] = {
        {"20 by 80 standing: no horizontal spokes", 20, 80, 1, 44, 104, 10, 0},
        {"20 by 80 turned: no vertical spokes", 20, 80, 2, 104, 44, 0, 10},
        {"60 by 26 is wide and flat", 60, 26, 3, 84, 50, 0, 15},
        {"60 by 27 keeps all spokes", 60, 27, 1, 84, 51, 25, 15},
        {"size classes 12 and 13", 12, 13, 1, 36, 37, 7, 10},
        {"size classes 35 and 36", 35, 36, 1, 59, 60, 15, 25},
    };
    // At zoom 0.5 the screen call returns half sizes, so outer sizes are divided by 4 (scaled,
    // then halved) and spokes by 2; for 20 by 80 that gives 11 and 26.
    ResetViewTransform();
    View().Zoom = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadRecord pad = MakePad(PadShape::SmtRect, c.size1, c.size2, Layer::TopCopper, 0, 0, c.orientation);
        int32_t w = 0, h = 0, v = 0, hs = 0;
        GetSmtPourThermalGeometry(pad, &w, &h, &v, &hs);
        EXPECT_EQ(w, c.outerWidth);
        EXPECT_EQ(h, c.outerHeight);
        EXPECT_EQ(v, c.vertical);
        EXPECT_EQ(hs, c.horizontal);
        GetSmtPourThermalScreenGeometry(pad, &w, &h, &v, &hs);
        EXPECT_EQ(w, RoundHalfEven(c.outerWidth / 4.0));
        EXPECT_EQ(h, RoundHalfEven(c.outerHeight / 4.0));
        EXPECT_EQ(v, RoundHalfEven(c.vertical / 2.0));
        EXPECT_EQ(hs, RoundHalfEven(c.horizontal / 2.0));
    }
}

// A 35-mil drill under a 60-mil round pad at zoom 1: the half gap 13.5 rounds to 14, but the spoke
// offset is taken from the unrounded 13.5, √(36² − 13.5²) = 33.37 → 33.
TEST(PadPlaneGeometry, FilledPlaneThermalOfRoundAndSquarePads) {
    ResetViewTransform();
    View().Zoom = 1.0f;
    PadRecord pad = MakePad(PadShape::Round, 60, 60, Layer::AllCopper, 350);  // spoke 15
    int32_t pen = 0, radius = 0, halfGap = 0, spokeOffset = 0;
    GetPourThermalRingGeometry(pad, &pen, &radius, &halfGap, &spokeOffset);
    EXPECT_EQ(pen, 12);
    EXPECT_EQ(radius, 36);
    EXPECT_EQ(halfGap, 14);      // 13.5
    EXPECT_EQ(spokeOffset, 33);  // √(36² − 13.5²) = 33.37
    int32_t halfSide = 0, spoke = 0;
    // The ring and the square both take the 15-mil spoke of the drill class from 25 up to 70 mils.
    GetPourThermalSquareGeometry(pad, &halfSide, &spoke);
    EXPECT_EQ(halfSide, 42);
    EXPECT_EQ(spoke, 15);
    // At zoom 0.01 the square keeps a 1-pixel half side, but its spoke rounds to 0 with no floor.
    View().Zoom = 0.01f;
    GetPourThermalSquareGeometry(pad, &halfSide, &spoke);
    EXPECT_EQ(halfSide, 1);
    EXPECT_EQ(spoke, 0);  // no minimum: the spoke closes
}

// Drawing: a 100 by 100 window whose pixel (50, 50) shows the pad at (1000, 2000) mils.
class PadPlaneDrawing : public ::testing::Test {
   protected:
    // Each test starts from reset view, editor and board settings and an empty pad store, then
    // draws into a 100 by 100 memory bitmap at zoom 1.
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Board() = BoardSettings{};
        InitPads();
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, 100, 100);
        gdi::SelectObject(dc_, bitmap_);
        SetZoom(1.0f);
        SetPlaneCutColor(kCut);
        PrepareDCForPads(dc_);
    }
    // Deletes the DC before the bitmap that was selected into it, then the pad brushes.
    void TearDown() override {
        gdi::DeleteDC(dc_);
        gdi::DeleteObject(bitmap_);
        DeletePadBrushes();
    }
    // The scroll puts the pad centre (1000, 2000) mils on pixel (50, 50): at zoom 0.5 the centre
    // is at canvas (500, 1000) and the scroll is (450, 950).
    void SetZoom(float zoom) {
        View().Zoom = zoom;
        View().ScrollX = RoundHalfEven(1000.0 * zoom) - 50;
        View().ScrollY = RoundHalfEven(2000.0 * zoom) - 50;
    }
    void Fill(gdi::Colour colour) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        gdi::FillRect(dc_, {0, 0, 100, 100}, brush);
        gdi::DeleteObject(brush);
    }
    // Puts the pad at the fixed centre and stores it. The screen rectangles are thrown away, but
    // the call is still made, as later tests make it again after changing a placed pad and before
    // drawing.
    int32_t Place(PadRecord pad) {
        pad.X = 1000;
        pad.Y = 2000;
        int32_t index = AddPad(pad);
        Rect item, repaint;
        GetPadScreenRect(index, &item, &repaint);
        return index;
    }
    gdi::Colour At(int x, int y) { return gdi::GetPixel(dc_, x, y); }
    // Samples every third pixel in each direction, so it only proves that no mark wide enough to
    // cross the sample grid was drawn.
    bool NothingDrawn() {
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; x += 3) {
                if (At(x, y) != kBlack) return false;
            }
        }
        return true;
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// Codes: 0 is none, 1 and 2 are solid and thermal to power, 3 and 4 are solid and thermal to
// ground. A pad solid to the viewed plane shows nothing and a thermal to it shows the ring. Any
// other code, including 5 or a tie to the other plane, gets an anti-pad. Adding 16 does not change
// code 1, and a surface-mount pad gets no mark.
TEST_F(PadPlaneDrawing, InnerPlaneViewShowsAntiPadRingOrNothing) {
    enum Mark { kNothing, kAntiPad, kRing };
    struct Case {
        const char* name;
        int16_t shape;
        uint8_t code;
        int16_t plane;
        Mark mark;
    };
    const Case cases[] = {
        {"no connection: anti-pad", PadShape::Round, 0, Layer::InnerPower, kAntiPad},
        {"solid to power in power view", PadShape::Round, 1, Layer::InnerPower, kNothing},
        {"thermal to power in power view", PadShape::Square, 2, Layer::InnerPower, kRing},
        {"solid to ground in power view", PadShape::Round, 3, Layer::InnerPower, kAntiPad},
        {"thermal to ground in power view", PadShape::Via, 4, Layer::InnerPower, kAntiPad},
        {"unused code 5", PadShape::Round, 5, Layer::InnerPower, kAntiPad},
        {"solid to ground in ground view", PadShape::Round, 3, Layer::InnerGround, kNothing},
        {"thermal to ground in ground view", PadShape::Round, 4, Layer::InnerGround, kRing},
        {"solid to power in ground view", PadShape::Round, 1, Layer::InnerGround, kAntiPad},
        {"top filled-plane bits do not count", PadShape::Round, 1 | 16, Layer::InnerPower, kNothing},
        {"surface-mount pad: nothing", PadShape::SmtRect, 0, Layer::InnerPower, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(kBlack);
        // Drill 35 mils: anti-pad radius 30 pixels; ring radius 26 with an 8-pixel pen, gaps of 2 × 12.
        int32_t index = Place(MakePad(c.shape, 60, 60, Layer::AllCopper, 350, c.code));
        DrawPadInnerPlaneConnection(dc_, index, c.plane, kCut);
        switch (c.mark) {
            case kNothing:
                EXPECT_TRUE(NothingDrawn());
                break;
            case kAntiPad:
                // Anti-pad radius 30: pixel 79 is 29 from the centre and cut, while 82 is 32 away
                // and clear.
                EXPECT_EQ(At(50, 50), kCut);
                EXPECT_EQ(At(79, 50), kCut);
                EXPECT_EQ(At(82, 50), kBlack);
                break;
            case kRing:
                // The ring spans radii 22 to 30 around a clear centre. (68, 32) is 25.5 away on
                // the diagonal, while the four axis points at 26 fall in the 24-pixel spoke gaps.
                EXPECT_EQ(At(50, 50), kBlack);
                EXPECT_EQ(At(68, 32), kCut);  // on the ring at 45 degrees
                EXPECT_EQ(At(32, 68), kCut);
                EXPECT_EQ(At(76, 50), kBlack);  // spoke gaps on the axes
                EXPECT_EQ(At(50, 24), kBlack);
                EXPECT_EQ(At(24, 50), kBlack);
                EXPECT_EQ(At(50, 76), kBlack);
                break;
        }
        // Removes the case's pad so each case draws a single pad.
        DeletePadRecord(index);
    }
}

// The numbers fit a bar reach e = 3c/4 and a half thickness g = c/5 for half size c. Size 60 gives
// 22.5 → 22 and 6, and size 20 gives 7.5 → 8 and 2. On a thick bar the outermost pixel is the
// black outline and white runs to one pixel inside it; the thin bar is white to its edge. Codes 1
// and 2 draw a plus, 3 and 4 a minus with no vertical bar. Size 6 gives a 2-pixel bar and draws
// nothing.
TEST_F(PadPlaneDrawing, PlaneSignsAreWhiteBarsOutlinedWhenThick) {
    struct Probe {
        int x, y;
        gdi::Colour colour;
    };
    struct Case {
        const char* name;
        int32_t size;
        uint8_t code;
        std::vector<Probe> probes;
    };
    // Size 60: c = 30, bars reach 22 pixels and are 2 × 6 + 1 thick, outlined.
    // Size 20: c = 10, bars reach 8 pixels and are 5 thick, plain white.
    const Case cases[] = {
        {"power solid: plus",
         60,
         1,
         {{50, 50, kWhite},
          {71, 50, kWhite},
          {72, 50, kBlack},
          {73, 50, kGrey},
          {50, 29, kWhite},
          {50, 28, kBlack},
          {50, 27, kGrey},
          {56, 50, kWhite}}},
        {"power thermal: plus", 60, 2, {{50, 71, kWhite}, {50, 72, kBlack}}},
        {"ground: minus",
         60,
         3,
         {{50, 50, kWhite},
          {50, 44, kBlack},
          {50, 45, kWhite},
          {50, 43, kGrey},
          {50, 30, kGrey},
          {28, 50, kBlack},
          {29, 50, kWhite}}},
        {"ground thermal: minus", 60, 4, {{50, 56, kBlack}, {50, 57, kGrey}}},
        {"thin plus has no outline",
         20,
         1,
         {{58, 50, kWhite},
          {59, 50, kGrey},
          {50, 42, kWhite},
          {50, 41, kGrey},
          {52, 52, kWhite},
          {53, 53, kGrey}}},
        {"no inner connection", 60, 16, {{50, 50, kGrey}}},
        {"unused code 6", 60, 6, {{50, 50, kGrey}}},
        {"half bar under 3 pixels", 6, 1, {{50, 50, kGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(kGrey);
        int32_t index = Place(MakePad(PadShape::Round, c.size, c.size, Layer::AllCopper, 0, c.code));
        DrawPadPlaneSign(dc_, index);
        for (const Probe& p : c.probes) {
            // A second trace names the probed pixel, as one case holds several probes.
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
            EXPECT_EQ(At(p.x, p.y), p.colour);
        }
        DeletePadRecord(index);
    }
    // A surface-mount pad with kTrue as the third argument draws no sign, even with code 1.
    Fill(kGrey);
    int32_t smt = Place(MakePad(PadShape::SmtRound, 60, 60, Layer::TopCopper, 0, 1));
    DrawPadPlaneSign(dc_, smt, kTrue);
    EXPECT_EQ(At(50, 50), kGrey);
}

// A 10000-mil pad at zoom 10 is 50000 pixels across its half: far beyond 16 bits. The sign is still
// drawn in full, with its outline where the geometry puts it.
TEST_F(PadPlaneDrawing, PlaneSignOfAHugePadAtHighZoomUses32Bits) {
    Fill(kGrey);
    PadRecord pad = MakePad(PadShape::Square, 10000, 10000, Layer::AllCopper, 0, 3);
    int32_t index = AddPad(pad);  // at (0, 0)
    // Zoom is set before the screen rect is computed, the same order Place follows after SetZoom.
    View().Zoom = 10.0f;
    Rect item, repaint;
    GetPadScreenRect(index, &item, &repaint);
    // c = 50000, e = 37500, g = 10000: the bar's top edge at window row 50.
    View().ScrollX = -50;
    // Window row = canvas row − scroll, so window row 50 shows canvas row 50 − 10050 = −10000, the
    // −g edge. (99, 99) lies inside the bar. Every one of these coordinates is past 32767.
    View().ScrollY = -10050;
    DrawPadPlaneSign(dc_, index);
    EXPECT_EQ(At(50, 49), kGrey);
    EXPECT_EQ(At(50, 50), kBlack);
    EXPECT_EQ(At(50, 51), kWhite);
    EXPECT_EQ(At(99, 99), kWhite);
}

// Bits 8 and 16 are top solid and thermal, and 32 and 64 are the bottom's. With both top bits set,
// solid wins, and a side ignores the other side's bits. A thermal bit on a surface-mount round pad
// joins solidly, and a 10-mil pad narrower than its 15-mil spoke is left joined. An inner layer or
// an unknown shape cuts nothing.
TEST_F(PadPlaneDrawing, RoundPadCutsInTheFilledPlane) {
    Board().PadClearance = 12;
    enum Cut { kNone, kDisk, kRing };
    struct Case {
        const char* name;
        int16_t shape;
        int32_t size;
        uint8_t bits;
        int16_t side;
        Cut cut;
    };
    const Case cases[] = {
        {"top clearance", PadShape::Round, 60, 0, Layer::TopCopper, kDisk},
        {"top thermal", PadShape::Round, 60, 16, Layer::TopCopper, kRing},
        {"via thermal", PadShape::Via, 60, 16, Layer::TopCopper, kRing},
        {"top solid", PadShape::Round, 60, 8, Layer::TopCopper, kNone},
        {"both top bits count as solid", PadShape::Round, 60, 24, Layer::TopCopper, kNone},
        {"top bits leave the bottom a clearance", PadShape::Round, 60, 16, Layer::BottomCopper, kDisk},
        {"bottom thermal", PadShape::Round, 60, 64, Layer::BottomCopper, kRing},
        {"bottom solid", PadShape::Round, 60, 32, Layer::BottomCopper, kNone},
        {"ball pad clearance", PadShape::SmtRound, 60, 0, Layer::TopCopper, kDisk},
        {"ball pad thermal bit joins solidly", PadShape::SmtRound, 60, 16, Layer::TopCopper, kNone},
        {"pad narrower than its spoke: left joined", PadShape::Round, 10, 16, Layer::TopCopper, kNone},
        {"not a copper side", PadShape::Round, 60, 0, Layer::InnerPower, kNone},
        {"unknown shape", 9, 60, 0, Layer::TopCopper, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(kBlack);
        // Drill 35 mils, spoke 15: ring radius 36, pen 12, gaps of 2 × 14. Clearance disk radius 42.
        int32_t index = Place(MakePad(PadShape::Round, c.size, c.size, Layer::AllCopper, 350, c.bits));
        // The shape under test is set only after Place, so the screen rect is computed for a round
        // pad; round is put back before the record is deleted.
        PadRecordAt(index).Shape = c.shape;
        DrawPadPourConnection(dc_, index, c.side);
        switch (c.cut) {
            case kNone:
                EXPECT_TRUE(NothingDrawn());
                break;
            case kDisk:
                // Clearance disk radius 30 + 12 = 42: pixel 91, 41 out, is cut, and 94, 44 out, is
                // not.
                EXPECT_EQ(At(50, 50), kCut);
                EXPECT_EQ(At(91, 50), kCut);
                EXPECT_EQ(At(94, 50), kBlack);
                break;
            case kRing:
                // The ring runs from the pad edge at 30 to the clearance edge at 42. (75, 25) is
                // 35.4 away, while 36 along either axis falls in a spoke gap.
                EXPECT_EQ(At(50, 50), kBlack);
                EXPECT_EQ(At(75, 25), kCut);
                EXPECT_EQ(At(25, 75), kCut);
                EXPECT_EQ(At(86, 50), kBlack);
                EXPECT_EQ(At(50, 14), kBlack);
                break;
        }
        PadRecordAt(index).Shape = PadShape::Round;
        DeletePadRecord(index);
    }
}

// A 40-mil square with 12-mil clearance cuts a square of half side 32, so columns 18 to 82 are cut
// and 17 and 83 stay clear.
TEST_F(PadPlaneDrawing, SquarePadClearanceAndThermalBlocks) {
    Board().PadClearance = 12;
    int32_t index = Place(MakePad(PadShape::Square, 40, 40, Layer::AllCopper, 350, 0));
    DrawPadPourConnection(dc_, index, Layer::TopCopper);
    EXPECT_EQ(At(50, 50), kCut);
    EXPECT_EQ(At(82, 82), kCut);
    EXPECT_EQ(At(18, 18), kCut);
    EXPECT_EQ(At(83, 50), kBlack);
    EXPECT_EQ(At(17, 50), kBlack);

    // Thermal: half side 32, spoke 15 → the cross from 43 to 57 stays uncut.
    Fill(kBlack);
    // Bit 64 is the bottom thermal bit, so the pad is drawn on the bottom side. The corner (58,
    // 42), just outside the cross, is cut.
    PadRecordAt(index).PlaneConnections = 64;
    DrawPadPourConnection(dc_, index, Layer::BottomCopper);
    EXPECT_EQ(At(18, 18), kCut);
    EXPECT_EQ(At(42, 42), kCut);
    EXPECT_EQ(At(58, 42), kCut);
    EXPECT_EQ(At(82, 82), kCut);
    EXPECT_EQ(At(43, 20), kBlack);
    EXPECT_EQ(At(57, 20), kBlack);
    EXPECT_EQ(At(20, 43), kBlack);
    EXPECT_EQ(At(20, 57), kBlack);
    EXPECT_EQ(At(50, 50), kBlack);
    EXPECT_EQ(At(83, 83), kBlack);
}

// At zoom 0.5 the cut box covers columns 39 to 61 and rows 24 to 76. The vertical spokes keep the
// top and bottom middles uncut, while the sides at (40, 50) and (60, 50) are cut through.
TEST_F(PadPlaneDrawing, SurfaceMountCutsFollowTheOrientation) {
    Board().PadClearance = 12;
    SetZoom(0.5f);
    // 20 by 80 standing up: half sizes 11 and 26, vertical spokes 5 wide, horizontal spokes closed.
    int32_t index = Place(MakePad(PadShape::SmtRect, 20, 80, Layer::TopCopper, 0, 16, 1));
    DrawPadPourConnection(dc_, index, Layer::TopCopper);
    EXPECT_EQ(At(40, 50), kCut);
    EXPECT_EQ(At(60, 50), kCut);
    EXPECT_EQ(At(50, 25), kBlack);
    EXPECT_EQ(At(50, 75), kBlack);
    EXPECT_EQ(At(39, 24), kCut);
    EXPECT_EQ(At(38, 24), kBlack);
    EXPECT_EQ(At(61, 76), kCut);
    EXPECT_EQ(At(61, 77), kBlack);

    Fill(kBlack);
    // After the pad is turned, its screen rect is computed again before drawing; the spokes now
    // run left to right.
    PadRecordAt(index).Orientation = 2;
    Rect item, repaint;
    GetPadScreenRect(index, &item, &repaint);
    DrawPadPourConnection(dc_, index, Layer::TopCopper);
    EXPECT_EQ(At(50, 40), kCut);
    EXPECT_EQ(At(50, 60), kCut);
    EXPECT_EQ(At(25, 50), kBlack);
    EXPECT_EQ(At(75, 50), kBlack);

    // Clearance of an 80 by 30 pad turned upright: half sizes 14 (13.5) and 26.
    Fill(kBlack);
    // The record is replaced whole, so its position must be set again, as MakePad leaves X and Y
    // to the caller.
    PadRecordAt(index) = MakePad(PadShape::SmtRect, 80, 30, Layer::TopCopper, 0, 0, 2);
    PadRecordAt(index).X = 1000;
    PadRecordAt(index).Y = 2000;
    GetPadScreenRect(index, &item, &repaint);
    DrawPadPourConnection(dc_, index, Layer::TopCopper);
    // (30 + 24) × 0.5 / 2 = 13.5 rounds to even 14, so the last cut column is 64. (80 + 24) × 0.5
    // / 2 = 26 gives a last cut row of 76.
    EXPECT_EQ(At(64, 50), kCut);
    EXPECT_EQ(At(65, 50), kBlack);
    EXPECT_EQ(At(50, 76), kCut);
    EXPECT_EQ(At(50, 77), kBlack);
}

TEST_F(PadPlaneDrawing, MarksVanishAtTheSmallestZoomWhilePadsStay) {
    // Pads are drawn white on black here. At zoom 0.01 a 200-mil pad with a 200-mil drill gets no
    // ring, anti-pad, sign or pour cut, but DrawPad still paints its centre.
    SetPadColors(kWhite, kWhite, kWhite, kWhite, kBlack);
    SetZoom(0.01f);
    int32_t index = Place(MakePad(PadShape::Round, 200, 200, Layer::AllCopper, 2000, 2 | 16));
    DrawPadInnerPlaneConnection(dc_, index, Layer::InnerPower, kCut);   // ring
    DrawPadInnerPlaneConnection(dc_, index, Layer::InnerGround, kCut);  // anti-pad
    DrawPadPlaneSign(dc_, index);
    DrawPadPourConnection(dc_, index, Layer::TopCopper);  // thermal ring
    EXPECT_TRUE(NothingDrawn());
    PrepareDCForPads(dc_);
    DrawPad(dc_, index, kFalse, kFalse);
    EXPECT_EQ(At(50, 50), kWhite);
}

// The caller's brush and pen are made before the first count, so equal counts afterwards mean the
// drawing calls delete every brush and pen they create.
TEST_F(PadPlaneDrawing, DrawingFreesItsObjectsAndPutsTheCallersBack) {
    Board().PadClearance = 12;
    gdi::HBRUSH callerBrush = gdi::CreateSolidBrush(kGrey);
    gdi::HPEN callerPen = gdi::CreatePen(gdi::PenStyle::Solid, 1, kGrey);
    gdi::ObjectCounts before = gdi::CountLiveObjects();

    int32_t round = Place(MakePad(PadShape::Round, 60, 60, Layer::AllCopper, 350, 2 | 16));
    int32_t square = Place(MakePad(PadShape::Square, 60, 60, Layer::AllCopper, 350, 0));

    // A fill puts the caller's brush back and leaves the null pen.
    gdi::SelectObject(dc_, callerBrush);
    // Code 0 in the power view is an anti-pad fill. SelectObject returns the brush it replaces, so
    // getting callerBrush back shows the fill restored it.
    DrawPadInnerPlaneConnection(dc_, square, Layer::InnerPower, kCut);
    EXPECT_EQ(gdi::SelectObject(dc_, callerBrush), callerBrush);
    // A ring puts the caller's pen back and leaves the null brush.
    gdi::SelectObject(dc_, callerPen);
    // Bit 16 on the top side draws a thermal ring with a pen. Afterwards the caller's pen is back,
    // and the brush left selected is the stock null brush.
    DrawPadPourConnection(dc_, round, Layer::TopCopper);
    EXPECT_EQ(gdi::SelectObject(dc_, callerPen), callerPen);
    EXPECT_EQ(gdi::SelectObject(dc_, callerBrush), gdi::GetStockBrush(gdi::StockBrush::Null));

    DrawPadInnerPlaneConnection(dc_, round, Layer::InnerPower, kCut);
    DrawPadPourConnection(dc_, square, Layer::TopCopper);
    DrawPadPourConnection(dc_, square, Layer::BottomCopper);
    DrawPadPlaneSign(dc_, round);
    gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.pens, before.pens);

    // Stock null objects are selected so the caller's brush and pen are no longer in the DC when
    // they are deleted.
    gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Null));
    gdi::SelectObject(dc_, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::DeleteObject(callerBrush);
    gdi::DeleteObject(callerPen);
}

}  // namespace
