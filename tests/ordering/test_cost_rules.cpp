/*
 * Tests the order-pricing rules by hand-worked numbers. Most tests reset the fixture's layout,
 * draw a board outline with drilled pads, load the standard rates with a few changes, fill in the
 * order record and compare the fields ComputeOrderCosts writes. The others call single pieces
 * directly: the quantity-discount split, shipping-weight rounding, pricing an undefined shipping
 * service, saturation on huge rates, board size, the service table and text trimming. Layout units
 * are thousandths of an inch, so 1500 units read back as 1.5.
 */
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "ordering/cost_rules.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

class CostRulesTest : public OrderingTest {
   protected:
    // A 2 by 1 inch board with five drilled pads.
    void BuildBoard(int32_t width = 2000, int32_t height = 1000, int holes = 5) {
        PlaceOutline({{0, 0}, {width, 0}, {width, height}, {0, height}});
        // Pads go in rows of 50, 10 units apart, starting at (100, 100); pad 52, for example,
        // lands at (120, 110), so any hole count stays inside the default outline.
        for (int i = 0; i < holes; ++i) PlacePad(100 + 10 * (i % 50), 100 + 10 * (i / 50), Layer::AllCopper, 60, 350);
    }
};

// The fields up to and including rates are the order's inputs. The fields from manSubtotal on are
// the values ComputeOrderCosts must write. card is only passed to ComputeOrderCosts and is never
// stored in the order.
struct PricedOrder {
    const char* name;
    int16_t service;
    int16_t quantity;
    const char* country;
    const char* state;
    int16_t shipping;
    int16_t taxStatus;
    int16_t card;
    RateChanges rates;
    int32_t manSubtotal;
    int32_t shippingCost;
    int32_t cardFee;
    int32_t salesTax;
    int32_t total;
    int16_t days;
    int16_t method;
};

// Each total worked out by hand from the standard rates and the changes of the row.
TEST_F(CostRulesTest, HandPricedOrders) {
    // In most rows the total is the maker's subtotal, an equal seller's subtotal, shipping, fee
    // and tax: 5400 + 5400 + 1050 = 11850, and with the card fee 10800 + 316 + 917 + 1050 = 13083.
    // An unknown country and an emptied shipping key both price shipping at 900000.
    const PricedOrder cases[] = {
        // 2 boards of 2 sq in: 5000 + 200 + 200 for each side; 0.04 lb ships as 1 lb second day.
        {"standard service", 1, 2, "USA", "TX", 2, 2, 1, {}, 5400, 1050, 0, 0, 11850, 1, 2},
        // Fee 0.02 x 10800 + 100 = 316 before tax; tax 0.0825 x 11116 = 917; shipping untaxed.
        {"American Express, taxable", 1, 2, "USA", "CA", 2, 1, 3, {}, 5400, 1050, 316, 917, 13083, 1, 2},
        // 100 boards raised to the 10 sq in minimum, area rate x 1.5: 90000 a side; discounts 5% and
        // 15% of the whole; 2 lb real weight ships as 3 lb.
        {"production with quantity discount", 2, 100, "USA", "TX", 2, 2, 1, {}, 85500, 1150, 0, 0, 154150, 10, 2},
        // Expedite multipliers on all eight rates, never the lead multiplier: maker 10000 + 400 + 2000,
        // seller 15000 + 600 + 3000.
        {"expedite",
         6,
         2,
         "USA",
         "TX",
         2,
         2,
         1,
         {{"PFManExpediteWithLeadMultiplier", "2"}, {"PFTRMExpediteWithLeadMultiplier", "3"}},
         12400,
         1050,
         0,
         0,
         32050,
         1,
         2},
        // Handling of the country (2500) and of the service (1500); courier rate FXIP1B.
        {"international courier", 1, 2, "Canada", "", 3, 2, 1, {}, 7900, 5200, 0, 0, 20000, 1, 3},
        {"country not in the table", 1, 2, "Narnia", "", 3, 2, 1, {}, 6400, 900000, 0, 0, 913300, 1, 3},
        {"missing shipping key", 1, 2, "USA", "TX", 2, 2, 1, {{"Ups2Day1", ""}}, 5400, 900000, 0, 0, 910800, 1, 2},
        // Pocketrun: only the two setup rates; a letter to California.
        {"pocketrun letter", 4, 3, "USA", "ca", 1, 2, 1, {}, 5000, 1800, 0, 0, 11800, 1, 1},
        // Alaska ships by weight with the multiplier: UpsNextDay1 2100 x 1.5.
        {"pocketrun to Alaska", 4, 3, "USA", "ak", 1, 2, 1, {}, 5000, 3150, 0, 0, 13150, 1, 1},
        {"swiftlot abroad keeps both handlings", 5, 4, "Japan", "", 3, 2, 1, {}, 9000, 7300, 0, 0, 22800, 2, 3},
        {"undefined service", 25, 2, "USA", "TX", 2, 2, 1, {}, 0, 1050, 0, 0, 1050, 0, 2},
        {"more days beyond the one-day limits", 1, 11, "USA", "TX", 2, 2, 1, {}, 7200, 1050, 0, 0, 15450, 2, 2},
    };
    // Each row resets the layout and reloads pricing, so no rate change or order field carries
    // over into the next row. Every row uses the same 2000 by 1000 board, so the sides are checked
    // against fixed values.
    for (const PricedOrder& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        BuildBoard();
        LoadStandardPricing(c.rates);
        OrderRecord& o = Order();
        o.ServiceType = c.service;
        o.Quantity = c.quantity;
        o.ShippingCountry = c.country;
        o.ShippingState = c.state;
        o.ShippingService = c.shipping;
        o.TaxStatus = c.taxStatus;
        OrderCostRecord costs;
        ComputeOrderCosts(c.card, &costs);
        EXPECT_EQ(costs.ManSubtotal, c.manSubtotal);
        EXPECT_EQ(costs.ShippingCost, c.shippingCost);
        EXPECT_EQ(costs.CardFee, c.cardFee);
        EXPECT_EQ(costs.SalesTax, c.salesTax);
        EXPECT_EQ(costs.TotalCost, c.total);
        EXPECT_EQ(costs.BusinessDays, c.days);
        EXPECT_EQ(costs.ShippingMethod, c.method);
        EXPECT_EQ(costs.LongSide, 2000);
        EXPECT_EQ(costs.ShortSide, 1000);
    }
}

