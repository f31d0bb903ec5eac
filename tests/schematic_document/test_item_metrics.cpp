// Screen rectangles, marker sizes, absolute rectangles and text metrics of every item kind at a few
// zooms, as tables of cases.
#include <gtest/gtest.h>

#include "layout_document/view_transform.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/schematic_table.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// Zoom refreshes the corner marker and edge handle sizes before rescaling the sheet. The rescaled
// bounds are widened by those sizes, as the corner case shows.
class ItemMetrics : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestSheet(); }
    void Zoom(float z) {
        View().Zoom = z;
        wiremill::UpdateCornerMarkerSize();
        UpdateEdgeHandleSize();
        RescaleTestSheet();
    }
    gdi::Rect Bounds(int32_t slot) { return EntryAt(slot).Bounds; }
};

// At zoom 1 the marker is 8, so the corner at (1000, 2000) gets bounds {991, 1991, 1009, 2009}:
// the marker plus one pixel on each side.
TEST_F(ItemMetrics, CornerMarkerFollowsTheZoom) {
    struct Case {
        float zoom;
        int32_t m;
    } cases[] = {{0.05f, 1}, {0.1f, 2}, {0.15f, 2}, {0.3f, 2}, {1.0f, 8}, {2.0f, 15}};
    const int32_t corner = AddTestCorner(1000, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        Zoom(c.zoom);
        EXPECT_EQ(CornerMarkerSize(), c.m);
        const int32_t sx = RoundHalfEven(static_cast<double>(c.zoom) * 1000);
        const int32_t sy = RoundHalfEven(static_cast<double>(c.zoom) * 2000);
        EXPECT_EQ(Bounds(corner), (gdi::Rect{sx - c.m - 1, sy - c.m - 1, sx + c.m + 1, sy + c.m + 1}));
    }
}

TEST_F(ItemMetrics, WireBoundsAndHalfWidth) {
    const int32_t a = AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(2000, 500);
    const int32_t wire = AddTestWire(a, b);
    const int32_t loop = AddTestWire(a, a);
    // At 0.15 the corners map to (150, 150) and (300, 75), and both wires are widened by half
    // width 1 plus 1. The looped wire collapses to a box around its single point.
    Zoom(0.15f);
    EXPECT_EQ(GetTraceHalfWidth(0), 1);
    EXPECT_EQ(Bounds(wire), (gdi::Rect{150 - 2, 75 - 2, 300 + 2, 150 + 2}));
    EXPECT_EQ(Bounds(loop), (gdi::Rect{148, 148, 152, 152}));
    Zoom(1.0f);
    // At zoom 1 the half width is 5, so the looped wire's box grows to 6 pixels around (1000,
    // 1000).
    EXPECT_EQ(GetTraceHalfWidth(0), 5);
    EXPECT_EQ(Bounds(loop), (gdi::Rect{994, 994, 1006, 1006}));
}

TEST_F(ItemMetrics, PinBoxesAndHits) {
    // A pin of orientation 3 with the name offset (150, -25) at zoom 1: the anchor lies 150 pixels to
    // the left and 25 below the pin end, the label drawn in orientation 3.
    PinRecord p;
    p.X = 1000;
    p.Y = 1000;
    p.Orientation = 3;
    p.PinName = "CLK";
    p.Name = {1, 60, 150, -25, 0, 0, kTrue};
    p.PinNumber = 0;
    p.Number = {1, 60, 0, 0, 0, 0, kTrue};
    Zoom(1.0f);
    const int32_t pin = AddPadToLayout(p);
    const int32_t index = EntryAt(pin).RecordIndex;
    // Label box for orientation 3 at (850, 1025): W = 180, H = 80 (descender), r = round(4.5 + 1) = 6;
    // united with the pin end's square of half size round(12.5) = 12.
    EXPECT_EQ(Bounds(pin), (gdi::Rect{850 - 180 - 6, 1025 - 80 - 6, 1000 + 12, 1025 + 6}));
    EXPECT_EQ(IsPointOnPinNameLabel(index, {700, 1000}), kTrue);
    EXPECT_EQ(IsPointOnPinNameLabel(index, {700, 955}), kFalse);  // in the descender allowance only
    EXPECT_EQ(IsPointOnPinNumberLabel(index, {1000, 1000}), kFalse);  // number 0: never a label
    EXPECT_EQ(IsPointOnPinEnd(index, {975, 975}), kTrue);
    EXPECT_EQ(IsPointOnPinEnd(index, {1025, 1000}), kFalse);  // right edge outside

    struct Case {
        float zoom;
        int32_t u;
    } cases[] = {{0.15f, 2}, {0.1f, 1}, {0.04f, 1}};
    PinRecord bare;
    bare.X = 2000;
    bare.Y = 1000;
    const int32_t plain = AddPadToLayout(bare);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        Zoom(c.zoom);
        const int32_t sx = RoundHalfEven(static_cast<double>(c.zoom) * 2000);
        const int32_t sy = RoundHalfEven(static_cast<double>(c.zoom) * 1000);
        EXPECT_EQ(Bounds(plain), (gdi::Rect{sx - c.u, sy - c.u, sx + c.u, sy + c.u}));
    }
}

