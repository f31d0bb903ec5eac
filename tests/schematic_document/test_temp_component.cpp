// The loaded component turned by the seven orientation codes, its reference point and extent, and its
// copy into the sheet undone as a whole.
#include <gtest/gtest.h>

#include "components/component_files.h"
#include "layout_document/undo.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/temp_component.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// The fixture's records, added straight to the temp list as a read would leave them: group (slot 10)
// over pin 1 (11) at (1000, 1000), pin 2 (12) at (1100, 1200) with a name label, a text (13), a
// rectangle (14) and a corner arc (15).
class TempComponent : public ::testing::Test {
   protected:
    // Each record goes into its own table first and its index is kept, so the temp list rows below
    // can point at it and the tests can read the record back after a turn or a move.
    void SetUp() override {
        ResetTestSheet();
        InitComponentLists();
        PinRecord p;
        p.InUse = 1;
        p.X = 1000;
        p.Y = 1000;
        p.PinNumber = 1;
        p.Number = {1, 40, -120, -50, 0, 0, -1};
        pin1_ = AddPad(p);
        // The same PinRecord is reused for pin 2, so it keeps InUse and pin 1's Number label and
        // gains a name label; the name label's 60 and -90 are what
        // FourBodyTurnsBringEveryAnchorBack expects back in Name.OffsetX and OffsetY.
        p.X = 1100;
        p.Y = 1200;
        p.PinName = "CLK";
        p.PinNumber = 2;
        p.Name = {1, 50, 60, -90, 0, 0, -1};
        pin2_ = AddPad(p);
        SchematicTextRecord t;
        t.InUse = 1;
        t.Text = "AND";
        t.Height = 60;
        t.X = 1100;
        t.Y = 1000;
        text_ = AddText(t);
        SchematicRectRecord q;
        q.InUse = 1;
        q.Left = 1050;
        q.Top = 1050;
        q.Right = 1150;
        q.Bottom = 1100;
        rect_ = AddRect(q);
        SchematicArcRecord a;
        a.Type = SchematicArcType::CornerArc;
        a.CenterX = 1200;
        a.CenterY = 1300;
        a.Radius = 50;
        arc_ = AddArc(a);
        SchematicGroupRecord g;
        g.Kind = SchematicGroupKind::Component;
        g.FirstMember = 11;
        g.Label1 = {"7400", 1, 60, 1000, 900, 0, 0, -1};
        g.Label2 = {"U1", 1, 60, 1000, 800, 0, 0, -1};
        group_ = AddGroup(g);
        // Rows go in slot order, and the group's FirstMember of 11 is pin 1's slot. Every member
        // row carries 10, the group's slot, and the slot of the next member, so the chain runs 11,
        // 12, 13, 14, 15 and ends at 0 after the arc. TempComponentRow(n) reads the nth row added,
        // the group first.
        AddItemToTempComponentList({10, 0, SchematicItemKind::Group, group_, 0, 0});
        AddItemToTempComponentList({11, 0, SchematicItemKind::Pin, pin1_, 10, 12});
        AddItemToTempComponentList({12, 0, SchematicItemKind::Pin, pin2_, 10, 13});
        AddItemToTempComponentList({13, 0, SchematicItemKind::Text, text_, 10, 14});
        AddItemToTempComponentList({14, 0, SchematicItemKind::Rectangle, rect_, 10, 15});
        AddItemToTempComponentList({15, 0, SchematicItemKind::Arc, arc_, 10, 0});
    }
    void TearDown() override {
        ClearTempComponentList();
        ResetTestSheet();
    }
    int32_t pin1_ = 0, pin2_ = 0, text_ = 0, rect_ = 0, arc_ = 0, group_ = 0;
};