TEST_F(CostRulesTest, DiscountBandsAndBoardSize) {
    RateChanges rates;
    // Each band gets a small-board rate of 1% to 6% and a large-board rate of 10% to 60%, rising
    // by band. std::to_string writes them as "0.010000" and so on.
    const char* bands[] = {"_50_99", "_100_249", "_250_499", "_500_999", "_1000_1999", "_2000_up"};
    for (int i = 0; i < 6; ++i) {
        rates.push_back({std::string("PSManDiscountSmlBrd") + bands[i], std::to_string(0.01 * (i + 1))});
        rates.push_back({std::string("PSManDiscountLrgBrd") + bands[i], std::to_string(0.1 * (i + 1))});
    }
    LoadStandardPricing(rates);
    struct Case {
        const char* name;
        int16_t service;
        int16_t quantity;
        float area;
        int32_t makerDiscount;
    };
    // With a maker amount of 10000, the 50 to 99 band gives 0.01 x 10000 = 100 on a small board
    // and 0.1 x 10000 = 1000 at 25 sq in or more. Boards of 24.99 sq in still count as small.
    // Service 3 and a negative quantity get nothing.
    const Case cases[] = {
        {"49 boards", 2, 49, 10, 0},         {"50 boards", 2, 50, 10, 100},
        {"249 boards", 14, 249, 10, 200},    {"250 boards", 2, 250, 10, 300},
        {"1999 boards", 2, 1999, 10, 500},   {"2000 boards", 2, 2000, 10, 600},
        {"four-layer rates", 11, 1999, 10, 500}, {"four-layer large board", 8, 250, 25, 1000},
        {"large board at 25", 2, 50, 25, 1000}, {"small board at 24.99", 2, 50, 24.99f, 100},
        {"service not discounted", 3, 500, 10, 0}, {"negative quantity", 2, -5, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start at -1, so an output the function fails to write shows up as a
        // mismatch.
        int32_t maker = -1, customer = -1;
        ApplyQuantityDiscounts(c.service, c.quantity, c.area, 10000, 20000, &maker, &customer);
        EXPECT_EQ(maker, c.makerDiscount);
        // When a discount applies, the whole discount is 15% of the 20000 customer amount, that is
        // 3000, and the customer's part is whatever the maker's part leaves.
        if (c.makerDiscount != 0) {
            EXPECT_EQ(customer, 3000 - c.makerDiscount);  // 15% of the total in all
        }
    }
}

TEST_F(CostRulesTest, ShippingWeightsRoundUpToWholePoundsThenFives) {
    // Below 10 lb a weight goes up to the next whole pound, so 1 ships as 2. From 10 lb it goes up
    // to the next multiple of five above it, so 10 ships as 15 and 18.8 as 20. The result is
    // capped at the int16_t maximum.
    const std::pair<float, int16_t> cases[] = {{0, 1}, {0.5f, 1}, {1, 2}, {9, 10}, {10, 15},
                                               {14, 15}, {18.8f, 20}, {20, 25}, {1e9f, 32767}};
    for (auto [weight, pounds] : cases) {
        SCOPED_TRACE(weight);
        EXPECT_EQ(GetShippingWeightPounds(weight), pounds);
    }
}

TEST_F(CostRulesTest, UndefinedShippingServiceIsPricedAtItsFixedAmount) {
    LoadStandardPricing();
    BuildBoard();
    Order().ShippingService = 7;
    int32_t cost = 0;
    int16_t weight = 0, package = 0, method = 0;
    // Service 7 has no rate. It is priced at the fixed 30000 with method 5, and exactly one
    // message box records the undefined case.
    ComputeShippingCosts(2, 1, &cost, &weight, &package, &method);
    EXPECT_EQ(cost, 30000);
    EXPECT_EQ(method, 5);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Undefined Case in ComputeShippingCosts()");
}

TEST_F(CostRulesTest, HugeRatesSaturateInsteadOfWrapping) {
    // 3e38 lies near the float maximum. The area cost and the total must clamp at INT32_MAX rather
    // than wrap to a negative value.
    LoadStandardPricing({{"ManAreaRate", "3e38"}});
    BuildBoard();
    OrderCostRecord costs;
    ComputeOrderCosts(1, &costs);
    EXPECT_EQ(costs.ManAreaCost, INT32_MAX);
    EXPECT_EQ(costs.TotalCost, INT32_MAX);
}

TEST_F(CostRulesTest, SquareBoardAndServiceTable) {
    // The outline has no pads, so the hole count must come back as 0, not stay at -1.
    PlaceOutline({{0, 0}, {1500, 0}, {1500, 1500}, {0, 1500}});
    float longSide = 0, shortSide = 0, area = 0;
    int32_t holes = -1;
    GetBoardSizeAndHoles(&longSide, &shortSide, &area, &holes);
    EXPECT_FLOAT_EQ(longSide, 1.5f);
    EXPECT_FLOAT_EQ(shortSide, 1.5f);
    EXPECT_FLOAT_EQ(area, 2.25f);
    EXPECT_EQ(holes, 0);

    EXPECT_EQ(GetServiceName(13), "4 Layer - 2 Day Production Lead-Free Service");
    EXPECT_EQ(GetServiceName(0), "????????");
    // For services 1 to 19, each predicate is checked against its set spelled out by hand. Four
    // layers cover 7 to 13, 18 and 19. The fastest-turn and pocketrun sets are each a few single
    // services.
    for (int16_t s = 1; s <= 19; ++s) {
        SCOPED_TRACE(s);
        const bool four = (s >= 7 && s <= 13) || s == 18 || s == 19;
        EXPECT_EQ(GetServiceLayerCount(s), four ? 4 : 2);
        const bool production = (s >= 8 && s <= 16) || s == 2 || s == 3 || s == 6;
        EXPECT_EQ(IsProductionService(s) != 0, production);
        EXPECT_EQ(IsFastestTurnService(s) != 0, s == 6 || s == 10 || s == 13 || s == 16);
        EXPECT_EQ(IsPocketrunService(s) != 0, s == 4 || s == 17 || s == 18);
    }
}

TEST_F(CostRulesTest, TextLimits) {
    // The limits trim surrounding spaces and cut at 20, 30 or 50 characters. A blank string
    // becomes empty.
    EXPECT_EQ(LimitText20("  abc  "), "abc");
    EXPECT_EQ(LimitText20("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrst");
    EXPECT_EQ(LimitText30(std::string(40, 'x')).size(), 30u);
    EXPECT_EQ(LimitText50("   "), "");
    // The two-byte UTF-8 character counts as one character, so it plus 19 'e' fills the 20 limit
    // at 21 bytes.
    EXPECT_EQ(LimitText20("\xC3\xA9" + std::string(25, 'e')), "\xC3\xA9" + std::string(19, 'e'));
}

}  // namespace
