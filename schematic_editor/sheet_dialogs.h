// The two small sheet dialogs: renaming the live sheet and choosing a page size. Each is laid out
// at its design size through the form scaling rule and hands its result back through the return
// value of its Show procedure.
#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <string>

namespace wiremill {

class RenameSheetFrm : public QDialog {
   public:
    RenameSheetFrm(const std::string& name, QWidget* parent = nullptr);
    QLineEdit* SheetNameTB() { return sheetNameTB_; }
    QPushButton* RenameBtn() { return renameBtn_; }
    QPushButton* CancelBtn() { return cancelBtn_; }
    std::string NewName() const { return newName_; }

   private:
    QLineEdit* sheetNameTB_;
    QPushButton* renameBtn_;
    QPushButton* cancelBtn_;
    std::string newName_;
};

class PageSizeFrm : public QDialog {
   public:
    PageSizeFrm(int16_t code, QWidget* parent = nullptr);
    QRadioButton* PageSizeRB(int index) { return buttons_[static_cast<size_t>(index)]; }
    QPushButton* OKBtn() { return okBtn_; }
    QPushButton* CancelBtn() { return cancelBtn_; }
    int16_t Code() const { return code_; }

   private:
    std::array<QRadioButton*, 7> buttons_{};
    QPushButton* okBtn_;
    QPushButton* cancelBtn_;
    int16_t code_ = 1;
};

// The Sheet menu's rename command: the dialog, then the rename; the schematic is marked modified.
void RenameSheetCommand();
// The page size picked, or 0 when the dialog was cancelled.
int16_t ShowPageSizeDialog(int16_t code);

}  // namespace wiremill
