/*
 * Provides the rounded price text used by several service pages. It also builds the 2-layer
 * Pocketrun page, which offers Pocketrun and PocketrunPlus with their prices and maps them to
 * service codes 4 and 17.
 */
#include <QVBoxLayout>
#include <cmath>

#include "ordering/cost_rules.h"
#include "ordering/order_record.h"
#include "ordering/wizard/service_page_parts.h"
#include "ordering/wizard/wizard_pages.h"

std::string WizardPriceText(int32_t cents) {
    // Whole dollars, a half going to the even neighbour.
    const double dollars = std::nearbyint(cents / 100.0);
    // For example, 2450 cents gives 24.5, which rounds to "$24.", and 2550 gives "$26.". The
    // trailing full stop ends the caption's sentence.
    return "$" + std::to_string(static_cast<long long>(dollars)) + ".";
}

WizService2PocketFrm::WizService2PocketFrm() : WizardPage("WizService2PocketFrm", WizardButtons{}) {
    AddWizardText(Body(), "Select a 2-layer Pocketrun type.  Pocketruns have a fixed size of 3.8\" x 2.5\". By "
                          "standardizing on this size and a quantity of 3, we can offer these boards at a very low "
                          "price.");
    options_ = new WizardOptions(this, "ManufacturingServiceRB", {"Pocketrun", "PocketrunPlus"});
    AddServiceOption(Body(), options_, 0,
                     "Very high quality double-sided boards without the green soldermask coating or the white "
                     "component outlines and text.  Three boards just " +
                         WizardPriceText(GetPocketrunPrice()),
                     "PocketrunMsg");
    AddServiceOption(Body(), options_, 1,
                     "The same professional quality boards as our Production service, including the green "
                     "soldermask and white silkscreen layers.  Three boards just " +
                         WizardPriceText(GetPocketrunPlusPrice()),
                     "PocketrunPlusMsg");
    Body()->addStretch(1);
    // Code 4 opens on Pocketrun; any other code, even one that is not a Pocketrun service, opens
    // on PocketrunPlus.
    options_->Choose(Order().ServiceType == 4 ? 0 : 1);
}

void WizService2PocketFrm::Store() {
    // Any position but 0, including no choice, stores 17.
    Order().ServiceType = options_->Chosen() == 0 ? 4 : 17;
}
