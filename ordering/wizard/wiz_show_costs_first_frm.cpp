/*
 * Starts the cost calculator. It asks for the destination country and state and, only for a
 * California destination, the shared tax question. The question's visibility follows each country
 * choice and each edit of the state. Check validates the destination together with the chosen tax
 * status through CheckCostDestination. Store writes the country and state, plus a tax status that
 * is 2 outside California.
 */
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_form_checks.h"
#include "ordering/order_record.h"
#include "ordering/wizard/wizard_pages.h"


WizShowCostsFirstFrm::WizShowCostsFirstFrm()
    : WizardPage("WizShowCostsFirstFrm", WizardButtons{false, "Next >", true, true}) {
    const OrderRecord& o = Order();
    AddWizardText(Body(), "Use this form to determine the exact cost to have your boards made and shipped by "
                          "Tracemill.");
    AddWizardText(Body(), "Enter the state and country where your boards will be shipped to:");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Country to ship to:"), 0, 0);
    country_ = MakeCountryList("ShippingCountryLB", o.ShippingCountry);
    grid->addWidget(country_, 0, 1);
    state_ = AddWizardTextRow(grid, 1, "State or province:", "ShippingStateTB");
    Body()->addLayout(grid);

    taxQuestion_ = new QWidget;
    auto* tax = new QVBoxLayout(taxQuestion_);
    tax->setContentsMargins(0, 0, 0, 0);
    tax->setSpacing(0);
    auto* question = new QLabel("Is this order subject to California State Sales tax:");
    question->setObjectName("SalesTaxMsg");
    tax->addWidget(question);
    options_ = MakeSalesTaxOptions(this, tax);
    Body()->addWidget(taxQuestion_);
    Body()->addStretch(1);

    state_->setText(WizardQString(o.ShippingState));
    // A stored status of 2, left by an earlier non-California store, matches no position and
    // leaves every button clear.
    options_->Choose(TaxOptionOfStatus(o.TaxStatus));
    ShowTaxQuestion();
    // Neither signal fires for the values set above, so ShowTaxQuestion is called once first.
    connect(country_, &QComboBox::activated, this, [this] { ShowTaxQuestion(); });
    connect(state_, &QLineEdit::textChanged, this, [this] { ShowTaxQuestion(); });
}

void WizShowCostsFirstFrm::ShowTaxQuestion() {
    taxQuestion_->setVisible(
        IsCaliforniaDestination(WizardStdString(country_->currentText()), WizardBoxText(state_)));
}

bool WizShowCostsFirstFrm::Check() {
    const std::string message = CheckCostDestination(WizardStdString(country_->currentText()), WizardBoxText(state_),
                                                     TaxStatusOfOption(options_->Chosen()));
    if (!message.empty()) Warn(message);
    return message.empty();
}

void WizShowCostsFirstFrm::Store() {
    OrderRecord& o = Order();
    const std::string country = WizardStdString(country_->currentText());
    const std::string state = WizardBoxText(state_);
    o.ShippingCountry = LimitText30(country);
    // The state uses LimitText30 here, unlike StoredStateText on the address page.
    o.ShippingState = LimitText30(state);
    if (!IsCaliforniaDestination(country, state)) {
        o.TaxStatus = 2;
    } else {
        const int16_t status = TaxStatusOfOption(options_->Chosen());
        // Inside California, no choice (-1) is stored as 1.
        o.TaxStatus = status < 0 ? 1 : status;
    }
}
