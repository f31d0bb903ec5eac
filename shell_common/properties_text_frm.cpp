// The text properties form.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout_document/editor_settings.h"
#include "layout_document/units.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"

// Builds the form for one text, or for several. A SelectedCount of 0 or 1 counts as single. With
// several selected, only the height list and the weight buttons stay enabled, so the shared values
// in TextCopy are all that can change.
PropertiesTextFrm::PropertiesTextFrm(QWidget* parent) : QDialog(parent) {
    const PropertiesDialogTransfer& t = PropertiesTransfer();
    const TextRecord& copy = t.TextCopy;
    const bool single = t.SelectedCount < 2;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Text properties");
    if (single)
        setWindowTitle("Set properties of the selected text");
    else
        setWindowTitle(QString("Set properties of %1 selected text items").arg(t.SelectedCount));

    auto* grid = new QGridLayout;
    QLabel* textLabel = MakeLabel("TextTxt", "Text:");
    // The box starts empty; it is filled only for a single selection, since several texts have no
    // common text.
    text_ = MakeTextBox("TextTB", "", 240);
    // Texts hold one byte per character, as the layout file stores them.
    if (single) text_->setText(QString::fromLatin1(copy.Text.data(), static_cast<qsizetype>(copy.Text.size())));
    grid->addWidget(textLabel, 0, 0);
    grid->addWidget(text_, 0, 1, 1, 4);

    height_ = new QComboBox;
    height_->setObjectName("TextHeightLB");
    FillTextHeightList(height_, Settings().DisplayUnits, copy.Height);
    grid->addWidget(MakeLabel("TextHeightTxt", "Text height:"), 1, 0);
    grid->addWidget(height_, 1, 1, 1, 4);

    orient_ = MakeOptionButtons(this, "OrientRB", {"0°", "90°", "180°", "270°"},
                                {" Left to right ", " Bottom to top ", " Right to left ", " Top to bottom "});
    QLabel* orientLabel = MakeLabel("OrientationTxt", "Orientation:");
    grid->addWidget(orientLabel, 2, 0);
    for (int i = 0; i < 4; ++i) grid->addWidget(orient_[static_cast<size_t>(i)], 2, 1 + i);

    layer_ = MakeOptionButtons(this, "LayerRB", {"Top", "Bottom", "Silkscreen"},
                               {" Top copper layer ", " Bottom copper layer ", " Silkscreen layer "});
    QLabel* layerLabel = MakeLabel("LayerTxt", "Layer:");
    grid->addWidget(layerLabel, 3, 0);
    for (int i = 0; i < 3; ++i) grid->addWidget(layer_[static_cast<size_t>(i)], 3, 1 + i);

    weight_ = MakeOptionButtons(this, "WeightRB", {"Normal", "Bold"}, {" Text normal ", " Text bold "});
    grid->addWidget(MakeLabel("WeightTxt", "Text weight:"), 4, 0);
    for (int i = 0; i < 2; ++i) grid->addWidget(weight_[static_cast<size_t>(i)], 4, 1 + i);
    // Style is 1-based while the button index is 0-based. Style 1 checks Normal (button 0) and
    // Style 2 checks Bold (button 1).
    CheckButton(weight_, copy.Style - 1);

    QLabel* positionLabel = MakeLabel("PositionTxt", "Position " + GetUnitsLabel());
    QLabel* xLabel = MakeLabel("XTxt", "X");
    QLabel* yLabel = MakeLabel("YTxt", "Y");
    x_ = MakeTextBox("XTB", single ? FormatXCoord(copy.X) : "", 70);
    y_ = MakeTextBox("YTB", single ? FormatYCoord(copy.Y) : "", 70);
    grid->addWidget(positionLabel, 5, 0);
    grid->addWidget(xLabel, 5, 1);
    grid->addWidget(x_, 5, 2);
    grid->addWidget(yLabel, 5, 3);
    grid->addWidget(y_, 5, 4);
    layout->addLayout(grid);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesTextFrm*>(d)->OkClicked(); });
    for (const auto* buttons : {&orient_, &layer_, &weight_}) PassFocusOn(*buttons, height_);

    if (single) {
        // Orientation is 1-based: 1 checks 0° and 4 checks 270°.
        CheckButton(orient_, copy.Orientation - 1);
        CheckButton(layer_, LayerButtonIndex(copy.Layer));
        // The cursor goes to the end of the text, so typing appends to it.
        text_->setCursorPosition(static_cast<int>(text_->text().size()));
    } else {
        // These widgets are disabled with several selected. The orientation and layer buttons are
        // never checked in that case, so OkClicked leaves those values alone.
        for (QWidget* w : std::initializer_list<QWidget*>{textLabel, text_, orientLabel, layerLabel, positionLabel,
                                                          xLabel, yLabel, x_, y_})
            w->setEnabled(false);
        EnableAll(orient_, false);
        EnableAll(layer_, false);
    }
}

// Position is read only for a single text. An invalid X or Y returns with the dialog open and
// TextCopy unchanged. Each option group changes the record only when one of its buttons is
// checked.
void PropertiesTextFrm::OkClicked() {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    const bool single = t.SelectedCount < 2;
    int32_t x = 0;
    int32_t y = 0;
    if (single && (!ReadXCoord(x_, "X", &x) || !ReadYCoord(y_, "Y", &y))) return;
    TextRecord& copy = t.TextCopy;
    // toLatin1 matches the one-byte storage. Qt replaces characters outside Latin-1 with '?'.
    if (single) copy.Text = TrimBlanks(text_->text().toLatin1().toStdString());
    // A checked button index maps back to the 1-based orientation, so button 1 (90°) stores 2.
    // When none is checked (several selected), FirstChecked is negative and the orientation stays.
    if (const int o = FirstChecked(orient_); o >= 0) copy.Orientation = static_cast<int16_t>(o + 1);
    // A height the list does not hold leaves no entry chosen: the text keeps its height.
    copy.Height = SelectedSizeOr(height_, copy.Height);
    if (const int16_t layer = LayerAtButton(FirstChecked(layer_)); layer != Layer::NoneChosen) copy.Layer = layer;
    if (const int w = FirstChecked(weight_); w >= 0) copy.Style = static_cast<int16_t>(w + 1);
    // Position is written only for a single text; several texts keep their own positions.
    if (single) {
        copy.X = x;
        copy.Y = y;
    }
    t.Cancelled = 0;
    accept();
}

void ShowPropertiesTextFrm() {
    PropertiesTextFrm form(MainForm());
    RunPropertiesForm(&form);
}
