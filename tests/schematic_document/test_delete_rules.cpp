// The delete rules on small sheets built in code: a pin's wires moved to a new corner, short wires,
// bend corners joined, corners kept or removed, loose corners, the page border ring, and one Undo
// bringing a whole deletion back.
#include <gtest/gtest.h>

#include "layout_document/dirty_rect.h"
#include "layout_document/undo.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

class DeleteRules : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestSheet(); }
    // A command begins on an empty undo list and a clean dirty rectangle.
    void BeginCommand() {
        ClearUndoList();
        ClearDirtyRect();
    }
    const WireRecord& Wire(int32_t slot) { return TraceRecordAt(EntryAt(slot).RecordIndex); }
};

TEST_F(DeleteRules, PinWithThreeWiresLeavesThemOnOneNewCorner) {
    const int32_t pin = AddTestPin(1000, 1000, 1, "CLK", 3);
    const int32_t a = AddTestCorner(2000, 1000);
    const int32_t b = AddTestCorner(1000, 2000);
    const int32_t c = AddTestCorner(0, 1000);
    const int32_t wa = AddTestWire(pin, a);
    const int32_t wb = AddTestWire(b, pin);
    const int32_t wc = AddTestWire(pin, c);
    const std::string before = DumpSheet();
    BeginCommand();

    DeletePadKeepingTraces(pin);
    EXPECT_FALSE(IsEntryInUse(pin));
    const int32_t corner = Wire(wa).EndA;
    ASSERT_EQ(EntryAt(corner).Kind, SchematicItemKind::WireCorner);
    EXPECT_EQ(GetItemAPos(corner), (gdi::Point{1000, 1000}));
    EXPECT_EQ(EntryAt(corner).Parent, 0);
    EXPECT_EQ(Wire(wb).EndB, corner);
    EXPECT_EQ(Wire(wc).EndA, corner);
    EXPECT_EQ(Wire(wa).EndB, a);
    EXPECT_EQ(CountTracesAtNode(corner), 3);
    EXPECT_FALSE(IsRectEmpty(DirtyRect()));

    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), before);
}

TEST_F(DeleteRules, ShortWireToTheDeletedPinGoesWithItsLooseCorner) {
    struct Case {
        const char* name;
        int32_t dx;
        int32_t dy;
        bool wireRemoved;
    } cases[] = {{"20 mils in all", 12, 8, true}, {"21 mils in all", 13, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestSheet();
        const int32_t pin = AddTestPin(1000, 1000);
        const int32_t corner = AddTestCorner(1000 + c.dx, 1000 + c.dy);
        const int32_t wire = AddTestWire(pin, corner);
        BeginCommand();
        DeletePadKeepingTraces(pin);
        EXPECT_FALSE(IsEntryInUse(pin));
        EXPECT_EQ(IsEntryInUse(wire), !c.wireRemoved);
        EXPECT_EQ(IsEntryInUse(corner), !c.wireRemoved);
        EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::WireCorner), c.wireRemoved ? 0 : 2);
    }
}

TEST_F(DeleteRules, BendCornerJoinsItsTwoWiresInTheSecondWiresSlot) {
    const int32_t a = AddTestPin(0, 0);
    const int32_t bend = AddTestCorner(1000, 0);
    const int32_t b = AddTestPin(1000, 1000);
    const int32_t first = AddTestWire(a, bend);
    const int32_t second = AddTestWire(bend, b);
    const std::string before = DumpSheet();
    BeginCommand();

    EXPECT_EQ(DeleteCornerJoiningTraces(bend), kTrue);
    EXPECT_FALSE(IsEntryInUse(bend));
    EXPECT_FALSE(IsEntryInUse(first));
    EXPECT_EQ(FindWire(a, b), second);

    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), before);
}

// The join would leave a wire from X back to X, which no file can hold (the reader drops it): it goes
// with the corner, and X with it when nothing else uses X; one Undo brings all three back.
TEST_F(DeleteRules, CornerBetweenTwoWiresFromOneNodeLeavesNoLoopWire) {
    const int32_t x = AddTestCorner(0, 0);
    const int32_t corner = AddTestCorner(500, 0);
    const int32_t w1 = AddTestWire(x, corner);
    const int32_t w2 = AddTestWire(corner, x);
    const std::string before = DumpSheet();
    BeginCommand();
    EXPECT_EQ(DeleteCornerJoiningTraces(corner), kTrue);
    EXPECT_FALSE(IsEntryInUse(w1));
    EXPECT_FALSE(IsEntryInUse(w2));
    EXPECT_FALSE(IsEntryInUse(x));  // left without wires and not selected
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), before);

    // A node that keeps another wire stays.
    const int32_t pin = AddTestPin(0, 900);
    const int32_t w3 = AddTestWire(x, pin);
    BeginCommand();
    EXPECT_EQ(DeleteCornerJoiningTraces(corner), kTrue);
    EXPECT_FALSE(IsEntryInUse(w2));
    EXPECT_TRUE(IsEntryInUse(x));
    EXPECT_TRUE(IsEntryInUse(w3));
}

TEST_F(DeleteRules, CornerWithOneWireEndStaysAndOneWithoutGoes) {
    const int32_t pin = AddTestPin(0, 0);
    const int32_t end = AddTestCorner(500, 0);
    AddTestWire(pin, end);
    const int32_t lone = AddTestCorner(900, 900);
    BeginCommand();
    EXPECT_EQ(DeleteCornerJoiningTraces(end), kFalse);
    EXPECT_TRUE(IsEntryInUse(end));
    EXPECT_EQ(TheUndoList().NextSlot, 1);
    EXPECT_EQ(DeleteCornerJoiningTraces(lone), kTrue);
    EXPECT_FALSE(IsEntryInUse(lone));
    DeleteCornerIfUnused(end);
    EXPECT_TRUE(IsEntryInUse(end));
    DeleteCornerIfUnused(pin);  // not a corner
    EXPECT_TRUE(IsEntryInUse(pin));
}

