/*
 * Asks for a search text in a modal dialog whose caption and starting text come from the shared
 * SmallDialogs values. Find first writes the trimmed text back to SmallDialogs().FindText and sets
 * Cancelled to 0, while Cancel, Escape or the close button go through reject and set Cancelled to
 * -1 through the rejected signal. The Find first button is enabled only while the trimmed text is
 * non-empty, and that is rechecked on every edit.
 */
#include "components/dialogs/find_component_frm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include "components/component_dialog_actions.h"
#include "components/dialogs/dialog_helpers.h"

FindComponentFrm::FindComponentFrm(QWidget* parent) : QDialog(parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Find:", this), 0, 0);
    findTB_ = new QLineEdit(this);
    findTB_->setObjectName("FindTB");
    findTB_->setMinimumWidth(findTB_->fontMetrics().averageCharWidth() * 36);
    grid->addWidget(findTB_, 0, 1, 1, 2);
    findBtn_ = new QPushButton("Find first", this);
    findBtn_->setObjectName("FindBtn");
    findBtn_->setDefault(true);
    cancelBtn_ = new QPushButton("Cancel", this);
    cancelBtn_->setObjectName("CancelBtn");
    grid->addWidget(findBtn_, 1, 1);
    grid->addWidget(cancelBtn_, 1, 2);
    PrepareComponentDialog(this, "FindComponentFrm", "Find...");
    // Comes after PrepareComponentDialog so the stored caption replaces the helper's "Find..."
    // title.
    setWindowTitle(QString::fromStdString(SmallDialogs().FindCaption));
    findTB_->setText(QString::fromStdString(SmallDialogs().FindText));
    // The whole old text is selected so that typing replaces it.
    findTB_->selectAll();
    // Run once before the connection below so the button state already matches the starting text.
    EnableDisableButtons();
    connect(findTB_, &QLineEdit::textChanged, this, [this] { EnableDisableButtons(); });
    connect(findBtn_, &QPushButton::clicked, this, [this] {
        // Only the trimmed text is handed back, so "  R12 " is stored as "R12".
        SmallDialogs().FindText = findTB_->text().trimmed().toStdString();
        SmallDialogs().Cancelled = 0;
        accept();
    });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    // Every reject path lands here, so any close other than Find first reads as cancelled.
    connect(this, &QDialog::rejected, this, [] { SmallDialogs().Cancelled = -1; });
}

void FindComponentFrm::EnableDisableButtons() {
    findBtn_->setEnabled(!findTB_->text().trimmed().isEmpty());
}

void ShowFindComponentDialog() {
    FindComponentFrm dialog(QApplication::activeWindow());
    dialog.exec();
}
