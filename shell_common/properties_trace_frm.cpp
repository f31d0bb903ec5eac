// The trace properties form.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/trace_widths.h"
#include "layout_document/units.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "shell_common/properties_form_parts.h"
#include "shell_common/properties_forms.h"
#include "platform/message_box.h"

namespace {

// The custom clearance is limited to 12..50 mils; OkClicked reports any typed value outside this
// range.
constexpr int32_t kMinClearance = 12;  // mils
constexpr int32_t kMaxClearance = 50;

// The help lines are joined with CRLF, with no separator before the first. The empty entry
// therefore yields a blank line between the two paragraphs.
void ShowClearanceHelp() {
    static const char* const kLines[] = {
        "These values set how much blank space is added around a trace to isolate ",
        "it from a \"Filled Plane\".  If the trace is not in a filled plane, these values",
        "have no effect.",
        "",
        "Filled planes are typically used as ground or power planes on the top or ",
        "bottom copper layers.  They are created using the \"Place Filled Plane\" ",
        "button on the side toolbar.  If a trace is surrounded by a plane, a gap is ",
        "automatically added around the trace to isolate it from the plane.  The ",
        "width of the gap can be increased by setting a value in the \"Custom ",
        "clearance\" field.  To connect a trace to a plane (remove the gap), select ",
        "\"0 Clearance\"."};
    std::string text;
    for (const char* line : kLines) text += (text.empty() ? "" : "\r\n") + std::string(line);
    platform::MessageBox(text, "Help:  Clearance around traces inside filled planes", platform::Buttons::Ok,
                         platform::Icon::None);
}

}  // namespace

PropertiesTraceFrm::PropertiesTraceFrm(QWidget* parent) : QDialog(parent) {
    const PropertiesDialogTransfer& t = PropertiesTransfer();
    const TraceRecord& copy = t.TraceCopy;
    const bool single = t.SelectedCount < 2;
    QVBoxLayout* layout = SetUpPropertiesForm(this, "Trace properties");
    // PlaneClearance holds -1 for the default, 0 for no clearance, and otherwise a custom value in
    // mils. The box shows that custom value, or the board's TraceClearance for -1 and 0, so it
    // always starts with a number.
    const int32_t shown = copy.PlaneClearance != -1 && copy.PlaneClearance != 0 ? copy.PlaneClearance
                                                                                 : Board().TraceClearance;
    if (single)
        setWindowTitle("Set properties of the selected trace");
    else
        setWindowTitle(QString("Set properties of %1 selected traces").arg(t.SelectedCount));

    auto* grid = new QGridLayout;
    types_ = new QComboBox;
    types_->setObjectName("TraceTypesLB");
    TraceWidthList widths;
    FillTraceWidthList(&widths, Settings().DisplayUnits, copy.WidthRow);
    // The loop stops at the shorter of the two vectors, so every item added has its data.
    for (size_t i = 0; i < widths.Items.size() && i < widths.ItemData.size(); ++i)
        types_->addItem(QString::fromStdString(widths.Items[i]), widths.ItemData[i]);
    // A ListIndex past the list leaves no entry chosen. OkClicked then keeps the trace's width.
    types_->setCurrentIndex(widths.ListIndex < types_->count() ? widths.ListIndex : -1);
    grid->addWidget(MakeLabel("Label1", "Trace type:"), 0, 0);
    grid->addWidget(types_, 0, 1, 1, 2);
    layer_ = MakeOptionButtons(this, "LayerRB", {"Top", "Bottom"}, {" Top copper layer ", " Bottom copper layer "});
    QLabel* layerLabel = MakeLabel("TraceLayerTxt", "Trace layer:");
    grid->addWidget(layerLabel, 1, 0);
    grid->addWidget(layer_[0], 1, 1);
    grid->addWidget(layer_[1], 1, 2);
    layout->addLayout(grid);

    auto* frame = new QGroupBox("Clearance around trace if inside a Filled Plane: ");
    auto* frameGrid = new QGridLayout(frame);
    clearance_ = MakeOptionButtons(this, "FilledPlaneClearanceRB",
                                   {"Default clearance (recommended)", "0 Clearance, allow trace to connect to plane",
                                    "Custom clearance "},
                                   {});
    clearance_[2]->setText(QString::fromStdString("Custom clearance " + GetUnitsLabel()));
    clearanceBox_ = MakeTextBox("FilledPlaneClearanceTB", FormatLength(shown), 60);
    frameGrid->addWidget(clearance_[0], 0, 0, 1, 2);
    frameGrid->addWidget(clearance_[1], 1, 0, 1, 2);
    frameGrid->addWidget(clearance_[2], 2, 0);
    frameGrid->addWidget(clearanceBox_, 2, 1);
    layout->addWidget(frame);
    // The encoding maps -1 to button 0 (default), 0 to button 1, and any other value to button 2
    // (custom).
    CheckButton(clearance_, copy.PlaneClearance == -1 ? 0 : copy.PlaneClearance == 0 ? 1 : 2);
    // Typing a value chooses the custom clearance.
    connect(clearanceBox_, &QLineEdit::textEdited, this, [this] { clearance_[2]->setChecked(true); });

    auto* help = new QPushButton("Help setting these values...");
    help->setObjectName("WhatsThisBtn");
    // Not an auto-default button, so pressing Enter does not open the help box instead of OK.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { ShowClearanceHelp(); });
    layout->addWidget(help, 0, Qt::AlignLeft);
    AddPropertiesButtons(this, layout, [](QDialog* d) { static_cast<PropertiesTraceFrm*>(d)->OkClicked(); });
    PassFocusOn(layer_, types_);

    // With several traces, the layer buttons are disabled and none is checked, so OkClicked keeps
    // each trace's layer.
    layerLabel->setEnabled(single);
    EnableAll(layer_, single);
    // A layer other than top or bottom copper gives -1, which leaves both buttons unchecked.
    if (single) CheckButton(layer_, copy.Layer == Layer::TopCopper ? 0 : copy.Layer == Layer::BottomCopper ? 1 : -1);
}

