// The text, rectangle, line and arc dialogs.
#include <QApplication>

#include "layout_document/units.h"
#include "schematic_editor/form_parts.h"
#include "schematic_editor/properties.h"
#include "schematic_editor/properties_form_parts.h"
#include "schematic_editor/properties_forms.h"

namespace wiremill {

namespace {

// A count of 0 or 1 gives the single caption; e.g. count 3 with " selected lines" gives "Set
// properties of 3 selected lines".
std::string Several(const char* one, const char* many, int32_t count) {
    return count > 1 ? "Set properties of " + std::to_string(count) + many : one;
}

}  // namespace

PropertiesTextFrm::PropertiesTextFrm()
    : PropertiesForm("PropertiesTextFrm",
                     Several("Set properties of the selected text", " selected text items",
                             DialogTransfer().SelectedCount),
                     "CancelBtn") {
    const SchematicTextRecord& t = DialogTransfer().Text;
    // A SelectedCount of 0 or 1 counts as one item; with more, the text, orientation and position
    // are shown disabled.
    const bool one = DialogTransfer().SelectedCount <= 1;
    QLabel* textLabel = AddLabel(this, "TextTxt", "Text:");
    QLineEdit* text = AddTextBox(this, "TextTB", t.Text);
    // The text box is at least 40 average characters wide.
    text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 40);
    textLabel->setEnabled(one);
    text->setEnabled(one);
    grid_->addWidget(textLabel, 0, 0);
    grid_->addWidget(text, 0, 1, 1, -1);

    QLabel* orientLabel = AddLabel(this, "OrientationTxt", "Orientation:");
    orient_ = new OptionButtons(this, "OrientRB", OrientationCaptions(), OrientationTips());
    // Orientation 1 to 4 presses buttons 0 to 3; any other value presses none, and so do several
    // items.
    if (one) orient_->Press(t.Orientation - 1);
    orientLabel->setEnabled(one);
    orient_->SetEnabled(one);
    grid_->addWidget(orientLabel, 1, 0);
    orient_->AddTo(grid_, 1, 1);

    grid_->addWidget(AddLabel(this, "Label1", "Height:"), 2, 0);
    // The list selects the text's height, or no row when that height is not one of its rows.
    QComboBox* height = AddHeightList(this, "TextHeightLB", t.Height);
    grid_->addWidget(height, 2, 1, 1, -1);
    orient_->PassFocusOn(height);

    grid_->addWidget(AddLabel(this, "Label3", "Weight:"), 3, 0);
    weight_ = new OptionButtons(this, "WeightRB", {"Normal", "Bold"}, {" Text normal ", " Text bold "});
    // Weight 1 presses Normal and 2 presses Bold; any other weight presses neither.
    weight_->Press(t.Weight == 2 ? 1 : (t.Weight == 1 ? 0 : -1));
    weight_->AddTo(grid_, 3, 1);
    weight_->PassFocusOn(height);

    PositionRow position = AddPositionRow(this, grid_, 4, "PositionTxt", "Position ", "XTxt", "YTxt", "XTB", "YTB");
    // The position is shown only for one item; with several its boxes stay empty and disabled.
    if (one) position.Show(t.X, t.Y);
    position.SetEnabled(one);
    Finish();
}

// The position is read first, so a refused coordinate returns before anything in the transfer
// changes.
bool PropertiesTextFrm::Accept() {
    SchematicTextRecord& t = DialogTransfer().Text;
    const bool one = DialogTransfer().SelectedCount <= 1;
    int32_t x = 0;
    int32_t y = 0;
    if (one) {
        // A PositionRow is rebuilt from the boxes found by name; only X and Y are set, which is
        // all Read uses.
        PositionRow row;
        row.X = findChild<QLineEdit*>("XTB");
        row.Y = findChild<QLineEdit*>("YTB");
        if (!row.Read("X", "Y", &x, &y)) return false;
    }
    // The text is read even when its box was disabled; with several items EditTextProperties takes
    // only height and weight.
    t.Text = ReadName(findChild<QLineEdit*>("TextTB"));
    // No pressed button keeps the stored value; a pressed button gives its index plus 1.
    if (orient_->Pressed() >= 0) t.Orientation = static_cast<int16_t>(orient_->Pressed() + 1);
    t.Height = SelectedHeightOr(findChild<QComboBox*>("TextHeightLB"), t.Height);
    if (weight_->Pressed() >= 0) t.Weight = static_cast<int16_t>(weight_->Pressed() + 1);
    // With several items x and y stay 0 and are written over the position, which the several-item
    // path does not use.
    t.X = x;
    t.Y = y;
    return true;
}

