// The grid dots and the dotted axes through the user origin.
#include <gtest/gtest.h>

#include "drawing_window/grid.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"

namespace {

class GridTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        Settings().ShowGrid = kTrue;
        Settings().GridSpacing = 100;
        View().ScrollX = 0;
        View().ScrollY = 0;
        CreateMemoryDC({}, 300, 200, &dc_, &bitmap_);
    }
    void TearDown() override {
        DeleteMemoryDC(dc_, bitmap_);
        ReleaseTestView();
    }
    // Grid-coloured pixels after drawing the grid over a black window.
    int CountDots(float zoom) {
        View().Zoom = zoom;
        gdi::PatBlt(dc_, 0, 0, 300, 200, gdi::Rop3::Blackness);
        DrawGrid(dc_, {View().ScrollX, View().ScrollY, View().ScrollX + 301, View().ScrollY + 201});
        int n = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) n += gdi::GetPixel(dc_, x, y) == test_colours::kGrid;
        }
        return n;
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

TEST_F(GridTest, DotsNeedTwelvePixelsOfSpacing) {
    EXPECT_EQ(CountDots(0.1f), 0);    // 10 pixels
    EXPECT_EQ(CountDots(0.12f), 0);   // 11.9999997 pixels in single precision
    EXPECT_GT(CountDots(0.125f), 0);  // 12.5 pixels
    // At zoom 1 a dot every 100 pixels: (0, 0), (100, 0), (200, 0), (0, 100) ...
    EXPECT_GT(CountDots(1.0f), 0);
    EXPECT_EQ(gdi::GetPixel(dc_, 100, 100), test_colours::kGrid);
    EXPECT_EQ(gdi::GetPixel(dc_, 150, 100), 0u);
    Settings().ShowGrid = kFalse;
    EXPECT_EQ(CountDots(1.0f), 0);
}

TEST_F(GridTest, TheOriginAxesShowAtEveryZoom) {
    Board().UserOrigin = {1000, 500};
    const int dots = CountDots(0.1f);  // too fine for grid dots: only the two axes
    EXPECT_GT(dots, 20);
    EXPECT_EQ(gdi::GetPixel(dc_, 100, 50), test_colours::kGrid);  // on both axes
    // Every axis dot (two pixels square) lies on the row y = 50 or the column x = 100.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (gdi::GetPixel(dc_, x, y) == test_colours::kGrid) {
                ASSERT_TRUE(x == 100 || x == 101 || y == 50 || y == 51) << x << "," << y;
            }
        }
    }
    Board().UserOrigin = {0, 0};
    EXPECT_EQ(CountDots(0.1f), 0);
    Board().UserOrigin = {1000, 500};
    Settings().ShowGrid = kFalse;
    EXPECT_EQ(CountDots(0.1f), 0);
    Settings().ShowGrid = kTrue;
    Settings().GridSpacing = 0;  // a damaged setting draws nothing rather than dividing by zero
    EXPECT_EQ(CountDots(1.0f), 0);
}

}  // namespace
