// A whole small board repainted through the drawing window and compared pixel for pixel with a
// committed picture, tests/data/drawing_window_board.png. After an intended change of the drawing,
// regenerate the picture with
//     UPDATE_EXPECTED_PNG=1 build/tests/drawing_window_tests --gtest_filter='ExpectedRender.*'
// look at it, and commit it with the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"

namespace {

const std::string kExpected = std::string(TEST_DATA_DIR) + "/drawing_window_board.png";

int32_t PlaceWire(Point a, Point b, int16_t layer, int32_t width) {
    return PlaceTrace(PlaceCorner(a.x, a.y, layer), PlaceCorner(b.x, b.y, layer), layer, width);
}

// A 1400 by 900 mil board with every kind of item the screen shows.
void PlaceSampleBoard() {
    PlaceOutline({{0, 0}, {1400, 0}, {1400, 900}, {0, 900}});
    PlacePlane({{700, 100}, {1300, 100}, {1300, 800}, {700, 800}}, Layer::TopCopper);
    PlacePlane({{1000, 550}, {1200, 550}, {1200, 700}, {1000, 700}}, Layer::TopCopper, 2);  // keep-out
    const int32_t u1a = PlacePad(200, 200, Layer::AllCopper, 70, 350);
    const int32_t u1b = PlacePad(200, 400, Layer::AllCopper, 70, 350, 3);
    PadRecordAt(LayoutEntryAt(u1b).RecordIndex).PlaneConnections = PlaneConnection::TopThermal;
    const int32_t smt = PlacePad(500, 300, Layer::TopCopper, 60);
    const int32_t bottomSmt = PlacePad(500, 600, Layer::BottomCopper, 60);
    const int32_t via = PlacePad(900, 300, Layer::AllCopper, 40, 200, 1);
    PlaceTrace(u1a, smt, Layer::TopCopper, 20);
    PlaceTrace(smt, via, Layer::TopCopper, 25);
    PlaceTrace(via, bottomSmt, Layer::BottomCopper, 30);
    const int32_t bend = PlaceCorner(1100, 450, Layer::TopCopper);
    PlaceTrace(via, bend, Layer::TopCopper, 15);
    PlaceTrace(bend, PlacePad(1200, 450, Layer::AllCopper, 60, 300), Layer::TopCopper, 15);
    PlaceWire({100, 750}, {650, 750}, Layer::BottomCopper, 40);

    TextRecord text;
    text.Text = "TM-1";
    text.Layer = Layer::Silkscreen;
    text.Height = 80;
    text.X = 100;
    text.Y = 820;
    AddTestRow(ItemKind::Text, AddText(text));
    PlaceRect(1250, 820, 1350, 870, Layer::Silkscreen);
    const int32_t thermal = PlacePad(800, 700, Layer::AllCopper, 70, 350);
    PadRecordAt(LayoutEntryAt(thermal).RecordIndex).PlaneConnections = PlaneConnection::TopThermal;
    LineRecord line;
    line.X1 = 350;
    line.Y1 = 100;
    line.X2 = 650;
    line.Y2 = 150;
    line.Width = 10;
    line.Layer = Layer::Silkscreen;
    AddTestRow(ItemKind::Line, AddLine(line));
    ArcRecord arc;
    arc.Type = ArcType::Arc180;
    arc.X = 500;
    arc.Y = 450;
    arc.Radius = 80;
    arc.Width = 10;
    arc.Layer = Layer::Silkscreen;
    AddTestRow(ItemKind::Arc, AddArc(arc));
    const int32_t component = PlaceComponent({u1a, u1b}, "U1");
    GroupRecord& group = GroupRecordAt(LayoutEntryAt(component).RecordIndex);
    group.LabelShown = kTrue;
    group.LabelX = 120;
    group.LabelY = 30;
    AddEntryToSelection(smt);
    Board().UserOrigin = {100, 100};
}

TEST(ExpectedRender, ASampleBoardLooksAsCommitted) {
    ResetTestView();
    Settings().ShowGrid = kTrue;
    Settings().GridSpacing = 100;
    ArrangeViewWindows(0, 0, 341, 241);  // a window of 320 by 220
    PlaceSampleBoard();
    ZoomToFitLayout(kTrue);
    const gdi::HBITMAP actual = ViewWindowBitmap();

    if (std::getenv("UPDATE_EXPECTED_PNG") != nullptr) {
        ASSERT_TRUE(gdi::SaveBitmapToPng(actual, kExpected.c_str()));
        GTEST_SKIP() << "wrote " << kExpected;
    }
    const gdi::HBITMAP expected = gdi::LoadBitmapFromPng(kExpected.c_str());
    ASSERT_TRUE(expected) << "missing " << kExpected << "; see the top of this file";
    gdi::HDC expectedDc = gdi::CreateCompatibleDC({});
    gdi::SelectObject(expectedDc, expected);
    ASSERT_EQ(gdi::BitmapWidth(expected), 320);
    ASSERT_EQ(gdi::BitmapHeight(expected), 220);
    int differing = 0;
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (gdi::GetPixel(expectedDc, x, y) != WindowPixel(x, y) && differing++ < 10) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << gdi::GetPixel(expectedDc, x, y)
                              << ", drawn " << WindowPixel(x, y);
            }
        }
    }
    EXPECT_EQ(differing, 0);
    gdi::DeleteDC(expectedDc);
    gdi::DeleteObject(expected);
    ReleaseTestView();
}

