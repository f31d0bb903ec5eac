// WizQuantityAndShippingTypeFrm: the number of boards and the shipping method. Unlike the other pages
// it writes the order record before a button is pressed: each step of the quantity, and the fastest
// shipping on opening for an expedite service within the USA.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ordering/cost_rules.h"
#include "ordering/order_record.h"
#include "ordering/wizard/wizard_pages.h"

namespace {

// This is the highest board count. The scrollbar runs inverted: value v means kMostBoards - v
// boards, so value 0 is 5000 boards and value 4998 is 2.
constexpr int kMostBoards = 5000;

}  // namespace

WizQuantityAndShippingTypeFrm::WizQuantityAndShippingTypeFrm()
    : WizardPage("WizQuantityAndShippingTypeFrm", WizardButtons{}) {
    OrderRecord& o = Order();
    AddWizardText(Body(), "Please enter the number of boards that you would like to order and how you would like "
                          "them shipped:");
    auto* frame = new QFrame;
    frame->setObjectName("QuanityShape");
    frame->setFrameShape(QFrame::Box);
    auto* row = new QHBoxLayout(frame);
    auto* caption = new QLabel("Quantity of boards to order:");
    caption->setObjectName("QuantityMsg");
    row->addWidget(caption);
    quantity_ = new QLineEdit;
    quantity_->setObjectName("QuantityTB");
    // The edit is read-only, so the count changes only through the scrollbar and the text stays a
    // plain integer for Store to parse.
    quantity_->setReadOnly(true);
    quantity_->setAlignment(Qt::AlignRight);
    quantity_->setMaximumWidth(quantity_->fontMetrics().horizontalAdvance("0000000") + 12);
    row->addWidget(quantity_);
    bar_ = new QScrollBar(Qt::Vertical);
    bar_->setObjectName("QuantitySB");
    // Arrow and page steps both move the count by two boards, for example from value 4990 (10
    // boards) to 4992 (8 boards).
    bar_->setSingleStep(2);
    bar_->setPageStep(2);
    row->addWidget(bar_);
    row->addStretch(1);
    Body()->addWidget(frame);

    AddWizardText(Body(), "Shipping method:");
    shipping_ = new WizardOptions(this, "ShippingServiceRB",
                                  {"Second Day Air (United States only)", "Next Day Air (United States only)",
                                   "International courier, 2 - 3 days"});
    for (int i = 0; i < 3; ++i) Body()->addWidget(shipping_->Button(i));
    Body()->addStretch(1);

    // Load: a fixed 3 from an earlier choice opens at 2.
    int quantity = o.Quantity;
    // An odd stored count, such as 3 left by a fixed-quantity service, restarts at 2. The clamp
    // then keeps the count within 2..5000, so 0 gives 2 and 6000 gives 5000.
    if (quantity % 2 != 0) quantity = 2;
    quantity = std::clamp(quantity, 2, kMostBoards);
    quantity_->setText(QString::number(quantity));
    // The handler is connected before setValue, so setting the start position already writes the
    // record through it.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        Order().Quantity = static_cast<int16_t>(kMostBoards - value);
        quantity_->setText(QString::number(kMostBoards - value));
    });
    // A top of kMostBoards - 2 makes 2 the smallest count the bar can reach.
    bar_->setRange(0, kMostBoards - 2);
    bar_->setValue(kMostBoards - quantity);
    // setValue emits nothing when the value does not change. That happens for 5000 boards, whose
    // value 0 is the bar's default, so the record is written here as well.
    o.Quantity = static_cast<int16_t>(quantity);

    // Fixed-quantity services: IsPocketrunService shows 3, and codes 5 and 19 show 4. Only the
    // text changes here; the record keeps the even count until Store reads the text back.
    const bool fixed3 = IsPocketrunService(o.ServiceType) != 0;
    const bool fixed4 = o.ServiceType == 5 || o.ServiceType == 19;
    if (fixed3 || fixed4) {
        quantity_->setText(fixed3 ? "3" : "4");
        bar_->setEnabled(false);
        caption->setEnabled(false);
        QPalette grey = quantity_->palette();
        // The edit is read-only rather than disabled, so its text is greyed by hand with the
        // disabled colour.
        grey.setColor(QPalette::Text, grey.color(QPalette::Disabled, QPalette::WindowText));
        quantity_->setPalette(grey);
        QPalette border = frame->palette();
        border.setColor(QPalette::WindowText, border.color(QPalette::Disabled, QPalette::WindowText));
        frame->setPalette(border);
    }

    // Outside the USA only the courier choice is open. Inside it, a fastest-turn service writes
    // Next Day (1) into the record at once, and any other stored value opens on Second Day.
    if (o.ShippingCountry != "USA") {
        shipping_->Button(0)->setEnabled(false);
        shipping_->Button(1)->setEnabled(false);
        shipping_->Button(2)->setEnabled(true);
        shipping_->Choose(2);
    } else {
        shipping_->Button(0)->setEnabled(true);
        shipping_->Button(1)->setEnabled(true);
        shipping_->Button(2)->setEnabled(false);
        if (IsFastestTurnService(o.ServiceType) != 0) o.ShippingService = 1;
        shipping_->Choose(o.ShippingService == 1 ? 1 : 0);
    }
}

void WizQuantityAndShippingTypeFrm::Store() {
    OrderRecord& o = Order();
    o.Quantity = static_cast<int16_t>(quantity_->text().toInt());
    // Radio position maps to stored code: 0 gives 2, 1 gives 1, and 2 or no choice (-1) gives 3.
    switch (shipping_->Chosen()) {
        case 0:
            o.ShippingService = 2;
            break;
        case 1:
            o.ShippingService = 1;
            break;
        default:
            o.ShippingService = 3;
    }
}
