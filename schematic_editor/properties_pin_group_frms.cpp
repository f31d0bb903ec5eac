// The pin, component and symbol dialogs.
#include <QCheckBox>
#include <QGroupBox>

#include "layout_document/file_primitives.h"
#include "layout_document/part_ids.h"
#include "layout_document/units.h"
#include "schematic_document/part_ids.h"
#include "platform/message_box.h"
#include "schematic_editor/form_parts.h"
#include "schematic_editor/properties.h"
#include "schematic_editor/properties_form_parts.h"
#include "schematic_editor/properties_forms.h"

namespace wiremill {

namespace {

// Builds an unticked-or-ticked "Hide" box from a record's shown flag: a flag of 0 ticks the box,
// and any other value leaves it clear.
QCheckBox* AddHideBox(QWidget* owner, const char* name, const char* caption, int16_t shown) {
    auto* box = new QCheckBox(caption, owner);
    box->setObjectName(name);
    box->setChecked(shown == 0);
    return box;
}

// Reverse of AddHideBox: a ticked box gives 0 and a clear one gives -1. A record loaded with any
// nonzero flag therefore comes back as -1.
int16_t ShownFlag(const QCheckBox* hide) {
    return hide->isChecked() ? 0 : -1;
}

// One label's frame: an optional text row, then height, orientation and the hide box.
struct LabelFrame {
    // The group box itself; the widgets of one label are parented to it.
    QGroupBox* Frame;
    // The group box's own layout, so the rows inside a frame count from 0 again.
    QGridLayout* Grid;
};

// The column span of -1 stretches the group box from column 0 to the last column of the outer
// grid.
LabelFrame AddFrame(QWidget* owner, QGridLayout* grid, int row, const char* caption) {
    auto* frame = new QGroupBox(caption, owner);
    auto* inner = new QGridLayout(frame);
    grid->addWidget(frame, row, 0, 1, -1);
    return {frame, inner};
}

// Takes three rows starting at row: the height list, then the orientation buttons from column 1,
// then the hide box across the full width. Callers put their text row at 0 and pass 1.
void AddLabelStyleRows(QGroupBox* frame, QGridLayout* grid, int row, const char* heightName, int32_t height,
                       OptionButtons* orientation, QCheckBox* hide) {
    grid->addWidget(new QLabel("Text height:", frame), row, 0);
    QComboBox* list = AddHeightList(frame, heightName, height);
    grid->addWidget(list, row, 1, 1, -1);
    orientation->PassFocusOn(list);
    grid->addWidget(new QLabel("Text orientation:", frame), row + 1, 0);
    orientation->AddTo(grid, row + 1, 1);
    grid->addWidget(hide, row + 2, 0, 1, -1);
}

// A count of 0 or 1 gives the singular caption. For example, 3 gives "Set properties of the 3
// selected pins".
std::string PinCaption(int32_t count) {
    return count < 2 ? "Set properties of the selected pin"
                     : "Set properties of the " + std::to_string(count) + " selected pins";
}

}  // namespace

// Fills the form from DialogTransfer().Pin. With two or more pins selected, the number, name,
// auto-assign button and position are disabled, so only the label style rows can be changed for
// all of them.
PropertiesPadFrm::PropertiesPadFrm()
    : PropertiesForm("PropertiesPadFrm", PinCaption(DialogTransfer().SelectedCount), "CancelBtnl") {
    const PinRecord& p = DialogTransfer().Pin;
    const bool one = DialogTransfer().SelectedCount < 2;
    const RememberedPropertyValues& remembered = RememberedValues();

    LabelFrame number = AddFrame(this, grid_, 0, "Pin number:  ");
    QLabel* numberLabel = AddLabel(number.Frame, "PadNumberTxt", "Pin number (i.e.  1, 2...):");
    // A pin number of 0 shows as an empty box, and Accept turns an empty box back into 0.
    QLineEdit* numberBox = AddTextBox(number.Frame, "PadNumberTB", p.PinNumber != 0 ? std::to_string(p.PinNumber) : "");
    // The caption shows NextPinNumber as it was when the form opened. The click handler reads
    // RememberedValues again, so it uses the value current at click time.
    auto* autoAssign = new QPushButton(
        QString("Auto assign pin number to %1").arg(remembered.NextPinNumber), number.Frame);
    autoAssign->setObjectName("AutoAssignPinNumberBtn");
    autoAssign->setAutoDefault(false);
    connect(autoAssign, &QPushButton::clicked, this,
            [numberBox] { numberBox->setText(QString::number(RememberedValues().NextPinNumber)); });
    number.Grid->addWidget(numberLabel, 0, 0);
    number.Grid->addWidget(numberBox, 0, 1);
    number.Grid->addWidget(autoAssign, 0, 2);
    numberOrient_ = new OptionButtons(number.Frame, "PadNumberOrientRB", OrientationCaptions(), OrientationTips());
    // The button shown is the label's orientation turned by the pin's, as an index from 0 to 3.
    // For example, label 3 on pin 2 gives (3+2-2)%4 = 3, the fourth button.
    numberOrient_->Press((p.Number.Orientation + p.Orientation - 2) % 4);
    // A pin that already has a number shows its own height. An unnumbered pin starts from the last
    // height accepted for pin numbers.
    AddLabelStyleRows(number.Frame, number.Grid, 1, "PadNumberHeightLB",
                      p.PinNumber != 0 ? p.Number.Height : remembered.PinNumberHeight, numberOrient_,
                      AddHideBox(number.Frame, "PadNumberDisplayFlgCB", "Hide pin number", p.Number.Shown));

    LabelFrame name = AddFrame(this, grid_, 1, "Pin name text:  ");
    QLabel* nameLabel = AddLabel(name.Frame, "PadNameTextTxt", "Pin name (i.e. CLK or D0):");
    QLineEdit* nameBox = AddTextBox(name.Frame, "PadNameTextTB", p.PinName);
    name.Grid->addWidget(nameLabel, 0, 0);
    name.Grid->addWidget(nameBox, 0, 1, 1, -1);
    nameOrient_ = new OptionButtons(name.Frame, "PadNameOrientRB", OrientationCaptions(), OrientationTips());
    nameOrient_->Press((p.Name.Orientation + p.Orientation - 2) % 4);
    // Here the test is an empty pin name, not the number. A named pin shows its own height,
    // otherwise the remembered pin name height is used.
    AddLabelStyleRows(name.Frame, name.Grid, 1, "PadNameHeightLB",
                      !p.PinName.empty() ? p.Name.Height : remembered.PinNameHeight, nameOrient_,
                      AddHideBox(name.Frame, "PadNameDisplayFlgCB", "Hide pin name", p.Name.Shown));

    PositionRow position = AddPositionRow(this, grid_, 2, "PositionTxt", "Position ", "XTxt", "YTxt", "XTB", "YTB");
    position.Show(p.X, p.Y);
    // Fields that only make sense for a single pin are disabled when several pins are edited at
    // once.
    for (QWidget* w : {static_cast<QWidget*>(numberLabel), static_cast<QWidget*>(numberBox),
                       static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(nameBox),
                       static_cast<QWidget*>(autoAssign)}) {
        w->setEnabled(one);
    }
    position.SetEnabled(one);
    Finish();
}

// Every check runs before any write, so a false return leaves the pin record and the remembered
// values as they were.
bool PropertiesPadFrm::Accept() {
    PinRecord& p = DialogTransfer().Pin;
    // The constructor's PositionRow was a local, so the X and Y boxes are found again by their
    // object names.
    PositionRow position;
    position.X = findChild<QLineEdit*>("XTB");
    position.Y = findChild<QLineEdit*>("YTB");
    int32_t x = 0;
    int32_t y = 0;
    if (!position.Read("X", "Y", &x, &y)) return false;
    const std::string typed = ReadName(findChild<QLineEdit*>("PadNumberTB"));
    int32_t number = 0;
    if (!typed.empty()) {
        // The number must be all digits, at most 4 characters and between 0 and 1000.
        // Short-circuiting means stoi only sees at most four digits. For example, "1001" fails the
        // range test and "00012" fails the length test.
        if (IsIntegerText(typed) == 0 || typed.size() > 4 || (number = std::stoi(typed)) < 0 || number > 1000) {
            ShowFieldNotValid("Pin number");
            return false;
        }
    }
    p.X = x;
    p.Y = y;
    // An empty box leaves number at 0, which stores "no pin number".
    p.PinNumber = static_cast<int16_t>(number);
    // The next suggestion is always this number plus one, so an empty box makes the next
    // suggestion 1.
    RememberedValues().NextPinNumber = static_cast<int16_t>(number + 1);
    p.PinName = ReadName(findChild<QLineEdit*>("PadNameTextTB"));
    // Undoes the turn the loading added: the label's orientation is kept relative to the pin's.
    auto relative = [&](const OptionButtons* buttons) {
        // Worked example: with button index 3 on a pin of orientation 2, k = 4 and ((4-2)&3)+1 = 3
        // is stored. The constructor's (3+2-2)%4 shows index 3 again.
        const int k = buttons->Pressed() + 1;
        return static_cast<int16_t>(((k - p.Orientation) & 3) + 1);
    };
    p.Name.Orientation = relative(nameOrient_);
    p.Number.Orientation = relative(numberOrient_);
    // The record's earlier height is passed as the fallback value.
    p.Name.Height = SelectedHeightOr(findChild<QComboBox*>("PadNameHeightLB"), p.Name.Height);
    p.Number.Height = SelectedHeightOr(findChild<QComboBox*>("PadNumberHeightLB"), p.Number.Height);
    // These become the starting heights the next time an unnumbered or unnamed pin is edited.
    RememberedValues().PinNameHeight = p.Name.Height;
    RememberedValues().PinNumberHeight = p.Number.Height;
    p.Name.Shown = ShownFlag(findChild<QCheckBox*>("PadNameDisplayFlgCB"));
    p.Number.Shown = ShownFlag(findChild<QCheckBox*>("PadNumberDisplayFlgCB"));
    return true;
}

// In a component group, Label2 holds the part ID and Label1 holds the part name or value. Their
// orientations map directly to button indexes (orientation minus 1), with no pin turn.
PropertiesGroupAsComponentFrm::PropertiesGroupAsComponentFrm()
    : PropertiesForm("PropertiesGroupAsComponentFrm", "Component properties", "CancelBtnl") {
    const SchematicGroupRecord& g = DialogTransfer().Group;
    const RememberedPropertyValues& remembered = RememberedValues();

    LabelFrame id = AddFrame(this, grid_, 0, "Component ID:  ");
    id.Grid->addWidget(AddLabel(id.Frame, "GroupPartNameIDTextTxt", "Part ID (i.e. U12 or C13):"), 0, 0);
    id.Grid->addWidget(AddTextBox(id.Frame, "GroupPartIDTextTB", g.Label2.Text), 0, 1);
    auto* autoAssign = new QPushButton("Auto assign Part ID", id.Frame);
    autoAssign->setObjectName("AutoAssignPartIDBtn");
    autoAssign->setAutoDefault(false);
    // The button fills in the ID box only; nothing is stored until Accept runs.
    connect(autoAssign, &QPushButton::clicked, this, [this] { AutoAssignPartID(); });
    id.Grid->addWidget(autoAssign, 0, 2);
    partIDOrient_ = new OptionButtons(id.Frame, "GroupPartIDOrientRB", OrientationCaptions(), OrientationTips());
    partIDOrient_->Press(g.Label2.Orientation - 1);
    AddLabelStyleRows(id.Frame, id.Grid, 1, "GroupPartIDHeightLB",
                      !g.Label2.Text.empty() ? g.Label2.Height : remembered.PartIDHeight, partIDOrient_,
                      AddHideBox(id.Frame, "GroupPartIDDisplayFlgCB", "Hide part ID", g.Label2.Shown));

    LabelFrame value = AddFrame(this, grid_, 1, "Component name or value:  ");
    value.Grid->addWidget(AddLabel(value.Frame, "GroupPartNameTextTxt", "Part name (i.e. 74LS74 or .1uf):"), 0, 0);
    value.Grid->addWidget(AddTextBox(value.Frame, "GroupPartNameTextTB", g.Label1.Text), 0, 1, 1, -1);
    nameOrient_ = new OptionButtons(value.Frame, "GroupPartNameOrientRB", OrientationCaptions(), OrientationTips());
    nameOrient_->Press(g.Label1.Orientation - 1);
    AddLabelStyleRows(value.Frame, value.Grid, 1, "GroupPartNameHeightLB",
                      !g.Label1.Text.empty() ? g.Label1.Height : remembered.ComponentValueHeight, nameOrient_,
                      AddHideBox(value.Frame, "GroupPartNameDisplayFlgCB", "Hide part name", g.Label1.Shown));
    // Rows 4 and 5 follow the text row 0 and the three style rows 1 to 3 that AddLabelStyleRows
    // filled.
    value.Grid->addWidget(AddLabel(value.Frame, "Label1", "Order # (i.e. Digikey 1234-ND):"), 4, 0);
    value.Grid->addWidget(AddTextBox(value.Frame, "GroupOrderNumberTextTB", g.OrderNumber), 4, 1, 1, -1);
    value.Grid->addWidget(AddLabel(value.Frame, "Label4", "(The order # is printed on the Bill Of Materials)"), 5, 0,
                          1, -1);
    Finish();
}

// Needs a leading letter to build the ID. The typed text is split into a letter prefix and a
// number, a free number is looked up for that prefix with the edited group's record index, and the
// joined result replaces the box's text, for example "R" becoming something like "R12".
void PropertiesGroupAsComponentFrm::AutoAssignPartID() {
    QLineEdit* box = findChild<QLineEdit*>("GroupPartIDTextTB");
    const std::string typed = ReadName(box);
    // An empty box gives 0, which fails the A to Z test below. Only the first character is
    // upper-cased and checked.
    const uint8_t first = typed.empty() ? 0 : UpperCaseWindows1252Code(static_cast<uint8_t>(typed[0]));
    if (first < 'A' || first > 'Z') {
        platform::MessageBox(
            "Can not automatically assign a Part ID.  One or more letters must first be entered in the \"Part ID\" "
            "field.  For example, if the component is a resistor, then you should enter an \"R\" into the \"Part "
            "ID\" field.  The \"Auto assign\" button will then append on a unique number (resulting in something "
            "like \"R12\").",
            "Wiremill", platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    std::string prefix;
    int32_t number = 0;
    SplitPartID(typed, &prefix, &number);
    GetNextFreePartIDNumber(prefix, &number, DialogTransfer().GroupRecordIndex);
    box->setText(ToQString(prefix + std::to_string(number)));
}

// No field is validated here, so Accept always returns true.
bool PropertiesGroupAsComponentFrm::Accept() {
    SchematicGroupRecord& g = DialogTransfer().Group;
    g.Label1.Text = ReadName(findChild<QLineEdit*>("GroupPartNameTextTB"));
    g.Label2.Text = ReadName(findChild<QLineEdit*>("GroupPartIDTextTB"));
    g.OrderNumber = ReadName(findChild<QLineEdit*>("GroupOrderNumberTextTB"));
    // Button index plus one reverses the constructor's Press(orientation - 1).
    g.Label1.Orientation = static_cast<int16_t>(nameOrient_->Pressed() + 1);
    g.Label2.Orientation = static_cast<int16_t>(partIDOrient_->Pressed() + 1);
    g.Label1.Height = SelectedHeightOr(findChild<QComboBox*>("GroupPartNameHeightLB"), g.Label1.Height);
    g.Label2.Height = SelectedHeightOr(findChild<QComboBox*>("GroupPartIDHeightLB"), g.Label2.Height);
    RememberedValues().ComponentValueHeight = g.Label1.Height;
    RememberedValues().PartIDHeight = g.Label2.Height;
    g.Label1.Shown = ShownFlag(findChild<QCheckBox*>("GroupPartNameDisplayFlgCB"));
    g.Label2.Shown = ShownFlag(findChild<QCheckBox*>("GroupPartIDDisplayFlgCB"));
    return true;
}

// One frame holds the NetName's text, hide box, height and orientation rows 0 to 3. Two
// explanatory lines sit below the frame in outer rows 1 and 2.
PropertiesGroupAsSymbolFrm::PropertiesGroupAsSymbolFrm()
    : PropertiesForm("PropertiesGroupAsSymbolFrm", "Symbol properties", "CancelBtnl") {
    const SchematicGroupRecord& g = DialogTransfer().Group;
    LabelFrame frame = AddFrame(this, grid_, 0, "NetName text: ");
    QGridLayout* grid = frame.Grid;
    grid->addWidget(AddLabel(frame.Frame, "GroupPartNameTextTxt", "Symbol's NetName (i.e. Gnd, +5v, D3):"), 0, 0);
    grid->addWidget(AddTextBox(frame.Frame, "GroupPartNameTextTB", g.Label1.Text), 0, 1, 1, -1);
    // Unlike the pin and component frames, the hide box comes right after the text row here,
    // before height and orientation.
    grid->addWidget(AddHideBox(frame.Frame, "GroupPartNameDisplayFlgCB", "Hide the NetName text on the schematic",
                               g.Label1.Shown),
                    1, 0, 1, -1);
    grid->addWidget(AddLabel(frame.Frame, "Label5", "NetName text height:"), 2, 0);
    QComboBox* height = AddHeightList(frame.Frame, "GroupPartNameHeightLB",
                                      !g.Label1.Text.empty() ? g.Label1.Height : RememberedValues().SymbolNetNameHeight);
    grid->addWidget(height, 2, 1, 1, -1);
    grid->addWidget(AddLabel(frame.Frame, "Label6", "NetName text orientation:"), 3, 0);
    orient_ = new OptionButtons(frame.Frame, "GroupPartNameOrientRB", OrientationCaptions(), OrientationTips());
    orient_->Press(g.Label1.Orientation - 1);
    orient_->AddTo(grid, 3, 1);
    orient_->PassFocusOn(height);
    grid_->addWidget(AddLabel(this, "Label3", "All symbols that are given the same NetName are electrically"), 1, 0,
                     1, -1);
    grid_->addWidget(AddLabel(this, "Label1", "connected together on the schematic."), 2, 0, 1, -1);
    Finish();
}

// An empty NetName is accepted. Only a leading "_" is refused, and that refusal happens before the
// record is touched.
bool PropertiesGroupAsSymbolFrm::Accept() {
    SchematicGroupRecord& g = DialogTransfer().Group;
    const std::string netName = ReadName(findChild<QLineEdit*>("GroupPartNameTextTB"));
    if (!netName.empty() && netName[0] == '_') {
        platform::MessageBox("The NetName is not valid.  NetNames can not begin with a \"_\" character.", "Wiremill",
                             platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    }
    g.Label1.Text = netName;
    g.Label1.Orientation = static_cast<int16_t>(orient_->Pressed() + 1);
    g.Label1.Height = SelectedHeightOr(findChild<QComboBox*>("GroupPartNameHeightLB"), g.Label1.Height);
    // The remembered height is used the next time a symbol with no NetName text is opened.
    RememberedValues().SymbolNetNameHeight = g.Label1.Height;
    g.Label1.Shown = ShownFlag(findChild<QCheckBox*>("GroupPartNameDisplayFlgCB"));
    return true;
}

// Each command builds its form modally through ShowModal. Each constructor reads its record from
// DialogTransfer(), so that record must be filled first.
void ShowPinPropertiesDialog() {
    ShowModal<PropertiesPadFrm>();
}
void ShowComponentPropertiesDialog() {
    ShowModal<PropertiesGroupAsComponentFrm>();
}
void ShowSymbolPropertiesDialog() {
    ShowModal<PropertiesGroupAsSymbolFrm>();
}

}  // namespace wiremill
