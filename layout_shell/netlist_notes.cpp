/*
 * Builds two modal forms for the netlist import, plus the functions that run them over the main
 * window. NetlistFileTypeFrm maps its four radio buttons to type codes through kTypes, both when
 * preselecting the caller's type and when reading back the choice. GeneralDontShowThisAgainFrm
 * shows a text beside an information icon and reports only the state of its tick box.
 */
#include "layout_shell/netlist_notes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "layout_shell/main_frm.h"
#include "shell_common/form_helpers.h"

namespace {

// Type code for each radio button, in button order. A type code not in this list preselects the
// first button.
constexpr int16_t kTypes[4] = {3, 4, 5, 2};

}  // namespace

NetlistFileTypeFrm::NetlistFileTypeFrm(QWidget* parent, int16_t type) : QDialog(parent) {
    SetDialogWindow(this, "Import netlist file to link to this PCB");
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox("Netlist file type: ");
    auto* options = new QVBoxLayout(frame);
    const char* captions[4] = {"Pads PCB", "Pads 2000", "Multiwire", "Tracemill netlist text file "};
    int selected = 0;
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QRadioButton(captions[i]);
        buttons_[i]->setObjectName(QString("NetlistFileFormatRB%1").arg(i));
        options->addWidget(buttons_[i]);
        if (kTypes[i] == type) selected = i;
    }
    // One button is checked from the start, so the fallback return in ChosenType is reached only
    // if no button is checked.
    buttons_[selected]->setChecked(true);
    layout->addWidget(frame);
    AddOkCancelButtons(this, layout, [this] { accept(); });
}

int16_t NetlistFileTypeFrm::ChosenType() const {
    for (int i = 0; i < 4; ++i)
        if (buttons_[i]->isChecked()) return kTypes[i];
    // The fallback returns the first button's code.
    return kTypes[0];
}

GeneralDontShowThisAgainFrm::GeneralDontShowThisAgainFrm(QWidget* parent, const std::string& text)
    : QDialog(parent) {
    SetDialogWindow(this, "Tracemill");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    top->addWidget(picture, 0, Qt::AlignTop);
    // CR LF pairs in the text become single newlines for the label.
    auto* message = new QLabel(QString::fromStdString(text).replace("\r\n", "\n"));
    message->setObjectName("TextMsg");
    message->setWordWrap(true);
    message->setMinimumWidth(420);
    top->addWidget(message, 1);
    layout->addLayout(top);
    box_ = new QCheckBox("Don't show this again.");
    box_->setObjectName("DontShowAgainCB");
    layout->addWidget(box_);
    AddOkCancelButtons(this, layout, [this] { accept(); }, false);
}

bool GeneralDontShowThisAgainFrm::DontShowAgainChecked() const {
    return box_->isChecked();
}

bool ShowNetlistFileTypeFrm(int16_t* type) {
    NetlistFileTypeFrm dialog(MainWindow(), *type);
    // On cancel, *type is left unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    *type = dialog.ChosenType();
    return true;
}

bool ShowDontShowAgainNote(const std::string& text) {
    GeneralDontShowThisAgainFrm dialog(MainWindow(), text);
    // The result of exec is not used, so the tick box state is returned whether the note was
    // accepted or cancelled.
    dialog.exec();
    return dialog.DontShowAgainChecked();
}
