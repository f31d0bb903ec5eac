/*
 * Builds the layout Options dialog with View, Colors and Misc tabs, filled from Settings() and
 * LayerDisplay(). Choices are written back only when OK passes validation. On the View tab,
 * ViewBoxClicked makes the layer boxes behave as exclusive modes. The Colors tab edits a local
 * copy in colors_ that is copied back only on OK. OkClicked compares each control with its stored
 * value, applies the differences and sets three flags: changed saves settings, redraw repaints the
 * view, and rescale clears the selection and rescales the layout. A change of units also refills
 * the trace width, line width and text height lists.
 */
#include "layout_shell/options_dialog.h"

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
#include <cmath>

#include "components/component_files.h"
#include "components/pad_library.h"
#include "drawing_window/layer_colors.h"
#include "drawing_window/layer_display.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "shell_common/component_lists.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/folders.h"
#include "layout_shell/interface_gating.h"
#include "layout_shell/layer_toggles.h"
#include "layout_shell/main_frm.h"
#include "shell_common/options_form_parts.h"
#include "shell_common/settings.h"
#include "layout_shell/layout_settings.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "shell_common/form_helpers.h"
#include "platform/app_identity.h"
#include "platform/form_scale.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

namespace {

// One colour setting: the button caption, the EditorSettings member it edits through a member
// pointer, the chooser title, and the values used by "Default colors" and "Alternate colors".
struct ColorRow {
    const char* caption;
    gdi::Colour EditorSettings::*setting;
    const char* title;
    gdi::Colour standard;
    gdi::Colour alternate;
};

// Row i drives swatch i, button SelectColorBtn<i> and colors_[i]. The loops below count exactly
// these ten rows.
const ColorRow kColors[10] = {
    {"Background", &EditorSettings::RgbBackground, "Background color", gdi::Rgb(0, 0, 0), gdi::Rgb(0, 0, 0)},
    {"Top layer", &EditorSettings::RgbTopLayer, "Top layer color", gdi::Rgb(255, 0, 0), gdi::Rgb(255, 0, 0)},
    {"Bottom layer", &EditorSettings::RgbBottomLayer, "Bottom layer color", gdi::Rgb(0, 175, 0), gdi::Rgb(0, 255, 0)},
    {"Corners, top layer", &EditorSettings::RgbTopCorner, "Corners on top color", gdi::Rgb(128, 0, 0),
     gdi::Rgb(128, 0, 0)},
    {"Corners, bottom layer", &EditorSettings::RgbBottomCorner, "Corners on bottom color", gdi::Rgb(0, 96, 0),
     gdi::Rgb(0, 128, 0)},
    {"Board edges", &EditorSettings::RgbEdge, "Board edges color", gdi::Rgb(255, 255, 0), gdi::Rgb(255, 255, 0)},
    {"Selected items", &EditorSettings::RgbSelected, "Selected items color", gdi::Rgb(192, 192, 192),
     gdi::Rgb(192, 192, 192)},
    {"Grid", &EditorSettings::RgbGrid, "Grid color", gdi::Rgb(255, 255, 255), gdi::Rgb(255, 255, 255)},
    {"Silkscreen layer", &EditorSettings::RgbSilkScrnLayer, "Silkscreen color", gdi::Rgb(255, 255, 0),
     gdi::Rgb(255, 255, 0)},
    {"Hightlighted netlist pads", &EditorSettings::RgbHighlightedNetlist, "Highlighted netlist color",
     gdi::Rgb(16, 16, 255), gdi::Rgb(0, 0, 255)},
};

QCheckBox* Box(QVBoxLayout* layout, const char* name, const char* caption, int16_t flag) {
    return AddCheckBox(layout, name, caption, flag != kFalse);
}

// Turns a box state into the kTrue/kFalse flags the settings structs hold, so the result compares
// directly with them.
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
    const LayerDisplayFlags& d = LayerDisplay();

    // View
    auto* view = new QWidget;
    auto* viewColumns = new QHBoxLayout(view);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    viewColumns->addLayout(left);
    viewColumns->addLayout(right);

    // Clicking a units button redraws the spacing fields in the new units before OK.
    auto* unitsFrame = MakeDisplayUnitsFrame(units_, s.DisplayUnits);
    for (QRadioButton* button : units_)
        connect(button, &QRadioButton::clicked, this, [this] { ShowSpacingFields(GetSelectedDisplayUnits()); });
    left->addWidget(unitsFrame);

    left->addWidget(MakeSpacingFrame(" Display grid: ", "GridSpacingTB", "GridSpacingTxt", "ShowGridCB", "Show grid",
                                     &grid_));
    left->addWidget(MakeSpacingFrame(" Snap to grid: ", "SnapSpacingTB", "SnapSpacingTxt", "SnapToGridCB",
                                     "Snap to grid", &snap_));
    grid_.Enabled->setChecked(s.ShowGrid != kFalse);
    snap_.Enabled->setChecked(s.SnapToGrid != kFalse);
    // The fields are first shown in the stored units.
    ShowSpacingFields(s.DisplayUnits);

