// The view transform: zoom limits and history, fitting, zoom about a point and about the pointer,
// scroll bar ranges, values and the scroll offsets they give, and the window layout.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_window/view.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"

namespace {

// Each test starts from a freshly reset view at zoom 0.1 with no earlier zoom recorded, and the
// view is released again after every test.
class ViewTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        // As the start-up routine leaves the view: zoom 0.1 and no previous zoom.
        SetZoom(0.1f, kFalse);
        // Zeroing PreviousZoom leaves ZoomToPrevious nothing to return to, which the history test
        // needs for its first, refused call.
        View().PreviousZoom = 0;
    }
    void TearDown() override { ReleaseTestView(); }
};

// The canvas pixel at the window's centre.
double CentreX() {
    // Scroll offset plus half the window, in canvas pixels; dividing by Zoom turns it into mils,
    // as the fit tests do.
    return View().ScrollX + View().ViewWidth / 2.0;
}
double CentreY() {
    return View().ScrollY + View().ViewHeight / 2.0;
}

// Every field is first set away from its default, so each expectation shows that InitView wrote it
// rather than found it; the 18000-mil canvas at zoom 0.15 is the 2700 canvas pixels used below.
TEST_F(ViewTest, InitViewSetsTheDefaultsOfARun) {
    View().Zoom = 3;
    View().ScrollX = 77;
    LayerDisplay().Top = kFalse;
    LayerDisplay().InnerPower = kTrue;
    AddDirtyRect({1, 2, 3, 4});
    View().LastDrawnRect = {1, 2, 3, 4};
    InitView(gdi::Rgb(1, 2, 3));
    EXPECT_FLOAT_EQ(View().Zoom, 0.15f);
    EXPECT_EQ(View().ScrollX, 0);
    EXPECT_EQ(View().ViewWidth, 300);
    EXPECT_EQ(View().ViewHeight, 200);
    EXPECT_EQ(View().CanvasWidthMils, 18000);
    EXPECT_EQ(ViewWnd().BackColor, gdi::Rgb(1, 2, 3));
    EXPECT_EQ(LayerDisplay().Top, kTrue);
    EXPECT_EQ(LayerDisplay().Bottom, kTrue);
    EXPECT_EQ(LayerDisplay().Silkscreen, kTrue);
    EXPECT_EQ(LayerDisplay().Corners, kTrue);
    EXPECT_EQ(LayerDisplay().InnerPower, kFalse);
    EXPECT_EQ(LayerDisplay().HidePlanes, kFalse);
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
    EXPECT_EQ(View().LastDrawnRect, (gdi::Rect{}));
}

