/*
 * Builds the opening page of a test run. It has text saying the command checks the connection to
 * the ordering server and orders nothing, an online reminder, and a Next button captioned "Test".
 */
#include <QVBoxLayout>

#include "ordering/wizard/wizard_pages.h"

WizTestFirstFrm::WizTestFirstFrm() : WizardPage("WizTestFirstFrm", WizardButtons{false, "Test", true, false}) {
    AddWizardText(Body(), "You are preparing to test ordering PC boards from Tracemill.");
    AddWizardText(Body(), "Use this command to verify that your computer connects properly with the Tracemill "
                          "server via the Internet.");
    AddWizardText(Body(), "This command will not submit your layout for manufacturing or commit you to ordering in "
                          "any way.");
    AddWizardIconText(Body(), "Before you continue, make sure your computer is connected to the Internet via your "
                              "provider.");
    Body()->addStretch(1);
}
