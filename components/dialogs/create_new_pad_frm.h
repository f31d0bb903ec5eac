// CreateNewPadFrm: defines a custom pad from a shape, its sizes and a hole or copper side, with a live
// preview. OK adds it to the pad library and makes it the pad tool's pad type; the cancelled flag of the
// small dialogs tells the caller which button closed it.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "components/new_pad.h"

class PreviewBox;

class CreateNewPadFrm : public QDialog {
    Q_OBJECT

   public:
    explicit CreateNewPadFrm(QWidget* parent = nullptr);
    // The controls, for the callers' tests.
    QComboBox* PadShapesLB() { return padShapesLB_; }
    QComboBox* DrillSizeLB() { return drillSizeLB_; }
    QLineEdit* THDiameterTB() { return thDiameterTB_; }
    QLineEdit* SMTWidthTB() { return smtWidthTB_; }
    QLineEdit* SMTHeightTB() { return smtHeightTB_; }
    QLineEdit* BGADiameterTB() { return bgaDiameterTB_; }
    QToolButton* LayerRB(int index) { return layerRB_[index]; }
    QPushButton* OKBtn() { return okBtn_; }
    // True when the preview last drew "Pad size not valid".
    bool PreviewShowsInvalidSize() const { return invalidShown_; }
    // The library index of the pad OK added (0 before).
    int32_t CreatedPad() const { return created_; }

   private:
    NewPadFields Fields() const;
    void ShowOrHidePropertyControls();
    void DrawPreview();
    void Ok();

    QComboBox* padShapesLB_;
    QComboBox* drillSizeLB_;
    QLabel* drillSizeTxt_;
    QLineEdit* thDiameterTB_;
    QLabel* thDiameterTxt_;
    QLineEdit* smtWidthTB_;
    QLabel* smtWidthTxt_;
    QLineEdit* smtHeightTB_;
    QLabel* smtHeightTxt_;
    QLineEdit* bgaDiameterTB_;
    QLabel* bgaDiameterTxt_;
    QWidget* layerFrame_;
    QLabel* layerTxt_;
    QToolButton* layerRB_[2];
    PreviewBox* preview_;
    QPushButton* okBtn_;
    bool ready_ = false;
    bool invalidShown_ = false;
    int32_t created_ = 0;
};

// Shows the dialog modally; afterwards SmallDialogs().Cancelled is -1 after Cancel, 0 after OK, when
// the new pad's library index is in *createdPad (also the pad tool's pad type).
void ShowCreateNewPadDialog(int32_t* createdPad = nullptr);
