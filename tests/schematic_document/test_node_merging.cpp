// Connecting and merging nodes on sheets built in code at zoom 1: a corner into a pin, component pins
// joined once, wires split only away from their ends, the nearest node winning, the question's No
// stopping a move's joining, and one Undo bringing the sheet back.
#include <gtest/gtest.h>

#include <vector>

#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// Each test starts from a fresh sheet at zoom 1.0 and routes every message box through the sink,
// so a test can set `answer` before a call and read back afterwards the questions that were asked.
class NodeMerging : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet(1.0f);
        // The sink captures this, so it answers with whatever `answer` holds at that moment and
        // appends each question's text in the order asked.
        platform::SetMessageBoxSink([this](const platform::MessageBoxCall& call) {
            questions.push_back(call.text);
            return answer;
        });
    }
    // The empty sink is set back before the fixture dies, since the lambda above holds a pointer
    // to it.
    void TearDown() override { platform::SetMessageBoxSink({}); }
    std::vector<std::string> questions;
    platform::Answer answer = platform::Answer::Yes;
};

// The corner sits on the pin's point, so connecting it frees the corner and moves wire w's end
// onto the pin while w keeps its own slot; no question is asked.
TEST_F(NodeMerging, CornerOnFreePinIsMergedIntoThePin) {
    const int32_t pin = AddTestPin(1000, 1000);
    const int32_t far = AddTestCorner(2000, 1000);
    const int32_t c = AddTestCorner(1000, 1000);
    const int32_t w = AddTestWire(c, far);
    // The undo list is cleared before the dump, so the single Undo below must take back exactly
    // this connection and nothing earlier.
    ClearUndoList();
    const std::string before = DumpSheet();
    ConnectItemToItemUnderIt(c);
    EXPECT_EQ(EntryAt(c).Kind, SchematicItemKind::Free);
    EXPECT_NE(FindWire(pin, far), 0);
    EXPECT_EQ(FindWire(pin, far), w);
    EXPECT_TRUE(questions.empty());
    Undo();
    EXPECT_EQ(DumpSheet(), before);
}

TEST_F(NodeMerging, ComponentPinsAreJoinedByOneWire) {
    const int32_t a = AddTestPin(1000, 1000);
    AddTestGroup({a}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t b = AddTestPin(1000, 1000);
    AddTestGroup({b}, SchematicGroupKind::Component, "1k", "R2");
    const int32_t free = AddTestPin(1000, 1000);
    // The merge runs twice: the second pass must find a and b already joined and add no second
    // wire between them.
    MergeOverlaidItemsInLayout();
    MergeOverlaidItemsInLayout();
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Wire), 1);
    EXPECT_NE(FindWire(a, b), 0);
    EXPECT_EQ(EntryAt(free).Kind, SchematicItemKind::Pin);  // a free pin on a component pin stays
    EXPECT_TRUE(questions.empty());
}

// The wire runs from x 0 to x 200 along y 0. A corner at x 20 joins it without splitting it,
// leaving one wire. A corner at x 100 splits it into a-node and node-b, leaving two.
TEST_F(NodeMerging, WireIsSplitOnlyAwayFromItsEnds) {
    struct Case {
        const char* name;
        int32_t cornerX;
        int32_t wires;
    };
    const Case cases[] = {{"20 mils from an end", 20, 1}, {"at the middle", 100, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the sheet, so the wire count starts from one and the slots of the
        // previous case are gone.
        ResetTestSheet(1.0f);
        const int32_t a = AddTestCorner(0, 0);
        const int32_t b = AddTestCorner(200, 0);
        const int32_t w = AddTestWire(a, b);
        const int32_t node = AddTestCorner(c.cornerX, 0);
        int16_t ask = kFalse;
        EXPECT_EQ(ConnectTwoItems(node, w, kTrue, &ask), -1);
        EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Wire), c.wires);
        if (c.wires == 2) {
            EXPECT_NE(FindWire(a, node), 0);
            EXPECT_NE(FindWire(b, node), 0);
        }
    }
}

TEST_F(NodeMerging, MergingCornersDropsTheWireBetweenThem) {
    const int32_t x = AddTestCorner(1000, 1000);
    const int32_t y = AddTestCorner(1010, 1000);
    AddTestWire(x, y);
    int16_t ask = kFalse;
    // Merging x into y leaves no wire, since the only one ran between them, and x is the entry
    // freed.
    MergeItems(x, y, &ask);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Wire), 0);
    EXPECT_EQ(EntryAt(x).Kind, SchematicItemKind::Free);
}

// Of the items under c, the corner 5 away is taken over the pin 15 away, even though the pin was
// added first. The wire from c then runs from near to far.
TEST_F(NodeMerging, NearestOverlappingNodeWins) {
    AddTestPin(1015, 1000);
    const int32_t near = AddTestCorner(1005, 1000);
    const int32_t far = AddTestCorner(3000, 1000);
    const int32_t c = AddTestCorner(1000, 1000);
    AddTestWire(c, far);
    ConnectItemToItemUnderIt(c);
    EXPECT_EQ(EntryAt(c).Kind, SchematicItemKind::Free);
    EXPECT_NE(FindWire(near, far), 0);
}

// Both selected corners lie on unselected ones. With No, a single question covers the whole
// selection and none of the four corners is merged. With Yes, one question is asked again and both
// selected corners are merged.
TEST_F(NodeMerging, NoStopsAllFurtherJoiningOfAMove) {
    const int32_t c1 = AddTestCorner(1000, 1000);
    const int32_t c2 = AddTestCorner(2000, 1000);
    const int32_t u1 = AddTestCorner(1000, 1000);
    const int32_t u2 = AddTestCorner(2000, 1000);
    AddEntryToSelection(c1);
    AddEntryToSelection(c2);
    answer = platform::Answer::No;
    int16_t noQuestion = kFalse;
    MergeSelectionWithTouchingItems(&noQuestion);
    EXPECT_EQ(questions.size(), 1u);
    for (int32_t s : {c1, c2, u1, u2}) EXPECT_EQ(EntryAt(s).Kind, SchematicItemKind::WireCorner);

    answer = platform::Answer::Yes;
    questions.clear();
    MergeSelectionWithTouchingItems(&noQuestion);
    EXPECT_EQ(questions.size(), 1u);  // Yes: asked once, then both merged
    EXPECT_EQ(EntryAt(c1).Kind, SchematicItemKind::Free);
    EXPECT_EQ(EntryAt(c2).Kind, SchematicItemKind::Free);
}

}  // namespace
}  // namespace wiremill
