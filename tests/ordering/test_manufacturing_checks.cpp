/*
 * Checks a layout against manufacturing limits. Each test builds a board with the fixture's
 * outline and pad helpers, runs one check, and compares its result with the text of the last
 * message box that boxes_ recorded; 0 means the check passed and -1 that it failed. Coordinates
 * and sizes are in mils, so an outline corner at 3800 reads as 3.800 inches in the messages. The
 * table-driven tests reset the layout and clear the boxes for each case, so each case sees only
 * its own board and its own message.
 */
#include "layout_document/board_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "ordering/manufacturing_checks.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

class ManufacturingChecksTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        LoadStandardPricing({{"SLV5MaxArea", "4"}, {"SLV5MaxLength", "3"}});
    }
    void Pocketrun() { PlaceOutline({{0, 0}, {3800, 0}, {3800, 2500}, {0, 2500}}); }
    // Places a 60-mil pad through all copper and marks its pad record as a solid power-plane
    // connection, which is what the inner-layer checks react to. Returns the layout entry index.
    int32_t InnerPad(int32_t x, int32_t y) {
        const int32_t entry = PlacePad(x, y, Layer::AllCopper, 60, 350);
        PadRecordAt(LayoutEntryAt(entry).RecordIndex).PlaneConnections = PlaneConnection::PowerSolid;
        return entry;
    }
    // Returns "" when no box was shown. Because find of an empty string returns 0, a case that
    // expects "" passes whether or not a box appeared.
    std::string LastBox() const { return boxes_.Calls().empty() ? "" : boxes_.Calls().back().text; }
};

TEST_F(ManufacturingChecksTest, PocketrunLimits) {
    struct Case {
        const char* name;
        void (*build)();
        int16_t result;
        const char* says;
    };
    // Pads go 10 mils apart in rows of 300, so 351 pads fill one row and put 51 on a second row
    // 100 mils higher. A 60-mil pad centred 45 mils in leaves 15 mils to the edge; centred at 44
    // it leaves 14.
    const Case cases[] = {
        {"350 holes pass", [] { for (int i = 0; i < 350; ++i) PlacePad(100 + 10 * (i % 300), 100 + 100 * (i / 300), Layer::AllCopper, 8, 50); }, 0, ""},
        {"351 holes fail", [] { for (int i = 0; i < 351; ++i) PlacePad(100 + 10 * (i % 300), 100 + 100 * (i / 300), Layer::AllCopper, 8, 50); }, -1,
         "Your layout includes 351."},
        {"marker off the rectangle",
         [] {
             // Drops the rectangle the loop placed before build, so the only outline is this one,
             // whose third corner is one mil off.
             ResetTestLayout();
             PlaceOutline({{0, 0}, {3800, 0}, {3799, 2499}, {0, 2500}});
         }, -1, "exactly 3.800 inches"},
        {"item 15 mils from the edge", [] { PlacePad(45, 1000, Layer::AllCopper, 60, 350); }, 0, ""},
        {"item 14 mils from the edge", [] { PlacePad(44, 1000, Layer::AllCopper, 60, 350); }, -1,
         "no closer than 0.015\" to an edge."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        boxes_.Clear();
        Pocketrun();
        c.build();
        EXPECT_EQ(CheckPocketrunRequirements(), c.result);
        EXPECT_NE(LastBox().find(c.says), std::string::npos) << LastBox();
    }
}

TEST_F(ManufacturingChecksTest, SwiftlotLimits) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        int16_t result;
    };
    // Limits: 4 square inches (+0.1) and 3 inches (+0.01).
    const Case cases[] = {
        {"area just above the limit within the allowance", 2000, 2025, 0},  // 4.05
        {"area beyond the allowance", 2000, 2100, -1},                      // 4.2
        {"long side within the allowance", 3010, 1000, 0},
        {"long side beyond the allowance", 3020, 1000, -1},
    };
    // 2000 by 2025 mils is 2.0 by 2.025 inches, which is 4.05 square inches; 2000 by 2100 gives
    // 4.2. A 3010-mil side is 3.01 inches and a 3020-mil side is 3.02.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        PlaceOutline({{0, 0}, {c.width, 0}, {c.width, c.height}, {0, c.height}});
        EXPECT_EQ(CheckSwiftlotRequirements(), c.result);
    }
    ResetTestLayout();
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    PlacePad(39, 500, Layer::AllCopper, 60, 350);  // 9 mils from the edge
    EXPECT_EQ(CheckSwiftlotRequirements(), -1);
    EXPECT_NE(LastBox().find("no closer than 0.010\""), std::string::npos);

    // The pad placed above is still on the board, so a hole limit of 0 fails, and the message asks
    // for an upgrade.
    LoadStandardPricing({{"SLV5MaxNumberOfHoles", "0"}});
    boxes_.Clear();
    EXPECT_EQ(CheckSwiftlotRequirements(), -1);
    EXPECT_NE(LastBox().find("upgrade the Tracemill program"), std::string::npos);
}

