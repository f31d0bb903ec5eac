// Corner records: slot reuse, marker sizes by zoom, screen rectangles and the marker's pixels.
#include <gtest/gtest.h>

#include "layout_document/item_corner.h"
#include "layout_document/item_pad.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// The three colours are distinct from each other and from black, so a pixel read back shows which
// brush painted it.
constexpr gdi::Colour kTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kBottom = gdi::Rgb(0, 200, 0);
constexpr gdi::Colour kSelected = gdi::Rgb(0, 0, 200);

// SetUp resets the view, empties the corner table and sets the corner colours, which creates the
// brushes that TearDown later frees. TearDown frees the canvas only when dc_ is set.
class Corners : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        InitCorners();
        SetCornerColors(kTop, kBottom, kSelected);
    }
    void TearDown() override {
        if (dc_) {
            gdi::DeleteDC(dc_);
            gdi::DeleteObject(bitmap_);
        }
        // The test at the end of this file shows this call releases three brushes.
        DeleteCornerBrushes();
    }
    // A memory DC backed by a bitmap of the given size, so that drawn pixels can be read back with
    // GetPixel.
    void MakeCanvas(int width, int height) {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, width, height);
        gdi::SelectObject(dc_, bitmap_);
    }
    // Only the position and layer are set. The return value is the slot index chosen by AddCorner,
    // which starts at 1.
    int32_t AddAt(int32_t x, int32_t y, int16_t layer) {
        CornerRecord r;
        r.X = x;
        r.Y = y;
        r.Layer = layer;
        return AddCorner(r);
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// The table grows 100 slots at a time, and freed slots are handed out again before any new one.
// Here slots 3 and 7 are refilled before slot 102.
TEST_F(Corners, SlotsGrowByHundredAndFreedSlotsAreReused) {
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(AddAt(i, i, Layer::TopCopper), i);
    // Exactly 100 records fill the first block without growing it.
    EXPECT_EQ(CornerRecordCapacity(), 100);
    EXPECT_EQ(AddAt(0, 0, Layer::BottomCopper), 101);
    EXPECT_EQ(CornerRecordCapacity(), 200);
    // Slot 102 exists after the growth but is not in use until something is added.
    EXPECT_FALSE(IsCornerRecordInUse(102));

    DeleteCornerRecord(7);
    DeleteCornerRecord(3);
    EXPECT_FALSE(IsCornerRecordInUse(3));
    // A deleted slot reads Layer -1, which is how a free slot is recognised.
    EXPECT_EQ(CornerRecordAt(3).Layer, -1);
    EXPECT_EQ(AddAt(5, 5, Layer::TopCopper), 3);
    EXPECT_EQ(AddAt(6, 6, Layer::TopCopper), 7);
    EXPECT_EQ(AddAt(7, 7, Layer::TopCopper), 102);
    EXPECT_EQ(CornerRecordAt(3).X, 5);

    DeleteCornerBrushes();  // InitCorners forgets brush handles, as at start-up
    // InitCorners drops the whole table to capacity 0, and numbering starts again at 1.
    InitCorners();
    EXPECT_EQ(CornerRecordCapacity(), 0);
    EXPECT_EQ(AddAt(1, 1, Layer::TopCopper), 1);
}

// The expected half sizes fit 6 × zoom rounded to nearest, where 0 becomes 1 and 1 becomes 2. For
// example, zoom 0.1 gives 0.6, which rounds to 1 and is raised to 2.
TEST_F(Corners, MarkerSizeAndScreenRectFollowTheZoom) {
    struct Case {
        const char* name;
        float zoom;
        int32_t halfSize;
    };
    const Case cases[] = {
        {"zoom 0.05 rounds to 0, kept at 1", 0.05f, 1},
        {"zoom 0.1 gives 1, raised to 2", 0.1f, 2},
        {"zoom 0.15 gives 1, raised to 2", 0.15f, 2},
        {"zoom 0.25: 1.5 rounds to 2", 0.25f, 2},
        {"zoom 0.5", 0.5f, 3},
        {"zoom 1", 1.0f, 6},
    };
    // The odd coordinates make the canvas position depend on rounding. At zoom 0.25, 1001 gives
    // 250.25, which rounds to 250.
    int32_t index = AddAt(1001, 2003, Layer::TopCopper);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        // The marker size is recomputed only by this call, so it must follow every zoom change.
        UpdateCornerMarkerSize();
        EXPECT_EQ(CornerMarkerSize(), c.halfSize);
        Rect item, repaint;
        // Besides the rectangles, this call refreshes the record's cached CanvasX and CanvasY,
        // which are checked below.
        GetCornerScreenRect(index, &item, &repaint);
        // Halves go to the even neighbour. At zoom 0.5, 1001 gives 500.5, which rounds to 500.
        int32_t cx = RoundHalfEven(1001.0 * c.zoom);
        int32_t cy = RoundHalfEven(2003.0 * c.zoom);
        EXPECT_EQ(CornerRecordAt(index).CanvasX, cx);
        EXPECT_EQ(CornerRecordAt(index).CanvasY, cy);
        // One pixel beyond the drawn square on every side.
        Rect expected{cx - c.halfSize - 1, cy - c.halfSize - 1, cx + c.halfSize + 1, cy + c.halfSize + 1};
        EXPECT_EQ(item, expected);
        // A corner's repaint rectangle is the same as its item rectangle.
        EXPECT_EQ(repaint, expected);
    }
}

