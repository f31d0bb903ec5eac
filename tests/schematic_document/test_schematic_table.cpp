// The entry table's slot policy and bookkeeping, the record arrays' first-free hint, and the kind
// dispatch with its error boxes.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "layout_document/dirty_rect.h"
#include "layout_document/undo.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

SchematicEntry Row(int16_t kind = SchematicItemKind::WireCorner) {
    SchematicEntry e;
    e.Kind = kind;
    e.RecordIndex = 1;
    return e;
}

class SchematicTable : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestSheet(); }
};

TEST_F(SchematicTable, GrowsByOneHundredAndFindsTheLowestFreeSlot) {
    EXPECT_EQ(LayoutCapacity(), 0);
    EXPECT_EQ(LayoutFirstFree(), 1);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(AddLayoutEntry(Row()), i);
    EXPECT_EQ(LayoutCapacity(), 100);
    EXPECT_EQ(LayoutFirstFree(), 101);
    EXPECT_EQ(AddLayoutEntry(Row()), 101);
    EXPECT_EQ(LayoutCapacity(), 200);
    EXPECT_EQ(LayoutFirstFree(), 102);
    EXPECT_EQ(LayoutHighestUsed(), 101);

    FreeLayoutEntry(5);
    EXPECT_EQ(LayoutFirstFree(), 5);
    EXPECT_EQ(AddLayoutEntry(Row()), 5);
    EXPECT_EQ(LayoutFirstFree(), 102);  // past every used slot
    EXPECT_EQ(SchematicDocument().Modified, kTrue);
}

TEST_F(SchematicTable, StoringAtASlotGrowsToTheNextHundredAbove) {
    SetLayoutEntryAt(Row(), 250);
    EXPECT_EQ(LayoutCapacity(), 300);
    EXPECT_EQ(LayoutHighestUsed(), 250);
    EXPECT_EQ(LayoutFirstFree(), 1);
    for (int32_t s = 1; s <= 300; ++s) {
        if (s != 250) {
            ASSERT_FALSE(IsEntryInUse(s)) << s;
        }
    }
    SetLayoutEntryAt(Row(), 99);
    EXPECT_EQ(LayoutCapacity(), 300);
    InitLayoutTable();
    SetLayoutEntryAt(Row(), 100);
    EXPECT_EQ(LayoutCapacity(), 200);
    SetLayoutEntryAt(Row(), 1);
    EXPECT_EQ(LayoutFirstFree(), 2);  // the slot just filled is no longer free
}

TEST_F(SchematicTable, FreeingTheHighestFallsToTheHighestStillUsed) {
    for (int i = 0; i < 6; ++i) AddLayoutEntry(Row());
    FreeLayoutEntry(4);
    FreeLayoutEntry(5);
    FreeLayoutEntry(6);
    EXPECT_EQ(LayoutHighestUsed(), 3);
    EXPECT_EQ(LayoutFirstFree(), 4);
    for (int32_t s : {1, 2, 3}) FreeLayoutEntry(s);
    EXPECT_EQ(LayoutHighestUsed(), 0);
}

// The lowest free slot as a plain walk over the rows finds it; capacity + 1 when every slot is in use.
int32_t LowestFreeByWalking() {
    for (int32_t slot = 1; slot <= LayoutCapacity(); ++slot) {
        if (!IsEntryInUse(slot)) return slot;
    }
    return LayoutCapacity() + 1;
}

// Every way a row is filled or freed, in a seeded random order, and after each the table's answer for
// the first free slot against a walk over the rows; slots up to 5000 so that the free slots need three
// levels of bits.
TEST_F(SchematicTable, FirstFreeIsTheLowestFreeSlotAfterEveryChange) {
    std::mt19937 random(60);
    const auto below = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    const auto anySlot = [&] { return 1 + below(below(20) == 0 ? 5000 : LayoutCapacity() + 50); };
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        const int32_t what = below(100);
        if (what < 45) {
            const int32_t expected = LowestFreeByWalking();
            ASSERT_EQ(AddLayoutEntry(Row()), expected);
        } else if (what < 80) {
            FreeLayoutEntry(anySlot());
        } else if (what < 94) {
            // Undo and the reader put rows at their slots; a row put free frees its slot.
            SetLayoutEntryAt(Row(below(8) == 0 ? SchematicItemKind::Free : SchematicItemKind::Text),
                             anySlot());
        } else if (what < 98) {
            // A sheet switch parks the rows and brings them back.
            SchematicTableState parked = TakeLayoutTable();
            AddLayoutEntry(Row());
            SetLayoutEntryAt(Row(), 3);
            PutLayoutTable(std::move(parked));
        } else if (what < 99) {
            ClearLayoutItems();
        } else {
            InitLayoutTable();
        }
        ASSERT_EQ(LayoutFirstFree(), LowestFreeByWalking());
    }
}

TEST_F(SchematicTable, RecordArraysFillTheFreedSlotAndMoveTheHintPastUsedOnes) {
    for (int i = 0; i < 10; ++i) AddPad(PinRecord{});
    DeletePadRecord(3);
    EXPECT_EQ(PadRecordFirstFree(), 3);
    EXPECT_EQ(AddPad(PinRecord{}), 3);
    EXPECT_EQ(PadRecordFirstFree(), 11);
    // A store after a free below the hint takes the freed slot; the next one the lowest free above.
    DeletePadRecord(7);
    DeletePadRecord(5);
    EXPECT_EQ(AddPad(PinRecord{}), 5);
    EXPECT_EQ(PadRecordFirstFree(), 7);
    EXPECT_EQ(AddPad(PinRecord{}), 7);
    EXPECT_EQ(AddPad(PinRecord{}), 11);
    DeletePadRecord(11);
    for (int i = 0; i < 91; ++i) AddPad(PinRecord{});
    EXPECT_EQ(PadRecordCapacity(), 200);
    EXPECT_EQ(PadRecordFirstFree(), 102);
}

