/*
 * A general text page whose single top-left aligned label starts empty and is filled later through
 * SetText.
 */
#include <QLabel>
#include <QVBoxLayout>

#include "ordering/wizard/wizard_pages.h"

WizTextFrm::WizTextFrm() : WizardPage("WizTextFrm", WizardButtons{true, "Next >", true, false}) {
    text_ = AddWizardText(Body(), "", "TextMsg");
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Body()->addStretch(1);
}

void WizTextFrm::SetText(const std::string& text) {
    text_->setText(WizardQString(text));
}
