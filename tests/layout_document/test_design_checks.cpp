// The manufacturing checks' searches: each finds each kind of offending item, selects it with its
// group, empties the undo list and zooms the view to it; and the zoom SelectAndShowItems chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/board_settings.h"
#include "layout_document/design_checks.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"

namespace {

// One recorded call of the zoom role: the zoom factor asked for, the point to centre on, and the
// repaint flag that ExpectShown requires to be kTrue.
struct ZoomCall {
    float zoom = 0;
    Point centre;
    int16_t repaint = 0;
};
// The roles are plain function pointers, so the recorders cannot capture state and write to these
// file-scope vectors instead; SetUp empties them, and the tests that loop over cases clear them
// again for each case.
std::vector<ZoomCall> g_zooms;
std::vector<std::string> g_infoLines;
std::vector<int16_t> g_busy;

// Installed as ZoomToPoint in SetUp. ExpectShown requires exactly one call per search, so a check
// that zoomed twice would fail there.
void RecordZoom(float zoom, Point centre, int16_t repaint) {
    g_zooms.push_back({zoom, centre, repaint});
}
// Collects every progress or status line in order, so tests can compare the whole sequence, such
// as one line at each tenth entry.
void RecordInfoLine(const std::string& text) {
    g_infoLines.push_back(text);
}
// Records each busy-cursor switch. A search that turns the cursor on and then off adds kTrue then
// kFalse.
void RecordBusy(int16_t busy) {
    g_busy.push_back(busy);
}

// Builds a 60-mil pad with its hole in tenths of a mil, so 300 is a 30-mil hole. Surface-mount
// shapes go on the top copper layer and every other shape on all copper layers, which is what the
// checks use to tell drilled pads apart.
int32_t AddDrilledPad(int32_t x, int32_t y, int32_t holeTenths, int16_t shape = PadShape::Round) {
    PadRecord pad;
    pad.X = x;
    pad.Y = y;
    pad.Size1 = pad.Size2 = 60;
    pad.Shape = shape;
    pad.Hole = holeTenths;
    pad.Layer =
        shape == PadShape::SmtRect || shape == PadShape::SmtRound ? Layer::TopCopper : Layer::AllCopper;
    return AddPadToLayout(pad);
}

// A marker outside any ring, which (unlike an outline's origin marker) can be selected.
int32_t AddLooseMarker(int32_t x, int32_t y) {
    BoardEdgeRecord marker;
    marker.Kind = 1;
    marker.X = x;
    marker.Y = y;
    return AddBoardEdgeToLayout(marker);
}

// Scans rows 1 to LayoutHighestUsed in ascending order, so the expected vectors must list entries
// in row order, for example pin, label, group.
std::vector<int32_t> SelectedEntries() {
    std::vector<int32_t> entries;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Selected != 0) entries.push_back(i);
    }
    return entries;
}

// SetUp changes only the zoom, info-line and busy-cursor roles. It takes the rest from the current
// Roles() and installs the copy before clearing the recorders.
class DesignChecksTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        ProgramRoles roles = Roles();
        roles.ZoomToPoint = &RecordZoom;
        roles.SetInfoLineNow = &RecordInfoLine;
        roles.SetBusyCursor = &RecordBusy;
        SetProgramRoles(roles);
        g_zooms.clear();
        g_infoLines.clear();
        g_busy.clear();
    }
    void TearDown() override { ResetTestLayout(); }

    // After a search that found the entry: it alone is selected, the undo list is empty and the view
    // was zoomed once, with repaint, onto it.
    void ExpectShown(int32_t entry, Point centre) {
        // An undo list whose NextSlot is 1 holds no steps, since the step count is NextSlot minus
        // one.
        EXPECT_EQ(SelectedEntries(), std::vector<int32_t>{entry});
        EXPECT_EQ(TheUndoList().NextSlot, 1);
        ASSERT_EQ(g_zooms.size(), 1u);
        EXPECT_EQ(g_zooms[0].centre, centre);
        EXPECT_EQ(g_zooms[0].repaint, kTrue);
    }
    // The opposite of ExpectShown: nothing selected and the view never zoomed.
    void ExpectNothingShown() {
        EXPECT_TRUE(SelectedEntries().empty());
        EXPECT_TRUE(g_zooms.empty());
    }

    MessageBoxRecorder boxes_;
};

