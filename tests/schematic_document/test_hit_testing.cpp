// Hit testing on sheets built in code at zoom 1 (a canvas pixel per mil): the score ladder and its
// ties, the wire and outline distances, the rubber band, the nearest pin and the wire-span tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// Each test starts on a fresh sheet at zoom 1. Any message box raised by the code under test is
// recorded as a failure and answered with Ok so the call can go on.
class HitTesting : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet(1.0f);
        platform::SetMessageBoxSink([](const platform::MessageBoxCall& call) {
            ADD_FAILURE() << "unexpected box: " << call.text;
            return platform::Answer::Ok;
        });
    }
    // The sink is cleared so the failing hook does not stay installed after this fixture.
    void TearDown() override { platform::SetMessageBoxSink({}); }
};

// A point with x of -1 is not used as a position. It asks the loop to aim at the middle of the
// expected entry's bounds, which suits items whose extent comes from text metrics.
struct HitCase {
    const char* name;
    // Builds the sheet and returns the slot that should be found (0: nothing).
    std::function<int32_t()> build;
    gdi::Point point;
};

// The cases fix the order of preference when several items lie under one point. A selected item
// wins over an unselected one. Between unselected items, a corner beats a pin end and a pin end
// beats a wire running through it. Equal scores go to the lower slot.
TEST_F(HitTesting, ScoreLadderAndTies) {
    const HitCase cases[] = {
        {"selected corner beats unselected pin end",
         [] {
             // The pin and the corner share the point (1000, 1000), so only selection decides the
             // winner here.
             AddTestPin(1000, 1000);
             const int32_t c = AddTestCorner(1000, 1000);
             AddEntryToSelection(c);
             return c;
         },
         {1000, 1000}},
        {"selected pin end beats unselected corner",
         [] {
             const int32_t p = AddTestPin(1000, 1000);
             AddTestCorner(1000, 1000);
             AddEntryToSelection(p);
             return p;
         },
         {1000, 1000}},
        {"unselected corner beats unselected pin end",
         [] {
             AddTestPin(1000, 1000);
             return AddTestCorner(1000, 1000);
         },
         {1000, 1000}},
        {"pin end beats a wire through it",
         [] {
             const int32_t p = AddTestPin(1000, 1000);
             // The wire runs from x 500 to x 1500 along y 1000, so the click lands on its middle
             // as well as on the pin end.
             AddTestWire(AddTestCorner(500, 1000), AddTestCorner(1500, 1000));
             return p;
         },
         {1000, 1000}},
        {"selected wire beats unselected pin end",
         [] {
             AddTestPin(1000, 1000);
             const int32_t w = AddTestWire(AddTestCorner(500, 1000), AddTestCorner(1500, 1000));
             AddEntryToSelection(w);
             return w;
         },
         {1000, 1000}},
        {"two texts tie: the lower slot",
         [] {
             // Both texts have the same place and string, so their scores are equal and the first
             // one added wins.
             const int32_t t = AddTestText(1000, 1000, "ABC");
             AddTestText(1000, 1000, "ABC");
             return t;
         },
         {-1, -1}},
        {"a wire 5 pixels away is hit",
         [] { return AddTestWire(AddTestCorner(500, 1000), AddTestCorner(1500, 1000)); }, {1000, 1005}},
        {"a wire 7 pixels away is missed", [] {
             // This is the same wire as the 5-pixel case, so the wire's reach at zoom 1 ends
             // between 5 and 7 pixels.
             AddTestWire(AddTestCorner(500, 1000), AddTestCorner(1500, 1000));
             return 0;
         }, {1000, 1007}},
        {"a rectangle side is hit", [] { return AddTestRect(1000, 1000, 2000, 2000); }, {1004, 1500}},
        {"the inside of a rectangle is missed", [] {
             // The point is 500 pixels from every side, which shows that only the outline band
             // counts as a hit, not the filled area.
             AddTestRect(1000, 1000, 2000, 2000);
             return 0;
         }, {1500, 1500}},
        {"a page-edge vertex is never found", [] {
             // The vertex at (4000, 3000) sits exactly under the click and is still not returned.
             AddTestBorder({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
             return 0;
         }, {4000, 3000}},
        {"a circle's outline is hit", [] { return AddTestArc(1000, 1000, 200, 1); }, {1200, 1000}},
        {"a line is hit", [] { return AddTestLine(0, 0, 1000, 1000); }, {500, 503}},
    };
    // Each case rebuilds the sheet, so the slot returned by build is compared against a sheet
    // holding only that case's items.
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestSheet(1.0f);
        const int32_t expected = c.build();
        gdi::Point point = c.point;
        // For example, bounds {990, 970, 1070, 1030} give the point (1030, 1000); integer division
        // rounds the middle down.
        if (point.x == -1) {  // the middle of the expected entry's bounds
            const gdi::Rect& b = EntryAt(expected).Bounds;
            point = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        }
        // The value 12345 is a marker. A miss must leave the caller's slot untouched, which the
        // expected == 0 branch checks.
        int32_t slot = 12345;
        const int16_t found = FindLayoutItemAtPoint(point, &slot);
        if (expected == 0) {
            EXPECT_EQ(found, 0);
            EXPECT_EQ(slot, 12345);
        } else {
            EXPECT_NE(found, 0);
            EXPECT_EQ(slot, expected);
        }
    }
}

// At zoom 0.1 the left side lies at canvas x 100. A point 3 pixels in (x 103) is on the band and 4
// pixels in (x 104) is off it, even though the band would be far thinner if scaled from mils.
TEST_F(HitTesting, RectangleBandHasAMinimumHalfWidthOfThree) {
    ResetTestSheet(0.1f);
    const int32_t r = AddTestRect(1000, 1000, 2000, 2000);  // canvas 100..200
    EXPECT_NE(IsPointOnRectOutline({103, 150}, EntryAt(r).RecordIndex), 0);
    EXPECT_EQ(IsPointOnRectOutline({104, 150}, EntryAt(r).RecordIndex), 0);
}

// The two wires cross at (500, 500). Unselected, the later wire (higher slot) wins; once w1 is
// selected it wins instead.
TEST_F(HitTesting, TraceAtPointPrefersSelectedElseHighestSlot) {
    const int32_t w1 = AddTestWire(AddTestCorner(0, 0), AddTestCorner(1000, 1000));
    const int32_t w2 = AddTestWire(AddTestCorner(0, 1000), AddTestCorner(1000, 0));
    int32_t slot = 0;
    EXPECT_NE(FindTraceAtPoint({500, 500}, &slot), 0);
    EXPECT_EQ(slot, w2);
    AddEntryToSelection(w1);
    EXPECT_NE(FindTraceAtPoint({500, 500}, &slot), 0);
    EXPECT_EQ(slot, w1);
    // (500, 900) is about 283 pixels from both diagonals. On a miss this function sets the slot to
    // -1 rather than leaving it unchanged.
    EXPECT_EQ(FindTraceAtPoint({500, 900}, &slot), 0);
    EXPECT_EQ(slot, -1);
}

// The first band crosses the wire's middle without holding either corner. The second band holds
// only p1 yet selects the whole component. The third band covers the fixed border vertex at (0,
// 0).
TEST_F(HitTesting, RubberBandSelectsCrossedWiresAndWholeGroups) {
    const int32_t a = AddTestCorner(0, 1000);
    const int32_t b = AddTestCorner(2000, 1000);
    const int32_t w = AddTestWire(a, b);
    const int32_t p1 = AddTestPin(5000, 5000);
    const int32_t p2 = AddTestPin(6000, 5000);
    const int32_t g = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const std::vector<int32_t> border = AddTestBorder({{0, 0}, {9000, 0}, {9000, 9000}, {0, 9000}});
    SelectLayoutItemsInRect({900, 900, 1100, 1100});
    EXPECT_NE(EntryAt(w).Selected, 0);
    EXPECT_EQ(EntryAt(a).Selected, 0);
    SelectLayoutItemsInRect({4990, 4990, 5010, 5010});
    EXPECT_NE(EntryAt(g).Selected, 0);
    EXPECT_NE(EntryAt(p2).Selected, 0);
    SelectLayoutItemsInRect({-10, -10, 10, 10});
    EXPECT_EQ(EntryAt(border[0]).Selected, 0);  // the fixed vertex is never selected
    // The border band adds nothing, so the count stays at the four entries the first two bands
    // selected.
    EXPECT_EQ(Selection().LiveCount, 4);
}

TEST_F(HitTesting, ABandSelectsItemsSmallerThanAPixelAtALowZoom) {
    // At 0.01 pixels per mil every item below is well under a pixel; a band round them selects each.
    ResetTestSheet(0.01f);
    // At 0.01 pixels per mil these items land between canvas x 10 and 60 and around y 10, all
    // inside the band {0, 0, 100, 100}. This shows the band is given in canvas pixels.
    const std::vector<int32_t> items = {AddTestPin(1010, 1010),
                                        AddTestCorner(2010, 1010),
                                        AddTestText(3010, 1010, "R1", 20),
                                        AddTestRect(4010, 1010, 4030, 1030),
                                        AddTestLine(5010, 1010, 5030, 1030),
                                        AddTestArc(6010, 1010, 10, 1)};
    SelectLayoutItemsInRect({0, 0, 100, 100});
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(EntryAt(items[i]).Selected, 0);
    }
}

