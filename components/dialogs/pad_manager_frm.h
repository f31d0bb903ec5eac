// PadManagerFrm: browses the library, custom and favourite pads with a preview, adds and removes
// favourites, deletes custom pads and creates new pads through the new-pad dialog.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

class PreviewBox;

class PadManagerFrm : public QDialog {
    Q_OBJECT

   public:
    explicit PadManagerFrm(QWidget* parent = nullptr);
    QRadioButton* PadLibraryTypeRB(int index) { return typeRB_[index]; }
    QListWidget* PadTypesLB() { return padTypesLB_; }
    QPushButton* Button(int number) { return buttons_[number - 1]; }
    QPushButton* CreateNewPadBtn() { return createBtn_; }

   private:
    void ChooseView(int16_t view);
    void DefineButtons();
    void EnableButtons();
    void FillInPadsListBox();
    void DrawPreview();
    void StoreSelection();
    int32_t CurrentPad() const;
    void ButtonClicked(int number);
    void CreateNewPad();
    void Refresh();

    QRadioButton* typeRB_[3];
    QListWidget* padTypesLB_;
    QPushButton* buttons_[3];
    QPushButton* createBtn_;
    PreviewBox* preview_;
    bool ready_ = false;
};

void ShowPadManagerDialog();
