// The 4-layer family page, WizService4TypeFrm, and its legacy form WizService4LegacyFrm, which also
// offers the 4-layer standard service.
#include <QVBoxLayout>

#include "ordering/cost_rules.h"
#include "ordering/order_record.h"
#include "ordering/wizard/service_page_parts.h"
#include "ordering/wizard/wizard_pages.h"

// legacy adds the Standard choice as position 3 and gives the page the taller height and its own
// object name.
WizService4TypeFrm::WizService4TypeFrm(bool legacy)
    : WizardPage(legacy ? "WizService4LegacyFrm" : "WizService4TypeFrm", WizardButtons{},
                 legacy ? kWizardTallPageHeightTwips : kWizardPageHeightTwips) {
    AddWizardText(Body(), "Select a 4-layer board manufacturing service:");
    std::vector<std::string> captions{"Production 4-Layer Service", "Swiftlot 4-Layer Service",
                                      "PocketrunPlus 4-Layer Service"};
    // Only the legacy page has a position 3, so Store's case 3 can arise only there.
    if (legacy) captions.push_back("Standard 4-Layer Service");
    options_ = new WizardOptions(this, "ManufacturingServiceRB", captions);
    AddServiceOption(Body(), options_, 0,
                     "Production quality 4-layer boards, including solder masks and a top layer silkscreen.  This "
                     "is our best 4-layer value when ordering larger quantities.");
    AddServiceOption(Body(), options_, 1,
                     "These are the same high quality 4-layer PCBs as our Production Service (solder masks and top "
                     "layer silkscreen included).  The board must be 21 square inches or smaller.  Four boards "
                     "just " +
                         WizardPriceText(GetSwiftlot4LayerPrice()),
                     "SwiftlotMsg");
    AddServiceOption(Body(), options_, 2,
                     "Our least expensive 4-layer option.  Production quality PCBs including solder masks and a "
                     "silkscreen, however the board size must be exactly 3.8\" x 2.5\".  Three boards just " +
                         WizardPriceText(GetPocketrunPlus4LayerPrice()),
                     "PocketrunMsg");
    if (legacy) {
        AddServiceOption(Body(), options_, 3,
                         "4-layer boards without the silkscreen and solder masks layers.  This option will be "
                         "discontinued after August 30th, 2009.",
                         "StandardMsg");
    }
    Body()->addStretch(1);

    const int16_t code = Order().ServiceType;
    // These are the same defaults as on the 2-layer page: 10 days and plating 0, unless the loaded
    // code is a 4-layer production code.
    speed_ = 10;
    plating_ = 0;
    int16_t plating = 0;
    int speed = 0;
    // A 4-layer production code opens Production with its plating and speed. Code 18 opens
    // PocketrunPlus and 19 opens Swiftlot. Code 7 opens Standard only on the legacy page.
    // Everything else, including 7 on the normal page, opens Production.
    if (ProductionServiceChoice(4, code, &plating, &speed)) {
        plating_ = plating;
        speed_ = DaysOfSpeedElement(4, speed);
        options_->Choose(0);
    } else if (code == 18) {
        options_->Choose(2);
    } else if (code == 19) {
        options_->Choose(1);
    } else if (code == 7 && legacy) {
        options_->Choose(3);
    } else {
        options_->Choose(0);
    }
}

void WizService4TypeFrm::Store() {
    OrderRecord& o = Order();
    switch (options_->Chosen()) {
        case 0:
            // Plating 1 is kept and anything else becomes 2, so a code loaded from another family
            // comes back as plating 2 at 10 days.
            o.ServiceType = ProductionServiceCode(4, plating_ == 1 ? 1 : 2, SpeedElementOfDays(4, speed_));
            break;
        case 2:
            // PocketrunPlus also sets shipping code 2, as the 2-layer Pocketrun choice does.
            o.ShippingService = 2;
            o.ServiceType = 18;
            break;
        case 3:
            o.ServiceType = 7;
            break;
        default:
            // Swiftlot (position 1) and no choice (-1) both store 19.
            o.ServiceType = 19;
    }
}
