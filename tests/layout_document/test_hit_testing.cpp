// Hit testing: the score ladder over small boards built in code (each kind, the order of the rows,
// ties to the lower entry, hidden and locked planes), the trace and nearest-pad searches, the handles
// of a selected plane, the per-kind distance tests and the rubber-band selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/hit_testing.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"
#include "tests/support/board_builder.h"
#include "tests/support/message_box_recorder.h"

namespace {

// kAll fills all seven layer flags by position, while kNothing shows no layer at all.
constexpr ShownLayers kCopper{.Top = kTrue, .Bottom = kTrue};
constexpr ShownLayers kTopOnly{.Top = kTrue};
constexpr ShownLayers kNothing{};
constexpr ShownLayers kAll{kTrue, kTrue, kTrue, kTrue, kTrue, kTrue, kTrue};

// Builds boards at zoom 1, so that canvas pixels and mils coincide, record by record (each item with
// its row and rectangles, as the file reader leaves a layout).
class HitBoard : public ::testing::Test {
   protected:
    // The handle size, the marker size and the trace pens are derived after the zoom is set. The
    // zoom-2 test later re-creates the pens after changing the zoom.
    void SetUp() override {
        ResetTestLayout();
        View().Zoom = 1.0f;
        UpdateEdgeHandleSize();
        UpdateCornerMarkerSize();
        CreateTracePens();
    }
    // The ladder test calls SetUp and TearDown itself for each case, so each case starts with no
    // selection and freshly created pens.
    void TearDown() override {
        ClearSelection();
        DeleteTracePens();
    }

    // Through-hole pads (Layer::AllCopper) pass 300 as the last argument and all other pads pass
    // 0. The size defaults to 60 mils.
    static int32_t Pad(int32_t x, int32_t y, int16_t layer, int32_t size = 60) {
        return PlacePad(x, y, layer, size, layer == Layer::AllCopper ? 300 : 0);
    }
    static int32_t Corner(int32_t x, int32_t y, int16_t layer) { return PlaceCorner(x, y, layer); }
    // A 10-mil trace between two nodes.
    static int32_t Trace(int32_t end1, int32_t end2, int16_t layer) {
        return PlaceTrace(end1, end2, layer, 10);
    }
    // A 10-mil trace between two new corners of its layer.
    static int32_t LooseTrace(Point a, Point b, int16_t layer) {
        // The two corners are placed before the trace, so the returned trace entry comes after
        // both of them.
        const int32_t c1 = Corner(a.x, a.y, layer);
        const int32_t c2 = Corner(b.x, b.y, layer);
        return Trace(c1, c2, layer);
    }
    static int32_t RectItem(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
        return PlaceRect(x1, y1, x2, y2, layer);
    }
    static int32_t Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t layer) {
        // The record is filled field by field. The entry number returned comes from AddTestRow,
        // which is given the record index that AddLine returns.
        LineRecord l;
        l.X1 = x1;
        l.Y1 = y1;
        l.X2 = x2;
        l.Y2 = y2;
        l.Width = 10;
        l.Layer = layer;
        return AddTestRow(ItemKind::Line, AddLine(l));
    }
    static int32_t Arc(int16_t type, int32_t x, int32_t y, int32_t radius, int16_t layer) {
        ArcRecord a;
        a.Type = type;
        a.X = x;
        a.Y = y;
        a.Radius = radius;
        a.Width = 10;
        a.Layer = layer;
        return AddTestRow(ItemKind::Arc, AddArc(a));
    }
    static int32_t Text(const std::string& text, int32_t x, int32_t y, int16_t layer) {
        TextRecord t;
        t.Text = text;
        t.Layer = layer;
        t.Height = 60;
        t.X = x;
        t.Y = y;
        return AddTestRow(ItemKind::Text, AddText(t));
    }
    // The points are given in order, and the later tests show the outline closes from the last
    // point back to the first.
    static int32_t Plane(int16_t kind, int16_t layer, const std::vector<Point>& points) {
        return PlacePlane(points, layer, kind);
    }
    // A lone outline marker (no neighbours).
    static int32_t Edge(int32_t x, int32_t y) {
        BoardEdgeRecord e;
        e.Kind = 1;
        e.X = x;
        e.Y = y;
        return AddTestRow(ItemKind::BoardEdge, AddBoardEdge(e));
    }
    // A component whose members are the given entries, its label "U1" shown at (x, y).
    static int32_t Component(const std::vector<int32_t>& members, int32_t x, int32_t y,
                             const std::string& label = "U1") {
        // The label is placed at (x, y) with height 60 and is shown. The members are handed to
        // PlaceGroup with the record.
        GroupRecord g;
        g.Kind = GroupKind::Component;
        g.Label = label;
        g.LabelHeight = 60;
        g.LabelX = x;
        g.LabelY = y;
        g.LabelShown = kTrue;
        return PlaceGroup(g, members);
    }
    // Mark only sets the entry's Selected flag; unlike AddEntryToSelection, it does not touch the
    // selection list.
    static void Mark(int32_t entry) { MutableLayoutEntry(entry).Selected = kTrue; }

