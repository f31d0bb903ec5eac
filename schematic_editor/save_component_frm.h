// Saving the selection as a custom component or symbol file: the Component menu's two save commands
// and their dialog, which lists the names already saved in the folder and writes "name.s" there.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace wiremill {

// What the dialog saves: 1 custom components, 3 custom symbols (ComponentSource); set by the
// commands just before the dialog shows.
int16_t& SaveSource();

class SaveComponentFrm : public QDialog {
   public:
    // Takes the folder, caption and kind word from the save source; another source leaves the form
    // bare and its Save button does nothing.
    explicit SaveComponentFrm(QWidget* parent = nullptr);
    QListWidget* ComponentsLB() { return componentsLB_; }
    QLineEdit* FilenameTB() { return filenameTB_; }
    QPushButton* SaveBtn() { return saveBtn_; }
    QPushButton* CancelBtn() { return cancelBtn_; }
    // The Save button: the name's checks, the replace question, the write; the dialog closes only
    // when the file was written.
    void SaveComponentFromDialog();

   private:
    std::string folder_;
    std::string kindWord_;
    QListWidget* componentsLB_;
    QLineEdit* filenameTB_;
    QPushButton* saveBtn_;
    QPushButton* cancelBtn_;
};

// Component > Save custom component... and Save custom symbol...: the select tool, then the dialog.
void SaveCustomComponentCommand();
void SaveCustomSymbolCommand();

}  // namespace wiremill
