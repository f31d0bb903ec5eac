// Pad records: slot reuse, screen rectangles and bounds in the view modes, and the pixels of pads,
// mask openings, highlights and holes.
#include <gtest/gtest.h>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_pad.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// The colours are passed to SetPadColors in this order: top surface-mount, bottom surface-mount,
// through-hole, selected, hole.
constexpr gdi::Colour kTopSmt = gdi::Rgb(240, 0, 0);
constexpr gdi::Colour kBottomSmt = gdi::Rgb(0, 240, 0);
constexpr gdi::Colour kThroughHole = gdi::Rgb(0, 0, 240);
constexpr gdi::Colour kSelected = gdi::Rgb(120, 120, 120);
constexpr gdi::Colour kHole = gdi::Rgb(10, 20, 30);
constexpr gdi::Colour kBlack = 0;

// The position is left unset. Place moves the pad to (1000, 2000), and some tests use the default
// position.
PadRecord MakePad(int16_t shape, int32_t size1, int32_t size2, int16_t layer, int16_t orientation = 1,
                  int32_t hole = 0) {
    PadRecord p;
    p.Shape = shape;
    p.Size1 = size1;
    p.Size2 = size2;
    p.Layer = layer;
    p.Orientation = orientation;
    p.Hole = hole;
    return p;
}