TEST_F(ManufacturingChecksTest, ExpediteAndSizeLimits) {
    Order().Quantity = 20;  // ExpediteMaxBoards
    // 20 boards with an area of 5 pass, and 21 boards fail even at area 1. 10 boards at 10.01 each
    // make 100.1 square inches, which is over the 100 total.
    EXPECT_EQ(CheckExpediteLimits(5), 0);
    Order().Quantity = 21;
    EXPECT_EQ(CheckExpediteLimits(1), -1);
    Order().Quantity = 10;
    EXPECT_EQ(CheckExpediteLimits(10.01f), -1);  // 100.1 square inches
    EXPECT_NE(LastBox().find("greater than 20,\nand the total area for all boards can not exceed 100 square"),
              std::string::npos);

    struct Case {
        const char* name;
        int32_t width, height;
        int16_t result;
        const char* says;
    };
    // 10000 by 3000 mils is 10 by 3 inches, inside 16 by 10. 16100 mils is 16.1 inches long. 400
    // mils is 0.4 inches wide, under the 0.5 minimum, even though 3 by 0.4 is 1.2 square inches.
    const Case cases[] = {
        {"10 x 3 against 16 by 10", 10000, 3000, 0, ""},
        {"too long", 16100, 3000, -1, "Our maximum board dimensions are 16 by 10 inches."},
        {"too narrow", 3000, 400, -1, "greater than 0.5 inches\nand the board area must be at least 1 square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        boxes_.Clear();
        PlaceOutline({{0, 0}, {c.width, 0}, {c.width, c.height}, {0, c.height}});
        EXPECT_EQ(CheckBoardSizeLimits(), c.result);
        EXPECT_NE(LastBox().find(c.says), std::string::npos) << LastBox();
    }
}

// Two 60-mil pads 10 mils apart overlap. The failure names the first pad's position in inches:
// 1000 and 2000 mils become (1.000, 2.000).
TEST_F(ManufacturingChecksTest, HoleChecksAndPositions) {
    PlacePad(1000, 2000, Layer::AllCopper, 60, 350);
    PlacePad(1010, 2000, Layer::AllCopper, 60, 350);
    EXPECT_EQ(CheckHolesForOrder(), -1);
    EXPECT_NE(LastBox().find("coordinate where the problem exists is (1.000, 2.000)."), std::string::npos)
        << LastBox();

    ResetTestLayout();
    boxes_.Clear();
    PlacePad(500, 250, Layer::AllCopper, 30, 150);  // a 15-mil hole on two layers
    EXPECT_EQ(CheckHolesForOrder(), -1);
    EXPECT_NE(LastBox().find("coordinate is (0.500, 0.250)."), std::string::npos);
    Board().CopperLayers = 4;
    EXPECT_EQ(CheckHolesForOrder(), 0);
}

// An inner-plane pad fails the two-layer check. AskLayerQuestions then shows an OK/Cancel box and
// returns -1 or 0 from the queued answer. On four layers a plain pad with no plane connection
// brings the question back.
TEST_F(ManufacturingChecksTest, InnerLayerWarningsAndQuestions) {
    InnerPad(300, 300);
    EXPECT_EQ(CheckInnerLayerConnectionsOnTwoLayerBoard(), -1);
    boxes_.QueueAnswer(platform::Answer::Cancel);
    EXPECT_EQ(AskLayerQuestions(), -1);
    EXPECT_EQ(boxes_.Calls().back().buttons, platform::Buttons::OkCancel);
    boxes_.QueueAnswer(platform::Answer::Ok);
    EXPECT_EQ(AskLayerQuestions(), 0);

    Board().CopperLayers = 4;
    boxes_.Clear();
    EXPECT_EQ(CheckInnerLayerConnectionsOnTwoLayerBoard(), 0);
    EXPECT_EQ(AskLayerQuestions(), 0);  // the pad uses the inner planes: no question
    EXPECT_TRUE(boxes_.Calls().empty());

    ResetTestLayout();
    Board().CopperLayers = 4;
    PlacePad(300, 300, Layer::AllCopper, 60, 350);
    boxes_.QueueAnswer(platform::Answer::Cancel);
    EXPECT_EQ(AskLayerQuestions(), -1);
    EXPECT_NE(LastBox().find("configured as a 4 layer board"), std::string::npos);
}

}  // namespace