// The clearance comes from the checked option: none or option 0 keeps -1 (default), option 1 gives
// 0, and option 2 parses the box. An invalid custom value returns before TraceCopy is touched.
void PropertiesTraceFrm::OkClicked() {
    int16_t clearance = -1;
    switch (FirstChecked(clearance_)) {
        case 1: clearance = 0; break;
        case 2: {
            int32_t mils = 0;
            if (ParseLengthInRange(clearanceBox_->text().toStdString(), kMinClearance, kMaxClearance, &mils) != 0) {
                ShowPropertiesMessage("The value set in the \"Custom filled plane clearance\" field is not valid.\r\n\r\n"
                                      "Select a value between " + FormatLength(kMinClearance) + " and " +
                                      FormatLength(kMaxClearance) + ".");
                return;
            }
            // The narrowing cast holds because the parse has limited the value to 12..50.
            clearance = static_cast<int16_t>(mils);
            break;
        }
        default: break;
    }
    PropertiesDialogTransfer& t = PropertiesTransfer();
    TraceRecord& copy = t.TraceCopy;
    // A width the list does not hold leaves no entry chosen: the trace keeps its width.
    copy.WidthRow = static_cast<int16_t>(SelectedSizeOr(types_, copy.WidthRow));
    // If neither button is checked, as with several traces, the layer stays unchanged.
    if (layer_[0]->isChecked()) copy.Layer = Layer::TopCopper;
    else if (layer_[1]->isChecked()) copy.Layer = Layer::BottomCopper;
    // The clearance is written in both the single and the multiple case.
    copy.PlaneClearance = clearance;
    t.Cancelled = 0;
    accept();
}

void ShowPropertiesTraceFrm() {
    PropertiesTraceFrm form(MainForm());
    RunPropertiesForm(&form);
}