TEST_F(ItemMetrics, StrokeWidthsAndTextBoxes) {
    struct Width {
        int32_t height;
        int16_t weight;
        int32_t mils;
    } widths[] = {{60, 1, 9}, {60, 2, 13}, {40, 1, 8}, {200, 1, 31}, {200, 2, 43}};
    for (const Width& w : widths) {
        SCOPED_TRACE(w.height * 10 + w.weight);
        EXPECT_EQ(GetAbsTextLineWidth(w.height, w.weight), w.mils);
    }
    MessageBoxRecorder boxes;
    // Weight 3 is not a listed case. The call still returns 8 but raises exactly one box naming
    // the function.
    EXPECT_EQ(GetAbsTextLineWidth(60, 3), 8);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid case in GetAbsTextLineWidth()");

    struct Box {
        int16_t orientation;
        gdi::Point tl;
        gdi::Point br;
    } boxesByOrientation[] = {{1, {996, 1996}, {1124, 2064}},
                              {2, {996, 1876}, {1064, 2004}},
                              {3, {876, 1936}, {1004, 2004}},
                              {4, {936, 1996}, {1004, 2124}}};
    for (const Box& b : boxesByOrientation) {
        SCOPED_TRACE(b.orientation);
        gdi::Point tl;
        gdi::Point br;
        GetTextRect("AB", {1000, 2000}, 60, 1, b.orientation, &tl, &br);
        EXPECT_EQ(tl, b.tl);
        EXPECT_EQ(br, b.br);
    }
    int32_t w = -1;
    int32_t h = -1;
    // An empty string has no width but keeps the full height of 60. For "AB" the cell size is
    // wider than the text size: 120 against 100.
    GetTextSize("", 60, 1, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 60);
    GetTextCellSize("", 60, 1, &w, &h);
    EXPECT_EQ(w, 0);
    GetTextSize("AB", 60, 1, &w, &h);
    EXPECT_EQ(w, 100);
    GetTextCellSize("AB", 60, 1, &w, &h);
    EXPECT_EQ(w, 120);
}

TEST_F(ItemMetrics, GroupLabelsCoverOnlyComponentsAndSymbols) {
    // At 0.5 the shown label anchored at (1000, 2000) lands at (500, 1000), and the bounds cover
    // only that label. The hidden Part ID anchored at (1000, 1800) adds nothing and is not hit.
    Zoom(0.5f);
    SchematicGroupRecord g;
    g.Kind = SchematicGroupKind::Component;
    g.Label1 = {"74LS74", 1, 60, 1000, 2000, 0, 0, kTrue};
    g.Label2 = {"U12", 1, 60, 1000, 1800, 0, 0, kFalse};
    const int32_t component = AddGroupToLayout(g, kFalse);
    EXPECT_EQ(Bounds(component), (gdi::Rect{497, 997, 683, 1043}));
    const int32_t index = EntryAt(component).RecordIndex;
    EXPECT_EQ(IsPointOnGroupPartIDLabel(index, {510, 910}), kFalse);  // hidden Part ID
    EXPECT_EQ(IsPointOnGroupNameLabel(index, {510, 1030}), kTrue);
    EXPECT_EQ(IsPointOnGroupNameLabel(index, {510, 1035}), kFalse);  // descender allowance only

    // With its label hidden, the component's bounds are empty. A plain group also has empty
    // bounds, yet its name label still answers the hit test.
    g.Label1.Shown = kFalse;
    const int32_t hidden = AddGroupToLayout(g, kFalse);
    EXPECT_EQ(Bounds(hidden), (gdi::Rect{}));
    g.Kind = SchematicGroupKind::Plain;
    g.Label1.Shown = kTrue;
    const int32_t plain = AddGroupToLayout(g, kFalse);
    EXPECT_EQ(Bounds(plain), (gdi::Rect{}));
    EXPECT_EQ(IsPointOnGroupNameLabel(EntryAt(plain).RecordIndex, {510, 1010}), kTrue);
}

