// The linked netlist's tables: emptying them, the failure message surviving a failed read's clean-up,
// numbers from a damaged link never reaching outside the tables, and Part IDs matching the board's
// components by their capitals.
#include <gtest/gtest.h>

#include "layout_document/item_group.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"

namespace {

TEST(LinkedNetListTest, ClearingKeepsTheFailureMessageForTheCallerToShow) {
    InitNetList();
    LastNetListError() = "NET VCC U7-";
    ClearNetList();  // a failed read empties the tables before its caller shows the message
    EXPECT_EQ(LastNetListError(), "NET VCC U7-");
    EXPECT_EQ(LinkedPartCount(), 0);
    EXPECT_EQ(LinkedNetCount(), 0);
    EXPECT_EQ(LinkedConnectionCount(), 0);
    InitNetList();
    EXPECT_EQ(LastNetListError(), "");
}

TEST(LinkedNetListTest, NumbersOutsideTheTablesReadAsEmptyRows) {
    InitNetList();
    for (int32_t n : {0, -1, 1, 70000}) {
        SCOPED_TRACE(n);
        MutableLinkedPart(n).MatchedEntry = 12;
        MutableLinkedNet(n).FirstConnection = 3;
        MutableLinkedConnection(n).NextConnection = n;
        EXPECT_EQ(LinkedPartAt(n).MatchedEntry, 0);
        EXPECT_EQ(LinkedPartAt(n).PartID, "");
        EXPECT_EQ(LinkedNetAt(n).FirstConnection, 0);
        EXPECT_EQ(LinkedConnectionAt(n).NextConnection, 0);  // a chain walk stops here
    }
}

// A letter and its capital are one Part ID for every pair of the Windows-1252 page, in the hash as in
// the text comparison; letters the page does not pair stay apart.
TEST(LinkedNetListTest, PartIDsMatchComponentsByTheirCapitalsOnTheCodePage) {
    const struct {
        const char* name;
        std::string netlistID;
        std::string boardID;
        bool matches;
    } cases[] = {
        {"ASCII", "r12", "R12", true},
        {"e acute", "R\u00C91", "r\u00E91", true},
        {"s caron", "\u01601", "\u01611", true},
        {"oe and z caron", "\u0152\u017D", "\u0153\u017E", true},
        {"y diaeresis", "\u01782", "\u00FF2", true},
        {"two different accents", "R\u00C91", "R\u00CA1", false},
        {"omega is off the page", "\u03A91", "\u03C91", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitNetList();
        InitLayoutTable();
        InitGroups();
        LinkedNetListPart part;
        part.PartID = c.netlistID;
        part.Hash = PartIDHash(c.netlistID);
        const int32_t p = AddLinkedPart(part);
        GroupRecord group;
        group.Kind = GroupKind::Component;
        group.Label = c.boardID;
        LayoutEntry row;
        row.Kind = ItemKind::Group;
        row.RecordIndex = AddGroup(group);
        const int32_t entry = AddLayoutEntry(row);
        MatchNetListPartsToComponents();
        EXPECT_EQ(LinkedPartAt(p).MatchedEntry, c.matches ? entry : 0);
        EXPECT_EQ(FindLinkedPartIgnoringCase(c.boardID), c.matches ? p : 0);
    }
    InitNetList();
    InitLayoutTable();
    InitGroups();
}

}  // namespace
