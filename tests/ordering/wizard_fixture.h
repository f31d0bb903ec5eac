// The fixture of the wizard page tests: the ordering fixture with the standard pricing file (plus the
// country "CANADA" written in capitals, which the province rule needs), a 2 by 1 inch board, and
// helpers to fill a page's controls and press its buttons without showing it.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ordering/wizard/wizard_pages.h"
#include "tests/ordering/ordering_fixture.h"
#include "tests/support/page_script.h"

using PageFactory = std::function<std::unique_ptr<WizardPage>()>;

template <typename Page, typename... Args>
PageFactory Make(Args... args) {
    return [=] { return std::make_unique<Page>(args...); };
}

class WizardPageTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        contents.records.push_back({"*CANADA", "B", "2500"});
        WritePricingFile(CustomFile("Pricing.dat"), contents);
        ASSERT_EQ(LoadPricingFile(), 0);
        PlaceOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
        WizardPageResult() = 0;
    }

    static void Fill(QDialog* page, const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values) {
            ASSERT_NE(page->findChild<QObject*>(QString::fromStdString(name)), nullptr) << name;
        }
        PageScript::FillControls(page, values);
    }

    static void Press(QDialog* page, const char* button) {
        auto* b = page->findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    static std::string Text(QDialog* page, const char* name) {
        if (auto* box = page->findChild<QLineEdit*>(name)) return box->text().toStdString();
        return "<none>";
    }

    // The last box's text, "" when no box was shown.
    std::string LastBox() const { return boxes_.Calls().empty() ? "" : boxes_.Calls().back().text; }
};

// Every field of the order record but the costs as text, for comparing records.
inline std::string DumpOrder(const OrderRecord& o) {
    std::string d;
    for (const std::string* t :
         {&o.FirstName, &o.LastName, &o.BusinessName, &o.ShippingAddressLine1, &o.ShippingAddressLine2,
          &o.ShippingCity, &o.ShippingState, &o.ShippingZip, &o.ShippingCountry, &o.OrderDate, &o.OrderTime,
          &o.PhoneNumber, &o.EMailAddress, &o.NameAsOnCreditCard, &o.CreditCardNumber, &o.CreditCardExpiration,
          &o.BillingAddressLine1, &o.BillingCity, &o.BillingState, &o.BillingZip, &o.BillingCountry,
          &o.ReservedText1, &o.ResaleNumber, &o.FedExAccountNumber, &o.ReservedText2, &o.OrderID,
          &o.LayoutFileName})
        d += *t + "|";
    for (int16_t n : {o.CreditCardType, o.Quantity, o.ServiceType, o.SilkScreenOption, o.SolderMaskOption,
                      o.ShippingService, o.TaxStatus, o.LinkState})
        d += std::to_string(n) + "|";
    return d;
}
