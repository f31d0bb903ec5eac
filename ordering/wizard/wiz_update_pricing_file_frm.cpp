/*
 * Builds the page that starts a pricing file update. It explains what the pricing file is used to
 * compute, reminds the user to be online, and asks them to press the Next button, here captioned
 * "Update".
 */
#include <QVBoxLayout>

#include "ordering/wizard/wizard_pages.h"

WizUpdatePricingFileFrm::WizUpdatePricingFileFrm()
    : WizardPage("WizUpdatePricingFileFrm", WizardButtons{false, "Update", true, false}) {
    AddWizardText(Body(), "You are preparing to update the pricing file.  The pricing file is used to compute the "
                          "manufacturing and shipping costs for an order.");
    AddWizardIconText(Body(), "Before you continue, make sure your computer is connected to the Internet via your "
                              "provider.");
    AddWizardText(Body(), "Press the \"Update\" button to retrieve the current pricing file from the Tracemill "
                          "server over the Internet.");
    Body()->addStretch(1);
}