// SetUp also resets the board settings, because the pad clearance feeds the repaint rectangle.
class Pads : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Board() = BoardSettings{};
        InitPads();
        SetPadColors(kTopSmt, kBottomSmt, kThroughHole, kSelected, kHole);
    }
    void TearDown() override {
        if (dc_) {
            gdi::DeleteDC(dc_);
            gdi::DeleteObject(bitmap_);
        }
        DeletePadBrushes();
    }
    // A black 100 by 100 window at zoom 1 whose pixel (50, 50) is the canvas point (1000, 2000).
    void MakeCanvas() {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, 100, 100);
        gdi::SelectObject(dc_, bitmap_);
        // The scroll is the canvas point minus 50, so at zoom 1 the pad centre lands on window
        // pixel (50, 50).
        View().Zoom = 1.0f;
        View().ScrollX = 950;
        View().ScrollY = 1950;
        // The DC is prepared once per canvas, before any pad is drawn into it.
        PrepareDCForPads(dc_);
    }
    void Clear() { gdi::PatBlt(dc_, 0, 0, 100, 100, gdi::Rop3::Blackness); }
    // The screen rectangle is computed right after adding, so the cached canvas position is set
    // before any draw call.
    int32_t Place(PadRecord pad) {
        pad.X = 1000;
        pad.Y = 2000;
        int32_t index = AddPad(pad);
        Rect item, repaint;
        GetPadScreenRect(index, &item, &repaint);
        return index;
    }
    // Shorthand for reading one pixel of the canvas.
    gdi::Colour At(int x, int y) { return gdi::GetPixel(dc_, x, y); }
    // Half extents of what is drawn, measured along the row and column through (50, 50).
    int HalfWidthDrawn() {
        // Counts the non-black pixels to the right of the centre, stopping at 49 so the scan stays
        // inside the 100-pixel window. A 20-mil square at zoom 1 gives 10.
        int n = 0;
        while (n < 49 && At(51 + n, 50) != kBlack) ++n;
        return n;
    }
    int HalfHeightDrawn() {
        int n = 0;
        while (n < 49 && At(50, 51 + n) != kBlack) ++n;
        return n;
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// A freed slot reads PadShape::Free. Refilling it copies every field of the record, including Pin
// and PlaneConnections.
TEST_F(Pads, SlotsGrowByHundredAndFreedSlotsAreReused) {
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(AddPad(MakePad(PadShape::Round, 60, 60, Layer::AllCopper)), i);
    EXPECT_EQ(PadRecordCapacity(), 100);
    EXPECT_EQ(AddPad(MakePad(PadShape::Via, 40, 40, Layer::AllCopper)), 101);
    EXPECT_EQ(PadRecordCapacity(), 200);
    EXPECT_FALSE(IsPadRecordInUse(102));

    DeletePadRecord(5);
    EXPECT_FALSE(IsPadRecordInUse(5));
    EXPECT_EQ(PadRecordAt(5).Shape, PadShape::Free);
    PadRecord copy = MakePad(PadShape::SmtRect, 80, 30, Layer::BottomCopper, 2);
    copy.Pin = 7;
    copy.PlaneConnections = 32;
    EXPECT_EQ(AddPad(copy), 5);
    EXPECT_EQ(PadRecordAt(5).Pin, 7);
    EXPECT_EQ(PadRecordAt(5).PlaneConnections, 32);
    EXPECT_EQ(AddPad(copy), 102);
}

TEST_F(Pads, ScreenRectanglesAtTwoZooms) {
    // The expected repaint growth fits nearest(clearance × zoom) + 1: 12 gives 13 at zoom 1, 3 + 1
    // = 4 at 0.25, 1.8 → 2, + 1 = 3 at 0.15, and 0.12 → 0, + 1 = 1 at 0.01.
    Board().PadClearance = 12;
    struct Case {
        const char* name;
        PadRecord pad;
        float zoom;
        Rect item;  // relative to the canvas centre
        int32_t grow;
    };
    // Half sizes are size × zoom / 2 rounded half to even. Orientations 2 and 4 swap width and
    // height: for 80 by 30 at 0.15, 2.25 rounds to 2 across and 6 holds along.
    const Case cases[] = {
        {"round 60 at zoom 1",
         MakePad(PadShape::Round, 60, 60, Layer::AllCopper),
         1.0f,
         {-30, -30, 30, 30},
         13},
        {"round 60 at zoom 0.25: 7.5 rounds to 8",
         MakePad(PadShape::Round, 60, 60, Layer::AllCopper),
         0.25f,
         {-8, -8, 8, 8},
         4},
        {"square uses size 1 only",
         MakePad(PadShape::Square, 50, 10, Layer::AllCopper),
         1.0f,
         {-25, -25, 25, 25},
         13},
        {"smt 80 by 30 orientation 1",
         MakePad(PadShape::SmtRect, 80, 30, Layer::TopCopper, 1),
         1.0f,
         {-40, -15, 40, 15},
         13},
        {"smt 80 by 30 orientation 2 stands up",
         MakePad(PadShape::SmtRect, 80, 30, Layer::TopCopper, 2),
         1.0f,
         {-15, -40, 15, 40},
         13},
        {"smt 80 by 30 orientation 4 at zoom 0.15",
         MakePad(PadShape::SmtRect, 80, 30, Layer::TopCopper, 4),
         0.15f,
         {-2, -6, 2, 6},
         3},
        {"tiny pad keeps half sizes of 1",
         MakePad(PadShape::SmtRect, 20, 10, Layer::TopCopper, 1),
         0.01f,
         {-1, -1, 1, 1},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        PadRecord pad = c.pad;
        pad.X = 1001;
        pad.Y = 2003;
        int32_t index = AddPad(pad);
        Rect item, repaint;
        GetPadScreenRect(index, &item, &repaint);
        // Halves round to the even neighbour. At zoom 0.25, 1001 gives 250.25, so the result is
        // 250.
        int32_t cx = RoundHalfEven(1001.0 * c.zoom);
        int32_t cy = RoundHalfEven(2003.0 * c.zoom);
        EXPECT_EQ(PadRecordAt(index).CanvasX, cx);
        EXPECT_EQ(PadRecordAt(index).CanvasY, cy);
        Rect expected{cx + c.item.left, cy + c.item.top, cx + c.item.right, cy + c.item.bottom};
        EXPECT_EQ(item, expected);
        Rect grown{expected.left - c.grow, expected.top - c.grow, expected.right + c.grow,
                   expected.bottom + c.grow};
        EXPECT_EQ(repaint, grown);
        // Freeing the pad lets the next case reuse the same slot.
        DeletePadRecord(index);
    }
}

// Both pads keep their unset position, and the expected rectangles are centred on canvas 0. With
// the top mask shown, every pad grows by 3 on each side. In the inner-ground view, the
// through-hole pad is replaced by its anti-pad, while the surface-mount pad is unchanged.
TEST_F(Pads, MaskAndInnerPlaneViewsChangeTheItemRectangle) {
    int32_t through = AddPad(MakePad(PadShape::Round, 60, 60, Layer::AllCopper, 1, 350));
    int32_t smt = AddPad(MakePad(PadShape::SmtRect, 80, 30, Layer::TopCopper, 1));
    Rect item, repaint;
    View().Zoom = 1.0f;

    LayerDisplay().TopMask = kTrue;
    GetPadScreenRect(through, &item, &repaint);
    EXPECT_EQ(item, (Rect{-33, -33, 33, 33}));
    GetPadScreenRect(smt, &item, &repaint);
    EXPECT_EQ(item, (Rect{-43, -18, 43, 18}));
    // The mask view is switched off first, so the inner-plane rectangles are measured on their
    // own.
    LayerDisplay().TopMask = kFalse;

    // The anti-pad of a 35-mil drill is 61 mils: 30.5 rounds to 30.
    LayerDisplay().InnerGround = kTrue;
    GetPadScreenRect(through, &item, &repaint);
    EXPECT_EQ(item, (Rect{-30, -30, 30, 30}));
    GetPadScreenRect(smt, &item, &repaint);
    EXPECT_EQ(item, (Rect{-40, -15, 40, 15}));
}

// Orientation 2 turns the 80 by 30 pad so that 80 runs along y. Here GetPadAbsRect and
// GetPadBoundsRect agree.
TEST_F(Pads, BoundsInMilsFollowTheOrientation) {
    PadRecord pad = MakePad(PadShape::SmtRect, 80, 30, Layer::TopCopper, 2);
    pad.X = 500;
    pad.Y = 700;
    int32_t index = AddPad(pad);
    Rect bounds;
    GetPadAbsRect(index, &bounds);
    EXPECT_EQ(bounds, (Rect{485, 660, 515, 740}));
    GetPadBoundsRect(index, &bounds);
    EXPECT_EQ(bounds, (Rect{485, 660, 515, 740}));

    // Odd sizes: 25 / 2 = 12.5 rounds to 12, 27 / 2 = 13.5 to 14.
    PadRecordAt(index) = MakePad(PadShape::SmtRect, 25, 27, Layer::TopCopper, 3);
    PadRecordAt(index).X = 500;
    PadRecordAt(index).Y = 700;
    GetPadAbsRect(index, &bounds);
    EXPECT_EQ(bounds, (Rect{488, 686, 512, 714}));
}

// Via, square and round pads use the through-hole colour. Surface-mount pads take the colour of
// their layer. Selection overrides everything and ignores the darker flag. Otherwise the darker
// flag swaps in GetDarkerColor of the normal colour.
TEST_F(Pads, BrushFollowsSelectionKindLayerAndDarkerFlag) {
    MakeCanvas();
    struct Case {
        const char* name;
        PadRecord pad;
        int16_t selected;
        int16_t darker;
        gdi::Colour colour;
    };
    const Case cases[] = {
        {"via", MakePad(PadShape::Via, 20, 20, Layer::AllCopper), kFalse, kFalse, kThroughHole},
        {"square", MakePad(PadShape::Square, 20, 20, Layer::AllCopper), kFalse, kFalse, kThroughHole},
        {"top smt", MakePad(PadShape::SmtRect, 20, 20, Layer::TopCopper), kFalse, kFalse, kTopSmt},
        {"bottom ball", MakePad(PadShape::SmtRound, 20, 20, Layer::BottomCopper), kFalse, kFalse, kBottomSmt},
        {"selected", MakePad(PadShape::SmtRect, 20, 20, Layer::TopCopper), kTrue, kFalse, kSelected},
        {"selected has no darker form", MakePad(PadShape::Round, 20, 20, Layer::AllCopper), kTrue, kTrue,
         kSelected},
        {"darker through-hole", MakePad(PadShape::Round, 20, 20, Layer::AllCopper), kFalse, kTrue,
         GetDarkerColor(kThroughHole)},
        {"darker top smt", MakePad(PadShape::SmtRect, 20, 20, Layer::TopCopper), kFalse, kTrue,
         GetDarkerColor(kTopSmt)},
        {"darker bottom smt", MakePad(PadShape::SmtRect, 20, 20, Layer::BottomCopper), kFalse, kTrue,
         GetDarkerColor(kBottomSmt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        int32_t index = Place(c.pad);
        DrawPad(dc_, index, c.selected, c.darker);
        EXPECT_EQ(At(50, 50), c.colour);
        DeletePadRecord(index);
    }
}

// At zoom 1 a pad covers its half size on each side of the centre pixel, so a 20-mil square is 21
// pixels wide. The round pad leaves its bounding corner black, and orientation 3 draws like
// orientation 1.
TEST_F(Pads, ShapesCoverHalfSizePlusTheCentrePixel) {
    MakeCanvas();
    struct Case {
        const char* name;
        PadRecord pad;
        int halfWidth;
        int halfHeight;
        bool cornerFilled;
    };
    const Case cases[] = {
        {"square 20", MakePad(PadShape::Square, 20, 20, Layer::AllCopper), 10, 10, true},
        {"round 20 is a disk", MakePad(PadShape::Round, 20, 20, Layer::AllCopper), 10, 10, false},
        {"smt 30 by 12", MakePad(PadShape::SmtRect, 30, 12, Layer::TopCopper, 1), 15, 6, true},
        {"smt 30 by 12 turned", MakePad(PadShape::SmtRect, 30, 12, Layer::TopCopper, 2), 6, 15, true},
        {"smt 30 by 12 turned twice", MakePad(PadShape::SmtRect, 30, 12, Layer::TopCopper, 3), 15, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        int32_t index = Place(c.pad);
        DrawPad(dc_, index, kFalse, kFalse);
        EXPECT_EQ(HalfWidthDrawn(), c.halfWidth);
        EXPECT_EQ(HalfHeightDrawn(), c.halfHeight);
        EXPECT_EQ(At(50 - c.halfWidth, 50), At(50, 50));
        // The pixels just past the left and top edges must stay black, so the shape ends exactly
        // at its half size.
        EXPECT_EQ(At(50 - c.halfWidth - 1, 50), kBlack);
        EXPECT_EQ(At(50, 50 - c.halfHeight - 1), kBlack);
        EXPECT_EQ(At(50 + c.halfWidth, 50 + c.halfHeight) != kBlack, c.cornerFilled);
        DeletePadRecord(index);
    }
}

// 10 mils at 0.01 rounds to half size 0 but still draws 3 by 3 pixels. Shape codes 0, 6 and 15
// draw nothing in any of the four drawing calls.
TEST_F(Pads, TinyPadsStayThreePixelsAndUnknownShapesDrawNothing) {
    MakeCanvas();
    View().Zoom = 0.01f;
    // At zoom 0.01 the pad's canvas point is (10, 20), so this scroll keeps it at window (50, 50).
    View().ScrollX = 10 - 50;
    View().ScrollY = 20 - 50;
    int32_t tiny = Place(MakePad(PadShape::Square, 10, 10, Layer::AllCopper));
    DrawPad(dc_, tiny, kFalse, kFalse);
    EXPECT_EQ(HalfWidthDrawn(), 1);
    EXPECT_EQ(HalfHeightDrawn(), 1);

    View().Zoom = 1.0f;
    View().ScrollX = 950;
    View().ScrollY = 1950;
    for (int16_t shape : {int16_t{0}, int16_t{6}, int16_t{15}}) {
        SCOPED_TRACE(shape);
        Clear();
        PadRecord pad = MakePad(PadShape::Round, 40, 40, Layer::AllCopper);
        int32_t index = Place(pad);
        PadRecordAt(index).Shape = shape;
        DrawPad(dc_, index, kFalse, kFalse);
        DrawPadMaskOpening(dc_, index);
        DrawPadHighlighted(dc_, index);
        DrawPadHole(dc_, index);
        EXPECT_EQ(At(50, 50), kBlack);
        PadRecordAt(index).Shape = PadShape::Round;
        DeletePadRecord(index);
    }
}

// The opening is 3 mils larger on every side: 15 becomes 18 and 6 becomes 9 for the surface-mount
// pad, and 20 becomes 23 for the round pad. It is painted in the pad's own colour, and the call
// takes no selection argument.
TEST_F(Pads, MaskOpeningIsSixMilsLargerAndNeverSelectedColour) {
    MakeCanvas();
    int32_t smt = Place(MakePad(PadShape::SmtRect, 30, 12, Layer::BottomCopper, 1));
    DrawPadMaskOpening(dc_, smt);
    EXPECT_EQ(At(50, 50), kBottomSmt);
    EXPECT_EQ(HalfWidthDrawn(), 18);
    EXPECT_EQ(HalfHeightDrawn(), 9);

    Clear();
    int32_t round = Place(MakePad(PadShape::Round, 40, 40, Layer::AllCopper));
    DrawPadMaskOpening(dc_, round);
    EXPECT_EQ(At(50, 50), kThroughHole);
    EXPECT_EQ(HalfWidthDrawn(), 23);
}

// The highlight fills with Settings().RgbHighlightedNetlist, using a brush it deletes afterwards,
// and then reselects the brush that was there before.
TEST_F(Pads, HighlightUsesTheSettingAndFreesItsBrush) {
    MakeCanvas();
    Settings().RgbHighlightedNetlist = gdi::Rgb(1, 250, 250);
    int32_t index = Place(MakePad(PadShape::SmtRect, 30, 12, Layer::TopCopper, 1));
    gdi::HBRUSH before = gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Gray));
    int brushes = gdi::CountLiveObjects().brushes;
    DrawPadHighlighted(dc_, index);
    EXPECT_EQ(gdi::CountLiveObjects().brushes, brushes);
    EXPECT_EQ(At(50, 50), gdi::Rgb(1, 250, 250));
    EXPECT_EQ(HalfWidthDrawn(), 15);
    // The brush that was selected is back: a plain fill now paints grey.
    gdi::Rectangle(dc_, 0, 0, 3, 3);
    EXPECT_NE(At(1, 1), kBlack);
    gdi::SelectObject(dc_, before);
}

// The expected radius is (drill - 4 mils) / 2 × zoom rounded half to even, where Hole is given in
// tenths of a mil. 35 mils gives 15.5, which rounds to 16. Radii under 2 are not drawn, and
// neither are surface-mount pads.
TEST_F(Pads, HoleIsDrawnFourMilsUnderTheDrillOrNotAtAll) {
    MakeCanvas();
    struct Case {
        const char* name;
        PadRecord pad;
        float zoom;
        int radius;  // 0: no hole drawn
    };
    const Case cases[] = {
        {"35-mil drill at zoom 1: radius 15.5 rounds to 16",
         MakePad(PadShape::Round, 60, 60, Layer::AllCopper, 1, 350), 1.0f, 16},
        {"via with 13.5-mil drill", MakePad(PadShape::Via, 40, 40, Layer::AllCopper, 1, 135), 1.0f, 5},
        {"radius 1.5 rounds to 2 and is drawn", MakePad(PadShape::Square, 60, 60, Layer::AllCopper, 1, 70),
         1.0f, 2},
        {"radius under 2 is skipped", MakePad(PadShape::Round, 60, 60, Layer::AllCopper, 1, 60), 1.0f, 0},
        {"35-mil drill at zoom 0.05 is skipped", MakePad(PadShape::Round, 60, 60, Layer::AllCopper, 1, 350),
         0.05f, 0},
        {"surface-mount pads have no hole", MakePad(PadShape::SmtRound, 60, 60, Layer::TopCopper, 1, 350),
         1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        View().Zoom = c.zoom;
        // The scroll is recomputed for each zoom, so the pad centre stays on window (50, 50).
        View().ScrollX = RoundHalfEven(1000.0 * c.zoom) - 50;
        View().ScrollY = RoundHalfEven(2000.0 * c.zoom) - 50;
        int32_t index = Place(c.pad);
        DrawPadHole(dc_, index);
        if (c.radius == 0) {
            EXPECT_EQ(At(50, 50), kBlack);
        } else {
            EXPECT_EQ(At(50, 50), kHole);
            EXPECT_EQ(HalfWidthDrawn(), c.radius);
        }
        DeletePadRecord(index);
    }
}

// The mark is drawn with the pen the caller selected, at the pad centre moved by the offset: (50 +
// 10, 50 - 20) = (60, 30). Its arms reach at least 2 pixels out, and the undragged centre stays
// black.
TEST_F(Pads, CentreMarkFollowsTheDragOffset) {
    MakeCanvas();
    int32_t index = Place(MakePad(PadShape::Round, 40, 40, Layer::AllCopper));
    gdi::SelectObject(dc_, gdi::GetStockPen(gdi::StockPen::White));
    DrawPadCenterMark(dc_, index, 10, -20);
    EXPECT_NE(At(60, 30), kBlack);
    EXPECT_NE(At(60, 32), kBlack);
    EXPECT_NE(At(58, 30), kBlack);
    EXPECT_EQ(At(50, 50), kBlack);
}

// SetUp already made the pad brushes. Each SetPadColors call replaces all of them, so the count
// stays level, and DeletePadBrushes releases eight.
TEST_F(Pads, ColourChangesRemakeTheEightBrushesWithoutLeaking) {
    int before = gdi::CountLiveObjects().brushes;
    for (int i = 0; i < 5; ++i) SetPadColors(gdi::Rgb(i, 0, 0), kBottomSmt, kThroughHole, kSelected, kHole);
    EXPECT_EQ(gdi::CountLiveObjects().brushes, before);
    DeletePadBrushes();
    EXPECT_EQ(gdi::CountLiveObjects().brushes, before - 8);
}

}  // namespace