// The pin end is at x 1021. A point 21 mils away finds nothing and one 19 mils away finds the pin,
// so the reach lies between those distances.
TEST_F(HitTesting, NearestPadAndWireSpans) {
    const int32_t pin = AddTestPin(1021, 1000);
    int32_t slot = 0;
    EXPECT_EQ(FindNearestPad({1000, 1000}, &slot), 0);
    EXPECT_NE(FindNearestPad({1002, 1000}, &slot), 0);
    EXPECT_EQ(slot, pin);

    const int32_t w = AddTestWire(AddTestCorner(0, 0), AddTestCorner(200, 0));
    const int32_t rec = EntryAt(w).RecordIndex;
    // The wire runs from x 0 to x 200. With 40 passed, x 30 falls outside the span and x 36
    // inside, while the middle is well inside.
    EXPECT_EQ(IsPointInsideWireSpan(rec, {30, 0}, 40), 0);
    EXPECT_NE(IsPointInsideWireSpan(rec, {100, 0}, 40), 0);
    EXPECT_NE(IsPointInsideWireSpan(rec, {36, 0}, 40), 0);
    // Passing -1 to IsPointOnWireSpan still counts the end point (0, 0) itself. A point 10 mils
    // off the middle of the line does not count.
    EXPECT_NE(IsPointOnWireSpan(rec, {0, 0}, -1), 0);
    EXPECT_EQ(IsPointOnWireSpan(rec, {100, 10}, -1), 0);
    // On a 29-mil wire, even the middle point is not reported as inside the span with -1.
    const int32_t shortWire = AddTestWire(AddTestCorner(0, 500), AddTestCorner(29, 500));
    EXPECT_EQ(IsPointInsideWireSpan(EntryAt(shortWire).RecordIndex, {15, 500}, -1), 0);
}

