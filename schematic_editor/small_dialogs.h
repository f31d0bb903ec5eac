// Wiremill's four small modal dialogs: the user origin set by coordinates (OriginSetCoordsFrm) or
// shifted by distances (OriginShiftCoordsFrm), the welcome note (WelcomeFrm) and the component
// information note (ComponentInfoFrm). Each is centred over the main window and has no close box.
// Owns the distances of the last accepted shift (0, 0 at start-up), which preset the shift dialog.
#pragma once

#include <QDialog>

#include "platform/gdi.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace wiremill {

// The sheet's coordinate limits in mils.
constexpr int32_t kLeastX = -36000;
constexpr int32_t kMostX = 48000;
constexpr int32_t kLeastY = -24000;
constexpr int32_t kMostY = 36000;

class OriginCoordsFrm : public QDialog {
   public:
    // shift: OriginShiftCoordsFrm, else OriginSetCoordsFrm.
    OriginCoordsFrm(bool shift, QWidget* parent);

   private:
    void Ok();
    bool shift_;
    QLineEdit* xTB_;
    QLineEdit* yTB_;
};

gdi::Point& LastOriginShift();
// Modal; true after OK (the origin changed), false after Cancel. The View menu's commands below redraw
// the view and the cursor coordinates after an OK.
bool ShowOriginSetCoordsFrm();
bool ShowOriginShiftCoordsFrm();
void SetOriginWithCoordinates();
void ShiftOrigin();

class WelcomeFrm : public QDialog {
   public:
    explicit WelcomeFrm(QWidget* parent);

   private:
    QCheckBox* dontShow_;
};
// The welcome note of the start-up (handed to ShowWelcomeMessages).
void ShowWelcomeFrm();

class ComponentInfoFrm : public QDialog {
   public:
    explicit ComponentInfoFrm(QWidget* parent);
};
// Component > "Component information...".
void ShowComponentInfoFrm();

}  // namespace wiremill
