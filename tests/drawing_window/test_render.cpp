// Rendering a small board: layer order, through-hole pads, the selected colour, holes, the mask views,
// filled planes with their clearances on screen and on paper, the board outline and the colours and
// drawing objects the renderer must give back.
#include <gtest/gtest.h>

#include "drawing_window/layer_colors.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "drawing_window/render.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/plane_colors.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"

namespace {

using namespace test_colours;

class RenderTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        SetZoom(1.0f, kFalse);  // window pixel = mil
        View().ScrollX = 0;
        View().ScrollY = 0;
        CreateMemoryDC({}, 300, 200, &dc_, &bitmap_);
    }
    void TearDown() override {
        DeleteMemoryDC(dc_, bitmap_);
        ReleaseTestView();
    }
    void Render(const DrawLayoutFlags& flags, int16_t printMode = kFalse) {
        gdi::PatBlt(dc_, 0, 0, 300, 200, gdi::Rop3::Whiteness);
        DrawLayout(dc_, printMode, {0, 0, 301, 201}, flags);
    }
    void RenderScreen() { Render(ScreenDrawLayoutFlags()); }
    gdi::Colour Pixel(int x, int y) { return gdi::GetPixel(dc_, x, y); }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// Two corners with a trace between them.
int32_t PlaceWire(Point a, Point b, int16_t layer, int32_t width) {
    return PlaceTrace(PlaceCorner(a.x, a.y, layer), PlaceCorner(b.x, b.y, layer), layer, width);
}

TEST_F(RenderTest, TopCopperLiesOverBottomCopperAndThroughHolePadsOverBoth) {
    PlaceWire({20, 100}, {280, 100}, Layer::BottomCopper, 10);
    PlaceWire({150, 20}, {150, 180}, Layer::TopCopper, 10);
    PlaceWire({40, 50}, {260, 50}, Layer::BottomCopper, 10);
    PlacePad(200, 50, Layer::AllCopper, 30, 0);

    RenderScreen();
    EXPECT_EQ(Pixel(100, 100), kBottom);
    EXPECT_EQ(Pixel(150, 60), kTop);
    EXPECT_EQ(Pixel(150, 100), kTop);  // crossing
    EXPECT_EQ(Pixel(200, 50), kTop);   // the top pass draws the pad over the bottom trace
    EXPECT_EQ(Pixel(5, 5), kBackground);

    // With only the bottom copper shown, the bottom pass draws the pad, in the bottom colour.
    LayerDisplay().Top = kFalse;
    ApplyLayerColors();
    RenderScreen();
    EXPECT_EQ(Pixel(150, 100), kBottom);
    EXPECT_EQ(Pixel(150, 60), kBackground);
    EXPECT_EQ(Pixel(200, 50), kBottom);
    EXPECT_EQ(Pixel(200, 35), kBottom);  // pad edge, off the trace

    LayerDisplay().Top = kTrue;
    LayerDisplay().Bottom = kFalse;
    ApplyLayerColors();
    RenderScreen();
    EXPECT_EQ(Pixel(100, 100), kBackground);
    EXPECT_EQ(Pixel(150, 100), kTop);
    EXPECT_EQ(Pixel(200, 50), kTop);
}

TEST_F(RenderTest, SelectedItemsAreDrawnOverTheirLayerInTheSelectedColour) {
    const int32_t first = PlaceRect(50, 50, 150, 150, Layer::TopCopper);
    PlaceRect(100, 100, 200, 180, Layer::TopCopper);
    PlaceWire({20, 120}, {280, 120}, Layer::BottomCopper, 10);
    AddEntryToSelection(first);
    RenderScreen();
    EXPECT_EQ(Pixel(120, 120), kSelected);  // the selected rectangle covers the later one
    EXPECT_EQ(Pixel(60, 60), kSelected);
    EXPECT_EQ(Pixel(180, 170), kTop);
    EXPECT_EQ(Pixel(250, 120), kBottom);
}

TEST_F(RenderTest, HolesShowOnlyWithACopperLayerAndTheSetting) {
    PlacePad(100, 100, Layer::AllCopper, 60, 350);  // 35-mil drill: hole disk of about 31 pixels
    RenderScreen();
    EXPECT_EQ(Pixel(100, 100), kBackground);
    EXPECT_EQ(Pixel(100, 125), kTop);  // copper ring
    Settings().ShowHoles = kFalse;
    RenderScreen();
    EXPECT_EQ(Pixel(100, 100), kTop);

    // The placement images pass holes but no copper layer: no holes.
    DrawLayoutFlags placement;
    placement.DrawSilkscreenWithPads = kTrue;
    placement.DrawHoles = kTrue;
    placement.DrawBackground = kTrue;
    Render(placement);
    EXPECT_EQ(Pixel(100, 100), kTop);
}