// The surfaces a repaint draws through keep their pixels from one repaint to the next and are not
// cleared first: whatever an earlier user left in them must not show. A triangular top plane beside the
// board's square one leaves parts of the planes' rectangle outside every plane; the plane surfaces reach
// from the window's origin to the planes' rectangle within the clip, so the ones filled with a marker
// here are the ones the repaints reuse.
TEST(ExpectedRender, LeftoverPixelsOfTheKeptSurfacesNeverShow) {
    ResetTestView();
    ArrangeViewWindows(0, 0, 341, 241);  // a window of 320 by 220
    PlaceSampleBoard();
    const int32_t triangle = PlacePlane({{100, 100}, {600, 120}, {120, 500}}, Layer::TopCopper);
    ClearSelection();
    ZoomToFitLayout(kTrue);
    const std::vector<gdi::Colour> clean = WindowPixels();
    const ViewTransform& v = View();
    Rect planes;
    for (int32_t i = 1; i <= triangle; ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind == ItemKind::Plane && PlaneRecordAt(e.RecordIndex).Kind == PlaneKind::Filled &&
            PlaneRecordAt(e.RecordIndex).Layer == Layer::TopCopper) {
            planes = UnionRects(planes, e.RepaintRect);
        }
    }
    const Rect area = IntersectRects({v.ScrollX, v.ScrollY, v.ScrollX + 321, v.ScrollY + 221}, planes);
    ASSERT_FALSE(IsRectEmpty(area));
    const int32_t planesWidth = area.right - v.ScrollX + 1;
    const int32_t planesHeight = area.bottom - v.ScrollY + 1;
    const gdi::Colour marker = gdi::Rgb(37, 201, 99);
    const struct {
        KeptSurface surface;
        int32_t width, height;
    } kept[] = {{KeptSurface::OffScreen, 320, 220},
                {KeptSurface::Planes, planesWidth, planesHeight},
                {KeptSurface::PlanesMask, planesWidth, planesHeight}};
    auto spoil = [&] {
        for (const auto& k : kept) {
            gdi::HDC dc = CreateKeptMemoryDC(k.surface, ViewWindowDC(), k.width, k.height);
            gdi::HBRUSH brush = gdi::CreateSolidBrush(marker);
            gdi::FillRect(dc, {0, 0, k.width, k.height}, brush);
            gdi::DeleteObject(brush);
            gdi::DeleteDC(dc);
            // Handed out again as it was left.
            dc = CreateKeptMemoryDC(k.surface, ViewWindowDC(), k.width, k.height);
            EXPECT_NE(gdi::GetPixel(dc, k.width - 1, k.height - 1), gdi::Rgb(0, 0, 0));
            gdi::DeleteDC(dc);
        }
    };
    spoil();
    RedrawView();
    EXPECT_TRUE(WindowPixels() == clean) << "a full repaint shows leftover pixels";
    spoil();
    AddDirtyRect({v.ScrollX + 40, v.ScrollY + 30, v.ScrollX + 250, v.ScrollY + 180});
    RepaintDirtyRect();
    EXPECT_TRUE(WindowPixels() == clean) << "a repaint of an area shows leftover pixels";
    ReleaseTestView();
}

}  // namespace
