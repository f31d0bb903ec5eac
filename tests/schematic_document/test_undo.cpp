// One-step undo: each kind of step reversed, a second Undo redoing, and the table, records and links
// after Undo equal to those before the command.
#include <gtest/gtest.h>

#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/undo.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

class SchematicUndo : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestSheet(); }
    // The undo list, the dirty rectangle and Modified are cleared, so what Undo records, repaints
    // and marks afterwards comes from the command alone, and entries added before this call stay
    // out of the undo.
    void BeginCommand() {
        ClearUndoList();
        ClearDirtyRect();
        SchematicDocument().Modified = kFalse;
    }
};

// With nothing recorded, Undo returns kFalse and leaves both the repaint count and Modified
// untouched.
TEST_F(SchematicUndo, EmptyListUndoesNothingAndRepaintsNothing) {
    EXPECT_EQ(Undo(), kFalse);
    EXPECT_EQ(RepaintCount(), 0);
    EXPECT_EQ(SchematicDocument().Modified, kFalse);
}

TEST_F(SchematicUndo, AddedWireAndCornersGoAndComeBackAtTheirSlots) {
    // The pin is added before BeginCommand, so it is part of the empty dump and is not undone.
    const int32_t pin = AddTestPin(0, 0);
    const std::string empty = DumpSheet();
    BeginCommand();
    const int32_t a = AddTestCorner(1000, 0);
    const int32_t b = AddTestCorner(1000, 1000);
    const int32_t wire = AddTestWire(a, b);
    AddTestWire(pin, a);
    const std::string drawn = DumpSheet();

    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), empty);
    EXPECT_EQ(RepaintCount(), 1);
    EXPECT_EQ(SchematicDocument().Modified, kTrue);
    // The reverse was recorded: wires deleted first, so a redo puts the corners back first.
    const UndoList& list = TheUndoList();
    // Four steps were undone, so records 1 to 4 hold their reverse in undo order: the
    // pin-to-corner wire, the a-b wire, and then the corners, with corner a last.
    ASSERT_EQ(list.NextSlot, 5);
    EXPECT_EQ(list.Records[1].Kind, SchematicItemKind::Wire);
    EXPECT_EQ(list.Records[2].Entry, wire);
    EXPECT_EQ(list.Records[4].Entry, a);

    ASSERT_EQ(Undo(), kTrue);
    EXPECT_EQ(DumpSheet(), drawn);
    // The redone wire gets its old slot back, since FindWire returns it.
    EXPECT_EQ(FindWire(a, b), wire);
}

TEST_F(SchematicUndo, EveryKindOfStepIsReversed) {
    const int32_t p1 = AddTestPin(0, 0, 1, "A", 1);
    const int32_t p2 = AddTestPin(200, 0, 2, "B", 2);
    const int32_t text = AddTestText(500, 500, "NOTE");
    const int32_t rect = AddTestRect(0, 0, 400, 300);
    const int32_t line = AddTestLine(0, 0, 400, 300);
    const int32_t arc = AddTestArc(300, 300, 100, 4, 2);
    const int32_t group = AddTestGroup({p1, p2, rect}, SchematicGroupKind::Component, "74LS74", "U1");
    const std::vector<int32_t> border = AddTestBorder({{0, 0}, {11000, 0}, {11000, 8500}, {0, 8500}});
    const std::string before = DumpSheet();

    // Lambdas without captures convert to plain function pointers, which is why each command takes
    // the seven entries as arguments rather than capturing them.
    struct Case {
        const char* name;
        void (*command)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    } cases[] = {
        {"delete group with members",
         [](int32_t p1, int32_t p2, int32_t, int32_t rect, int32_t, int32_t, int32_t group) {
             DeleteGroup(group);
             DeletePad(p1);
             DeletePad(p2);
             DeleteRect(rect);
         }},
        {"change records",
         [](int32_t p1, int32_t, int32_t text, int32_t, int32_t line, int32_t arc, int32_t group) {
             SchematicTextRecord t = TextRecordAt(EntryAt(text).RecordIndex);
             t.Text = "CHANGED";
             t.Height = 120;
             ReplaceText(text, t);
             PinRecord p = PadRecordAt(EntryAt(p1).RecordIndex);
             p.PinName = "RESET";
             ReplacePad(p1, p);
             SchematicLineRecord l = LineRecordAt(EntryAt(line).RecordIndex);
             l.X2 = 900;
             ReplaceLine(line, l);
             SchematicArcRecord a = ArcRecordAt(EntryAt(arc).RecordIndex);
             a.Type = 6;
             ReplaceArc(arc, a);
             SchematicGroupRecord g = GroupRecordAt(EntryAt(group).RecordIndex);
             g.Label2.Text = "U99";
             ReplaceGroup(group, g);
         }},
        {"ungroup",
         [](int32_t p1, int32_t p2, int32_t, int32_t rect, int32_t, int32_t, int32_t group) {
             // Each member's group links are set to 0 before the group record goes.
             for (int32_t m : {p1, p2, rect}) SetItemGroupLinks(m, 0, 0);
             DeleteGroup(group);
         }},
        {"delete text, line and arc", [](int32_t, int32_t, int32_t text, int32_t, int32_t line, int32_t arc, int32_t) {
             DeleteText(text);
             DeleteLine(line);
             DeleteArc(arc);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginCommand();
        c.command(p1, p2, text, rect, line, arc, group);
        const std::string after = DumpSheet();
        ASSERT_NE(after, before);
        ASSERT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpSheet(), before);
        ASSERT_EQ(Undo(), kTrue);  // a second Undo redoes
        EXPECT_EQ(DumpSheet(), after);
        // The third Undo reverses the redo, so every case starts again from before.
        ASSERT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpSheet(), before);
    }
    (void)border;
}

