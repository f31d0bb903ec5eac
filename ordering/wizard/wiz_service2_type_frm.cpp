/*
 * Offers the four double-sided services and turns the choice into a service code. Loading maps the
 * order's current code to a position. For a 2-layer production code it also keeps the plating and
 * the speed in days, so that choosing Production again lets Store rebuild a code with them. The
 * Pocketrun choice keeps whichever of the two Pocketrun codes was loaded.
 */
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_record.h"
#include "ordering/wizard/service_page_parts.h"
#include "ordering/wizard/wizard_pages.h"

WizService2TypeFrm::WizService2TypeFrm()
    : WizardPage("WizService2TypeFrm", WizardButtons{}, kWizardTallPageHeightTwips) {
    AddWizardText(Body(), "Select a double-sided board manufacturing service:");
    options_ = new WizardOptions(this, "ManufacturingServiceRB",
                                 {"Standard Service", "Production Service", "Swiftlot Service", "Pocketrun Service"});
    AddServiceOption(Body(), options_, 0,
                     "High quality double-sided boards with plated through holes.  Silkscreen and solder masks are "
                     "not included.  A great option for small quantities and prototyping.");
    AddServiceOption(Body(), options_, 1,
                     "Production quality double-sided boards with plated through holes, including solder masks and "
                     "top layer silkscreen.  This is our best value when ordering larger quantities.");
    AddServiceOption(Body(), options_, 2,
                     "The same top quality PCBs as our Production Service (solder masks and top layer silkscreen "
                     "included).  The board size must be 21 square inches or smaller.  Four boards just " +
                         WizardPriceText(GetSwiftlotPrice()),
                     "SwiftlotMsg");
    AddServiceOption(Body(), options_, 3,
                     "Our least expensive PCB option.  These are the same high quality double-sided boards as our "
                     "Standard or Production services, however the board size must be exactly 3.8\" x 2.5\".",
                     "PocketrunMsg");
    Body()->addStretch(1);

    loaded_ = Order().ServiceType;
    // These are the defaults for a code that is not production: 10 days, and plating 0, which
    // Store turns into plating 2.
    speed_ = 10;
    plating_ = 0;
    int16_t plating = 0;
    int speed = 0;
    if (loaded_ == 1) {
        options_->Choose(0);
    } else if (ProductionServiceChoice(2, loaded_, &plating, &speed)) {
        plating_ = plating;
        // Speed is kept in days and turned back into a 2-layer speed element in Store.
        speed_ = DaysOfSpeedElement(2, speed);
        options_->Choose(1);
    } else if (loaded_ == 4 || loaded_ == 17) {
        options_->Choose(3);
    } else if (loaded_ == 5) {
        options_->Choose(2);
    } else {
        options_->Choose(0);
    }
}

void WizService2TypeFrm::Store() {
    OrderRecord& o = Order();
    switch (options_->Chosen()) {
        case 1:
            o.ServiceType = ProductionServiceCode(2, plating_ == 1 ? 1 : 2, SpeedElementOfDays(2, speed_));
            break;
        case 2:
            o.ServiceType = 5;
            break;
        case 3:
            // Choosing Pocketrun also sets shipping code 2.
            o.ShippingService = 2;
            // A loaded 4 stays 4. Anything else, including 17 or a code from another service,
            // becomes 17.
            o.ServiceType = loaded_ == 4 ? 4 : 17;
            break;
        default:
            // Standard and no choice (-1) both store 1.
            o.ServiceType = 1;
    }
}
