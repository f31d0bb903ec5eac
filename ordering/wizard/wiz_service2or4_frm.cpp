/*
 * Asks for 2 or 4 layers and changes the service code only when the layer family changes. It
 * resets the code to 1 for 2 layers or 7 for 4 layers, and keeps a code that already has the
 * chosen layer count.
 */
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_record.h"
#include "ordering/wizard/service_page_parts.h"
#include "ordering/wizard/wizard_pages.h"

WizService2or4Frm::WizService2or4Frm() : WizardPage("WizService2or4Frm", WizardButtons{}) {
    AddWizardText(Body(), "Select a 2 or 4 layer board manufacturing service:");
    options_ = new WizardOptions(this, "ManufacturingServiceRB", {"2 Layer Boards", "4 Layer Boards"});
    AddServiceOption(Body(), options_, 0,
                     "Two layer boards work well for most simple applications.  They are less expensive and take "
                     "fewer days to manufacture than four layer boards. ");
    AddServiceOption(Body(), options_, 1,
                     "Four layer boards offer better noise immunity, can be much more compact and are easier to "
                     "design than two layer boards.  Only select \"4 Layers\" if you are designing your PCB to use "
                     "the power and ground internal planes.");
    Body()->addStretch(1);
    // The page opens on 4 layers only when GetServiceLayerCount gives 4; every other count opens
    // on 2.
    options_->Choose(GetServiceLayerCount(Order().ServiceType) == 4 ? 1 : 0);
}

void WizService2or4Frm::Store() {
    int16_t& service = Order().ServiceType;
    const int16_t layers = GetServiceLayerCount(service);
    switch (options_->Chosen()) {
        case 0:
            if (layers != 2) service = 1;
            break;
        case 1:
            if (layers != 4) service = 7;
            break;
        default:
            // No choice (-1) falls back to code 1.
            service = 1;
    }
}
