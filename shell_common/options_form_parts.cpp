/*
 * Builds the shared parts of the options dialogs and runs their OK checks: factory functions
 * create the spacing, units, right-button and folder frames, the colour samples and the plain
 * buttons, and return their widgets through out-parameters so the dialog can read them later. On
 * OK, CheckOptionsFields turns the typed spacings into mils and validates the folder, and
 * StoreGridAndSnap then writes the results into the editor settings. FormatSpacingInUnits and
 * ParseSpacing convert between mils and the text shown in inches or millimetres. The colour and
 * folder pickers first ask the hooks set by SetOptionsDialogHooksForTests and open the Qt dialogs
 * only when no hook is set.
 */
#include "shell_common/options_form_parts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "drawing_window/editor_state.h"
#include "drawing_window/gesture_state.h"
#include "drawing_window/status_bar.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "shell_common/folders.h"
#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/form_scale.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

namespace {

// Both pointers are null until a test sets them; a null member makes its picker fall back to the
// Qt dialog.
OptionsDialogHooks g_hooks;

// Only red, green and blue are taken, so the resulting QColor is always opaque.
QColor ToQColor(gdi::Colour c) {
    return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

// An empty result means the browser was cancelled, and callers leave the box unchanged in that
// case.
std::string ChooseFolder(QWidget* owner, const std::string& title, const std::string& start) {
    if (g_hooks.ChooseFolder != nullptr) return g_hooks.ChooseFolder(title, start);
    return QFileDialog::getExistingDirectory(owner, QString::fromStdString(title), QString::fromStdString(start))
        .toStdString();
}

// Only spaces and tabs are stripped; text made only of those gives "", and other whitespace stays.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void Tell(const std::string& text, platform::Icon icon) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, icon);
}

// The buttons get the object names name0 and name1; secondChosen checks button 1 and otherwise
// button 0, so exactly one starts checked.
QGroupBox* MakeTwoChoiceFrame(const char* title, const char* name, const char* first, const char* second,
                              bool across, QRadioButton* buttons[2], bool secondChosen) {
    auto* frame = new QGroupBox(title);
    QBoxLayout* row = across ? static_cast<QBoxLayout*>(new QHBoxLayout(frame)) : new QVBoxLayout(frame);
    const char* captions[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QRadioButton(captions[i]);
        buttons[i]->setObjectName(QString("%1%2").arg(name).arg(i));
        row->addWidget(buttons[i]);
    }
    buttons[secondChosen ? 1 : 0]->setChecked(true);
    return frame;
}

}  // namespace

QPushButton* MakePlainButton(const char* caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // With auto-default off, pressing Enter in the dialog does not press this button.
    button->setAutoDefault(false);
    return button;
}

QWidget* MakeMiscTab(QWidget* owner, int16_t rightButton, const std::string& path, QRadioButton* buttons[2],
                     QLineEdit** pathBox) {
    auto* misc = new QWidget;
    auto* rows = new QVBoxLayout(misc);
    rows->addWidget(MakeRightMouseButtonFrame(buttons, rightButton));
    rows->addWidget(MakeCustomFolderFrame(owner, path, pathBox));
    rows->addStretch(1);
    return misc;
}

QGroupBox* MakeSpacingFrame(const char* title, const char* boxName, const char* labelName, const char* checkName,
                            const char* checkCaption, SpacingFields* fields) {
    auto* frame = new QGroupBox(title);
    auto* grid = new QGridLayout(frame);
    fields->Caption = new QLabel;
    fields->Caption->setObjectName(labelName);
    fields->Spacing = new QLineEdit;
    fields->Spacing->setObjectName(boxName);
    // The box is capped in width, scaled for the display, because a spacing is only a few
    // characters long.
    fields->Spacing->setMaximumWidth(platform::ScaleX(80));
    fields->Enabled = new QCheckBox(checkCaption);
    fields->Enabled->setObjectName(checkName);
    grid->addWidget(fields->Caption, 0, 0);
    grid->addWidget(fields->Spacing, 0, 1);
    // The check box spans both columns of row 1, under the caption and the box.
    grid->addWidget(fields->Enabled, 1, 0, 1, 2);
    return frame;
}

