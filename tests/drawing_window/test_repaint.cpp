// Repainting: the dirty rectangle is drawn and copied alone, a full repaint honours the painting-
// suppressed flag, and a scroll moves the valid picture and redraws only the uncovered strips.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"

namespace {

constexpr gdi::Colour kMarker = gdi::Rgb(1, 2, 3);  // a colour nothing in the layout has

class RepaintTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        updates.clear();
        ProgramRoles roles = Roles();
        roles.ViewUpdate = [](gdi::Rect r) { updates.push_back(r); };
        SetProgramRoles(roles);
        // Zoom 1: a window pixel is a mil, canvas = mils.
        SetZoom(1.0f, kFalse);
        View().ScrollX = 1000;
        View().ScrollY = 2000;
    }
    void TearDown() override { ReleaseTestView(); }
    static std::vector<gdi::Rect> updates;
};
std::vector<gdi::Rect> RepaintTest::updates;

// A board of pads and traces across the whole window, so any scrolled strip has something on it.
void PlaceBusyBoard() {
    for (int32_t x = 950; x < 1400; x += 37) {
        const int32_t a = PlacePad(x, 1990, Layer::AllCopper, 20, 100);
        const int32_t b = PlacePad(x + 20, 2230, Layer::AllCopper, 20, 100);
        PlaceTrace(a, b, x % 2 ? Layer::TopCopper : Layer::BottomCopper, 10);
    }
    for (int32_t y = 1990; y < 2260; y += 41) PlaceRect(980, y, 1330, y + 6, Layer::Silkscreen);
}

TEST_F(RepaintTest, ADirtyRectangleRepaintsOnlyItsArea) {
    const int32_t pad = PlacePad(1100, 2100, Layer::TopCopper, 20);  // window 90..110
    FillWindow(kMarker);
    const Rect r = LayoutEntryAt(pad).RepaintRect;
    AddDirtyRect(r);
    RepaintDirtyRect();

    // Grown by one pixel, right and bottom copied inclusive: window columns r.left-1-1000 .. r.right+1-1000.
    const Rect drawn{r.left - 1 - 1000, r.top - 1 - 2000, r.right + 1 - 1000, r.bottom + 1 - 2000};
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            const bool inside = x >= drawn.left && x <= drawn.right && y >= drawn.top && y <= drawn.bottom;
            if (!inside) {
                ASSERT_EQ(WindowPixel(x, y), kMarker) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(WindowPixel(100, 100), test_colours::kTop);
    EXPECT_EQ(WindowPixel(drawn.left, drawn.top), test_colours::kBackground);
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
    EXPECT_EQ(View().LastDrawnRect, (gdi::Rect{1000, 2000, 1300, 2200}));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], (gdi::Rect{drawn.left, drawn.top, drawn.right + 1, drawn.bottom + 1}));
}

TEST_F(RepaintTest, ADirtyRectangleHalfOutsideTheWindowDrawsTheVisibleHalf) {
    PlacePad(1000, 2100, Layer::TopCopper, 40);  // straddles the left edge
    FillWindow(kMarker);
    AddDirtyRect({980, 2080, 1021, 2121});
    RepaintDirtyRect();
    EXPECT_EQ(WindowPixel(0, 100), test_colours::kTop);
    EXPECT_EQ(WindowPixel(23, 100), kMarker);  // grown to 1022, copied with it
    EXPECT_EQ(WindowPixel(22, 100), test_colours::kBackground);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].left, 0);
}

TEST_F(RepaintTest, ADirtyRectangleOffTheWindowDrawsNothing) {
    PlacePad(1000, 2000, Layer::TopCopper, 40);
    FillWindow(kMarker);
    AddDirtyRect({5000, 5000, 5010, 5010});
    RepaintDirtyRect();
    EXPECT_EQ(WindowPixels(), std::vector<gdi::Colour>(300 * 200, kMarker));
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
    EXPECT_EQ(View().LastDrawnRect, (gdi::Rect{1000, 2000, 1300, 2200}));
    // With the canvas origin on screen, an area off the window must not touch the origin's pixel
    // (the empty clip, copied with its right and bottom included, would cover it with background).
    PlacePad(0, 0, Layer::TopCopper, 20);
    View().ScrollX = -10;
    View().ScrollY = -10;
    RedrawView();
    ASSERT_EQ(WindowPixel(10, 10), test_colours::kTop);
    AddDirtyRect({5000, 5000, 5010, 5010});
    RepaintDirtyRect();
    EXPECT_EQ(WindowPixel(10, 10), test_colours::kTop);
}

