// Arc records: slot reuse, the bounds and screen rectangles of every type in every orientation, the
// start and end points, which part of the circle each type draws, the pen widths of the stroke and of
// the plane clearance, and the borrowed colours.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// Exercises the arc record store, its geometry helpers and its drawing. Before each test the
// fixture resets the view transform, editor settings, board settings, arc store and trace-width
// table. It then installs distinct trace, legacy-silk and selection colours, so a sampled pixel
// shows which colour path the drawing took. Geometry tests add arcs centred at (1000, 1000) mils
// and compare rectangles and points with hand-worked values. Drawing tests render into an
// off-screen bitmap and probe pixels. Every case adds a fresh record, so the store only grows
// within a test until SetUp's InitArcs empties it.
constexpr gdi::Colour kTraceTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kTraceBottom = gdi::Rgb(0, 200, 0);
constexpr gdi::Colour kLegacySilk = gdi::Rgb(200, 200, 0);
constexpr gdi::Colour kSettingsSelected = gdi::Rgb(0, 0, 200);
constexpr gdi::Colour kCut = gdi::Rgb(90, 90, 90);
constexpr gdi::Colour kBlack = 0;

class Arcs : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Board() = BoardSettings{};
        // Set after ResetEditorSettings so the reset cannot replace it; the colour test expects
        // exactly this value for selected arcs.
        Settings().RgbSelected = kSettingsSelected;
        InitArcs();
        InitTraceWidthTable();
        SetTraceColors(kTraceTop, kTraceBottom, gdi::Rgb(9, 9, 9));
        SetLegacyComponentColors(kLegacySilk, gdi::Rgb(9, 9, 9));
    }
    // Releases the DC and bitmap that MakeCanvas made, and reinitialises the trace-width table so
    // no widths carry into the next test.
    void TearDown() override {
        if (dc_) {
            gdi::DeleteDC(dc_);
            gdi::DeleteObject(bitmap_);
        }
        InitTraceWidthTable();
    }
    void MakeCanvas(int width, int height) {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, width, height);
        gdi::SelectObject(dc_, bitmap_);
    }
    // The Blackness raster operation fills with 0, the value that kBlack and AllBlackNear compare
    // against.
    void Clear(int width, int height) {
        gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Black));
        gdi::PatBlt(dc_, 0, 0, width, height, gdi::Rop3::Blackness);
    }
    // Scans a square of side 2 * reach + 1 round (x, y), 25 pixels for reach 2, so a stroke that
    // rounds a pixel either way still counts as present.
    bool AnyPixelNear(int x, int y, int reach, gdi::Colour colour) const {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (gdi::GetPixel(dc_, x + dx, y + dy) == colour) return true;
            }
        }
        return false;
    }
    // The converse check: one non-black pixel anywhere in the square fails it, which proves a
    // region was left undrawn.
    bool AllBlackNear(int x, int y, int reach) const {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (gdi::GetPixel(dc_, x + dx, y + dy) != kBlack) return false;
            }
        }
        return true;
    }
    static ArcRecord Make(int16_t type, int16_t orientation, int32_t x, int32_t y, int32_t radius,
                          int32_t width, int16_t layer) {
        ArcRecord a;
        a.Type = type;
        a.Orientation = orientation;
        a.X = x;
        a.Y = y;
        a.Radius = radius;
        a.Width = width;
        a.Layer = layer;
        return a;
    }
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

