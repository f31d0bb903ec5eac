/*
 * First page of the plot-file wizard: fixed texts only, with no fields, so it has no checks and
 * stores nothing.
 */
#include <QVBoxLayout>

#include "ordering/wizard/wizard_pages.h"

WizManFTPFirstFrm::WizManFTPFirstFrm()
    : WizardPage("WizManFTPFirstFrm", WizardButtons{false, "Next >", true, false}) {
    AddWizardText(Body(), "You are preparing to create a plot file that can be submitted to Tracemill for "
                          "manufacturing.  Use this command only if the \"Order Boards Via The Internet\" command "
                          "does not work with your Internet access.");
    AddWizardText(Body(), "In the following several forms, you will enter your name, address and billing "
                          "information.  This information will be combined with your layout into the single plot "
                          "file.");
    AddWizardText(Body(), "After the plot file is generated, you will be given instructions on how to submit the "
                          "file to Tracemill for manufacturing.");
    // Two labels in the design that read as one text.
    AddWizardIconText(Body(),
                      "It is strongly recommended that you use the most recent version of Tracemill when "
                      "submitting an order.  In some cases, an out-of-date version may create a plot file that "
                      "cannot be processed.  See the online help topic: \"How to get the most recent version of "
                      "Tracemill\".",
                      nullptr, true);
    // The stretch keeps the texts at the top when the page is taller than they are.
    Body()->addStretch(1);
}
