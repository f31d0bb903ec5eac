// The line properties form.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "layout_document/editor_settings.h"
#include "layout_document/units.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"

// SelectedCount of 0 or 1 counts as a single line. With several selected, the end boxes stay empty
// and disabled, and only the width applies to all of them.
PropertiesLineFrm::PropertiesLineFrm(QWidget* parent) : QDialog(parent) {
    const PropertiesDialogTransfer& t = PropertiesTransfer();
    const LineRecord& copy = t.LineCopy;
    const bool single = t.SelectedCount < 2;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Line properties");
    if (single)
        setWindowTitle("Set properties of the selected line");
    else
        setWindowTitle(QString("Set properties of %1 selected lines").arg(t.SelectedCount));
    auto* grid = new QGridLayout;
    width_ = new QComboBox;
    width_->setObjectName("LineWidthLB");
    // The list is filled for the current display units and given the copy's width to select.
    FillLineWidthList(width_, Settings().DisplayUnits, copy.Width);
    grid->addWidget(MakeLabel("LineTypeTxt", "Line type:"), 0, 0);
    grid->addWidget(width_, 0, 1, 1, 4);
    x1_ = MakeTextBox("X1TB", single ? FormatXCoord(copy.X1) : "", 70);
    y1_ = MakeTextBox("Y1TB", single ? FormatYCoord(copy.Y1) : "", 70);
    x2_ = MakeTextBox("X2TB", single ? FormatXCoord(copy.X2) : "", 70);
    y2_ = MakeTextBox("Y2TB", single ? FormatYCoord(copy.Y2) : "", 70);
    std::vector<QWidget*> ends;
    const char* names[2][3] = {{"End1Txt", "X1Txt", "Y1Txt"}, {"End2Txt", "X2Txt", "Y2Txt"}};
    const char* captions[2] = {"1st endpoint ", "2nd endpoint "};
    QLineEdit* boxes[2][2] = {{x1_, y1_}, {x2_, y2_}};
    for (int row = 0; row < 2; ++row) {
        QLabel* label = MakeLabel(names[row][0], captions[row] + GetUnitsLabel());
        QLabel* xLabel = MakeLabel(names[row][1], "X");
        QLabel* yLabel = MakeLabel(names[row][2], "Y");
        grid->addWidget(label, 1 + row, 0);
        grid->addWidget(xLabel, 1 + row, 1);
        grid->addWidget(boxes[row][0], 1 + row, 2);
        grid->addWidget(yLabel, 1 + row, 3);
        grid->addWidget(boxes[row][1], 1 + row, 4);
        ends.insert(ends.end(), {label, xLabel, yLabel, boxes[row][0], boxes[row][1]});
    }
    // Everything gathered in ends is disabled: both row labels, the X and Y labels and the four
    // boxes.
    if (!single)
        for (QWidget* w : ends) w->setEnabled(false);
    layout->addLayout(grid);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesLineFrm*>(d)->OkClicked(); });
}

// Uses the same single test as the constructor, so coordinates are read only when the boxes were
// enabled. For three selected lines only Width is written, and the copy's ends stay as they were.
void PropertiesLineFrm::OkClicked() {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    const bool single = t.SelectedCount < 2;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The reads short-circuit: the first bad box shows its message, and the rest are not read.
    if (single && (!ReadXCoord(x1_, "X1", &x1) || !ReadYCoord(y1_, "Y1", &y1) || !ReadXCoord(x2_, "X2", &x2) ||
                   !ReadYCoord(y2_, "Y2", &y2)))
        return;
    LineRecord& copy = t.LineCopy;
    // A width the list does not hold leaves no entry chosen: the line keeps its width.
    copy.Width = SelectedSizeOr(width_, copy.Width);
    if (single) {
        copy.X1 = x1;
        copy.Y1 = y1;
        copy.X2 = x2;
        copy.Y2 = y2;
    }
    t.Cancelled = 0;
    accept();
}

void ShowPropertiesLineFrm() {
    PropertiesLineFrm form(MainForm());
    RunPropertiesForm(&form);
}
