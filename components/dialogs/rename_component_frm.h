// RenameComponentFrm: gives a custom component (or, in the schematic program, symbol) file a new name.
// Takes the old name from the small-dialog values and hands the new name back there, with the
// cancelled flag; the rename itself is the program's (its folder and extension).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

class RenameComponentFrm : public QDialog {
    Q_OBJECT

   public:
    // The layout program's dialog: its caption, heading and RenameComponentFromDialog.
    explicit RenameComponentFrm(QWidget* parent = nullptr);
    // caption and heading of the program's kind of file; rename: true when the file was renamed (the
    // dialog closes), false keeps it open.
    RenameComponentFrm(QWidget* parent, const QString& caption, const QString& heading,
                       std::function<bool(const std::string&)> rename);
    QLineEdit* FilenameTB() { return filenameTB_; }
    QPushButton* RenameBtn() { return renameBtn_; }

   private:
    QLineEdit* filenameTB_;
    QPushButton* renameBtn_;
};

void ShowRenameComponentDialog();
