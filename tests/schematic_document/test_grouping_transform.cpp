// Grouping, ungrouping, both quarter turns and the flips on sheets built in code: the group record and
// its member chain, turns in four orientations with pin, group and text labels, arc codes, and the
// turn and flip rules checked against their inverses (four turns, two flips give the sheet back).
#include <gtest/gtest.h>

#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/grouping.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/transform_selection.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// The accessors look up the record fresh through the entry's RecordIndex on every call, so a test
// reading after a command sees the stored state.
class GroupingAndTurning : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestSheet(1.0f); }
    static const PinRecord& Pin(int32_t slot) { return PadRecordAt(EntryAt(slot).RecordIndex); }
    static const SchematicGroupRecord& Group(int32_t slot) { return GroupRecordAt(EntryAt(slot).RecordIndex); }
    static const SchematicTextRecord& Text(int32_t slot) { return TextRecordAt(EntryAt(slot).RecordIndex); }
};

TEST_F(GroupingAndTurning, GroupChainsTopLevelItemsInSelectionOrder) {
    const int32_t pin = AddTestPin(1000, 1000);
    const int32_t line = AddTestLine(800, 900, 1200, 900);
    const int32_t text = AddTestText(900, 1100, "R", 60);
    // The order of selection sets the chain order: text, then pin, then line.
    for (int32_t s : {text, pin, line}) AddEntryToSelection(s);
    gdi::Rect bounds;
    // The centre and bounds are taken before grouping, because the group's labels are placed from
    // them: Label1 at the right edge and 50 above the centre, Label2 50 below it.
    const gdi::Point c = GetSelectionCenter(&bounds);

    const int32_t group = GroupSelectedItems(SchematicGroupKind::Component);
    ASSERT_NE(group, 0);
    const SchematicGroupRecord& g = Group(group);
    EXPECT_EQ(g.Kind, SchematicGroupKind::Component);
    EXPECT_EQ(g.FirstMember, text);
    EXPECT_EQ(EntryAt(text).NextMember, pin);
    EXPECT_EQ(EntryAt(pin).NextMember, line);
    EXPECT_EQ(EntryAt(line).NextMember, 0);
    for (int32_t s : {text, pin, line}) EXPECT_EQ(EntryAt(s).Parent, group);
    EXPECT_EQ(g.Label1.X, bounds.right);
    EXPECT_EQ(g.Label1.Y, c.y + 50);
    EXPECT_EQ(g.Label2.Y, c.y - 50);
    for (const GroupLabel* l : {&g.Label1, &g.Label2}) {
        EXPECT_EQ(l->Height, 60);
        EXPECT_EQ(l->Orientation, 1);
        EXPECT_NE(l->Shown, 0);
    }
    // The new group is left selected and counts as the one selected group.
    EXPECT_NE(EntryAt(group).Selected, 0);
    EXPECT_EQ(CountSelectedItemsOfKind(SchematicItemKind::Group), 1);
}

TEST_F(GroupingAndTurning, NestedGroupsCornersAndUngrouping) {
    // Corners alone are no top-level items: nothing is grouped.
    const int32_t c1 = AddTestCorner(0, 0);
    AddEntryToSelection(c1);
    // A selection of only a corner yields 0 and creates no group record.
    EXPECT_EQ(GroupSelectedItems(SchematicGroupKind::Plain), 0);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), 0);

    // A component and a free text (with the corner) make a group that holds the component whole.
    ClearSelection();
    const int32_t p1 = AddTestPin(1000, 1000);
    const int32_t p2 = AddTestPin(1200, 1000);
    const int32_t comp = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t text = AddTestText(2000, 1000, "note");
    // Selecting the component with its group makes it one top-level item. The outer group
    // therefore holds the component whole, while both pins keep the component as their parent.
    SelectEntryWithGroup(comp);
    AddEntryToSelection(text);
    AddEntryToSelection(c1);
    const int32_t outer = GroupSelectedItems(SchematicGroupKind::Plain);
    ASSERT_NE(outer, 0);
    EXPECT_EQ(EntryAt(comp).Parent, outer);
    EXPECT_EQ(EntryAt(text).Parent, outer);
    EXPECT_EQ(EntryAt(c1).Parent, outer);
    EXPECT_EQ(EntryAt(p1).Parent, comp);
    EXPECT_EQ(EntryAt(p2).Parent, comp);

    // Ungrouping the outer group: its direct members become top-level and stay selected.
    UngroupSelectedGroup();
    EXPECT_FALSE(IsEntryInUse(outer));
    for (int32_t s : {comp, text, c1}) {
        EXPECT_EQ(EntryAt(s).Parent, 0);
        EXPECT_NE(EntryAt(s).Selected, 0);
    }
    EXPECT_EQ(EntryAt(p1).Parent, comp);
    // Now two top-level items are selected: no single group, nothing happens.
    UngroupSelectedGroup();
    // With several top-level items selected the command does nothing, so the component survives.
    EXPECT_TRUE(IsEntryInUse(comp));
}

