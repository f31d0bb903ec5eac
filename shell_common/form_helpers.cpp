/*
 * Builds the shared parts of modal dialogs: the window's caption and flags, a named check box
 * added to a vertical layout, and a right-aligned OK and Cancel row. The widgets are made without
 * a parent and take one once the layout is installed on a widget.
 */
#include "shell_common/form_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void SetDialogWindow(QDialog* dialog, const char* caption) {
    dialog->setWindowTitle(QString::fromUtf8(caption));
    // These flags replace the defaults, so minimise, maximise and help buttons are left out.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

QCheckBox* AddCheckBox(QVBoxLayout* layout, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(name);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

void AddOkCancelButtons(QDialog* dialog, QVBoxLayout* layout, std::function<void()> ok, bool withCancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* okButton = new QPushButton("OK");
    okButton->setObjectName("OKBtn");
    okButton->setDefault(true);
    row->addWidget(okButton);
    // OK does not accept the dialog itself; closing it is up to ok, which runs only while the
    // dialog lives.
    QObject::connect(okButton, &QPushButton::clicked, dialog, std::move(ok));
    if (withCancel) {
        auto* cancel = new QPushButton("Cancel");
        cancel->setObjectName("CancelBtnl");
        row->addWidget(cancel);
        // Cancel rejects directly and runs no caller code.
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    layout->addLayout(row);
}
