// The production pages WizService2ProdFrm and WizService4ProdFrm: solder plating and speed.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ordering/order_record.h"
#include "ordering/pricing_file.h"
#include "ordering/server_exchanges.h"
#include "ordering/wizard/service_page_parts.h"
#include "ordering/wizard/wizard_pages.h"

WizServiceProdFrm::WizServiceProdFrm(int layers)
    : WizardPage(layers == 4 ? "WizService4ProdFrm" : "WizService2ProdFrm", WizardButtons{}), layers_(layers) {
    const std::string n = std::to_string(layers);
    auto* platingBox = new QGroupBox(
        WizardQString("Select type of solder plating for your " + n + " Layer Production boards:"));
    auto* platingRow = new QHBoxLayout(platingBox);
    auto* platingColumn = new QVBoxLayout;
    plating_ = new WizardOptions(this, "ProductionServicePlatingRB", {"Lead free - RoHS compliant", "Tin/Lead - Legacy"});
    platingColumn->addWidget(plating_->Button(0));
    platingColumn->addWidget(plating_->Button(1));
    platingRow->addLayout(platingColumn, 1);
    auto* help = new QPushButton("Help selecting plating type...");
    help->setObjectName("WhatsThisBtn");
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { ShowPlatingHelp(); });
    platingRow->addWidget(help, 0, Qt::AlignVCenter);
    Body()->addWidget(platingBox);

    auto* speedBox = new QGroupBox("Select how fast you want your boards made:");
    auto* speedRow = new QHBoxLayout(speedBox);
    auto* speedColumn = new QVBoxLayout;
    // Both layer counts get three speeds, so element 0 is always two weeks and element 2 the
    // expedite speed. Only the day counts differ.
    speed_ = new WizardOptions(this, "ProductionServiceSpeedRB",
                               layers == 4 ? std::vector<std::string>{"10 Business days (Two weeks)",
                                                                      "  3 Business days",
                                                                      "  2 Business days (Expedite)"}
                                           : std::vector<std::string>{"10 Business days (Two weeks)",
                                                                      "  2 Business days",
                                                                      "  1 Business day (Expedite)"});
    for (int i = 0; i < 3; ++i) speedColumn->addWidget(speed_->Button(i));
    speedRow->addLayout(speedColumn);
    auto* noteColumn = new QVBoxLayout;
    AddWizardIconText(noteColumn, "For small orders, the " + std::string(layers == 4 ? "3" : "2") +
                                      " day service does not cost much more than the two week choice.");
    speedRow->addLayout(noteColumn, 1);
    Body()->addWidget(speedBox);
    Body()->addStretch(1);

    // The defaults, plating 2 and speed element 1, apply when the loaded code is not a production
    // code for this layer count. The reset keeps them whatever the failed call left behind.
    int16_t plating = 2;
    int speed = 1;
    if (!ProductionServiceChoice(layers, Order().ServiceType, &plating, &speed)) {
        plating = 2;
        speed = 1;
    }
    // Plating 2 is the lead-free position 0; any other plating opens Tin/Lead.
    plating_->Choose(plating == 2 ? 0 : 1);
    speed_->Choose(speed);
}

int16_t WizServiceProdFrm::ChosenCode() const {
    const int speed = speed_->Chosen();
    // Position 0 becomes plating 2, and position 1 or no choice becomes plating 1. Speeds 0 and 2
    // pass as they are, while 1 and no choice (-1) both become 1.
    return ProductionServiceCode(layers_, plating_->Chosen() == 0 ? 2 : 1, speed == 0 || speed == 2 ? speed : 1);
}

bool WizServiceProdFrm::Check() {
    const int16_t code = ChosenCode();
    // A zero multiplier in the pricing file means the code is not offered. The message is shown
    // and Leave stops before Store, so the page stays open.
    if (PricingRate(ProductionMultiplierKey(code)) != 0.0f) return true;
    ShowServiceNotSupportedMessage(code);
    return false;
}

void WizServiceProdFrm::Store() {
    // Writes the same code that Check just accepted.
    Order().ServiceType = ChosenCode();
}
