// Filled planes: slots with their own vertex lists, bounds in mils and pixels, regions and window
// points, the vertex edits of the select tool, the handle squares, the dimmed inner-plane colours, and
// the drawing of fills, keep-out shadows, split planes, selection handles and the rubber band.
#include <gtest/gtest.h>

#include <vector>

#include "layout_document/editor_settings.h"
#include "layout_document/item_plane.h"
#include "layout_document/plane_colors.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// Trace colours registered by SetTraceColors in SetUp; filled top, bottom and highlighted planes
// are drawn in them.
constexpr gdi::Colour kTop = gdi::Rgb(200, 20, 20);
constexpr gdi::Colour kBottom = gdi::Rgb(20, 160, 20);
constexpr gdi::Colour kSelected = gdi::Rgb(190, 190, 190);
// The background is both the editor setting and the canvas fill, so undrawn pixels read back as
// kBackground.
constexpr gdi::Colour kBackground = gdi::Rgb(0, 0, 40);
// Black cut colour for keep-out shadows, handed to SetPlaneCutColor in the shadow test.
constexpr gdi::Colour kCut = gdi::Rgb(0, 0, 0);

// Builds a plane whose VertexCount matches the list, with each vertex unselected.
PlaneRecord MakePlane(int16_t kind, int16_t layer, const std::vector<Point>& points) {
    PlaneRecord r;
    r.Kind = kind;
    r.Layer = layer;
    r.VertexCount = static_cast<int16_t>(points.size());
    for (const Point& p : points) r.PlaneVertices.push_back(PlaneVertex{p.x, p.y, 0});
    return r;
}

// Returns only the first VertexCount vertices, so entries left past the count by a removal are not
// shown.
std::vector<Point> Vertices(const PlaneRecord& r) {
    std::vector<Point> out;
    for (int32_t i = 0; i < r.VertexCount; ++i) out.push_back({r.PlaneVertices[i].X, r.PlaneVertices[i].Y});
    return out;
}

class PlaneTest : public ::testing::Test {
   protected:
    // Every test starts from a reset view, default editor settings, an empty plane store and known
    // trace colours.
    void SetUp() override {
        ResetViewTransform();
        ResetEditorSettings();
        Settings().RgbBackground = kBackground;
        InitPlanes();
        SetTraceColors(kTop, kBottom, kSelected);
    }
    // The DC's first bitmap is put back before the test's bitmap is deleted, so the bitmap is not
    // deleted while selected.
    void TearDown() override {
        if (dc_) {
            gdi::SelectObject(dc_, oldBitmap_);
            gdi::DeleteObject(bitmap_);
            gdi::DeleteDC(dc_);
        }
    }

