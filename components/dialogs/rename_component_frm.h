// RenameComponentFrm: gives a custom component file a new name. Takes the old name and its source
// from the small-dialog values and hands the new name back there, with the cancelled flag.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class RenameComponentFrm : public QDialog {
    Q_OBJECT

   public:
    explicit RenameComponentFrm(QWidget* parent = nullptr);
    QLineEdit* FilenameTB() { return filenameTB_; }
    QPushButton* RenameBtn() { return renameBtn_; }

   private:
    QLineEdit* filenameTB_;
    QPushButton* renameBtn_;
};

void ShowRenameComponentDialog();
