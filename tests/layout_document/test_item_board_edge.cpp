// Board edge markers: handle size, slots, rectangles over the segment to the next marker, the handle
// hit test and the drawing of handles, segments and the wide band of the inner-plane views.
#include <gtest/gtest.h>

#include "layout_document/item_board_edge.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// Exercises board-edge markers: records kept in their own store, reached through layout-table
// entries and joined into segments by their Next and Previous links. The fixture resets the view,
// layout table and marker store, sets the edge and selection colours, and recomputes the handle
// size. That size follows the zoom and must be refreshed after every zoom change, as SetZoom does.
// GetBoardEdgeScreenRect returns a marker's rectangles and also caches its canvas position.
// Segments are drawn to the next marker's cached position, so tests compute rectangles for both
// ends before drawing.
constexpr gdi::Colour kEdge = gdi::Rgb(230, 230, 0);
constexpr gdi::Colour kSelected = gdi::Rgb(0, 0, 220);
constexpr gdi::Colour kBand = gdi::Rgb(70, 70, 70);

class BoardEdgeTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        InitLayoutTable();
        InitBoardEdges();
        SetBoardEdgeColors(kEdge, kSelected);
        UpdateEdgeHandleSize();
    }
    // Restores the DC's original bitmap so the one Canvas made is no longer selected when it is
    // deleted.
    void TearDown() override {
        if (dc_) {
            gdi::SelectObject(dc_, oldBitmap_);
            gdi::DeleteObject(bitmap_);
            gdi::DeleteDC(dc_);
        }
    }

    // A marker entry at a position in mils; returns its entry index.
    int32_t Marker(int32_t x, int32_t y, int16_t origin = 0) {
        BoardEdgeRecord m;
        m.Kind = 1;
        m.X = x;
        m.Y = y;
        m.OriginFlag = origin;
        // The record goes into the marker store and a layout entry points at it; links and these
        // helpers use entry indices, while the draw and rectangle calls take record indices.
        LayoutEntry entry;
        entry.Kind = ItemKind::BoardEdge;
        entry.RecordIndex = AddBoardEdge(m);
        return AddLayoutEntry(entry);
    }
    BoardEdgeRecord& Rec(int32_t entry) { return BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex); }
    void Link(int32_t from, int32_t to) {
        Rec(from).Next = to;
        Rec(to).Previous = from;
    }
    // Besides returning the item rectangle, the call refreshes the marker's cached canvas
    // position, which later rectangles and segments read.
    Rect Rects(int32_t entry, Rect* repaint = nullptr) {
        Rect item, rep;
        GetBoardEdgeScreenRect(LayoutEntryAt(entry).RecordIndex, &item, &rep);
        if (repaint) *repaint = rep;
        return item;
    }
    void SetZoom(float zoom) {
        View().Zoom = zoom;
        UpdateEdgeHandleSize();
    }

    gdi::HDC Canvas() {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, 200, 200);
        oldBitmap_ = gdi::SelectObject(dc_, bitmap_);
        return dc_;
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP oldBitmap_;
};