TEST_F(GroupingAndTurning, TurnsAndFlipsOfSimpleItems) {
    const int32_t line = AddTestLine(0, 0, 100, 0);
    AddEntryToSelection(line);
    // The line turns about its centre (50, 0) using (x, y) to (cx + y - cy, cy + cx - x). The end
    // (0, 0) goes to (50, 50) and (100, 0) to (50, -50).
    RotateSelectionIncludingText();
    const SchematicLineRecord& l = LineRecordAt(EntryAt(line).RecordIndex);
    EXPECT_EQ((gdi::Point{l.X1, l.Y1}), (gdi::Point{50, 50}));
    EXPECT_EQ((gdi::Point{l.X2, l.Y2}), (gdi::Point{50, -50}));

    // A lone corner is its own centre; wires alone give no centre and no row changes.
    ResetTestSheet(1.0f);
    const int32_t a = AddTestCorner(130, 270);
    const int32_t b = AddTestCorner(1130, 270);
    const int32_t w = AddTestWire(a, b);
    AddEntryToSelection(a);
    RotateSelectionIncludingText();
    // The single corner is its own centre, so a turn leaves it at (130, 270).
    EXPECT_EQ(GetItemAPos(a), (gdi::Point{130, 270}));
    ClearSelection();
    AddEntryToSelection(w);
    const std::string before = DumpSheet();
    RotateSelectionExcludingText();
    FlipSelectionRightToLeft();
    // A selection holding only a wire yields no centre, so neither the turn nor the flip changes
    // the dump.
    EXPECT_EQ(DumpSheet(), before);

    struct ArcCase {
        int16_t type;
        int16_t orientation;
        int16_t flipped;
    };
    // Each case lists the orientation an arc type gets from a right-to-left flip. For example, a
    // corner arc goes 1 to 4 and a circle stays at 1. The quarter turn after the flip then steps
    // that value through o % 4 + 1.
    const ArcCase arcs[] = {{SchematicArcType::CornerArc, 1, 4}, {SchematicArcType::CornerArc, 2, 3},
                            {SchematicArcType::Circle, 1, 1},    {SchematicArcType::Arc180, 2, 4},
                            {SchematicArcType::Arc90, 4, 2},     {SchematicArcType::Arc300, 3, 3}};
    for (const ArcCase& c : arcs) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " orientation " << c.orientation);
        ResetTestSheet(1.0f);
        const int32_t arc = AddTestArc(500, 500, 100, c.type, c.orientation);
        AddEntryToSelection(arc);
        FlipSelectionRightToLeft();
        EXPECT_EQ(ArcRecordAt(EntryAt(arc).RecordIndex).Orientation, c.flipped);
        RotateSelectionExcludingText();
        EXPECT_EQ(ArcRecordAt(EntryAt(arc).RecordIndex).Orientation, c.flipped % 4 + 1);
    }
}

// A sheet of every turned kind in one orientation, all selected, inside a square frame that fixes the
// selection's centre at (1500, 1500) whatever the turns do to the boxes of labels and texts.
void BuildMixedSheet(int16_t o, int32_t* pin, int32_t* text, int32_t* comp) {
    AddTestRect(0, 0, 3000, 3000);
    *pin = AddTestPin(1000, 1000, o, "CLK", 7);
    const int32_t p2 = AddTestPin(1400, 1000, o, "D", 2);
    *comp = AddTestGroup({*pin, p2}, SchematicGroupKind::Component, "74HC74", "U3");
    *text = AddTestText(600, 1600, "Note", 60, o, 2);
    AddTestRect(400, 400, 800, 600);
    AddTestLine(1800, 400, 2000, 1800);
    AddTestArc(1600, 1400, 100, SchematicArcType::Arc90, o);
    const int32_t c = AddTestCorner(2000, 2000);
    AddTestWire(p2, c);
    SelectEntryWithGroup(*comp);
    // After the component is selected, every other top-level item is selected with its group, so
    // the whole sheet turns together.
    for (int32_t s = 1; s <= LayoutHighestUsed(); ++s) {
        if (IsEntryInUse(s) && EntryAt(s).Parent == 0) SelectEntryWithGroup(s);
    }
}