void ShowSpacingField(const SpacingFields& fields, const std::string& caption, int16_t units, double mils) {
    fields.Spacing->setText(QString::fromStdString(FormatSpacingInUnits(units, mils)));
    // The units label is appended to the caption, so the label also says which unit the box holds.
    fields.Caption->setText(QString::fromStdString(caption + GetUnitsLabelFor(units)));
}

QGroupBox* MakeDisplayUnitsFrame(QRadioButton* buttons[2], int16_t units) {
    return MakeTwoChoiceFrame("Display units:  ", "DisplayUnitsRB", "Inches", "mm", true, buttons, units == 1);
}

QGroupBox* MakeRightMouseButtonFrame(QRadioButton* buttons[2], int16_t value) {
    return MakeTwoChoiceFrame("Right mouse button:  ", "RightMouseButtonRB", "Displays a popup menu",
                              "Scrolls main window when mouse is dragged to the outside", false, buttons, value == 1);
}

QGroupBox* MakeCustomFolderFrame(QWidget* owner, const std::string& path, QLineEdit** pathBox) {
    auto* frame = new QGroupBox("Directory where custom PCB and schematic components are saved: ");
    auto* row = new QHBoxLayout(frame);
    QLineEdit* box = new QLineEdit(QString::fromStdString(path));
    box->setObjectName("CustomComponentsPathTB");
    box->setMinimumWidth(platform::ScaleX(260));
    QPushButton* browse = MakePlainButton("Browse...", "CustomComponentsPathBrowseBtn");
    // A cancelled browse returns "", and the box keeps its text. The browser starts at the path
    // currently typed in the box, not at the path the dialog opened with.
    QObject::connect(browse, &QPushButton::clicked, owner, [owner, box] {
        const std::string chosen =
            ChooseFolder(owner, "Select directory where custom components are saved:", box->text().toStdString());
        if (!chosen.empty()) box->setText(QString::fromStdString(chosen));
    });
    QPushButton* standard = MakePlainButton("Default", "CustomComponentsPathDefaultBtn");
    // Default only fills the box; the folder is created later, when OK's check sees this same
    // path.
    QObject::connect(standard, &QPushButton::clicked, owner,
                     [box] { box->setText(QString::fromStdString(GetDefaultCustomFilesDirectory())); });
    row->addWidget(box, 1);
    row->addWidget(browse);
    row->addWidget(standard);
    *pathBox = box;
    return frame;
}

QLabel* MakeColorSample(int index) {
    auto* sample = new QLabel;
    sample->setObjectName(QString("ColorCubePic%1").arg(index));
    sample->setFixedSize(platform::ScalePicture(24), platform::ScalePicture(16));
    // A visible frame outlines the sample even when its colour matches the dialog background.
    sample->setFrameShape(QFrame::Box);
    // Without auto-fill, the Window colour set by PaintColorSample would not be drawn.
    sample->setAutoFillBackground(true);
    return sample;
}

void PaintColorSample(QLabel* sample, gdi::Colour colour) {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    sample->setPalette(palette);
}

