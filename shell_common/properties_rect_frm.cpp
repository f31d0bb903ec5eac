// The rectangle properties form.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout_document/layout_types.h"
#include "layout_document/units.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"

namespace {

// Rectangle sides are limited to 6..10000 mils; OkClicked passes both bounds to ParseLengthInRange
// for the width and for the height.
constexpr int32_t kMinRectSide = 6;  // mils
constexpr int32_t kMaxRectSide = 10000;

}  // namespace

// Builds the form from PropertiesTransfer().RectCopy, whose corners become size and position. For
// example, X1=100 and X2=350 show a width of 250, and the X box shows X1. Nothing is written back
// until OkClicked accepts.
PropertiesRectFrm::PropertiesRectFrm(QWidget* parent) : QDialog(parent) {
    const RectRecord& copy = PropertiesTransfer().RectCopy;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Rectangle properties");
    auto* grid = new QGridLayout;
    width_ = MakeTextBox("WidthTB", FormatLength(copy.X2 - copy.X1), 70);
    height_ = MakeTextBox("HeightTB", FormatLength(copy.Y2 - copy.Y1), 70);
    grid->addWidget(MakeLabel("SizeTxt", "Size " + GetUnitsLabel()), 0, 0);
    grid->addWidget(MakeLabel("WidthTxt", "Width"), 0, 1);
    grid->addWidget(width_, 0, 2);
    grid->addWidget(MakeLabel("HeightTxt", "Height"), 0, 3);
    grid->addWidget(height_, 0, 4);
    x_ = MakeTextBox("XTB", FormatXCoord(copy.X1), 70);
    y_ = MakeTextBox("YTB", FormatYCoord(copy.Y1), 70);
    grid->addWidget(MakeLabel("PositionTxt", "Position " + GetUnitsLabel()), 1, 0);
    grid->addWidget(MakeLabel("XTxt", "X"), 1, 1);
    grid->addWidget(x_, 1, 2);
    grid->addWidget(MakeLabel("YTxt", "Y"), 1, 3);
    grid->addWidget(y_, 1, 4);
    layer_ = MakeOptionButtons(this, "LayerRB", {"Top", "Bottom", "Silkscreen"},
                               {" Top copper layer ", " Bottom copper layer ", " Silkscreen layer "});
    grid->addWidget(MakeLabel("LayerTxt", "Layer:"), 2, 0);
    // The three layer buttons go in columns 2 to 4 of row 2, to the right of the label.
    for (int i = 0; i < 3; ++i) grid->addWidget(layer_[static_cast<size_t>(i)], 2, 2 + i);
    // A rectangle on a solder-mask layer keeps it: no button is offered.
    if (copy.Layer == Layer::TopMask || copy.Layer == Layer::BottomMask)
        EnableAll(layer_, false);
    else
        CheckButton(layer_, LayerButtonIndex(copy.Layer));
    layout->addLayout(grid);
    // The button helper passes a QDialog*, so the lambda casts it back to reach this form's
    // OkClicked.
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesRectFrm*>(d)->OkClicked(); });
    PassFocusOn(layer_, findChild<QWidget*>("OKBtn"));
}

// Fields are checked in the order X, Y, width, height. The first invalid one returns with the
// dialog still open and RectCopy unchanged. Only when all four pass are the corners written and
// Cancelled cleared.
void PropertiesRectFrm::OkClicked() {
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadXCoord(x_, "X", &x) || !ReadYCoord(y_, "Y", &y)) return;
    int32_t width = 0;
    int32_t height = 0;
    if (ParseLengthInRange(width_->text().toStdString(), kMinRectSide, kMaxRectSide, &width) != 0) {
        ShowFieldNotValid("Width");
        return;
    }
    if (ParseLengthInRange(height_->text().toStdString(), kMinRectSide, kMaxRectSide, &height) != 0) {
        ShowFieldNotValid("Height");
        return;
    }
    PropertiesDialogTransfer& t = PropertiesTransfer();
    RectRecord& copy = t.RectCopy;
    // When no layer button is checked, LayerAtButton gives NoneChosen and the rectangle keeps its
    // layer.
    if (const int16_t layer = LayerAtButton(FirstChecked(layer_)); layer != Layer::NoneChosen) copy.Layer = layer;
    copy.X1 = x;
    copy.Y1 = y;
    // The far corner is derived from the position plus the size: x=100 and width=250 give X2=350.
    copy.X2 = x + width;
    copy.Y2 = y + height;
    t.Cancelled = 0;
    accept();
}

// The form lives on the stack with the main form as parent. Its result comes back only through
// PropertiesTransfer().
void ShowPropertiesRectFrm() {
    PropertiesRectFrm form(MainForm());
    RunPropertiesForm(&form);
}