TEST_F(RenderTest, TheTopMaskViewShowsOpeningsOverDimmedCopper) {
    PlaceWire({20, 100}, {280, 100}, Layer::TopCopper, 10);
    PlacePad(150, 100, Layer::TopCopper, 20);
    PlaceRect(30, 20, 60, 40, Layer::TopMask);
    LayerDisplay().Top = kFalse;
    LayerDisplay().Bottom = kFalse;
    LayerDisplay().TopMask = kTrue;
    ApplyLayerColors();
    RenderScreen();
    EXPECT_EQ(Pixel(60, 100), GetTopCopperPlaneColor());
    EXPECT_EQ(Pixel(150, 100), kTop);
    EXPECT_EQ(Pixel(150, 112), kTop);  // the opening is 6 mils larger than the pad
    EXPECT_EQ(Pixel(150, 115), kBackground);
    EXPECT_NE(Pixel(45, 30), kBackground);  // the mask layer's own drawing
    // The mask view gives the screen colours back.
    EXPECT_EQ(TraceColors().Top, kTop);

    LayerDisplay().TopMask = kFalse;
    LayerDisplay().Top = kTrue;
    ApplyLayerColors();
    RenderScreen();
    EXPECT_EQ(Pixel(60, 100), kTop);
    EXPECT_EQ(Pixel(150, 112), kBackground);
    EXPECT_EQ(Pixel(45, 30), kBackground);
}

// A top plane over (50, 50)-(250, 150), a top trace across it at y = 100 (width 10, clearance 12 each
// side), a wide bottom trace under it at x = 150.
void PlaceBoardWithTopPlane() {
    PlacePlane({{50, 50}, {250, 50}, {250, 150}, {50, 150}}, Layer::TopCopper);
    PlaceWire({20, 100}, {280, 100}, Layer::TopCopper, 10);
    PlaceWire({150, 10}, {150, 190}, Layer::BottomCopper, 20);
}

TEST_F(RenderTest, TopPlaneClearancesShowTheBottomLayerOnScreenAndTheBackgroundOnPaper) {
    PlaceBoardWithTopPlane();
    RenderScreen();
    EXPECT_EQ(Pixel(100, 60), kTop);         // plane
    EXPECT_EQ(Pixel(150, 60), kTop);         // plane over the bottom trace
    EXPECT_EQ(Pixel(100, 100), kTop);        // top trace
    EXPECT_EQ(Pixel(100, 90), kBackground);  // clearance
    EXPECT_EQ(Pixel(150, 90), kBottom);      // clearance over the bottom trace
    EXPECT_EQ(Pixel(150, 170), kBottom);     // outside the plane

    DrawLayoutFlags print;
    print.DrawTopCopper = kTrue;
    print.DrawBottomCopper = kTrue;
    print.DrawHoles = kTrue;
    print.DrawPlanes = kTrue;
    Render(print, kTrue);
    EXPECT_EQ(Pixel(100, 60), kTop);
    EXPECT_EQ(Pixel(100, 100), kTop);
    EXPECT_EQ(Pixel(150, 90), kBackground);  // cut in the background colour
    EXPECT_EQ(Pixel(150, 170), kBottom);     // only inside the plane outline
    EXPECT_EQ(Pixel(30, 88), 0xFFFFFFu);     // no background fill on paper, and no cut outside
}

TEST_F(RenderTest, PlanesFollowTheirFlags) {
    PlaceBoardWithTopPlane();
    // A pure black plane colour still shows when composed off-screen.
    Settings().RgbTopLayer = 0;
    Settings().RgbBackground = gdi::Rgb(0, 0, 90);
    ApplyLayerColors();
    RenderScreen();
    EXPECT_EQ(Pixel(100, 60), gdi::Rgb(16, 16, 16));

    Settings().RgbTopLayer = kTop;
    Settings().RgbBackground = kBackground;
    ApplyLayerColors();
    LayerDisplay().HidePlanes = kTrue;
    RenderScreen();
    EXPECT_EQ(Pixel(100, 60), kBackground);
    EXPECT_EQ(Pixel(150, 90), kBottom);

    // Without the bottom layer the top planes are drawn straight, clearances in the background.
    LayerDisplay().HidePlanes = kFalse;
    LayerDisplay().Bottom = kFalse;
    RenderScreen();
    EXPECT_EQ(Pixel(100, 60), kTop);
    EXPECT_EQ(Pixel(150, 90), kBackground);
}

TEST_F(RenderTest, TheBoardOutlineIsDrawnWithEveryLayerOff) {
    PlaceOutline({{20, 20}, {280, 20}, {280, 180}, {20, 180}});
    Render(DrawLayoutFlags{});
    EXPECT_EQ(Pixel(150, 20), kEdge);
    EXPECT_EQ(Pixel(280, 100), kEdge);
    EXPECT_EQ(Pixel(150, 100), 0xFFFFFFu);
}

TEST_F(RenderTest, PlaneConnectionMarksNeedFourLayers) {
    const int32_t pad = PlacePad(150, 100, Layer::AllCopper, 80, 0);
    PadRecordAt(LayoutEntryAt(pad).RecordIndex).PlaneConnections = 1;  // power, solid
    RenderScreen();
    const gdi::Colour twoLayers = Pixel(150, 100);
    Board().CopperLayers = 4;
    RenderScreen();
    std::vector<gdi::Colour> row;
    bool changed = false;
    for (int x = 120; x <= 180; ++x) changed = changed || Pixel(x, 100) != kTop;
    EXPECT_TRUE(changed);
    EXPECT_EQ(twoLayers, kTop);
}

TEST_F(RenderTest, RenderingLeaksNoObjectsAndKeepsNoneSelected) {
    PlaceBoardWithTopPlane();
    PlacePad(60, 60, Layer::AllCopper, 40, 200);
    LayerDisplay().BottomMask = kTrue;
    LayerDisplay().TopMask = kTrue;
    RenderScreen();
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    RenderScreen();
    ApplyLayerColors();  // remakes every cached brush: none may still be selected
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.regions, before.regions);
}

}  // namespace