TEST_F(SchematicTable, ClearLayoutItemsFreesRecordsWithoutUndoOrModifiedFlag) {
    AddTestPin(100, 100, 1, "CLK", 3);
    AddTestText(0, 0, "NOTE");
    UserOrigin() = {500, 500};
    ClearUndoList();
    SchematicDocument().Modified = kFalse;
    ClearDirtyRect();
    ClearLayoutItems();
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Pin) + CountEntriesOfKind(SchematicItemKind::Text), 0);
    EXPECT_FALSE(IsPadRecordInUse(1));
    EXPECT_FALSE(IsTextRecordInUse(1));
    EXPECT_EQ(LayoutFirstFree(), 1);
    EXPECT_EQ(LayoutHighestUsed(), 2);  // left for the caller, who makes another sheet live
    EXPECT_EQ(UserOrigin(), (gdi::Point{0, 0}));
    EXPECT_EQ(SchematicDocument().Modified, kFalse);
    EXPECT_EQ(TheUndoList().NextSlot, 1);
}

TEST_F(SchematicTable, CopyItemMakesAnIndependentRecordWithItsStrings) {
    const int32_t pin = AddTestPin(100, 200, 2, "CLK", 7);
    const int32_t original = EntryAt(pin).RecordIndex;
    PadRecordAt(original).SymbolNetName = "GND";
    const int32_t copy = CopyItem(SchematicItemKind::Pin, original);
    ASSERT_NE(copy, original);
    PadRecordAt(copy).PinName = "RESET";
    PadRecordAt(copy).SymbolNetName = "VCC";
    EXPECT_EQ(PadRecordAt(original).PinName, "CLK");
    EXPECT_EQ(PadRecordAt(original).SymbolNetName, "GND");
    EXPECT_EQ(PadRecordAt(copy).PinNumber, 7);
    DeleteItem(SchematicItemKind::Pin, copy);
    EXPECT_FALSE(IsPadRecordInUse(copy));
    EXPECT_TRUE(IsPadRecordInUse(original));
}

TEST_F(SchematicTable, DispatchRefusesUnknownKindsWithTheirBoxes) {
    MessageBoxRecorder boxes;
    DeleteItem(12, 1);
    EXPECT_EQ(CopyItem(0, 1), 0);
    gdi::Rect r{1, 2, 3, 4};
    GetItemAbsRect(SchematicItemKind::Wire, 1, &r);
    EXPECT_EQ(r, (gdi::Rect{1, 2, 3, 4}));
    const int32_t text = AddTestText(0, 0, "A");
    EXPECT_EQ(GetItemSPos(text), (gdi::Point{0, 0}));
    EXPECT_EQ(GetItemAPos(text), (gdi::Point{0, 0}));
    ASSERT_EQ(boxes.Calls().size(), 5u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid case in DeleteItem()12");
    EXPECT_EQ(boxes.Calls()[1].text, "Invalid case in CopyItem()");
    EXPECT_EQ(boxes.Calls()[2].text, "Invalid case in GetItemAbsRect()5");
    EXPECT_EQ(boxes.Calls()[3].text, "Invalid item type in GetItemSPos().");
    EXPECT_EQ(boxes.Calls()[4].text, "Invalid item type in GetItemAPos().");
    DeleteItem(0, 1);  // a free slot's kind frees nothing and says nothing
    EXPECT_EQ(boxes.Calls().size(), 5u);
}

TEST_F(SchematicTable, ExtentsSkipGroupsAndWires) {
    const int32_t a = AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(2000, 1500);
    AddTestWire(a, b);
    AddTestGroup({a});
    FreeLayoutEntry(a);
    FreeLayoutEntry(b);
    EXPECT_EQ(GetLayoutExtents(), (gdi::Rect{100000000, 100000000, -100000000, -100000000}));

    AddTestCorner(3000, 500);
    AddTestPin(100, 200);
    AddTestRect(400, 300, 900, 2500);
    EXPECT_EQ(GetLayoutExtents(), (gdi::Rect{75, 175, 3000, 2500}));
}

TEST_F(SchematicTable, NodeQueriesAndComponentPartID) {
    const int32_t pin = AddTestPin(100, 200);
    const int32_t corner = AddTestCorner(500, 200);
    const int32_t other = AddTestCorner(500, 700);
    AddTestWire(pin, corner);
    AddTestWire(corner, other);
    AddTestWire(corner, corner);
    EXPECT_EQ(CountTracesAtNode(corner), 3);
    EXPECT_EQ(CountTracesAtNode(pin), 1);
    EXPECT_EQ(GetItemAPos(pin), (gdi::Point{100, 200}));
    EXPECT_EQ(GetItemSPos(corner), (gdi::Point{50, 20}));

    int16_t kind = -1;
    std::string id = "x";
    GetComponentPartIDOfItem(pin, &kind, &id);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(id, "");
    AddTestGroup({pin}, SchematicGroupKind::Component, "74LS74", "U12");
    GetComponentPartIDOfItem(pin, &kind, &id);
    EXPECT_EQ(kind, SchematicGroupKind::Component);
    EXPECT_EQ(id, "U12");
    AddTestGroup({other}, SchematicGroupKind::Symbol, "GND", "X1");
    GetComponentPartIDOfItem(other, &kind, &id);
    EXPECT_EQ(kind, SchematicGroupKind::Symbol);
    EXPECT_EQ(id, "");
}

}  // namespace
}  // namespace wiremill
