/*
 * Builds two modal dialogs by hand at design coordinates through PrepareDialog and Place.
 * RenameSheetFrm checks the typed name with SheetRenameRefusal and keeps it only when the dialog
 * is accepted. PageSizeFrm maps page size codes to seven radio buttons and back again.
 * RenameSheetCommand opens the rename dialog on the live sheet's name, then renames the sheet and
 * sets the document's Modified flag. ShowPageSizeDialog returns the chosen code, or 0 on cancel.
 * Both dialogs take the active window as their parent.
 */
#include "schematic_editor/sheet_dialogs.h"

#include <QApplication>
#include <QGroupBox>

#include "platform/message_box.h"
#include "schematic_editor/form_parts.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"

namespace wiremill {

namespace {

// Page size codes by button index: the first two buttons are letter landscape and portrait.
constexpr int16_t kCodeOfButton[7] = {1, 7, 2, 3, 4, 5, 6};
// Captions in button order, matching kCodeOfButton index for index, so button 1 (portrait) yields
// code 7.
const char* const kButtonCaptions[7] = {"Letter  -  8.5\" x 11\"  (Landscape) *", "Letter  -  8.5\" x 11\"  (Portrait)",
                                        "Legal  -  8.5\" x 14\"", "Tabloid  -  11\" x 17\"",
                                        "A4  -  210mm x 297mm", "A3  -  297mm x 420mm", "B4  -  250mm x 353mm"};

}  // namespace

RenameSheetFrm::RenameSheetFrm(const std::string& name, QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "RenameSheetFrm", "Rename schematic sheet", 4665, 1575);
    QLabel* from = BoldLabel("From:", this);
    Place(from, 180, 195, 510, 270);
    // Names cross between std::string and QString as Latin-1 in both directions, so each byte of a
    // name maps to one character.
    auto* fromName = new QLabel(QString::fromLatin1(name.c_str()), this);
    fromName->setObjectName("FromSheetNameTxt");
    // As wide as the text box below it: the designed width reached past the dialog's right edge.
    Place(fromName, 735, 195, 3735, 255);
    QLabel* to = BoldLabel("To:", this);
    Place(to, 180, 555, 390, 270);
    sheetNameTB_ = new QLineEdit(QString::fromLatin1(name.c_str()), this);
    sheetNameTB_->setObjectName("SheetNameTB");
    Place(sheetNameTB_, 735, 525, 3735, 300);
    // The old name starts selected, so typing replaces it.
    sheetNameTB_->selectAll();
    renameBtn_ = new QPushButton("Rename", this);
    renameBtn_->setObjectName("RenameBtn");
    renameBtn_->setDefault(true);
    Place(renameBtn_, 1050, 1035, 1095, 375);
    cancelBtn_ = new QPushButton("Cancel", this);
    cancelBtn_->setObjectName("CancelBtn");
    Place(cancelBtn_, 2535, 1035, 1095, 375);
    connect(renameBtn_, &QPushButton::clicked, this, [this] {
        // Surrounding spaces are trimmed before the check, so "  Main " is checked and stored as
        // "Main".
        const std::string typed = sheetNameTB_->text().trimmed().toLatin1().toStdString();
        bool warning = false;
        // An empty refusal means the name is accepted; otherwise the refusal is the message text
        // and warning chooses its icon.
        const std::string refusal = SheetRenameRefusal(typed, &warning);
        if (!refusal.empty()) {
            platform::MessageBox(refusal, "Wiremill", platform::Buttons::Ok,
                                 warning ? platform::Icon::Warning : platform::Icon::None);
            // The dialog stays open with the text intact so the name can be corrected.
            return;
        }
        // newName_ is set only here, so after a cancel NewName returns an empty string.
        newName_ = typed;
        accept();
    });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

PageSizeFrm::PageSizeFrm(int16_t code, QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "PageSizeFrm", "Page size", 3960, 3240);
    auto* frame = new QGroupBox("Page size: ", this);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    Place(frame, 315, 225, 3315, 2310);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(kButtonCaptions[i], frame);
        QFont plain = b->font();
        plain.setBold(false);
        b->setFont(plain);
        b->setObjectName(QString("PageSizeRB%1").arg(i));
        // One row of 270 each: the designed height of 285 overlapped the next button.
        Place(b, 285, 285 + 270 * i, i < 2 ? 2985 : 2085, 270);
        group->addButton(b, i);
        buttons_[static_cast<size_t>(i)] = b;
    }
    // Code to button: 7 gives button 1, codes 2 to 6 give the button of the same index, and any
    // other code, 1 included, gives button 0. For example, code 4 checks button 4, whose
    // kCodeOfButton entry is 4 again.
    const int selected = code == 7 ? 1 : (code >= 2 && code <= 6 ? code : 0);
    buttons_[static_cast<size_t>(selected)]->setChecked(true);
    okBtn_ = new QPushButton("OK", this);
    okBtn_->setObjectName("OKBtn");
    okBtn_->setDefault(true);
    Place(okBtn_, 705, 2700, 1095, 375);
    cancelBtn_ = new QPushButton("Cancel", this);
    cancelBtn_->setObjectName("CancelBtn");
    Place(cancelBtn_, 2115, 2700, 1095, 375);
    connect(okBtn_, &QPushButton::clicked, this, [this, group] {
        const int index = group->checkedId();
        // checkedId is -1 when no button is checked; the code then falls back to 1, a message is
        // shown, and the dialog is still accepted.
        code_ = index < 0 ? 1 : kCodeOfButton[index];
        if (index < 0) {
            platform::MessageBox("Undefined page size.", "Wiremill", platform::Buttons::Ok, platform::Icon::None);
        }
        accept();
    });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameSheetCommand() {
    RenameSheetFrm dialog(LiveSheetName(), QApplication::activeWindow());
    // On cancel neither the sheet nor the Modified flag is touched.
    if (dialog.exec() != QDialog::Accepted) return;
    RenameCurrentSheet(dialog.NewName());
    SchematicDocument().Modified = -1;
}

int16_t ShowPageSizeDialog(int16_t code) {
    PageSizeFrm dialog(code, QApplication::activeWindow());
    // 0 can stand for cancel because no button maps to code 0.
    return dialog.exec() == QDialog::Accepted ? dialog.Code() : 0;
}

}  // namespace wiremill
