// The two dialogs that place the user origin by numbers: set it to coordinates, or shift it by
// distances (the last accepted shift is offered again for the run). Both check every value against
// -10000..24000 mils in the display units; the board itself never moves.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class OriginCoordsFrm : public QDialog {
   public:
    // shift: the shift dialog, else the set-coordinates dialog.
    OriginCoordsFrm(bool shift, QWidget* parent = nullptr);
    QLineEdit* XTB() { return xTB_; }
    QLineEdit* YTB() { return yTB_; }
    QPushButton* OKBtn() { return okBtn_; }
    QPushButton* CancelBtn() { return cancelBtn_; }

   private:
    void Accept();
    bool shift_;
    QLineEdit* xTB_;
    QLineEdit* yTB_;
    QPushButton* okBtn_;
    QPushButton* cancelBtn_;
};

// Modal; true when OK changed the origin.
bool ShowOriginSetCoordsDialog();
bool ShowOriginShiftCoordsDialog();
// The run's last shift (0, 0 at start-up).
void ResetLastOriginShift();
