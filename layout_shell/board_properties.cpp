/*
 * Builds and runs the board properties dialog. The constructor fills the layer buttons, the via
 * list and the clearance boxes from Board(). When the board's via is missing from the pad library,
 * it adds the via as a temporary library entry so the list can show it. OkClicked checks every
 * field before it writes any of them back to Board(). OK, Cancel and the destructor each drop the
 * temporary entry. ShowBoardPropertiesDialog and EditBoardProperties wrap the dialog with what
 * must follow a change: the inner-layer check boxes, a note about pad clearance, the two-layer
 * checks, a rescale and a redraw.
 */
#include "layout_shell/board_properties.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/pad_library.h"
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "layout_shell/layer_toggles.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/netlist_notes.h"
#include "shell_common/settings.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/form_helpers.h"
#include "ordering/manufacturing_checks.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/form_scale.h"
#include "platform/message_box.h"

namespace {

// The layer value that via entries carry in the pad library; it is used both to look a via up and
// to add the temporary one.
constexpr int16_t kViaLayer = 100;
constexpr int32_t kMinClearance = 12;  // mils
constexpr int32_t kMaxClearance = 50;
constexpr int32_t kTemporaryViaHoleAbove = 250;  // tenths of a mil

// Library index of the pad that matches the board's via: a via shape whose two sizes are both the
// diameter, and the board's hole. The constructor treats a result of 0 as not found.
int32_t LookupCurrentVia() {
    return LookupPadLibraryIdx(PadShape::Via, Board().ViaDiameter, Board().ViaDiameter, Board().ViaHole,
                               kViaLayer);
}

void Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

// Adds one grid row: a caption that ends in the units label, and a box holding the value in
// display units. The box is returned so that OkClicked can read it later.
QLineEdit* AddClearanceRow(QGridLayout* grid, int row, const char* boxName, const char* labelName,
                           const char* caption, int32_t value) {
    auto* label = new QLabel(QString::fromUtf8(caption) + QString::fromStdString(GetUnitsLabel()));
    label->setObjectName(labelName);
    auto* box = new QLineEdit(QString::fromStdString(FormatLength(value)));
    box->setObjectName(boxName);
    box->setMaximumWidth(platform::ScaleX(80));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

}  // namespace

PropertiesBoardFrm::PropertiesBoardFrm(QWidget* parent) : QDialog(parent) {
    SetDialogWindow(this, "Board properties");
    setObjectName("PropertiesBoardFrm");
    auto* layout = new QVBoxLayout(this);

    auto* layerFrame = new QGroupBox("Number of copper layers: ");
    auto* layerRows = new QVBoxLayout(layerFrame);
    const char* captions[2] = {"2 layers - top and bottom",
                               "4 layers - top and bottom plus power and ground internal planes"};
    for (int i = 0; i < 2; ++i) {
        layers_[i] = new QRadioButton(captions[i]);
        layers_[i]->setObjectName(QString("BoardPropCopperLayersRB%1").arg(i));
        layerRows->addWidget(layers_[i]);
    }
    layout->addWidget(layerFrame);
    // Kept so that ShowBoardPropertiesDialog can tell whether OK changed the layer count.
    layersAtLoad_ = Board().CopperLayers;
    // Any count other than 4 checks the two-layer button.
    layers_[Board().CopperLayers == 4 ? 1 : 0]->setChecked(true);

    auto* viaFrame = new QGroupBox("Default via: ");
    auto* viaRows = new QVBoxLayout(viaFrame);
    vias_ = new QComboBox;
    vias_->setObjectName("ViaTypesLB");
    vias_->setMinimumWidth(platform::ScaleX(300));
    viaRows->addWidget(vias_);
    layout->addWidget(viaFrame);

    auto* clearFrame = new QGroupBox("Default clearance in filled planes (outer layers only): ");
    auto* grid = new QGridLayout(clearFrame);
    traceClearance_ = AddClearanceRow(grid, 0, "DefaultFilledPlaneTraceClearanceTB",
                                      "DefaultFilledPlaneTraceClearanceTxt", "Default clearance around traces ",
                                      Board().TraceClearance);
    padClearance_ = AddClearanceRow(grid, 1, "DefaultFilledPlanePadClearanceTB", "DefaultFilledPlanePadClearanceTxt",
                                    "Default clearance around pads ", Board().PadClearance);
    layout->addWidget(clearFrame);

    auto* help = new QPushButton("Help setting these values...");
    help->setObjectName("HelpBtn");
    help->setAutoDefault(false);
    // The help form is modal and is destroyed when the lambda returns.
    connect(help, &QPushButton::clicked, this, [this] {
        HelpBoardPropertiesFrm form(this);
        form.exec();
    });
    auto* helpRow = new QHBoxLayout;
    helpRow->addWidget(help);
    helpRow->addStretch(1);
    layout->addLayout(helpRow);

    // The current via stays listed while the dialog is open, even when the library lacks it.
    if (LookupCurrentVia() == 0 && Board().ViaHole > kTemporaryViaHoleAbove) {
        // Both sizes are set to the diameter so that the entry matches what LookupCurrentVia
        // searches for. Marking it Temporary lets RemoveTemporaryPads drop it again.
        PadLibraryEntry e;
        e.SlotType = PadSlot::Temporary;
        e.Favourite = 0;
        e.Shape = PadShape::Via;
        e.Layer = kViaLayer;
        e.Size1 = Board().ViaDiameter;
        e.Size2 = Board().ViaDiameter;
        e.Drill = Board().ViaHole;
        AddPadToLibrary(e);
    }
    // Filled after the temporary entry is added, so the current via can be found and selected.
    FillViaTypesList(Settings().DisplayUnits, GetCopperLayersFromRadioButtons());
    // The list depends on whether the board has more than two layers, so it is refilled whenever a
    // layer button is clicked.
    for (QRadioButton* button : layers_)
        connect(button, &QRadioButton::clicked, this,
                [this] { FillViaTypesList(Settings().DisplayUnits, GetCopperLayersFromRadioButtons()); });

    AddOkCancelButtons(this, layout, [this] { OkClicked(); });
    if (auto* cancel = findChild<QPushButton*>("CancelBtnl")) {
        cancel->setObjectName("CancelBtn");
    }
}

PropertiesBoardFrm::~PropertiesBoardFrm() {
    // Closed any other way than by its buttons: the temporary via goes all the same.
    RemoveTemporaryPads();
}

// With neither button checked, a notice is shown and 2 is returned.
int16_t PropertiesBoardFrm::GetCopperLayersFromRadioButtons() const {
    if (layers_[0]->isChecked()) return 2;
    if (layers_[1]->isChecked()) return 4;
    platform::MessageBox("Undefined number of layers.", platform::ProgramName(), platform::Buttons::Ok,
                         platform::Icon::None);
    return 2;
}

// currentVia_ is looked up again on every fill. BuildPadNameRows writes into current the row of
// that via. When it stays -1, setCurrentIndex leaves the combo with no selection. Each row's item
// data holds a library index.
void PropertiesBoardFrm::FillViaTypesList(int16_t units, int16_t layers) {
    currentVia_ = LookupCurrentVia();
    int32_t current = -1;
    const std::vector<PadListRow> rows =
        BuildPadNameRows(units, kFalse, kFalse, kTrue, kTrue, kTrue, layers > 2 ? kTrue : kFalse, currentVia_, kFalse,
                         &current);
    vias_->clear();
    for (const PadListRow& row : rows) vias_->addItem(QString::fromStdString(row.Text), row.ItemData);
    vias_->setCurrentIndex(current);
}

// The checks run in this order: the trace clearance, the pad clearance, then the via. The first
// failure warns and returns, which keeps the dialog open and leaves Board() untouched.
void PropertiesBoardFrm::OkClicked() {
    // Every value is checked before any is stored.
    int32_t trace = 0;
    int32_t pad = 0;
    const char* bad = nullptr;
    // Both values must lie between 12 and 50 mils. E.g. an entry of 60 fails, and the warning
    // names the range in the display units. Only the first bad field is reported.
    if (ParseLengthInRange(traceClearance_->text().toStdString(), kMinClearance, kMaxClearance, &trace) != 0)
        bad = "The value set in the \"Default clearance around traces\" field is not valid.";
    else if (ParseLengthInRange(padClearance_->text().toStdString(), kMinClearance, kMaxClearance, &pad) != 0)
        bad = "The value set in the \"Default clearance around pads\" field is not valid.";
    if (bad != nullptr) {
        Warn(std::string(bad) + "\r\n\r\nSelect a value between " + FormatLength(kMinClearance) + " and " +
             FormatLength(kMaxClearance) + ".");
        return;
    }
    // The item data is the library index set by FillViaTypesList. No selection, or data of 0 or
    // less, counts as no via chosen.
    const int32_t via = vias_->currentIndex() < 0 ? 0 : vias_->currentData().toInt();
    if (via <= 0) {
        Warn("A value must be set in the \"Default via\" listbox.");
        return;
    }
    // Only Size1 is stored, as the diameter, because a via's two sizes are equal.
    const PadLibraryEntry& entry = PadLibraryEntryAt(via);
    Board().ViaDiameter = entry.Size1;
    Board().ViaHole = entry.Drill;
    Board().CopperLayers = GetCopperLayersFromRadioButtons();
    Board().TraceClearance = trace;
    Board().PadClearance = pad;
    // Four layers switch on the power-plane connection display and save that setting, but only
    // when the display was off.
    if (Board().CopperLayers > 2 && Settings().ShowPowerPlaneConnections == kFalse) {
        Settings().ShowPowerPlaneConnections = kTrue;
        SavePowerPlaneConnectionsSetting();
    }
    // The destructor calls RemoveTemporaryPads again after this one.
    RemoveTemporaryPads();
    SideToolbarHandler(0);
    // ShowBoardPropertiesDialog reads this flag after exec returns.
    cancelled_ = false;
    accept();
    platform::DoEvents();
}

void PropertiesBoardFrm::reject() {
    RemoveTemporaryPads();
    cancelled_ = true;
    QDialog::reject();
}

// Shows three bold headings, each followed by word-wrapped text at least 420 scaled pixels wide.
HelpBoardPropertiesFrm::HelpBoardPropertiesFrm(QWidget* parent) : QDialog(parent) {
    SetDialogWindow(this, "Help:  Setting the Board properties");
    setObjectName("HelpBoardPropertiesFrm");
    auto* layout = new QVBoxLayout(this);
    const char* parts[][2] = {
        {"Number of copper layers:",
         "Two layer boards work well for most simple applications.  They are less expensive and take fewer "
         "days to manufacture than four layer boards.  Four layer boards offer better noise immunity, can be "
         "much more compact and are easier to design than two layer boards."},
        {"Default via:",
         "Via are through-hole pads used to make connections between the upper and lower layers.  As you "
         "place traces, Tracemill may insert a via when a trace changes layers.  The default via is a good "
         "choice for most low current signals. A smaller via can be used to save space.  A larger size is "
         "needed for higher current applications.  NOTE:  These automatically inserted via are always "
         "visible."},
        {"Default clearance in filled planes:",
         "Filled planes are typically used as ground or power planes on the top or bottom copper layers.  "
         "They are created using the \"Place Filled Plane\" button on the side toolbar.  If a trace or pad is "
         "surrounded by a plane, a gap is automatically added around it to isolate it from the plane.  "
         "Adjust these values to increase the clearance around traces and pads for high voltage "
         "applications."}};
    for (const auto& part : parts) {
        auto* heading = new QLabel(part[0]);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        layout->addWidget(heading);
        auto* text = new QLabel(part[1]);
        text->setWordWrap(true);
        text->setMinimumWidth(platform::ScaleX(420));
        layout->addWidget(text);
    }
    AddOkCancelButtons(this, layout, [this] { accept(); }, false);
}

// The inner block destroys the dialog, and with it the temporary via, before the check boxes or
// the note appear.
bool ShowBoardPropertiesDialog() {
    int32_t padClearance = 0;
    bool layersChanged = false;
    {
        PropertiesBoardFrm form(MainWindow());
        form.exec();
        if (form.Cancelled()) return false;
        // Compares the count at load with the stored count, so clicking the buttons without
        // pressing OK counts as no change.
        layersChanged = form.LayersAtLoad() != Board().CopperLayers;
        padClearance = Board().PadClearance;
    }
    if (layersChanged) ShowInnerLayerCheckBoxes();
    // The note appears only when the pad clearance is above 12 mils and "don't show again" has not
    // been ticked; e.g. 12 shows nothing and 13 shows the note.
    if (padClearance > kMinClearance && GetDontShowAgain("FilledPlanePadClearanceWarnging") == kFalse) {
        const bool dontShow = ShowDontShowAgainNote(
            "Changing the \"Default clearance around pads\" can prevent Solid and Thermal pads from connecting "
            "to Filled Planes.\r\n\r\nThis effect is usually only a concern when working with fine pitch "
            "surface mount components.\r\n\r\nIf the clearance is too large, you will notice that some pads "
            "set with a Solid or Thermal pad do not connect to the plane.");
        if (dontShow) SetDontShowAgain("FilledPlanePadClearanceWarnging");
    }
    return true;
}

void EditBoardProperties() {
    // Read before the dialog, so that a change from four layers to two can be detected after it.
    const int16_t layers = Board().CopperLayers;
    if (!ShowBoardPropertiesDialog()) return;
    if (layers > 2 && Board().CopperLayers == 2) {
        // Each check warns and shows an offending item; going to two layers is never refused.
        CheckHoleSizesForTwoLayerBoard();
        CheckInnerLayerConnectionsOnTwoLayerBoard();
    }
    // Runs after every OK, even when no value changed.
    RescaleLayout();
    ClearUndoList();
    Document().Modified = kTrue;
    RedrawView();
}
