// Sheets: parking and restoring their items (records staying where they are, each sheet with its own
// selection), names, the order of tabs, deleting down to a fresh sheet with the user origin back at
// (0, 0), page sizes and the title block at a fixed date.
#include <gtest/gtest.h>

#include <functional>

#include "layout_document/item_board_edge.h"
#include "layout_document/undo.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_text.h"
#include "schematic_document/net_extraction.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/part_ids.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;
using namespace schematic_fixture;

namespace {

class SheetOperations : public SchematicFileTest {
   protected:
    void TearDown() override {
        SetFixedTitleBlockDate("");
        SchematicFileTest::TearDown();
    }
};

TEST_F(SheetOperations, SheetsKeepTheirOwnItemsAndSlotsWhileParked) {
    const int32_t text = AddTestText(10, 10, "first");
    ASSERT_EQ(AddNewSheetWithPage("Two", 0), 0);
    EXPECT_EQ(EntryAt(text).Kind, SchematicItemKind::Free);
    AddTestCorner(0, 0);
    ASSERT_TRUE(SwitchToSheet("Sheet1"));
    EXPECT_EQ(TextRecordAt(EntryAt(text).RecordIndex).Text, "first");
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::WireCorner), 0);
    EXPECT_EQ(GetNextFreeSheetName(), "Sheet2");
    EXPECT_FALSE(AddNewSheet("Two"));
    EXPECT_FALSE(RenameCurrentSheet("Two"));
    EXPECT_FALSE(RenameCurrentSheet(std::string(31, 'x')));
}

TEST_F(SheetOperations, MovingAndDeletingSheets) {
    AddNewSheetWithPage("B", 0);
    AddNewSheetWithPage("C", 0);
    EXPECT_FALSE(CanMoveSheetTabRight());
    MoveSheetTabLeftCommand();
    EXPECT_EQ(GetSheetNameAt(2), "C");
    EXPECT_EQ(GetSheetNameAt(3), "B");
    EXPECT_EQ(SchematicDocument().Modified, -1);

    MessageBoxRecorder boxes;
    boxes.QueueAnswer(platform::Answer::Cancel);
    DeleteSheetCommand();
    EXPECT_EQ(SheetCount(), 3);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Delete the sheet \"C\" and all of its contents?");
    boxes.QueueAnswer(platform::Answer::Ok);
    DeleteSheetCommand();
    EXPECT_EQ(LiveSheetName(), "Sheet1");
    DeleteCurrentSheet();
    DeleteCurrentSheet();
    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(LiveSheetName(), "Sheet1");
    EXPECT_EQ(PageBorderPoints().size(), 4u);
}

TEST_F(SheetOperations, ThirtySheetsAtMost) {
    for (int i = 2; i <= kMaxSheets; ++i) ASSERT_EQ(AddNewSheetWithPage(GetNextFreeSheetName(), 0), 0);
    MessageBoxRecorder boxes;
    AddSheetCommand();
    EXPECT_EQ(SheetCount(), kMaxSheets);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Can not add more sheets.  The maximum number of sheets has been exceeded.");
}

TEST_F(SheetOperations, PageSizesPlaceTheBorderAndTitleBlock) {
    int32_t w = 0;
    int32_t h = 0;
    for (int16_t code : {0, 9}) {
        GetPageSize(code, &w, &h);
        EXPECT_EQ(w, 11000);
        EXPECT_EQ(h, 8500);
    }
    SetFixedTitleBlockDate("1/2/2026");
    ASSERT_EQ(AddNewSheetWithPage("Tabloid", 3), 0);
    const std::vector<gdi::Point> expected = {{0, 0}, {16000, 0}, {16000, 10000}, {0, 10000}};
    EXPECT_EQ(PageBorderPoints(), expected);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Line), 5);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), 1);
    int32_t dateSlot = 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (EntryAt(slot).Kind == SchematicItemKind::Text && TextRecordAt(EntryAt(slot).RecordIndex).Text == "1/2/2026") {
            dateSlot = slot;
        }
    }
    ASSERT_NE(dateSlot, 0);
    gdi::Point tl;
    gdi::Point br;
    GetTextAbsRect(EntryAt(dateSlot).RecordIndex, &tl, &br);
    // Centred on its anchor column; the bounds carry a few mils of stroke margin on one side.
    EXPECT_NEAR((tl.x + br.x) / 2.0, 16000 - 50 - 1750, 5.0);

    GetPageSize(7, &w, &h);
    ResizePagePerimeter(w, h);
    const std::vector<gdi::Point> portrait = {{0, 0}, {7500, 0}, {7500, 10000}, {0, 10000}};
    EXPECT_EQ(PageBorderPoints(), portrait);
}

int32_t TextRecordsInUse() {
    int32_t n = 0;
    for (int32_t i = 1; i <= TextRecordCapacity(); ++i) n += IsTextRecordInUse(i) ? 1 : 0;
    return n;
}

