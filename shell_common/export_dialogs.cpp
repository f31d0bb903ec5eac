/*
 * Builds the two export option dialogs and the procedures that show them modally. Each dialog
 * fills its controls from the caller's choice record and writes back only in Ok, which also clears
 * Cancelled. The Show procedures set Cancelled first, so a closed or cancelled dialog leaves the
 * record unchanged apart from Cancelled being true.
 */
#include "shell_common/export_dialogs.h"

#include "shell_common/form_helpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Resolutions in the order of the file type buttons; the last, 0, goes with the scalable metafile
// caption.
constexpr int32_t kResolutions[5] = {100, 165, 200, 300, 0};

// Adds a radio button with this object name and caption to the layout and returns it. The buttons
// share the group box as parent, so they are exclusive.
QRadioButton* Option(QVBoxLayout* layout, const QString& name, const char* caption) {
    auto* button = new QRadioButton(QString::fromUtf8(caption));
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

}  // namespace

ExportDxfFrm::ExportDxfFrm(QWidget* parent, DxfExportChoice* choice) : QDialog(parent), choice_(choice) {
    SetDialogWindow(this, "Export DXF mechanical drawing");
    auto* layout = new QVBoxLayout(this);
    auto* include = new QGroupBox("Include in exported drawing: ");
    auto* boxes = new QVBoxLayout(include);
    silkscreen_ = AddCheckBox(boxes, "ExportSilkScrnLayerCB", "Silkscreen layer (component outlines and Part ID text)",
                      choice->Silkscreen != 0);
    topPads_ = AddCheckBox(boxes, "ExportPadsOnTopLayerCB", "Pads on top copper layer (excluding via)", choice->TopPads != 0);
    topText_ = AddCheckBox(boxes, "ExportTextOnTopLayerCB", "Text on top copper layer", choice->TopText != 0);
    bottomPads_ =
        AddCheckBox(boxes, "ExportPadsOnBottomLayerCB", "Pads on bottom copper layer (excluding via)", choice->BottomPads != 0);
    holes_ = AddCheckBox(boxes, "ExportHolesCB", "Holes (excluding via)", choice->Holes != 0);
    layout->addWidget(include);
    auto* units = new QGroupBox("Units of exported drawing: ");
    auto* unitButtons = new QVBoxLayout(units);
    inches_ = Option(unitButtons, "DisplayUnitsRB0", "Inches");
    mm_ = Option(unitButtons, "DisplayUnitsRB1", "mm");
    // A Units value other than 0 or 1 leaves both buttons unchecked, and Ok then stores 1.
    inches_->setChecked(choice->Units == 0);
    mm_->setChecked(choice->Units == 1);
    layout->addWidget(units);
    AddOkCancelButtons(this, layout, [this] { Ok(); });
}

void ExportDxfFrm::Ok() {
    // A checked box is stored as -1 and an unchecked one as 0; the constructor checks a box for
    // any nonzero value.
    choice_->Silkscreen = silkscreen_->isChecked() ? -1 : 0;
    choice_->TopPads = topPads_->isChecked() ? -1 : 0;
    choice_->TopText = topText_->isChecked() ? -1 : 0;
    choice_->BottomPads = bottomPads_->isChecked() ? -1 : 0;
    choice_->Holes = holes_->isChecked() ? -1 : 0;
    choice_->Units = inches_->isChecked() ? 0 : 1;
    choice_->Cancelled = false;
    accept();
}

ExportBmpFrm::ExportBmpFrm(QWidget* parent, const char* caption, ImageExportChoice* choice)
    : QDialog(parent), choice_(choice) {
    setObjectName("ExportBmpFrm");
    SetDialogWindow(this, caption);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox("File type: ");
    auto* buttons = new QVBoxLayout(frame);
    const char* captions[5] = {"Bitmap, 100 pixels per inch", "Bitmap, 165 Pixels per inch",
                               "Bitmap, 200 Pixels per inch", "Bitmap, 300 Pixels per inch", "Metafile, scalable"};
    // Button 2 (200 pixels per inch) is chosen when the stored resolution matches none. For
    // example, 150 checks that button, and 0 checks the metafile button.
    int selected = 2;
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = Option(buttons, QString("ResolutionRB%1").arg(i), captions[i]);
        if (kResolutions[i] == choice->Resolution) selected = i;
    }
    buttons_[selected]->setChecked(true);
    layout->addWidget(frame);
    AddOkCancelButtons(this, layout, [this] { Ok(); });
}

void ExportBmpFrm::Ok() {
    // The 200 stays only if no button is checked; otherwise the loop keeps the value of the
    // checked button.
    choice_->Resolution = 200;
    for (int i = 0; i < 5; ++i)
        if (buttons_[i]->isChecked()) choice_->Resolution = kResolutions[i];
    choice_->Cancelled = false;
    accept();
}

void ShowExportDxfFrm(QWidget* parent, DxfExportChoice* choice) {
    // Cancelled stays true unless Ok runs, so Cancel or closing the window reports a cancellation.
    choice->Cancelled = true;
    ExportDxfFrm dialog(parent, choice);
    dialog.exec();
}

void ShowExportBmpFrm(QWidget* parent, const char* caption, ImageExportChoice* choice) {
    choice->Cancelled = true;
    ExportBmpFrm dialog(parent, caption, choice);
    dialog.exec();
}
