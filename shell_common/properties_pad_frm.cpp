// The pad properties form.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/component_dialog_actions.h"
#include "components/dialogs/create_new_pad_frm.h"
#include "components/pad_library.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/units.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"
#include "shell_common/toolbar_choices.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kHighestPin = 1000;


}  // namespace

// A single pad is SelectedCount below 2. For several pads only the pad type can be changed;
// position, orientation and pin are disabled at the end.
PropertiesPadFrm::PropertiesPadFrm(QWidget* parent) : QDialog(parent) {
    const PropertiesDialogTransfer& t = PropertiesTransfer();
    const PadRecord& copy = t.PadCopy;
    const bool single = t.SelectedCount < 2;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Pad properties");
    if (single)
        setWindowTitle("Set properties of the selected pad");
    else
        setWindowTitle(QString("Set properties of the %1 selected pads").arg(t.SelectedCount));

    // Every pad on the board can be shown: one the library lacks gets a temporary entry for this form.
    int32_t index = LookupPadLibraryIdx(copy.Shape, copy.Size1, copy.Size2, copy.Hole, copy.Layer);
    // A lookup result of 0 is taken as no match. The entry built from the pad's own shape, sizes,
    // drill and layer is added, and its new index is the one to select.
    if (index == 0) {
        PadLibraryEntry entry;
        entry.SlotType = PadSlot::Temporary;
        entry.Shape = copy.Shape;
        entry.Size1 = copy.Size1;
        entry.Size2 = copy.Size2;
        entry.Drill = copy.Hole;
        entry.Layer = copy.Layer;
        index = AddPadToLibrary(entry);
    }

    auto* grid = new QGridLayout;
    types_ = new QComboBox;
    types_->setObjectName("PadTypesLB");
    grid->addWidget(MakeLabel("Label1", "Pad type:"), 0, 0);
    grid->addWidget(types_, 0, 1, 1, 4);
    auto* createPad = new QPushButton("Create new pad...");
    createPad->setObjectName("CreateNewPadBtn");
    createPad->setAutoDefault(false);
    // A new pad becomes the tool bar's pad choice, which the refilled list selects.
    connect(createPad, &QPushButton::clicked, this, [this] {
        ShowCreateNewPadDialog();
        if (SmallDialogs().Cancelled != -1) FillPadList(Choices().PadChoice);
    });
    grid->addWidget(createPad, 1, 1, 1, 2);
    FillPadList(index);

    QLabel* orientLabel = MakeLabel("OrientationTxt", "Pad orientation (surface mount pads only):");
    grid->addWidget(orientLabel, 2, 0, 1, 5);
    orient_ = MakeOptionButtons(this, "OrientRB", {"0°", "90°", "180°", "270°"},
                                {" Orientation 1 ", " Orientation 2 ", " Orientation 3 ", " Orientation 4 "});
    for (int i = 0; i < 4; ++i) grid->addWidget(orient_[static_cast<size_t>(i)], 3, 1 + i);
    // An Orientation of 0 is shown as 1. Otherwise the stored 1 to 4 maps to buttons 0 to 3.
    CheckButton(orient_, (copy.Orientation == 0 ? 1 : copy.Orientation) - 1);

    QLabel* positionLabel = MakeLabel("PositionTxt", "Position " + GetUnitsLabel());
    QLabel* xLabel = MakeLabel("XTxt", "X");
    QLabel* yLabel = MakeLabel("YTxt", "Y");
    x_ = MakeTextBox("XTB", single ? FormatXCoord(copy.X) : "", 70);
    y_ = MakeTextBox("YTB", single ? FormatYCoord(copy.Y) : "", 70);
    grid->addWidget(positionLabel, 4, 0);
    grid->addWidget(xLabel, 4, 1);
    grid->addWidget(x_, 4, 2);
    grid->addWidget(yLabel, 4, 3);
    grid->addWidget(y_, 4, 4);

    QLabel* pinLabel = MakeLabel("PadNumberTxt", "Pin number (i.e.  1, 2 ,3...):");
    // A pin of 0 shows as an empty box, as does any pin when several pads are selected.
    pin_ = MakeTextBox("PadNumberTB", single && copy.Pin != 0 ? std::to_string(copy.Pin) : "", 50);
    pin_->setCursorPosition(static_cast<int>(pin_->text().size()));
    grid->addWidget(pinLabel, 5, 0);
    grid->addWidget(pin_, 5, 1, 1, 2);
    // Only the single-pad caption names the number; a click writes DialogMemory's NextPinNumber
    // into the box either way.
    auto* autoPin = new QPushButton(
        single ? QString("Auto assign pin number to %1").arg(DialogMemory().NextPinNumber) : "Auto assign pin number");
    autoPin->setObjectName("AutoAssignPinNumberBtn");
    autoPin->setAutoDefault(false);
    connect(autoPin, &QPushButton::clicked, this, [this] { pin_->setText(QString::number(DialogMemory().NextPinNumber)); });
    grid->addWidget(autoPin, 6, 1, 1, 4);
    layout->addLayout(grid);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesPadFrm*>(d)->OkClicked(); });

    // Several pads share type, sizes, drill and layer, not position, orientation or pin.
    for (QWidget* w : std::initializer_list<QWidget*>{orientLabel, positionLabel, xLabel, yLabel, x_, y_, pinLabel,
                                                      pin_, autoPin})
        w->setEnabled(single);
    EnableAll(orient_, single);
}