TEST_F(DeleteRules, WireTakesItsLooseCornerUnlessTheCornerIsSelected) {
    const int32_t pin = AddTestPin(0, 0);
    const int32_t loose = AddTestCorner(500, 0);
    const int32_t kept = AddTestCorner(500, 500);
    const int32_t other = AddTestCorner(900, 500);
    const int32_t w1 = AddTestWire(pin, loose);
    const int32_t w2 = AddTestWire(loose, kept);
    const int32_t w3 = AddTestWire(kept, other);
    AddEntryToSelection(other);
    BeginCommand();

    DeleteTraceAndLooseCorners(w1);
    EXPECT_TRUE(IsEntryInUse(loose));  // w2 still uses it
    DeleteTraceAndLooseCorners(w2);
    EXPECT_FALSE(IsEntryInUse(loose));
    EXPECT_TRUE(IsEntryInUse(kept));
    DeleteTraceAndLooseCorners(w3);
    EXPECT_FALSE(IsEntryInUse(kept));
    EXPECT_TRUE(IsEntryInUse(other));  // selected: left to the second pass
    EXPECT_TRUE(IsEntryInUse(pin));
}

TEST_F(DeleteRules, BorderOfFourVerticesRefusesAndFiveCloseTheRing) {
    const std::vector<int32_t> square = AddTestBorder({{0, 0}, {11000, 0}, {11000, 8500}, {0, 8500}});
    BeginCommand();
    const std::string before = DumpSheet();
    EXPECT_EQ(RemoveBoardEdgeFromRing(square[2]), kFalse);
    EXPECT_EQ(DumpSheet(), before);
    EXPECT_EQ(TheUndoList().NextSlot, 1);

    const std::vector<int32_t> five =
        AddTestBorder({{0, 0}, {11000, 0}, {11000, 4000}, {11000, 8500}, {0, 8500}});
    const std::string ring = DumpSheet();
    BeginCommand();
    EXPECT_EQ(RemoveBoardEdgeFromRing(five[2]), kTrue);
    EXPECT_FALSE(IsEntryInUse(five[2]));
    EXPECT_EQ(BoardEdgeRecordAt(EntryAt(five[1]).RecordIndex).Next, five[3]);
    EXPECT_EQ(BoardEdgeRecordAt(EntryAt(five[3]).RecordIndex).Previous, five[1]);
    // The side of the previous vertex now reaches the far vertex, and was refreshed.
    EXPECT_EQ(EntryAt(five[1]).Bounds.bottom, RoundHalfEven(0.1 * 8500) + EdgeHandleSize() + 1);
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), ring);
}

// A deleted member leaves its group's chain, and members that outlive a deleted group become top-level
// items: no link names a freed entry. One Undo restores every link.
TEST_F(DeleteRules, DeletesLeaveNoLinkToAFreedEntry) {
    const int32_t p1 = AddTestPin(0, 0);
    const int32_t p2 = AddTestPin(100, 0);
    const int32_t p3 = AddTestPin(200, 0);
    const int32_t group = AddTestGroup({p1, p2, p3}, SchematicGroupKind::Component, "R", "R1");
    const int32_t outer = AddTestGroup({AddTestCorner(0, 500), group});
    const std::string before = DumpSheet();
    const auto firstMember = [&](int32_t g) { return GroupRecordAt(EntryAt(g).RecordIndex).FirstMember; };

    BeginCommand();
    DeletePad(p2);  // inside the chain
    EXPECT_EQ(EntryAt(p1).NextMember, p3);
    DeletePad(p1);  // the group's first member
    EXPECT_EQ(firstMember(group), p3);
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), before);

    BeginCommand();
    DeleteGroup(group);
    for (int32_t pin : {p1, p2, p3}) {
        EXPECT_EQ(EntryAt(pin).Parent, 0);
        EXPECT_EQ(EntryAt(pin).NextMember, 0);
    }
    EXPECT_EQ(EntryAt(firstMember(outer)).NextMember, 0);  // the outer group's chain ends at the corner
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), before);
}

// A group whose last member a deletion takes goes with it, and so does a group that held only that
// group: deleting a wire takes its loose end corner, the only member of a group nested alone in
// another one beside a text. The text is left top-level in no group; one Undo brings all back.
TEST_F(DeleteRules, GroupsLeftWithoutMembersGoWithTheirLastMember) {
    const int32_t kept = AddTestCorner(0, 0);
    const int32_t loose = AddTestCorner(1000, 0);
    const int32_t wire = AddTestWire(kept, loose);
    const int32_t inner = AddTestGroup({loose}, SchematicGroupKind::Symbol, "GND");
    const int32_t middle = AddTestGroup({inner});
    const int32_t text = AddTestText(0, 500, "note");
    const int32_t outer = AddTestGroup({middle, text});  // the middle group first: the chain's start moves on
    const std::string before = DumpSheet();

    BeginCommand();
    DeleteTraceAndLooseCorners(wire);
    for (int32_t s : {wire, loose, inner, middle}) EXPECT_FALSE(IsEntryInUse(s)) << s;
    ASSERT_TRUE(IsEntryInUse(outer));
    EXPECT_EQ(GroupRecordAt(EntryAt(outer).RecordIndex).FirstMember, text);
    EXPECT_EQ(EntryAt(text).Parent, outer);
    EXPECT_EQ(EntryAt(text).NextMember, 0);
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), before);
}

}  // namespace
}  // namespace wiremill
