// The corner and edge-marker properties forms: the position of the one item.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "layout_document/units.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"

// corner_ keeps the choice so OK writes back to the same record it read, CornerCopy or
// BoardEdgeCopy.
PropertiesPositionFrm::PropertiesPositionFrm(QWidget* parent, bool corner) : QDialog(parent), corner_(corner) {
    const PropertiesDialogTransfer& t = PropertiesTransfer();
    const int32_t x = corner ? t.CornerCopy.X : t.BoardEdgeCopy.X;
    const int32_t y = corner ? t.CornerCopy.Y : t.BoardEdgeCopy.Y;
    QVBoxLayout* layout = SetUpPropertiesForm(this, corner ? "Corner properties" : "Edge properties");
    auto* grid = new QGridLayout;
    x_ = MakeTextBox("XTB", FormatXCoord(x), 70);
    y_ = MakeTextBox("YTB", FormatYCoord(y), 70);
    grid->addWidget(MakeLabel("PositionTxt", "Position " + GetUnitsLabel()), 0, 0, 1, 4);
    grid->addWidget(MakeLabel("XTxt", "X"), 1, 0);
    grid->addWidget(x_, 1, 1);
    grid->addWidget(MakeLabel("YTxt", "Y"), 1, 2);
    grid->addWidget(y_, 1, 3);
    layout->addLayout(grid);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesPositionFrm*>(d)->OkClicked(); });
}

// Both coordinates must read before either is stored. A bad X shows its message, Y is not read,
// and the record keeps its old position.
void PropertiesPositionFrm::OkClicked() {
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadXCoord(x_, "X", &x) || !ReadYCoord(y_, "Y", &y)) return;
    PropertiesDialogTransfer& t = PropertiesTransfer();
    if (corner_) {
        t.CornerCopy.X = x;
        t.CornerCopy.Y = y;
    } else {
        t.BoardEdgeCopy.X = x;
        t.BoardEdgeCopy.Y = y;
    }
    t.Cancelled = 0;
    accept();
}

// Both entry points build the same form; only the flag selects the record and the caption.
void ShowPropertiesCornerFrm() {
    PropertiesPositionFrm form(MainForm(), true);
    RunPropertiesForm(&form);
}

void ShowPropertiesEdgeFrm() {
    PropertiesPositionFrm form(MainForm(), false);
    RunPropertiesForm(&form);
}