// Rebuilds the list from BuildPadNameRows. The rows carry the text and the library index as item
// data, and current receives the row to select for selectIndex. Small drills are offered when the
// board has more than two copper layers. If current stays -1, no entry is selected.
void PropertiesPadFrm::FillPadList(int32_t selectIndex) {
    int32_t current = -1;
    const int16_t smallDrills = Board().CopperLayers > 2 ? kTrue : kFalse;
    const std::vector<PadListRow> rows = BuildPadNameRows(Settings().DisplayUnits, kTrue, kTrue, kTrue, kTrue, kFalse,
                                                          smallDrills, selectIndex, kFalse, &current);
    types_->clear();
    for (const PadListRow& row : rows) types_->addItem(QString::fromStdString(row.Text), row.ItemData);
    types_->setCurrentIndex(current);
}

// With several pads the coordinate boxes and the pin are not read, so x, y and pin stay 0 when
// written below.
void PropertiesPadFrm::OkClicked() {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    const bool single = t.SelectedCount <= 1;
    int32_t x = 0;
    int32_t y = 0;
    if (single && (!ReadXCoord(x_, "X", &x) || !ReadYCoord(y_, "Y", &y))) return;
    const std::string pinText = TrimBlanks(pin_->text().toStdString());
    int32_t pin = 0;
    // An empty pin means 0. Otherwise the text must be an integer of at most 4 characters within 0
    // to 1000. The short-circuit runs stoi only on such short integer text; "12345" fails on
    // length, "1001" on range.
    if (!pinText.empty()) {
        if (IsIntegerText(pinText) == kFalse || pinText.size() > 4 || (pin = std::stoi(pinText)) < 0 ||
            pin > kHighestPin) {
            ShowFieldNotValid("Pin number");
            return;
        }
    }
    // With no entry selected the index is 0; item data is the library index, and any value of 0 or
    // less is refused.
    const int32_t index = types_->currentIndex() < 0 ? 0 : types_->currentData().toInt();
    if (index <= 0) {
        platform::MessageBox("A \"Pad type\" has not been selected.", platform::ProgramName(), platform::Buttons::Ok,
                             platform::Icon::Warning);
        return;
    }
    // The type's shape, sizes, drill and layer all come from the chosen library entry.
    const PadLibraryEntry& chosen = PadLibraryEntryAt(index);
    PadRecord& copy = t.PadCopy;
    copy.Shape = chosen.Shape;
    copy.Size1 = chosen.Size1;
    copy.Size2 = chosen.Size2;
    copy.Hole = chosen.Drill;
    copy.Layer = chosen.Layer;
    copy.X = x;
    copy.Y = y;
    copy.Pin = static_cast<int16_t>(pin);
    // Pin 7 makes the auto-assign button offer 8 next time; a blank pin gives 1.
    DialogMemory().NextPinNumber = static_cast<int16_t>(pin + 1);
    const int o = FirstChecked(orient_);
    // Only an SmtRect pad with a pressed button keeps its orientation (270° gives 4); every other
    // case stores 1.
    copy.Orientation = static_cast<int16_t>(copy.Shape == PadShape::SmtRect && o >= 0 ? o + 1 : 1);
    t.Cancelled = 0;
    accept();
}

// The braces end the form's life before the temporary library entries are removed.
void ShowPropertiesPadFrm() {
    {
        PropertiesPadFrm form(MainForm());
        RunPropertiesForm(&form);
    }
    // The temporary library entry goes after OK and after Cancel alike.
    RemoveTemporaryPads();
}