TEST_F(BoardEdgeTest, HandleSizeFollowsZoomWithMinimumTwo) {
    // The size is 15 times the zoom, rounded: 0.25 gives 3.75 and so 4, 0.5 gives 7.5 and so 8,
    // 0.15 gives 2.25 and so 2, and smaller zooms are raised to the minimum of 2.
    const struct {
        float zoom;
        int32_t h;
    } cases[] = {{0.01f, 2}, {0.1f, 2}, {0.15f, 2}, {0.25f, 4}, {0.5f, 8}, {1.0f, 15}, {10.0f, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        SetZoom(c.zoom);
        EXPECT_EQ(EdgeHandleSize(), c.h);
    }
}

TEST_F(BoardEdgeTest, SlotsAreReusedAndTheArrayGrowsByHundred) {
    BoardEdgeRecord m;
    m.Kind = 1;
    // 101 adds spill into a second block of 100, so capacity is 200; freed slots are then reused
    // lowest first, 3 before 7, and only then does 102 follow.
    for (int32_t i = 1; i <= 101; ++i) {
        m.X = i;
        ASSERT_EQ(AddBoardEdge(m), i);
    }
    EXPECT_EQ(BoardEdgeRecordCapacity(), 200);
    DeleteBoardEdgeRecord(7);
    DeleteBoardEdgeRecord(3);
    EXPECT_FALSE(IsBoardEdgeRecordInUse(3));
    m.X = 999;
    EXPECT_EQ(AddBoardEdge(m), 3);
    EXPECT_EQ(BoardEdgeRecordAt(3).X, 999);
    EXPECT_EQ(AddBoardEdge(m), 7);
    EXPECT_EQ(AddBoardEdge(m), 102);
}

TEST_F(BoardEdgeTest, RectanglesCoverTheSegmentToTheNextMarker) {
    const int32_t a = Marker(1000, 2000);
    const int32_t b = Marker(3000, 1000);
    Link(a, b);
    const int32_t loose = Marker(500, 700);  // being placed: no next marker

    // At 0.15, a lands at (150, 300) and b at (450, 150); the rectangle spans both ends and grows
    // by h + 1 = 3, and repaint equals it.
    SetZoom(0.15f);  // h = 2
    Rect repaint;
    EXPECT_EQ(Rects(a, &repaint), (Rect{150 - 3, 150 - 3, 450 + 3, 300 + 3}));
    EXPECT_EQ(repaint, (Rect{147, 147, 453, 303}));
    EXPECT_EQ(Rec(a).CanvasX, 150);
    EXPECT_EQ(Rec(a).CanvasY, 300);
    EXPECT_EQ(Rects(loose), (Rect{75 - 3, 105 - 3, 75 + 3, 105 + 3}));
    // Caches b's position at zoom 0.15 for the check below.
    Rects(b);

    // The next marker's cache still holds the old zoom: the rectangle uses its mils.
    SetZoom(1.0f);  // h = 15
    // The growth is h + 1 = 16 round b's mils (3000, 1000), while b's cache still reads 450.
    EXPECT_EQ(Rects(a), (Rect{1000 - 16, 1000 - 16, 3000 + 16, 2000 + 16}));
    EXPECT_EQ(Rec(b).CanvasX, 450);

    // The inner-plane views repaint the 50-mil band instead of the handle.
    LayerDisplay().InnerGround = kTrue;
    // In the inner ground view the growth is the band's half-width 25 plus 1, that is 26, in place
    // of the handle's.
    EXPECT_EQ(Rects(a), (Rect{1000 - 26, 1000 - 26, 3000 + 26, 2000 + 26}));
    LayerDisplay().InnerGround = kFalse;
    LayerDisplay().InnerPower = kTrue;
    // Positions scale to (10, 20) and (30, 10), and the growth is the raised half-width 1 plus 1.
    SetZoom(0.01f);  // round(0.25) = 0, raised to 1
    EXPECT_EQ(Rects(a), (Rect{10 - 2, 10 - 2, 30 + 2, 20 + 2}));
}

TEST_F(BoardEdgeTest, HandleHitIncludesLeftTopAndExcludesRightBottom) {
    const int32_t e = Marker(100, 200);
    SetZoom(1.0f);  // h = 15
    const int32_t r = LayoutEntryAt(e).RecordIndex;
    Rect handle;
    GetEdgeHandleScreenRect(r, &handle);
    EXPECT_EQ(handle, (Rect{85, 185, 115, 215}));
    const struct {
        const char* name;
        Point p;
        int16_t hit;
    } cases[] = {{"centre", {100, 200}, kTrue},        {"left column", {85, 200}, kTrue},
                 {"top row", {100, 185}, kTrue},       {"top-left", {85, 185}, kTrue},
                 {"right column", {115, 200}, kFalse}, {"bottom row", {100, 215}, kFalse},
                 {"left of it", {84, 200}, kFalse},    {"last inside", {114, 214}, kTrue}};
    // The hit test is half-open: the left column and top row hit, the right column and bottom row
    // miss, so (114, 214) is the last point inside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPointOnEdgeHandle(r, c.p), c.hit);
    }
}

