// Slot policy of the layout table: where rows are stored, when the table grows, how FirstFree and
// HighestUsed follow, and which operations set the modified flag.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "layout_document/layout_table.h"

namespace {

// Only Kind and RecordIndex are set; every other field keeps whatever a default-constructed
// LayoutEntry holds.
LayoutEntry Row(int16_t kind, int32_t recordIndex) {
    LayoutEntry e;
    e.Kind = kind;
    e.RecordIndex = recordIndex;
    return e;
}

class LayoutTableTest : public ::testing::Test {
   protected:
    // Each test starts from an empty table with the modified flag cleared, so a test that checks
    // Modified sees only its own changes.
    void SetUp() override {
        InitLayoutTable();
        Document().Modified = kFalse;
    }
    // The table is shared state, so it is reinitialised here to keep one test's rows out of the
    // next.
    void TearDown() override { InitLayoutTable(); }

    // Pads get RecordIndex 1..count; on an empty table they land in rows 1..count in order.
    void AddPads(int count) {
        for (int i = 0; i < count; ++i) AddLayoutEntry(Row(ItemKind::Pad, i + 1));
    }
};

TEST_F(LayoutTableTest, StartsEmptyWithoutRows) {
    // No rows are allocated before the first add: capacity is 0, yet FirstFree already reads 1 and
    // HighestUsed 0.
    InitLayoutTable();
    EXPECT_EQ(LayoutFirstFree(), 1);
    EXPECT_EQ(LayoutCapacity(), 0);
    EXPECT_EQ(LayoutHighestUsed(), 0);
}

// The first add allocates 100 rows. After 100 pads FirstFree reads 101, one past the table. The
// 101st add grows the table to 200, lands in row 101 and moves FirstFree to 102.
TEST_F(LayoutTableTest, GrowsByOneHundredRowsWhenFull) {
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Pad, 7)), 1);
    EXPECT_EQ(LayoutCapacity(), 100);
    AddPads(99);
    EXPECT_EQ(LayoutCapacity(), 100);
    EXPECT_EQ(LayoutFirstFree(), 101);  // full: capacity + 1
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Corner, 3)), 101);
    EXPECT_EQ(LayoutCapacity(), 200);
    EXPECT_EQ(LayoutHighestUsed(), 101);
    EXPECT_EQ(LayoutFirstFree(), 102);
    EXPECT_EQ(LayoutEntryAt(1).RecordIndex, 7);  // rows survive the growth
    EXPECT_EQ(LayoutEntryAt(102).Kind, ItemKind::Free);
}

TEST_F(LayoutTableTest, StoresTheWholeRow) {
    LayoutEntry e = Row(ItemKind::Text, 42);
    e.ItemRect = Rect{1, 2, 3, 4};
    e.RepaintRect = Rect{0, 1, 5, 6};
    e.Selected = kTrue;
    e.Parent = 9;
    e.NextMember = 11;
    int32_t index = AddLayoutEntry(e);
    const LayoutEntry& stored = LayoutEntryAt(index);
    EXPECT_EQ(stored.Kind, ItemKind::Text);
    EXPECT_EQ(stored.RecordIndex, 42);
    EXPECT_EQ(stored.ItemRect.right, 3);
    EXPECT_EQ(stored.RepaintRect.bottom, 6);
    EXPECT_EQ(stored.Selected, kTrue);
    EXPECT_EQ(stored.Parent, 9);
    EXPECT_EQ(stored.NextMember, 11);
}

// With rows 2 and 4 freed, FirstFree points at the lowest hole. Filling 2 moves it to 4, and
// filling 4 moves it to 6, past HighestUsed 5. Frees below the top leave HighestUsed alone.
TEST_F(LayoutTableTest, AddReusesFreedRowsLowestFirst) {
    AddPads(5);
    FreeLayoutEntry(2);
    FreeLayoutEntry(4);
    EXPECT_EQ(LayoutFirstFree(), 2);
    EXPECT_EQ(LayoutHighestUsed(), 5);
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Trace, 1)), 2);
    EXPECT_EQ(LayoutFirstFree(), 4);
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Trace, 2)), 4);
    EXPECT_EQ(LayoutFirstFree(), 6);
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Trace, 3)), 6);
    EXPECT_EQ(LayoutHighestUsed(), 6);
}

