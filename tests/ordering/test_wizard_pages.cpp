// The page frame and buttons, the service pages' codes, the quantity page, and the itemized-cost box.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "ordering/cost_rules.h"
#include "ordering/order_details.h"
#include "tests/ordering/wizard_fixture.h"
#include "platform/form_scale.h"
#include "tests/support/no_clipped_text.h"

namespace {

// False both when the option is missing and when it is not checked, so a misspelled name in a row
// fails the expectation instead of dereferencing null.
bool Chosen(QDialog* page, const std::string& name) {
    auto* option = page->findChild<QRadioButton*>(QString::fromStdString(name));
    return option != nullptr && option->isChecked();
}

TEST_F(WizardPageTest, EveryPageHasItsButtonsAndShowsItsTextsWhole) {
    struct Case {
        const char* name;
        PageFactory page;
        bool back;
        const char* next;
        bool cancel;
        bool nextIsDefault;
        // Rows give a height only for the tall pages; all others expect the standard page height.
        int32_t heightTwips = kWizardPageHeightTwips;
    };
    // Only the data pages make Next the default button; first pages have no Back, and
    // WizShowCostsLastFrm has no Cancel.
    const std::vector<Case> cases{
        {"WizTextFrm", Make<WizTextFrm>(), true, "Next >", true, false},
        {"WizOrderFirstFrm", Make<WizOrderFirstFrm>(), false, "Next >", true, false},
        {"WizManFTPFirstFrm", Make<WizManFTPFirstFrm>(), false, "Next >", true, false},
        {"WizTestFirstFrm", Make<WizTestFirstFrm>(), false, "Test", true, false},
        {"WizUpdatePricingFileFrm", Make<WizUpdatePricingFileFrm>(), false, "Update", true, false},
        {"WizOrderLastFrm", Make<WizOrderLastFrm>(), true, "Place Order", true, false},
        {"WizManFTPLastFrm", Make<WizManFTPLastFrm>(), true, "Plot", true, false},
        {"WizShowCostsLastFrm", Make<WizShowCostsLastFrm>(), true, "Done", false, false},
        {"WizNameAndEmailFrm", Make<WizNameAndEmailFrm>(), true, "Next >", true, true},
        {"WizShippingAdrFrm", Make<WizShippingAdrFrm>(), true, "Next >", true, true},
        {"WizBillingAdrFrm", Make<WizBillingAdrFrm>(), true, "Next >", true, true},
        {"WizSalesTaxFrm", Make<WizSalesTaxFrm>(), true, "Next >", true, true},
        {"WizShowCostsFirstFrm", Make<WizShowCostsFirstFrm>(), false, "Next >", true, true},
        {"WizService2or4Frm", Make<WizService2or4Frm>(), true, "Next >", true, true},
        {"WizService2TypeFrm", Make<WizService2TypeFrm>(), true, "Next >", true, true, kWizardTallPageHeightTwips},
        {"WizService4TypeFrm", Make<WizService4TypeFrm>(false), true, "Next >", true, true},
        {"WizService4LegacyFrm", Make<WizService4TypeFrm>(true), true, "Next >", true, true,
         kWizardTallPageHeightTwips},
        {"WizService2PocketFrm", Make<WizService2PocketFrm>(), true, "Next >", true, true},
        {"WizService2ProdFrm", Make<WizServiceProdFrm>(2), true, "Next >", true, true},
        {"WizService4ProdFrm", Make<WizServiceProdFrm>(4), true, "Next >", true, true},
        {"WizQuantityAndShippingTypeFrm", Make<WizQuantityAndShippingTypeFrm>(), true, "Next >", true, true},
        {"WizCreditCardFrm", Make<WizCreditCardFrm>(), true, "Next >", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WizardPage> page = c.page();
        // The object name can depend on the constructor argument: WizService4TypeFrm(true) is
        // WizService4LegacyFrm and WizServiceProdFrm(2) is WizService2ProdFrm.
        EXPECT_EQ(page->objectName().toStdString(), c.name);
        // Last pages get a long cost message and a delivery message before fitting, so the
        // whole-text check below measures realistic text; the $118.50 matches the itemized total
        // expected at the end.
        if (auto* last = dynamic_cast<WizLastPage*>(page.get())) {
            last->SetCostMsg("You have selected our \"Standard Service\".  If you place the order, your credit card "
                             "will be billed $118.50 by \"Tracemill\" to manufacture and deliver these PC boards.");
            last->SetDeliveryMsg(GetDeliveryMessage(10, 2));
        }
        page->setWindowTitle("Order Boards Via the Internet...");
        // Sizes the page before it is shown; the expected size is the design's width and the row's
        // height converted from twips.
        page->FitAndCentre();
        page->show();
        // One page size through the steps: the design's, whatever the page holds.
        EXPECT_EQ(page->size(), QSize(platform::TwipsToPixelsX(kWizardPageWidthTwips),
                                      platform::TwipsToPixelsY(c.heightTwips)));
        // No close button in the title bar: the page's own buttons are the way out.
        EXPECT_FALSE(page->windowFlags() & Qt::WindowCloseButtonHint);
        auto* back = page->findChild<QPushButton*>("BackBtn");
        auto* next = page->findChild<QPushButton*>("NextBtn");
        auto* cancel = page->findChild<QPushButton*>("CancelBtn");
        EXPECT_EQ(back != nullptr, c.back);
        EXPECT_EQ(cancel != nullptr, c.cancel);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->text().toStdString(), c.next);
        EXPECT_EQ(next->isDefault(), c.nextIsDefault);
        // No button is auto-default, so a Back or Cancel button with focus does not take over
        // Enter.
        for (QPushButton* b : page->findChildren<QPushButton*>()) EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        ExpectNoClippedText(page.get());

        // Enter presses Next on the data pages only.
        WizardPageResult() = 0;
        QTest::keyClick(page.get(), Qt::Key_Return);
        if (c.nextIsDefault) {
            // Next ran: the page was left, or its check answered with a box.
            EXPECT_TRUE(WizardPageResult() == kWizardNext || !boxes_.Calls().empty());
        } else {
            // On the other pages Return does nothing: the result stays 0 and the page stays open.
            EXPECT_EQ(WizardPageResult(), 0);
            EXPECT_TRUE(page->isVisible());
        }
        // Hidden and the boxes cleared so the next row starts with none shown and no boxes
        // counted.
        page->hide();
        boxes_.Clear();
    }
}

TEST_F(WizardPageTest, PagesAreLeftOnlyThroughTheirButtons) {
    // Escape is Cancel where the page has one; the cost wizard's last page has none and stays open,
    // and so does every page asked to close by the window manager.
    WizShowCostsLastFrm last;
    last.FitAndCentre();
    last.show();
    WizardPageResult() = 0;
    QTest::keyClick(&last, Qt::Key_Escape);
    EXPECT_TRUE(last.isVisible());
    // close() returning false means the close request was refused, as it would be from the window
    // manager.
    EXPECT_FALSE(last.close());
    EXPECT_TRUE(last.isVisible());
    EXPECT_EQ(WizardPageResult(), 0);

    // The record holds "Ann"; the page shows it, "Bob" is typed, and Escape must leave "Ann"
    // stored.
    Order().FirstName = "Ann";
    WizNameAndEmailFrm name;
    name.FitAndCentre();
    name.show();
    Fill(&name, {{"FirstNameTB", "Bob"}});
    QTest::keyClick(&name, Qt::Key_Escape);
    EXPECT_FALSE(name.isVisible());
    EXPECT_EQ(WizardPageResult(), kWizardCancel);
    EXPECT_EQ(Order().FirstName, "Ann");
}

TEST_F(WizardPageTest, ServicePagesTurnChoicesIntoCodes) {
    struct Case {
        const char* name;
        PageFactory page;
        int16_t stored;
        std::string loadsChosen;  // the option chosen on opening
        std::string choose;       // "" keeps it
        int16_t service;
        int16_t shipping;  // 0: unchanged from 1
    };
    const std::vector<Case> cases{
        {"15 kept", Make<WizService2TypeFrm>(), 15, "ManufacturingServiceRB1", "", 15, 0},
        {"15 to standard", Make<WizService2TypeFrm>(), 15, "ManufacturingServiceRB1", "ManufacturingServiceRB0", 1, 0},
        {"1 to production", Make<WizService2TypeFrm>(), 1, "ManufacturingServiceRB0", "ManufacturingServiceRB1", 14, 0},
        {"6 kept", Make<WizService2TypeFrm>(), 6, "ManufacturingServiceRB1", "", 6, 0},
        {"17 Pocketrun", Make<WizService2TypeFrm>(), 17, "ManufacturingServiceRB3", "ManufacturingServiceRB3", 17, 2},
        {"4 Pocketrun", Make<WizService2TypeFrm>(), 4, "ManufacturingServiceRB3", "", 4, 2},
        {"1 to Pocketrun", Make<WizService2TypeFrm>(), 1, "ManufacturingServiceRB0", "ManufacturingServiceRB3", 17, 2},
        {"Swiftlot", Make<WizService2TypeFrm>(), 9, "ManufacturingServiceRB0", "ManufacturingServiceRB2", 5, 0},
        {"13 to 2 layers", Make<WizService2or4Frm>(), 13, "ManufacturingServiceRB1", "ManufacturingServiceRB0", 1, 0},
        {"13 kept", Make<WizService2or4Frm>(), 13, "ManufacturingServiceRB1", "", 13, 0},
        {"3 to 4 layers", Make<WizService2or4Frm>(), 3, "ManufacturingServiceRB0", "ManufacturingServiceRB1", 7, 0},
        {"4-layer 10 kept", Make<WizService4TypeFrm>(false), 10, "ManufacturingServiceRB0", "", 10, 0},
        {"4-layer from 7", Make<WizService4TypeFrm>(false), 7, "ManufacturingServiceRB0", "", 11, 0},
        {"legacy 7 kept", Make<WizService4TypeFrm>(true), 7, "ManufacturingServiceRB3", "", 7, 0},
        {"4-layer Swiftlot", Make<WizService4TypeFrm>(false), 19, "ManufacturingServiceRB1", "", 19, 0},
        {"4-layer PocketrunPlus", Make<WizService4TypeFrm>(false), 11, "ManufacturingServiceRB0",
         "ManufacturingServiceRB2", 18, 2},
        {"Pocketrun 4", Make<WizService2PocketFrm>(), 4, "ManufacturingServiceRB0", "", 4, 0},
        {"Pocketrun other", Make<WizService2PocketFrm>(), 17, "ManufacturingServiceRB1", "", 17, 0},
        {"prod 2 tin/lead 2 days", Make<WizServiceProdFrm>(2), 3, "ProductionServicePlatingRB1", "", 3, 0},
        {"prod 2 from 14 to 1 day", Make<WizServiceProdFrm>(2), 14, "ProductionServiceSpeedRB0",
         "ProductionServiceSpeedRB2", 16, 0},
        {"prod 2 unknown code", Make<WizServiceProdFrm>(2), 1, "ProductionServiceSpeedRB1", "", 15, 0},
        {"prod 4 to tin/lead", Make<WizServiceProdFrm>(4), 13, "ProductionServiceSpeedRB2",
         "ProductionServicePlatingRB1", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitOrderRecord();
        // The page reads the stored code on opening to choose its option; shipping is preset to 1
        // so rows with 0 can expect it unchanged.
        Order().ServiceType = c.stored;
        Order().ShippingService = 1;
        std::unique_ptr<WizardPage> page = c.page();
        EXPECT_TRUE(Chosen(page.get(), c.loadsChosen));
        // Choosing an option is given as its name with an empty value; rows with no choice keep
        // the option chosen on opening.
        if (!c.choose.empty()) Fill(page.get(), {{c.choose, ""}});
        Press(page.get(), "NextBtn");
        EXPECT_EQ(WizardPageResult(), kWizardNext);
        EXPECT_EQ(Order().ServiceType, c.service);
        // A shipping of 0 in a row means 1 is expected.
        EXPECT_EQ(Order().ShippingService, c.shipping == 0 ? 1 : c.shipping);
    }
    // The amount is divided by 100 and shown whole with a trailing full stop: 5100 gives "$51.",
    // and 5050 is 50.5, which goes to 50.
    EXPECT_EQ(WizardPriceText(5100), "$51.");
    EXPECT_EQ(WizardPriceText(5050), "$50.");  // a half goes to the even neighbour
    // The Swiftlot label ends with the Swiftlot price formatted the same way.
    WizService2TypeFrm two;
    EXPECT_TRUE(two.findChild<QLabel*>("SwiftlotMsg")->text().endsWith(
        QString::fromStdString(" Four boards just " + WizardPriceText(GetSwiftlotPrice()))));
    // The legacy page is the tall one.
    WizService4TypeFrm legacy(true);
    // Both pages are fitted before their heights are compared, since FitAndCentre sets the size.
    legacy.FitAndCentre();
    WizService4TypeFrm plain(false);
    plain.FitAndCentre();
    EXPECT_GT(legacy.height(), plain.height());
}

// With that pricing value set to 0, choosing the third speed on the production page raises one box
// naming the service in quotes, leaves the result and the stored code unchanged, and Back then
// stores it without a box.
TEST_F(WizardPageTest, AProductionOptionNotOfferedHoldsThePage) {
    PricingFileContents contents;
    contents.records = StandardPricingRecords();
    SetPricingValue(&contents.records, "PFTRMExpediteNoLeadMultiplier", "0");
    WritePricingFile(CustomFile("Pricing.dat"), contents);
    // The written file must load (0) before the page is built, or the page would not see the
    // changed value.
    ASSERT_EQ(LoadPricingFile(), 0);
    Order().ServiceType = 14;
    WizardPageResult() = 1;
    // Opens on stored code 14 with the result seeded at 1, so any change by Next would show.
    WizServiceProdFrm page(2);
    Fill(&page, {{"ProductionServiceSpeedRB2", ""}});
    Press(&page, "NextBtn");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(LastBox().find("\"" + GetServiceName(16) + "\""), std::string::npos);
    EXPECT_EQ(WizardPageResult(), 1);
    EXPECT_EQ(Order().ServiceType, 14);
    Press(&page, "BackBtn");
    // Still one box: Back raised no new one.
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(Order().ServiceType, 16);
}

// Rows trace how the stored service, quantity and country choose the quantity shown, whether it
// can be stepped and which shipping option is offered and chosen.
TEST_F(WizardPageTest, QuantityPageOpensStepsAndStores) {
    struct Case {
        const char* name;
        int16_t service;
        int16_t quantity;
        const char* country;
        int16_t shipping;
        const char* shown;
        bool stepping;
        std::string chosen;  // shipping option chosen on opening
        int16_t storedQuantity;
        int16_t storedShipping;
    };
    const std::vector<Case> cases{
        {"3 opens at 2", 2, 3, "USA", 2, "2", true, "ShippingServiceRB0", 2, 2},
        {"4 opens at 4", 1, 4, "USA", 2, "4", true, "ShippingServiceRB0", 4, 2},
        {"Pocketrun fixed 3", 17, 10, "USA", 2, "3", false, "ShippingServiceRB0", 3, 2},
        {"Swiftlot fixed 4", 19, 10, "USA", 2, "4", false, "ShippingServiceRB0", 4, 2},
        {"abroad", 1, 2, "Canada", 2, "2", true, "ShippingServiceRB2", 2, 3},
        {"expedite within the USA", 16, 2, "USA", 2, "2", true, "ShippingServiceRB1", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitOrderRecord();
        Order().ServiceType = c.service;
        Order().Quantity = c.quantity;
        Order().ShippingCountry = c.country;
        Order().ShippingService = c.shipping;
        WizQuantityAndShippingTypeFrm page;
        // The shown quantity can differ from the stored one: 3 opens as 2, and codes 17 and 19
        // show a fixed 3 and 4 with the bar and its label disabled.
        EXPECT_EQ(Text(&page, "QuantityTB"), c.shown);
        EXPECT_EQ(page.findChild<QScrollBar*>("QuantitySB")->isEnabled(), c.stepping);
        EXPECT_EQ(page.findChild<QLabel*>("QuantityMsg")->isEnabled(), c.stepping);
        EXPECT_TRUE(Chosen(&page, c.chosen));
        const bool abroad = std::string(c.country) != "USA";
        // Within the USA only RB0 of these two is enabled, abroad only RB2.
        EXPECT_EQ(page.findChild<QRadioButton*>("ShippingServiceRB0")->isEnabled(), !abroad);
        EXPECT_EQ(page.findChild<QRadioButton*>("ShippingServiceRB2")->isEnabled(), abroad);
        // For service 16 the page writes shipping 1 into the record on opening, before Next.
        if (std::string(c.name) == "expedite within the USA") {
            EXPECT_EQ(Order().ShippingService, 1);  // written on opening
        }
        Press(&page, "NextBtn");
        EXPECT_EQ(Order().Quantity, c.storedQuantity);
        EXPECT_EQ(Order().ShippingService, c.storedShipping);
    }

    // The upper arrow adds 2, the lower takes 2 away, within 2 and 5000; each step is written at once
    // and Cancel keeps it.
    InitOrderRecord();
    // The snapshot is taken at 4998 so the final comparison shows that a step was stored even
    // though Cancel was pressed.
    Order().Quantity = 4998;
    const std::string before = DumpOrder(Order());
    WizQuantityAndShippingTypeFrm page;
    auto* bar = page.findChild<QScrollBar*>("QuantitySB");
    // Upper arrow from 4998 gives 5000, and another upper step stays at 5000.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Text(&page, "QuantityTB"), "5000");
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Text(&page, "QuantityTB"), "5000");
    EXPECT_EQ(Order().Quantity, 5000);
    // The bar's value is not the quantity itself: after setValue(4998) one lower step shows 2, and
    // an upper step then 4, which Cancel keeps.
    bar->setValue(4998);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Text(&page, "QuantityTB"), "2");
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    Press(&page, "CancelBtn");
    EXPECT_EQ(Order().Quantity, 4);
    EXPECT_NE(DumpOrder(Order()), before);
}

TEST_F(WizardPageTest, ItemizedBoxPutsTheRuleOnRow4AndTheTotalOnRow5ForAPlainOrder) {
    // Quantity 2 and tax status 2 make the plain order whose rows the test name describes.
    Order().Quantity = 2;
    Order().TaxStatus = 2;
    WizShowCostsLastFrm last;
    std::map<std::string, std::string> texts;
    bool rule4 = false, rule3 = true, note = true;
    // Answers the itemized box by name, pressing OKBtn; the first answer runs look while the box
    // is open.
    PageScript script;
    const auto look = [&](QDialog* box) {
        // Reads the comment and cost label of every row, keyed as Comment or Cost plus the row
        // number.
        for (int row = 0; row < kItemizedCostRows; ++row) {
            const std::string n = std::to_string(row);
            texts["Comment" + n] = box->findChild<QLabel*>(QString::fromStdString("CommentLineMsg" + n))->text().toStdString();
            texts["Cost" + n] = box->findChild<QLabel*>(QString::fromStdString("CostLineMsg" + n))->text().toStdString();
        }
        // Visibility is read relative to the box before it is shown, so it tells whether the box
        // would show each rule and the note.
        rule4 = box->findChild<QWidget*>("TotalLine4")->isVisibleTo(box);
        rule3 = box->findChild<QWidget*>("TotalLine3")->isVisibleTo(box);
        note = box->findChild<QWidget*>("USDollarsMsg")->isVisibleTo(box);
        // Shown before the clipping check, as the pages are in the other tests.
        box->show();
        ExpectNoClippedText(box);
    };
    // Two answers queued, one for each press of the button; the second only presses OK.
    script.Answer("ItemizedCostsFrm", "OKBtn", look).Answer("ItemizedCostsFrm", "OKBtn");
    // The button can be pressed any number of times; each press rebuilds the box.
    Press(&last, "ShowCostItemizedBtn");
    EXPECT_EQ(texts["Comment0"], "Setup fee per order:");
    EXPECT_EQ(texts["Comment3"], "Shipping:");
    EXPECT_TRUE(rule4);
    // The rule under row 3 stays hidden, so only the row 4 rule separates the items from the total
    // on row 5.
    EXPECT_FALSE(rule3);
    EXPECT_EQ(texts["Comment5"], "Total cost of order:");
    EXPECT_EQ(texts["Cost5"], "$118.50");
    EXPECT_EQ(texts["Comment13"], "Business days required for manufacturing:");
    EXPECT_FALSE(note);
    Press(&last, "ShowCostItemizedBtn");
    // Both presses built and showed the box, and the script met no box it had no answer for.
    EXPECT_EQ(script.Shown(), (std::vector<std::string>{"ItemizedCostsFrm", "ItemizedCostsFrm"}));
    EXPECT_TRUE(script.Problems().empty());
}

}  // namespace