TEST_F(BoardEdgeTest, HandlesAreFilledSquaresExceptTheHollowOriginMarker) {
    SetZoom(1.0f);  // h = 15: squares of 31 pixels
    const int32_t plain = Marker(40, 40);
    const int32_t chosen = Marker(120, 40);
    const int32_t origin = Marker(40, 130, kTrue);
    const int32_t hidden = Marker(140, 140);
    for (int32_t e : {plain, chosen, origin, hidden}) Rects(e);
    gdi::HDC dc = Canvas();
    // Drawing four handles must leave the live pen and brush counts as they were.
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    DrawBoardEdge(dc, LayoutEntryAt(plain).RecordIndex, kFalse, kTrue);
    DrawBoardEdge(dc, LayoutEntryAt(chosen).RecordIndex, kTrue, kTrue);
    DrawBoardEdge(dc, LayoutEntryAt(origin).RecordIndex, kTrue, kTrue);
    DrawBoardEdge(dc, LayoutEntryAt(hidden).RecordIndex, kFalse, kFalse);
    EXPECT_EQ(gdi::CountLiveObjects().pens, before.pens);
    EXPECT_EQ(gdi::CountLiveObjects().brushes, before.brushes);

    EXPECT_EQ(gdi::GetPixel(dc, 40, 40), kEdge);
    // The filled square covers cx - h to cx + h inclusive, 31 pixels, and the pixel one past it
    // stays black.
    EXPECT_EQ(gdi::GetPixel(dc, 25, 25), kEdge);  // cx - h, cy - h
    EXPECT_EQ(gdi::GetPixel(dc, 55, 55), kEdge);  // cx + h, cy + h
    EXPECT_EQ(gdi::GetPixel(dc, 56, 40), 0u);
    EXPECT_EQ(gdi::GetPixel(dc, 40, 56), 0u);
    EXPECT_EQ(gdi::GetPixel(dc, 120, 40), kSelected);
    // Selected or not, the origin marker is an outline in the edge colour.
    EXPECT_EQ(gdi::GetPixel(dc, 40, 130), 0u);
    EXPECT_EQ(gdi::GetPixel(dc, 25, 130), kEdge);
    EXPECT_EQ(gdi::GetPixel(dc, 40, 116), kEdge);
    // Without the handle a marker with no next marker draws nothing.
    EXPECT_EQ(gdi::GetPixel(dc, 140, 140), 0u);
}

TEST_F(BoardEdgeTest, SegmentRunsToTheNextMarkersCachedPosition) {
    SetZoom(1.0f);
    // With scroll (100, 50) the markers at (120, 100) and (280, 100) mils land at window (20, 50)
    // and (180, 50), so (100, 50) is the segment's midpoint.
    View().ScrollX = 100;
    View().ScrollY = 50;
    const int32_t a = Marker(120, 100);
    const int32_t b = Marker(280, 100);
    Link(a, b);
    Rects(a);
    Rects(b);
    gdi::HDC dc = Canvas();
    DrawBoardEdge(dc, LayoutEntryAt(a).RecordIndex, kTrue, kFalse);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50), kEdge);  // segment in window pixels, pen round(3) wide
    EXPECT_EQ(gdi::GetPixel(dc, 100, 54), 0u);
    EXPECT_EQ(gdi::GetPixel(dc, 20, 50), kEdge);  // no handle: only the segment at the marker

    // The wide band is 50 pixels wide and centred on the segment: 22 pixels off the line is inside
    // it, 28 is outside, and no pen outlives the calls.
    const int before = gdi::CountLiveObjects().pens;
    DrawBoardEdgeWide(dc, LayoutEntryAt(a).RecordIndex, kBand);
    DrawBoardEdgeWide(dc, LayoutEntryAt(b).RecordIndex, kBand);  // no next marker: nothing
    EXPECT_EQ(gdi::CountLiveObjects().pens, before);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 + 22), kBand);  // 50 pixels wide
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 - 22), kBand);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 50 + 28), 0u);
}

TEST_F(BoardEdgeTest, NextLinkThatIsNoMarkerDrawsNoSegment) {
    SetZoom(1.0f);
    const int32_t a = Marker(100, 100);
    // A Next beyond the layout table counts as no next marker: the rectangle is only the handle
    // grown by 16, and the wide band draws nothing.
    Rec(a).Next = 5000;  // beyond the table
    EXPECT_EQ(Rects(a), (Rect{100 - 16, 100 - 16, 100 + 16, 100 + 16}));
    gdi::HDC dc = Canvas();
    DrawBoardEdgeWide(dc, LayoutEntryAt(a).RecordIndex, kBand);
    EXPECT_EQ(gdi::GetPixel(dc, 100, 100), 0u);
}

}  // namespace
