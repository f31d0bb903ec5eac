/*
 * Credit-card page: card holder, number, two-digit expiry month and year, and a card type out of
 * three options. The constructor prefills the boxes from the order record and then attaches digit
 * filters to the month and year boxes. Check passes the texts and the 1-based card type to
 * CheckCreditCard and warns on a non-empty message. Store writes them back, with the expiry joined
 * by CreditCardExpirationText.
 */
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_details.h"
#include "ordering/order_form_checks.h"
#include "ordering/order_record.h"
#include "ordering/wizard/wizard_pages.h"

namespace {

QLabel* Caption(const char* text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Month and year boxes keep only the digits typed into them.
void KeepDigitsIn(QLineEdit* box) {
    // Replacing the text emits textChanged again, but the second pass finds only digits and sets
    // nothing, so the handler does not loop. Example: typing "1a" leaves "1".
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        const std::string digits = KeepDigits(text.toStdString());
        if (digits != text.toStdString()) box->setText(QString::fromStdString(digits));
    });
}

}  // namespace

WizCreditCardFrm::WizCreditCardFrm() : WizardPage("WizCreditCardFrm", WizardButtons{}) {
    const OrderRecord& o = Order();
    AddWizardText(Body(), "Please enter your credit card information:");
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    auto* holder = new QVBoxLayout;
    holder->setSpacing(0);
    holder->addWidget(Caption("Name of card holder:"));
    holder->addWidget(Caption("(person's name exactly"));
    holder->addWidget(Caption("as shown on card)"));
    grid->addLayout(holder, 0, 0);
    name_ = new QLineEdit;
    name_->setObjectName("NameAsOnCreditCardTB");
    grid->addWidget(name_, 0, 1, 1, 4, Qt::AlignTop);
    grid->addWidget(Caption("Credit card number:"), 1, 0);
    number_ = new QLineEdit;
    number_->setObjectName("CreditCardNumberTB");
    grid->addWidget(number_, 1, 1, 1, 4);
    grid->addWidget(Caption("Expiration date:"), 2, 0);
    grid->addWidget(Caption("Month"), 2, 1);
    month_ = new QLineEdit;
    month_->setObjectName("ExpirationDateMonthTB");
    month_->setMaxLength(2);
    // Gives room for the width of four zeros plus 12 pixels, which fits the two allowed digits
    // with margin.
    month_->setMaximumWidth(month_->fontMetrics().horizontalAdvance("0000") + 12);
    grid->addWidget(month_, 2, 2);
    grid->addWidget(Caption("Year"), 2, 3);
    year_ = new QLineEdit;
    year_->setObjectName("ExpirationDateYearTB");
    year_->setMaxLength(2);
    year_->setMaximumWidth(year_->fontMetrics().horizontalAdvance("0000") + 12);
    grid->addWidget(year_, 2, 4, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);
    Body()->addLayout(grid);

    auto* types = new QHBoxLayout;
    types->addWidget(Caption("Credit card type:"));
    // Option element i stands for card type i + 1: 1 MasterCard, 2 Visa, 3 American Express.
    type_ = new WizardOptions(this, "CreditCardTypeRB", {"MasterCard", "Visa", "American Express"});
    for (int i = 0; i < 3; ++i) types->addWidget(type_->Button(i));
    types->addStretch(1);
    Body()->addLayout(types);
    QLabel* note = AddWizardIconText(Body(),
                                     "Don't worry!  We encrypt your credit card number, along with your entire order "
                                     "before sending it over the Internet.");
    QFont f = note->font();
    // Enlarges the note by 9.75/8 = 1.21875, for example from 8 pt to 9.75 pt.
    f.setPointSizeF(f.pointSizeF() * 9.75 / 8.0);
    note->setFont(f);
    Body()->addStretch(1);

    name_->setText(WizardQString(o.NameAsOnCreditCard));
    number_->setText(WizardQString(o.CreditCardNumber));
    // The stored expiry is month then year, two characters each: "0427" shows month "04" and year
    // "27". An expiry of two characters or fewer leaves the year empty.
    month_->setText(WizardQString(o.CreditCardExpiration.substr(0, 2)));
    year_->setText(WizardQString(o.CreditCardExpiration.size() > 2 ? o.CreditCardExpiration.substr(2, 2) : ""));
    // Stored types 1 to 3 choose element type − 1. Any other value, 0 included, chooses
    // MasterCard.
    type_->Choose(o.CreditCardType >= 1 && o.CreditCardType <= 3 ? o.CreditCardType - 1 : 0);
    // The filters are connected after the prefill, so texts read from the order record are shown
    // without being filtered.
    KeepDigitsIn(month_);
    KeepDigitsIn(year_);
}

bool WizCreditCardFrm::Check() {
    const int chosen = type_->Chosen();
    // With no option chosen (Chosen is −1), the card counts as type 1; Store uses the same
    // mapping.
    const std::string message =
        CheckCreditCard(WizardBoxText(name_), WizardBoxText(number_), static_cast<int16_t>(chosen < 0 ? 1 : chosen + 1),
                        WizardBoxText(month_), WizardBoxText(year_));
    if (!message.empty()) Warn(message);
    return message.empty();
}

void WizCreditCardFrm::Store() {
    OrderRecord& o = Order();
    o.NameAsOnCreditCard = LimitText50(WizardBoxText(name_));
    o.CreditCardNumber = LimitText30(WizardBoxText(number_));
    o.CreditCardExpiration = CreditCardExpirationText(WizardBoxText(month_), WizardBoxText(year_));
    const int chosen = type_->Chosen();
    o.CreditCardType = static_cast<int16_t>(chosen < 0 ? 1 : chosen + 1);
}