TEST_F(RepaintTest, RedrawViewWaitsWhilePaintingIsSuppressed) {
    PlacePad(1100, 2100, Layer::TopCopper, 20);
    FillWindow(kMarker);
    AddDirtyRect({1090, 2090, 1111, 2111});
    View().PaintingSuppressed = kTrue;
    RedrawView();
    EXPECT_EQ(WindowPixel(100, 100), kMarker);
    EXPECT_EQ(DirtyRect(), (gdi::Rect{1090, 2090, 1111, 2111}));
    EXPECT_TRUE(updates.empty());
    // The accumulated area is still painted by RepaintDirtyRect.
    RepaintDirtyRect();
    EXPECT_EQ(WindowPixel(100, 100), test_colours::kTop);
    EXPECT_EQ(WindowPixel(5, 5), kMarker);

    View().PaintingSuppressed = kFalse;
    RedrawView();
    EXPECT_EQ(WindowPixel(5, 5), test_colours::kBackground);
    EXPECT_EQ(WindowPixel(299, 199), test_colours::kBackground);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1], (gdi::Rect{0, 0, 300, 200}));
}

TEST_F(RepaintTest, ScrollingMovesThePictureAndRedrawsOnlyTheUncoveredStrip) {
    PlaceBusyBoard();
    RedrawView();
    // A pixel no repaint would draw: if it moves with the scroll, the picture was moved, not redrawn.
    gdi::SetPixel(ViewWindowDC(), 150, 100, kMarker);
    View().ScrollX += 10;
    ScrollViewContents({});
    EXPECT_EQ(WindowPixel(140, 100), kMarker);
    EXPECT_NE(WindowPixel(150, 100), kMarker);
    EXPECT_EQ(View().LastDrawnRect, (gdi::Rect{1010, 2000, 1310, 2200}));
    ASSERT_EQ(updates.size(), 3u);  // the full redraw, the moved window, the strip
    EXPECT_EQ(updates[2], (gdi::Rect{289, 0, 300, 200}));

    // What is on screen equals a full repaint at the new offsets, marker aside.
    gdi::SetPixel(ViewWindowDC(), 140, 100, WindowPixel(141, 100));
    std::vector<gdi::Colour> scrolled = WindowPixels();
    RedrawView();
    scrolled[100 * 300 + 140] = WindowPixel(140, 100);
    EXPECT_EQ(scrolled, WindowPixels());
}

TEST_F(RepaintTest, AScrollInBothDirectionsRepaintsTwoStrips) {
    PlaceBusyBoard();
    struct Case {
        const char* name;
        int32_t dx;
        int32_t dy;
    };
    const Case cases[] = {{"right and down", 13, 7}, {"left and up", -9, -21}, {"left and down", -30, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedrawView();
        updates.clear();
        View().ScrollX += c.dx;
        View().ScrollY += c.dy;
        ScrollViewContents({});
        EXPECT_EQ(updates.size(), 3u);
        const std::vector<gdi::Colour> scrolled = WindowPixels();
        RedrawView();
        EXPECT_EQ(scrolled, WindowPixels());
    }
}

TEST_F(RepaintTest, LongScrollsAndResizedWindowsAreRedrawnWhole) {
    PlaceBusyBoard();
    struct Case {
        const char* name;
        int32_t dx;
        int32_t dy;
        bool resize;
    };
    const Case cases[] = {{"ViewWidth - 2 to the right", 298, 0, false},
                          {"ViewHeight - 2 up", 0, -198, false},
                          {"one pixel after a resize", 1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedrawView();
        if (c.resize) ArrangeViewWindows(0, 0, 321, 221 + 30);
        FillWindow(kMarker);
        updates.clear();
        View().ScrollX += c.dx;
        View().ScrollY += c.dy;
        ScrollViewContents({});
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0], (gdi::Rect{0, 0, View().ViewWidth, View().ViewHeight}));
        EXPECT_NE(WindowPixel(0, 0), kMarker);
        EXPECT_NE(WindowPixel(View().ViewWidth / 2, View().ViewHeight / 2), kMarker);
    }
    // No change of offsets: nothing at all.
    updates.clear();
    ScrollViewContents({});
    EXPECT_TRUE(updates.empty());
}

TEST_F(RepaintTest, RepaintsLeakNoDrawingObjects) {
    PlaceBusyBoard();
    RedrawView();  // the modules' cached pens and brushes exist from here on
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    RedrawView();
    AddDirtyRect({1100, 2050, 1200, 2150});
    RepaintDirtyRect();
    View().ScrollX += 5;
    ScrollViewContents({});
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.regions, before.regions);
}

}  // namespace