TEST_F(Arcs, SlotsGrowByHundredAndFreedSlotsAreReused) {
    // Indices start at 1, so a hundred adds fill exactly one block of 100 slots.
    for (int i = 1; i <= 100; ++i) {
        ASSERT_EQ(AddArc(Make(ArcType::Circle, 1, i, i, 50, 10, Layer::Silkscreen)), i);
    }
    EXPECT_EQ(ArcRecordCapacity(), 100);
    // The 101st add grows the store by a whole block to 200, and the new slots above it stay Free,
    // as slot 160 shows.
    EXPECT_EQ(AddArc(Make(ArcType::Corner, 2, 0, 0, 50, 10, Layer::TopCopper)), 101);
    EXPECT_EQ(ArcRecordCapacity(), 200);
    EXPECT_EQ(ArcRecordAt(160).Type, ArcType::Free);

    // Slot 50 is freed before slot 5, yet reuse goes lowest first: 5, then 50, and only then the
    // next unused index, 102.
    DeleteArcRecord(50);
    DeleteArcRecord(5);
    EXPECT_FALSE(IsArcRecordInUse(5));
    EXPECT_EQ(AddArc(Make(ArcType::Arc90, 3, 7, 7, 70, 10, Layer::BottomMask)), 5);
    EXPECT_EQ(AddArc(Make(ArcType::Arc90, 3, 7, 7, 70, 10, Layer::BottomMask)), 50);
    EXPECT_EQ(AddArc(Make(ArcType::Arc90, 3, 7, 7, 70, 10, Layer::BottomMask)), 102);
    EXPECT_EQ(ArcRecordAt(5).Radius, 70);
    EXPECT_EQ(ArcRecordAt(5).Orientation, 3);

    // InitArcs releases the whole store rather than only clearing it, so capacity drops to 0.
    InitArcs();
    EXPECT_EQ(ArcRecordCapacity(), 0);
}

TEST_F(Arcs, BoundsInMilsForEveryTypeAndOrientation) {
    struct Case {
        const char* name;
        int16_t type;
        int16_t orientation;
        Rect bounds;  // around (1000, 1000), radius 100, width 10: h = 6, R = 106
    };
    // The half-width h is added outside the circle. For 180 degrees, orientation 1, the top is
    // 1000 - 106 = 894 while the flat side reaches only 1000 + 6 = 1006. The 90-degree ends sit at
    // 100 * sin 45 = 70.71 from the centre, so 1000 + 70.71 + 6 rounds to 1077.
    const Case cases[] = {
        {"circle", ArcType::Circle, 3, {894, 894, 1106, 1106}},
        {"300 degrees, 1: y to nearest(86.6 + 6)", ArcType::Arc300, 1, {894, 894, 1106, 1093}},
        {"300 degrees, 4", ArcType::Arc300, 4, {907, 894, 1106, 1106}},
        {"210 degrees, 1: y to nearest(25.88 + 6)", ArcType::Arc210, 1, {894, 894, 1106, 1032}},
        {"210 degrees, 2", ArcType::Arc210, 2, {894, 894, 1032, 1106}},
        {"210 degrees, 3", ArcType::Arc210, 3, {894, 968, 1106, 1106}},
        {"180 degrees, 1", ArcType::Arc180, 1, {894, 894, 1106, 1006}},
        {"180 degrees, 2", ArcType::Arc180, 2, {894, 894, 1006, 1106}},
        {"180 degrees, 3", ArcType::Arc180, 3, {894, 994, 1106, 1106}},
        {"180 degrees, 4", ArcType::Arc180, 4, {994, 894, 1106, 1106}},
        {"90 degrees, 1: x nearest(+-76.71), y to nearest(-64.71)", ArcType::Arc90, 1, {923, 894, 1077, 935}},
        {"90 degrees, 2", ArcType::Arc90, 2, {894, 923, 935, 1077}},
        {"90 degrees, 3", ArcType::Arc90, 3, {923, 1065, 1077, 1106}},
        {"90 degrees, 4", ArcType::Arc90, 4, {1065, 923, 1106, 1077}},
        {"corner, 1: upper left", ArcType::Corner, 1, {894, 894, 1006, 1006}},
        {"corner, 2: lower left", ArcType::Corner, 2, {894, 994, 1006, 1106}},
        {"corner, 3: lower right", ArcType::Corner, 3, {994, 994, 1106, 1106}},
        {"corner, 4: upper right", ArcType::Corner, 4, {994, 894, 1106, 1006}},
        {"unknown type: the centre", 9, 1, {1000, 1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t index = AddArc(Make(c.type, c.orientation, 1000, 1000, 100, 10, Layer::Silkscreen));
        // Filled with -1 so a call that writes nothing cannot pass by matching a zero rectangle.
        Rect bounds{-1, -1, -1, -1};
        GetArcAbsRect(index, &bounds);
        EXPECT_EQ(bounds, c.bounds);
    }

    // Orientation 5 lies outside 1 to 4, and GetArcAbsRect then leaves the rectangle exactly as it
    // was passed in.
    Rect untouched{1, 2, 3, 4};
    GetArcAbsRect(AddArc(Make(ArcType::Arc180, 5, 1000, 1000, 100, 10, Layer::TopCopper)), &untouched);
    EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));

    // Bottom copper gets the same rectangle that GetArcAbsRect gives, while the top mask layer
    // gets a zero rectangle.
    Rect copper;
    GetArcCopperRect(AddArc(Make(ArcType::Arc180, 1, 1000, 1000, 100, 10, Layer::BottomCopper)), &copper);
    EXPECT_EQ(copper, (Rect{894, 894, 1106, 1006}));
    GetArcCopperRect(AddArc(Make(ArcType::Arc180, 1, 1000, 1000, 100, 10, Layer::TopMask)), &copper);
    EXPECT_EQ(copper, Rect{});
}

