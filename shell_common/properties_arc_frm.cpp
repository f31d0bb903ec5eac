// The arc properties form.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/units.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"

namespace {

// Radius limits in mils handed to ParseLengthInRange; a radius outside 5 to 10000 is refused as
// not valid.
constexpr int32_t kMinRadius = 5;  // mils
constexpr int32_t kMaxRadius = 10000;

}  // namespace

PropertiesArcFrm::PropertiesArcFrm(QWidget* parent) : QDialog(parent) {
    const PropertiesDialogTransfer& t = PropertiesTransfer();
    const ArcRecord& copy = t.ArcCopy;
    // Fewer than two selected arcs count as the single case.
    const bool single = t.SelectedCount < 2;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Arc properties");
    if (single)
        setWindowTitle("Set properties of the selected arc");
    else
        setWindowTitle(QString("Set properties of %1 selected arc items").arg(t.SelectedCount));
    auto* grid = new QGridLayout;
    type_ = MakeOptionButtons(this, "ArcTypeRB", {"Circle", "300°", "210°", "180°", "90°", "Corner"},
                              {" Circle ", " Arc, 300 degrees ", " Arc, 210 degrees ", " Arc, 180 degrees ",
                               " Arc, 90 degrees ", " Arc, corner "});
    QLabel* typeLabel = MakeLabel("ArcTypeTxt", "Arc type:");
    grid->addWidget(typeLabel, 0, 0);
    // The six type buttons sit in two rows of three: index i goes to row 0 when below 3 and row 1
    // otherwise, at column 1 + i % 3. So 210° (i = 2) lands at row 0, column 3, and Corner (i = 5)
    // at row 1, column 3.
    for (int i = 0; i < 6; ++i) grid->addWidget(type_[static_cast<size_t>(i)], i < 3 ? 0 : 1, 1 + i % 3);

    radius_ = MakeTextBox("RadiusTB", FormatLength(copy.Radius), 70);
    grid->addWidget(MakeLabel("RadiusTxt", "Radius " + GetUnitsLabel()), 2, 0);
    grid->addWidget(radius_, 2, 1, 1, 2);
    width_ = new QComboBox;
    width_->setObjectName("LineWidthLB");
    FillLineWidthList(width_, Settings().DisplayUnits, copy.Width);
    grid->addWidget(MakeLabel("LineWidthTxt", "Line width:"), 3, 0);
    grid->addWidget(width_, 3, 1, 1, 3);

    orient_ = MakeOptionButtons(this, "OrientRB", {"0°", "90°", "180°", "270°"},
                                {" Orientation 1 ", " Orientation 2 ", " Orientation 3 ", " Orientation 4 "});
    QLabel* orientLabel = MakeLabel("OrientationTxt", "Orientation:");
    grid->addWidget(orientLabel, 4, 0);
    for (int i = 0; i < 4; ++i) grid->addWidget(orient_[static_cast<size_t>(i)], 4, 1 + i);

    layer_ = MakeOptionButtons(this, "LayerRB", {"Top", "Bottom", "Silkscreen"},
                               {" Top copper layer ", " Bottom copper layer ", "Silkscreen layer "});
    QLabel* layerLabel = MakeLabel("LayerTxt", "Layer:");
    grid->addWidget(layerLabel, 5, 0);
    for (int i = 0; i < 3; ++i) grid->addWidget(layer_[static_cast<size_t>(i)], 5, 1 + i);

    QLabel* centreLabel = MakeLabel("CenterTxt", "Center position " + GetUnitsLabel());
    QLabel* xLabel = MakeLabel("XTxt", "X");
    QLabel* yLabel = MakeLabel("YTxt", "Y");
    // With several arcs the centre boxes start empty and are disabled below, since each arc keeps
    // its own centre.
    x_ = MakeTextBox("XTB", single ? FormatXCoord(copy.X) : "", 70);
    y_ = MakeTextBox("YTB", single ? FormatYCoord(copy.Y) : "", 70);
    grid->addWidget(centreLabel, 6, 0);
    grid->addWidget(xLabel, 6, 1);
    grid->addWidget(x_, 6, 2);
    grid->addWidget(yLabel, 6, 3);
    grid->addWidget(y_, 6, 4);
    layout->addLayout(grid);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesArcFrm*>(d)->OkClicked(); });
    // Clicking any option button hands the focus on to the width list.
    for (const auto* buttons : {&type_, &orient_, &layer_}) PassFocusOn(*buttons, width_);

    radius_->setCursorPosition(static_cast<int>(radius_->text().size()));
    // Mask layers have no button, so no layer button gets checked. OkClicked then finds none
    // checked and keeps the layer.
    const bool maskLayer = copy.Layer == Layer::TopMask || copy.Layer == Layer::BottomMask;
    if (maskLayer) {
        // An arc on a solder-mask layer keeps it: no button is offered.
        EnableAll(layer_, false);
        layerLabel->setEnabled(single);
    } else {
        CheckButton(layer_, LayerButtonIndex(copy.Layer));
    }
    if (single) {
        // Type and Orientation are stored from 1, while the buttons count from 0. With several
        // arcs neither row is checked or enabled, so OkClicked keeps each arc's value.
        CheckButton(type_, copy.Type - 1);
        CheckButton(orient_, copy.Orientation - 1);
    } else {
        EnableAll(type_, false);
        EnableAll(orient_, false);
        for (QWidget* w : std::initializer_list<QWidget*>{typeLabel, orientLabel, centreLabel, xLabel, yLabel, x_, y_})
            w->setEnabled(false);
    }
}

void PropertiesArcFrm::OkClicked() {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    const bool single = t.SelectedCount < 2;
    int32_t radius = 0;
    // A nonzero result means the text could not be read or lies outside the limits; the form then
    // stays open.
    if (ParseLengthInRange(radius_->text().toStdString(), kMinRadius, kMaxRadius, &radius) != 0) {
        ShowFieldNotValid("Radius");
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    // The centre is read only for a single arc; an unreadable box shows its message and keeps the
    // form open.
    if (single && (!ReadXCoord(x_, "X", &x) || !ReadYCoord(y_, "Y", &y))) return;
    ArcRecord& copy = t.ArcCopy;
    if (const int type = FirstChecked(type_); type >= 0) copy.Type = static_cast<int16_t>(type + 1);
    copy.Radius = radius;
    // A width the list does not hold leaves no entry chosen: the arc keeps its width.
    copy.Width = SelectedSizeOr(width_, copy.Width);
    if (const int o = FirstChecked(orient_); o >= 0) copy.Orientation = static_cast<int16_t>(o + 1);
    // No checked layer button gives NoneChosen, and the layer stays as it was.
    if (const int16_t layer = LayerAtButton(FirstChecked(layer_)); layer != Layer::NoneChosen) copy.Layer = layer;
    if (single) {
        copy.X = x;
        copy.Y = y;
    }
    // Cancelled is cleared only here, after every field has passed, so closing the form any other
    // way leaves it set.
    t.Cancelled = 0;
    accept();
}

void ShowPropertiesArcFrm() {
    // The form reads the transfer values while it is being built, so the command must fill them
    // before calling this.
    PropertiesArcFrm form(MainForm());
    RunPropertiesForm(&form);
}
