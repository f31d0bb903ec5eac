// SaveComponentFrm: saves the selected component into the custom folder under a name typed or taken
// from the list of the folder's components.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class SaveComponentFrm : public QDialog {
    Q_OBJECT

   public:
    explicit SaveComponentFrm(QWidget* parent = nullptr);
    QListWidget* ComponentsLB() { return componentsLB_; }
    QLineEdit* FilenameTB() { return filenameTB_; }
    QPushButton* SaveBtn() { return saveBtn_; }

   private:
    void Save();
    QListWidget* componentsLB_;
    QLineEdit* filenameTB_;
    QPushButton* saveBtn_;
};

void ShowSaveComponentDialog();
