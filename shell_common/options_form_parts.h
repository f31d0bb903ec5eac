// The pieces both programs' options dialogs (OptionsFrm) are built from: the grid and snap frames,
// the display units, the right mouse button and the custom components folder frames, the colour
// samples, the colour dialog and folder browser (which tests answer), and the OK checks of the two
// spacings and the folder.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "platform/gdi.h"

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// A spacing frame: the caption label, the spacing box and the check box under them.
struct SpacingFields {
    QLineEdit* Spacing = nullptr;
    QLabel* Caption = nullptr;
    QCheckBox* Enabled = nullptr;
};
QGroupBox* MakeSpacingFrame(const char* title, const char* boxName, const char* labelName, const char* checkName,
                            const char* checkCaption, SpacingFields* fields);
// The spacing in mils shown in the units, the caption the label text and the units' label.
void ShowSpacingField(const SpacingFields& fields, const std::string& caption, int16_t units, double mils);

// "Display units:  " with DisplayUnitsRB 0 "Inches" and 1 "mm"; units 1 chooses mm, else inches.
QGroupBox* MakeDisplayUnitsFrame(QRadioButton* buttons[2], int16_t units);
// "Right mouse button:  " with RightMouseButtonRB 0 and 1; value 1 chooses the second.
QGroupBox* MakeRightMouseButtonFrame(QRadioButton* buttons[2], int16_t value);
// The custom components folder: CustomComponentsPathTB with the path, "Browse..." (the folder browser
// into the box; a cancel leaves it) and "Default" (GetDefaultCustomFilesDirectory into the box).
QGroupBox* MakeCustomFolderFrame(QWidget* owner, const std::string& path, QLineEdit** pathBox);

// The "Misc" tab: the right mouse button frame above the custom folder frame.
QWidget* MakeMiscTab(QWidget* owner, int16_t rightButton, const std::string& path, QRadioButton* buttons[2],
                     QLineEdit** pathBox);
// A push button of that caption and object name that is never the default button.
QPushButton* MakePlainButton(const char* caption, const QString& name);

// ColorCubePic i: a framed sample in the colour.
QLabel* MakeColorSample(int index);
void PaintColorSample(QLabel* sample, gdi::Colour colour);
// The colour dialog started on the colour; false (colour unchanged) when cancelled.
bool ChooseOptionsColor(QWidget* owner, gdi::Colour* colour, const std::string& title);

// What OK's checks give: the spacings in mils and the trimmed folder.
struct CheckedOptions {
    double GridMils = 0;
    double SnapMils = 0;
    std::string Folder;
};
// OK's checks in this order, each stopping with its message: the grid spacing, the snap spacing
// (both as typed in the units, 0.001 to 1 inch) and the folder (trimmed, an existing folder named
// from the root; its failure brings tab 2 to the front).
bool CheckOptionsFields(QTabWidget* tabs, const SpacingFields& grid, const SpacingFields& snap, const QLineEdit* folder,
                        int16_t units, CheckedOptions* checked);
// OK's grid and snap: the grid's box and spacing stored when either changed, the snap's through
// SetSnapSpacing when either changed; the flags say which did.
void StoreGridAndSnap(const SpacingFields& grid, const SpacingFields& snap, const CheckedOptions& checked,
                      bool* gridChanged, bool* snapChanged);

// Tests answer the colour dialog (start colour, title; false for cancel) and the folder browser
// (title; "" for cancel) instead of the desktop.
struct OptionsDialogHooks {
    bool (*ChooseColor)(gdi::Colour* colour, const std::string& title) = nullptr;
    std::string (*ChooseFolder)(const std::string& title, const std::string& start) = nullptr;
};
void SetOptionsDialogHooksForTests(const OptionsDialogHooks& hooks);

// Text of a spacing in mils in the units: inches with three to six decimals, millimetres with two to
// five, no leading zero (100 mils: ".100" and "2.54").
std::string FormatSpacingInUnits(int16_t units, double mils);
// A typed spacing in mils, or -1 when it is not a number between 0.001 and 1 inch. The number is read
// in single precision.
double ParseSpacing(const std::string& text, int16_t units);

// The command: the running program's dialog (the ShowOptionsFrm role), only while the drawing window
// is idle.
void ShowViewOptions();
