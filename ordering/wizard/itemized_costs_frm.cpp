// The itemized-cost box: a modal dialog over the last pages, its rows filled from BuildItemizedCosts.
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "ordering/order_details.h"
#include "ordering/wizard/wizard_pages.h"
#include "platform/form_scale.h"

namespace {

QLabel* RowLabel(const std::string& name, Qt::Alignment align) {
    auto* label = new QLabel;
    label->setObjectName(WizardQString(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

void SetBold(QLabel* label, bool bold) {
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

}  // namespace

void ShowItemizedCosts(int16_t cardType) {
    const ItemizedCosts costs = BuildItemizedCosts(cardType);

    QDialog box(WizardOwnerWindow());
    box.setObjectName("ItemizedCostsFrm");
    box.setWindowTitle("Show Itemized Costs");
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box.setModal(true);
    auto* layout = new QVBoxLayout(&box);
    auto* heading = new QLabel("The costs for Tracemill to manufacture and deliver this order will be:");
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 9.75 / 8.0);
    heading->setFont(big);
    layout->addWidget(heading);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    grid->setColumnMinimumWidth(0, platform::TwipsToPixelsX(720 - 600));
    for (int row = 0; row < kItemizedCostRows; ++row) {
        const ItemizedCostRow& r = costs.Rows[static_cast<size_t>(row)];
        QLabel* comment = RowLabel("CommentLineMsg" + std::to_string(row), Qt::AlignLeft);
        QLabel* cost = RowLabel("CostLineMsg" + std::to_string(row), Qt::AlignRight);
        comment->setText(WizardQString(r.Comment));
        cost->setText(WizardQString(r.Cost));
        SetBold(comment, r.Bold);
        SetBold(cost, r.Bold);
        comment->setMinimumHeight(platform::TwipsToPixelsY(240));
        auto* rule = new QFrame;
        rule->setObjectName(WizardQString("TotalLine" + std::to_string(row)));
        rule->setFrameShape(QFrame::HLine);
        rule->setVisible(r.Rule);
        // The rule row shows its line in place of texts.
        if (r.Rule) {
            grid->addWidget(rule, row, 0, 1, 3);
            comment->setParent(&box);
            cost->setParent(&box);
            comment->hide();
            cost->hide();
        } else {
            grid->addWidget(comment, row, 1);
            grid->addWidget(cost, row, 2);
            rule->setParent(&box);
            rule->hide();
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, platform::TwipsToPixelsX(1200));
    layout->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    auto* note = new QLabel("Note:  All prices are listed in U.S. Dollars.");
    note->setObjectName("USDollarsMsg");
    note->setTextFormat(Qt::PlainText);
    SetBold(note, true);
    note->setVisible(costs.ShowUsDollars);
    bottom->addWidget(note, 1);
    auto* ok = new QPushButton("OK");
    ok->setObjectName("OKBtn");
    ok->setAutoDefault(false);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    const int width = platform::TwipsToPixelsX(5880);
    layout->activate();
    box.setFixedSize(std::max(width, layout->totalMinimumSize().width()),
                     std::max(platform::TwipsToPixelsY(5070), layout->totalHeightForWidth(width)));
    CentreOverOwnerWindow(&box);
    box.exec();
}