    auto* planesFrame = new QGroupBox("Filled Planes:  ");
    auto* planes = new QVBoxLayout(planesFrame);
    hidePlanes_ = Box(planes, "HideFilledPlanesCB", "Hide Filled Planes", d.HidePlanes);
    lockPlanes_ = Box(planes, "LockedFilledPlanesCB", "Lock Filled Planes", d.LockPlanes);
    left->addWidget(planesFrame);
    left->addStretch(1);

    auto* layersFrame = new QGroupBox(" View layers: ");
    auto* layers = new QVBoxLayout(layersFrame);
    top_ = Box(layers, "ViewTopLayerCB", "View top copper layer", d.Top);
    bottom_ = Box(layers, "ViewBottomLayerCB", "View bottom copper layer", d.Bottom);
    silk_ = Box(layers, "ViewSilkScrnLayerCB", "View silkscreen layer", d.Silkscreen);
    topMask_ = Box(layers, "ViewTopSMaskLayerCB", "View top solder mask layer", d.TopMask);
    bottomMask_ = Box(layers, "ViewBottomSMaskLayerCB", "View bottom solder mask layer", d.BottomMask);
    power_ = Box(layers, "ViewPowerInnerLayerCB", "View Power inner layer", d.InnerPower);
    ground_ = Box(layers, "ViewGroundInnerLayerCB", "View Ground inner layer", d.InnerGround);
    innerConnections_ = Box(layers, "ViewInnerPlaneConnectionsCB", "View inner layer connections",
                            s.ShowPowerPlaneConnections);
    corners_ = Box(layers, "ViewCornersCB", "View corners", d.Corners);
    holes_ = Box(layers, "ViewHolesCB", "View holes", s.ShowHoles);
    right->addWidget(layersFrame);
    seeThrough_ = Box(right, "SeeThroughTopCopperCB", "See through the top copper layer", s.SeeThroughTopCopper);
    right->addStretch(1);
    // Boards with fewer than three copper layers have their inner layer boxes cleared and
    // disabled. OkClicked still writes the cleared power and ground flags but skips the
    // connections flag on such boards.
    if (Board().CopperLayers < 3) {
        for (QCheckBox* box : {innerConnections_, power_, ground_}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
    // Only these seven layer boxes take part in the exclusive modes. The corners, holes, planes
    // and see-through boxes are independent.
    for (QCheckBox* box : {top_, bottom_, silk_, topMask_, bottomMask_, power_, ground_})
        connect(box, &QCheckBox::clicked, this, [this, box] { ViewBoxClicked(box); });
    tabs_->addTab(view, "View");

    // Colors
    auto* colours = new QWidget;
    auto* colourGrid = new QGridLayout(colours);
    for (int i = 0; i < 10; ++i) {
        colors_[i] = s.*kColors[i].setting;
        QPushButton* button = MakePlainButton(kColors[i].caption, QString("SelectColorBtn%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { SelectColor(i); });
        swatches_[i] = MakeColorSample(i);
        PaintSwatch(i);
        // Colours 0 to 4 fill rows 0 to 4 in columns 0 and 1, and colours 5 to 9 sit beside them
        // in columns 2 and 3. For example, colour 7 goes to row 2, with its swatch in column 2 and
        // its button in column 3.
        colourGrid->addWidget(swatches_[i], i % 5, (i / 5) * 2);
        colourGrid->addWidget(button, i % 5, (i / 5) * 2 + 1);
    }
    QPushButton* standard = MakePlainButton("Default colors", "DefaultColorsBtn");
    connect(standard, &QPushButton::clicked, this, [this] { SetAllColors(false); });
    QPushButton* alternate = MakePlainButton("Alternate colors", "AltColorsBtn");
    connect(alternate, &QPushButton::clicked, this, [this] { SetAllColors(true); });
    // The two reset buttons sit in row 5, under the two button columns.
    colourGrid->addWidget(standard, 5, 1);
    colourGrid->addWidget(alternate, 5, 3);
    colourGrid->setRowStretch(6, 1);
    tabs_->addTab(colours, "Colors");

    tabs_->addTab(MakeMiscTab(this, s.RightMouseButton, s.CustomComponentsPath, rightButton_, &customPath_), "Misc");

    AddOkCancelButtons(this, layout, [this] { OkClicked(); });
    if (auto* cancel = findChild<QPushButton*>("CancelBtnl")) cancel->setObjectName("CancelBtn");
}

int16_t OptionsFrm::GetSelectedDisplayUnits() const {
    // Returns 0 when the first units button is checked, else 1.
    return units_[0]->isChecked() ? 0 : 1;
}

void OptionsFrm::ShowSpacingFields(int16_t units) {
    // Passes the stored spacings, not the text typed into the fields.
    ShowSpacingField(grid_, "Grid spacing ", units, Settings().GridSpacing);
    ShowSpacingField(snap_, "Snap spacing ", units, Settings().SnapSpacing);
}

void OptionsFrm::ClearBoxes(std::initializer_list<QCheckBox*> boxes) {
    for (QCheckBox* box : boxes) box->setChecked(false);
}

// Unticking a box changes nothing. Ticking copper or silkscreen clears the mask and inner boxes.
// Ticking a mask box clears the other mask and all copper, silkscreen and inner boxes. Ticking an
// inner box clears the other inner box and the copper and mask boxes, but leaves silkscreen.
void OptionsFrm::ViewBoxClicked(QCheckBox* box) {
    if (!box->isChecked()) return;
    if (box == top_ || box == bottom_ || box == silk_) {
        ClearBoxes({topMask_, bottomMask_, power_, ground_});
    } else if (box == topMask_ || box == bottomMask_) {
        ClearBoxes({box == topMask_ ? bottomMask_ : topMask_});
        ClearBoxes({top_, bottom_, silk_, power_, ground_});
    } else if (box == power_ || box == ground_) {
        ClearBoxes({box == power_ ? ground_ : power_});
        ClearBoxes({top_, bottom_, topMask_, bottomMask_});
    }
}

void OptionsFrm::PaintSwatch(int index) {
    PaintColorSample(swatches_[index], colors_[index]);
}

void OptionsFrm::SelectColor(int index) {
    // The lambdas pass indices 0 to 9. Any other index shows a message and changes nothing.
    if (index < 0 || index > 9) {
        platform::MessageBox("Invalid index in SelectColorBtn_Click().", platform::ProgramName(), platform::Buttons::Ok,
                             platform::Icon::None);
        return;
    }
    gdi::Colour colour = colors_[index];
    // On cancel the colour is kept. The choice reaches Settings only on OK.
    if (!ChooseOptionsColor(this, &colour, kColors[index].title)) return;
    colors_[index] = colour;
    PaintSwatch(index);
}

void OptionsFrm::SetAllColors(bool alternate) {
    for (int i = 0; i < 10; ++i) {
        // Only the local copy and the swatches change here. Settings keep the old colours until
        // OK.
        colors_[i] = alternate ? kColors[i].alternate : kColors[i].standard;
        PaintSwatch(i);
    }
}

void OptionsFrm::OkClicked() {
    EditorSettings& s = Settings();
    LayerDisplayFlags& d = LayerDisplay();
    const int16_t units = GetSelectedDisplayUnits();

    // Every field is checked before anything is applied.
    CheckedOptions checked;
    // If any field is invalid, the dialog stays open and nothing is applied.
    if (!CheckOptionsFields(tabs_, grid_, snap_, customPath_, units, &checked)) return;
    const std::string& folder = checked.Folder;

    bool changed = false, redraw = false, rescale = false;
    const bool unitsChanged = units != s.DisplayUnits;
    if (unitsChanged) changed = true;
    // Units are stored at once. unitsChanged keeps the difference for the list refresh at the end.
    s.DisplayUnits = units;
    if (d.HidePlanes != Flag(hidePlanes_) || d.Corners != Flag(corners_) || d.Bottom != Flag(bottom_) ||
        d.Top != Flag(top_)) {
        d.HidePlanes = Flag(hidePlanes_);
        d.Corners = Flag(corners_);
        d.Bottom = Flag(bottom_);
        d.Top = Flag(top_);
        redraw = true;
    }
    // The lock is set on every OK, changed or not, and never marks the settings for saving.
    SetPlanesLock(Flag(lockPlanes_));
    if (d.TopMask != Flag(topMask_) || d.BottomMask != Flag(bottomMask_)) {
        d.TopMask = Flag(topMask_);
        d.BottomMask = Flag(bottomMask_);
        // Mask and inner layer changes also set rescale, which clears the selection and rescales
        // the layout after saving.
        redraw = rescale = true;
    }
    if (d.InnerPower != Flag(power_) || d.InnerGround != Flag(ground_)) {
        d.InnerPower = Flag(power_);
        d.InnerGround = Flag(ground_);
        redraw = rescale = true;
    }
    if (d.Silkscreen != Flag(silk_)) {
        d.Silkscreen = Flag(silk_);
        redraw = changed = true;
    }
    if (s.ShowHoles != Flag(holes_)) {
        s.ShowHoles = Flag(holes_);
        redraw = changed = true;
    }
    // On boards with two copper layers or fewer, the connections setting is left as stored, since
    // its box is disabled there.
    if (Board().CopperLayers > 2 && s.ShowPowerPlaneConnections != Flag(innerConnections_)) {
        s.ShowPowerPlaneConnections = Flag(innerConnections_);
        redraw = changed = true;
    }
    if (s.SeeThroughTopCopper != Flag(seeThrough_)) {
        s.SeeThroughTopCopper = Flag(seeThrough_);
        redraw = changed = true;
    }
    bool coloursDiffer = false;
    // If any of the ten colours differs, all ten are copied back and the layer colours are
    // reapplied.
    for (int i = 0; i < 10; ++i) coloursDiffer = coloursDiffer || s.*kColors[i].setting != colors_[i];
    if (coloursDiffer) {
        for (int i = 0; i < 10; ++i) s.*kColors[i].setting = colors_[i];
        ApplyLayerColors();
        redraw = changed = true;
    }
    bool gridChanged = false;
    bool snapChanged = false;
    // Grid and snap changes are reported separately. Only a grid change needs a redraw, but either
    // one causes a save.
    StoreGridAndSnap(grid_, snap_, checked, &gridChanged, &snapChanged);
    if (gridChanged) redraw = true;
    if (gridChanged || snapChanged) changed = true;
    // Pads take the top layer colour when top copper or the top mask is shown, else the bottom
    // colour. This runs on every OK.
    const bool topView = d.Top != kFalse || d.TopMask != kFalse;
    SetPadColors(s.RgbTopLayer, s.RgbBottomLayer, topView ? s.RgbTopLayer : s.RgbBottomLayer, s.RgbSelected,
                 s.RgbBackground);
    // Returns 0 when the first right-button option is checked, else 1.
    const int16_t rightButton = rightButton_[0]->isChecked() ? 0 : 1;
    if (rightButton != s.RightMouseButton) {
        s.RightMouseButton = rightButton;
        changed = true;
    }
    // A new custom components folder reloads the pads, component names and favourites, then
    // refills the pad and component lists.
    if (folder != s.CustomComponentsPath) {
        s.CustomComponentsPath = folder;
        ReadCustomPadsFile();
        ReadCustomComponentNames();
        ReadFavoriteComponentsFile();
        FillPadList(Choices().PadChoice);
        FillComponentList(Choices().ComponentName, Choices().ComponentSource);
        changed = true;
    }
    // Settings are saved once, after all changes. The planes, corners, copper, mask and inner
    // flags alone never cause a save.
    if (changed) SaveSettings(kFalse);
    if (rescale) {
        ClearSelection();
        RescaleLayout();
    }
    if (redraw) CallRedrawView();
    if (unitsChanged) {
        RefreshCoordinateLabels();
        TraceWidthList& traces = TraceTypesLB();
        // The refilled list keeps the item data of the current row as its selection. An
        // out-of-range ListIndex falls back to 0.
        const int16_t row = traces.ListIndex >= 0 && traces.ListIndex < static_cast<int32_t>(traces.ItemData.size())
                                ? static_cast<int16_t>(traces.ItemData[traces.ListIndex])
                                : 0;
        FillTraceWidthList(&traces, units, row);
        ShowTraceTypesList();
        const ToolbarControlSet& bars = ToolbarControls();
        // Each toolbar list is refilled only when present, keeping its current value.
        if (bars.LineWidthLB != nullptr)
            FillLineWidthList(bars.LineWidthLB, units, bars.LineWidthLB->currentData().toInt());
        if (bars.TextHeightLB != nullptr)
            FillTextHeightList(bars.TextHeightLB, units, bars.TextHeightLB->currentData().toInt());
    }
    // The side toolbar is refreshed on every OK to match the new layer state.
    EnableSideToolbarTools();
    PaintSideToolbarCheckBoxes();
    SideToolbarHandler(0);
    // The info line names the active mask or inner layer mode, checked in this order. With none
    // active, the line is left as it was.
    if (d.TopMask != kFalse)
        SetInfoLine(">>>> Displaying the top solder mask layer <<<<  (Top copper layer is shown in the background)");
    else if (d.BottomMask != kFalse)
        SetInfoLine(
            ">>>> Displaying the bottom solder mask layer <<<<  (Bottom copper layer is shown in the background)");
    else if (d.InnerPower != kFalse)
        SetInfoLine(">>>> Displaying the power inner layer <<<<");
    else if (d.InnerGround != kFalse)
        SetInfoLine(">>>> Displaying the ground layer <<<<");
    // accept() is reached only after every setting has been applied.
    accept();
}

// Runs the dialog modally. All changes are made in OkClicked.
void ShowLayoutOptionsFrm() {
    OptionsFrm form(MainWindow());
    form.exec();
}
