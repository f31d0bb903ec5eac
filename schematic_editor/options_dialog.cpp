/*
 * Builds the Options dialog's View, Colors and Misc tabs from the current settings and, on OK,
 * writes back the values that differ. Each colour row pairs a caption and a chooser title with an
 * accessor that returns a reference to the live setting. That lets one table load the working
 * copies, compare them, store them and supply the defaults. The spacing frames, the units frame,
 * the Misc tab and the field checks come from the shared option parts; this file adds the status
 * bar box and the colours.
 */
#include "schematic_editor/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "drawing_window/status_bar.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/form_helpers.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_document/component_files.h"
#include "schematic_editor/context_toolbars.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/settings.h"
#include "schematic_editor/side_toolbar.h"

namespace wiremill {

namespace {

struct ColorRow {
    const char* caption;
    gdi::Colour& (*setting)();
    const char* title;
    gdi::Colour standard;
};

// Row i is button SelectColorBtn i, samples_[i] and colors_[i], and the array is sized by
// kOptionsColorCount. Only the wires and parts row reads the schematic's own settings; the others
// are shared, and the last field of each row is what Default colors restores.
const ColorRow kColors[kOptionsColorCount] = {
    {"Background", []() -> gdi::Colour& { return Settings().RgbBackground; }, "Background color", 16777215},
    {"Wires and parts", []() -> gdi::Colour& { return SchematicSettings().RgbWiresAndParts; }, "Wires and parts color",
     0},
    {"Corners", []() -> gdi::Colour& { return Settings().RgbTopCorner; }, "Corners color", 8421504},
    {"Page perimeter", []() -> gdi::Colour& { return Settings().RgbEdge; }, "Page perimter+ color", 0},
    {"Selected items", []() -> gdi::Colour& { return Settings().RgbSelected; }, "Selected items color", 16711680},
    {"Grid", []() -> gdi::Colour& { return Settings().RgbGrid; }, "Grid color", 0},
};

// Gives kTrue or kFalse from the box, the int16_t form in which the settings store flags, so the
// result compares directly with ShowStatusBar.
int16_t Flag(const QCheckBox* box) {
    return box->isChecked() ? kTrue : kFalse;
}

}  // namespace

OptionsFrm::OptionsFrm(QWidget* parent) : QDialog(parent) {
    SetDialogWindow(this, "Options");
    setObjectName("OptionsFrm");
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    layout->addWidget(tabs_);
    const EditorSettings& s = Settings();

    // View
    auto* view = new QWidget;
    auto* viewRows = new QVBoxLayout(view);
    viewRows->addWidget(
        MakeSpacingFrame(" Display grid: ", "GridSpacingTB", "GridSpacingTxt", "ShowGridCB", "Show grid", &grid_));
    viewRows->addWidget(MakeSpacingFrame(" Snap to grid: ", "SnapSpacingTB", "SnapSpacingTxt", "SnapToGridCB",
                                         "Snap to grid", &snap_));
    viewRows->addWidget(MakeDisplayUnitsFrame(units_, s.DisplayUnits));
    // Clicking either unit button refills both spacing fields from the stored spacings, in the
    // newly chosen units.
    for (QRadioButton* button : units_)
        connect(button, &QRadioButton::clicked, this, [this] { ShowSpacingFields(GetSelectedDisplayUnits()); });
    statusBar_ = new QCheckBox("View Statusbar");
    statusBar_->setObjectName("ViewStatusBarCB");
    // The status bar flag lives in the schematic's own settings, while grid, snap and units come
    // from the shared ones.
    statusBar_->setChecked(SchematicSettings().ShowStatusBar != kFalse);
    viewRows->addWidget(statusBar_);
    viewRows->addStretch(1);
    grid_.Enabled->setChecked(s.ShowGrid != kFalse);
    snap_.Enabled->setChecked(s.SnapToGrid != kFalse);
    ShowSpacingFields(s.DisplayUnits);
    tabs_->addTab(view, "View");

    // Colors
    auto* colours = new QWidget;
    auto* colourGrid = new QGridLayout(colours);
    for (int i = 0; i < kOptionsColorCount; ++i) {
        // The dialog edits these copies; the settings change only in OkClicked.
        colors_[i] = kColors[i].setting();
        QPushButton* button = MakePlainButton(kColors[i].caption, QString("SelectColorBtn%1").arg(i));
        // i is captured by value, so each button opens the chooser for its own row.
        connect(button, &QPushButton::clicked, this, [this, i] { SelectColor(i); });
        samples_[i] = MakeColorSample(i);
        PaintSample(i);
        colourGrid->addWidget(samples_[i], i, 0);
        colourGrid->addWidget(button, i, 1);
    }
    QPushButton* standard = MakePlainButton("Default colors", "DefaultColorsBtn");
    connect(standard, &QPushButton::clicked, this, [this] { SetDefaultColors(); });
    colourGrid->addWidget(standard, kOptionsColorCount, 1);
    colourGrid->setRowStretch(kOptionsColorCount + 1, 1);
    tabs_->addTab(colours, "Colors");

    tabs_->addTab(MakeMiscTab(this, s.RightMouseButton, s.CustomComponentsPath, rightButton_, &customPath_), "Misc");

    AddOkCancelButtons(this, layout, [this] { OkClicked(); });
    if (auto* cancel = findChild<QPushButton*>("CancelBtnl")) cancel->setObjectName("cmdCancel");
    if (auto* ok = findChild<QPushButton*>("OKBtn")) ok->setObjectName("cmdOK");
    adjustSize();
    if (parent != nullptr) {
        const QRect m = parent->frameGeometry();
        // The dialog is centred on the parent's frame. For example, a parent at left 100 that is
        // 800 wide, with a dialog 400 wide, gives x = 100 + (800 - 400) / 2 = 300; with no parent,
        // the window system places it.
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

int16_t OptionsFrm::GetSelectedDisplayUnits() const {
    return units_[0]->isChecked() ? 0 : 1;
}

void OptionsFrm::ShowSpacingFields(int16_t units) {
    ShowSpacingField(grid_, "Grid spacing ", units, Settings().GridSpacing);
    ShowSpacingField(snap_, "Snap spacing ", units, Settings().SnapSpacing);
}

void OptionsFrm::PaintSample(int index) {
    PaintColorSample(samples_[index], colors_[index]);
}

void OptionsFrm::SelectColor(int index) {
    if (index < 0 || index >= kOptionsColorCount) {
        platform::MessageBox("Invalid index in SelectColorBtn_Click().", platform::ProgramName(), platform::Buttons::Ok,
                             platform::Icon::None);
        return;
    }
    gdi::Colour colour = colors_[index];
    // Cancelling the chooser returns before the copy or the sample is touched.
    if (!ChooseOptionsColor(this, &colour, kColors[index].title)) return;
    colors_[index] = colour;
    PaintSample(index);
}

void OptionsFrm::SetDefaultColors() {
    for (int i = 0; i < kOptionsColorCount; ++i) {
        // Only the working copies and samples change; the settings keep their colours until OK.
        colors_[i] = kColors[i].standard;
        PaintSample(i);
    }
}

void OptionsFrm::OkClicked() {
    EditorSettings& s = Settings();
    SchematicEditorSettings& own = SchematicSettings();
    const int16_t units = GetSelectedDisplayUnits();
    CheckedOptions checked;
    // A field that fails the check returns without accept(), so the dialog stays open and nothing
    // has been stored yet.
    if (!CheckOptionsFields(tabs_, grid_, snap_, customPath_, units, &checked)) return;
    const std::string& folder = checked.Folder;

    bool save = false;
    bool redraw = false;
    bool relayout = false;
    const bool unitsChanged = units != s.DisplayUnits;
    // A status bar change needs a relayout, while a unit change alone needs only a save. When both
    // change, the first branch has already set save.
    if (Flag(statusBar_) != own.ShowStatusBar) {
        own.ShowStatusBar = Flag(statusBar_);
        relayout = save = true;
    } else if (unitsChanged) {
        save = true;
    }
    bool coloursDiffer = false;
    // The || stops calling the accessors after the first difference. Any difference then writes
    // all six copies back and reapplies the drawing colours once.
    for (int i = 0; i < kOptionsColorCount; ++i) coloursDiffer = coloursDiffer || kColors[i].setting() != colors_[i];
    if (coloursDiffer) {
        for (int i = 0; i < kOptionsColorCount; ++i) kColors[i].setting() = colors_[i];
        ApplyDrawingColors();
        save = redraw = true;
    }
    // The units first, so that a new snap spacing shows in the snap list in the new units.
    s.DisplayUnits = units;
    bool gridChanged = false;
    bool snapChanged = false;
    StoreGridAndSnap(grid_, snap_, checked, &gridChanged, &snapChanged);
    if (gridChanged) redraw = true;
    if (gridChanged || snapChanged) save = true;
    const int16_t rightButton = rightButton_[0]->isChecked() ? 0 : 1;
    if (rightButton != s.RightMouseButton) {
        s.RightMouseButton = rightButton;
        save = true;
    }
    if (folder != s.CustomComponentsPath) {
        s.CustomComponentsPath = folder;
        // A new folder makes the program reread the custom component and symbol names and the
        // favourites file from it, before the settings are saved.
        ReadCustomComponentNames();
        ReadCustomSymbolNames();
        ReadFavoriteComponentsFile();
        save = true;
    }
    if (save) SaveSettings();
    // Only one of the two runs: a relayout takes the place of a plain redraw.
    if (relayout) {
        ArrangeMainWindow(kTrue);
    } else if (redraw) {
        CallRedrawView();
    }
    if (unitsChanged) {
        // With new units, the status bar's coordinates are rewritten for the current pointer. When
        // the toolbar has its text height list, that list is refilled in the new units and given
        // its current value.
        const gdi::Point pointer = CallCursorPosition();
        UpdateCursorCoordinates(pointer.x, pointer.y);
        if (QComboBox* heights = ToolbarControls().TextHeightLB)
            wiremill::FillTextHeightList(heights, units, heights->currentData().toInt());
    }
    // These two calls run on every accepted OK, even when nothing changed, so each accepted OK
    // ends with SideToolbarHandler(SchematicTool::Select).
    PaintSideToolbarCheckBoxes();
    SideToolbarHandler(SchematicTool::Select);
    accept();
}

void ShowOptionsFrm() {
    OptionsFrm form(MainWindow());
    form.exec();
}

}  // namespace wiremill
