// Rectangle records: slot reuse, screen rectangles and handles by zoom, copper bounds, the fill, handle
// and clearance pixels, the rubber band, and the busy-pointer switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_rect.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// kBlack is the colour PaintedBox treats as unpainted, and a new canvas reads as black: the
// zero-width test expects an empty box without clearing it first. The other four colours go to
// SetRectColors in the order top, bottom, silkscreen, selected.
constexpr gdi::Colour kTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kBottom = gdi::Rgb(0, 200, 0);
constexpr gdi::Colour kSilk = gdi::Rgb(200, 200, 0);
constexpr gdi::Colour kSelected = gdi::Rgb(0, 0, 200);
constexpr gdi::Colour kBlack = 0;

// SetUp resets the view, the board settings, the rectangle store and the colours. Every test
// therefore starts with capacity 0, with the next slot at 1, and with zoom and scroll at their
// reset values.
class Rects : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        Board() = BoardSettings{};
        InitRects();
        SetRectColors(kTop, kBottom, kSilk, kSelected);
    }
    void TearDown() override {
        if (dc_) {
            gdi::DeleteDC(dc_);
            gdi::DeleteObject(bitmap_);
        }
    }
    void MakeCanvas(int width, int height) {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, width, height);
        gdi::SelectObject(dc_, bitmap_);
    }
    // Kind 1 marks the record as used, since a deleted slot reads back with Kind 0. The returned
    // value is the 1-based slot that AddRect chose.
    static int32_t AddAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
        RectRecord r;
        r.Kind = 1;
        r.Layer = layer;
        r.X1 = x1;
        r.Y1 = y1;
        r.X2 = x2;
        r.Y2 = y2;
        return AddRect(r);
    }
    // GetRectScreenRect also writes the canvas rectangle into the record's Canvas fields. The
    // drawing tests call this first, and DrawRect and the handle lookups read those fields.
    // Outputs the caller does not want go to local scratch rectangles.
    static void Refresh(int32_t index, Rect* item = nullptr, Rect* repaint = nullptr) {
        Rect a, b;
        GetRectScreenRect(index, item ? item : &a, repaint ? repaint : &b);
    }
    // The pixels of the canvas whose colour is not black, as a bounding box (right/bottom inclusive).
    Rect PaintedBox(int width, int height) const {
        // The box starts inside out, so a canvas with no painted pixel returns {width, height, -1,
        // -1}.
        Rect box{width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (gdi::GetPixel(dc_, x, y) == kBlack) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// Capacity grows in steps of 100. Slots 1 to 100 fit exactly, and slot 101 raises the capacity to
// 200.
TEST_F(Rects, SlotsGrowByHundredAndFreedSlotsAreReused) {
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(AddAt(i, i, i + 10, i + 10, Layer::Silkscreen), i);
    EXPECT_EQ(RectRecordCapacity(), 100);
    EXPECT_EQ(AddAt(0, 0, 1, 1, Layer::TopCopper), 101);
    EXPECT_EQ(RectRecordCapacity(), 200);
    EXPECT_FALSE(IsRectRecordInUse(102));

    // Slot 9 is freed before slot 4, yet the next adds get 4, then 9, then 102. So the lowest free
    // slot is reused first, whatever order the slots were freed in.
    DeleteRectRecord(9);
    DeleteRectRecord(4);
    EXPECT_FALSE(IsRectRecordInUse(4));
    EXPECT_EQ(RectRecordAt(4).Kind, 0);
    EXPECT_EQ(AddAt(5, 6, 7, 8, Layer::BottomMask), 4);
    EXPECT_EQ(AddAt(5, 6, 7, 8, Layer::BottomMask), 9);
    EXPECT_EQ(AddAt(5, 6, 7, 8, Layer::BottomMask), 102);
    EXPECT_EQ(RectRecordAt(4).Layer, Layer::BottomMask);
    EXPECT_EQ(RectRecordAt(4).Y2, 8);

    // InitRects drops all records and the capacity, so numbering starts again at 1.
    InitRects();
    EXPECT_EQ(RectRecordCapacity(), 0);
    EXPECT_EQ(AddAt(0, 0, 1, 1, Layer::TopCopper), 1);
}

// Item rectangles are mils times zoom: 100 x 50 at 0.2 gives 20 x 10. Only copper layers widen the
// repaint rectangle.
TEST_F(Rects, ScreenRectanglesFollowTheZoomAndCopperAddsTheClearance) {
    struct Case {
        const char* name;
        float zoom;
        int16_t layer;
        Rect item;
        int32_t repaintGrowth;
    };
    const Case cases[] = {
        {"silkscreen at 0.1", 0.1f, Layer::Silkscreen, {0, 0, 10, 5}, 0},
        {"top copper at 0.1: nearest(0.1 * 12 + 1) = 2", 0.1f, Layer::TopCopper, {0, 0, 10, 5}, 2},
        {"bottom copper at 0.2: nearest(0.2 * 12 + 1) = 3", 0.2f, Layer::BottomCopper, {0, 0, 20, 10}, 3},
        {"top mask at 0.2", 0.2f, Layer::TopMask, {0, 0, 20, 10}, 0},
        {"halves go to the even neighbour: 0.25 * 50 = 12.5", 0.25f, Layer::Silkscreen, {0, 0, 25, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        int32_t index = AddAt(0, 0, 100, 50, c.layer);
        Rect item, repaint;
        GetRectScreenRect(index, &item, &repaint);
        EXPECT_EQ(item, c.item);
        const int32_t g = c.repaintGrowth;
        // The repaint rectangle is the item rectangle grown by g on all four sides. With g 0 for
        // silkscreen and mask, it equals the item rectangle.
        EXPECT_EQ(repaint, (Rect{c.item.left - g, c.item.top - g, c.item.right + g, c.item.bottom + g}));
        const RectRecord& r = RectRecordAt(index);
        EXPECT_EQ((Rect{r.CanvasLeft, r.CanvasTop, r.CanvasRight, r.CanvasBottom}), c.item);
    }
}

// On copper the output is the record's own mils corners. On other layers it is overwritten with an
// empty Rect, not left as the preset nines.
TEST_F(Rects, CopperRectIsTheMilsRectangleOnlyOnCopper) {
    Rect out{9, 9, 9, 9};
    GetRectCopperRect(AddAt(10, 20, 300, 400, Layer::TopCopper), &out);
    EXPECT_EQ(out, (Rect{10, 20, 300, 400}));
    GetRectCopperRect(AddAt(10, 20, 300, 400, Layer::BottomCopper), &out);
    EXPECT_EQ(out, (Rect{10, 20, 300, 400}));
    GetRectCopperRect(AddAt(10, 20, 300, 400, Layer::Silkscreen), &out);
    EXPECT_EQ(out, Rect{});
}

TEST_F(Rects, HandleSquaresSitInsideTheMiddleOfEachEdge) {
    View().Zoom = 0.2f;
    int32_t index = AddAt(0, 0, 100, 50, Layer::TopCopper);
    Refresh(index);
    // At zoom 0.2 the canvas rectangle is (0, 0, 20, 10). Each handle is 4 pixels wide, centred on
    // an edge midpoint and kept inside the rectangle. Handle 1 on the left edge is centred at y 5,
    // giving 3 to 7. Handle 2 on the top edge is centred at x 10, giving 8 to 12. Handle 3 is on
    // the right edge and handle 4 on the bottom edge.
    const Rect expected[] = {{0, 3, 4, 7}, {8, 0, 12, 4}, {16, 3, 20, 7}, {8, 6, 12, 10}};
    for (int16_t handle = 1; handle <= 4; ++handle) {
        SCOPED_TRACE(handle);
        Rect h;
        GetRectHandleRect(handle, index, &h);
        EXPECT_EQ(h, expected[handle - 1]);
    }
    // Handle numbers outside 1 to 4 leave the output untouched.
    Rect untouched{-7, -7, -7, -7};
    GetRectHandleRect(0, index, &untouched);
    GetRectHandleRect(5, index, &untouched);
    EXPECT_EQ(untouched, (Rect{-7, -7, -7, -7}));
}

// At zoom 0.1 the rectangle is only 10 x 5 pixels. Every filled pixel is the selection colour, so
// no handle is drawn, even though the item is selected and the last argument is 0.
TEST_F(Rects, FillCoversTheRightAndBottomPixelsAndSmallRectanglesGetNoHandles) {
    MakeCanvas(30, 20);
    View().Zoom = 0.1f;
    int32_t index = AddAt(0, 0, 100, 50, Layer::TopCopper);
    Refresh(index);
    DrawRect(dc_, index, kTrue, kFalse, 0);
    EXPECT_EQ(PaintedBox(30, 20), (Rect{0, 0, 10, 5}));  // 11 x 6 pixels
    for (int y = 0; y <= 5; ++y) {
        for (int x = 0; x <= 10; ++x) ASSERT_EQ(gdi::GetPixel(dc_, x, y), kSelected) << x << "," << y;
    }
}

TEST_F(Rects, HandlesUseThePlainLayerColourAndOnlyOutsideGroups) {
    MakeCanvas(40, 30);
    View().Zoom = 0.2f;
    View().ScrollX = -5;  // the rectangle lands at window pixels (5, 5)
    View().ScrollY = -5;
    int32_t index = AddAt(0, 0, 100, 50, Layer::BottomMask);
    Refresh(index);

    DrawRect(dc_, index, kTrue, kFalse, 0);
    EXPECT_EQ(PaintedBox(40, 30), (Rect{5, 5, 25, 15}));
    // Handle 1 is (0, 3, 4, 7) in canvas pixels, filled 5 x 5.
    EXPECT_EQ(gdi::GetPixel(dc_, 5, 8), kBottom);
    // The right and bottom edges of the handle square are included: (0, 3, 4, 7) plus the scroll
    // shift of 5 covers window pixels 5 to 9 and 8 to 12. Pixels (10, 12) and (5, 13) are just
    // outside it.
    EXPECT_EQ(gdi::GetPixel(dc_, 9, 12), kBottom);
    EXPECT_EQ(gdi::GetPixel(dc_, 10, 12), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc_, 5, 13), kSelected);
    // Handle 4 at the bottom edge: (8, 6, 12, 10).
    EXPECT_EQ(gdi::GetPixel(dc_, 13, 15), kBottom);
    EXPECT_EQ(gdi::GetPixel(dc_, 15, 5), kBottom);  // handle 2

    // The same pixels now show the fill colour, so a non-zero last argument suppresses the
    // handles.
    DrawRect(dc_, index, kTrue, kFalse, 42);  // a member of a component: no handles
    EXPECT_EQ(gdi::GetPixel(dc_, 5, 8), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc_, 13, 15), kSelected);

    // An unselected rectangle is filled with the layer colour, which here matches the handle
    // colour.
    DrawRect(dc_, index, kFalse, kFalse, 0);  // unselected: no handles, layer colour
    EXPECT_EQ(gdi::GetPixel(dc_, 5, 8), kBottom);
    EXPECT_EQ(gdi::GetPixel(dc_, 15, 10), kBottom);
}

TEST_F(Rects, FillColourByLayerSelectionAndDimming) {
    struct Case {
        const char* name;
        int16_t layer;
        int16_t selected;
        int16_t dimmed;
        gdi::Colour colour;
    };
    const Case cases[] = {
        {"silkscreen", Layer::Silkscreen, kFalse, kFalse, kSilk},
        {"top mask never dimmed", Layer::TopMask, kFalse, kTrue, kTop},
        {"top copper", Layer::TopCopper, kFalse, kFalse, kTop},
        {"top copper dimmed", Layer::TopCopper, kFalse, kTrue, GetDarkerColor(kTop)},
        {"bottom copper dimmed", Layer::BottomCopper, kFalse, kTrue, GetDarkerColor(kBottom)},
        {"bottom mask never dimmed", Layer::BottomMask, kFalse, kTrue, kBottom},
        {"unknown layer takes the top colour", 13, kFalse, kFalse, kTop},
        {"selected wins over dimmed", Layer::BottomCopper, kTrue, kTrue, kSelected},
    };
    MakeCanvas(20, 20);
    View().Zoom = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t index = AddAt(0, 0, 100, 100, c.layer);
        Refresh(index);
        // Group 7 keeps handles off, so pixel (5, 5), in the middle of the 10 x 10 canvas
        // rectangle, shows only the fill.
        DrawRect(dc_, index, c.selected, c.dimmed, 7);
        EXPECT_EQ(gdi::GetPixel(dc_, 5, 5), c.colour);
    }
}

TEST_F(Rects, ZeroWidthRectanglesDrawNeitherFillNorClearance) {
    MakeCanvas(20, 20);
    View().Zoom = 0.01f;
    View().ScrollX = -5;
    View().ScrollY = -5;
    SetPlaneCutColor(kSilk);
    // At zoom 0.01 the 500-mil height becomes 5 pixels but the width becomes 0. Neither the fill
    // nor the clearance paints any pixel, so PaintedBox keeps its empty starting value.
    int32_t index = AddAt(0, 0, 40, 500, Layer::TopCopper);  // 0.4 pixels wide rounds to 0
    Refresh(index);
    DrawRect(dc_, index, kTrue, kFalse, 0);
    DrawRectPourClearance(dc_, index);
    EXPECT_EQ(PaintedBox(20, 20), (Rect{20, 20, -1, -1}));
}

TEST_F(Rects, ClearanceBoxGrowsByTheBoardTraceClearance) {
    MakeCanvas(40, 30);
    View().Zoom = 0.1f;
    View().ScrollX = -5;
    View().ScrollY = -5;
    Board().TraceClearance = 30;  // 3 pixels
    SetPlaneCutColor(kSilk);
    int32_t index = AddAt(0, 0, 100, 50, Layer::TopCopper);
    Refresh(index);
    DrawRectPourClearance(dc_, index);
    // Canvas (0, 0, 10, 5) shifted by the scroll of -5 gives window (5, 5, 15, 10). Grown by 3
    // pixels it becomes (2, 2, 18, 13), with the far edges included.
    EXPECT_EQ(PaintedBox(40, 30), (Rect{2, 2, 18, 13}));
    EXPECT_EQ(gdi::GetPixel(dc_, 2, 2), kSilk);
}

TEST_F(Rects, RubberBandAndGhostAreOutlinesAndTheBandUndoesItself) {
    MakeCanvas(40, 30);
    gdi::HBRUSH fill = gdi::CreateSolidBrush(kTop);
    gdi::SelectObject(dc_, fill);
    gdi::FillRect(dc_, Rect{0, 0, 40, 30}, fill);
    View().ScrollX = 2;
    View().ScrollY = 1;
    const gdi::ObjectCounts before = gdi::CountLiveObjects();

    // The band takes canvas coordinates and subtracts the scroll (2, 1). It inverts the pixels it
    // covers, so drawing it a second time restores the canvas exactly.
    DrawRubberBandRect(dc_, Rect{5, 4, 15, 12});  // window (3, 3) to (13, 11), both corners inclusive
    EXPECT_EQ(gdi::GetPixel(dc_, 3, 3), static_cast<gdi::Colour>(~kTop & 0xFFFFFF));
    EXPECT_EQ(gdi::GetPixel(dc_, 13, 11), static_cast<gdi::Colour>(~kTop & 0xFFFFFF));
    EXPECT_EQ(gdi::GetPixel(dc_, 8, 7), kTop);  // the inside stays
    DrawRubberBandRect(dc_, Rect{5, 4, 15, 12});
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) ASSERT_EQ(gdi::GetPixel(dc_, x, y), kTop) << x << "," << y;
    }
    // An unchanged pen count shows the band deletes any pen it creates.
    EXPECT_EQ(gdi::CountLiveObjects().pens, before.pens);

    View().Zoom = 0.1f;
    int32_t index = AddAt(100, 100, 200, 150, Layer::Silkscreen);
    Refresh(index);  // canvas (10, 10, 20, 15)
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, kSelected);
    gdi::HPEN oldPen = gdi::SelectObject(dc_, pen);
    // The canvas rectangle plus the offset, minus the scroll (2, 1), gives 10 + 3 - 2 = 11 and 10
    // + 4 - 1 = 13 for the near corner, and 21 and 18 for the far corner. The outline is drawn in
    // the pen the caller selected.
    DrawRectGhost(dc_, index, 3, 4);  // window (11, 13) to (21, 18)
    EXPECT_EQ(gdi::GetPixel(dc_, 11, 13), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc_, 21, 18), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc_, 15, 15), kTop);  // the null brush leaves the inside
    // The pen and the fill brush are deselected from dc_ before they are deleted.
    gdi::SelectObject(dc_, oldPen);
    gdi::DeleteObject(pen);
    gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::White));
    gdi::DeleteObject(fill);
}

// Selected, dimmed and clearance drawing each leave the live pen and brush counts as they found
// them.
TEST_F(Rects, DrawingLeavesNoPenOrBrushBehind) {
    MakeCanvas(40, 30);
    View().Zoom = 0.2f;
    int32_t index = AddAt(0, 0, 100, 50, Layer::TopCopper);
    Refresh(index);
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    DrawRect(dc_, index, kTrue, kFalse, 0);
    DrawRect(dc_, index, kFalse, kTrue, 0);
    DrawRectPourClearance(dc_, index);
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
}

}  // namespace
