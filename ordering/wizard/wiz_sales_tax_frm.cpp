/*
 * Maps the positions of the shared three-way tax question to stored tax status codes and back,
 * builds that question, and runs the sales-tax page. The page loads the status and resale number
 * from the order. It shows the resale row and its note only for the resale or government answer,
 * and re-checks that on each click. Check hands the chosen status and resale text to CheckSalesTax
 * and warns with any message it returns. Store writes the status, using 1 when nothing is chosen,
 * and the cleaned resale number.
 */
#include <QButtonGroup>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ordering/order_form_checks.h"
#include "ordering/order_record.h"
#include "ordering/ordering_settings.h"
#include "ordering/wizard/wizard_pages.h"

namespace {

// Position to status: 0 (taxable) is 1, 1 (resale) is 4, and 2 (government) is 3. No position
// holds status 2.
constexpr int16_t kTaxStatusOfOption[3] = {1, 4, 3};

}  // namespace

int16_t TaxStatusOfOption(int element) {
    // Any position outside 0..2, including -1 for no choice, gives -1.
    return element >= 0 && element < 3 ? kTaxStatusOfOption[element] : -1;
}

int TaxOptionOfStatus(int16_t status) {
    for (int i = 0; i < 3; ++i) {
        // A status with no position, such as 2, gives -1, which Choose takes as clearing every
        // button.
        if (kTaxStatusOfOption[i] == status) return i;
    }
    return -1;
}

WizardOptions* MakeSalesTaxOptions(QWidget* owner, QVBoxLayout* layout) {
    auto* options = new WizardOptions(owner, "SalesTaxStatusRB",
                                      {"Yes - State sales tax must be paid", "No - These boards are for resale",
                                       "No - These boards are being purchased by the US government"});
    for (int i = 0; i < options->Count(); ++i) layout->addWidget(options->Button(i));
    return options;
}

WizSalesTaxFrm::WizSalesTaxFrm() : WizardPage("WizSalesTaxFrm", WizardButtons{}) {
    const OrderRecord& o = Order();
    AddWizardText(Body(), "Is this order taxable:");
    options_ = MakeSalesTaxOptions(this, Body());

    resaleGroup_ = new QWidget;
    auto* group = new QVBoxLayout(resaleGroup_);
    group->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel("Resale number:");
    caption->setObjectName("ResaleNumberTxt");
    row->addWidget(caption);
    resale_ = new QLineEdit;
    resale_->setObjectName("ResaleNumberTB");
    row->addWidget(resale_, 1);
    group->addLayout(row);
    auto* note = new QHBoxLayout;
    auto* note1 = new QLabel("NOTE:");
    note1->setObjectName("Note1Txt");
    QFont bold = note1->font();
    bold.setBold(true);
    note1->setFont(bold);
    note->addWidget(note1, 0, Qt::AlignTop);
    auto* note2 = new QLabel(WizardQString(
        "We can not accept any tax exempt orders unless we have a resale certificate on file BEFORE the order is "
        "placed.  Send email to " +
        GetOrderingSettings().MakerSupportEmail + " for instructions on submitting your resale certificate."));
    note2->setObjectName("Note2Txt");
    // Plain text keeps the email address and the rest of the note shown exactly as written.
    note2->setTextFormat(Qt::PlainText);
    note2->setWordWrap(true);
    note->addWidget(note2, 1);
    group->addLayout(note);
    Body()->addWidget(resaleGroup_);
    Body()->addStretch(1);

    resale_->setText(WizardQString(o.ResaleNumber));
    options_->Choose(TaxOptionOfStatus(o.TaxStatus));
    ShowResaleGroup();
    // idClicked comes only from user clicks, not from Choose, so the call above sets the first
    // state.
    connect(options_->Group(), &QButtonGroup::idClicked, this, [this] { ShowResaleGroup(); });
}

void WizSalesTaxFrm::ShowResaleGroup() {
    const int16_t status = TaxStatusOfOption(options_->Chosen());
    resaleGroup_->setVisible(status == 4 || status == 3);
}

bool WizSalesTaxFrm::Check() {
    const std::string message = CheckSalesTax(TaxStatusOfOption(options_->Chosen()), WizardBoxText(resale_));
    if (!message.empty()) Warn(message);
    return message.empty();
}

void WizSalesTaxFrm::Store() {
    OrderRecord& o = Order();
    const int16_t status = TaxStatusOfOption(options_->Chosen());
    // A -1 (nothing chosen) is stored as 1, taxable.
    o.TaxStatus = status < 0 ? 1 : status;
    o.ResaleNumber = CleanResaleNumber(WizardBoxText(resale_));
}
