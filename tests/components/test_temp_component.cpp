// The component in the temp list: which point holds it, quarter turns, and placing one file twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/component_files.h"
#include "components/temp_component.h"
#include "components_fixture.h"
#include "layout_document/edit_operations.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "tests/support/board_builder.h"

namespace {

using TempComponentTest = ComponentsTest;

// Adds a top-copper pad, 20 by 60, and appends a row for it to the temp component list. The row
// number is the list's count plus one, so rows are numbered 1..n in the order they were added, and
// the "first" and "last" of ReferencePointRules depend on that order. It returns the pad record
// index, not the row number.
int32_t TempPad(int32_t x, int32_t y, int16_t pin, int16_t shape = PadShape::SmtRect) {
    PadRecord p;
    p.X = x;
    p.Y = y;
    p.Shape = shape;
    p.Size1 = 20;
    p.Size2 = 60;
    p.Layer = Layer::TopCopper;
    p.Pin = pin;
    const int32_t record = AddPad(p);
    AddItemToTempComponentList({TempComponentCount() + 1, 0, ItemKind::Pad, record, 0, 0});
    return record;
}

// Does the same for a silkscreen rectangle. The reference rules take its first corner (X1, Y1) as
// its point, which is (7, 8) in ReferencePointRules.
int32_t TempRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    RectRecord r;
    r.Kind = 1;
    r.Layer = Layer::Silkscreen;
    r.X1 = x1;
    r.Y1 = y1;
    r.X2 = x2;
    r.Y2 = y2;
    const int32_t record = AddRect(r);
    AddItemToTempComponentList({TempComponentCount() + 1, 0, ItemKind::Rectangle, record, 0, 0});
    return record;
}

// Does the same for a silkscreen text "R", 60 high, at (x, y).
int32_t TempText(int32_t x, int32_t y) {
    TextRecord t;
    t.Text = "R";
    t.Layer = Layer::Silkscreen;
    t.Height = 60;
    t.X = x;
    t.Y = y;
    const int32_t record = AddText(t);
    AddItemToTempComponentList({TempComponentCount() + 1, 0, ItemKind::Text, record, 0, 0});
    return record;
}

// The cases fall through in order. With no rows the point is (0,0). With no pads it is the last
// row's point, so the rectangle's (7,8) wins over the text's (5,6). With pads but none of pin 1 it
// is the last pad, (200,0). Once a pin-1 pad exists it is the first such pad, (300,0), and the
// later pin-1 pad at (400,0) does not change it.
TEST_F(TempComponentTest, ReferencePointRules) {
    EXPECT_EQ(GetTempComponentRefPoint(), (Point{0, 0}));
    TempText(5, 6);
    TempRect(7, 8, 90, 90);
    EXPECT_EQ(GetTempComponentRefPoint(), (Point{7, 8})) << "the last other point without pads";
    TempPad(100, 0, 3);
    TempPad(200, 0, 2);
    EXPECT_EQ(GetTempComponentRefPoint(), (Point{200, 0})) << "the last pad without pin 1";
    TempPad(300, 0, 1);
    TempPad(400, 0, 1);
    EXPECT_EQ(GetTempComponentRefPoint(), (Point{300, 0})) << "the first pad with pin 1";
}

