// Sheets: parking and restoring their items, names, the order of tabs, deleting down to a fresh
// sheet, page sizes and the title block at a fixed date.
#include <gtest/gtest.h>

#include "layout_document/item_board_edge.h"
#include "schematic_document/item_text.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_table.h"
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

}  // namespace
}  // namespace wiremill
