/*
 * Builds the parts the property dialogs share. OptionButtons wraps a QButtonGroup of radio buttons
 * whose ids are their indexes. PropertiesForm is the QDialog base that each form fills through
 * grid_ and completes with Finish, which adds OK and Cancel and ties OK to the form's Accept and
 * to the transfer's Cancelled flag. The free helpers make named labels, text boxes and height
 * lists, read heights and trimmed names and report refused fields. They also lay out a position
 * row and read it back, measured from the user origin.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "layout_document/editor_settings.h"
#include "layout_document/units.h"
#include "shell_common/properties_form_parts.h"
#include "schematic_document/coordinate_text.h"
#include "schematic_document/schematic_table.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_editor/form_parts.h"
#include "schematic_editor/properties_form_parts.h"
#include "schematic_editor/properties_forms.h"
#include "schematic_editor/properties.h"

namespace wiremill {

// Each button's object name is name(i), e.g. "OrientRB" and index 2 give OrientRB(2); a button
// past the end of tips gets no tooltip.
OptionButtons::OptionButtons(QWidget* owner, const char* name, const std::vector<const char*>& captions,
                             const std::vector<const char*>& tips)
    : group_(new QButtonGroup(owner)) {
    for (size_t i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], owner);
        b->setObjectName(QString("%1(%2)").arg(name).arg(i));
        if (i < tips.size()) b->setToolTip(tips[i]);
        // A click takes no focus (nothing releases a held button); Tab reaches the row.
        b->setFocusPolicy(Qt::TabFocus);
        // The id is the button's index, so checkedId gives the index directly, or -1 when none is
        // checked.
        group_->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
    }
}

int OptionButtons::Pressed() const {
    return group_->checkedId();
}

// An index in range checks that button, and the exclusive group unchecks the others.
void OptionButtons::Press(int index) {
    if (index >= 0 && index < Count()) {
        At(index)->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is dropped
    // while all are cleared and then restored.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
}

void OptionButtons::PassFocusOn(QWidget* target) {
    ::PassFocusOn(buttons_, target);
}

void OptionButtons::SetEnabled(bool enabled) {
    for (QRadioButton* b : buttons_) b->setEnabled(enabled);
}

// Column span -1 stretches the row to the grid's last column; the stretch keeps the buttons packed
// to the left.
void OptionButtons::AddTo(QGridLayout* grid, int row, int column) {
    auto* line = new QHBoxLayout;
    for (QRadioButton* b : buttons_) line->addWidget(b);
    line->addStretch();
    grid->addLayout(line, row, column, 1, -1);
}

PropertiesForm::PropertiesForm(const char* objectName, const std::string& caption, const char* cancelName)
    : grid_(new QGridLayout), cancelName_(cancelName) {
    setObjectName(objectName);
    setWindowTitle(QString::fromLatin1(caption.c_str()));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

// Called last by each form's constructor, after grid_ holds all its controls.
void PropertiesForm::Finish() {
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(cancelName_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    // The new layout becomes the dialog's own; SetFixedSize pins the dialog to the size of its
    // contents.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Cancelled drops to 0 only after Accept succeeds; a refused field leaves the dialog open and
    // the flag at -1.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!Accept()) return;
        DialogTransfer().Cancelled = 0;
        accept();
    });
    // Cancel, like Esc, goes through reject, so both leave the flag at -1.
    connect(cancel, &QPushButton::clicked, this, &PropertiesForm::reject);
    adjustSize();
    // Centres over the active window when there is one; with none the dialog keeps its default
    // position.
    if (QWidget* main = QApplication::activeWindow()) {
        const QRect m = main->geometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

// Every close that is not a valid OK comes through here and marks the transfer cancelled.
void PropertiesForm::reject() {
    DialogTransfer().Cancelled = -1;
    QDialog::reject();
}

// The heights are ordered, e.g. height 125 selects row 7 (counting from 0), and 120 selects no
// row.
void FillTextHeightRows(QComboBox* list, int16_t units, int32_t height) {
    static const int32_t kHeights[] = {50, 60, 70, 80, 90, 100, 110, 125, 150, 175, 200, 225, 250, 300, 350, 400, 500};
    list->clear();
    int selected = -1;
    for (const int32_t h : kHeights) {
        // Each row's text is a blank and the formatted height, and its data holds the height
        // itself.
        list->addItem(QString::fromStdString(" " + FormatLengthWithUnits(h, units)), h);
        if (h == height) selected = list->count() - 1;
    }
    // The list selects its first row by itself when filled; a height not in the list selects none.
    list->setCurrentIndex(selected);
}

QLabel* AddLabel(QWidget* owner, const char* name, const std::string& caption) {
    auto* label = new QLabel(QString::fromLatin1(caption.c_str()), owner);
    label->setObjectName(name);
    return label;
}

QLineEdit* AddTextBox(QWidget* owner, const char* name, const std::string& text) {
    auto* box = new QLineEdit(ToQString(text), owner);
    box->setObjectName(name);
    // The caret goes after the last character rather than at the start.
    box->setCursorPosition(static_cast<int>(box->text().size()));
    return box;
}

QComboBox* AddHeightList(QWidget* owner, const char* name, int32_t height) {
    auto* list = new QComboBox(owner);
    list->setObjectName(name);
    FillTextHeightRows(list, Settings().DisplayUnits, height);
    return list;
}

int32_t SelectedHeightOr(const QComboBox* list, int32_t keep) {
    // For example, with no row selected and keep 73, the result is 73; with the 125 row selected
    // it is 125.
    return list->currentIndex() < 0 ? keep : list->currentData().toInt();
}

void ShowFieldNotValid(const std::string& field) {
    platform::MessageBox("The value set in the \"" + field + "\" field is not valid.", platform::ProgramName(),
                         platform::Buttons::Ok, platform::Icon::None);
}

// Only spaces are trimmed, at both ends. An all-space or empty box gives "", and a longer result
// keeps its first 250 characters. For example, "  R12  " gives "R12".
std::string ReadName(const QLineEdit* box) {
    std::string text = FromQString(box->text());
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.size() > 250) text.resize(250);
    return text;
}

PositionRow AddPositionRow(QWidget* owner, QGridLayout* grid, int row, const char* captionName,
                           const std::string& caption, const char* xName, const char* yName, const char* xBox,
                           const char* yBox) {
    PositionRow r;
    // The units label is appended to the caption.
    r.Caption = AddLabel(owner, captionName, caption + GetUnitsLabel());
    r.XLabel = AddLabel(owner, xName, "X");
    r.YLabel = AddLabel(owner, yName, "Y");
    r.X = AddTextBox(owner, xBox, "");
    r.Y = AddTextBox(owner, yBox, "");
    // The caption spans the whole grid row, and the X and Y boxes share the row below it.
    grid->addWidget(r.Caption, row, 0, 1, -1);
    auto* line = new QHBoxLayout;
    line->addWidget(r.XLabel);
    line->addWidget(r.X);
    line->addWidget(r.YLabel);
    line->addWidget(r.Y);
    grid->addLayout(line, row + 1, 0, 1, -1);
    return r;
}

void PositionRow::Show(int32_t x, int32_t y) {
    // Measured from the schematic's own user origin, as the parse reads them back.
    X->setText(QString::fromStdString(FormatLength(x - UserOrigin().x)));
    Y->setText(QString::fromStdString(FormatLength(y - UserOrigin().y)));
}

void PositionRow::SetEnabled(bool enabled) {
    // All five widgets follow the one flag, labels included.
    for (QWidget* w : {static_cast<QWidget*>(Caption), static_cast<QWidget*>(XLabel), static_cast<QWidget*>(YLabel),
                       static_cast<QWidget*>(X), static_cast<QWidget*>(Y)}) {
        w->setEnabled(enabled);
    }
}

// ParseXCoord and ParseYCoord give 0 on success. X is checked first, and a refused X shows its
// message without Y being parsed.
bool PositionRow::Read(const char* xField, const char* yField, int32_t* x, int32_t* y) const {
    if (ParseXCoord(FromQString(X->text()), x) != 0) {
        ShowFieldNotValid(xField);
        return false;
    }
    if (ParseYCoord(FromQString(Y->text()), y) != 0) {
        ShowFieldNotValid(yField);
        return false;
    }
    return true;
}

// Built once, on the first call.
const std::vector<const char*>& OrientationCaptions() {
    static const std::vector<const char*> captions = {"0°", "90°", "180°", "270°"};
    return captions;
}

const std::vector<const char*>& OrientationTips() {
    static const std::vector<const char*> tips = {" Normal ", " Rotated 90 degrees ", " Rotated 180 degrees ",
                                                  " Rotated 270 degrees "};
    return tips;
}

}  // namespace wiremill