// The tree is outer → {p3, inner, t}, with inner being the component {p1, p2}. The loose pin and
// the wire sit outside every group.
TEST_F(HitTesting, SelectionTreesAndCounts) {
    const int32_t p1 = AddTestPin(0, 0);
    const int32_t p2 = AddTestPin(100, 0);
    const int32_t inner = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t t = AddTestText(500, 500, "X");
    const int32_t p3 = AddTestPin(300, 300);
    const int32_t outer = AddTestGroup({p3, inner, t});
    const int32_t loose = AddTestPin(2000, 0);
    const int32_t w = AddTestWire(loose, AddTestCorner(3000, 0));

    // Toggling one nested pin selects its whole top-level tree: all six entries. The single
    // selected group is then the plain outer group, not the component that holds p2.
    ToggleEntrySelection(p2);
    for (int32_t s : {p1, p2, p3, inner, t, outer}) EXPECT_NE(EntryAt(s).Selected, 0) << s;
    int16_t kind = 0;
    int32_t groupSlot = 0;
    EXPECT_NE(IsSingleGroupSelected(&kind, &groupSlot), 0);
    EXPECT_EQ(kind, SchematicGroupKind::Plain);
    EXPECT_EQ(groupSlot, outer);
    EXPECT_EQ(IsSingleItemSelected(), 0);
    EXPECT_NE(GetSelectedGroupKind(&kind), 0);
    int32_t count = 0, pins = 0;
    CountSelectedTopLevelItems(&count, &pins);
    EXPECT_EQ(count, 1);

    // t is already selected, so toggling it deselects the whole tree again, leaving nothing
    // selected.
    ToggleEntrySelection(t);
    for (int32_t s : {p1, p2, p3, inner, t, outer}) EXPECT_EQ(EntryAt(s).Selected, 0) << s;
    EXPECT_EQ(IsAnythingSelected(), 0);

    SelectEntryWithGroup(loose);
    SelectEntryWithGroup(w);
    EXPECT_NE(IsSingleItemSelected(), 0);  // wires are not counted
    EXPECT_NE(AreSeveralItemsSelected(&pins), 0);
    EXPECT_EQ(pins, 1);
    gdi::Rect bounds;
    // With only the wire selected, the center comes out as (0, 0) rather than the middle of its
    // span from x 2000 to x 3000.
    ClearSelection();
    SelectEntryWithGroup(w);
    EXPECT_EQ(GetSelectionCenter(&bounds), (gdi::Point{0, 0}));
}

