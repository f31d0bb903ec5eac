/*
 * Builds and runs a modal dialog that shows a pad's type, pad size, hole size and description from
 * the given texts. Each value sits beside a bold caption, and an OK button closes the dialog. The
 * dialog lives on the stack and takes every widget and layout it is given, so all of them are
 * freed when ShowPadInfoFrm returns.
 */
#include "drawing_window/widgets/pad_info_frm.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "drawing_window/tool_pad_info.h"

namespace {

QLabel* BoldLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The object name lets the label be found by name later. Value labels keep the default font.
QLabel* ValueLabel(const std::string& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

}  // namespace

void ShowPadInfoFrm(const PadInfoTexts& texts) {
    // The dialog is parented to whichever window is active, so it stays over that window while it
    // blocks.
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("PadInfoFrm");
    dialog.setWindowTitle("Pad infomation");
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* grid = new QGridLayout;
    grid->addWidget(BoldLabel("Pad type:", &dialog), 0, 0);
    grid->addWidget(ValueLabel(texts.PadType, "PadTypeTxt", &dialog), 0, 1);
    grid->addWidget(BoldLabel("Pad size:", &dialog), 1, 0);
    grid->addWidget(ValueLabel(texts.PadSize, "PadSizeTxt", &dialog), 1, 1);
    grid->addWidget(BoldLabel("Hole size:", &dialog), 2, 0);
    grid->addWidget(ValueLabel(texts.HoleSize, "HoleSizeTxt", &dialog), 2, 1);
    auto* description = ValueLabel(texts.Description, "DescriptionTxt", &dialog);
    description->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("OKBtn");
    // Default button, so pressing Enter in the dialog accepts it.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(grid);
    column->addWidget(description);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    // The dialog takes its contents' size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    dialog.exec();
}