// In the order of deleting every pad whose traces run on two layers: two corners added, then the pad
// freed. The first corner takes the row the last pad left, the second the first row above every row in
// use; and rows freed side by side (a reader freeing an old layout in stretches) are all reused.
TEST_F(LayoutTableTest, TwoAddsForEachFreeTakeTheLowestFreeRows) {
    // Trace: pad 1's corners take rows 5001 and 5002 because there is no hole yet. Each later pad
    // p puts its first corner in row p-1, freed one step earlier, and its second at the top. This
    // ends with HighestUsed 10001 and only row 5000 free below it.
    constexpr int32_t kPads = 5000;
    AddPads(kPads);
    int32_t top = kPads + 1;
    for (int32_t pad = 1; pad <= kPads; ++pad) {
        SCOPED_TRACE(pad);
        // Pad 1 has no freed row before it, so both of its corners go on top.
        ASSERT_EQ(AddLayoutEntry(Row(ItemKind::Corner, pad)), pad == 1 ? top++ : pad - 1);
        ASSERT_EQ(AddLayoutEntry(Row(ItemKind::Corner, pad)), top++);
        FreeLayoutEntry(pad);
    }
    EXPECT_EQ(LayoutFirstFree(), kPads);

    // With highest 10001, the integer divisions split 1..10001 into 1..2500, 2501..5000,
    // 5001..7500 and 7501..10001: four ranges that touch and never overlap. The predicate accepts
    // every row.
    const int32_t highest = LayoutHighestUsed();
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 4; ++t) {
        threads.emplace_back([t, highest] {
            FreeLayoutRowsWith(t * highest / 4 + 1, (t + 1) * highest / 4, [](int16_t, int32_t) { return true; });
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The rows are freed in four ranges at once; this call comes after all threads have joined and
    // before any add. The loop then expects every row from 1 upward to be handed out in order.
    FinishFreeingLayoutRows();
    for (int32_t row = 1; row <= highest; ++row) ASSERT_EQ(AddLayoutEntry(Row(ItemKind::Pad, row)), row);
}

// The capacity is the next multiple of 100 strictly above the index: 100 gives 200 and 1234 gives
// 1300. The row at the capacity is therefore always free.
TEST_F(LayoutTableTest, SetAtGrowsToTheNextMultipleOfOneHundredAboveTheIndex) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t capacity;
    };
    const Case cases[] = {
        {"first row", 1, 100}, {"row 99", 99, 100},   {"row 100", 100, 200},      {"row 150", 150, 200},
        {"row 200", 200, 300}, {"row 250", 250, 300}, {"far beyond", 1234, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitLayoutTable();
        SetLayoutEntryAt(Row(ItemKind::Pad, 1), c.index);
        EXPECT_EQ(LayoutCapacity(), c.capacity);
        EXPECT_EQ(LayoutHighestUsed(), c.index);
        // Only setting row 1 fills the lowest free row. Any other index leaves FirstFree at 1.
        EXPECT_EQ(LayoutFirstFree(), c.index == 1 ? 2 : 1);
        EXPECT_EQ(LayoutEntryAt(c.index).Kind, ItemKind::Pad);
        EXPECT_EQ(LayoutEntryAt(c.capacity).Kind, ItemKind::Free);
    }
}

TEST_F(LayoutTableTest, SetAtMovesFirstFreeFromWhereItWasOverRowsInUse) {
    AddPads(4);
    FreeLayoutEntry(2);
    SetLayoutEntryAt(Row(ItemKind::Corner, 1), 6);  // a row above: FirstFree stays at the hole
    EXPECT_EQ(LayoutFirstFree(), 2);
    EXPECT_EQ(LayoutHighestUsed(), 6);
    // FirstFree scans upward from the hole over rows 3 and 4, which are in use, and stops at 5,
    // the first free row.
    SetLayoutEntryAt(Row(ItemKind::Corner, 2), 2);  // fills the hole: FirstFree runs up to 5
    EXPECT_EQ(LayoutFirstFree(), 5);
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Pad, 9)), 5);
    // After row 5 is taken, FirstFree skips row 6, which is in use, and stops at 7.
    EXPECT_EQ(LayoutFirstFree(), 7);
}