// The pin-1 pad at (1000,1000) is the pivot. A quarter turn maps an offset (dx, dy) to (dy, -dx):
// pad's +100,0 becomes 0,-100, i.e. (1000,900), and its Orientation goes from 1 to 2.
TEST_F(TempComponentTest, QuarterTurnsAboutTheReferencePoint) {
    const int32_t ref = TempPad(1000, 1000, 1);
    const int32_t pad = TempPad(1100, 1000, 2);
    const int32_t round = TempPad(900, 900, 3, PadShape::Round);
    const int32_t rect = TempRect(1000, 1000, 1100, 1050);
    const int32_t text = TempText(1200, 1300);
    Rect moved;
    RotateTempComponent90(&moved);
    EXPECT_EQ(PadRecordAt(pad).X, 1000);
    EXPECT_EQ(PadRecordAt(pad).Y, 900) << "a point to the right moves above";
    EXPECT_EQ(PadRecordAt(pad).Orientation, 2);
    // The rectangle's corner offsets (0,0) and (100,50) become (0,0) and (50,-100). They are
    // stored normalised as (1000,900)-(1050,1000). r is a reference, so the later check reads the
    // updated record.
    const RectRecord& r = RectRecordAt(rect);
    EXPECT_EQ((Rect{r.X1, r.Y1, r.X2, r.Y2}), (Rect{1000, 900, 1050, 1000}));
    EXPECT_FALSE(moved == Rect{});
    // After the single quarter turn, this call leaves every item where it began: the pad is back
    // at (1100,1000) with Orientation 1, the round pad at (900,900), the rectangle restored, and
    // the text at (1200,1300) with Orientation 1.
    RotateTempComponent(4);
    EXPECT_EQ(PadRecordAt(pad).X, 1100);
    EXPECT_EQ(PadRecordAt(pad).Y, 1000);
    EXPECT_EQ(PadRecordAt(pad).Orientation, 1);
    EXPECT_EQ(PadRecordAt(round).X, 900);
    EXPECT_EQ(PadRecordAt(round).Y, 900);
    EXPECT_EQ(PadRecordAt(ref).X, 1000);
    EXPECT_EQ((Rect{r.X1, r.Y1, r.X2, r.Y2}), (Rect{1000, 1000, 1100, 1050}));
    EXPECT_EQ(TextRecordAt(text).X, 1200);
    EXPECT_EQ(TextRecordAt(text).Y, 1300);
    EXPECT_EQ(TextRecordAt(text).Orientation, 1);
    RotateTempComponent(1);
    RotateTempComponent(5);
    EXPECT_EQ(PadRecordAt(pad).X, 1100);
}

// With no pads, the reference point is the rectangle's first corner (0,0). The turn maps (100,50)
// to (50,-100), giving the normalised (0,-100,50,0), and the temp component's bounding rectangle
// follows it.
TEST_F(TempComponentTest, RectangleTurnedAboutTheOrigin) {
    const int32_t rect = TempRect(0, 0, 100, 50);
    Rect moved;
    RotateTempComponent90(&moved);
    const RectRecord& r = RectRecordAt(rect);
    EXPECT_EQ((Rect{r.X1, r.Y1, r.X2, r.Y2}), (Rect{0, -100, 50, 0}));
    EXPECT_EQ(GetTempComponentRect(), (Rect{0, -100, 50, 0}));
}

// Saves a two-pad component J1 to a file, then reads and places it twice. Each placement must
// create its own group and member entries.
TEST_F(TempComponentTest, PlacingOneFileTwiceGivesTwoIndependentComponents) {
    const int32_t a = AddTestPad(100, 100);
    const int32_t b = AddTestPad(200, 100);
    const int32_t group = AddTestGroup({a, b}, GroupKind::Component, "J1");
    SelectEntryTree(group);
    const std::string path = CustomComponentsFolder() + "pair.p";
    ASSERT_EQ(WriteSelectionToComponentFile(path), 0);
    ClearSelection();
    std::vector<int32_t> groups;
    // Each pass loads the rows, moves them, copies them to the layout, and then collects the group
    // row's NewEntry. The collection must happen before the list is cleared, which discards the
    // rows.
    for (Point at : {Point{1000, 1000}, Point{2000, 1000}}) {
        ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
        Rect moved;
        MoveTempComponentTo(at, &moved);
        CopyComponentListToLayout();
        for (int32_t r = 1; r <= TempComponentCount(); ++r)
            if (TempComponentRow(r).Kind == ItemKind::Group) groups.push_back(TempComponentRow(r).NewEntry);
        ClearTempComponentList();
        ClearSelection();
    }
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_NE(groups[0], groups[1]);
    const auto first = [](int32_t g) { return GroupRecordAt(LayoutEntryAt(g).RecordIndex).FirstMember; };
    EXPECT_NE(first(groups[0]), first(groups[1]));
    EXPECT_EQ(LayoutEntryAt(first(groups[0])).Parent, groups[0]);
    EXPECT_EQ(LayoutEntryAt(first(groups[1])).Parent, groups[1]);
    // The second copy's last pad lands at (2000,1000). Its first pad was 100 to the left of it, so
    // it lands at x 1900.
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(first(groups[1])).RecordIndex).X, 1900) << "held by its last pad";
    // Editing the first copy's pad must leave the second copy's unchanged, which shows the copies
    // share no pad records.
    PadRecordAt(LayoutEntryAt(first(groups[0])).RecordIndex).X = 5;
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(first(groups[1])).RecordIndex).X, 1900) << "held by its last pad";
}

}  // namespace