bool ChooseOptionsColor(QWidget* owner, gdi::Colour* colour, const std::string& title) {
    if (g_hooks.ChooseColor != nullptr) return g_hooks.ChooseColor(colour, title);
    // QColorDialog gives an invalid colour on cancel, so *colour is left untouched and false is
    // returned.
    const QColor chosen = QColorDialog::getColor(ToQColor(*colour), owner, QString::fromStdString(title));
    if (!chosen.isValid()) return false;
    *colour = gdi::Rgb(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

bool CheckOptionsFields(QTabWidget* tabs, const SpacingFields& grid, const SpacingFields& snap, const QLineEdit* folder,
                        int16_t units, CheckedOptions* checked) {
    // ParseSpacing reports a bad value as -1, so any negative result means rejection. On failure,
    // tab 0 is brought to the front so the faulty box is visible.
    checked->GridMils = ParseSpacing(grid.Spacing->text().toStdString(), units);
    if (checked->GridMils < 0) {
        tabs->setCurrentIndex(0);
        Tell("The value set in the \"Grid spacing\" field is not valid.", platform::Icon::None);
        return false;
    }
    checked->SnapMils = ParseSpacing(snap.Spacing->text().toStdString(), units);
    if (checked->SnapMils < 0) {
        tabs->setCurrentIndex(0);
        Tell("The value set in the \"Snap spacing\" field is not valid.", platform::Icon::None);
        return false;
    }
    // Checks stop at the first failure, and by then the earlier fields of checked are already
    // filled in.
    checked->Folder = Trimmed(folder->text().toStdString());
    // The default folder ("Default") is made on OK, with the documents folder above it where a fresh
    // account has none; any other folder must exist already.
    if (checked->Folder == GetDefaultCustomFilesDirectory()) platform::CreateFolderWithParents(checked->Folder);
    // A relative path names a different folder for every start of the program: it is not taken.
    if (!std::filesystem::path(checked->Folder).is_absolute() || DoesDirectoryExist(checked->Folder) == kFalse) {
        // The folder frame is on tab 2 (Misc), so that tab is shown before the warning appears.
        tabs->setCurrentIndex(2);
        Tell("The path set in the \"Directory where custom components are saved\" does not exist or is invalid."
             "\r\n\r\nSelect a path to the directory where you want custom components to be saved.",
             platform::Icon::Warning);
        return false;
    }
    return true;
}

void StoreGridAndSnap(const SpacingFields& grid, const SpacingFields& snap, const CheckedOptions& checked,
                      bool* gridChanged, bool* snapChanged) {
    EditorSettings& s = Settings();
    // The check boxes are mapped to kTrue/kFalse so they compare directly with the int16 settings.
    const int16_t showGrid = grid.Enabled->isChecked() ? kTrue : kFalse;
    const int16_t snapOn = snap.Enabled->isChecked() ? kTrue : kFalse;
    *gridChanged = showGrid != s.ShowGrid || checked.GridMils != s.GridSpacing;
    if (*gridChanged) {
        s.ShowGrid = showGrid;
        s.GridSpacing = checked.GridMils;
    }
    *snapChanged = snapOn != s.SnapToGrid || checked.SnapMils != s.SnapSpacing;
    // Snap spacing and on/off go through SetSnapSpacing together rather than being written into
    // the settings directly.
    if (*snapChanged) SetSnapSpacing(checked.SnapMils, snapOn);
}

// Both members are replaced at once; passing an all-null struct restores the desktop dialogs.
void SetOptionsDialogHooksForTests(const OptionsDialogHooks& hooks) {
    g_hooks = hooks;
}

std::string FormatSpacingInUnits(int16_t units, double mils) {
    const bool mm = units == 1;
    // Units 1 means millimetres; any other value is treated as inches. Example: 100 mils is 0.1 in
    // or 2.54 mm.
    const double value = mm ? mils / 1000.0 * 25.4 : mils / 1000.0;
    const int most = mm ? 5 : 6;
    const int least = mm ? 2 : 3;
    std::string text = platform::FormatDecimal(value, most);
    const std::string separator = platform::DecimalSeparator();
    const auto at = text.find(separator);
    if (at != std::string::npos) {
        size_t keep = text.size();
        while (keep > at + separator.size() + least && text[keep - 1] == '0') --keep;
        text.resize(keep);
    }
    // The leading zero is removed: 0.100 becomes .100, and -0.5 becomes -.5 on the next line.
    if (text.rfind("0" + separator, 0) == 0) text.erase(0, 1);
    if (text.rfind("-0" + separator, 0) == 0) text.erase(1, 1);
    return text;
}

double ParseSpacing(const std::string& text, int16_t units) {
    double typed = 0;
    if (IsNumberText(text) == kFalse || !platform::ParseDecimal(text, &typed)) return -1;
    // Read in single precision, as the field always has been.
    double inches = static_cast<double>(static_cast<float>(typed));
    // Worked example: 2.54 typed in mm gives 0.1 inch, and 0.1 × 1,000,000 rounded, then divided
    // by 1000, gives 100 mils.
    if (units == 1) inches /= 25.4;
    // The range 0.001 to 1 inch is checked after converting units, so in mm it accepts 0.0254 to
    // 25.4.
    if (inches < 0.001 || inches > 1) return -1;
    // Rounding at micro-inches leaves the mils with at most three decimals.
    return std::round(inches * 1000000.0) / 1000.0;
}

void ShowViewOptions() {
    // During a drag or other gesture the command does nothing and shows no message.
    if (Gesture().GestureState != GestureValue::Idle) return;
    CallShowOptionsFrm();
}
