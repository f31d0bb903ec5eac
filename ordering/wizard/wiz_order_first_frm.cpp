/*
 * Builds the fixed opening page of the ordering wizard. It holds three wrapped paragraphs about
 * reviewing the billed amount and the confirmation email, then a reminder with an information icon
 * to be online, and a stretch that keeps them at the top.
 */
#include <QVBoxLayout>

#include "ordering/wizard/wizard_pages.h"

// The one string in WizardButtons becomes the caption of the Next button, which every page has.
WizOrderFirstFrm::WizOrderFirstFrm() : WizardPage("WizOrderFirstFrm", WizardButtons{false, "Next >", true, false}) {
    AddWizardText(Body(), "You are preparing to order the currently loaded PC board from Tracemill.");
    AddWizardText(Body(), "Before your order is sent, you will have a chance to review the exact amount that you "
                          "will be billed.  After completing the final form and pressing the Place Order button, "
                          "your order will be sent for manufacturing.");
    AddWizardText(Body(), "Typically within one hour after your order is placed, Tracemill will send you email "
                          "confirming that it has been received.");
    AddWizardIconText(Body(), "Before you continue, make sure your computer is connected to the Internet via your "
                              "provider.");
    Body()->addStretch(1);
}