    static const std::vector<Point> kSquare;
};

// kSquare is a 400-mil square running from (100, 100) to (500, 500).
const std::vector<Point> HitBoard::kSquare{{100, 100}, {500, 100}, {500, 500}, {100, 500}};

// ---- The ladder ---------------------------------------------------------------------------------

struct LadderCase {
    const char* name;
    // Builds the board and gives the point and the entry expected (0: nothing found).
    std::function<std::pair<Point, int32_t>()> build;
    ShownLayers shown;
    int16_t planeMode;
};

// Each case name gives the two scores being compared. Entries are numbered in creation order, so
// "the lower entry" means the item placed first.
TEST_F(HitBoard, LadderPicksTheHighestRowAndTheLowerEntryOnTies) {
    using P = std::pair<Point, int32_t>;
    const std::vector<LadderCase> cases = {
        {"selected top trace under a top pad: the pad (550 over 540)",
         [] {
             // The point (200, 202) is 2 mils off the selected trace, yet the unselected pad still
             // wins with 550 against 540.
             const int32_t trace = LooseTrace({100, 200}, {300, 200}, Layer::TopCopper);
             Mark(trace);
             return P{{200, 202}, Pad(200, 200, Layer::TopCopper)};
         },
         kCopper, HitPlaneMode::Normal},
        {"top trace over a bottom pad: the trace (530 over 250)",
         [] {
             Pad(200, 200, Layer::BottomCopper);
             return P{{200, 202}, LooseTrace({100, 200}, {300, 200}, Layer::TopCopper)};
         },
         kCopper, HitPlaneMode::Normal},
        {"two top pads: the lower entry",
         [] {
             // Both 60-mil pads cover (205, 200) with equal scores, so the first one placed is
             // returned.
             const int32_t first = Pad(200, 200, Layer::TopCopper);
             Pad(210, 200, Layer::TopCopper);
             return P{{205, 200}, first};
         },
         kCopper, HitPlaneMode::Normal},
        {"through-hole pad seen from the bottom only still scores (260 over 250)",
         [] {
             // The through-hole pad is placed after the bottom pad, which shows its 260 beats 250
             // on its own merit and not by entry order.
             Pad(200, 200, Layer::BottomCopper);
             return P{{200, 200}, Pad(200, 200, Layer::AllCopper)};
         },
         ShownLayers{.Bottom = kTrue}, HitPlaneMode::Normal},
        {"bottom corner with only the top shown: nothing",
         [] {
             Corner(200, 200, Layer::BottomCopper);
             return P{{200, 200}, 0};
         },
         kTopOnly, HitPlaneMode::Normal},
        {"the same corner selected is found (840)",
         [] {
             // The corner is on the hidden bottom layer, so it is found only because it is
             // selected.
             const int32_t corner = Corner(200, 200, Layer::BottomCopper);
             Mark(corner);
             return P{{200, 200}, corner};
         },
         kTopOnly, HitPlaneMode::Normal},
        {"board edge marker with no layer shown",
         [] {
             return P{{200, 200}, Edge(200, 200)};
         },
         kNothing, HitPlaneMode::Normal},
        {"selected edge marker beats a selected through-hole pad (860 over 580)",
         [] {
             Mark(Pad(200, 200, Layer::AllCopper));
             const int32_t edge = Edge(200, 200);
             Mark(edge);
             return P{{200, 200}, edge};
         },
         kAll, HitPlaneMode::Normal},
        {"selected corner beats an unselected edge marker (840 over 830)",
         [] {
             Edge(200, 200);
             const int32_t corner = Corner(200, 200, Layer::TopCopper);
             Mark(corner);
             return P{{200, 200}, corner};
         },
         kCopper, HitPlaneMode::Normal},
        {"planes hidden: a top plane scores nothing",
         [] {
             Plane(PlaneKind::Filled, Layer::TopCopper, HitBoard::kSquare);
             return P{{300, 300}, 0};
         },
         kAll, HitPlaneMode::Hidden},
        {"planes hidden: the inner split line under a top plane is still found",
         [] {
             Plane(PlaneKind::Filled, Layer::TopCopper, HitBoard::kSquare);
             // The point is 5 mils off the split line at y = 300, which is within the split
             // plane's reach.
             return P{{300, 305}, Plane(PlaneKind::Split, Layer::InnerPower, {{100, 300}, {500, 300}})};
         },
         kAll, HitPlaneMode::Hidden},
        {"planes hidden: an inner keep-out area is still found",
         [] {
             return P{{300, 300}, Plane(PlaneKind::InnerKeepOut, Layer::InnerGround, HitBoard::kSquare)};
         },
         ShownLayers{.InnerGround = kTrue}, HitPlaneMode::Hidden},
        {"planes locked: a top plane over a bottom trace swallows the click",
         [] {
             // With planes locked, when a top plane or keep-out area is the best match the search
             // reports nothing. It does not fall back to the bottom trace underneath.
             LooseTrace({150, 300}, {450, 300}, Layer::BottomCopper);
             Plane(PlaneKind::Filled, Layer::TopCopper, HitBoard::kSquare);
             return P{{300, 300}, 0};
         },
         kCopper, HitPlaneMode::Locked},
        {"planes locked: a keep-out area swallows it too",
         [] {
             Plane(PlaneKind::KeepOut, Layer::BottomCopper, HitBoard::kSquare);
             return P{{300, 300}, 0};
         },
         kCopper, HitPlaneMode::Locked},
        {"planes shown: the same top plane is found",
         [] {
             LooseTrace({150, 300}, {450, 300}, Layer::BottomCopper);
             return P{{300, 300}, Plane(PlaneKind::Filled, Layer::TopCopper, HitBoard::kSquare)};
         },
         kCopper, HitPlaneMode::Normal},
        {"planes locked: a top trace over the top plane is found (530 over 510)",
         [] {
             // With planes locked, a top trace still wins because it outscores the plane, 530
             // against 510.
             Plane(PlaneKind::Filled, Layer::TopCopper, HitBoard::kSquare);
             return P{{300, 300}, LooseTrace({150, 300}, {450, 300}, Layer::TopCopper)};
         },
         kCopper, HitPlaneMode::Locked},
        {"a point inside a plane's box but outside its polygon",
         [] {
             // The triangle's long side lies on x + y = 600. The point (450, 450) sums to 900, so
             // it is inside the bounding box but outside the polygon.
             Plane(PlaneKind::Filled, Layer::TopCopper, {{100, 100}, {500, 100}, {100, 500}});
             return P{{450, 450}, 0};
         },
         kCopper, HitPlaneMode::Normal},
        {"a split plane is hit near its lines only",
         [] {
             // (400, 200) is inside the triangle, but 100 mils from the top and right sides and
             // about 141 from the closing diagonal x = y. A split plane is only hit near its
             // lines, so this point misses.
             Plane(PlaneKind::Split, Layer::InnerGround, {{100, 100}, {500, 100}, {500, 500}});
             return P{{400, 200}, 0};
         },
         ShownLayers{.InnerGround = kTrue}, HitPlaneMode::Normal},
        {"an arc at a point of its ring that it does not draw",
         [] {
             // (340, 392) is sqrt(40^2 + 92^2) = about 100.3 from the centre, which is on the
             // ring. The arc is found there.
             return P{{340, 392}, Arc(ArcType::Arc300, 300, 300, 100, Layer::Silkscreen)};
         },
         kAll, HitPlaneMode::Normal},
        {"an arc at its centre: nothing",
         [] {
             // The centre is 100 mils from the ring, well outside the ring's reach.
             Arc(ArcType::Circle, 300, 300, 100, Layer::Silkscreen);
             return P{{300, 300}, 0};
         },
         kAll, HitPlaneMode::Normal},
        {"a diagonal line at the far corner of its box: nothing",
         [] {
             // (480, 120) lies inside the line's box but |480 - 120| / sqrt(2) = about 255 mils
             // from the stroke, so a line is tested by its distance and not by its box.
             Line(100, 100, 500, 500, Layer::Silkscreen);
             return P{{480, 120}, 0};
         },
         kAll, HitPlaneMode::Normal},
        {"a diagonal line on its stroke",
         [] {
             // (303, 297) is 6 / sqrt(2) = about 4.2 mils from the stroke, inside the 10-mil
             // line's reach.
             return P{{303, 297}, Line(100, 100, 500, 500, Layer::TopMask)};
         },
         kAll, HitPlaneMode::Normal},
        {"a diagonal trace at the far corner of its box: nothing",
         [] {
             LooseTrace({100, 100}, {500, 500}, Layer::TopCopper);
             return P{{480, 120}, 0};
         },
         kCopper, HitPlaneMode::Normal},
        {"a silkscreen rectangle over a through-hole pad (720 over 560)",
         [] {
             // The rectangle is hit at its centre, 100 mils from every side, so its inside counts
             // and not only its outline.
             Pad(300, 300, Layer::AllCopper);
             return P{{300, 300}, RectItem(200, 200, 400, 400, Layer::Silkscreen)};
         },
         kAll, HitPlaneMode::Normal},
        {"a silkscreen rectangle with the silkscreen hidden",
         [] {
             RectItem(200, 200, 400, 400, Layer::Silkscreen);
             return P{{300, 300}, 0};
         },
         kCopper, HitPlaneMode::Normal},
        {"a bottom-mask rectangle under a selected top-mask one (620 over 110)",
         [] {
             RectItem(200, 200, 400, 400, Layer::BottomMask);
             const int32_t top = RectItem(200, 200, 400, 400, Layer::TopMask);
             Mark(top);
             return P{{300, 300}, top};
         },
         kAll, HitPlaneMode::Normal},
        {"a top text over a bottom text (530 over 240)",
         [] {
             // The selected bottom text scores only 240, so the unselected top text wins with 530.
             Mark(Text("AB", 200, 200, Layer::BottomCopper));
             return P{{210, 210}, Text("AB", 200, 200, Layer::TopCopper)};
         },
         kCopper, HitPlaneMode::Normal},
        {"a component label over a through-hole pad (710 over 560)",
         [] {
             // The label drawn at (200, 200) with height 60 covers (230, 230), and it beats the
             // component's own pad there.
             const int32_t pad = Pad(230, 230, Layer::AllCopper);
             return P{{230, 230}, Component({pad}, 200, 200)};
         },
         kAll, HitPlaneMode::Normal},
        {"a selected silkscreen line beats a selected component label (740 over 730)",
         [] {
             // A component with no members still has a label that can be hit.
             const int32_t group = Component({}, 200, 200);
             Mark(group);
             const int32_t line = Line(200, 230, 300, 230, Layer::Silkscreen);
             Mark(line);
             return P{{230, 230}, line};
         },
         kAll, HitPlaneMode::Normal},
        {"inner ground: a through-hole pad over an inner keep-out area (410 over 396)",
         [] {
             const int32_t keepOut = Plane(PlaneKind::InnerKeepOut, Layer::InnerGround, HitBoard::kSquare);
             Mark(keepOut);
             return P{{300, 300}, Pad(300, 300, Layer::AllCopper)};
         },
         ShownLayers{.InnerGround = kTrue}, HitPlaneMode::Normal},
    };
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs SetUp first, so it builds on an empty layout and is unaffected by the
        // case before.
        SetUp();
        const auto [point, expected] = c.build();
        // The value -5 is one the search never writes, so it shows whether a failed search touched
        // the out argument.
        int32_t entry = -5;
        const int16_t found = FindLayoutItemAtPoint(point, c.shown, c.planeMode, &entry);
        if (expected == 0) {
            EXPECT_EQ(found, kFalse);
            EXPECT_EQ(entry, -5);  // a failed search leaves the out argument alone
        } else {
            EXPECT_EQ(found, kTrue);
            EXPECT_EQ(entry, expected);
        }
        TearDown();
    }
}

