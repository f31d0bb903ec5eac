// The page graph of the order and cost wizards as walks: each row answers the pages in order and
// expects exactly those pages to be shown, ending with or without an order.
#include <QLabel>
#include <QScrollBar>

#include "layout_shell/order_commands.h"
#include "layout_shell/main_frm.h"
#include "ordering/cost_rules.h"
#include "ordering/order_details.h"
#include "tests/layout_shell/order_wizard_fixture.h"

namespace {

using Rates = std::vector<std::pair<std::string, std::string>>;

// These steps are shared by most walks. A step given only a page name relies on WalkStep's
// defaults for its button and values. The others press NextBtn after entering the listed values.
const WalkStep kFirst{"WizOrderFirstFrm"};
const WalkStep kAdvice{"WizTextFrm"};
const WalkStep kName{"WizNameAndEmailFrm", "NextBtn", kNameValues};
const WalkStep kShipNY{"WizShippingAdrFrm", "NextBtn", kShippingNY};
const WalkStep kStandard{"WizService2TypeFrm", "NextBtn", {{"ManufacturingServiceRB0", ""}}};
const WalkStep kQuantity{"WizQuantityAndShippingTypeFrm"};
const WalkStep kCard{"WizCreditCardFrm", "NextBtn", kCardValues};
const WalkStep kBilling{"WizBillingAdrFrm"};
const WalkStep kLast{"WizOrderLastFrm"};

// The copy keeps the page name and values, so the walk still expects that page to be shown, but
// the step leaves it with BackBtn instead of moving forward.
WalkStep Back(const WalkStep& step) {
    WalkStep s = step;
    s.button = "BackBtn";
    return s;
}

// Builds a forward step that lists only the option's name, with an empty string as its value.
// Every service and speed choice in these walks is made this way.
WalkStep Choose(const char* page, const char* option) {
    return WalkStep{page, "NextBtn", {{option, ""}}};
}

// Sets the quantity page's count through its scroll bar.
PageScript::Fill Boards(int count) {
    // The scroll bar's value is set to 5000 minus the count, so Boards(20) sets 4980 and
    // Boards(10) sets 4990. The returned Fill runs on the quantity page's dialog when that step is
    // reached.
    return [count](QDialog* d) { d->findChild<QScrollBar*>("QuantitySB")->setValue(5000 - count); };
}

// Concatenates the parts in order, so a row can be written as a shared prefix, its own middle and
// a shared suffix.
std::vector<WalkStep> Join(std::initializer_list<std::vector<WalkStep>> parts) {
    std::vector<WalkStep> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// kToService covers the pages from the first page through the New York address. kFromQuantity
// covers the pages from the quantity page to the last page. Rows that go back inside either range
// spell out those pages themselves instead of reusing it.
const std::vector<WalkStep> kToService{kFirst, kAdvice, kName, kShipNY};
const std::vector<WalkStep> kFromQuantity{kQuantity, kCard, kBilling, kLast};

TEST_F(OrderWizardTest, OrderWizardWalks) {
    // Each row sets the board's layer count, the pricing rates, the service stored before the run
    // and the full walk. It also gives the expected done value and service type. Every row here
    // expects done to be -1, so every walk ends on the last page with an order.
    struct Case {
        const char* name;
        int16_t layers;
        Rates rates;
        int16_t presetService;
        std::vector<WalkStep> steps;
        int16_t done;
        int16_t service;  // after the walk, 0 not checked
    };
    // A copy of the New York shipping values with the state changed to lower-case "ca". The
    // California row still expects WizSalesTaxFrm next, so the lower-case state leads to the tax
    // page.
    const Values kCA = [] {
        Values v = kShippingNY;
        v["ShippingStateTB"] = "ca";
        return v;
    }();
    // In the expedite row the quantity page appears twice. Next with 20 boards leaves it on
    // screen, and only the second try with 10 boards moves on to the card page. The two 4-layer
    // rows with setup rates of 0 and of 10000 plus 5000 both get WizService4TypeFrm. The row with
    // 100 plus 50 gets WizService4LegacyFrm.
    const std::vector<Case> cases{
        {"straight through", 2, {}, 1, Join({kToService, {kStandard}, kFromQuantity}), -1, 1},
        {"California asks the tax, Back from the service page returns to it", 2, {}, 1,
         Join({{kFirst, kAdvice, kName, {"WizShippingAdrFrm", "NextBtn", kCA}},
               {Choose("WizSalesTaxFrm", "SalesTaxStatusRB0"), Back(kStandard), WalkStep{"WizSalesTaxFrm"}, kStandard},
               kFromQuantity}),
         -1, 1},
        {"elsewhere Back from the service page returns to the address", 2, {}, 1,
         Join({kToService, {Back(kStandard), kShipNY, kStandard}, kFromQuantity}), -1, 1},
        {"Back from quantity to the Pocketrun page", 2, {}, 1,
         Join({kToService,
               {Choose("WizService2TypeFrm", "ManufacturingServiceRB3"), WalkStep{"WizService2PocketFrm"},
                Back(kQuantity), Back(WalkStep{"WizService2PocketFrm"}), kStandard},
               kFromQuantity}),
         -1, 1},
        {"Back from quantity to the production page", 2, {}, 1,
         Join({kToService,
               {Choose("WizService2TypeFrm", "ManufacturingServiceRB1"), WalkStep{"WizService2ProdFrm"},
                Back(kQuantity), WalkStep{"WizService2ProdFrm"}},
               kFromQuantity}),
         -1, 14},
        {"Back from quantity to the service page", 2, {}, 1,
         Join({kToService, {kStandard, Back(kQuantity), Choose("WizService2TypeFrm", "ManufacturingServiceRB2")},
               kFromQuantity}),
         -1, 5},
        {"American Express note, Back from billing skips it", 2, {}, 1,
         Join({kToService, {kStandard, kQuantity},
               {WalkStep{"WizCreditCardFrm", "NextBtn",
                         {{"NameAsOnCreditCardTB", "Ann Smith"},
                          {"CreditCardNumberTB", "378282246310005"},
                          {"ExpirationDateMonthTB", "12"},
                          {"ExpirationDateYearTB", "30"},
                          {"CreditCardTypeRB2", ""}}},
                WalkStep{"WizTextFrm"}, Back(kBilling), kCard, kBilling, kLast}}),
         -1, 1},
        {"4 layers with the standard service offered", 4, {{"L4SManSetupRate", "100"}, {"L4STRMSetupRate", "50"}}, 1,
         Join({kToService, {Choose("WizService4LegacyFrm", "ManufacturingServiceRB3")}, kFromQuantity}), -1, 7},
        {"4 layers, setup 0: no standard service", 4, {{"L4SManSetupRate", "0"}, {"L4STRMSetupRate", "0"}}, 1,
         Join({kToService,
               {Choose("WizService4TypeFrm", "ManufacturingServiceRB0"), WalkStep{"WizService4ProdFrm"},
                Back(kQuantity), Back(WalkStep{"WizService4ProdFrm"}),
                Choose("WizService4TypeFrm", "ManufacturingServiceRB1")},
               kFromQuantity}),
         -1, 19},
        {"4 layers, setup 15000: no standard service", 4,
         {{"L4SManSetupRate", "10000"}, {"L4STRMSetupRate", "5000"}}, 1,
         Join({kToService, {Choose("WizService4TypeFrm", "ManufacturingServiceRB1")}, kFromQuantity}), -1, 19},
        {"expedite above the limit holds the quantity page", 2, {{"ExpediteMaxBoards", "10"}, {"ExpediteMaxArea", "1000"}}, 1,
         Join({kToService,
               {Choose("WizService2TypeFrm", "ManufacturingServiceRB1"),
                Choose("WizService2ProdFrm", "ProductionServiceSpeedRB2"),
                WalkStep{"WizQuantityAndShippingTypeFrm", "NextBtn", {}, Boards(20)},
                WalkStep{"WizQuantityAndShippingTypeFrm", "NextBtn", {}, Boards(10)}, kCard, kBilling, kLast}}),
         -1, 16},
        {"a production option not offered holds its page", 2, {{"PFTRMExpediteNoLeadMultiplier", "0"}}, 1,
         Join({kToService,
               {Choose("WizService2TypeFrm", "ManufacturingServiceRB1"),
                Choose("WizService2ProdFrm", "ProductionServiceSpeedRB2"),
                Choose("WizService2ProdFrm", "ProductionServiceSpeedRB0")},
               kFromQuantity}),
         -1, 14},
        {"Back from the last page to billing", 2, {}, 1,
         Join({kToService, {kStandard, kQuantity, kCard, kBilling, Back(kLast), kBilling, kLast}}), -1, 1},
    };
    // Each row starts from a new board through StartOn. ServiceType is preset before the run, so
    // the wizard's starting service is the same for every row no matter what earlier rows left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOn(c.layers, c.rates);
        Order().ServiceType = c.presetService;
        PageScript script;
        Load(&script, c.steps);
        std::string id;
        int16_t done = 0;
        // The first argument 0 gives the order pages and caption. The manual test passes -1 and
        // gets WizManFTPFirstFrm and WizManFTPLastFrm instead.
        RunOrderWizard(0, &id, &done);
        // The expected sequence lists every page as often as it is shown, so a page returned to by
        // Back counts again.
        EXPECT_EQ(script.Shown(), Pages(c.steps));
        // Google Test streams the message only when the expectation fails. front() is therefore
        // only read when the list of problems is non-empty.
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        // A walk that ended before its last scripted step leaves steps behind, and this check
        // catches that even when the pages shown so far matched.
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(done, c.done);
        // A row's service of 0 skips this check.
        if (c.service != 0) {
            EXPECT_EQ(Order().ServiceType, c.service);
        }
        for (const std::string& caption : script.Captions()) EXPECT_EQ(caption, "Order Boards Via the Internet...");
        // The id handed back by the wizard must match the OrderID held in the order record.
        EXPECT_EQ(id, Order().OrderID);
    }
}

TEST_F(OrderWizardTest, CancelOnAnyPageEndsWithNoOrder) {
    int16_t done = 0;
    // CancelAtEachPage is given the straight-through walk, a lambda that runs the wizard and a
    // lambda with the checks. done is captured by reference, so the checks see whatever value the
    // run left in it.
    CancelAtEachPage(
        Join({kToService, {kStandard}, kFromQuantity}),
        [&] {
            std::string id;
            RunOrderWizard(0, &id, &done);
        },
        [&] {
            EXPECT_EQ(done, 0);
            EXPECT_EQ(Order().OrderDate, "");  // never finished
            // A cancelled walk must not have raised any message box.
            EXPECT_TRUE(boxes_.Calls().empty());
        });
}

TEST_F(OrderWizardTest, CancelOnAnyCostPageSavesNothing) {
    // The first page enters New York as the destination. CIShippingState must still read
    // "<missing>" after a cancel, so no part of the entered values has been stored.
    CancelAtEachPage({{"WizShowCostsFirstFrm", "NextBtn", {{"ShippingCountryLB", "USA"}, {"ShippingStateTB", "NY"}}},
                      Choose("WizService2or4Frm", "ManufacturingServiceRB0"),
                      Choose("WizService2TypeFrm", "ManufacturingServiceRB1"), WalkStep{"WizService2ProdFrm"},
                      WalkStep{"WizQuantityAndShippingTypeFrm"}},
                     [] { ComputeBoardCost(); }, [] { EXPECT_EQ(Stored("CIShippingState"), "<missing>"); });
}

TEST_F(OrderWizardTest, ManualWizardUsesItsOwnFirstAndLastPages) {
    StartOn(2);
    PageScript script;
    // The manual walk passes through the same pages as an order between its own first and last
    // pages.
    const std::vector<WalkStep> steps =
        Join({{WalkStep{"WizManFTPFirstFrm"}, kAdvice, kName, kShipNY, kStandard, kQuantity, kCard, kBilling},
              {WalkStep{"WizManFTPLastFrm", "NextBtn", {}, [](QDialog* d) {
                            // The check runs when the manual last page is shown. Its cost label
                            // must equal OrderCostMessage for service 1 with the total and country
                            // USA, and its delivery label must equal GetDeliveryMessage for the
                            // computed days and shipping method.
                            EXPECT_EQ(d->findChild<QLabel*>("CostMsg")->text().toStdString(),
                                      OrderCostMessage(GetServiceName(1), Order().Costs.TotalCost, "USA"));
                            EXPECT_EQ(d->findChild<QLabel*>("DeliveryMsg")->text().toStdString(),
                                      GetDeliveryMessage(Order().Costs.BusinessDays, Order().Costs.ShippingMethod));
                        }}}});
    Load(&script, steps);
    std::string id;
    int16_t done = 0;
    RunOrderWizard(-1, &id, &done);
    EXPECT_EQ(script.Shown(), Pages(steps));
    EXPECT_EQ(done, -1);
    for (const std::string& caption : script.Captions()) EXPECT_EQ(caption, "Generate Plot File For Manual Order...");
    // Finished: the moment, the layout's name, the program's version and the fixed fields.
    EXPECT_EQ(Order().OrderDate, "20300615");
    EXPECT_EQ(Order().OrderTime, "1407");
    EXPECT_EQ(Order().LayoutFileName, "order.test.pcb");
    EXPECT_EQ(Order().LinkState, 0);
    EXPECT_EQ(Order().SilkScreenOption, -1);
    EXPECT_EQ(Order().LayoutFormatVersion, 14);
    EXPECT_EQ(Order().ProgramMajor, 7);
    // The state comes from the kShipNY values entered on the address page.
    EXPECT_EQ(Order().ShippingState, "NY");
    EXPECT_EQ(Order().TaxStatus, 2);
    EXPECT_GT(Order().Costs.TotalCost, 0);
}

TEST_F(OrderWizardTest, OrderAndCostTextsName) {
    // The AmEx fee 150 appears in the note as $1.50 and the rate 0.035 as 3.5%. Amounts are kept
    // in cents, and 11850 below prints as $118.50.
    StartOn(2, {{"AmExFixedFee", "150"}, {"AmExRateFee", "0.035"}});
    // The texts read the loaded pricing, so the test stops here if loading does not return 0.
    ASSERT_EQ(LoadPricingFile(), 0);
    EXPECT_EQ(AmericanExpressNoteText().substr(0, 14), "\nPlease note: ");
    EXPECT_NE(AmericanExpressNoteText().find("we add an additional $1.50 plus 3.5% to your bill."), std::string::npos);
    EXPECT_EQ(OrderCostMessage("Standard Service", 11850, "USA"),
              "You have selected our \"Standard Service\".  If you place the order, your credit card will be billed "
              "$118.50 by \"Tracemill\" to manufacture and deliver these PC boards.");
    // For Canada the amount is followed by "(US dollars)", which the USA text above does not
    // contain.
    EXPECT_NE(OrderCostMessage("Standard Service", 11850, "Canada").find("$118.50 (US dollars) by"), std::string::npos);
    EXPECT_EQ(CostWizardCostMessage(11850), "The cost to have these boards manufactured is $118.50 (US dollars) "
                                            "including shipping.");
    // The first argument becomes the manufacturing days ("1 full business day") and the second
    // becomes the shipping days ("2 business days").
    EXPECT_EQ(CostWizardDeliveryMessage(1, 2),
              "This order will require 1 full business day for manufacturing and 2 business days for shipping.  If "
              "the order is submitted after 2PM ET, or if submitted Friday afternoon, Saturday or Sunday, then add one "
              "additional business day for manufacturing.");
}

TEST_F(OrderWizardTest, CostWizardWalks) {
    const WalkStep costFirst{"WizShowCostsFirstFrm", "NextBtn", {{"ShippingCountryLB", "USA"}, {"ShippingStateTB", "NY"}}};
    const WalkStep twoOrFour{"WizService2or4Frm"};
    const WalkStep costQuantity{"WizQuantityAndShippingTypeFrm"};
    std::string costText, deliveryText;
    // The lambda runs while the last cost page is open. It copies both labels into strings
    // captured by reference so they can be compared after ComputeBoardCost returns.
    const WalkStep costLast{"WizShowCostsLastFrm", "NextBtn", {}, [&](QDialog* d) {
                                costText = d->findChild<QLabel*>("CostMsg")->text().toStdString();
                                deliveryText = d->findChild<QLabel*>("DeliveryMsg")->text().toStdString();
                            }};
    struct Case {
        const char* name;
        int16_t layers;
        int16_t preset;
        std::vector<WalkStep> steps;
        int16_t service;
    };
    const std::vector<Case> cases{
        {"a stored 4-layer service on 2 layers becomes 1", 2, 11,
         {costFirst, twoOrFour, WalkStep{"WizService2TypeFrm"}, costQuantity, costLast}, 1},
        {"a stored 2-layer service on 4 layers becomes 9", 4, 3,
         {costFirst, twoOrFour, WalkStep{"WizService4LegacyFrm"}, WalkStep{"WizService4ProdFrm"}, Back(costQuantity),
          Back(WalkStep{"WizService4ProdFrm"}), Back(WalkStep{"WizService4LegacyFrm"}),
          Choose("WizService2or4Frm", "ManufacturingServiceRB0"), WalkStep{"WizService2TypeFrm"}, costQuantity,
          Back(costLast), costQuantity, costLast},
         1},
        {"Back from quantity to Pocketrun, then to the family page", 2, 1,
         {costFirst, twoOrFour, Choose("WizService2TypeFrm", "ManufacturingServiceRB3"),
          WalkStep{"WizService2PocketFrm"}, Back(costQuantity), Back(WalkStep{"WizService2PocketFrm"}),
          Choose("WizService2TypeFrm", "ManufacturingServiceRB2"), Back(costQuantity),
          Back(WalkStep{"WizService2TypeFrm"}), Back(twoOrFour), costFirst, twoOrFour,
          Choose("WizService2TypeFrm", "ManufacturingServiceRB1"), WalkStep{"WizService2ProdFrm"}, Back(costQuantity),
          WalkStep{"WizService2ProdFrm"}, costQuantity, costLast},
         14},
        {"4-layer Swiftlot goes back to the 4-layer page", 4, 19,
         {costFirst, twoOrFour, WalkStep{"WizService4LegacyFrm"}, Back(costQuantity), WalkStep{"WizService4LegacyFrm"},
          costQuantity, costLast},
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every cost row uses setup rates of 100 and 50. With these rates the 4-layer rows show
        // WizService4LegacyFrm, as they do in the order walk.
        StartOn(c.layers, {{"L4SManSetupRate", "100"}, {"L4STRMSetupRate", "50"}});
        Order().ServiceType = c.preset;
        PageScript script;
        Load(&script, c.steps);
        // Runs the cost wizard over the loaded script.
        ComputeBoardCost();
        EXPECT_EQ(script.Shown(), Pages(c.steps));
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(Order().ServiceType, c.service);
        for (const std::string& caption : script.Captions()) EXPECT_EQ(caption, "Compute Board Manufacturing Costs...");
        // Done saves the service, the destination and the shipping service only.
        EXPECT_EQ(Stored("CIServiceType"), std::to_string(c.service));
        EXPECT_EQ(Stored("CIShippingState"), "NY");
        OrderCostRecord costs;
        // Costs are computed again here for service 1 so the label texts captured on the last page
        // can be checked against messages built from the same totals.
        ComputeOrderCosts(1, &costs);
        EXPECT_EQ(costText, CostWizardCostMessage(costs.TotalCost));
        EXPECT_EQ(deliveryText, CostWizardDeliveryMessage(costs.BusinessDays, costs.ShippingMethod));
    }
}

}  // namespace
