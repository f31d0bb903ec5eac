// Line records: slot reuse, screen rectangles and bounds whatever the order of the ends, the end
// squares (in 32 bits), the borrowed colours, and the rubber band.
#include <gtest/gtest.h>

#include "layout_document/editor_settings.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// Lines have no colours of their own. They are expected to draw in the pad colours or the legacy
// component silkscreen colour, and to use the editor settings' colour when selected.
constexpr gdi::Colour kPadTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kPadBottom = gdi::Rgb(0, 200, 0);
constexpr gdi::Colour kLegacySilk = gdi::Rgb(200, 200, 0);
constexpr gdi::Colour kSettingsSelected = gdi::Rgb(0, 0, 200);
// An untouched pixel of a new bitmap is expected to read 0.
constexpr gdi::Colour kBlack = 0;

// SetPadColors creates pad brushes, which is why TearDown calls DeletePadBrushes even though these
// tests only draw lines. The pad and legacy selected colours are both set to (9, 9, 9), so they
// cannot be confused with the settings' selected colour.
class Lines : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Settings().RgbSelected = kSettingsSelected;
        InitLines();
        SetPadColors(kPadTop, kPadBottom, gdi::Rgb(1, 2, 3), gdi::Rgb(9, 9, 9), gdi::Rgb(4, 5, 6));
        SetLegacyComponentColors(kLegacySilk, gdi::Rgb(9, 9, 9));
    }
    void TearDown() override {
        if (dc_) {
            gdi::DeleteDC(dc_);
            gdi::DeleteObject(bitmap_);
        }
        DeletePadBrushes();
    }
    void MakeCanvas(int width, int height) {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, width, height);
        gdi::SelectObject(dc_, bitmap_);
    }
    // Builds a record with only the ends, width and layer set. Canvas fields are left for
    // GetLineScreenRect to fill.
    static LineRecord Make(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int16_t layer) {
        LineRecord r;
        r.X1 = x1;
        r.Y1 = y1;
        r.X2 = x2;
        r.Y2 = y2;
        r.Width = width;
        r.Layer = layer;
        return r;
    }
    static int32_t AddAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int16_t layer) {
        return AddLine(Make(x1, y1, x2, y2, width, layer));
    }
    // Every line test goes through this check. It also fills the record's cached canvas ends that
    // the drawing and handle calls read.
    static Rect ItemRectOf(int32_t index) {
        Rect item, repaint;
        GetLineScreenRect(index, &item, &repaint);
        EXPECT_EQ(item, repaint);  // lines cut nothing into planes
        return item;
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// Same slot rules as the other items: blocks of 100, Layer -1 marks a free slot, and freed slots
// (2, then 12) are reused before new slot 102.
TEST_F(Lines, SlotsGrowByHundredAndFreedSlotsAreReused) {
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(AddAt(0, 0, i, i, 10, Layer::Silkscreen), i);
    EXPECT_EQ(LineRecordCapacity(), 100);
    EXPECT_EQ(AddAt(0, 0, 1, 1, 10, Layer::TopMask), 101);
    EXPECT_EQ(LineRecordCapacity(), 200);
    EXPECT_EQ(LineRecordAt(150).Layer, -1);  // new slots are free

    DeleteLineRecord(12);
    DeleteLineRecord(2);
    EXPECT_FALSE(IsLineRecordInUse(2));
    EXPECT_EQ(LineRecordAt(2).Layer, -1);
    EXPECT_EQ(AddAt(7, 8, 9, 10, 20, Layer::BottomMask), 2);
    EXPECT_EQ(AddAt(7, 8, 9, 10, 20, Layer::BottomMask), 12);
    EXPECT_EQ(AddAt(7, 8, 9, 10, 20, Layer::BottomMask), 102);
    EXPECT_EQ(LineRecordAt(2).Width, 20);

    // After InitLines the table is empty and numbering restarts at 1.
    InitLines();
    EXPECT_EQ(LineRecordCapacity(), 0);
    EXPECT_EQ(AddAt(0, 0, 1, 1, 10, Layer::TopMask), 1);
}

// The rectangle runs from the smaller to the larger canvas coordinate on each axis, grown by h +
// 1. Here p is the pen width (nearest of width × zoom, made odd) and h is nearest of p / 2, at
// least 1.
TEST_F(Lines, ScreenRectSpansTheEndsGrownByTheOddHalfWidth) {
    struct Case {
        const char* name;
        float zoom;
        LineRecord line;
        Rect item;
    };
    const Case cases[] = {
        // p = nearest(1.5) = 2, made odd 3; h = nearest(1.5) = 2; grown by 3.
        {"width 10 at 0.15", 0.15f, Make(0, 0, 1000, 0, 10, Layer::Silkscreen), {-3, -3, 153, 3}},
        // p = 0 made odd 1; h = nearest(0.5) = 0, raised to 1; grown by 2.
        {"width 10 at 0.01", 0.01f, Make(0, 0, 1000, 0, 10, Layer::Silkscreen), {-2, -2, 12, 2}},
        {"ends in either order", 0.1f, Make(500, 800, 100, 200, 40, Layer::TopMask), {7, 17, 53, 83}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        int32_t index = AddLine(c.line);
        EXPECT_EQ(ItemRectOf(index), c.item);
    }
    // Slot 3 is the "ends in either order" case. At 0.1 the width of 40 gives p = 4, made odd to
    // 5, and h = nearest(2.5) = 2, so the rectangle above grows by 3. The cached canvas ends keep
    // the record's order, (50, 80) then (10, 20), and are not sorted.
    const LineRecord& last = LineRecordAt(3);
    EXPECT_EQ((Rect{last.CanvasX1, last.CanvasY1, last.CanvasX2, last.CanvasY2}), (Rect{50, 80, 10, 20}));
}

// Bounds in mils grow the sorted ends by h. In the comments, h is width / 2 + 1 rounded half to
// even: width 9 gives 5.5, which becomes 6, while width 7 gives 4.5, which becomes 4.
TEST_F(Lines, BoundsInMilsStartAtTheSmallerCoordinates) {
    Rect bounds;
    GetLineAbsRect(AddAt(500, 800, 100, 200, 10, Layer::Silkscreen), &bounds);  // h = nearest(6) = 6
    EXPECT_EQ(bounds, (Rect{94, 194, 506, 806}));
    GetLineAbsRect(AddAt(100, 200, 500, 800, 9, Layer::Silkscreen), &bounds);  // h = nearest(5.5) = 6
    EXPECT_EQ(bounds, (Rect{94, 194, 506, 806}));
    GetLineAbsRect(AddAt(100, 200, 500, 800, 7, Layer::Silkscreen), &bounds);  // h = nearest(4.5) = 4
    EXPECT_EQ(bounds, (Rect{96, 196, 504, 804}));
}

// The handle half size in the expected values is nearest of width × zoom / 2, at least 2. 20000
// mils at zoom 10 gives 100000, which only fits because the rectangles hold 32-bit values.
TEST_F(Lines, EndSquaresAreAtLeastTwoAndWideLinesDoNotWrap) {
    struct Case {
        const char* name;
        float zoom;
        int32_t width;
        int32_t half;
    };
    const Case cases[] = {
        {"width 8 at 0.1: nearest(0.4) = 0, raised to 2", 0.1f, 8, 2},
        {"width 100 at 0.1", 0.1f, 100, 5},
        {"beyond 16 bits: 20000 mils at zoom 10", 10.0f, 20000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        int32_t index = AddAt(100, 200, 300, 400, c.width, Layer::Silkscreen);
        // Called only to refresh the cached canvas ends the handle rectangles are built from.
        ItemRectOf(index);
        const LineRecord& r = LineRecordAt(index);
        Rect end1, end2;
        GetLineEndpointHandleRect(1, index, &end1);
        GetLineEndpointHandleRect(2, index, &end2);
        const int32_t s = c.half;
        EXPECT_EQ(end1, (Rect{r.CanvasX1 - s, r.CanvasY1 - s, r.CanvasX1 + s, r.CanvasY1 + s}));
        EXPECT_EQ(end2, (Rect{r.CanvasX2 - s, r.CanvasY2 - s, r.CanvasX2 + s, r.CanvasY2 + s}));
        Rect untouched{1, 2, 3, 4};
        // Only end numbers 1 and 2 are handled. Any other number leaves the rectangle as it was.
        GetLineEndpointHandleRect(3, index, &untouched);
        EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
    }
}

// Silkscreen uses the legacy component colour. Top mask and top copper use the top pad colour.
// Every other layer, including an unknown 13, uses the bottom pad colour. Selection overrides all
// of these with Settings().RgbSelected.
TEST_F(Lines, ColoursAreBorrowedAndSelectionUsesTheSettings) {
    struct Case {
        const char* name;
        int16_t layer;
        int16_t selected;
        gdi::Colour colour;
    };
    const Case cases[] = {
        {"silkscreen", Layer::Silkscreen, kFalse, kLegacySilk},
        {"top mask", Layer::TopMask, kFalse, kPadTop},
        {"top copper", Layer::TopCopper, kFalse, kPadTop},
        {"bottom copper", Layer::BottomCopper, kFalse, kPadBottom},
        {"bottom mask", Layer::BottomMask, kFalse, kPadBottom},
        {"unknown layer", 13, kFalse, kPadBottom},
        {"selected silkscreen", Layer::Silkscreen, kTrue, kSettingsSelected},
        {"selected bottom mask", Layer::BottomMask, kTrue, kSettingsSelected},
    };
    MakeCanvas(120, 30);
    View().Zoom = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case draws over the same pixels, so no clearing is needed between cases. The
        // 5-pixel pen covers rows 8 to 12: row 12 is coloured and row 15 stays black.
        int32_t index = AddAt(0, 100, 1000, 100, 50, c.layer);  // 5 pixels wide along y = 10
        ItemRectOf(index);
        DrawLineItem(dc_, index, c.selected);
        EXPECT_EQ(gdi::GetPixel(dc_, 50, 10), c.colour);
        EXPECT_EQ(gdi::GetPixel(dc_, 50, 12), c.colour);
        EXPECT_EQ(gdi::GetPixel(dc_, 50, 15), kBlack);
    }
}

// At zoom 0.01 the 10-mil width still draws one pixel. The negative scroll moves canvas (0, 0) to
// window (5, 7), so the line covers x 5 to 14 on row 7 only. The pen it makes is released
// afterwards.
TEST_F(Lines, ThinLinesStillDrawOnePixelAndScrollShiftsThem) {
    MakeCanvas(40, 30);
    View().Zoom = 0.01f;
    View().ScrollX = -5;
    View().ScrollY = -7;
    int32_t index = AddAt(0, 0, 1000, 0, 10, Layer::TopMask);  // canvas (0, 0) to (10, 0)
    ItemRectOf(index);
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    DrawLineItem(dc_, index, kFalse);
    EXPECT_EQ(gdi::CountLiveObjects().pens, before.pens);
    EXPECT_EQ(gdi::GetPixel(dc_, 5, 7), kPadTop);
    EXPECT_EQ(gdi::GetPixel(dc_, 14, 7), kPadTop);
    EXPECT_EQ(gdi::GetPixel(dc_, 10, 6), kBlack);
    EXPECT_EQ(gdi::GetPixel(dc_, 10, 8), kBlack);
}

// The rubber band uses the working record's canvas ends as given, minus the scroll, so (4, 13)
// lands at window (2, 10). It inverts the pixels: black becomes white, and a second pass turns the
// whole row black again.
TEST_F(Lines, RubberBandInvertsAndRestoresAndGhostUsesTheCallersPen) {
    MakeCanvas(40, 30);
    View().ScrollX = 2;
    View().ScrollY = 3;
    LineRecord working = Make(0, 0, 0, 0, 10, Layer::Silkscreen);
    working.CanvasX1 = 4;
    working.CanvasY1 = 13;
    working.CanvasX2 = 34;
    working.CanvasY2 = 13;
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    DrawRubberBandLine(dc_, working);
    EXPECT_EQ(gdi::GetPixel(dc_, 2, 10), gdi::Rgb(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(dc_, 20, 10), gdi::Rgb(255, 255, 255));
    DrawRubberBandLine(dc_, working);
    for (int x = 0; x < 40; ++x) ASSERT_EQ(gdi::GetPixel(dc_, x, 10), kBlack) << x;
    EXPECT_EQ(gdi::CountLiveObjects().pens, before.pens);

    View().Zoom = 0.1f;
    int32_t index = AddAt(100, 200, 300, 200, 10, Layer::Silkscreen);  // canvas (10, 20) to (30, 20)
    ItemRectOf(index);
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, kPadBottom);
    gdi::HPEN old = gdi::SelectObject(dc_, pen);
    // The ghost is the line moved by the offset and the scroll: canvas x 10 + 1 - 2 = 9 and y 20 -
    // 4 - 3 = 13. It is drawn with whatever pen the caller selected, here one in the bottom pad
    // colour.
    DrawLineGhost(dc_, index, 1, -4);  // window (9, 13) to (29, 13)
    gdi::SelectObject(dc_, old);
    gdi::DeleteObject(pen);
    EXPECT_EQ(gdi::GetPixel(dc_, 9, 13), kPadBottom);
    EXPECT_EQ(gdi::GetPixel(dc_, 28, 13), kPadBottom);
    // The pixel just left of the shifted start stays black, so the offset was applied exactly
    // once.
    EXPECT_EQ(gdi::GetPixel(dc_, 8, 13), kBlack);
}

}  // namespace
