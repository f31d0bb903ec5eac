// Part IDs: splitting into prefix and number (with digit runs too long for a number), the next free
// number for a prefix, the in-use tests of components and overlays, and the find from an entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_document/item_group.h"
#include "layout_document/layout_table.h"
#include "layout_document/part_ids.h"

namespace {

TEST(PartIds, SplitGivesPrefixAndTrailingNumber) {
    const struct {
        const char* text;
        const char* prefix;
        int32_t number;
    } cases[] = {
        {"R12", "R", 12},
        {"U007", "U", 7},
        {"12", "", 12},
        {"C", "C", 0},
        {"R1A", "R1A", 0},
        {"", "", 0},
        {"R0", "R", 0},
        {"R 5", "R ", 5},
        {"R40000", "R", 40000},
        {"R2147483647", "R", 2147483647},
        {"R0000000000000000005", "R", 5},
        // Runs past the largest number are no number at all: the whole text is the prefix.
        {"R2147483648", "R2147483648", 0},
        {"R99999999999", "R99999999999", 0},
        {"99999999999999999999999", "99999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string prefix = "old";
        int32_t number = -1;
        SplitPartID(c.text, &prefix, &number);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(number, c.number);
    }
}

class PartIdBoard : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLayoutTable();
        InitGroups();
    }

    // Adds a group entry; returns its group record index.
    static int32_t Group(int16_t kind, const std::string& label) {
        GroupRecord g;
        g.Kind = kind;
        g.Label = label;
        LayoutEntry row;
        row.Kind = ItemKind::Group;
        row.RecordIndex = AddGroup(g);
        AddLayoutEntry(row);
        return row.RecordIndex;
    }
    static int32_t EntryOfRecord(int32_t record) {
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
            if (LayoutEntryAt(i).Kind == ItemKind::Group && LayoutEntryAt(i).RecordIndex == record) return i;
        }
        return 0;
    }
    static int32_t Next(const std::string& prefix, int32_t n, int32_t excluded = 0) {
        GetNextFreePartIDNumber(prefix, &n, excluded);
        return n;
    }
};

TEST_F(PartIdBoard, NextFreeNumberKeepsAFreeChoiceAndFillsGaps) {
    Group(GroupKind::Component, "R1");
    Group(GroupKind::Component, "r2");
    Group(GroupKind::Component, "R4");
    Group(GroupKind::Component, "C9");
    Group(GroupKind::Overlay, "R3");     // overlays do not number components
    Group(GroupKind::Component, "R5A");  // no trailing number
    Group(GroupKind::Component, "RX7");  // another prefix
    Group(GroupKind::Component, "\u00E91");  // e acute
    const struct {
        const char* name;
        const char* prefix;
        int32_t in;
        int32_t out;
    } cases[] = {
        {"no choice takes the gap", "R", 0, 3},
        {"a taken choice takes the gap", "R", 4, 3},
        {"a choice above the highest stays", "R", 7, 7},
        {"a free choice below the highest stays", "R", 3, 3},
        {"prefix in another case", "r", 4, 3},
        {"no other component with the prefix gives 1", "Q", 5, 1},
        {"the empty prefix", "", 5, 1},
        {"an accented prefix in capitals", "\u00C9", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Next(c.prefix, c.in), c.out);
    }
}

TEST_F(PartIdBoard, NextFreeNumberLeavesTheEditedComponentOut) {
    Group(GroupKind::Component, "R1");
    const int32_t edited = Group(GroupKind::Component, "R2");
    EXPECT_EQ(Next("R", 2, edited), 2);
    EXPECT_EQ(Next("R", 2), 3);
    EXPECT_EQ(Next("R", 0, edited), 2);

    InitLayoutTable();
    InitGroups();
    Group(GroupKind::Component, "C1");
    EXPECT_EQ(Next("R", 5), 1);
}

TEST_F(PartIdBoard, NextFreeNumberAfterAllNumbersUpToTheHighestAreTaken) {
    for (int32_t i = 1; i <= 3; ++i) Group(GroupKind::Component, "D" + std::to_string(i));
    EXPECT_EQ(Next("D", 0), 4);
    EXPECT_EQ(Next("D", 2), 4);
}