    // A memory DC of the given size filled with the background colour.
    gdi::HDC Canvas(int width, int height) {
        // Keeps the DC's first bitmap so TearDown can restore it; the fill brush is deleted at
        // once. A test makes one canvas at most, as the fixture holds a single DC.
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap(dc_, width, height);
        oldBitmap_ = gdi::SelectObject(dc_, bitmap_);
        gdi::HBRUSH brush = gdi::CreateSolidBrush(kBackground);
        gdi::FillRect(dc_, Rect{0, 0, width, height}, brush);
        gdi::DeleteObject(brush);
        return dc_;
    }
    // Stores a plane and refreshes its cached bounds, as the entry-level operations do.
    int32_t Stored(const PlaneRecord& r) {
        int32_t index = AddPlane(r);
        Rect item, repaint;
        GetPlaneScreenRect(index, &item, &repaint);
        return index;
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP oldBitmap_;
};

// A 100-mil square with its vertices in order.
const std::vector<Point> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

// --- Slots ---------------------------------------------------------------------------------------

TEST_F(PlaneTest, StoredCopiesOwnTheirVerticesAndFreedSlotsAreReused) {
    // Slots are numbered from 1, and the first add makes room for 100.
    PlaneRecord source = MakePlane(PlaneKind::Filled, Layer::TopCopper, kSquare);
    int32_t a = AddPlane(source);
    int32_t b = AddPlane(source);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(PlaneRecordCapacity(), 100);

    // Changing the source or one stored copy leaves the others alone.
    source.PlaneVertices[0].X = 777;
    PlaneRecordAt(a).PlaneVertices[1].Y = 555;
    EXPECT_EQ(Vertices(PlaneRecordAt(a))[0].x, 0);
    EXPECT_EQ(Vertices(PlaneRecordAt(b))[1].y, 0);
    EXPECT_EQ(Vertices(PlaneRecordAt(b))[0].x, 0);

    // A deleted slot is marked Free, and the next AddPlane fills it with what the source holds at
    // that moment; fresh adds then continue at 3.
    DeletePlaneRecord(a);
    EXPECT_FALSE(IsPlaneRecordInUse(a));
    EXPECT_EQ(PlaneRecordAt(a).Kind, PlaneKind::Free);
    EXPECT_TRUE(IsPlaneRecordInUse(b));
    EXPECT_EQ(AddPlane(source), a);
    EXPECT_EQ(PlaneRecordAt(a).PlaneVertices[0].X, 777);
    EXPECT_EQ(AddPlane(source), 3);

    // The loop brings the store to 101 records (indices 1 to 101), which grows capacity from 100
    // to 200. Index 0 is never a record, and 102 is past the last one added.
    for (int i = 4; i <= 101; ++i) AddPlane(source);
    EXPECT_EQ(PlaneRecordCapacity(), 200);
    EXPECT_FALSE(IsPlaneRecordInUse(0));
    EXPECT_FALSE(IsPlaneRecordInUse(102));

    // InitPlanes empties the store to zero capacity, and numbering starts at 1 again.
    InitPlanes();
    EXPECT_EQ(PlaneRecordCapacity(), 0);
    EXPECT_EQ(AddPlane(source), 1);
}

// --- Bounds --------------------------------------------------------------------------------------

TEST_F(PlaneTest, BoundsInMilsAndSizes) {
    // GetPlaneAbsRect and GetPlaneBoundsRect agree in every case. A split plane's box is grown by
    // 12 mils on each side, so a 1000-mil line becomes 1024 by 24, and the unplaced size reports
    // the grown box too. A keep-out is not grown, and a plane with no vertices gives an empty box
    // at the origin.
    struct Case {
        const char* name;
        int16_t kind;
        std::vector<Point> points;
        Rect bounds;
        int32_t width;
        int32_t height;
    };
    const std::vector<Case> cases = {
        {"filled square", PlaneKind::Filled, kSquare, {0, 0, 100, 100}, 100, 100},
        {"vertices in any order",
         PlaneKind::KeepOut,
         {{50, -20}, {-30, 40}, {10, 90}},
         {-30, -20, 50, 90},
         80,
         110},
        {"split plane on a line",
         PlaneKind::Split,
         {{0, 0}, {1000, 0}, {500, 0}},
         {-12, -12, 1012, 12},
         1024,
         24},
        {"no vertices", PlaneKind::Filled, {}, {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneRecord r = MakePlane(c.kind, Layer::TopCopper, c.points);
        int32_t index = AddPlane(r);
        Rect abs, boundsRect;
        GetPlaneAbsRect(index, &abs);
        GetPlaneBoundsRect(index, &boundsRect);
        EXPECT_EQ(abs, c.bounds);
        EXPECT_EQ(boundsRect, c.bounds);
        int32_t w = -1, h = -1;
        GetUnplacedPlaneSize(r, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

// With VertexCount 9 but four vertices stored, the total and the bounds both come from the four.
TEST_F(PlaneTest, VertexCountBeyondTheListIsNotRead) {
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, kSquare);
    r.VertexCount = 9;  // as a damaged record might claim
    int32_t index = AddPlane(r);
    EXPECT_EQ(PlaneVertexTotal(PlaneRecordAt(index)), 4);
    Rect abs;
    GetPlaneAbsRect(index, &abs);
    EXPECT_EQ(abs, (Rect{0, 0, 100, 100}));
}

// The canvas rect ignores the scroll set below. The item and repaint rects are it grown by 3 on
// every side, and GetPlaneScreenRect leaves it in CachedBounds.
TEST_F(PlaneTest, ScreenRectsAtTwoZooms) {
    int32_t index =
        AddPlane(MakePlane(PlaneKind::Filled, Layer::TopCopper, {{10, 30}, {1010, 30}, {1010, 2030}}));
    struct Case {
        const char* name;
        float zoom;
        Rect canvas;
    };
    // 0.25 is exact: 2.5 rounds to 2, 7.5 to 8, 252.5 to 252.
    const std::vector<Case> cases = {
        {"zoom 1", 1.0f, {10, 30, 1010, 2030}},
        {"zoom 0.25, halves to even", 0.25f, {2, 8, 252, 508}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        View().ScrollX = 40;  // the entry rectangles are canvas pixels, without the scroll
        Rect item, repaint, canvas;
        GetPlaneScreenRect(index, &item, &repaint);
        GetPlaneCanvasBounds(index, &canvas);
        EXPECT_EQ(canvas, c.canvas);
        EXPECT_EQ(PlaneRecordAt(index).CachedBounds, c.canvas);
        Rect grown{c.canvas.left - 3, c.canvas.top - 3, c.canvas.right + 3, c.canvas.bottom + 3};
        EXPECT_EQ(item, grown);
        EXPECT_EQ(repaint, grown);
        Rect unplaced;
        GetUnplacedPlaneViewRect(PlaneRecordAt(index), &unplaced);
        EXPECT_EQ(unplaced, c.canvas);
    }
}

// At zoom 0.5 the plane covers canvas 100 to 300 by 100 to 200, so (150, 150) is inside and (50,
// 50) outside.
TEST_F(PlaneTest, RegionAndWindowPointsFollowTheScroll) {
    View().Zoom = 0.5f;
    int32_t index = AddPlane(
        MakePlane(PlaneKind::Filled, Layer::TopCopper, {{200, 200}, {600, 200}, {600, 400}, {200, 400}}));
    gdi::HRGN canvas = GetPlaneRegion(index, false);
    EXPECT_TRUE(gdi::PtInRegion(canvas, 150, 150));
    EXPECT_FALSE(gdi::PtInRegion(canvas, 50, 50));
    Rect canvasBox = gdi::GetRgnBox(canvas);

    // The window region is the canvas region shifted by minus the scroll.
    View().ScrollX = 100;
    View().ScrollY = 50;
    gdi::HRGN window = GetPlaneRegion(index, true);
    Rect windowBox = gdi::GetRgnBox(window);
    EXPECT_EQ(windowBox,
              (Rect{canvasBox.left - 100, canvasBox.top - 50, canvasBox.right - 100, canvasBox.bottom - 50}));
    gdi::DeleteObject(canvas);
    gdi::DeleteObject(window);

    // Window points are mils times zoom minus scroll: (200, 200) → (100, 100) − (100, 50) = (0,
    // 50). The return value is the point count.
    std::vector<Point> points;
    EXPECT_EQ(GetPlaneWindowPoints(PlaneRecordAt(index), &points), 4);
    EXPECT_EQ(points, (std::vector<Point>{{0, 50}, {200, 50}, {200, 150}, {0, 150}}));
}

// --- Vertex edits --------------------------------------------------------------------------------

TEST_F(PlaneTest, InsertVertexCopiesItsPlaceOrAppendsZeros) {
    // Positions are 1-based, like RemovePlaneVertex: inserting at 2 duplicates vertex 2, so {2, 2}
    // appears twice.
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, {{1, 1}, {2, 2}, {3, 3}});
    InsertPlaneVertex(&r, 2);
    EXPECT_EQ(r.VertexCount, 4);
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{1, 1}, {2, 2}, {2, 2}, {3, 3}}));

    // A position past the end appends a vertex at (0, 0).
    InsertPlaneVertex(&r, 9);
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{1, 1}, {2, 2}, {2, 2}, {3, 3}, {0, 0}}));

    // A list left longer by a removal: the new last vertex is still all zeros.
    r.PlaneVertices[4].Selected = 1;
    r.VertexCount = 4;
    InsertPlaneVertex(&r, 5);
    EXPECT_EQ(r.VertexCount, 5);
    EXPECT_EQ(r.PlaneVertices[4].X, 0);
    EXPECT_EQ(r.PlaneVertices[4].Selected, 0);
}