PropertiesRectFrm::PropertiesRectFrm() : PropertiesForm("PropertiesRectFrm", "Rectangle properties", "CancelBtnl") {
    const SchematicRectRecord& r = DialogTransfer().Rect;
    // The size boxes show Right - Left and Bottom - Top, and the position row shows the top-left
    // corner.
    grid_->addWidget(AddLabel(this, "SizeTxt", "Size " + GetUnitsLabel()), 0, 0, 1, -1);
    grid_->addWidget(AddLabel(this, "WTxt", "W"), 1, 0);
    grid_->addWidget(AddTextBox(this, "WidthTB", FormatLength(r.Right - r.Left)), 1, 1);
    grid_->addWidget(AddLabel(this, "HTxt", "H"), 1, 2);
    grid_->addWidget(AddTextBox(this, "HeightTB", FormatLength(r.Bottom - r.Top)), 1, 3);
    AddPositionRow(this, grid_, 2, "PositionTxt", "Position ", "XTxt", "YTxt", "XTB", "YTB").Show(r.Left, r.Top);
    Finish();
}

// The fields are checked in the order X, Y, width, height; the first refused one returns.
bool PropertiesRectFrm::Accept() {
    PositionRow row;
    row.X = findChild<QLineEdit*>("XTB");
    row.Y = findChild<QLineEdit*>("YTB");
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (!row.Read("X", "Y", &x, &y)) return false;
    // ParseLengthInRange limits the value to 5 through 10000; a nonzero result refuses the field.
    if (ParseLengthInRange(FromQString(findChild<QLineEdit*>("WidthTB")->text()), 5, 10000, &width) != 0) {
        ShowFieldNotValid("Width");
        return false;
    }
    if (ParseLengthInRange(FromQString(findChild<QLineEdit*>("HeightTB")->text()), 5, 10000, &height) != 0) {
        ShowFieldNotValid("Height");
        return false;
    }
    // The corner moves and the size holds, e.g. x 1000 and width 200 give Left 1000 and Right
    // 1200.
    SchematicRectRecord& r = DialogTransfer().Rect;
    r.Left = x;
    r.Top = y;
    r.Right = x + width;
    r.Bottom = y + height;
    return true;
}

PropertiesLineFrm::PropertiesLineFrm()
    : PropertiesForm("PropertiesLineFrm",
                     Several("Set properties of the selected line", " selected lines", DialogTransfer().SelectedCount),
                     "CancelBtnl") {
    const SchematicLineRecord& l = DialogTransfer().Line;
    const bool one = DialogTransfer().SelectedCount <= 1;
    PositionRow end1 =
        AddPositionRow(this, grid_, 0, "Position1Txt", "1st endpoint ", "X1Txt", "Y1Txt", "X1TB", "Y1TB");
    PositionRow end2 =
        AddPositionRow(this, grid_, 2, "Position2Txt", "2nd endpoint ", "X2Txt", "Y2Txt", "X2TB", "Y2TB");
    // The endpoints are shown only for one line; with several both rows stay empty and disabled.
    if (one) {
        end1.Show(l.X1, l.Y1);
        end2.Show(l.X2, l.Y2);
    }
    end1.SetEnabled(one);
    end2.SetEnabled(one);
    Finish();
}

bool PropertiesLineFrm::Accept() {
    SchematicLineRecord& l = DialogTransfer().Line;
    // With several lines nothing is read and the endpoints are zeroed; EditLineProperties takes
    // endpoints only when one line is selected.
    if (DialogTransfer().SelectedCount > 1) {
        l.X1 = l.Y1 = l.X2 = l.Y2 = 0;
        return true;
    }
    PositionRow end1;
    end1.X = findChild<QLineEdit*>("X1TB");
    end1.Y = findChild<QLineEdit*>("Y1TB");
    PositionRow end2;
    end2.X = findChild<QLineEdit*>("X2TB");
    end2.Y = findChild<QLineEdit*>("Y2TB");
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The first endpoint is checked in full before the second, and the first refusal stops the
    // check.
    if (!end1.Read("X1", "Y1", &x1, &y1) || !end2.Read("X2", "Y2", &x2, &y2)) return false;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    return true;
}

