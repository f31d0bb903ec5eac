// View > "&Options..." and the tool bar's Options button: OptionsFrm, the modal dialog for the layers
// the drawing window shows, the colours, display units, grid and snap spacing, filled-plane display,
// the right mouse button and the custom files folder. It works on copies; OK checks every field
// before it applies anything, then applies only what changed, saves the settings once and returns to
// the select tool.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "shell_common/options_form_parts.h"
#include "platform/gdi.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class OptionsFrm : public QDialog {
   public:
    explicit OptionsFrm(QWidget* parent);

    int16_t GetSelectedDisplayUnits() const;
    void ShowSpacingFields(int16_t units);
    void SelectColor(int index);
    void SetAllColors(bool alternate);
    gdi::Colour WorkingColor(int index) const { return colors_[index]; }

   private:
    void ViewBoxClicked(QCheckBox* box);
    void ClearBoxes(std::initializer_list<QCheckBox*> boxes);
    void PaintSwatch(int index);
    void OkClicked();

    QTabWidget* tabs_;
    QRadioButton* units_[2];
    SpacingFields grid_;
    SpacingFields snap_;
    QCheckBox* hidePlanes_;
    QCheckBox* lockPlanes_;
    QCheckBox* top_;
    QCheckBox* bottom_;
    QCheckBox* silk_;
    QCheckBox* topMask_;
    QCheckBox* bottomMask_;
    QCheckBox* power_;
    QCheckBox* ground_;
    QCheckBox* innerConnections_;
    QCheckBox* corners_;
    QCheckBox* holes_;
    QCheckBox* seeThrough_;
    std::array<QLabel*, 10> swatches_{};
    std::array<gdi::Colour, 10> colors_{};
    QRadioButton* rightButton_[2];
    QLineEdit* customPath_;
};

// The layout program's ShowOptionsFrm role: this dialog, modal over the main window.
void ShowLayoutOptionsFrm();