// Removal is 1-based: removing 2 drops (100, 0). A plane already at three vertices is left
// unchanged.
TEST_F(PlaneTest, RemovalStopsAtThreeVertices) {
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, kSquare);
    RemovePlaneVertex(&r, 2);
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{0, 0}, {100, 100}, {0, 100}}));
    RemovePlaneVertex(&r, 1);
    EXPECT_EQ(r.VertexCount, 3);
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{0, 0}, {100, 100}, {0, 100}}));
}

// The selected vertices are 1, 3 and 5. Removing 5 and then 3 leaves three vertices, so vertex 1
// survives the three-vertex floor although it is selected.
TEST_F(PlaneTest, DeletingSelectedVerticesTakesTheHighestFirst) {
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    r.PlaneVertices[0].Selected = 1;
    r.PlaneVertices[2].Selected = 1;
    r.PlaneVertices[4].Selected = 1;
    DeleteSelectedPlaneVertices(&r);
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{1, 0}, {2, 0}, {4, 0}}));
}

// The edge from the last vertex back to vertex 1 is gap mils long. A selected vertex 5 mils away
// is removed, one 6 mils away is kept, and an unselected one is kept at any length.
TEST_F(PlaneTest, ShortEdgesOfSelectedVerticesAreRemoved) {
    struct Case {
        const char* name;
        int32_t gap;  // distance of vertex 1 from the last vertex
        int16_t selected;
        int16_t expectedCount;
    };
    const std::vector<Case> cases = {
        {"5 mils to the last vertex", 5, 1, 3},
        {"6 mils to the last vertex", 6, 1, 4},
        {"5 mils but not selected", 5, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneRecord r =
            MakePlane(PlaneKind::Filled, Layer::TopCopper, {{0, c.gap}, {0, 500}, {500, 500}, {0, 0}});
        r.PlaneVertices[0].Selected = c.selected;
        RemoveShortPlaneEdges(&r);
        EXPECT_EQ(r.VertexCount, c.expectedCount);
    }
    // A vertex dropped onto its neighbour goes.
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, {{0, 0}, {500, 0}, {500, 500}, {0, 500}});
    r.PlaneVertices[1].Selected = 1;
    r.PlaneVertices[1].X = 0;
    r.PlaneVertices[1].Y = 0;
    RemoveShortPlaneEdges(&r);
    EXPECT_EQ(Vertices(r), (std::vector<Point>{{0, 0}, {500, 500}, {0, 500}}));
}