// Group links broken in memory (a group among its own members, parents in a ring, a member chain that
// runs back on itself, a chain naming a freed slot): every walk up or along them ends, selects no
// entry twice and reports the fault once, instead of climbing or recursing without end.
TEST_F(HitTesting, WalksOverBrokenGroupLinksEndAndReportTheFault) {
    // Every combination builds text and pin inside inner, and inner inside outer. The fault
    // lambdas then overwrite links on those slots.
    struct Sheet {
        int32_t text, pin, inner, outer;
    };
    const struct {
        const char* name;
        void (*breakLinks)(const Sheet&);
    } faults[] = {
        {"group is its own last member",
         [](const Sheet& s) {
             // Pointing the last member back at its own group, and making the group its own
             // parent, turns both the member walk and the parent climb into loops.
             MutableEntry(s.text).NextMember = s.inner;
             MutableEntry(s.inner).Parent = s.inner;
         }},
        {"two groups within each other",
         [](const Sheet& s) {
             // outer becomes a member of inner while still being inner's parent, so climbing
             // parents goes round a two-group ring.
             MutableEntry(s.text).NextMember = s.outer;
             MutableEntry(s.outer).Parent = s.inner;
         }},
        {"member chain back on itself", [](const Sheet& s) { MutableEntry(s.text).NextMember = s.pin; }},
        {"chain through a freed slot",
         [](const Sheet& s) {
             // outer + 1 is the spare text added after outer. Once it is freed, the chain names a
             // slot holding no entry.
             MutableEntry(s.text).NextMember = s.outer + 1;
             FreeLayoutEntry(s.outer + 1);
         }},
    };
    const struct {
        const char* name;
        void (*walk)(const Sheet&);
    } walks[] = {
        {"click a member", [](const Sheet& s) { SelectEntryWithGroup(s.text); }},
        {"select the tree", [](const Sheet& s) { SelectEntryTree(s.inner); }},
        {"rebuild after undo",
         [](const Sheet& s) {
             // The pin's flag is set directly, without the selection list, so RebuildSelectionList
             // has to climb from the flag through the broken links.
             MutableEntry(s.pin).Selected = kTrue;
             RebuildSelectionList();
         }},
    };
    // Four faults times three walks gives twelve runs. Each run gets a fresh sheet and its own
    // recorder, so a box from one run cannot count toward another.
    for (const auto& fault : faults) {
        for (const auto& walk : walks) {
            SCOPED_TRACE(std::string(fault.name) + ", " + walk.name);
            ResetTestSheet(1.0f);
            MessageBoxRecorder boxes;
            Sheet s{};
            s.text = AddTestText(0, 0, "A");
            s.pin = AddTestPin(100, 0);
            s.inner = AddTestGroup({s.pin, s.text});
            s.outer = AddTestGroup({s.inner});
            AddTestText(500, 0, "spare");  // the slot the freed-slot case frees
            fault.breakLinks(s);
            walk.walk(s);
            ASSERT_EQ(boxes.Calls().size(), 1u) << boxes.Calls().back().text;
            // rfind with position 0 is a prefix test: the text must start with this phrase, with
            // the function name following it.
            EXPECT_EQ(boxes.Calls()[0].text.rfind("Invalid group link in ", 0), 0u) << boxes.Calls()[0].text;
            std::vector<int32_t> listed;
            // Listed slots start at index 1 and run below NextSlot. Sorting them makes any
            // duplicate adjacent, where adjacent_find finds it.
            for (int32_t i = 1; i < Selection().NextSlot; ++i) listed.push_back(Selection().Slots[i]);
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end())
                << "an entry listed twice";
        }
    }
    // Deselecting climbs and walks the same way.
    ResetTestSheet(1.0f);
    MessageBoxRecorder boxes;
    const int32_t pin = AddTestPin(0, 0);
    const int32_t group = AddTestGroup({pin});
    SelectEntryWithGroup(pin);
    // After the pin and its group are selected, the group is made the pin's child as well as its
    // parent. This forms the ring that the deselect climb must stop on.
    MutableEntry(group).Parent = pin;
    ToggleEntrySelection(pin);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid group link in DeselectEntryWithGroup()");
}

}  // namespace
}  // namespace wiremill