// At zoom 1 the half size is 6, so the marker covers 13 by 13 pixels centred on the canvas point
// minus the scroll. That gives x from 24 to 36 and y from 14 to 26.
TEST_F(Corners, MarkerIsTheSquareOf2sPlus1PixelsInTheLayersColour) {
    MakeCanvas(60, 40);
    View().Zoom = 1.0f;
    View().ScrollX = 100;
    View().ScrollY = 200;
    UpdateCornerMarkerSize();  // s = 6
    struct Case {
        const char* name;
        int16_t layer;
        int16_t selected;
        gdi::Colour colour;
    };
    const Case cases[] = {
        {"top corner", Layer::TopCopper, kFalse, kTop},
        {"bottom corner", Layer::BottomCopper, kFalse, kBottom},
        {"any other layer draws as bottom", Layer::Silkscreen, kFalse, kBottom},
        {"selected overrides the layer", Layer::TopCopper, kTrue, kSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an all-black canvas, so any pixel not drawn reads 0.
        gdi::PatBlt(dc_, 0, 0, 60, 40, gdi::Rop3::Blackness);
        int32_t index = AddAt(130, 220, c.layer);  // window (30, 20)
        Rect item, repaint;
        // This is called first, so the record's canvas position is current when DrawCorner uses
        // it.
        GetCornerScreenRect(index, &item, &repaint);
        // The DC is prepared the same way as for pads before a corner is drawn into it.
        PrepareDCForPads(dc_);
        DrawCorner(dc_, index, c.selected);
        EXPECT_EQ(gdi::GetPixel(dc_, 30, 20), c.colour);
        // (24, 14) and (36, 26) are the opposite corners of the square, each 6 pixels from the
        // centre.
        EXPECT_EQ(gdi::GetPixel(dc_, 24, 14), c.colour);
        EXPECT_EQ(gdi::GetPixel(dc_, 36, 26), c.colour);
        // One pixel past each edge (30 ± 7 and 20 ± 7) must stay black, so the square is exactly
        // 2s + 1 wide.
        EXPECT_EQ(gdi::GetPixel(dc_, 23, 20), 0u);
        EXPECT_EQ(gdi::GetPixel(dc_, 37, 20), 0u);
        EXPECT_EQ(gdi::GetPixel(dc_, 30, 13), 0u);
        EXPECT_EQ(gdi::GetPixel(dc_, 30, 27), 0u);
        // Freeing the record lets the next case take the same slot.
        DeleteCornerRecord(index);
    }
}

TEST_F(Corners, ColourChangesRemakeTheBrushesWithoutLeaking) {
    MakeCanvas(10, 10);
    // The stock null brush is swapped in, and the original is kept so it can be restored before
    // TearDown deletes the DC.
    gdi::HBRUSH original = gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Null));
    // This count already includes the three brushes made by SetUp's SetCornerColors.
    int before = gdi::CountLiveObjects().brushes;
    // Five colour changes leave the count unchanged, so each call replaces its brushes rather than
    // adding to them.
    for (int i = 0; i < 5; ++i) SetCornerColors(gdi::Rgb(i, 0, 0), kBottom, kSelected);
    EXPECT_EQ(gdi::CountLiveObjects().brushes, before);
    DeleteCornerBrushes();
    // All three corner brushes are released by one call.
    EXPECT_EQ(gdi::CountLiveObjects().brushes, before - 3);
    DeleteCornerBrushes();  // a second call finds no handles left
    EXPECT_EQ(gdi::CountLiveObjects().brushes, before - 3);
    gdi::SelectObject(dc_, original);
}

}  // namespace