TEST_F(LayoutTableTest, SetAtOnAFullTableLeavesFirstFreeOnTheNewRows) {
    AddPads(100);
    ASSERT_EQ(LayoutFirstFree(), 101);
    SetLayoutEntryAt(Row(ItemKind::Pad, 1), 150);
    EXPECT_EQ(LayoutCapacity(), 200);
    // Row 101 already sat one past the full table, so after growth it is simply the first of the
    // new free rows.
    EXPECT_EQ(LayoutFirstFree(), 101);
}

// Freeing the top row lowers HighestUsed to the next row in use, scanning down past free rows.
// Freeing every row gives 0 and resets FirstFree to 1.
TEST_F(LayoutTableTest, FreeingLowersHighestUsedToTheHighestRowInUse) {
    AddPads(5);
    FreeLayoutEntry(3);
    EXPECT_EQ(LayoutHighestUsed(), 5);
    FreeLayoutEntry(5);
    EXPECT_EQ(LayoutHighestUsed(), 4);
    FreeLayoutEntry(4);
    EXPECT_EQ(LayoutHighestUsed(), 2);  // skips the free row 3
    FreeLayoutEntry(1);
    FreeLayoutEntry(2);
    EXPECT_EQ(LayoutHighestUsed(), 0);
    EXPECT_EQ(LayoutFirstFree(), 1);
    EXPECT_EQ(LayoutCapacity(), 100);  // never shrinks
}

// 150 pads grew the capacity to 200, and freeing everything keeps all 200 rows. Unlike
// FreeLayoutEntry, it leaves Modified unset.
TEST_F(LayoutTableTest, FreeAllKeepsCapacityAndLeavesEveryRowFree) {
    AddPads(150);
    Document().Modified = kFalse;
    FreeAllLayoutEntries();
    EXPECT_EQ(LayoutCapacity(), 200);
    EXPECT_EQ(LayoutFirstFree(), 1);
    EXPECT_EQ(LayoutHighestUsed(), 0);
    for (int32_t i = 1; i <= LayoutCapacity(); ++i) ASSERT_FALSE(IsLayoutEntryInUse(i)) << i;
    EXPECT_EQ(Document().Modified, kFalse);
    EXPECT_EQ(AddLayoutEntry(Row(ItemKind::Pad, 1)), 1);
}

TEST_F(LayoutTableTest, EveryTableChangeSetsModifiedAndInitialisingDoesNot) {
    struct Case {
        const char* name;
        void (*change)();
    };
    // The cases run in order on one table: the add takes row 2 (row 1 is filled before the loop),
    // the set writes row 3, and the free empties row 1.
    const Case cases[] = {
        {"add", [] { AddLayoutEntry(Row(ItemKind::Pad, 1)); }},
        {"set at", [] { SetLayoutEntryAt(Row(ItemKind::Pad, 1), 3); }},
        {"free", [] { FreeLayoutEntry(1); }},
    };
    AddLayoutEntry(Row(ItemKind::Pad, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document().Modified = kFalse;
        c.change();
        EXPECT_EQ(Document().Modified, kTrue);
    }
    Document().Modified = kFalse;
    InitLayoutTable();
    EXPECT_EQ(Document().Modified, kFalse);
}

// Row 101 is past the 100-row table. Reads at any outside index give a free row, and a write
// through MutableLayoutEntry never reaches a later read. Frees and a set at row 0 change no
// counter and not Modified.
TEST_F(LayoutTableTest, IndicesOutsideTheTableReadAsFreeRowsAndChangeNothing) {
    AddPads(3);
    Document().Modified = kFalse;
    for (int32_t index : {0, -1, 101, 100000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(LayoutEntryAt(index).Kind, ItemKind::Free);
        EXPECT_FALSE(IsLayoutEntryInUse(index));
        MutableLayoutEntry(index).Kind = ItemKind::Pad;  // a careless writer
        EXPECT_EQ(LayoutEntryAt(index).Kind, ItemKind::Free);
        FreeLayoutEntry(index);
    }
    SetLayoutEntryAt(Row(ItemKind::Pad, 1), 0);
    EXPECT_EQ(LayoutCapacity(), 100);
    EXPECT_EQ(LayoutHighestUsed(), 3);
    EXPECT_EQ(LayoutFirstFree(), 4);
    EXPECT_EQ(Document().Modified, kFalse);
}

}  // namespace