TEST_F(GroupingAndTurning, FourTurnsAndTwoFlipsGiveTheSheetBackInEveryOrientation) {
    for (int16_t o = 1; o <= 4; ++o) {
        SCOPED_TRACE(testing::Message() << "orientation " << o);
        ResetTestSheet(1.0f);
        int32_t pin = 0;
        int32_t text = 0;
        int32_t comp = 0;
        BuildMixedSheet(o, &pin, &text, &comp);
        const std::string start = DumpSheet();
        const PinRecord pinBefore = Pin(pin);
        const SchematicGroupRecord groupBefore = Group(comp);

        RotateSelectionIncludingText();
        // A quarter turn steps the orientation 1 to 2 to 3 to 4 to 1; for o = 4 the pin comes out
        // at 1.
        EXPECT_EQ(Pin(pin).Orientation, o % 4 + 1);
        EXPECT_EQ(Pin(pin).Name.Orientation, pinBefore.Name.Orientation);  // relative: turns with the pin
        EXPECT_EQ(Group(comp).Label2.Orientation, groupBefore.Label2.Orientation % 4 + 1);
        EXPECT_EQ(Text(text).Orientation, o % 4 + 1);
        // Together with the first turn this makes four turns, which must restore the sheet
        // exactly.
        for (int i = 0; i < 3; ++i) RotateSelectionIncludingText();
        EXPECT_EQ(DumpSheet(), start);

        // Excluding text: every label reads as before.
        RotateSelectionExcludingText();
        // When text is excluded the pin still turns, but each label's orientation combined with
        // the pin's stays as it read before, and the group label and free text keep their own
        // values.
        EXPECT_EQ(Pin(pin).Orientation, o % 4 + 1);
        EXPECT_EQ(CombineOrientations(Pin(pin).Name.Orientation, Pin(pin).Orientation),
                  CombineOrientations(pinBefore.Name.Orientation, pinBefore.Orientation));
        EXPECT_EQ(CombineOrientations(Pin(pin).Number.Orientation, Pin(pin).Orientation),
                  CombineOrientations(pinBefore.Number.Orientation, pinBefore.Orientation));
        EXPECT_EQ(Group(comp).Label1.Orientation, groupBefore.Label1.Orientation);
        EXPECT_EQ(Text(text).Orientation, o);

        // The sheet is rebuilt because the turn without text left it changed.
        ResetTestSheet(1.0f);
        BuildMixedSheet(o, &pin, &text, &comp);
        FlipSelectionRightToLeft();
        // One right-to-left flip keeps the pin's orientation, and a second flip restores the whole
        // dump; two top-to-bottom flips must do the same.
        EXPECT_EQ(Pin(pin).Orientation, o);
        FlipSelectionRightToLeft();
        EXPECT_EQ(DumpSheet(), start);
        FlipSelectionTopToBottom();
        FlipSelectionTopToBottom();
        EXPECT_EQ(DumpSheet(), start);
    }
}

// The text is left upright, with orientation 1, but its centre moves by the same quarter-turn rule
// about the selection's centre that points follow.
TEST_F(GroupingAndTurning, UprightTextCentreTurnsAboutTheSelection) {
    const int32_t text = AddTestText(300, 400, "ABCD", 60, 1, 1);
    const int32_t line = AddTestLine(0, 0, 1000, 1000);
    AddEntryToSelection(text);
    AddEntryToSelection(line);
    gdi::Rect bounds;
    const gdi::Point c = GetSelectionCenter(&bounds);
    const gdi::Point p = GetTextCenter("ABCD", {300, 400}, 1, 60, 1);
    RotateSelectionExcludingText();
    EXPECT_EQ(Text(text).Orientation, 1);
    EXPECT_EQ(GetTextCenter("ABCD", {Text(text).X, Text(text).Y}, 1, 60, 1),
              (gdi::Point{c.x + p.y - c.y, c.y + c.x - p.x}));
}