// In these cases the first hole has a radius of 15 mils and the second one of 20. Centres 50 apart
// leave 50 - 15 - 20 = 15 mils between the holes and pass, while 49 leaves 14 and is found. The
// 12-mil via 30 away leaves 30 - 15 - 6 = 9.
TEST_F(DesignChecksTest, OverlappingHolesNeedFifteenMilsOfMaterial) {
    struct Case {
        const char* name;
        int32_t dx;
        int32_t dy;
        int32_t secondHole;  // tenths of a mil
        int16_t secondShape;
        bool found;
    } cases[] = {
        {"gap of 15", 50, 0, 400, PadShape::Round, false},
        {"gap of 14", 49, 0, 400, PadShape::Round, true},
        {"diagonal, 34 apart", 24, 24, 400, PadShape::Round, true},
        {"via as partner", 30, 0, 120, PadShape::Via, true},
        {"600 apart on x with huge holes", 600, 0, 12000, PadShape::Round, false},
        {"surface-mount partner on top", 0, 0, 0, PadShape::SmtRect, false},
    };
    // The fixture runs SetUp once per test, so each case resets the layout and the zoom record
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        g_zooms.clear();
        const int32_t first = AddDrilledPad(1000, 1000, 300);
        AddDrilledPad(1000 + c.dx, 1000 + c.dy, c.secondHole, c.secondShape);
        // Preset to an impossible point; it is only compared when the case expects a finding.
        Point where{-1, -1};
        EXPECT_EQ(CheckForOverlappingHoles(&where), c.found ? kTrue : kFalse);
        if (c.found) {
            // The reported point and the zoom centre are both the first pad's centre.
            EXPECT_EQ(where, (Point{1000, 1000}));
            ExpectShown(first, {1000, 1000});
        } else {
            ExpectNothingShown();
        }
    }
}

TEST_F(DesignChecksTest, OverlappingHolesSelectTheEarlierPadAndReportProgress) {
    // 24 pads far apart, then a close pair whose earlier pad comes second in entry order.
    for (int32_t k = 0; k < 24; ++k) AddDrilledPad(k * 1000, 0, 350);
    // The pad at y 5040 is added first and so gets the lower entry. The expectations show that
    // this pad is the one reported and selected.
    const int32_t later = AddDrilledPad(5000, 5040, 400);
    const int32_t earlier = AddDrilledPad(5000, 5000, 300);
    // The later entry is looked at first but compares only with entries after it.
    ASSERT_GT(earlier, later);
    Point where;
    EXPECT_EQ(CheckForOverlappingHoles(&where), kTrue);
    EXPECT_EQ(where, (Point{5000, 5040}));
    ExpectShown(later, {5000, 5040});
    // With 24 pads before the pair, the count passes 10 and 20 before the search stops at the
    // pair, so exactly two progress lines appear.
    EXPECT_EQ(g_infoLines, (std::vector<std::string>{"Checking layout for overlapping holes:  10",
                                                     "Checking layout for overlapping holes:  20"}));
}