// Pin 1 at (1000, 1000) stays put, so each row's pin 2 and rectangle are pin 1 plus a turned or
// mirrored offset. Code 2 maps (dx, dy) to (dy, -dx): pin 2's (100, 200) gives (1200, 900), and
// the rectangle's x 50..150, y 50..100 give x 50..100, y -150..-50, that is {1050, 850, 1100,
// 950}. Code 4 negates both, 5 gives (-dy, dx), 7 negates dx only, and 8 matches 1. Codes 3 and 6
// place items as 2 and 5 do, but also turn the text and labels.
TEST_F(TempComponent, SevenOrientationCodes) {
    struct Row {
        int16_t code;
        gdi::Point pin2;
        int16_t pinOrientation, textOrientation, labelOrientation, arcOrientation, nameLabelOrientation;
        gdi::Rect rect;
    };
    const std::vector<Row> rows = {
        {1, {1100, 1200}, 1, 1, 1, 1, 1, {1050, 1050, 1150, 1100}},
        {2, {1200, 900}, 2, 1, 1, 2, 4, {1050, 850, 1100, 950}},
        {3, {1200, 900}, 2, 2, 2, 2, 1, {1050, 850, 1100, 950}},
        {4, {900, 800}, 3, 1, 1, 3, 3, {850, 900, 950, 950}},
        {5, {800, 1100}, 4, 1, 1, 4, 2, {900, 1050, 950, 1150}},
        {6, {800, 1100}, 4, 4, 4, 4, 1, {900, 1050, 950, 1150}},
        {7, {900, 1200}, 1, 1, 1, 4, 1, {850, 1050, 950, 1100}},
        {8, {1100, 1200}, 1, 1, 1, 1, 1, {1050, 1050, 1150, 1100}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // Each row needs the untouched fixture, so SetUp runs again here, and TearDown at the end
        // of the loop empties the temp list before the next row adds its six rows.
        SetUp();
        RotateTempComponent(r.code);
        const PinRecord& p2 = PadRecordAt(pin2_);
        EXPECT_EQ(p2.X, r.pin2.x);
        EXPECT_EQ(p2.Y, r.pin2.y);
        EXPECT_EQ(p2.Orientation, r.pinOrientation);
        EXPECT_EQ(p2.Name.Orientation, r.nameLabelOrientation);
        EXPECT_EQ(PadRecordAt(pin1_).X, 1000);  // the reference point stays
        EXPECT_EQ(PadRecordAt(pin1_).Y, 1000);
        EXPECT_EQ(TextRecordAt(text_).Orientation, r.textOrientation);
        EXPECT_EQ(GroupRecordAt(group_).Label1.Orientation, r.labelOrientation);
        EXPECT_EQ(GroupRecordAt(group_).Label2.Orientation, r.labelOrientation);
        EXPECT_EQ(ArcRecordAt(arc_).Orientation, r.arcOrientation);
        const SchematicRectRecord& q = RectRecordAt(rect_);
        EXPECT_EQ((gdi::Rect{q.Left, q.Top, q.Right, q.Bottom}), r.rect);
        TearDown();
    }
}

// The first turn must move the text, so the later checks show that four turns come back to the
// start and not that nothing moved; r receives a rectangle from each call and is not checked.
TEST_F(TempComponent, FourBodyTurnsBringEveryAnchorBack) {
    gdi::Rect r;
    RotateTempComponent90(&r);
    EXPECT_NE(TextRecordAt(text_).X, 1100);
    for (int k = 0; k < 3; ++k) RotateTempComponent90(&r);
    EXPECT_EQ(TextRecordAt(text_).X, 1100);
    EXPECT_EQ(TextRecordAt(text_).Y, 1000);
    EXPECT_EQ(GroupRecordAt(group_).Label2.X, 1000);
    EXPECT_EQ(GroupRecordAt(group_).Label2.Y, 800);
    EXPECT_EQ(PadRecordAt(pin2_).Name.OffsetX, 60);
    EXPECT_EQ(PadRecordAt(pin2_).Name.OffsetY, -90);
}

// Moving to (2000, 3000) shifts everything by pin 1's offset (1000, 2000): pin 2 goes from (1100,
// 1200) to (2100, 3200), Label2's y from 800 to 2800, the rectangle's right from 1150 to 2150, and
// the arc centre from (1200, 1300) to (2200, 3300). That 3300 is the bound the extent must reach.
TEST_F(TempComponent, ReferencePointMoveAndExtent) {
    EXPECT_EQ(GetTempComponentRefPoint(), (gdi::Point{1000, 1000}));
    gdi::Rect screen;
    MoveTempComponentTo({2000, 3000}, &screen);
    EXPECT_EQ(PadRecordAt(pin2_).X, 2100);
    EXPECT_EQ(PadRecordAt(pin2_).Y, 3200);
    EXPECT_EQ(GroupRecordAt(group_).Label2.Y, 2800);
    EXPECT_EQ(RectRecordAt(rect_).Right, 2150);
    EXPECT_EQ(ArcRecordAt(arc_).CenterX, 2200);
    EXPECT_GT(screen.right, screen.left);
    const gdi::Rect box = GetTempComponentRect();
    EXPECT_LT(box.top, 2800);  // the shown Part ID label is inside
    EXPECT_GE(box.bottom, 3300);

    // Without pins the last text, rectangle, line or arc point is the reference.
    TempComponentRow(2).Kind = SchematicItemKind::Text;
    TempComponentRow(2).RecordIndex = text_;
    TempComponentRow(3).Kind = SchematicItemKind::Text;
    TempComponentRow(3).RecordIndex = text_;
    // Rows 2 and 3, the two pins, now both name the text record, so no pin is left in the list.
    EXPECT_EQ(GetTempComponentRefPoint(), (gdi::Point{2200, 3300}));  // the arc, last in the list
    TempComponentRow(2).Kind = SchematicItemKind::Pin;
    TempComponentRow(2).RecordIndex = pin1_;
    TempComponentRow(3).Kind = SchematicItemKind::Pin;
    TempComponentRow(3).RecordIndex = pin2_;
}

// Six entries are copied: the group, two pins, the text, the rectangle and the arc. Each row's
// NewEntry is its slot in the sheet, and the copied links point at those slots: the group's
// FirstMember is pin 1's new entry, and the text's NextMember is the rectangle's. One Undo gives
// back the empty sheet's dump, so the whole copy is a single undo step.
TEST_F(TempComponent, CopyIntoTheSheetIsSelectedAndUndoneWhole) {
    const std::string empty = DumpSheet();
    ClearUndoList();
    CopyComponentListToLayout();
    EXPECT_EQ(Selection().LiveCount, 6);
    const int32_t newGroup = TempComponentRow(1).NewEntry;
    EXPECT_EQ(GroupRecordAt(EntryAt(newGroup).RecordIndex).FirstMember, TempComponentRow(2).NewEntry);
    EXPECT_EQ(EntryAt(TempComponentRow(4).NewEntry).NextMember, TempComponentRow(5).NewEntry);
    EXPECT_NE(EntryAt(newGroup).RecordIndex, group_) << "the sheet gets copies";
    ClearSelection();
    Undo();
    EXPECT_EQ(DumpSheet(), empty);
}

}  // namespace
}  // namespace wiremill
