// Layout > "Board properties...": PropertiesBoardFrm, the modal dialog for the board-wide values kept
// in the layout file (copper layers, default via, filled-plane clearances), its help form, and
// EditBoardProperties, the menu command that wraps the dialog with the consequences of a change.
// File > New shows the dialog on its own through ShowBoardPropertiesDialog.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QRadioButton;

class PropertiesBoardFrm : public QDialog {
   public:
    explicit PropertiesBoardFrm(QWidget* parent);
    ~PropertiesBoardFrm() override;

    // 2 or 4 from the option buttons.
    int16_t GetCopperLayersFromRadioButtons() const;
    // Refills the via list for the display units and a layer count.
    void FillViaTypesList(int16_t units, int16_t layers);
    bool Cancelled() const { return cancelled_; }
    // The layer count before the dialog changed it.
    int16_t LayersAtLoad() const { return layersAtLoad_; }

    // Cancel, Escape or the close button: nothing is stored and the temporary via goes.
    void reject() override;

   private:
    void OkClicked();

    QRadioButton* layers_[2];
    QComboBox* vias_;
    QLineEdit* traceClearance_;
    QLineEdit* padClearance_;
    int32_t currentVia_ = 0;
    int16_t layersAtLoad_ = 2;
    bool cancelled_ = true;
};

class HelpBoardPropertiesFrm : public QDialog {
   public:
    explicit HelpBoardPropertiesFrm(QWidget* parent);
};

// Shows the dialog modally and, on OK, the inner-layer check boxes when the layer count changed and
// the pad-clearance note. True when OK was pressed. The layout is not marked modified.
bool ShowBoardPropertiesDialog();
// The menu command: the dialog, then the two-layer checks when going from four layers to two, a
// rescale, an emptied undo list, the modified flag and a redraw.
void EditBoardProperties();
