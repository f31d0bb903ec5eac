/*
 * Tests the order details: the order ID's letters and date digits, the card number checks, the
 * California and delivery texts, and the itemized cost rows. Each test runs against the fixture's
 * order, board and recorded boxes.
 */
#include <set>

#include "ordering/cost_rules.h"
#include "ordering/order_details.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

using OrderDetailsTest = OrderingTest;

TEST_F(OrderDetailsTest, OrderIdCarriesTheDayNumber) {
    struct Case {
        const char* name;
        int year, dayOfYear;
        const char* digits;
    };
    const Case cases[] = {{"first day of 1997", 1997, 1, "0367"},
                          {"last day before five digits", 2023, 117, "9999"},
                          {"five digits", 2023, 118, "10000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetToday(c.year, 1, 1, c.dayOfYear);
        std::string id;
        ASSERT_EQ(MakeOrderID(&id), 0);
        const size_t n = std::string(c.digits).size();
        ASSERT_EQ(id.size(), 5 + n);
        EXPECT_EQ(id.substr(4, n), c.digits);
        for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, id.size() - 1}) {
            EXPECT_GE(id[i], 'A');
            EXPECT_LE(id[i], 'Y');
            EXPECT_TRUE(id[i] != 'O' && id[i] != 'I' && id[i] != 'S');
        }
    }
    // A date before 1997 fails with -1, leaves the output string untouched and shows exactly one
    // box.
    SetToday(1996, 12, 31, 366);
    std::string id = "unchanged";
    EXPECT_EQ(MakeOrderID(&id), -1);
    EXPECT_EQ(id, "unchanged");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
}

TEST_F(OrderDetailsTest, OrderIdsDoNotRepeatWithinOneMoment) {
    std::set<std::string> ids;
    // All 50 IDs share one date, so only their letters can differ; a few repeats are allowed.
    for (int i = 0; i < 50; ++i) {
        std::string id;
        ASSERT_EQ(MakeOrderID(&id), 0);
        ids.insert(id);
    }
    EXPECT_GT(ids.size(), 45u);
}

TEST_F(OrderDetailsTest, CardNumbers) {
    struct Case {
        const char* number;
        int16_t type;
        bool valid;
    };
    // Each number is valid for one type only: 5555... for type 1, the 16- and 13-digit 4...
    // numbers for type 2, and the 15-digit 378... for type 3. Types 4 and 0 accept none of them,
    // and strings of zeros that are too short or too long fail.
    const Case cases[] = {
        {"5555555555554444", 1, true},   {"5555555555554445", 1, false},  // check digit off by one
        {"4111111111111111", 2, true},   {"4222222222222", 2, true},      {"4222222222222", 1, false},
        {"378282246310005", 3, true},    {"378282246310005", 2, false},   {"5555555555554444", 4, false},
        {"000000", 2, false},            {"0000000000000000000000000", 2, false},
        {"4111111111111111", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " type " + std::to_string(c.type));
        EXPECT_EQ(IsCreditCardNumberValid(c.number, c.type) != 0, c.valid);
    }
    EXPECT_EQ(KeepDigits("4111 1111-1111 1111"), "4111111111111111");
    EXPECT_EQ(KeepDigits("none"), "");
}

TEST_F(OrderDetailsTest, CaliforniaAndDeliveryText) {
    Order().ShippingState = "ca";
    Order().ShippingCountry = "USA";
    // Lowercase "ca" gives -1, while "CA" with country "usa" gives 0, so the state comparison is
    // case-sensitive and the country comparison is not.
    EXPECT_EQ(IsShippingToCalifornia(), -1);
    Order().ShippingState = "CA";
    Order().ShippingCountry = "usa";
    EXPECT_EQ(IsShippingToCalifornia(), 0);

    // rfind at position 0 tests for a prefix; the counts choose between "day" and "days".
    EXPECT_EQ(GetDeliveryMessage(1, 2).rfind(
                  "Your order requires 1 full business day for manufacturing and 2 business days for shipping.  If",
                  0),
              0u);
    EXPECT_NE(GetDeliveryMessage(3, 1).find("3 full business days for manufacturing and 1 business day for shipping."),
              std::string::npos);
}

TEST_F(OrderDetailsTest, ItemizedRowsLeaveOutZeroAmounts) {
    LoadStandardPricing();
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    Order().Quantity = 2;
    Order().TaxStatus = 2;
    // Two 2 by 1 inch boards make the 4.00 square inches of the area row. Row 4 is a bare rule and
    // row 6 is a blank after the bold total.
    ItemizedCosts box = BuildItemizedCosts(1);
    EXPECT_EQ(box.Rows[0].Comment, "Setup fee per order:");
    EXPECT_EQ(box.Rows[0].Cost, "$100.00");
    EXPECT_EQ(box.Rows[1].Comment, "Setup fee for 2 boards:");
    EXPECT_EQ(box.Rows[2].Comment, "Area cost for 4.00 square inches:");
    EXPECT_EQ(box.Rows[3].Comment, "Shipping:");
    EXPECT_TRUE(box.Rows[4].Rule);
    EXPECT_TRUE(box.Rows[4].Comment.empty());
    EXPECT_EQ(box.Rows[5].Comment, "Total cost of order:");
    EXPECT_EQ(box.Rows[5].Cost, "$118.50");
    EXPECT_TRUE(box.Rows[5].Bold);
    EXPECT_TRUE(box.Rows[6].Comment.empty());
    EXPECT_EQ(box.Rows[13].Comment, "Business days required for manufacturing:");
    EXPECT_EQ(box.Rows[13].Cost, "1");
    EXPECT_FALSE(box.ShowUsDollars);

    Order().ServiceType = 2;
    Order().Quantity = 100;
    Order().ShippingCountry = "Canada";
    Order().ShippingService = 3;
    // For 100 boards shipped to Canada, the Discount row holds a negative amount and the US-dollar
    // note is shown. FormatDollars takes cents, so -1234 becomes $-12.34.
    box = BuildItemizedCosts(3);
    bool discount = false;
    for (const ItemizedCostRow& row : box.Rows)
        if (row.Comment == "Discount:") discount = row.Cost.rfind("$-", 0) == 0;
    EXPECT_TRUE(discount);
    EXPECT_TRUE(box.ShowUsDollars);
    EXPECT_EQ(FormatDollars(-1234), "$-12.34");
}

}  // namespace
