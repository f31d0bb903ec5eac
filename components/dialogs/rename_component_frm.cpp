/*
 * Renames a file through a caller-supplied callback. The default constructor passes the layout
 * program's caption, heading and RenameComponentFromDialog to the general one. The old name from
 * SmallDialogs().RenameName is shown both as a label and as the editable starting text. Rename
 * hands the typed text to the callback and closes only when it returns true, while any reject sets
 * Cancelled to -1; nothing in this file sets Cancelled to any other value.
 */
#include "components/dialogs/rename_component_frm.h"

#include <QApplication>
#include <QGridLayout>

#include "components/component_dialog_actions.h"
#include "components/dialogs/dialog_helpers.h"

RenameComponentFrm::RenameComponentFrm(QWidget* parent)
    : RenameComponentFrm(parent, "Rename custom component", "Rename component:", RenameComponentFromDialog) {}

RenameComponentFrm::RenameComponentFrm(QWidget* parent, const QString& caption, const QString& heading,
                                       std::function<bool(const std::string&)> rename)
    : QDialog(parent) {
    auto* grid = new QGridLayout(this);
    auto* message = new QLabel(heading, this);
    message->setObjectName("RenameMsg");
    grid->addWidget(message, 0, 0, 1, 3);
    grid->addWidget(new QLabel("From:", this), 1, 0);
    auto* from = new QLabel(QString::fromStdString(SmallDialogs().RenameName), this);
    from->setObjectName("FromComponentTxt");
    grid->addWidget(from, 1, 1, 1, 2);
    grid->addWidget(new QLabel("To:", this), 2, 0);
    filenameTB_ = new QLineEdit(QString::fromStdString(SmallDialogs().RenameName), this);
    filenameTB_->setObjectName("FilenameTB");
    filenameTB_->setMinimumWidth(filenameTB_->fontMetrics().averageCharWidth() * 40);
    filenameTB_->selectAll();
    grid->addWidget(filenameTB_, 2, 1, 1, 2);
    renameBtn_ = new QPushButton("Rename", this);
    renameBtn_->setObjectName("RenameBtn");
    renameBtn_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    grid->addWidget(renameBtn_, 3, 1);
    grid->addWidget(cancel, 3, 2);
    // The caption is converted to UTF-8 because the helper takes a char pointer; the temporary
    // lasts for the whole call.
    PrepareComponentDialog(this, "RenameComponentFrm", caption.toUtf8().constData());
    connect(renameBtn_, &QPushButton::clicked, this, [this, rename] {
        // The text is passed untrimmed, and a false result keeps the dialog open for another try.
        if (rename(filenameTB_->text().toStdString())) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [] { SmallDialogs().Cancelled = -1; });
}

void ShowRenameComponentDialog() {
    // Preset so that Cancelled still reads -1 after exec unless the rename callback changed it.
    SmallDialogs().Cancelled = -1;
    RenameComponentFrm dialog(QApplication::activeWindow());
    dialog.exec();
}