// By the cases, a hole is found when its size in whole mils, rounded half to even, lies between 2
// and 18. 175 and 185 both round to 18, 195 rounds to 20, and a 1-mil or absent hole is passed
// over. A four-layer board is never reported.
TEST_F(DesignChecksTest, SmallHolesAreFoundOnlyOnTwoLayerBoards) {
    struct Case {
        const char* name;
        int32_t hole;  // tenths of a mil
        int16_t layers;
        bool found;
    } cases[] = {
        {"18-mil via", 180, 2, true},         {"19-mil via", 190, 2, false},
        {"17.5 rounds to 18", 175, 2, true},  {"18.5 rounds to 18", 185, 2, true},
        {"19.5 rounds to 20", 195, 2, false}, {"2-mil drill", 20, 2, true},
        {"1-mil drill", 10, 2, false},        {"no hole", 0, 2, false},
        {"four layers", 180, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        g_zooms.clear();
        // The layer count is set after the reset, because the four-layer case depends on it.
        Board().CopperLayers = c.layers;
        // A 40-mil hole that no case reports, so every finding must be the via.
        AddDrilledPad(500, 500, 400);
        const int32_t pad = AddDrilledPad(1200, 800, c.hole, PadShape::Via);
        Point where{-1, -1};
        EXPECT_EQ(FindSmallHoleOnTwoLayerBoard(&where), c.found ? kTrue : kFalse);
        if (c.found) {
            EXPECT_EQ(where, (Point{1200, 800}));
            ExpectShown(pad, {1200, 800});
        } else {
            ExpectNothingShown();
        }
    }
}

TEST_F(DesignChecksTest, InnerLayerConnectionsOfThroughHolePadsOnly) {
    struct Case {
        const char* name;
        int16_t shape;
        uint8_t connections;
        bool found;
    } cases[] = {
        {"via, solid to power", PadShape::Via, PlaneConnection::PowerSolid, true},
        {"round, thermal to power", PadShape::Round, PlaneConnection::PowerThermal, true},
        {"square, solid to ground", PadShape::Square, PlaneConnection::GroundSolid, true},
        {"round, thermal to ground with top plane bits", PadShape::Round,
         PlaneConnection::GroundThermal | PlaneConnection::TopSolid, true},
        {"round, only a top plane connection", PadShape::Round, PlaneConnection::TopThermal, false},
        {"round, no code", PadShape::Round, 0, false},
        {"surface-mount naming the power plane", PadShape::SmtRect, PlaneConnection::PowerSolid, false},
        {"ball-grid pad naming the ground plane", PadShape::SmtRound, PlaneConnection::GroundSolid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        g_zooms.clear();
        g_busy.clear();
        AddDrilledPad(500, 500, 350);
        // The record of a freshly added pad is copied, given the case's plane bits and added as a
        // further entry. The expectations name only that copy as the one found.
        PadRecord pad = PadRecordAt(LayoutEntryAt(AddDrilledPad(800, 900, 350, c.shape)).RecordIndex);
        pad.PlaneConnections = c.connections;
        const int32_t entry = AddPadToLayout(pad);
        // The search runs twice. Without select it still reports and fills the point, but it must
        // neither select nor zoom.
        for (int16_t select : {kFalse, kTrue}) {
            Point where{-1, -1};
            EXPECT_EQ(FindInnerLayerConnection(&where, select), c.found ? kTrue : kFalse);
            if (c.found && select) {
                ExpectShown(entry, {800, 900});
            } else {
                ExpectNothingShown();
            }
            if (c.found) {
                EXPECT_EQ(where, (Point{800, 900}));
            }
        }
        // The busy cursor is turned on and off around each of the two calls.
        EXPECT_EQ(g_busy, (std::vector<int16_t>{kTrue, kFalse, kTrue, kFalse}));
    }
}

// kTrue means a marker off the rectangle was found. An exact 2000 by 1500 outline passes and
// prints its one status line.
TEST_F(DesignChecksTest, OutlineMarkersMustLieOnTheRectanglesSides) {
    AddTestOutline({{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}});
    EXPECT_EQ(CheckBoardOutlineIsRectangle(2000, 1500), kFalse);
    EXPECT_EQ(g_infoLines, std::vector<std::string>{"Checking perimeter of board..."});
    ExpectNothingShown();

    // This marker lies on the side y = 0, so it does not count as off the outline.
    AddLooseMarker(1000, 0);  // an extra marker on a side's coordinates passes
    EXPECT_EQ(CheckBoardOutlineIsRectangle(2000, 1500), kFalse);

    const int32_t stray = AddLooseMarker(1000, 10);
    EXPECT_EQ(CheckBoardOutlineIsRectangle(2000, 1500), kTrue);
    ExpectShown(stray, {1000, 10});
}

// The rectangle needs its four corners, and a marker on a side's line but beyond the corner is off it.
TEST_F(DesignChecksTest, OutlineWithoutItsFourCornersIsNoRectangle) {
    struct Case {
        const char* name;
        std::vector<Point> outline;
        bool found;
        Point shown;
    };
    // A marker on a side still fails when a corner is absent, as (3799, 0) shows. (3900, 0) lies
    // on the line y = 0 but past the corner at x = 3800.
    const Case cases[] = {
        {"the four corners", {{0, 0}, {3800, 0}, {3800, 2500}, {0, 2500}}, false, {}},
        {"a corner one mil short", {{0, 0}, {3799, 0}, {3800, 2500}, {0, 2500}}, true, {3799, 0}},
        {"a corner missing", {{0, 0}, {3800, 0}, {3800, 1000}, {0, 2500}}, true, {3800, 1000}},
        {"beyond a corner on a side's line", {{0, 0}, {3900, 0}, {3800, 2500}, {0, 2500}}, true, {3900, 0}},
        {"corners and side markers", {{0, 0}, {1900, 0}, {3800, 0}, {3800, 2500}, {0, 2500}, {0, 1200}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        g_zooms.clear();
        AddTestOutline(c.outline);
        EXPECT_EQ(CheckBoardOutlineIsRectangle(3800, 2500), c.found ? kTrue : kFalse);
        if (c.found) {
            // Only the zoom centre is compared here; the selection is not checked.
            ASSERT_EQ(g_zooms.size(), 1u);
            EXPECT_EQ(g_zooms[0].centre, c.shown);
        } else {
            ExpectNothingShown();
        }
    }
}

// By these cases, copper pads, traces, text, rectangles, arcs and the plane are checked against
// the area. Silkscreen items, lines, corners and edge markers outside it are passed over. The
// trace at y 5 with width 25 reaches 12.5 mils to each side and so crosses y = 0.
TEST_F(DesignChecksTest, ItemsOutsideTheAreaAreFoundByKindAndLayer) {
    const Rect area{0, 0, 2000, 1500};
    struct Case {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        int32_t (*add)();
        bool found;
    } cases[] = {
        {"pad reaching past the left side", [] { return AddTestPad(20, 700); }, true},
        {"pad inside", [] { return AddTestPad(100, 700); }, false},
        {"trace whose width reaches past the top",
         [] { return AddTestTrace(AddTestCorner(100, 5), AddTestCorner(500, 5), Layer::TopCopper, 25); },
         true},
        {"trace inside", [] { return AddTestTrace(AddTestCorner(100, 50), AddTestCorner(500, 50)); }, false},
        {"copper text beyond the right side", [] { return AddTestText(1990, 700, "T1", Layer::TopCopper); },
         true},
        {"silkscreen text beyond the right side", [] { return AddTestText(1990, 700, "T1"); }, false},
        {"copper rectangle below the bottom",
         [] { return AddTestRect(100, 1400, 300, 1600, Layer::BottomCopper); }, true},
        {"silkscreen rectangle below the bottom", [] { return AddTestRect(100, 1400, 300, 1600); }, false},
        {"copper arc past the right side", [] { return AddTestArc(1900, 700, 150, Layer::TopCopper); }, true},
        {"silkscreen arc past the right side", [] { return AddTestArc(1900, 700, 150); }, false},
        {"filled plane past the bottom",
         [] {
             return AddTestPlane({{100, 1000}, {500, 1000}, {500, 1600}, {100, 1600}});
         },
         true},
        {"line past the bottom", [] { return AddTestLine(100, 1400, 100, 1700, Layer::TopCopper); }, false},
        {"corner outside", [] { return AddTestCorner(-100, -100); }, false},
        {"edge marker outside",
         [] {
             return AddTestOutline({{-100, -100}})[0];
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        g_zooms.clear();
        // A pad inside the area is added first, so the offending item is never the first entry.
        AddTestPad(1000, 700);
        const int32_t entry = c.add();
        EXPECT_EQ(CheckItemsInsideRect(area), c.found ? kTrue : kFalse);
        if (c.found) {
            EXPECT_EQ(SelectedEntries(), std::vector<int32_t>{entry});
            EXPECT_EQ(g_zooms.size(), 1u);
        } else {
            ExpectNothingShown();
        }
    }
}

TEST_F(DesignChecksTest, ItemsOutsideSelectTheWholeComponentAndReportProgress) {
    // The corners push the entry count past 20 before the pin is reached. Both progress lines
    // therefore appear even though corners are never tested.
    for (int32_t k = 0; k < 20; ++k) AddTestCorner(100 + k, 100);  // walked and counted, never checked
    const int32_t pin = AddTestPad(1990, 700);
    const int32_t label = AddTestText(1000, 1000, "U1");
    const int32_t group = AddTestGroup({pin, label}, GroupKind::Component, "U1");
    EXPECT_EQ(CheckItemsInsideRect({0, 0, 2000, 1500}), kTrue);
    // The pin is outside, yet its whole component is selected: the label inside the area and the
    // group row too, in row order.
    EXPECT_EQ(SelectedEntries(), (std::vector<int32_t>{pin, label, group}));
    EXPECT_EQ(g_infoLines,
              (std::vector<std::string>{"Checking layout for items outside of the board perimeter:  10",
                                        "Checking layout for items outside of the board perimeter:  20"}));
}

// The expected zooms fit the selection's box, at least 100 mils on each side, plus 15 percent into
// the 300 by 200 view, using the smaller of the two ratios. Each centre is the box's middle: (3000
// + 4030) / 2 = 3515.
TEST_F(DesignChecksTest, SelectAndShowItemsZoomsToTheSelectionWithAMargin) {
    const int32_t via = AddDrilledPad(1000, 1000, 120, PadShape::Via);
    const int32_t left = AddTestPad(0, 3000);
    const int32_t right = AddTestPad(2000, 3000);
    const int32_t marker = AddLooseMarker(3000, 0);
    const int32_t far = AddTestPad(4000, 0);
    // The expected zoom factors are computed from these view sizes.
    ASSERT_EQ(View().ViewWidth, 300);
    ASSERT_EQ(View().ViewHeight, 200);
    struct Case {
        const char* name;
        int32_t e1;
        int32_t e2;
        float zoom;
        Point centre;
    } cases[] = {
        // 100 by 100 mils at the least: 200 / 115 pixels per mil, capped at 0.5.
        {"single small via", via, 0, 0.5f, {1000, 1000}},
        // 2060 by 60 mils: the width decides, 300 / (2060 * 1.15).
        {"two pads", left, right, 300.0f / (2060 * 1.15f), {1000, 3000}},
        // Edge markers count: from the marker at 3000 to the pad's right edge at 4030.
        {"marker and pad", marker, far, 300.0f / (1030 * 1.15f), {3515, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_zooms.clear();
        // Every case adds an unselected corner far away. It leaves an undo step for the call to
        // empty, and stays out of the zoom box because it is not selected.
        AddTestCorner(5000, 5000);  // leaves an undo step that the call must empty
        // An e2 of 0 means a single item, so only e1 is expected to be selected.
        SelectAndShowItems(c.e1, c.e2);
        EXPECT_EQ(TheUndoList().NextSlot, 1);
        std::vector<int32_t> expected{c.e1};
        if (c.e2 != 0) expected.push_back(c.e2);
        EXPECT_EQ(SelectedEntries(), expected);
        ASSERT_EQ(g_zooms.size(), 1u);
        EXPECT_NEAR(g_zooms[0].zoom, c.zoom, 1e-5);
        EXPECT_EQ(g_zooms[0].centre, c.centre);
        EXPECT_EQ(g_zooms[0].repaint, kTrue);
    }
}

// A zero-wide view gives a width ratio of 0, yet the zoom passed on is held at 0.01.
TEST_F(DesignChecksTest, SelectAndShowItemsKeepsTheZoomInRangeForAnEmptyView) {
    const int32_t pad = AddTestPad(1000, 1000);
    View().ViewWidth = 0;
    SelectAndShowItems(pad, 0);
    ASSERT_EQ(g_zooms.size(), 1u);
    EXPECT_FLOAT_EQ(g_zooms[0].zoom, 0.01f);
}

}  // namespace