PropertiesArcFrm::PropertiesArcFrm()
    : PropertiesForm("PropertiesArcFrm",
                     Several("Set properties of the selected arc", " selected arc items", DialogTransfer().SelectedCount),
                     "CancelBtn") {
    const SchematicArcRecord& a = DialogTransfer().Arc;
    const bool one = DialogTransfer().SelectedCount <= 1;
    QLabel* typeLabel = AddLabel(this, "ArcTypeTxt", "Arc type:");
    type_ = new OptionButtons(this, "ArcTypeRB", {"Circle", "300°", "210°", "180°", "90°", "Corner"},
                              {" Circle ", " Arc, 300 degrees ", " Arc, 210 degrees ", " Arc, 180 degrees ",
                               " Arc, 90 degrees ", " Arc, corner "});
    // Type 1 to 6 presses Circle through Corner; with several arcs none is pressed.
    type_->Press(one ? a.Type - 1 : -1);
    type_->SetEnabled(one);
    typeLabel->setEnabled(one);
    grid_->addWidget(typeLabel, 0, 0);
    type_->AddTo(grid_, 0, 1);

    grid_->addWidget(AddLabel(this, "RadiusTxt", "Radius " + GetUnitsLabel()), 1, 0);
    // The radius is shown and enabled for any count, as it is the one field applied to every
    // selected arc.
    grid_->addWidget(AddTextBox(this, "RadiusTB", FormatLength(a.Radius)), 1, 1, 1, -1);

    QLabel* orientLabel = AddLabel(this, "OrientationTxt", "Orientation:");
    orient_ = new OptionButtons(this, "OrientRB", OrientationCaptions(), OrientationTips());
    if (one) orient_->Press(a.Orientation - 1);
    orient_->SetEnabled(one);
    orientLabel->setEnabled(one);
    grid_->addWidget(orientLabel, 2, 0);
    orient_->AddTo(grid_, 2, 1);

    PositionRow centre =
        AddPositionRow(this, grid_, 3, "PositionTxt", "Center position ", "XTxt", "YTxt", "XTB", "YTB");
    if (one) centre.Show(a.CenterX, a.CenterY);
    centre.SetEnabled(one);
    Finish();
}

bool PropertiesArcFrm::Accept() {
    SchematicArcRecord& a = DialogTransfer().Arc;
    int32_t radius = 0;
    // The radius is checked first, for any count, against 5 through 10000.
    if (ParseLengthInRange(FromQString(findChild<QLineEdit*>("RadiusTB")->text()), 5, 10000, &radius) != 0) {
        ShowFieldNotValid("Radius");
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (DialogTransfer().SelectedCount <= 1) {
        PositionRow centre;
        centre.X = findChild<QLineEdit*>("XTB");
        centre.Y = findChild<QLineEdit*>("YTB");
        if (!centre.Read("X", "Y", &x, &y)) return false;
    }
    // Unpressed type or orientation buttons keep the stored values; with several arcs the centre
    // becomes 0, 0.
    if (type_->Pressed() >= 0) a.Type = static_cast<int16_t>(type_->Pressed() + 1);
    a.Radius = radius;
    if (orient_->Pressed() >= 0) a.Orientation = static_cast<int16_t>(orient_->Pressed() + 1);
    a.CenterX = x;
    a.CenterY = y;
    return true;
}

// Each wrapper runs its form through ShowModal, which sets Cancelled to -1 before the form is
// built.
void ShowTextPropertiesDialog() {
    ShowModal<PropertiesTextFrm>();
}
void ShowRectPropertiesDialog() {
    ShowModal<PropertiesRectFrm>();
}
void ShowLinePropertiesDialog() {
    ShowModal<PropertiesLineFrm>();
}
void ShowArcPropertiesDialog() {
    ShowModal<PropertiesArcFrm>();
}

}  // namespace wiremill
