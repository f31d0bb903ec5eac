// The component properties form and the overlay name form.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/component_files.h"
#include "layout_document/editor_settings.h"
#include "layout_document/part_ids.h"
#include "layout_document/units.h"
#include "shell_common/component_menu.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/dialog_memory.h"
#include "layout_document/program_roles.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// Names and Part IDs hold one byte per character, as the layout file stores them.
QString FromRecord(const std::string& text) {
    // Each byte of the stored text becomes the one character with that code, and the explicit size
    // counts every byte of the string.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
// Characters with no Latin-1 code turn into '?' when the box text is converted; the result then
// passes through TrimBlanks, so the checks and the record see the same trimmed bytes.
std::string ToRecord(const QLineEdit* box) {
    return TrimBlanks(box->text().toLatin1().toStdString());
}

// A warning box with only OK; its answer is not needed, so it is dropped.
void Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

// True only when the user picks OK; Cancel or closing the box gives false, and the callers then
// return and keep the form open.
bool AskAnyway(const std::string& text) {
    return platform::MessageBox(text, platform::ProgramName(), platform::Buttons::OkCancel,
                                platform::Icon::Question) == platform::Answer::Ok;
}

// The box is filled through FromRecord so each stored byte shows as one character, and the caret
// goes to the end so typing adds to the existing text.
QLineEdit* TextBoxWithCaretAtEnd(const char* name, const std::string& text, int32_t designWidth) {
    QLineEdit* box = MakeTextBox(name, "", designWidth);
    box->setText(FromRecord(text));
    box->setCursorPosition(static_cast<int>(box->text().size()));
    return box;
}

}  // namespace

// Every field but the position comes from GroupCopy; the grid has rows 0 to 5: name, position,
// Part ID with its button, height, orientation and the hide box.
PropertiesGroupAsComponentFrm::PropertiesGroupAsComponentFrm(QWidget* parent) : QDialog(parent) {
    const GroupRecord& copy = PropertiesTransfer().GroupCopy;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Component properties");
    auto* grid = new QGridLayout;
    name_ = TextBoxWithCaretAtEnd("GroupPartNameTextTB", copy.ComponentName, 200);
    grid->addWidget(MakeLabel("GroupPartNameTxt", "Name:"), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 4);

    // The position shown is the selection's reference point, not a field of the copy; OK hands the
    // edited value back through GroupPosition.
    const Point p = GetSelectionRefPoint();
    x_ = MakeTextBox("XTB", FormatXCoord(p.x), 70);
    y_ = MakeTextBox("YTB", FormatYCoord(p.y), 70);
    grid->addWidget(MakeLabel("PositionTxt", "Position of pin 1 " + GetUnitsLabel()), 1, 0);
    grid->addWidget(MakeLabel("XTxt", "X"), 1, 1);
    grid->addWidget(x_, 1, 2);
    grid->addWidget(MakeLabel("YTxt", "Y"), 1, 3);
    grid->addWidget(y_, 1, 4);

    partId_ = TextBoxWithCaretAtEnd("GroupPartIDTextTB", copy.Label, 100);
    grid->addWidget(MakeLabel("GroupPartIDTxt", "Part ID (i.e. U12 or C13):"), 2, 0);
    grid->addWidget(partId_, 2, 1, 1, 2);
    auto* autoAssign = new QPushButton("Auto assign Part ID");
    autoAssign->setObjectName("AutoAssignPartIDBtn");
    // Without this a focused button could become the default and take Enter, which should press
    // OK.
    autoAssign->setAutoDefault(false);
    connect(autoAssign, &QPushButton::clicked, this, [this] { AutoAssignPartID(); });
    grid->addWidget(autoAssign, 2, 3, 1, 2);

    height_ = new QComboBox;
    height_->setObjectName("GroupPartIDHeightLB");
    // A group with no Part ID yet starts at the height last chosen in this form; one with a Part
    // ID shows its own height.
    FillTextHeightList(height_, Settings().DisplayUnits,
                       copy.Label.empty() ? DialogMemory().PartIdLabelHeight : copy.LabelHeight);
    grid->addWidget(MakeLabel("GroupPartIDHeightTxt", "Text height:"), 3, 0);
    grid->addWidget(height_, 3, 1, 1, 4);

    orient_ = MakeOptionButtons(this, "GroupPartIDOrientRB", {"0°", "90°", "180°", "270°"},
                                {" Left to right ", " Bottom to top ", " Right to left ", " Top to bottom "});
    grid->addWidget(MakeLabel("GroupPartIDOrientTxt", "Text orientation:"), 4, 0);
    for (int i = 0; i < 4; ++i) grid->addWidget(orient_[static_cast<size_t>(i)], 4, 1 + i);
    // LabelOrientation counts from 1 and the buttons from 0, so a stored 3 presses the 180°
    // button.
    CheckButton(orient_, copy.LabelOrientation - 1);
    PassFocusOn(orient_, height_);

    hide_ = new QCheckBox("Hide part ID");
    hide_->setObjectName("GroupPartIDDisplayFlgCB");
    // Only a LabelShown of 0 checks the box; any other value counts as shown.
    hide_->setChecked(copy.LabelShown == 0);
    grid->addWidget(hide_, 5, 1, 1, 4);
    layout->addLayout(grid);
    // The OK hook is a plain function pointer, so a lambda without captures casts the dialog back
    // to this form.
    AddPropertiesButtons(this, layout,
                         [](QDialog* d) { static_cast<PropertiesGroupAsComponentFrm*>(d)->OkClicked(); });
}

