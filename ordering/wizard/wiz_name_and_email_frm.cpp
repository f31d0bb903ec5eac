/*
 * Name and contact page. Its five text boxes are prefilled from the order record. Check passes the
 * box texts to CheckNameAndEmail and shows its message. Store writes the texts back with per-field
 * length limits.
 */
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_form_checks.h"
#include "ordering/order_record.h"
#include "ordering/wizard/wizard_pages.h"

WizNameAndEmailFrm::WizNameAndEmailFrm() : WizardPage("WizNameAndEmailFrm", WizardButtons{}) {
    AddWizardText(Body(), "Please enter your name and optional business name:");
    auto* names = new QGridLayout;
    first_ = AddWizardTextRow(names, 0, "First name:", "FirstNameTB");
    last_ = AddWizardTextRow(names, 1, "Last name:", "LastNameTB");
    business_ = AddWizardTextRow(names, 2, "Business name:", "BusinessNameTB");
    Body()->addLayout(names);
    AddWizardText(Body(), "Please enter your email address and phone number.  We will contact you by email if there "
                          "are questions about your order:");
    auto* contact = new QGridLayout;
    email_ = AddWizardTextRow(contact, 0, "Email address:", "EmailAddressTB");
    phone_ = AddWizardTextRow(contact, 1, "Phone number:", "PhoneNumberTB");
    Body()->addLayout(contact);
    Body()->addStretch(1);

    const OrderRecord& o = Order();
    first_->setText(WizardQString(o.FirstName));
    last_->setText(WizardQString(o.LastName));
    business_->setText(WizardQString(o.BusinessName));
    email_->setText(WizardQString(o.EMailAddress));
    phone_->setText(WizardQString(o.PhoneNumber));
}

bool WizNameAndEmailFrm::Check() {
    const std::string message = CheckNameAndEmail(WizardBoxText(first_), WizardBoxText(last_),
                                                  WizardBoxText(business_), WizardBoxText(email_),
                                                  WizardBoxText(phone_));
    // A non-empty message is shown and also refuses the page; an empty one lets it pass.
    if (!message.empty()) Warn(message);
    return message.empty();
}

void WizNameAndEmailFrm::Store() {
    OrderRecord& o = Order();
    // The limits are 30 for first and last name, 50 for business and email and 20 for phone.
    // Longer text is cut by the LimitText routines on storing, not in the boxes.
    o.FirstName = LimitText30(WizardBoxText(first_));
    o.LastName = LimitText30(WizardBoxText(last_));
    o.BusinessName = LimitText50(WizardBoxText(business_));
    o.EMailAddress = LimitText50(WizardBoxText(email_));
    o.PhoneNumber = LimitText20(WizardBoxText(phone_));
}
