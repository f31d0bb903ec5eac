// View > "Options..." and the tool bar's Options button in Wiremill: OptionsFrm, the modal dialog for
// the display units, the grid and snap spacings, the status bar, the six drawing colours, the right
// mouse button and the custom components folder. It works on copies; OK checks the spacings and the
// folder before it stores anything, then stores only what changed, saves the settings once when
// anything did, redraws or re-lays out the window as needed and returns to the select tool. The frames
// and checks it shares with the layout program's dialog are layout_shell/options_form_parts.h.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "shell_common/options_form_parts.h"
#include "platform/gdi.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace wiremill {

constexpr int kOptionsColorCount = 6;

class OptionsFrm : public QDialog {
   public:
    explicit OptionsFrm(QWidget* parent);

    // 1 when "Inches" is not chosen, else 0.
    int16_t GetSelectedDisplayUnits() const;
    // The stored spacings in the units; text typed before is replaced.
    void ShowSpacingFields(int16_t units);
    void SelectColor(int index);
    void SetDefaultColors();
    gdi::Colour WorkingColor(int index) const { return colors_[index]; }

   private:
    void PaintSample(int index);
    void OkClicked();

    QTabWidget* tabs_ = nullptr;
    QRadioButton* units_[2] = {};
    SpacingFields grid_;
    SpacingFields snap_;
    QCheckBox* statusBar_ = nullptr;
    std::array<QLabel*, kOptionsColorCount> samples_{};
    std::array<gdi::Colour, kOptionsColorCount> colors_{};
    QRadioButton* rightButton_[2] = {};
    QLineEdit* customPath_ = nullptr;
};

// The ShowOptionsFrm role: the dialog, modal over the main window (ShowViewOptions checks the
// drawing window is idle first).
void ShowOptionsFrm();

}  // namespace wiremill
