// The data pages' checks: each row fills a page, presses Next and expects the first failing rule's
// message (or none, and the page left with Next); then the store steps and the Back/Cancel protocol.
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include "ordering/order_form_checks.h"
#include "tests/ordering/wizard_fixture.h"

namespace {

using Values = std::map<std::string, std::string>;

// Takes the base by value, so each row gets its own copy and the shared constants below stay as
// they are; keys in changes override the base's, and keys the base lacks are added, as the card
// rows do with CreditCardTypeRB1.
Values Merge(Values base, const Values& changes) {
    for (const auto& [k, v] : changes) base[k] = v;
    return base;
}

// A name page that passes every check; each failing row changes one or two entries from it, so the
// message it expects comes from that one rule.
const Values kName{{"FirstNameTB", "Ann"},
                   {"LastNameTB", "Smith"},
                   {"BusinessNameTB", ""},
                   {"EmailAddressTB", "ann@example.org"},
                   {"PhoneNumberTB", "(555) 123-4567"}};
// The state is typed in lower case on purpose: the store test expects the shipping page to keep it
// as "IL".
const Values kShipping{{"ShippingAddressLine1TB", "1 Main St"},
                       {"ShippingAddressLine2TB", ""},
                       {"ShippingCityTB", "Springfield"},
                       {"ShippingStateTB", "il"},
                       {"ShippingZipTB", "62701"},
                       {"ShippingCountryLB", "USA"}};
// Passes the billing checks; it has no second address line, unlike the shipping values.
const Values kBilling{{"BillingAddressLine1TB", "2 Oak Rd"},
                      {"BillingCityTB", "Albany"},
                      {"BillingStateTB", "NY"},
                      {"BillingZipTB", "12207"},
                      {"BillingCountryLB", "USA"}};
// Month "7" and year "9" are stored as "0709" by the store test, and choosing CreditCardTypeRB0
// stores type 1.
const Values kCard{{"NameAsOnCreditCardTB", "Ann Smith"},
                   {"CreditCardNumberTB", "5105 1051 0510 5100"},
                   {"ExpirationDateMonthTB", "7"},
                   {"ExpirationDateYearTB", "9"},
                   {"CreditCardTypeRB0", ""}};

// Messages that several rows expect; the rows compare whole texts, so any change of wording in the
// checks has to be made here as well.
const std::string kCombined = "The combined length of the first and last names can not be longer than 34.";
const std::string kEmail = "Your valid email address is required in the email address field.";
const std::string kUsState = "A valid two letter abbreviation is required in the state field.";
const std::string kResale =
    "The \"Resale number\" entered is not valid.  Please enter your correct resale or tax exempt number.";
const std::string kPickTax = "Please select one of the sales tax options.";
const std::string kCardNumber = "Your credit card number is not valid.  Please check the digits carefully.";
const std::string kMonth = "The expiration date of your credit card is not correct.  Please check the month field.";

// Each row is independent: the record is reset, a fresh page is built and only the first failing
// rule may answer, with exactly one box.
TEST_F(WizardPageTest, EachDataPageReportsItsFirstFailingRule) {
    struct Case {
        const char* name;
        // A factory rather than a page, so each row's page is built only after the order record
        // has been reset and loads from it.
        PageFactory page;
        Values values;
        std::string message;  // "" passes
    };
    // 35 characters pass the street rule and adding "x" gives 36, one past it; the business and
    // suite rows use the same 36.
    const std::string a35(35, 'a');
    // Limits traced from the rows: "Ann" plus a 31-letter last name is 34 letters, 35 with the
    // blank, and passes, while 32 letters fails; an email of 6 characters passes and one of 5
    // fails; a second at-sign, a blank or no full stop after the at-sign fails; the province rule
    // ignores case; a country other than USA and CANADA needs no state; a card holder of 3 letters
    // after trimming fails and 4 passes; month 0, 13 and empty all fail.
    const std::vector<Case> cases{
        {"name passes", Make<WizNameAndEmailFrm>(), kName, ""},
        {"first name empty", Make<WizNameAndEmailFrm>(), Merge(kName, {{"FirstNameTB", "  "}}),
         "Your name is required in the first name field."},
        {"last name empty", Make<WizNameAndEmailFrm>(), Merge(kName, {{"LastNameTB", ""}}),
         "Your name is required in the last name field."},
        {"3 + blank + 31 = 35 passes", Make<WizNameAndEmailFrm>(),
         Merge(kName, {{"LastNameTB", std::string(31, 'b')}}), ""},
        {"36 with the blank", Make<WizNameAndEmailFrm>(), Merge(kName, {{"LastNameTB", std::string(32, 'b')}}),
         kCombined},
        {"business 36", Make<WizNameAndEmailFrm>(), Merge(kName, {{"BusinessNameTB", a35 + "x"}}),
         "The value entered in the \"Business name\" field is too long."},
        {"email of 6 passes", Make<WizNameAndEmailFrm>(), Merge(kName, {{"EmailAddressTB", "a@b.co"}}), ""},
        {"email full stop before at", Make<WizNameAndEmailFrm>(), Merge(kName, {{"EmailAddressTB", "a.b@cd"}}), ""},
        {"email without full stop", Make<WizNameAndEmailFrm>(), Merge(kName, {{"EmailAddressTB", "ab@cdef"}}),
         kEmail},
        {"email two at-signs", Make<WizNameAndEmailFrm>(), Merge(kName, {{"EmailAddressTB", "a@b@c.de"}}), kEmail},
        {"email with blank", Make<WizNameAndEmailFrm>(), Merge(kName, {{"EmailAddressTB", "a b@c.de"}}), kEmail},
        {"email of 5", Make<WizNameAndEmailFrm>(), Merge(kName, {{"EmailAddressTB", "a@b.c"}}), kEmail},
        {"phone 7 digits", Make<WizNameAndEmailFrm>(), Merge(kName, {{"PhoneNumberTB", "555-1234"}}),
         "Your phone number is required in the phone number field."},

        {"shipping passes", Make<WizShippingAdrFrm>(), kShipping, ""},
        {"street empty", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingAddressLine1TB", ""}}),
         "Your street address is required."},
        {"street 35", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingAddressLine1TB", a35}}), ""},
        {"street 36", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingAddressLine1TB", a35 + "x"}}),
         "The value entered in the \"Street address\" field is too long."},
        {"suite 36", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingAddressLine2TB", a35 + "x"}}),
         "The value entered in the \"Suite or Dept #\" field is too long."},
        {"city empty", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingCityTB", ""}}),
         "Your city name is required in the city field."},
        {"city 25", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingCityTB", std::string(25, 'c')}}), ""},
        {"city 26", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingCityTB", std::string(26, 'c')}}),
         "The value entered in the \"City\" field is too long."},
        {"three-letter state", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingStateTB", "ILL"}}), kUsState},
        {"province in lower case", Make<WizShippingAdrFrm>(),
         Merge(kShipping, {{"ShippingStateTB", "on"}, {"ShippingCountryLB", "CANADA"}}), ""},
        {"unknown province", Make<WizShippingAdrFrm>(),
         Merge(kShipping, {{"ShippingStateTB", "IL"}, {"ShippingCountryLB", "CANADA"}}),
         "A valid two letter abbreviation is required in the province field."},
        {"other country, no state", Make<WizShippingAdrFrm>(),
         Merge(kShipping, {{"ShippingStateTB", ""}, {"ShippingCountryLB", "Japan"}}), ""},
        {"zip empty", Make<WizShippingAdrFrm>(), Merge(kShipping, {{"ShippingZipTB", " "}}),
         "Your postal code is required in the \"Zip or postal code\" field."},

        {"billing passes", Make<WizBillingAdrFrm>(), kBilling, ""},
        {"billing address empty", Make<WizBillingAdrFrm>(), Merge(kBilling, {{"BillingAddressLine1TB", ""}}),
         "Your street address is required in the \"Address\" field."},
        {"billing city empty", Make<WizBillingAdrFrm>(), Merge(kBilling, {{"BillingCityTB", ""}}),
         "Your city name is required in the city field."},
        {"billing state empty", Make<WizBillingAdrFrm>(), Merge(kBilling, {{"BillingStateTB", ""}}),
         "Your state or province name is required in the \"State or province\" field."},
        {"billing state has no code rule", Make<WizBillingAdrFrm>(), Merge(kBilling, {{"BillingStateTB", "Ohio"}}),
         ""},
        {"billing zip empty", Make<WizBillingAdrFrm>(), Merge(kBilling, {{"BillingZipTB", ""}}),
         "Your postal code is required in the \"Zip or postal code\" field."},

        {"tax: none chosen", Make<WizSalesTaxFrm>(), {}, kPickTax},
        {"tax: resale of 9 after cleaning", Make<WizSalesTaxFrm>(),
         {{"SalesTaxStatusRB1", ""}, {"ResaleNumberTB", "abc-12-3456"}}, ""},
        {"tax: resale of 8 digits", Make<WizSalesTaxFrm>(),
         {{"SalesTaxStatusRB1", ""}, {"ResaleNumberTB", "12345678"}}, kResale},
        {"tax: government, 15 characters", Make<WizSalesTaxFrm>(),
         {{"SalesTaxStatusRB2", ""}, {"ResaleNumberTB", "123456789012345"}}, kResale},
        {"tax: taxable ignores the number", Make<WizSalesTaxFrm>(),
         {{"SalesTaxStatusRB0", ""}, {"ResaleNumberTB", "x"}}, ""},

        {"cost page: bad US state", Make<WizShowCostsFirstFrm>(),
         {{"ShippingCountryLB", "USA"}, {"ShippingStateTB", "ZZ"}}, kUsState},
        {"cost page: California asks", Make<WizShowCostsFirstFrm>(),
         {{"ShippingCountryLB", "USA"}, {"ShippingStateTB", "ca"}}, kPickTax},
        {"cost page: elsewhere passes", Make<WizShowCostsFirstFrm>(),
         {{"ShippingCountryLB", "USA"}, {"ShippingStateTB", "NY"}}, ""},

        {"card passes", Make<WizCreditCardFrm>(), kCard, ""},
        {"holder of 3", Make<WizCreditCardFrm>(), Merge(kCard, {{"NameAsOnCreditCardTB", " Bob "}}),
         "Your name is required in the \"Name as on card\" field."},
        {"holder of 4", Make<WizCreditCardFrm>(), Merge(kCard, {{"NameAsOnCreditCardTB", "Bobo"}}), ""},
        {"check digit off by one", Make<WizCreditCardFrm>(),
         Merge(kCard, {{"CreditCardNumberTB", "5105 1051 0510 5101"}}), kCardNumber},
        {"Visa number as MasterCard", Make<WizCreditCardFrm>(),
         Merge(kCard, {{"CreditCardNumberTB", "4222222222222"}}), kCardNumber},
        {"13-digit Visa", Make<WizCreditCardFrm>(),
         Merge(kCard, {{"CreditCardNumberTB", "4222222222222"}, {"CreditCardTypeRB1", ""}}), ""},
        {"month 0", Make<WizCreditCardFrm>(), Merge(kCard, {{"ExpirationDateMonthTB", "0"}}), kMonth},
        {"month 13", Make<WizCreditCardFrm>(), Merge(kCard, {{"ExpirationDateMonthTB", "13"}}), kMonth},
        {"month empty", Make<WizCreditCardFrm>(), Merge(kCard, {{"ExpirationDateMonthTB", ""}}), kMonth},
        {"year empty", Make<WizCreditCardFrm>(), Merge(kCard, {{"ExpirationDateYearTB", ""}}),
         "The expiration date of your credit card is not correct.  Please check the year field."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the shared order record so the values an earlier row stored cannot change what
        // this row loads or checks.
        InitOrderRecord();
        // Clears the recorded boxes so Calls() below counts only what this row's Next raised.
        boxes_.Clear();
        // Stands for the result the previous page left behind; a failing row expects it to read as
        // kWizardBack afterwards and a passing row expects kWizardNext.
        WizardPageResult() = 1;
        std::unique_ptr<WizardPage> page = c.page();
        Fill(page.get(), c.values);
        // Snapshot taken after filling and before Next, so a failing row can prove that Next
        // stored none of the typed values.
        const std::string before = DumpOrder(Order());
        Press(page.get(), "NextBtn");
        if (c.message.empty()) {
            // LastBox is streamed so that an unexpected failure shows which message appeared.
            EXPECT_TRUE(boxes_.Calls().empty()) << LastBox();
            EXPECT_EQ(WizardPageResult(), kWizardNext);
        } else {
            // ASSERT, not EXPECT, so that back() below is never called on an empty list; exactly
            // one box means the checks stop at the first failing rule.
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(LastBox(), c.message);
            // Every check failure uses the warning icon and the same title.
            EXPECT_EQ(boxes_.Calls().back().icon, platform::Icon::Warning);
            EXPECT_EQ(boxes_.Calls().back().title, "Tracemill");
            // A failed check writes nothing and leaves the previous page's result.
            EXPECT_EQ(WizardPageResult(), kWizardBack);
            EXPECT_EQ(DumpOrder(Order()), before);
        }
    }
}

// The order record is not reset between blocks, so they depend on running in order: the billing
// page opens on the address the shipping block stored, and the second card block on the first's
// expiry. The braces destroy each page before the next is built.
TEST_F(WizardPageTest, StoreStepsKeepTheirLimitsAndForms) {
    {
        WizShippingAdrFrm page;
        // The city is padded with blanks, and the line after the state check expects it stored
        // trimmed.
        Fill(&page, Merge(kShipping, {{"ShippingCityTB", "  Springfield  "}}));
        Press(&page, "NextBtn");
        EXPECT_EQ(Order().ShippingState, "IL");  // two letters are stored upper-cased
        EXPECT_EQ(Order().ShippingCity, "Springfield");
    }
    {
        // The billing page opens on the shipping address and stores it as the billing address.
        WizBillingAdrFrm page;
        // Shows "IL", the upper-cased state stored by the shipping block, not the "il" that was
        // typed.
        EXPECT_EQ(Text(&page, "BillingAddressLine1TB"), "1 Main St");
        EXPECT_EQ(Text(&page, "BillingStateTB"), "IL");
        // Pressed without filling: the shipping values shown pass the billing checks and are
        // stored as the billing address.
        Press(&page, "NextBtn");
        EXPECT_EQ(Order().BillingAddressLine1, "1 Main St");
        EXPECT_EQ(Order().BillingCity, "Springfield");
        EXPECT_EQ(Order().BillingCountry, "USA");
    }
    {
        WizCreditCardFrm page;
        Fill(&page, kCard);
        Press(&page, "NextBtn");
        // Month and year are each padded to two digits and stored month first: "7" and "9" give
        // "0709".
        EXPECT_EQ(Order().CreditCardExpiration, "0709");
        EXPECT_EQ(Order().CreditCardNumber, "5105 1051 0510 5100");  // as typed, blanks kept
        // The option CreditCardTypeRB0 from kCard is stored as type 1.
        EXPECT_EQ(Order().CreditCardType, 1);
    }
    {
        // Only digits stay in the month and year boxes; Back with both empty stores no expiry.
        WizCreditCardFrm page;
        // The month shows "07", the padded form read back from the expiry the previous block
        // stored.
        EXPECT_EQ(Text(&page, "ExpirationDateMonthTB"), "07");
        Fill(&page, {{"ExpirationDateMonthTB", "1a"}});
        // Typing "1a" leaves "1": the letter is dropped as it is entered.
        EXPECT_EQ(Text(&page, "ExpirationDateMonthTB"), "1");
        Fill(&page, {{"ExpirationDateMonthTB", ""}, {"ExpirationDateYearTB", ""}});
        // Back runs no check, so the empty month and year are stored as an empty expiry.
        Press(&page, "BackBtn");
        EXPECT_EQ(Order().CreditCardExpiration, "");
    }
    {
        WizSalesTaxFrm page;
        // The resale box's parent is the group whose visibility follows the chosen tax option; it
        // is hidden until SalesTaxStatusRB1 is chosen.
        auto* group = page.findChild<QWidget*>("ResaleNumberTB")->parentWidget();
        EXPECT_FALSE(group->isVisibleTo(&page));
        Fill(&page, {{"SalesTaxStatusRB1", ""}, {"ResaleNumberTB", " abc-12-3456 "}});
        EXPECT_TRUE(group->isVisibleTo(&page));
        Press(&page, "NextBtn");
        // SalesTaxStatusRB1 with a resale number is stored as tax status 4.
        EXPECT_EQ(Order().TaxStatus, 4);
        // " abc-12-3456 " loses its blanks and hyphen and is upper-cased to "ABC123456", nine
        // characters, the length the "resale of 9 after cleaning" row accepts.
        EXPECT_EQ(Order().ResaleNumber, "ABC123456");
    }
    {
        // The cost page stores the state as typed, and status 2 outside California.
        WizShowCostsFirstFrm page;
        auto* question = page.findChild<QLabel*>("SalesTaxMsg");
        Fill(&page, {{"ShippingStateTB", "ca"}});
        // The tax question appears for "ca" typed in lower case, so the comparison with California
        // ignores case; typing "ny" hides it again.
        EXPECT_TRUE(question->isVisibleTo(&page));
        Fill(&page, {{"ShippingStateTB", "ny"}});
        EXPECT_FALSE(question->isVisibleTo(&page));
        Press(&page, "NextBtn");
        EXPECT_EQ(Order().ShippingState, "ny");
        EXPECT_EQ(Order().TaxStatus, 2);
    }
}

// Back stores whatever is typed without checking it, and reopening the page shows the stored
// values, so the check only happens when Next is pressed.
TEST_F(WizardPageTest, BackStoresUncheckedValuesAndTheNextLoadShowsThem) {
    {
        WizNameAndEmailFrm page;
        // Both the first name and the email would fail a check here; Back must raise no box for
        // either.
        Fill(&page, Merge(kName, {{"FirstNameTB", ""}, {"EmailAddressTB", "not an address"}}));
        Press(&page, "BackBtn");
        EXPECT_EQ(WizardPageResult(), kWizardBack);
        EXPECT_TRUE(boxes_.Calls().empty());
    }
    EXPECT_EQ(Order().EMailAddress, "not an address");
    // A new page loads from the record, so it shows the unchecked email stored by Back.
    WizNameAndEmailFrm again;
    EXPECT_EQ(Text(&again, "EmailAddressTB"), "not an address");
    EXPECT_EQ(Text(&again, "LastNameTB"), "Smith");
    // Next now runs the checks, and the empty first name, checked before the email, is the one
    // reported.
    Press(&again, "NextBtn");
    EXPECT_EQ(LastBox(), "Your name is required in the first name field.");

    WizCreditCardFrm card;
    // "1234" fails the card number check, yet Back stores it as typed.
    Fill(&card, Merge(kCard, {{"CreditCardNumberTB", "1234"}}));
    Press(&card, "BackBtn");
    EXPECT_EQ(Order().CreditCardNumber, "1234");
}

// Cancel must store nothing, whatever was typed or chosen on any data page.
TEST_F(WizardPageTest, CancelLeavesTheOrderRecordAsItWas) {
    const std::vector<std::pair<const char*, PageFactory>> pages{
        {"WizNameAndEmailFrm", Make<WizNameAndEmailFrm>()},
        {"WizShippingAdrFrm", Make<WizShippingAdrFrm>()},
        {"WizBillingAdrFrm", Make<WizBillingAdrFrm>()},
        {"WizSalesTaxFrm", Make<WizSalesTaxFrm>()},
        {"WizShowCostsFirstFrm", Make<WizShowCostsFirstFrm>()},
        {"WizService2or4Frm", Make<WizService2or4Frm>()},
        {"WizService2TypeFrm", Make<WizService2TypeFrm>()},
        {"WizService4TypeFrm", Make<WizService4TypeFrm>(false)},
        {"WizService4LegacyFrm", Make<WizService4TypeFrm>(true)},
        {"WizService2PocketFrm", Make<WizService2PocketFrm>()},
        {"WizService2ProdFrm", Make<WizServiceProdFrm>(2)},
        {"WizService4ProdFrm", Make<WizServiceProdFrm>(4)},
        {"WizCreditCardFrm", Make<WizCreditCardFrm>()},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        InitOrderRecord();
        Order().TaxStatus = 1;
        const std::string before = DumpOrder(Order());
        std::unique_ptr<WizardPage> page = make();
        // Every line edit gets "12" and every option is clicked, so the last option in each group
        // ends up chosen; if any of these were stored, the dump would differ from the snapshot.
        for (QLineEdit* box : page->findChildren<QLineEdit*>()) box->setText("12");
        for (QRadioButton* option : page->findChildren<QRadioButton*>()) option->click();
        Press(page.get(), "CancelBtn");
        EXPECT_EQ(WizardPageResult(), kWizardCancel);
        EXPECT_EQ(DumpOrder(Order()), before);
    }
}

}  // namespace