TEST_F(ItemMetrics, RectanglesLinesAndHandles) {
    const int32_t rect = AddTestRect(1000, 1000, 2000, 1500);
    const int32_t line = AddTestLine(1000, 1000, 2000, 1500);
    // At 0.1 the rectangle maps to 100..200 by 100..150, and its bounds are widened by 4. Handle 2
    // is a 3-pixel box round the top middle (150, 100) and handle 1 round the left middle (100,
    // 125).
    Zoom(0.1f);
    EXPECT_EQ(Bounds(rect), (gdi::Rect{96, 96, 204, 154}));
    gdi::Rect h;
    GetRectHandleRect(2, EntryAt(rect).RecordIndex, &h);
    EXPECT_EQ(h, (gdi::Rect{147, 97, 153, 103}));
    GetRectHandleRect(1, EntryAt(rect).RecordIndex, &h);
    EXPECT_EQ(h, (gdi::Rect{97, 122, 103, 128}));
    gdi::Rect unchanged{1, 2, 3, 4};
    // Handle 5 is not a rectangle handle, so the output rectangle keeps whatever the caller passed
    // in.
    GetRectHandleRect(5, EntryAt(rect).RecordIndex, &unchanged);
    EXPECT_EQ(unchanged, (gdi::Rect{1, 2, 3, 4}));
    // The line's first endpoint handle is a 2-pixel box round the start point (100, 100).
    GetLineEndpointHandleRect(1, EntryAt(line).RecordIndex, &h);
    EXPECT_EQ(h, (gdi::Rect{98, 98, 102, 102}));

    Zoom(0.15f);  // pen 2, odd width 3, half width 2: widened by 3
    EXPECT_EQ(Bounds(line), (gdi::Rect{150 - 3, 150 - 3, 300 + 3, 225 + 3}));
    gdi::Rect abs;
    // In mils the line's box is widened by 6 on every side, while the rectangle's box is its
    // corners exactly.
    GetItemAbsRect(SchematicItemKind::Line, EntryAt(line).RecordIndex, &abs);
    EXPECT_EQ(abs, (gdi::Rect{994, 994, 2006, 1506}));
    GetItemAbsRect(SchematicItemKind::Rectangle, EntryAt(rect).RecordIndex, &abs);
    EXPECT_EQ(abs, (gdi::Rect{1000, 1000, 2000, 1500}));
}

TEST_F(ItemMetrics, ArcBoxesPerTypeAndOrientation) {
    struct Case {
        const char* name;
        int16_t type;
        int16_t orientation;
        // Every arc has center (1000, 1000) and radius 100, so a full circle spans 900..1100
        // before the margin. The types cut that box down: type 4 at orientation 1 keeps the upper
        // half (bottom at 1000 + 6), and orientation 3 keeps the lower half.
        gdi::Rect abs;  // mils, with the 6-mil margin
    } cases[] = {
        {"circle", 1, 1, {894, 894, 1106, 1106}},
        {"300 open at the bottom", 2, 1, {894, 894, 1106, 1093}},
        {"300 turned opens right", 2, 2, {894, 894, 1093, 1106}},
        {"210", 3, 1, {894, 894, 1106, 1032}},
        {"half", 4, 1, {894, 894, 1106, 1006}},
        {"half turned twice", 4, 3, {894, 994, 1106, 1106}},
        {"quarter at the top", 5, 1, {923, 894, 1077, 935}},
        {"quarter turned left", 5, 2, {894, 923, 935, 1077}},
        {"corner arc", 6, 1, {894, 894, 1006, 1006}},
        {"corner arc lower right", 6, 3, {994, 994, 1106, 1106}},
        {"corner arc turned thrice", 6, 4, {994, 894, 1106, 1006}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t arc = AddTestArc(1000, 1000, 100, c.type, c.orientation);
        gdi::Rect abs;
        GetItemAbsRect(SchematicItemKind::Arc, EntryAt(arc).RecordIndex, &abs);
        EXPECT_EQ(abs, c.abs);
    }
    // Screen box at zoom 1: the figure's extent widened by the odd pen's half width + 1 (5 + 1 + 1).
    Zoom(1.0f);
    const int32_t corner = AddTestArc(1000, 1000, 100, 6, 3);
    EXPECT_EQ(Bounds(corner), (gdi::Rect{1000 - 7, 1000 - 7, 1100 + 7, 1100 + 7}));
    gdi::Point start;
    gdi::Point end;
    GetArcEndPoints(ArcRecordAt(EntryAt(corner).RecordIndex), &start, &end);
    EXPECT_EQ(start, (gdi::Point{1000, 1100}));  // from the bottom ...
    EXPECT_EQ(end, (gdi::Point{1100, 1000}));    // ... to the right end
}

// At 0.1, ring[1] maps to (1000, 0) and the next vertex to (1000, 750). The vertex box covers that
// edge widened by 3, the handle size 2 plus a pixel.
TEST_F(ItemMetrics, PageBorderVertexBoxes) {
    Zoom(0.1f);
    const std::vector<int32_t> ring = AddTestBorder({{0, 0}, {10000, 0}, {10000, 7500}, {0, 7500}});
    EXPECT_EQ(EdgeHandleSize(), 2);
    EXPECT_EQ(Bounds(ring[1]), (gdi::Rect{997, -3, 1003, 753}));
    // A vertex without a next vertex: its point widened by the handle and a pixel.
    BoardEdgeRecord lone;
    lone.Kind = 1;
    lone.X = 500;
    lone.Y = 500;
    const int32_t slot = AddBoardEdgeToLayout(lone);
    EXPECT_EQ(Bounds(slot), (gdi::Rect{47, 47, 53, 53}));
}

}  // namespace
}  // namespace wiremill
