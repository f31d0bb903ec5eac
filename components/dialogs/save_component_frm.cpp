/*
 * Saves the selected component under a chosen name. The list holds the custom components from
 * ListCustomComponentsForSaving, and the name box starts with the selected component's name. A
 * single click copies a listed name into the box, and a double click copies it and saves at once.
 * Save hands the text to SaveComponentFromDialog and closes only when that returns true, so a
 * refused name leaves the dialog open. This dialog never touches SmallDialogs().Cancelled.
 */
#include "components/dialogs/save_component_frm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include "components/component_dialog_actions.h"
#include "components/dialogs/dialog_helpers.h"
#include "layout_document/selection_list.h"

SaveComponentFrm::SaveComponentFrm(QWidget* parent) : QDialog(parent) {
    auto* grid = new QGridLayout(this);
    componentsLB_ = new QListWidget(this);
    componentsLB_->setObjectName("ComponentsLB");
    componentsLB_->setMinimumSize(componentsLB_->fontMetrics().averageCharWidth() * 44,
                                  componentsLB_->fontMetrics().height() * 12);
    grid->addWidget(componentsLB_, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Name:", this), 1, 0);
    filenameTB_ = new QLineEdit(this);
    filenameTB_->setObjectName("FilenameTB");
    grid->addWidget(filenameTB_, 1, 1, 1, 2);
    saveBtn_ = new QPushButton("Save", this);
    saveBtn_->setObjectName("SaveBtn");
    saveBtn_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    grid->addWidget(saveBtn_, 2, 1);
    grid->addWidget(cancel, 2, 2);
    PrepareComponentDialog(this, "SaveComponentFrm", "Save custom component");

    // The list sorts itself alphabetically, letter case ignored.
    QStringList names;
    for (const std::string& name : ListCustomComponentsForSaving()) names << QString::fromStdString(name);
    // For example, Resistor, cap and Diode are listed as cap, Diode, Resistor.
    names.sort(Qt::CaseInsensitive);
    componentsLB_->addItems(names);
    filenameTB_->setText(QString::fromStdString(GetSelectedComponentName()));
    // The cursor goes to the end with nothing selected, so typing adds to the suggested name.
    filenameTB_->setCursorPosition(filenameTB_->text().size());

    connect(componentsLB_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { filenameTB_->setText(item->text()); });
    connect(componentsLB_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        filenameTB_->setText(item->text());
        // The double-click handler sets the text first, so Save uses the clicked name.
        Save();
    });
    connect(saveBtn_, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SaveComponentFrm::Save() {
    // The text is passed exactly as typed, untrimmed.
    if (SaveComponentFromDialog(filenameTB_->text().toStdString())) accept();
}

void ShowSaveComponentDialog() {
    SaveComponentFrm dialog(QApplication::activeWindow());
    dialog.exec();
}