// Numbers too large for the search are left out like Part IDs without a number, instead of wrapping
// into some small number that would then count as taken.
TEST_F(PartIdBoard, NextFreeNumberIgnoresNumbersBeyondItsRange) {
    Group(GroupKind::Component, "R1");
    Group(GroupKind::Component, "R32767");
    Group(GroupKind::Component, "R32769");  // 32769 would wrap to -32767 in 16 bits
    Group(GroupKind::Component, "R65538");  // 65538 would wrap to 2
    Group(GroupKind::Component, "R99999999999");
    EXPECT_EQ(Next("R", 2), 2);
    EXPECT_EQ(Next("R", 0), 2);
    EXPECT_EQ(Next("R", 40000), 40000);

    InitLayoutTable();
    InitGroups();
    Group(GroupKind::Component, "R40000");
    EXPECT_EQ(Next("R", 40000), 1);
    Group(GroupKind::Component, "R99999999999");
    EXPECT_EQ(Next("R99999999999", 0), 1);  // the whole text is that Part ID's prefix
}

TEST_F(PartIdBoard, InUseTestsCompareWithoutCaseAndSkipTheEditedGroup) {
    const int32_t r1 = Group(GroupKind::Component, "r1");
    const int32_t overlay = Group(GroupKind::Overlay, "Top");
    const int32_t other = Group(GroupKind::Component, "U3");
    Group(GroupKind::Component, "R\u00E9\u01612");  // e acute, s caron
    const struct {
        const char* name;
        bool overlayTest;
        const char* text;
        int32_t excluded;
        int16_t expected;
    } cases[] = {
        {"R1 against r1", false, "R1", other, kTrue},
        {"r1 itself", false, "R1", r1, kFalse},
        {"R1 with a blank", false, "R1 ", other, kFalse},
        {"an overlay name is no Part ID", false, "TOP", other, kFalse},
        {"overlay name in another case", true, "top", 0, kTrue},
        {"the overlay itself", true, "TOP", overlay, kFalse},
        {"a Part ID is no overlay name", true, "u3", 0, kFalse},
        {"accented letters in capitals", false, "R\u00C9\u01602", other, kTrue},
        {"another accent is another Part ID", false, "R\u00CA\u01602", other, kFalse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t result =
            c.overlayTest ? IsOverlayNameInUse(c.text, c.excluded) : IsPartIDInUse(c.text, c.excluded);
        EXPECT_EQ(result, c.expected);
    }
}

// Records that stand in the group array without a layout entry (the clipboard's copies) are no
// components of the board.
TEST_F(PartIdBoard, GroupRecordsWithoutAnEntryDoNotCount) {
    GroupRecord copy;
    copy.Kind = GroupKind::Component;
    copy.Label = "R1";
    AddGroup(copy);
    EXPECT_EQ(IsPartIDInUse("R1", 0), kFalse);
    EXPECT_EQ(Next("R", 1), 1);
    EXPECT_EQ(FindComponentByPartID(1, "R1"), 0);
}

TEST_F(PartIdBoard, FindSearchesComponentsFromTheGivenEntry) {
    const int32_t overlay = EntryOfRecord(Group(GroupKind::Overlay, "U3"));
    const int32_t first = EntryOfRecord(Group(GroupKind::Component, "U3"));
    Group(GroupKind::Component, "U4");
    const int32_t second = EntryOfRecord(Group(GroupKind::Component, "u3"));
    ASSERT_LT(overlay, first);
    EXPECT_EQ(FindComponentByPartID(1, "u3"), first);
    EXPECT_EQ(FindComponentByPartID(first + 1, "U3"), second);
    EXPECT_EQ(FindComponentByPartID(second + 1, "U3"), 0);
    EXPECT_EQ(FindComponentByPartID(0, "U3"), 0);
    EXPECT_EQ(FindComponentByPartID(1, "U"), 0);
}

}  // namespace