// Worked case at zoom 0.15: the scale is 21500 / 2700 ≈ 7.963 units per pixel, a 300-pixel page is
// 2388.9, rounded to 2389, and a fifteenth of that is 159. At zoom 0.01 the page would be about
// 35833 and is held to 32000, the bar's Max, whose fifteenth gives 2133.
TEST_F(ViewTest, ScrollBarRangesFollowTheZoomAndTheWindow) {
    struct Case {
        const char* name;
        float zoom;
        int32_t large;
        int32_t small;
    };
    // 21500 units over the canvas; a page is one window width (300), a step a fifteenth of it.
    const Case cases[] = {
        {"zoom 0.15: 2700 canvas pixels", 0.15f, 2389, 159},
        {"zoom 1: 18000 canvas pixels", 1.0f, 358, 24},
        {"zoom 0.01: 180 canvas pixels", 0.01f, 32000, 2133},
        {"zoom 9: a page of under one unit still gives one", 9.9f, 36, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetZoom(c.zoom, kFalse);
        // HScrollScale is bar units per canvas pixel, so it grows as a smaller zoom shrinks the
        // canvas.
        EXPECT_FLOAT_EQ(View().HScrollScale, static_cast<float>(21500.0 / View().CanvasWidthPixels));
        EXPECT_EQ(HScrollbar().LargeChange, c.large);
        EXPECT_EQ(HScrollbar().SmallChange, c.small);
        EXPECT_EQ(HScrollbar().Min, -11000);
        EXPECT_EQ(HScrollbar().Max, 32000);
    }
    // A window so small that a page is under one bar unit still steps by 1.
    ArrangeViewWindows(0, 0, 22, 22);
    // The 22-wide window loses 21 pixels to the frame, as 621 gives 600 in the layout test, so the
    // view is 1 pixel wide; at zoom 9.9 that page is about 0.12 units and is raised to 1.
    SetZoom(9.9f, kFalse);
    EXPECT_EQ(HScrollbar().LargeChange, 1);
    EXPECT_EQ(HScrollbar().SmallChange, 1);
}

// The upper limit is 10: 6.7 × 1.5 = 10.05 is refused while 6.6 × 1.5 = 9.9 is taken. At the
// bottom, 0.015 / 1.5 lands exactly on 0.01 and is still refused, so the test pins the boundary
// itself.
TEST_F(ViewTest, ZoomStepsAreRefusedAtTheLimitsAndChangeNothing) {
    SetZoom(6.7f, kFalse);
    SetHorizontalScrollPosition(5000);
    // Captured so the refused step can be shown to leave the bar where it was, not only the zoom.
    const int32_t value = HScrollbar().Value;
    EXPECT_EQ(ZoomInByFactor(1.5f, kFalse), kFalse);  // 10.05
    EXPECT_FLOAT_EQ(View().Zoom, 6.7f);
    EXPECT_EQ(HScrollbar().Value, value);

    SetZoom(6.6f, kFalse);
    EXPECT_EQ(ZoomInByFactor(1.5f, kFalse), kTrue);
    EXPECT_FLOAT_EQ(View().Zoom, 6.6f * 1.5f);

    SetZoom(0.015f, kFalse);
    EXPECT_EQ(0.015f / 1.5f, 0.01f);  // exactly the limit in single precision
    EXPECT_EQ(ZoomOutByFactor(1.5f, kFalse), kFalse);
    EXPECT_FLOAT_EQ(View().Zoom, 0.015f);
    SetZoom(0.1f, kFalse);
    EXPECT_EQ(ZoomOutByFactor(1.5f, kFalse), kTrue);
    EXPECT_FLOAT_EQ(View().Zoom, 0.1f / 1.5f);
}

// 10750 is half of the 21500 units across the canvas, so the window centre sits at the canvas
// middle; because zooming keeps the bar values, the centre stays at the same fraction of the
// larger canvas. A vertical value of 0 keeps the centre on the canvas top edge.
TEST_F(ViewTest, ZoomKeepsTheBarValuesAndSoTheCanvasFractionAtTheCentre) {
    SetHorizontalScrollPosition(10750);  // the canvas middle
    SetVerticalScrollPosition(0);
    ZoomInByFactor(1.5f, kFalse);
    EXPECT_EQ(HScrollbar().Value, 10750);
    EXPECT_NEAR(CentreX() / View().CanvasWidthPixels, 0.5, 0.002);
    EXPECT_NEAR(CentreY(), 0, 1);
}

TEST_F(ViewTest, ZoomToPreviousSwapsBetweenTheLastTwoViews) {
    // Refused because SetUp zeroed PreviousZoom; only the ZoomToPoint below gives ZoomToPrevious a
    // view to return to.
    EXPECT_EQ(ZoomToPrevious(), kFalse);  // no user zoom yet
    EXPECT_FLOAT_EQ(View().Zoom, 0.1f);

    SetHorizontalScrollPosition(4000);
    SetVerticalScrollPosition(-2000);
    ZoomToPoint(0.5f, {3000, 4000}, kFalse);
    const int32_t h = HScrollbar().Value;
    const int32_t v = VScrollbar().Value;
    EXPECT_NE(h, 4000);

    // Each call restores both the zoom and the bar values of the other view, so two calls in a row
    // swap there and back.
    EXPECT_EQ(ZoomToPrevious(), kTrue);
    EXPECT_FLOAT_EQ(View().Zoom, 0.1f);
    EXPECT_EQ(HScrollbar().Value, 4000);
    EXPECT_EQ(VScrollbar().Value, -2000);

    EXPECT_EQ(ZoomToPrevious(), kTrue);
    EXPECT_FLOAT_EQ(View().Zoom, 0.5f);
    EXPECT_EQ(HScrollbar().Value, h);
    EXPECT_EQ(VScrollbar().Value, v);
}

TEST_F(ViewTest, ZoomToPointCentresThePointOrClampsTheBars) {
    // At zoom 0.5 the mil point (3000, 4000) is canvas pixel (1500, 2000), which lands at the
    // window centre; the suppress flag must be clear again afterwards.
    ZoomToPoint(0.5f, {3000, 4000}, kFalse);
    EXPECT_NEAR(CentreX(), 1500, 1);
    EXPECT_NEAR(CentreY(), 2000, 1);
    EXPECT_EQ(View().SuppressScrollEvents, kFalse);

    // Far beyond the canvas the bar stops at its end and the point does not reach the centre.
    ZoomToPoint(1.0f, {100000000, -100000000}, kFalse);
    // The huge x pushes the horizontal bar to its Max and the huge negative y pushes the vertical
    // bar to its Min.
    EXPECT_EQ(HScrollbar().Value, 32000);
    EXPECT_EQ(VScrollbar().Value, -11000);
}

TEST_F(ViewTest, ZoomToFitLayout) {
    // An empty layout has an inverted box and changes nothing.
    ZoomToFitLayout(kFalse);
    // The empty layout leaves the zoom at 0.1 and PreviousZoom at 0, so the refused fit is not
    // recorded as a view to return to.
    EXPECT_FLOAT_EQ(View().Zoom, 0.1f);
    EXPECT_FLOAT_EQ(View().PreviousZoom, 0);

    // 10 by 10 mils in 300 by 200 would be 17.4 pixels per mil: held to 10.
    const int32_t pad = PlacePad(5000, 6000, Layer::TopCopper, 10);
    // A 10-mil pad gives a 10 by 10 box; 200 / (10 × 1.15) ≈ 17.4 is the tighter axis and exceeds
    // the top limit, so the zoom is held to 10 and the pad centre lands in the window centre.
    ZoomToFitLayout(kFalse);
    EXPECT_FLOAT_EQ(View().Zoom, 10.0f);
    EXPECT_NEAR(CentreX() / View().Zoom, 5000, 1);
    EXPECT_NEAR(CentreY() / View().Zoom, 6000, 1);
    (void)pad;

    // 2000 by 1000 mils: the width is the tighter axis, with 15 percent to spare.
    ResetTestView();
    // Reset first so only these two pads form the box: half of each 10-mil pad widens it to (-5,
    // -5) to (2005, 1005).
    PlacePad(0, 0, Layer::TopCopper, 10);
    PlacePad(2000, 1000, Layer::TopCopper, 10);
    ZoomToFitLayout(kFalse);
    const Rect expected{-5, -5, 2005, 1005};
    // Width: 300 / (2010 × 1.15) ≈ 0.130 against height 200 / (1010 × 1.15) ≈ 0.172, so the
    // smaller width ratio becomes the zoom.
    const float zoom = 300.0f / (static_cast<float>(expected.right - expected.left) * 1.15f);
    EXPECT_FLOAT_EQ(View().Zoom, zoom);
    EXPECT_NEAR(CentreX() / View().Zoom, 1000, 2);
    EXPECT_NEAR(CentreY() / View().Zoom, 500, 2);
}

TEST_F(ViewTest, FittingAHugeLayoutKeepsTheScrollArithmeticFinite) {
    // A fitted zoom far under the menu's limit leaves a canvas of no whole pixel.
    PlacePad(-90000000, -90000000, Layer::TopCopper, 10);
    PlacePad(90000000, 90000000, Layer::TopCopper, 10);
    // The box is about 180000010 mils wide, so the fit is about 300 / (180000010 × 1.15) ≈ 1.45e-6
    // and the 18000-mil canvas spans about 0.026 canvas pixels; the checks cover the scale, the
    // bar value and the page staying finite and in range.
    ZoomToFitLayout(kFalse);
    EXPECT_GT(View().Zoom, 0.0f);
    EXPECT_LT(View().Zoom, 0.0001f);
    EXPECT_TRUE(std::isfinite(View().HScrollScale));
    EXPECT_GE(HScrollbar().Value, -11000);
    EXPECT_LE(HScrollbar().Value, 32000);
    EXPECT_GE(HScrollbar().LargeChange, 1);
}

TEST_F(ViewTest, ZoomAboutThePointerKeepsTheMilPointUnderIt) {
    // Static so the capture-free lambda below can read it; each case writes the pointer position
    // before zooming.
    static gdi::Point pointer;
    ProgramRoles roles = Roles();
    roles.CursorPosition = []() { return pointer; };
    SetProgramRoles(roles);
    // Start at zoom 0.2 with (4000, 3000) mils centred; the cases run in order, so the zoom goes
    // 0.2, 0.3, 0.45, then back to 0.3 and 0.2.
    ZoomToPoint(0.2f, {4000, 3000}, kFalse);
    struct Case {
        const char* name;
        gdi::Point at;
        bool in;
    };
    const Case cases[] = {{"in at the top left", {20, 30}, true},
                          {"in at the bottom right", {280, 190}, true},
                          {"out at the top left", {20, 30}, false},
                          {"out near the centre", {170, 90}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointer = c.at;
        // The mil point under the pointer before the zoom: window point plus scroll, over the
        // zoom.
        const double mx = (c.at.x + View().ScrollX) / static_cast<double>(View().Zoom);
        const double my = (c.at.y + View().ScrollY) / static_cast<double>(View().Zoom);
        ASSERT_EQ(c.in ? ZoomInByFactor(1.5f, kTrue) : ZoomOutByFactor(1.5f, kTrue), kTrue);
        // Up to rounding: a bar unit is several canvas pixels at this zoom.
        const double slack = 1.5 / View().HScrollScale + 1;
        // After the zoom the same mil point maps back to the pointer's window position, within 1.5
        // bar units in canvas pixels plus one.
        EXPECT_NEAR(mx * View().Zoom - View().ScrollX, c.at.x, slack);
        EXPECT_NEAR(my * View().Zoom - View().ScrollY, c.at.y, slack);
    }
}

TEST_F(ViewTest, ArrangeViewWindowsLaysOutTheWindowAndKeepsTheCentre) {
    ZoomToPoint(0.3f, {2000, 1000}, kFalse);
    const int32_t h = HScrollbar().Value;
    const double cx = CentreX();
    const double cy = CentreY();
    // The outer box at (10, 40), 621 by 421, gives a view at (12, 42), 600 by 400; the horizontal
    // bar sits under it at top 42 + 400 = 442, 18 high, and the vertical bar to its right at 12 +
    // 600 = 612.
    ArrangeViewWindows(10, 40, 621, 421);
    EXPECT_EQ(View().ViewLeft, 12);
    EXPECT_EQ(View().ViewTop, 42);
    EXPECT_EQ(View().ViewWidth, 600);
    EXPECT_EQ(View().ViewHeight, 400);
    EXPECT_EQ(ViewWnd().Left, 12);
    EXPECT_EQ(ViewWnd().Width, 600);
    EXPECT_EQ(HScrollbar().Left, 12);
    EXPECT_EQ(HScrollbar().Top, 442);
    EXPECT_EQ(HScrollbar().Width, 600);
    EXPECT_EQ(HScrollbar().Height, 18);
    EXPECT_EQ(VScrollbar().Left, 612);
    EXPECT_EQ(VScrollbar().Top, 42);
    EXPECT_EQ(VScrollbar().Height, 400);
    // The bar value is kept, so the centre's canvas pixel moves by under one pixel.
    EXPECT_EQ(HScrollbar().Value, h);
    EXPECT_NEAR(CentreX(), cx, 1);
    EXPECT_NEAR(CentreY(), cy, 1);
}

TEST_F(ViewTest, ScrollBarValuesGiveTheScrollOffsetsAndAreClamped) {
    SetZoom(0.15f, kFalse);  // 2700 canvas pixels
    SetHorizontalScrollPosition(10750);
    // ScrollX is the bar value over the scale, less half the view: at zoom 0.15, 10750 / 7.963 ≈
    // 1350, less 150 gives 1200.
    EXPECT_EQ(View().ScrollX, RoundHalfEven(static_cast<double>(10750.0f / View().HScrollScale) - 150));
    SetHorizontalScrollPosition(50000);
    // Values past the range are held to Max 32000 and Min -11000, and the offset comes from the
    // held value, with 100 being half the 200-pixel height.
    EXPECT_EQ(HScrollbar().Value, 32000);
    SetVerticalScrollPosition(-50000);
    EXPECT_EQ(VScrollbar().Value, -11000);
    EXPECT_EQ(View().ScrollY, RoundHalfEven(static_cast<double>(-11000.0f / View().VScrollScale) - 100));
    // The user's bar: same rule.
    HorizontalScrollbarMoved(0);
    // A bar value of 0 puts canvas pixel 0 at the centre, so ScrollX is 0 - 150.
    EXPECT_EQ(View().ScrollX, -150);
}

TEST_F(ViewTest, BarChangesScrollThePictureUnlessSuppressed) {
    // Static so the capture-free role lambda can count redraws; reset because the static survives
    // between tests.
    static int redraws = 0;
    redraws = 0;
    ProgramRoles roles = Roles();
    roles.RedrawView = []() { ++redraws; };
    SetProgramRoles(roles);
    View().LastDrawnRect = {View().ScrollX, View().ScrollY, View().ScrollX + 300, View().ScrollY + 200};
    View().SuppressScrollEvents = kTrue;
    SetHorizontalScrollPosition(20000);
    // With events suppressed the bar moves but nothing redraws.
    EXPECT_EQ(redraws, 0);
    View().SuppressScrollEvents = kFalse;
    SetHorizontalScrollPosition(-5000);  // a long way: redrawn whole
    EXPECT_EQ(redraws, 1);
    // Setting the value the bar already holds raises no change event, so the count stays at 1.
    SetHorizontalScrollPosition(-5000);  // no change, no event
    EXPECT_EQ(redraws, 1);
}

TEST_F(ViewTest, RescaleAndWindowToMils) {
    static int scales = 0;
    scales = 0;
    ProgramRoles roles = Roles();
    roles.ScaleItemsInLayout = []() { ++scales; };
    SetProgramRoles(roles);
    SetZoom(0.5f, kFalse);
    // SetZoom calls the ScaleItemsInLayout role once.
    EXPECT_EQ(scales, 1);

    View().ScrollX = 100;
    View().ScrollY = -50;
    Settings().SnapToGrid = kFalse;
    // Window (11, 20) plus scroll (100, -50) is canvas (111, -30); over zoom 0.5 that is (222,
    // -60) mils, and MilsToWindow reverses it exactly.
    EXPECT_EQ(WindowToMils({11, 20}), (Point{222, -60}));
    EXPECT_EQ(MilsToWindow({222, -60}), (Point{11, 20}));
    Settings().SnapToGrid = kTrue;
    Settings().SnapSpacing = 25;
    // With a 25-mil grid, 222 snaps to 225 and -60 to -50.
    EXPECT_EQ(WindowToMils({11, 20}), (Point{225, -50}));
}

}  // namespace