// The text is selected when it is deleted, yet it comes back with Selected 0 and adds nothing to
// the live count.
TEST_F(SchematicUndo, PutBackEntriesComeBackUnselected) {
    const int32_t text = AddTestText(500, 500, "NOTE");
    AddEntryToSelection(text);
    BeginCommand();
    DeleteText(text);
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_TRUE(IsEntryInUse(text));
    EXPECT_EQ(EntryAt(text).Selected, 0);
    EXPECT_EQ(Selection().LiveCount, 0);
}

// A group comes back selected when its first member is, and with every member of its tree, so that a
// later Delete or drag takes the whole group: the wire's undo raises the group of p1, and then the
// outer group whose first member that group is.
TEST_F(SchematicUndo, SelectionIsRebuiltWithGroupsWhoseFirstMemberIsSelected) {
    const int32_t p1 = AddTestPin(0, 0);
    const int32_t p2 = AddTestPin(100, 0);
    const int32_t group = AddTestGroup({p1, p2}, SchematicGroupKind::Plain);
    const int32_t text = AddTestText(500, 500, "NOTE");
    const int32_t outer = AddTestGroup({group, text});
    BeginCommand();
    const int32_t wire = AddTestWire(p1, p2);
    // Only p1 is marked selected, by hand and outside the undo list, so everything else in the
    // rebuilt selection comes from Undo.
    MutableEntry(p1).Selected = kTrue;
    ASSERT_EQ(Undo(), kTrue);
    EXPECT_FALSE(IsEntryInUse(wire));
    const std::vector<int32_t> expected = {p1, p2, group, text, outer};
    // Slots 1 to 5 hold the five entries, and NextSlot is one past them.
    ASSERT_EQ(Selection().NextSlot, 6);
    for (int32_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(Selection().Slots[i], expected[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(EntryAt(expected[static_cast<size_t>(i - 1)]).Selected, kTrue);
    }
    EXPECT_EQ(Selection().LiveCount, 5);
}

TEST_F(SchematicUndo, BadStepsStopTheReplayWithTheirBox) {
    MessageBoxRecorder boxes;
    // This call shows the invalid-case box and records nothing, so NextSlot stays at 1.
    RecordUndoOperation(1, 7);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid case in RecordUndoOperation()");
    EXPECT_EQ(TheUndoList().NextSlot, 1);

    const int32_t text = AddTestText(0, 0, "KEEP");
    BeginCommand();
    // Replaying this Added step would take the text out. Its invalid Kind of 12 instead stops Undo
    // with a box and kFalse, so the text stays in use and nothing is repainted.
    UndoRecord bad;
    bad.Op = UndoOp::Added;
    bad.Entry = text;
    bad.Kind = 12;
    AppendUndoRecord(bad);
    EXPECT_EQ(Undo(), kFalse);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "Invalid case in Undo()");
    EXPECT_TRUE(IsEntryInUse(text));
    EXPECT_EQ(RepaintCount(), 0);
}

}  // namespace
}  // namespace wiremill
