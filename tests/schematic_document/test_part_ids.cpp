// Part ID numbering, the find by Part ID, overlay names and the parts list across the sheets of a
// schematic built in code.
#include <gtest/gtest.h>

#include "schematic_document/entry_operations.h"
#include "schematic_document/item_group.h"
#include "schematic_document/part_ids.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

class PartIDs : public schematic_fixture::SchematicFileTest {
   protected:
    // Components with these Part IDs on the live sheet; returns the group slots.
    static std::vector<int32_t> AddComponents(const std::vector<std::pair<std::string, std::string>>& parts) {
        std::vector<int32_t> groups;
        int32_t x = 1000 + 500 * CountEntriesOfKind(SchematicItemKind::Group);
        for (const auto& [id, name] : parts) {
            groups.push_back(schematic_fixture::AddComponent(id, name, {{1, "1"}}, x, nullptr));
            x += 500;
        }
        return groups;
    }
    static int32_t GroupRecordOf(int32_t slot) { return EntryAt(slot).RecordIndex; }
};

TEST_F(PartIDs, NextFreeNumberTable) {
    AddComponents({{"R1", "10k"}, {"R40000", "1k"}, {"R999999999999", "2k"}, {"C5", "1u"}, {"R", "x"}});
    AddNewSheet("Sheet2");
    const std::vector<int32_t> sheet2 = AddComponents({{"r2", "10k"}, {"R4", "10k"}});
    const int32_t r4Record = GroupRecordOf(sheet2[1]);
    AddNewSheet("Sheet3");
    struct Case {
        const char* name;
        std::string prefix;
        int32_t number;
        int32_t excluded;
        int32_t expected;
    };
    const int32_t selected = AddTestText(0, 0, "kept selected");
    AddEntryToSelection(selected);
    const Case cases[] = {
        {"lowest gap, prefix in lower case", "r", 0, 0, 3},
        {"a free number is kept", "R", 7, 0, 7},
        {"a taken number gives the lowest gap", "R", 2, 0, 3},
        {"the excluded group's own number is free", "R", 4, r4Record, 4},
        {"no component of the prefix: 1", "Q", 5, 0, 1},
        {"a number above the marks counts as used", "R", 40000, 0, 3},
        {"an unused number above the marks is kept", "R", 40001, 0, 40001},
        {"a digit run too long is no number", "R999999999", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t n = c.number;
        GetNextFreePartIDNumber(c.prefix, &n, c.excluded);
        EXPECT_EQ(n, c.expected);
        EXPECT_EQ(LiveSheetName(), "Sheet3");
        EXPECT_NE(EntryAt(selected).Selected, 0);
    }
}

// Auto assign on a new component of each new sheet (Sheet > Add new sheet, group, "R", Auto assign):
// only the component being edited is left out, however the others' sheets were parked.
TEST_F(PartIDs, AutoAssignCountsTheComponentsOfEverySheet) {
    for (int32_t sheet = 1; sheet <= 3; ++sheet) {
        SCOPED_TRACE(sheet);
        if (sheet > 1) AddSheetCommand();
        const int32_t group = AddComponents({{"R", "10k"}})[0];
        int32_t n = 0;
        GetNextFreePartIDNumber("R", &n, GroupRecordOf(group));
        EXPECT_EQ(n, sheet);
        SchematicGroupRecord g = GroupRecordAt(GroupRecordOf(group));
        g.Label2.Text = "R" + std::to_string(n);
        ReplaceGroup(group, g);
    }
}

// The overlay dialog's test of a name on one sheet against the overlays of the others.
TEST_F(PartIDs, OverlayNamesCountTheOverlaysOfEverySheet) {
    AddTestGroup({AddTestPin(100, 100)}, SchematicGroupKind::Overlay, "", "Top");
    AddNewSheetWithPage("Sheet2", 0);
    const int32_t edited = AddTestGroup({AddTestPin(100, 100)}, SchematicGroupKind::Overlay, "", "Bottom");
    EXPECT_NE(IsOverlayNameInUse("TOP", GroupRecordOf(edited)), 0);
    EXPECT_EQ(IsOverlayNameInUse("BOTTOM", GroupRecordOf(edited)), 0);
}

TEST_F(PartIDs, OnlyNumbersAboveTheMarksGiveOne) {
    AddComponents({{"R40000", "1k"}});
    int32_t n = 0;
    GetNextFreePartIDNumber("R", &n, 0);
    EXPECT_EQ(n, 1);
}

TEST_F(PartIDs, FindGoesOnAcrossSheetsAndComesBack) {
    AddComponents({{"R1", "10k"}});
    AddNewSheet("Sheet2");
    const std::vector<int32_t> groups = AddComponents({{"R5", "10k"}});
    AddNewSheet("Sheet3");
    int32_t sheet = 1;
    int32_t slot = 1;
    EXPECT_EQ(FindComponentByPartID(&sheet, &slot, "r5"), groups[0]);
    EXPECT_EQ(sheet, 2);
    EXPECT_EQ(slot, groups[0]);
    EXPECT_EQ(LiveSheetName(), "Sheet2");
    slot += 1;
    EXPECT_EQ(FindComponentByPartID(&sheet, &slot, "r5"), 0);
    EXPECT_EQ(sheet, 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(LiveSheetName(), "Sheet2");  // the sheet live when this search began
    EXPECT_EQ(FindComponentByPartID(&sheet, &slot, "R1"), 0) << "0 on entry searches nothing";
}

TEST_F(PartIDs, OverlayNamesOnEverySheet) {
    const int32_t pin = AddTestPin(100, 100);
    const int32_t overlay = AddTestGroup({pin}, SchematicGroupKind::Overlay, "", "Power_In");
    AddNewSheet("Sheet2");
    EXPECT_NE(IsOverlayNameInUse("POWER_in", 0), 0);
    EXPECT_EQ(IsOverlayNameInUse("Power", 0), 0);
    SwitchToSheet("Sheet1");
    EXPECT_EQ(IsOverlayNameInUse("power_in", GroupRecordOf(overlay)), 0);
    EXPECT_EQ(LiveSheetName(), "Sheet1");
}

TEST_F(PartIDs, PartsListIsDistinctAndSortedByPrefixThenNumber) {
    AddComponents({{"R10", "10k"}, {"c2", "100n"}, {"U3", "7400"}});
    AddNewSheet("Sheet2");
    AddComponents({{"R1", "1k"}, {"C10", "10u"}, {"U1A", "7400"}, {"r10", "10K"}, {"R10", "22k"}});
    BuildPartsList();
    std::vector<std::string> ids;
    for (int32_t i = 1; i <= PartsListCount(); ++i) ids.push_back(ThePartsList()[static_cast<size_t>(i)].PartID);
    // R10 10k twice (case aside) makes one row; R10 with another part name makes its own.
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_EQ(ids[0], "c2");
    EXPECT_EQ(ids[1], "C10");
    EXPECT_EQ(ids[2], "R1");
    EXPECT_EQ(ids[3].substr(1), "10");
    EXPECT_EQ(ids[4].substr(1), "10");
    EXPECT_EQ(ids[5], "U3");
    EXPECT_EQ(ids[6], "U1A");
    EXPECT_EQ(LiveSheetName(), "Sheet2");
}

}  // namespace
}  // namespace wiremill
