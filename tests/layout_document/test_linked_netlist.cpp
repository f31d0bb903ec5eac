// The linked netlist's tables: emptying them, the failure message surviving a failed read's clean-up,
// and numbers from a damaged link never reaching outside the tables.
#include <gtest/gtest.h>

#include "layout_document/linked_netlist.h"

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

}  // namespace