// Deselection works on the stored record by its index.
TEST_F(PlaneTest, DeselectClearsEveryVertex) {
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, kSquare);
    for (PlaneVertex& v : r.PlaneVertices) v.Selected = 1;
    int32_t index = AddPlane(r);
    DeselectPlaneVertices(index);
    for (const PlaneVertex& v : PlaneRecordAt(index).PlaneVertices) EXPECT_EQ(v.Selected, 0);
}

// At zoom 0.5 vertex 2 at (100, 0) mils is pixel (50, 0), and the handle square reaches 3 pixels
// each way.
TEST_F(PlaneTest, HandleSquaresAndEdgeHandleVisibility) {
    int32_t index = AddPlane(MakePlane(PlaneKind::Filled, Layer::TopCopper, {{0, 0}, {100, 0}, {100, 1000}}));
    Rect rect;
    View().Zoom = 0.5f;
    GetPlaneVertexHandleRect(index, 2, &rect);
    EXPECT_EQ(rect, (Rect{47, -3, 53, 3}));

    struct Case {
        const char* name;
        float zoom;
        bool visible;
    };
    // The 100-mil edge: 15 pixels at 0.15 (no handle), 20 at 0.2.
    const std::vector<Case> cases = {{"zoom 0.15", 0.15f, false}, {"zoom 0.2", 0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Zoom = c.zoom;
        // visible starts opposite to the expected value, so the test fails unless the call writes
        // it.
        bool visible = !c.visible;
        GetPlaneEdgeHandleRect(index, 1, &rect, &visible);
        EXPECT_EQ(visible, c.visible);
    }
    View().Zoom = 1.0f;
    bool visible = false;
    // Edge 3 closes the triangle; its midpoint between (100, 1000) and (0, 0) is (50, 500).
    GetPlaneEdgeHandleRect(index, 3, &rect, &visible);  // from the last vertex back to vertex 1
    EXPECT_TRUE(visible);
    EXPECT_EQ(rect, (Rect{47, 497, 53, 503}));
}

// --- Colours -------------------------------------------------------------------------------------

TEST_F(PlaneTest, InnerPlaneColoursAreDimmedAgainstTheBackground) {
    // Each channel moves a third of the way from the background to the layer colour. With
    // background (30, 60, 90) and top 200: red 30 + 56.7 → 86, green 60 + 46.7 → 106, blue 90 +
    // 36.7 → 127.
    Settings().RgbBackground = gdi::Rgb(0, 0, 0);
    Settings().RgbTopLayer = gdi::Rgb(200, 200, 200);
    Settings().RgbBottomLayer = gdi::Rgb(1, 2, 3);
    // 200 / 3 = 66.7: red and green round down, blue to the nearest.
    EXPECT_EQ(GetTopCopperPlaneColor(), gdi::Rgb(66, 66, 67));
    EXPECT_EQ(GetBottomCopperPlaneColor(), gdi::Rgb(0, 0, 1));
    Settings().RgbBackground = gdi::Rgb(30, 60, 90);
    EXPECT_EQ(GetTopCopperPlaneColor(), gdi::Rgb(86, 106, 127));
}

// --- Drawing -------------------------------------------------------------------------------------

TEST_F(PlaneTest, FilledPlaneWithKeepOutShadow) {
    // With this scroll the plane lands on window 10 to 100 and the keep-out on 40 to 70 on both
    // axes.
    View().Zoom = 1.0f;
    View().ScrollX = 10;
    View().ScrollY = 20;
    gdi::HDC dc = Canvas(120, 120);
    // Counted after the canvas is made, so only objects left behind by the drawing calls change
    // the totals.
    gdi::ObjectCounts before = gdi::CountLiveObjects();

    int32_t plane =
        Stored(MakePlane(PlaneKind::Filled, Layer::TopCopper, {{20, 30}, {110, 30}, {110, 120}, {20, 120}}));
    int32_t keepOut =
        Stored(MakePlane(PlaneKind::KeepOut, Layer::TopCopper, {{50, 60}, {80, 60}, {80, 90}, {50, 90}}));
    DrawPlaneFill(dc, plane, false, false);
    SetPlaneCutColor(kCut);
    DrawPlaneShadow(dc, keepOut);

    struct Probe {
        const char* name;
        int x;
        int y;
        gdi::Colour colour;
    };
    // Window pixel = mils - scroll.
    const std::vector<Probe> probes = {
        {"plane inside", 15, 15, kTop},
        {"plane far corner", 95, 95, kTop},
        {"keep-out centre", 55, 55, kCut},
        {"keep-out inner corner", 42, 42, kCut},
        {"left of the plane", 5, 50, kBackground},
        {"above the plane", 50, 5, kBackground},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(gdi::GetPixel(dc, p.x, p.y), p.colour);
    }
    gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
}

// Each case sets the trace colours before storing and drawing its plane, and deletes the plane
// after, so one plane is probed each time. With avoidBlack a black fill comes out as (16, 16, 16);
// without it, black stays black.
TEST_F(PlaneTest, FillColoursByLayerHighlightAndBlack) {
    View().Zoom = 1.0f;
    gdi::HDC dc = Canvas(40, 40);
    struct Case {
        const char* name;
        int16_t layer;
        bool highlight;
        bool avoidBlack;
        gdi::Colour topColour;
        gdi::Colour expected;
    };
    const std::vector<Case> cases = {
        {"top layer", Layer::TopCopper, false, false, kTop, kTop},
        {"bottom layer", Layer::BottomCopper, false, false, kTop, kBottom},
        {"highlighted", Layer::TopCopper, true, false, kTop, kSelected},
        {"black kept on screen", Layer::TopCopper, false, false, 0, 0},
        {"black avoided off-screen", Layer::TopCopper, false, true, 0, gdi::Rgb(16, 16, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTraceColors(c.topColour, kBottom, kSelected);
        int32_t index = Stored(MakePlane(PlaneKind::Filled, c.layer, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
        DrawPlaneFill(dc, index, c.highlight, c.avoidBlack);
        EXPECT_EQ(gdi::GetPixel(dc, 20, 20), c.expected);
        DeletePlaneRecord(index);
    }
}

// The split square at 40 to 360 mils is 10 to 90 pixels. Its edges are stroked 6 pixels wide, so
// rows 10 and 12 carry the colour, while row 16 and the inside do not.
TEST_F(PlaneTest, SplitPlaneIsAnOutlineAndTinyPlanesAreSkipped) {
    View().Zoom = 0.25f;  // 24 mils = 6 pixels
    gdi::HDC dc = Canvas(100, 100);
    const gdi::Colour inner = gdi::Rgb(60, 60, 120);
    int32_t split =
        Stored(MakePlane(PlaneKind::Split, Layer::InnerPower, {{40, 40}, {360, 40}, {360, 360}, {40, 360}}));
    DrawPlane(dc, split, false, inner);
    EXPECT_EQ(gdi::GetPixel(dc, 50, 10), inner);        // on the top edge
    EXPECT_EQ(gdi::GetPixel(dc, 50, 12), inner);        // within the 6-pixel width
    EXPECT_EQ(gdi::GetPixel(dc, 50, 50), kBackground);  // not filled
    EXPECT_EQ(gdi::GetPixel(dc, 50, 16), kBackground);

    int32_t keepOut =
        Stored(MakePlane(PlaneKind::InnerKeepOut, Layer::InnerPower, {{100, 100}, {300, 100}, {300, 300}}));
    DrawPlane(dc, keepOut, false, inner);
    EXPECT_EQ(gdi::GetPixel(dc, 70, 40), inner);

    // 1 by 1 pixel: nothing at all.
    int32_t tiny = Stored(MakePlane(PlaneKind::Filled, Layer::InnerPower, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // Drawn in white so any pixel it touched would show against the background.
    DrawPlane(dc, tiny, false, gdi::Rgb(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), kBackground);
}

// The canvas is made before counting, so equal counts show the outline and handle pens and brushes
// are freed.
TEST_F(PlaneTest, SelectedPlaneOutlineAndHandles) {
    View().Zoom = 1.0f;
    gdi::HDC dc = Canvas(140, 140);
    gdi::ObjectCounts before = gdi::CountLiveObjects();
    PlaneRecord r =
        MakePlane(PlaneKind::Filled, Layer::TopCopper, {{20, 20}, {120, 20}, {120, 120}, {20, 120}});
    // Vertex 3, the corner at (120, 120), is selected.
    r.PlaneVertices[2].Selected = 1;
    int32_t index = Stored(r);
    DrawSelectedPlane(dc, index);

    // Unselected vertex: selected-coloured frame, background inside; selected vertex the reverse.
    EXPECT_EQ(gdi::GetPixel(dc, 17, 17), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc, 23, 23), kSelected);  // the square reaches one pixel past +3
    EXPECT_EQ(gdi::GetPixel(dc, 19, 19), kBackground);
    EXPECT_EQ(gdi::GetPixel(dc, 117, 117), kBackground);
    EXPECT_EQ(gdi::GetPixel(dc, 119, 119), kSelected);
    // Edge handle: a circle round the midpoint of edge 1 with a background-filled centre on the outline.
    EXPECT_EQ(gdi::GetPixel(dc, 70, 20), kBackground);
    EXPECT_EQ(gdi::GetPixel(dc, 70, 17), kSelected);
    // The outline between the handles.
    EXPECT_EQ(gdi::GetPixel(dc, 40, 20), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc, 40, 40), kBackground);

    gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
}

TEST_F(PlaneTest, SmallSelectedPlaneHasNoHandles) {
    View().Zoom = 1.0f;
    gdi::HDC dc = Canvas(60, 60);
    int32_t index =
        Stored(MakePlane(PlaneKind::Filled, Layer::TopCopper, {{20, 20}, {36, 20}, {36, 36}, {20, 36}}));
    DrawSelectedPlane(dc, index);
    // A 16-pixel square still gets its outline at (28, 20), but no vertex squares.
    EXPECT_EQ(gdi::GetPixel(dc, 28, 20), kSelected);
    EXPECT_EQ(gdi::GetPixel(dc, 17, 17), kBackground);  // where a vertex square would be
}

// The second draw undoes the first pixel for pixel, and SetROP2 returning CopyPen shows the raster
// mode is left as CopyPen.
TEST_F(PlaneTest, RubberBandDrawnTwiceLeavesNoTrace) {
    View().Zoom = 1.0f;
    gdi::HDC dc = Canvas(60, 60);
    PlaneRecord r = MakePlane(PlaneKind::Filled, Layer::TopCopper, {{10, 10}, {50, 10}, {30, 50}});
    DrawPlaneRubberBand(dc, r);
    EXPECT_NE(gdi::GetPixel(dc, 30, 10), kBackground);
    DrawPlaneRubberBand(dc, r);
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) ASSERT_EQ(gdi::GetPixel(dc, x, y), kBackground) << x << "," << y;
    }
    EXPECT_EQ(gdi::SetROP2(dc, gdi::Rop2::CopyPen), gdi::Rop2::CopyPen);
}

TEST_F(PlaneTest, PlaneBeingPlacedByKind) {
    View().Zoom = 1.0f;
    gdi::HDC dc = Canvas(60, 60);
    // The darker top colour is read from the trace colours set in SetUp, so the placement probes
    // compare against it.
    const gdi::Colour darkerTop = TraceColors().DarkerTop;
    // Two vertices: only the first side shows.
    int32_t index = AddPlane(MakePlane(PlaneKind::Filled, Layer::TopCopper, {{10, 10}, {50, 10}}));
    DrawPlaneBeingPlaced(dc, index);
    EXPECT_EQ(gdi::GetPixel(dc, 30, 10), darkerTop);
    EXPECT_EQ(gdi::GetPixel(dc, 30, 20), kBackground);

    // A keep-out in the top layer: background inside, dotted outline.
    PlaneRecord& r = PlaneRecordAt(index);
    r = MakePlane(PlaneKind::KeepOut, Layer::TopCopper, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    // The canvas is painted white first, so both the background-coloured inside and the untouched
    // gaps in the dotted outline can be seen.
    gdi::HBRUSH fill = gdi::CreateSolidBrush(gdi::Rgb(255, 255, 255));
    gdi::FillRect(dc, Rect{0, 0, 60, 60}, fill);
    gdi::DeleteObject(fill);
    DrawPlaneBeingPlaced(dc, index);
    EXPECT_EQ(gdi::GetPixel(dc, 30, 30), kBackground);
    int onOutline = 0;
    for (int x = 12; x < 48; ++x) onOutline += gdi::GetPixel(dc, x, 10) == darkerTop ? 1 : 0;
    EXPECT_GT(onOutline, 8);
    EXPECT_LT(onOutline, 36);  // dotted, and the gaps stay transparent
    // SetBkMode returns the previous mode, which shows the call leaves the DC in Opaque mode.
    EXPECT_EQ(gdi::SetBkMode(dc, gdi::BkMode::Opaque), gdi::BkMode::Opaque);

    // On the inner power layer the colour is the dimmed top colour.
    r = MakePlane(PlaneKind::InnerKeepOut, Layer::InnerPower, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    DrawPlaneBeingPlaced(dc, index);
    EXPECT_EQ(gdi::GetPixel(dc, 30, 30), GetTopCopperPlaneColor());
}

// With scroll 5 the plane sits at window 10 to 50. The ghost uses the pen the caller selected and
// is offset by 20, so its top edge starts at (30, 30).
TEST_F(PlaneTest, GhostAtTheDragOffsetAndDottedOutlineOfSmallPlanes) {
    View().Zoom = 1.0f;
    View().ScrollX = 5;
    gdi::HDC dc = Canvas(80, 80);
    int32_t index =
        Stored(MakePlane(PlaneKind::KeepOut, Layer::BottomCopper, {{15, 10}, {55, 10}, {55, 50}, {15, 50}}));
    const gdi::Colour ghost = gdi::Rgb(255, 255, 0);
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, ghost);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    DrawPlaneGhost(dc, index, 20, 20);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
    EXPECT_EQ(gdi::GetPixel(dc, 40, 30), ghost);        // (15 - 5 + 20, 10 + 20) onwards
    EXPECT_EQ(gdi::GetPixel(dc, 45, 45), kBackground);  // no fill
    EXPECT_EQ(gdi::GetPixel(dc, 20, 10), kBackground);  // nothing at the plane's own place

    // 40 pixels: a dotted outline in the bottom colour; 8 pixels: nothing.
    DrawPlaneOutlineDotted(dc, index, false);
    int dots = 0;
    // Row 50 is the plane's bottom edge with scroll Y at 0; the count only checks that dots are
    // there.
    for (int x = 12; x < 48; ++x) dots += gdi::GetPixel(dc, x, 50) == kBottom ? 1 : 0;
    EXPECT_GT(dots, 8);
    int32_t small =
        Stored(MakePlane(PlaneKind::KeepOut, Layer::BottomCopper, {{10, 65}, {18, 65}, {18, 73}}));
    DrawPlaneOutlineDotted(dc, small, true);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(gdi::GetPixel(dc, x, 65), kBackground) << x;
}

}  // namespace