// The corner at x 3000 widens the selection, so the pin's mirrored X is 2 * cx - 1000. Each
// label's X offset becomes minus the old offset minus that label's text width, and the Y offset is
// kept.
TEST_F(GroupingAndTurning, FlippedPinLabelsMirrorAboutThePin) {
    const int32_t pin = AddTestPin(1000, 1000, 1, "CLK", 12);
    const int32_t other = AddTestCorner(3000, 1000);
    AddEntryToSelection(pin);
    AddEntryToSelection(other);
    const PinRecord before = Pin(pin);
    gdi::Rect bounds;
    const int32_t cx = GetSelectionCenter(&bounds).x;
    FlipSelectionRightToLeft();
    int32_t w = 0;
    int32_t h = 0;
    GetTextSize("CLK", before.Name.Height, 1, &w, &h);
    EXPECT_EQ(Pin(pin).X, 2 * cx - 1000);
    EXPECT_EQ(Pin(pin).Orientation, 1);
    EXPECT_EQ(Pin(pin).Name.OffsetX, -before.Name.OffsetX - w);
    GetTextSize("12", before.Number.Height, 1, &w, &h);
    EXPECT_EQ(Pin(pin).Number.OffsetX, -before.Number.OffsetX - w);
    EXPECT_EQ(Pin(pin).Name.OffsetY, before.Name.OffsetY);
}

TEST_F(GroupingAndTurning, TextCentreTableAndVerticalFlip) {
    // "AB" at height 60: full cell width 120, height 60.
    const gdi::Point centres[] = {{1060, 1030}, {1030, 940}, {940, 970}, {970, 1060}, {1000, 1000}};
    for (int16_t o = 1; o <= 5; ++o) {
        SCOPED_TRACE(o);
        const gdi::Point c = GetTextCenter("AB", {1000, 1000}, o, 60, 1);
        EXPECT_EQ(c, centres[o - 1]);
        EXPECT_EQ(GetTextAnchorFromCenter("AB", c, o, 60, 1), (gdi::Point{1000, 1000}));
    }
    int32_t w = 0;
    int32_t h = 0;
    GetTextSize("AB", 60, 1, &w, &h);
    // A vertical flip of offset 10 gives -10 - h or h - 10 for orientations 1 and 3, and w - 10 or
    // -10 - w for 2 and 4; orientation 9 yields 0.
    EXPECT_EQ(GetLabelPosAfterVerticalFlip("AB", 10, 0, 1, 60, 1), -10 - h);
    EXPECT_EQ(GetLabelPosAfterVerticalFlip("AB", 10, 0, 2, 60, 1), w - 10);
    EXPECT_EQ(GetLabelPosAfterVerticalFlip("AB", 10, 0, 3, 60, 1), h - 10);
    EXPECT_EQ(GetLabelPosAfterVerticalFlip("AB", 10, 0, 4, 60, 1), -10 - w);
    EXPECT_EQ(GetLabelPosAfterVerticalFlip("AB", 10, 0, 9, 60, 1), 0);
}

// The file fixture lets each command compare saved file bytes and not only the in-memory dump.
class ShapeCommandUndo : public schematic_fixture::SchematicFileTest {};

TEST_F(ShapeCommandUndo, EachCommandIsOneUndoStep) {
    struct Case {
        const char* name;
        void (*command)();
    };
    const Case cases[] = {
        {"group", [] { GroupSelectedItems(SchematicGroupKind::Component); }},
        {"ungroup", &UngroupSelectedGroup},
        {"rotate with text", &RotateSelectionIncludingText},
        {"rotate without text", &RotateSelectionExcludingText},
        {"flip right to left", &FlipSelectionRightToLeft},
        {"flip top to bottom", &FlipSelectionTopToBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schematic_fixture::StartSchematic();
        int32_t pin = 0;
        int32_t text = 0;
        int32_t comp = 0;
        BuildMixedSheet(3, &pin, &text, &comp);
        // Ungrouping acts only on a single selected group, so the selection is narrowed to the
        // component.
        if (std::string(c.name) == "ungroup") {
            ClearSelection();
            SelectEntryWithGroup(comp);
        }
        // The bytes saved before the command must match the bytes saved after one Undo, and the
        // dump check first proves that the command changed something.
        const std::string before = ReadFileBytes(Save("before.sch"));
        const std::string dump = DumpSheet();
        ClearUndoList();
        c.command();
        EXPECT_NE(DumpSheet(), dump);
        EXPECT_NE(Undo(), 0);
        EXPECT_EQ(ReadFileBytes(Save("after.sch")), before);
    }
}

}  // namespace
}  // namespace wiremill