// Needs a letter at the start of the trimmed Part ID. "r" passes the test, while "12" or an empty
// box only warns. SplitPartID splits the text into a prefix and a number, and
// GetNextFreePartIDNumber changes the number, given this group's record index. The box then gets
// prefix plus number.
void PropertiesGroupAsComponentFrm::AutoAssignPartID() {
    const std::string t = ToRecord(partId_);
    // Casting to unsigned char keeps bytes above 127 valid for toupper. An empty text gives '\0',
    // which fails the letter test below.
    const char first = t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (first < 'A' || first > 'Z') {
        Warn("Can not automatically assign a Part ID.  One or more letters must first be entered in the \"Part ID\" "
             "field.  For example, if the component is a resistor, then you should enter an \"R\" into the \"Part ID\" "
             "field.  The \"Auto assign\" button will then append on a unique number (resulting in something like "
             "\"R12\").");
        return;
    }
    std::string prefix;
    int32_t number = 0;
    SplitPartID(t, &prefix, &number);
    GetNextFreePartIDNumber(prefix, &number, PropertiesTransfer().GroupRecordIndex);
    partId_->setText(FromRecord(prefix + std::to_string(number)));
}

// Checks run in order: coordinates, name, then Part ID. The first failure returns with the form
// open. Nothing is written to the copy before all checks pass, so a refused OK leaves the transfer
// as it was.
void PropertiesGroupAsComponentFrm::OkClicked() {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadXCoord(x_, "X", &x) || !ReadYCoord(y_, "Y", &y)) return;
    const std::string name = ToRecord(name_);
    // An empty name is accepted without the validity check.
    if (!name.empty() && IsComponentNameValid(name) == kFalse) {
        Warn("The component name is not valid.  Component names can not be longer than 61 characters and can not "
             "include these characters:\r\n\r\n       / \\ : * ? \" < > |");
        return;
    }
    const std::string id = ToRecord(partId_);
    // An empty Part ID skips the duplicate check. A duplicate asks first: Cancel keeps the form
    // open, and OK stores the duplicate anyway.
    if (!id.empty() && IsPartIDInUse(id, t.GroupRecordIndex) != kFalse &&
        !AskAnyway("The PartID \"" + id + "\" is already being used by another component.\r\n\r\nAssign this component \"" +
                   id + "\" anyway?"))
        return;
    GroupRecord& copy = t.GroupCopy;
    copy.Label = id;
    copy.ComponentName = name;
    // The pressed button's index plus one, e.g. the 270° button (index 3) stores 4.
    copy.LabelOrientation = static_cast<int16_t>(1 + FirstChecked(orient_));
    // With no list entry selected the old height stays. The result is remembered, and 279 uses it
    // for the next group that has no Part ID.
    copy.LabelHeight = SelectedSizeOr(height_, copy.LabelHeight);
    DialogMemory().PartIdLabelHeight = copy.LabelHeight;
    copy.LabelShown = hide_->isChecked() ? kFalse : kTrue;
    // The move itself is the command's, inside its undo step.
    t.GroupPosition = {x, y};
    t.Cancelled = 0;
    accept();
}

// The overlay name is kept in GroupCopy.Label, the same field the component form uses for the Part
// ID; the box and label reuse the Part ID object names.
PropertiesGroupAsOverlayFrm::PropertiesGroupAsOverlayFrm(QWidget* parent) : QDialog(parent) {
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Overlay properties");
    auto* grid = new QGridLayout;
    name_ = TextBoxWithCaretAtEnd("GroupPartIDTextTB", PropertiesTransfer().GroupCopy.Label, 200);
    grid->addWidget(MakeLabel("GroupPartIDTxt", "Overlay name:"), 0, 0);
    grid->addWidget(name_, 0, 1);
    layout->addLayout(grid);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesGroupAsOverlayFrm*>(d)->OkClicked(); });
}

// Unlike the component name, an empty overlay name is refused. After that come the validity check
// and then the duplicate question, each returning with the form open on failure.
void PropertiesGroupAsOverlayFrm::OkClicked() {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    const std::string name = ToRecord(name_);
    if (name.empty()) {
        Warn("The overlay must be given a name in the \"Overlay name\" field.");
        return;
    }
    if (IsOverlayNameValid(name) == kFalse) {
        Warn("The overlay name \"" + name +
             "\" is not valid.\r\n\r\nThen name can only included the characters A-Z, a-z, 0-9 and _.\r\nThe length "
             "of the name must be less than 65 characters long.");
        return;
    }
    if (CallIsOverlayNameInUse(name, t.GroupRecordIndex) != kFalse &&
        !AskAnyway("The overlay name \"" + name + "\" is already being used by another overlay.\r\n\r\nName this overlay \"" +
                   name + "\" anyway?"))
        return;
    t.GroupCopy.Label = name;
    t.Cancelled = 0;
    accept();
}

// The form lives on the stack; RunPropertiesForm runs it modally, so it is finished before it is
// destroyed here.
void ShowPropertiesGroupAsComponentFrm() {
    PropertiesGroupAsComponentFrm form(MainForm());
    RunPropertiesForm(&form);
}

void ShowPropertiesGroupAsOverlayFrm() {
    PropertiesGroupAsOverlayFrm form(MainForm());
    RunPropertiesForm(&form);
}