// The hit test treats the right and bottom edges as outside, just as the item rectangle does:
// (right - 1, bottom - 1) hits, while a point on right or on bottom misses.
TEST_F(HitBoard, LegacyComponentsAndPointsOnTheRightEdgeAreNotHit) {
    const int32_t pad = Pad(200, 200, Layer::TopCopper);
    const Rect r = LayoutEntryAt(pad).ItemRect;
    int32_t entry = 0;
    EXPECT_EQ(FindLayoutItemAtPoint({r.right - 1, r.bottom - 1}, kCopper, HitPlaneMode::Normal, &entry),
              kTrue);
    EXPECT_EQ(FindLayoutItemAtPoint({r.right, r.top}, kCopper, HitPlaneMode::Normal, &entry), kFalse);
    EXPECT_EQ(FindLayoutItemAtPoint({r.left, r.bottom}, kCopper, HitPlaneMode::Normal, &entry), kFalse);

    // After InitLayoutTable, the only entry is a legacy component whose rectangle covers (10, 10),
    // yet the search still reports no hit.
    InitLayoutTable();
    LayoutEntry legacy;
    legacy.Kind = ItemKind::LegacyComponent;
    legacy.ItemRect = {0, 0, 1000, 1000};
    AddLayoutEntry(legacy);
    EXPECT_EQ(FindLayoutItemAtPoint({10, 10}, kAll, HitPlaneMode::Normal, &entry), kFalse);
}

