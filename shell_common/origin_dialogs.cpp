/*
 * Shows the modal dialog that places the user origin by numbers, either setting it to typed
 * coordinates or shifting it by typed distances; which mode it is in is fixed at construction by
 * shift_. The constructor fills both boxes, from the current origin or from the last accepted
 * shift, and the OK button runs Accept, which validates both values before changing
 * Board().UserOrigin. The last shift is kept in file state for the rest of the run until
 * ResetLastOriginShift clears it.
 */
#include "shell_common/origin_dialogs.h"

#include <QGridLayout>
#include <QLabel>

#include "layout_document/board_settings.h"
#include "layout_document/units.h"
#include "shell_common/main_form.h"
#include "platform/message_box.h"

namespace {

// These bounds are in mils and apply both to the typed value and, for a shift, to the resulting
// origin.
constexpr int32_t kLeast = -10000;  // mils
constexpr int32_t kMost = 24000;

// Written only when a shift is accepted, and offered again the next time the shift dialog opens.
Point g_lastShift{0, 0};

const char* const kSetExplanation =
    "The Tracemill origin internally is fixed in location.  It is displayed on the board perimeter, marked "
    "by a small hollow square.  All objects in the layout are referenced to this fixed origin.  A \"User "
    "origin\" (displayed as dotted lines) can be located anywhere.  Moving it can be helpful when placing "
    "objects with exact spacing.  Changing this origin will not effect the board in any way, it only sets "
    "the reference point for the display of XY coordinates.";
const char* const kShiftExplanation =
    "Adjust the position of the \"User origin\" relative to its current location, moving up, down, right or "
    "left by the distances entered.  Changing this origin will not effect the board in any way, it only sets "
    "the reference point for the display of XY coordinates.";

void FieldMessage(const char* field) {
    platform::MessageBox(std::string("The value set in the \"") + field + "\" field is not valid.", "Tracemill",
                         platform::Buttons::Ok, platform::Icon::None);
}

QLabel* Label(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

OriginCoordsFrm::OriginCoordsFrm(bool shift, QWidget* parent) : QDialog(parent), shift_(shift) {
    setObjectName(shift ? "OriginShiftCoordsFrm" : "OriginSetCoordsFrm");
    setWindowTitle(shift ? "Shift the \"User origin\" " : "Set the coordinates of the \"User origin\"");
    auto* grid = new QGridLayout(this);
    const QString units = QString::fromStdString(GetUnitsLabel());
    grid->addWidget(shift ? Label("Distance " + units, "DistanceTxt", this) : Label("Position " + units, "PositionTxt", this),
                    0, 0, 1, 2);
    grid->addWidget(Label("X", "XTxt", this), 1, 0);
    grid->addWidget(Label("Y", "YTxt", this), 2, 0);
    xTB_ = new QLineEdit(this);
    xTB_->setObjectName("XTB");
    yTB_ = new QLineEdit(this);
    yTB_->setObjectName("YTB");
    // The shift dialog starts from the last accepted shift rather than from zero, so the same step
    // can be repeated.
    const Point shown = shift ? g_lastShift : Board().UserOrigin;
    xTB_->setText(QString::fromStdString(FormatLength(shown.x)));
    yTB_->setText(QString::fromStdString(FormatLength(shown.y)));
    grid->addWidget(xTB_, 1, 1);
    grid->addWidget(yTB_, 2, 1);
    auto* explanation = new QLabel(shift ? kShiftExplanation : kSetExplanation, this);
    explanation->setWordWrap(true);
    explanation->setMinimumWidth(explanation->fontMetrics().averageCharWidth() * 48);
    // The explanation fills column 2 across rows 0 to 3, beside the label and the X and Y rows.
    grid->addWidget(explanation, 0, 2, 4, 1);
    okBtn_ = new QPushButton("OK", this);
    okBtn_->setObjectName("OKBtn");
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton("Cancel", this);
    cancelBtn_->setObjectName("CancelBtnl");
    grid->addWidget(okBtn_, 4, 0, 1, 2);
    grid->addWidget(cancelBtn_, 5, 0, 1, 2);
    // OK goes through Accept rather than straight to accept, so the dialog stays open while a
    // value is invalid.
    connect(okBtn_, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

void OriginCoordsFrm::Accept() {
    Point& origin = Board().UserOrigin;
    int32_t x = 0;
    int32_t y = 0;
    // A shift must also keep the new origin within range; for example, origin.x 23000 plus 2000
    // gives 25000, which exceeds 24000 and is refused.
    if (ParseLengthInRange(xTB_->text().toStdString(), kLeast, kMost, &x) != 0 ||
        (shift_ && (origin.x + x < kLeast || origin.x + x > kMost))) {
        FieldMessage("X");
        return;
    }
    if (ParseLengthInRange(yTB_->text().toStdString(), kLeast, kMost, &y) != 0 ||
        (shift_ && (origin.y + y < kLeast || origin.y + y > kMost))) {
        FieldMessage("Y");
        return;
    }
    // The origin is changed only after both fields pass, so a refused Y leaves X unapplied as
    // well.
    if (shift_) {
        g_lastShift = {x, y};
        origin = {origin.x + x, origin.y + y};
    } else {
        origin = {x, y};
    }
    accept();
}

bool ShowOriginSetCoordsDialog() {
    OriginCoordsFrm dialog(false, MainForm());
    // Cancel or closing the window returns false, and the origin is then unchanged.
    return dialog.exec() == QDialog::Accepted;
}

bool ShowOriginShiftCoordsDialog() {
    OriginCoordsFrm dialog(true, MainForm());
    return dialog.exec() == QDialog::Accepted;
}

void ResetLastOriginShift() {
    g_lastShift = {0, 0};
}
