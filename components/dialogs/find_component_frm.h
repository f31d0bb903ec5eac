// FindComponentFrm: asks for a text to find. Takes its caption and text from the small-dialog values
// and hands the trimmed text back there, with the cancelled flag.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class FindComponentFrm : public QDialog {
    Q_OBJECT

   public:
    explicit FindComponentFrm(QWidget* parent = nullptr);
    QLineEdit* FindTB() { return findTB_; }
    QPushButton* FindBtn() { return findBtn_; }
    QPushButton* CancelBtn() { return cancelBtn_; }

   private:
    void EnableDisableButtons();
    QLineEdit* findTB_;
    QPushButton* findBtn_;
    QPushButton* cancelBtn_;
};

// Shows the dialog modally.
void ShowFindComponentDialog();