// Parking moves rows only: the records of every sheet stay at their indices, and deleting a sheet (or
// all of them) frees the records of the sheets deleted and no others.
TEST_F(SheetOperations, RecordsStayWhereTheyAreAndGoWithTheirSheet) {
    const int32_t first = AddTestText(10, 10, "first");
    const int32_t record = EntryAt(first).RecordIndex;
    AddNewSheetWithPage("Two", 0);
    AddTestText(10, 10, "second");
    AddTestText(10, 200, "third");
    AddNewSheetWithPage("Three", 0);
    AddTestText(10, 10, "fourth");
    ASSERT_TRUE(SwitchToSheet("Sheet1"));
    EXPECT_EQ(EntryAt(first).RecordIndex, record);
    EXPECT_EQ(TextRecordAt(record).Text, "first");
    EXPECT_EQ(TextRecordsInUse(), 4);
    ASSERT_TRUE(SwitchToSheet("Two"));
    DeleteCurrentSheet();
    EXPECT_EQ(TextRecordsInUse(), 2);
    EXPECT_EQ(TextRecordAt(EntryAt(first).RecordIndex).Text, "first");
    DeleteAllSheets();
    EXPECT_EQ(TextRecordsInUse(), 0);
}

// A sheet's selected items stay selected while it is parked, whatever passes through every sheet.
TEST_F(SheetOperations, EachSheetKeepsItsOwnSelection) {
    const int32_t chosen = AddTestText(10, 10, "chosen");
    const int32_t other = AddTestText(10, 300, "other");
    AddEntryToSelection(chosen);
    ASSERT_EQ(AddNewSheetWithPage("Two", 0), 0);
    EXPECT_EQ(Selection().LiveCount, 0);
    const int32_t pin = AddTestPin(1000, 1000);
    const int32_t component = AddTestGroup({pin}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t loose = AddTestPin(2000, 1000);
    SelectEntryWithGroup(pin);
    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"switching away and back",
         [] {
             SwitchToSheet("Sheet1");
             SwitchToSheet("Two");
         }},
        {"saving", [this] { Save(); }},
        {"numbering a Part ID",
         [] {
             int32_t n = 0;
             GetNextFreePartIDNumber("R", &n, 0);
         }},
        {"the netlist extraction", [] { ExtractNetlistSilently(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        ASSERT_EQ(LiveSheetName(), "Two");
        EXPECT_NE(EntryAt(pin).Selected, 0);
        EXPECT_NE(EntryAt(component).Selected, 0);
        EXPECT_EQ(EntryAt(loose).Selected, 0);
        EXPECT_EQ(Selection().LiveCount, 2);
        SwitchToSheet("Sheet1");
        EXPECT_NE(EntryAt(chosen).Selected, 0);
        EXPECT_EQ(EntryAt(other).Selected, 0);
        EXPECT_EQ(Selection().LiveCount, 1);
        SwitchToSheet("Two");
    }
}

// Emptying a sheet's items (File > New, deleting a sheet) puts the user origin back at (0, 0), so the
// next save writes that into the file's header; a sheet switch keeps it.
TEST_F(SheetOperations, ClearingItemsPutsTheUserOriginBackAtZero) {
    const struct {
        const char* name;
        std::function<void()> run;
        gdi::Point expected;
    } cases[] = {
        {"File > New", [] { NewSchematic(); }, {0, 0}},
        {"deleting one of two sheets", [] { DeleteCurrentSheet(); }, {0, 0}},
        {"deleting the only sheet",
         [] {
             DeleteCurrentSheet();
             DeleteCurrentSheet();
         },
         {0, 0}},
        {"switching sheets", [] { SwitchToSheet("Sheet1"); }, {700, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSchematic();
        AddNewSheetWithPage("Two", 0);
        UserOrigin() = {700, 900};
        c.run();
        EXPECT_EQ(UserOrigin(), c.expected);
    }
}

// The title block's frame is grouped the way a user's selection is: a plain group whose members are
// the rectangle and the five lines in the order they were selected, with its labels 60 mils high at
// the right edge of the frame's bounds, 50 mils below and above their middle; nothing stays selected.
TEST_F(SheetOperations, TheTitleBlockFrameIsGroupedFromTheSelection) {
    SetFixedTitleBlockDate("1/2/2026");
    ASSERT_EQ(AddNewSheetWithPage("Letter", 1), 0);
    int32_t groupSlot = 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (EntryAt(slot).Kind == SchematicItemKind::Group) groupSlot = slot;
    }
    ASSERT_NE(groupSlot, 0);
    const SchematicGroupRecord& g = GroupRecordAt(EntryAt(groupSlot).RecordIndex);
    EXPECT_EQ(g.Kind, SchematicGroupKind::Plain);
    EXPECT_EQ(g.Label1.Height, 60);
    EXPECT_EQ(g.Label2.Height, 60);
    EXPECT_EQ(g.Label1.Orientation, 1);
    EXPECT_EQ(g.Label1.X, 9956);
    EXPECT_EQ(g.Label1.Y, 7053);
    EXPECT_EQ(g.Label2.X, 9956);
    EXPECT_EQ(g.Label2.Y, 6953);
    std::vector<int16_t> memberKinds;
    for (int32_t m = g.FirstMember; m != 0; m = EntryAt(m).NextMember) {
        EXPECT_EQ(EntryAt(m).Parent, groupSlot);
        memberKinds.push_back(EntryAt(m).Kind);
    }
    const std::vector<int16_t> expected = {SchematicItemKind::Rectangle, SchematicItemKind::Line,
                                           SchematicItemKind::Line,      SchematicItemKind::Line,
                                           SchematicItemKind::Line,      SchematicItemKind::Line};
    EXPECT_EQ(memberKinds, expected);
    EXPECT_EQ(Selection().LiveCount, 0);
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) EXPECT_EQ(EntryAt(slot).Selected, 0) << slot;
    EXPECT_EQ(TheUndoList().NextSlot, 1);
}

}  // namespace
}  // namespace wiremill