// The handles of the one selected plane score 850: above a top pad, whose 550 would beat the plane's
// own 515 anywhere inside it.
TEST_F(HitBoard, HandlesOfTheOnlySelectedPlaneBeatItemsUnderThem) {
    // The 20-mil pads sit under the plane's first vertex and under the midpoint of its top edge,
    // (100 + 500) / 2 = 300. The plane is placed last.
    const int32_t corner = Pad(100, 100, Layer::TopCopper, 20);
    const int32_t middle = Pad(300, 100, Layer::TopCopper, 20);
    const int32_t plane = Plane(PlaneKind::Filled, Layer::TopCopper, kSquare);
    int32_t entry = 0;
    // While the plane is unselected, the pad outscores it at the vertex.
    ASSERT_EQ(FindLayoutItemAtPoint({101, 101}, kCopper, HitPlaneMode::Normal, &entry), kTrue);
    EXPECT_EQ(entry, corner);

    // (307, 100) lies inside the 20-mil pad, which spans 290..310, but outside the edge handle, so
    // the pad is returned there.
    AddEntryToSelection(plane);
    const struct {
        const char* name;
        Point point;
        int32_t expected;
    } cases[] = {
        {"vertex handle", {101, 101}, plane},
        {"edge handle", {302, 98}, plane},
        {"pad beside the handle", {307, 100}, middle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(FindLayoutItemAtPoint(c.point, kCopper, HitPlaneMode::Normal, &entry), kTrue);
        EXPECT_EQ(entry, c.expected);
    }

    // With a second item selected the plane is no longer the single selected plane.
    AddEntryToSelection(middle);
    ASSERT_EQ(FindLayoutItemAtPoint({101, 101}, kCopper, HitPlaneMode::Normal, &entry), kTrue);
    EXPECT_EQ(entry, corner);
}

// ---- Searches -----------------------------------------------------------------------------------

TEST_F(HitBoard, FindTracePrefersTheFirstSelectedElseTheLastTrace) {
    // All three traces pass through (300, 300), and the bottom trace is the last one placed. With
    // the second flag kFalse the bottom trace is skipped and the later of the two top traces,
    // cross, is returned. With both flags kFalse nothing is found.
    const int32_t top = LooseTrace({100, 300}, {500, 300}, Layer::TopCopper);
    const int32_t cross = LooseTrace({300, 100}, {300, 500}, Layer::TopCopper);
    const int32_t bottom = LooseTrace({100, 100}, {500, 500}, Layer::BottomCopper);
    int32_t entry = 0;

    EXPECT_EQ(FindTraceAtPoint({300, 300}, kTrue, kTrue, &entry), kTrue);
    EXPECT_EQ(entry, bottom);
    EXPECT_EQ(FindTraceAtPoint({300, 300}, kTrue, kFalse, &entry), kTrue);
    EXPECT_EQ(entry, cross);
    // Once the first trace is marked, it wins over the later unselected traces.
    Mark(top);
    EXPECT_EQ(FindTraceAtPoint({300, 300}, kTrue, kTrue, &entry), kTrue);
    EXPECT_EQ(entry, top);
    EXPECT_EQ(FindTraceAtPoint({300, 300}, kFalse, kFalse, &entry), kFalse);
    // Unlike FindLayoutItemAtPoint, a failed trace search writes -1 to the out argument.
    EXPECT_EQ(entry, -1);
    entry = 7;
    // (150, 400) lies on none of the lines y = 300, x = 300 or y = x.
    EXPECT_EQ(FindTraceAtPoint({150, 400}, kTrue, kTrue, &entry), kFalse);
    EXPECT_EQ(entry, -1);
}

TEST_F(HitBoard, FindNearestPadWithinTwentyMilsOnBothAxes) {
    // A 60-mil pad reaches 30 from its centre, but the search window is 20 on each axis around the
    // point: 21 off misses.
    const int32_t through = Pad(1000, 1000, Layer::AllCopper);
    const int32_t bottom = Pad(2000, 2000, Layer::BottomCopper);
    const int32_t twinA = Pad(3000, 3000, Layer::TopCopper);
    const int32_t twinB = Pad(3010, 3000, Layer::TopCopper);
    const int32_t far = Pad(4000, 4000, Layer::TopCopper);
    const int32_t near = Pad(4012, 4000, Layer::TopCopper);
    const struct {
        const char* name;
        Point point;
        int16_t layer;
        int32_t expected;  // 0: nothing found
    } cases[] = {
        {"silkscreen layer", {1000, 1000}, Layer::Silkscreen, 0},
        {"through-hole 15 off on both axes, top", {1015, 1015}, Layer::TopCopper, through},
        {"through-hole 15 off on both axes, bottom", {985, 985}, Layer::BottomCopper, through},
        {"20 off on one axis", {1020, 1000}, Layer::TopCopper, through},
        {"21 off on one axis", {1021, 1000}, Layer::TopCopper, 0},
        {"bottom pad for the top layer", {2000, 2000}, Layer::TopCopper, 0},
        {"bottom pad for the bottom layer", {2000, 2000}, Layer::BottomCopper, bottom},
        {"equal distances go to the lower entry", {3005, 3000}, Layer::TopCopper, twinA},
        {"the nearer pad wins", {4008, 4000}, Layer::TopCopper, near},
        {"the nearer pad wins the other way", {4004, 4000}, Layer::TopCopper, far},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t entry = -5;
        const int16_t found = FindNearestPad(c.point, c.layer, &entry);
        EXPECT_EQ(found, c.expected ? kTrue : kFalse);
        EXPECT_EQ(entry, c.expected ? c.expected : -5);
    }
    (void)twinB;
}

// The vertices are numbered from 1. Vertices 2 and 3 are both 2 mils from (302, 100), and the
// higher number, 3, is returned. (298, 100) is 6 mils from vertex 3, so only vertex 2 reaches it.
TEST_F(HitBoard, PlaneHandlesGoToTheHigherNumberAndHiddenEdgeHandlesDoNotCount) {
    // Vertices 2 and 3 are 4 mils apart, so their handles overlap; edge 2 is too short for a handle.
    const int32_t entry =
        Plane(PlaneKind::Filled, Layer::TopCopper, {{100, 100}, {300, 100}, {304, 100}, {300, 300}});
    const int32_t plane = LayoutEntryAt(entry).RecordIndex;
    int16_t vertex = -5;
    int16_t edge = -5;
    EXPECT_EQ(FindPlaneVertexAtPoint({302, 100}, plane, &vertex), kTrue);
    EXPECT_EQ(vertex, 3);
    EXPECT_EQ(FindPlaneVertexAtPoint({298, 100}, plane, &vertex), kTrue);
    EXPECT_EQ(vertex, 2);
    EXPECT_EQ(FindPlaneVertexAtPoint({103, 100}, plane, &vertex), kFalse);  // right edge outside
    // A failed vertex search leaves the out argument at its last value.
    EXPECT_EQ(vertex, 2);
    EXPECT_EQ(FindPlaneEdgeAtPoint({200, 100}, plane, &edge), kTrue);
    EXPECT_EQ(edge, 1);
    // Edge 4 runs from (300, 300) back to (100, 100), and (200, 200) is its midpoint.
    EXPECT_EQ(FindPlaneEdgeAtPoint({200, 200}, plane, &edge), kTrue);  // edge 4 back to vertex 1
    EXPECT_EQ(edge, 4);
    edge = -5;
    // (302, 100) is the midpoint of edge 2, which has no handle, so the search fails and edge
    // stays -5.
    EXPECT_EQ(FindPlaneEdgeAtPoint({302, 100}, plane, &edge), kFalse);
    EXPECT_EQ(edge, -5);
}

// ---- Per-kind tests -----------------------------------------------------------------------------

TEST(HitTests, CircleRingReachesHalfTheWidthPlusTwo) {
    const struct {
        int32_t x;
        int32_t radius;
        int32_t width;
        int16_t expected;
    } cases[] = {
        {106, 100, 10, kTrue}, {107, 100, 10, kFalse}, {94, 100, 10, kTrue},  {93, 100, 10, kFalse},
        {102, 100, 1, kTrue},  {103, 100, 1, kFalse},  {102, 100, 0, kTrue},  {103, 100, 3, kTrue},
        {104, 100, 3, kFalse}, {103, 100, 5, kTrue},   {104, 100, 5, kFalse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " width " + std::to_string(c.width));
        EXPECT_EQ(IsPointOnCircle({c.x, 0}, {0, 0}, c.radius, c.width), c.expected);
    }
}

TEST_F(HitBoard, TraceLineAndSplitPlaneReach) {
    // Zoom 1: a 10-mil trace reaches 5 + 1; a 10-mil line round(5 + 1) + 1; a split plane 12 + 1.
    const int32_t trace = LayoutEntryAt(LooseTrace({0, 100}, {1000, 100}, Layer::TopCopper)).RecordIndex;
    EXPECT_EQ(IsPointOnTrace({500, 106}, trace), kTrue);
    EXPECT_EQ(IsPointOnTrace({500, 107}, trace), kFalse);
    const int32_t line = LayoutEntryAt(Line(0, 200, 1000, 200, Layer::Silkscreen)).RecordIndex;
    EXPECT_EQ(IsPointOnLine({500, 193}, line), kTrue);
    EXPECT_EQ(IsPointOnLine({500, 192}, line), kFalse);
    const int32_t split =
        LayoutEntryAt(Plane(PlaneKind::Split, Layer::InnerPower, {{0, 300}, {1000, 300}, {1000, 900}}))
            .RecordIndex;
    EXPECT_EQ(IsPointInPlane({500, 313}, split), kTrue);
    EXPECT_EQ(IsPointInPlane({500, 314}, split), kFalse);
    // The closing edge from (1000, 900) to (0, 300) runs along y = 300 + 0.6x, which passes
    // through (500, 600).
    EXPECT_EQ(IsPointInPlane({500, 600}, split), kTrue);  // the edge from the last vertex back to the first

    // At zoom 2 every reach doubles with the cached positions.
    View().Zoom = 2.0f;
    CreateTracePens();
    // GetItemScreenRects runs for every entry from 1 to the highest used, so the cached screen
    // positions are recomputed at the new zoom before the checks.
    for (int32_t entry = 1; entry <= LayoutHighestUsed(); ++entry) {
        Rect item, repaint;
        GetItemScreenRects(entry, &item, &repaint);
    }
    EXPECT_EQ(IsPointOnTrace({1000, 211}, trace), kTrue);
    EXPECT_EQ(IsPointOnTrace({1000, 212}, trace), kFalse);
    EXPECT_EQ(IsPointInPlane({1000, 625}, split), kTrue);
    EXPECT_EQ(IsPointInPlane({1000, 626}, split), kFalse);
}

TEST_F(HitBoard, PlaneRegionTestsLeaveNoRegionBehind) {
    const int32_t plane = LayoutEntryAt(Plane(PlaneKind::Filled, Layer::TopCopper, kSquare)).RecordIndex;
    // The plane tests and the rubber band over a filled plane must release every region they
    // create, so the region count ends where it began.
    const int before = gdi::CountLiveObjects().regions;
    EXPECT_EQ(IsPointInPlane({300, 300}, plane), kTrue);
    EXPECT_EQ(IsPointInPlane({50, 300}, plane), kFalse);
    SelectLayoutItemsInRect({0, 0, 200, 200}, kCopper, kFalse);
    EXPECT_EQ(gdi::CountLiveObjects().regions, before);
}

// ---- Rubber band --------------------------------------------------------------------------------

TEST_F(HitBoard, RubberBandSelectsItemsMeetingTheRectangleWithTheirGroups) {
    // Every case clears the selection and selects within its band. The expected lists are in the
    // order the items enter the selection slots.
    const int32_t diagonal = LooseTrace({100, 100}, {500, 500}, Layer::TopCopper);
    const int32_t pin1 = Pad(1000, 1000, Layer::AllCopper);
    const int32_t pin2 = Pad(1300, 1000, Layer::AllCopper);
    const int32_t component = Component({pin1, pin2}, 1100, 900);
    const int32_t lShape =
        Plane(PlaneKind::Filled, Layer::BottomCopper,
              {{2000, 2000}, {2400, 2000}, {2400, 2100}, {2100, 2100}, {2100, 2400}, {2000, 2400}});
    const int32_t innerKeepOut = Plane(PlaneKind::InnerKeepOut, Layer::InnerPower,
                                       {{3000, 3000}, {3400, 3000}, {3400, 3400}, {3000, 3400}});
    const int32_t silkLine = Line(4000, 4000, 4400, 4400, Layer::Silkscreen);
    const int32_t edge = Edge(5000, 5000);

    const struct {
        const char* name;
        Rect band;
        ShownLayers shown;
        int16_t planesFixed;
        std::vector<int32_t> selected;
    } cases[] = {
        {"beside a diagonal trace inside its box", {400, 120, 480, 200}, kAll, kFalse, {}},
        {"across the diagonal trace", {280, 280, 320, 320}, kAll, kFalse, {diagonal}},
        {"the diagonal trace with its layer hidden",
         {280, 280, 320, 320},
         ShownLayers{.Bottom = kTrue},
         kFalse,
         {}},
        {"one pin selects the whole component",
         {990, 990, 1010, 1010},
         kAll,
         kFalse,
         {pin1, pin2, component}},
        {"pin of a component seen on an inner layer",
         {990, 990, 1010, 1010},
         ShownLayers{.InnerPower = kTrue},
         kFalse,
         {pin1, pin2, component}},
        {"the component's label", {1110, 910, 1120, 920}, kAll, kFalse, {pin1, pin2, component}},
        {"the label with the silkscreen hidden", {1110, 910, 1120, 920}, kCopper, kFalse, {}},
        {"the empty notch of an L-shaped plane", {2200, 2200, 2300, 2300}, kAll, kFalse, {}},
        {"the arm of the L-shaped plane", {2050, 2300, 2060, 2310}, kAll, kFalse, {lShape}},
        {"an outer plane with the planes fixed", {2050, 2300, 2060, 2310}, kAll, kTrue, {}},
        {"an inner plane with the planes fixed", {3100, 3100, 3110, 3110}, kAll, kTrue, {innerKeepOut}},
        {"a silkscreen line", {4190, 4190, 4210, 4210}, kAll, kFalse, {silkLine}},
        {"a silkscreen line with the silkscreen hidden", {4190, 4190, 4210, 4210}, kCopper, kFalse, {}},
        {"an edge marker whatever is shown", {4990, 4990, 4995, 4995}, kNothing, kFalse, {edge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelection();
        SelectLayoutItemsInRect(c.band, c.shown, c.planesFixed);
        std::vector<int32_t> selected;
        // The selection is read from slot 1 up to NextSlot - 1; slot 0 is not read.
        for (int32_t slot = 1; slot < Selection().NextSlot; ++slot)
            selected.push_back(Selection().Slots[slot]);
        EXPECT_EQ(selected, c.selected);
    }
}

// At zoom 0.02, 1000 maps to 20 and 1020 to 20.4, which rounds to 20, so the silkscreen rectangle
// is {20, 20, 20, 20}. The copper rectangle likewise falls at x = 40. Empty rectangles are still
// selected when the band covers their pixel.
TEST_F(HitBoard, RubberBandSelectsItemsSmallerThanAPixel) {
    // At 0.02 pixels per mil a 20-mil rectangle from (1000, 1000) rounds to no width and no height:
    // it lies in canvas pixel (20, 20).
    View().Zoom = 0.02f;
    const int32_t silk = RectItem(1000, 1000, 1020, 1020, Layer::Silkscreen);
    const int32_t copper = RectItem(2000, 1000, 2020, 1020, Layer::TopCopper);
    ASSERT_TRUE(IsRectEmpty(LayoutEntryAt(silk).ItemRect));
    ASSERT_TRUE(IsRectEmpty(LayoutEntryAt(copper).ItemRect));
    const struct {
        const char* name;
        Rect band;
        ShownLayers shown;
        std::vector<int32_t> selected;
    } cases[] = {
        {"a band round both", {0, 0, 100, 100}, kAll, {silk, copper}},
        {"a band of the one pixel", {20, 20, 21, 21}, kAll, {silk}},
        {"a band beside the pixel", {21, 0, 39, 100}, kAll, {}},
        {"a band below the pixel", {0, 21, 100, 100}, kAll, {}},
        {"the silkscreen hidden", {0, 0, 100, 100}, kCopper, {copper}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelection();
        SelectLayoutItemsInRect(c.band, c.shown, kFalse);
        std::vector<int32_t> selected;
        for (int32_t slot = 1; slot < Selection().NextSlot; ++slot)
            selected.push_back(Selection().Slots[slot]);
        EXPECT_EQ(selected, c.selected);
    }
}

// The legacy entry is entry 1, placed before the pad. The band covers both. One OK box reports the
// invalid kind, entry 1 stays unselected, and the selection loop still goes on to select the pad.
TEST_F(HitBoard, RubberBandReportsAnEntryOfAnUnknownKindAndGoesOn) {
    LayoutEntry legacy;
    legacy.Kind = ItemKind::LegacyComponent;
    legacy.ItemRect = {0, 0, 1000, 1000};
    AddLayoutEntry(legacy);
    const int32_t pad = Pad(200, 200, Layer::TopCopper);
    // The recorder collects the message box calls made while it exists, so the report can be
    // checked without showing a box.
    MessageBoxRecorder boxes;
    SelectLayoutItemsInRect({0, 0, 1000, 1000}, kAll, kFalse);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid value in SelectLayoutItemsInRect()");
    EXPECT_EQ(boxes.Calls()[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(LayoutEntryAt(1).Selected, 0);
    EXPECT_NE(LayoutEntryAt(pad).Selected, 0);
}

}  // namespace
