// The last pages of the three wizards: one layout, their own buttons and fixed texts.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ordering/order_record.h"
#include "ordering/wizard/wizard_pages.h"

// Lays out the cost line, the itemized-costs hint and button, the delivery line and an optional
// note. The cost and delivery lines start empty and are filled through SetCostMsg and
// SetDeliveryMsg.
WizLastPage::WizLastPage(const char* name, const WizardButtons& buttons, int16_t cardType, const std::string& note)
    : WizardPage(name, buttons) {
    cost_ = AddWizardText(Body(), "", "CostMsg");
    auto* row = new QHBoxLayout;
    auto* hint = new QLabel("Press the \"Show costs itemized\" button to see the costs broken down.");
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    row->addWidget(hint, 1);
    auto* itemized = new QPushButton("Show costs itemized...");
    itemized->setObjectName("ShowCostItemizedBtn");
    itemized->setAutoDefault(false);
    row->addWidget(itemized, 0, Qt::AlignVCenter);
    Body()->addLayout(row);
    connect(itemized, &QPushButton::clicked, this,
            [cardType] { ShowItemizedCosts(cardType != 0 ? cardType : Order().CreditCardType); });
    delivery_ = AddWizardText(Body(), "", "DeliveryMsg");
    if (!note.empty()) {
        // Only the page whose Next button reads "Place Order" shows its note with the icon; the
        // other pages show it as plain text. An empty note adds nothing.
        if (buttons.Next == std::string("Place Order"))
            AddWizardIconText(Body(), note);
        else
            AddWizardText(Body(), note);
    }
    Body()->addStretch(1);
}

// The text is shown as given; the page does not build it.
void WizLastPage::SetCostMsg(const std::string& text) {
    cost_->setText(WizardQString(text));
}

void WizLastPage::SetDeliveryMsg(const std::string& text) {
    delivery_->setText(WizardQString(text));
}

WizOrderLastFrm::WizOrderLastFrm()
    : WizLastPage("WizOrderLastFrm", WizardButtons{true, "Place Order", true, false}, 0,
                  "Before continuing, make sure your computer is connected to the Internet via your provider.   "
                  "Press the Place Order button to order your boards.") {}

WizManFTPLastFrm::WizManFTPLastFrm()
    : WizLastPage("WizManFTPLastFrm", WizardButtons{true, "Plot", true, false}, 0,
                  "Press the Plot button to generate the plot file for your order.") {}

// The cost wizard asks for no card, so its itemized costs are priced as MasterCard (no card fee).
WizShowCostsLastFrm::WizShowCostsLastFrm()
    : WizLastPage("WizShowCostsLastFrm", WizardButtons{true, "Done", false, false}, 1, "") {}
