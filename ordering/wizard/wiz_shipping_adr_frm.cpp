/*
 * Collects the shipping address: five text rows and the country list are filled from the order.
 * Check passes all six values to CheckShippingAddress and keeps the page open with a warning when
 * it returns a message. Store writes each value back through its own limiting helper.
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

WizShippingAdrFrm::WizShippingAdrFrm() : WizardPage("WizShippingAdrFrm", WizardButtons{}) {
    const OrderRecord& o = Order();
    AddWizardText(Body(), "Please enter your shipping address:");
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    line1_ = AddWizardTextRow(grid, 0, "Street address:", "ShippingAddressLine1TB");
    line2_ = AddWizardTextRow(grid, 1, "Suite or Dept #:", "ShippingAddressLine2TB");
    city_ = AddWizardTextRow(grid, 2, "City:", "ShippingCityTB");
    state_ = AddWizardTextRow(grid, 3, "State or province:", "ShippingStateTB");
    zip_ = AddWizardTextRow(grid, 4, "Zip or postal code:", "ShippingZipTB");
    grid->addWidget(new QLabel("Country:"), 5, 0);
    // The list opens on the order's country, as picked by GetCountryListItems.
    country_ = MakeCountryList("ShippingCountryLB", o.ShippingCountry);
    grid->addWidget(country_, 5, 1);
    Body()->addLayout(grid);
    // true picks the warning icon in place of the information one.
    AddWizardIconText(Body(), "We can NOT ship to a post office box.", nullptr, true);
    Body()->addStretch(1);

    line1_->setText(WizardQString(o.ShippingAddressLine1));
    line2_->setText(WizardQString(o.ShippingAddressLine2));
    city_->setText(WizardQString(o.ShippingCity));
    state_->setText(WizardQString(o.ShippingState));
    zip_->setText(WizardQString(o.ShippingZip));
}

bool WizShippingAdrFrm::Check() {
    const std::string message =
        CheckShippingAddress(WizardBoxText(line1_), WizardBoxText(line2_), WizardBoxText(city_), WizardBoxText(state_),
                             WizardBoxText(zip_), WizardStdString(country_->currentText()));
    if (!message.empty()) Warn(message);
    return message.empty();
}

void WizShippingAdrFrm::Store() {
    OrderRecord& o = Order();
    // Each field passes through its LimitText helper before it reaches the record.
    o.ShippingAddressLine1 = LimitText50(WizardBoxText(line1_));
    o.ShippingAddressLine2 = LimitText50(WizardBoxText(line2_));
    o.ShippingCity = LimitText30(WizardBoxText(city_));
    // The state goes through StoredStateText, not a plain limit as on the cost page.
    o.ShippingState = StoredStateText(WizardBoxText(state_));
    o.ShippingZip = LimitText20(WizardBoxText(zip_));
    o.ShippingCountry = LimitText30(WizardStdString(country_->currentText()));
}