TEST_F(Arcs, ScreenRectanglesPlaceTheShapeAndGrowByTheStroke) {
    struct Case {
        const char* name;
        float zoom;
        ArcRecord arc;
        Rect item;
        int32_t repaintGrowth;
    };
    // Worked first case: the ends at 100 * sin 45 = 70.7 round to 71. So x runs 929 to 1071, and y
    // runs from the top at 900 down to 929. Growing by 2 gives the expected rectangle.
    const Case cases[] = {
        // Width 0: p = 0 made odd 1, h = 1, grown by 2.
        {"90 degrees: x -71 to 71, y -100 to -71",
         1.0f,
         Make(ArcType::Arc90, 1, 1000, 1000, 100, 0, 2),
         {927, 898, 1073, 931},
         0},
        {"corner, 3: the lower-right quarter",
         1.0f,
         Make(ArcType::Corner, 3, 1000, 1000, 100, 0, 2),
         {998, 998, 1102, 1102},
         0},
        // Canvas (100, 100) +- 10; p = nearest(1) = 1, h = 1, grown by 2; nearest(0.1 * 12 + 1) = 2.
        {"180 degrees, 2, top copper at 0.1",
         0.1f,
         Make(ArcType::Arc180, 2, 1000, 1000, 100, 10, 10),
         {88, 88, 102, 112},
         2},
        // p = nearest(5) = 5, h = nearest(2.5) = 2, grown by 3.
        {"circle, bottom copper at 0.1",
         0.1f,
         Make(ArcType::Circle, 1, 1000, 1000, 100, 50, 20),
         {87, 87, 113, 113},
         2},
        {"unknown type: a box round the centre",
         1.0f,
         Make(9, 1, 500, 600, 100, 0, 2),
         {498, 598, 502, 602},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        int32_t index = AddArc(c.arc);
        Rect item, repaint;
        GetArcScreenRect(index, &item, &repaint);
        EXPECT_EQ(item, c.item);
        // The repaint rectangle is the item rectangle grown evenly on every side; the growth is 0
        // at zoom 1 and 2 at zoom 0.1 in these cases.
        const int32_t g = c.repaintGrowth;
        EXPECT_EQ(repaint, (Rect{item.left - g, item.top - g, item.right + g, item.bottom + g}));
        // GetArcScreenRect caches CanvasX as zoom times X rounded half to even, for example 0.1 *
        // 1000 = 100.
        EXPECT_EQ(ArcRecordAt(index).CanvasX, RoundHalfEven(c.zoom * static_cast<double>(c.arc.X)));
    }

    // An orientation outside 1 to 4 keeps what the caller passed, grown by the stroke.
    View().Zoom = 1.0f;
    // With width 0 the stroke growth is 2, so {10, 20, 30, 40} becomes {8, 18, 32, 42}.
    Rect item{10, 20, 30, 40}, repaint;
    GetArcScreenRect(AddArc(Make(ArcType::Arc180, 0, 1000, 1000, 100, 0, 2)), &item, &repaint);
    EXPECT_EQ(item, (Rect{8, 18, 32, 42}));
}

TEST_F(Arcs, EndPointsTurnWithTheOrientation) {
    struct Case {
        const char* name;
        ArcRecord arc;
        Point start;
        Point end;
    };
    // Worked 300-degree case: the 60-degree gap is centred below the centre, so the ends lie 30
    // degrees either side of straight down. That puts them at x = 1000 +- 100 * sin 30 = 1050 and
    // 950, and y = 1000 + 100 * cos 30 = 1086.6, rounded to 1087.
    const Case cases[] = {
        {"180 degrees, 1: right to left over the top",
         Make(ArcType::Arc180, 1, 1000, 1000, 100, 10, 2),
         {1100, 1000},
         {900, 1000}},
        {"180 degrees, 2: top to bottom over the left",
         Make(ArcType::Arc180, 2, 1000, 1000, 100, 10, 2),
         {1000, 900},
         {1000, 1100}},
        {"300 degrees, 1", Make(ArcType::Arc300, 1, 1000, 1000, 100, 10, 2), {1050, 1087}, {950, 1087}},
        {"210 degrees, 3", Make(ArcType::Arc210, 3, 1000, 1000, 100, 10, 2), {903, 974}, {1097, 974}},
        {"90 degrees, 4", Make(ArcType::Arc90, 4, 1000, 1000, 100, 10, 2), {1071, 1071}, {1071, 929}},
        {"corner, 1: top to left",
         Make(ArcType::Corner, 1, 1000, 1000, 100, 10, 2),
         {1000, 900},
         {900, 1000}},
        {"corner, 4: right to top",
         Make(ArcType::Corner, 4, 1000, 1000, 100, 10, 2),
         {1100, 1000},
         {1000, 900}},
        {"unknown type: the centre", Make(8, 1, 1000, 1000, 100, 10, 2), {1000, 1000}, {1000, 1000}},
    };
    View().Zoom = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point start{-1, -1}, end{-1, -1};
        GetArcEndPoints(c.arc, &start, &end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    // End points come back in canvas pixels: at zoom 0.5 the start (1100, 1000) becomes (550,
    // 500).
    View().Zoom = 0.5f;
    Point start, end;
    GetArcEndPoints(Make(ArcType::Arc180, 1, 1000, 1000, 100, 10, 2), &start, &end);
    EXPECT_EQ(start, (Point{550, 500}));
    EXPECT_EQ(end, (Point{450, 500}));
}

// Which of eight directions round the centre each type draws in orientation 1, counted anticlockwise on
// the screen from east (0 east, 2 north, 4 west, 6 south). Directions on an end of the arc are left out.
TEST_F(Arcs, EachTypeDrawsItsPartOfTheCircleInEveryOrientation) {
    struct Case {
        const char* name;
        int16_t type;
        std::vector<int> drawn;
        std::vector<int> empty;
    };
    const Case cases[] = {
        {"circle", ArcType::Circle, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
        {"300 degrees", ArcType::Arc300, {0, 1, 2, 3, 4, 5, 7}, {6}},
        {"210 degrees", ArcType::Arc210, {0, 1, 2, 3, 4}, {5, 6, 7}},
        {"180 degrees", ArcType::Arc180, {1, 2, 3}, {5, 6, 7}},
        {"90 degrees", ArcType::Arc90, {2}, {0, 4, 5, 6, 7}},
        {"corner", ArcType::Corner, {3}, {0, 1, 5, 6, 7}},
    };
    const int size = 101;
    MakeCanvas(size, size);
    View().Zoom = 0.1f;
    View().ScrollX = -20;  // the centre (300, 300) mils lands at window pixel (50, 50)
    View().ScrollY = -20;
    // 300 mils at zoom 0.1 is 30 pixels, the radius at which each direction is probed.
    const double radius = 30;  // pixels
    for (const Case& c : cases) {
        for (int16_t orientation = 1; orientation <= 4; ++orientation) {
            SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(orientation));
            Clear(size, size);
            // Top mask draws in the top trace colour whether dimmed or not, so each drawn
            // direction must show kTraceTop.
            int32_t index = AddArc(Make(c.type, orientation, 300, 300, 300, 10, Layer::TopMask));
            DrawArcItem(dc_, index, kFalse, kFalse);
            auto at = [&](int direction, int* x, int* y) {
                // Each orientation step turns the expected pattern a quarter turn anticlockwise,
                // two of the eight directions; for orientation 2, direction 0 maps to pi/2, the
                // pixel (50, 20), since y is subtracted because window rows grow downward.
                const double angle = (direction + 2 * (orientation - 1)) * std::numbers::pi / 4;
                *x = static_cast<int>(std::lround(50 + radius * std::cos(angle)));
                *y = static_cast<int>(std::lround(50 - radius * std::sin(angle)));
            };
            int x, y;
            // A drawn direction needs one kTraceTop pixel within 2 of the probe, while an empty
            // one must be black across the whole square.
            for (int d : c.drawn) {
                at(d, &x, &y);
                EXPECT_TRUE(AnyPixelNear(x, y, 2, kTraceTop)) << "direction " << d;
            }
            for (int d : c.empty) {
                at(d, &x, &y);
                EXPECT_TRUE(AllBlackNear(x, y, 2)) << "direction " << d;
            }
            EXPECT_EQ(gdi::GetPixel(dc_, 50, 50), kBlack);  // the null brush leaves the inside
        }
    }
}

TEST_F(Arcs, StrokeAndClearancePenWidths) {
    const int size = 101;
    MakeCanvas(size, size);
    View().Zoom = 0.1f;
    View().ScrollX = -20;
    View().ScrollY = -20;
    // A distinct cut colour lets the count below tell the clearance outline from the stroke.
    SetPlaneCutColor(kCut);
    // The stroke's thickness where the circle crosses the vertical through the centre, at the top.
    auto thicknessAtTop = [&](gdi::Colour colour) {
        // Counts matching pixels down column 50 from the top edge to just above the centre; the
        // circle crosses that column once, near row 20, so the count is the stroke thickness.
        int n = 0;
        for (int y = 0; y < 50; ++y) n += gdi::GetPixel(dc_, 50, y) == colour ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        int32_t width;
        int32_t clearance;
        bool pourClearance;
        int thickness;
    };
    const Case cases[] = {
        {"width 10: nearest(1) = 1", 10, 12, false, 1},
        {"width 50: 5 pixels", 50, 12, false, 5},
        {"width 1 rounds to 0 and is kept at 1", 1, 12, false, 1},
        {"clearance: nearest(0.1 * (10 + 24)) = 3", 10, 12, true, 3},
        {"no clearance: the stroke itself", 10, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(size, size);
        // The clearance is added on both sides of the width before scaling: 10 + 2 * 12 = 34 mils,
        // 3.4 pixels, rounded to 3.
        Board().TraceClearance = c.clearance;
        int32_t index = AddArc(Make(ArcType::Circle, 1, 300, 300, 300, c.width, Layer::TopCopper));
        // Comparing pen counts before and after requires each draw call to delete every pen it
        // creates.
        const gdi::ObjectCounts before = gdi::CountLiveObjects();
        if (c.pourClearance) {
            DrawArcPourClearance(dc_, index);
        } else {
            DrawArcItem(dc_, index, kFalse, kFalse);
        }
        EXPECT_EQ(gdi::CountLiveObjects().pens, before.pens);
        EXPECT_EQ(thicknessAtTop(c.pourClearance ? kCut : kTraceTop), c.thickness);
    }
}

TEST_F(Arcs, ThinArcsAtTheSmallestZoomStillShow) {
    MakeCanvas(40, 40);
    // At zoom 0.01 the 10-mil width is 0.1 pixel, kept at a one-pixel pen. The circle of radius 10
    // pixels centred at (20, 20) tops out at (20, 10).
    View().Zoom = 0.01f;
    int32_t index = AddArc(Make(ArcType::Circle, 1, 2000, 2000, 1000, 10, Layer::Silkscreen));
    DrawArcItem(dc_, index, kFalse, kFalse);
    EXPECT_TRUE(AnyPixelNear(20, 10, 1, kLegacySilk));
}

TEST_F(Arcs, ColoursAreBorrowedAndSelectionUsesTheSettings) {
    struct Case {
        const char* name;
        int16_t layer;
        int16_t selected;
        int16_t dimmed;
        gdi::Colour colour;
    };
    // Selection wins over dimming, and only the copper layers take the darker trace colours; both
    // mask layers keep the plain top or bottom colour.
    const Case cases[] = {
        {"silkscreen", Layer::Silkscreen, kFalse, kFalse, kLegacySilk},
        {"selected silkscreen", Layer::Silkscreen, kTrue, kFalse, kSettingsSelected},
        {"top mask never dimmed", Layer::TopMask, kFalse, kTrue, kTraceTop},
        {"top copper", Layer::TopCopper, kFalse, kFalse, kTraceTop},
        {"top copper dimmed", Layer::TopCopper, kFalse, kTrue, TraceColors().DarkerTop},
        {"bottom copper dimmed", Layer::BottomCopper, kFalse, kTrue, TraceColors().DarkerBottom},
        {"bottom mask", Layer::BottomMask, kFalse, kTrue, kTraceBottom},
        {"selected copper", Layer::BottomCopper, kTrue, kTrue, kSettingsSelected},
    };
    const int size = 101;
    MakeCanvas(size, size);
    View().Zoom = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Radius 300 and width 50 at zoom 0.1 put a 5-pixel stroke across (50, 20), where every
        // case is sampled; the canvas is not cleared, and each draw overwrites that pixel.
        int32_t index = AddArc(Make(ArcType::Circle, 1, 500, 500, 300, 50, c.layer));
        DrawArcItem(dc_, index, c.selected, c.dimmed);
        EXPECT_EQ(gdi::GetPixel(dc_, 50, 20), c.colour);
    }
}

TEST_F(Arcs, GhostUsesTheCallersPenAtTheDragOffset) {
    const int size = 101;
    MakeCanvas(size, size);
    View().Zoom = 0.1f;
    int32_t index = AddArc(Make(ArcType::Arc180, 1, 500, 500, 300, 10, Layer::TopCopper));
    // The caller selects its own pen and a null brush, and the ghost is expected in that pen's
    // colour; the old objects are restored and the pen deleted before any pixel is read.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, kCut);
    gdi::HPEN oldPen = gdi::SelectObject(dc_, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Null));
    DrawArcGhost(dc_, index, 10, 5);  // centre at window (60, 55)
    gdi::SelectObject(dc_, oldBrush);
    gdi::SelectObject(dc_, oldPen);
    gdi::DeleteObject(pen);
    // Moved by (10, 5) pixels, the upper half tops out at (60, 55 - 30).
    EXPECT_TRUE(AnyPixelNear(60, 25, 1, kCut));
    // The bottom of the moved circle stays black because orientation 1 draws only the upper half.
    EXPECT_TRUE(AllBlackNear(60, 85, 2));
    // The arc's own position, with its top at (50, 20), stays black: the ghost is drawn only at
    // the offset.
    EXPECT_TRUE(AllBlackNear(50, 20, 1));
}

}  // namespace
