/*
 * Billing-address page. Each field is prefilled from the order record's billing value, or from the
 * shipping value while the billing one is empty. Check passes the box texts to CheckBillingAddress
 * and shows its message; Store writes the texts back with fixed length limits.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_form_checks.h"
#include "ordering/order_record.h"
#include "ordering/wizard/wizard_pages.h"

namespace {

// The billing field, or the shipping field while the billing one is empty.
const std::string& Either(const std::string& billing, const std::string& shipping) {
    // Returning a reference is valid because the callers pass fields of the order record, which
    // outlive the call.
    return billing.empty() ? shipping : billing;
}

}  // namespace

WizBillingAdrFrm::WizBillingAdrFrm() : WizardPage("WizBillingAdrFrm", WizardButtons{}) {
    const OrderRecord& o = Order();
    AddWizardText(Body(), "Please enter the address where you receive your credit card bill:");
    auto* grid = new QGridLayout;
    line1_ = AddWizardTextRow(grid, 0, "Address:", "BillingAddressLine1TB");
    city_ = AddWizardTextRow(grid, 1, "City:", "BillingCityTB");
    state_ = AddWizardTextRow(grid, 2, "State or province:", "BillingStateTB");
    zip_ = AddWizardTextRow(grid, 3, "Zip or postal code:", "BillingZipTB");
    grid->addWidget(new QLabel("Country:"), 4, 0);
    // The country list starts on the billing country, or on the shipping country when no billing
    // country is stored.
    country_ = MakeCountryList("BillingCountryLB", Either(o.BillingCountry, o.ShippingCountry));
    grid->addWidget(country_, 4, 1);
    Body()->addLayout(grid);
    Body()->addStretch(1);

    line1_->setText(WizardQString(Either(o.BillingAddressLine1, o.ShippingAddressLine1)));
    city_->setText(WizardQString(Either(o.BillingCity, o.ShippingCity)));
    state_->setText(WizardQString(Either(o.BillingState, o.ShippingState)));
    zip_->setText(WizardQString(Either(o.BillingZip, o.ShippingZip)));
}

bool WizBillingAdrFrm::Check() {
    const std::string message = CheckBillingAddress(WizardBoxText(line1_), WizardBoxText(city_), WizardBoxText(state_),
                                                    WizardBoxText(zip_), WizardStdString(country_->currentText()));
    // A non-empty message is both the warning shown and the reason the page is refused.
    if (!message.empty()) Warn(message);
    return message.empty();
}

void WizBillingAdrFrm::Store() {
    OrderRecord& o = Order();
    // The limits are 50 for the address, 30 for city and country and 20 for the zip. The state
    // goes through StoredStateText rather than a plain length limit.
    o.BillingAddressLine1 = LimitText50(WizardBoxText(line1_));
    o.BillingCity = LimitText30(WizardBoxText(city_));
    o.BillingState = StoredStateText(WizardBoxText(state_));
    o.BillingZip = LimitText20(WizardBoxText(zip_));
    o.BillingCountry = LimitText30(WizardStdString(country_->currentText()));
}
