/*
 * Keeps a single ToolbarChoices at file scope and carries it across the context bars.
 * ShowToolbarForTool saves the state of the bar being left through SaveChoicesOfBar, hides every
 * other bar, then presses the saved state onto the new bar through RestoreChoicesOnBar, which also
 * shows the net and filled-plane notes. The Get and Set pairs translate between a bar's pressed
 * button keys and the small integer codes of ToolbarChoices. The getters read
 * Editor().CurrentToolbar, while the setters take the bar as an argument. The remaining readers
 * give list selections, a validated arc radius in mils and component file paths.
 */
#include "shell_common/toolbar_choices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "components/component_manager.h"
#include "shell_common/component_lists.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/folders.h"
#include "shell_common/settings.h"
#include "shell_common/small_notes.h"
#include "platform/app_identity.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

namespace {

// The one shared choice set, reached through Choices() and reset by InitToolbarChoices.
ToolbarChoices g_choices;

// A code's key sits at index code - 1, so the order must follow the codes: rotation 1 up to 4
// right, arc 1 circle to 6 corner.
const char* const kRotationKeys[] = {"RotateUp", "RotateLeft", "RotateDown", "RotateRight"};
const char* const kArcKeys[] = {"ArcCircle", "Arc300", "Arc210", "Arc180", "Arc90", "ArcCorner"};

// Either inner-layer display flag counts as the inner view, which switches filled-plane codes 1
// and 2 to 3 and 4.
bool InnerViewShown() {
    return LayerDisplay().InnerPower != 0 || LayerDisplay().InnerGround != 0;
}

void ShowInformation(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Information);
}

// Only spaces are trimmed, not tabs. "  1.5 " gives "1.5", and an all-space or empty text gives
// "".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Only bars 2 to 8 and 10 have choices. Any other bar, bar 9 included, leaves g_choices as it was.
// Each case saves only the fields that bar shows.
void SaveChoicesOfBar(int16_t bar) {
    ToolbarChoices& c = g_choices;
    switch (bar) {
        case 2: {
            c.Rotation = GetToolbarRotation();
            // An empty pad list keeps the choice it was shown with.
            const QComboBox* list = ToolbarControls().PadTypesLB;
            if (list != nullptr && list->currentIndex() >= 0) c.PadChoice = GetSelectedPadChoice();
            break;
        }
        case 3:
            // GetChosenComponent gives "" and -1 unless the current toolbar is 3. This works
            // because ShowToolbarForTool calls the save before it switches CurrentToolbar.
            GetChosenComponent(&c.ComponentName, &c.ComponentSource);
            c.Rotation = GetToolbarRotation();
            break;
        case 4:
        case 5:
        case 7:
            c.Layer = GetToolbarLayer();
            break;
        case 6:
            c.TextStyle = GetToolbarTextStyle();
            c.Rotation = GetToolbarRotation();
            c.Layer = GetToolbarLayer();
            break;
        case 8:
            c.Layer = GetToolbarLayer();
            c.Rotation = GetToolbarRotation();
            c.ArcType = GetToolbarArcType();
            break;
        case 10:
            c.Layer = GetToolbarLayer();
            c.PlaneType = GetToolbarFilledPlaneType();
            break;
        default:
            break;
    }
}

// Presses the saved choices onto the bar being shown. Bars 9 and 10 also act or warn on every
// showing, not just the first.
void RestoreChoicesOnBar(int16_t bar) {
    const ToolbarChoices& c = g_choices;
    switch (bar) {
        case 2:
            FillPadList(c.PadChoice);
            SetToolbarRotation(2, c.Rotation);
            break;
        case 3:
            FillComponentList(c.ComponentName, c.ComponentSource);
            SetToolbarRotation(3, c.Rotation);
            break;
        case 4:
        case 5:
        case 7:
            SetToolbarLayer(bar, c.Layer);
            break;
        case 6:
            SetToolbarLayer(6, c.Layer);
            SetToolbarTextStyle(6, c.TextStyle);
            SetToolbarRotation(6, c.Rotation);
            break;
        case 8:
            SetToolbarLayer(8, c.Layer);
            SetToolbarRotation(8, c.Rotation);
            SetToolbarArcType(8, c.ArcType);
            // The radius is thrown away; the call is made so that an invalid radius text is
            // replaced with the default before the bar is used.
            GetArcRadiusFromToolbar();
            break;
        case 9:
            // Showing the net bar drops the current selection and repaints, then warns whenever
            // the layout has no link path.
            ClearSelection();
            RepaintDirtyRect();
            if (Board().LinkPath.empty())
                ShowInformation(
                    "Before net connections can be displayed, the PCB file must be linked to a schematic.  "
                    "Use the command \"Link schematic to PCB\" found under the \"File\" menu.");
            break;
        case 10:
            SetToolbarLayer(10, c.Layer);
            SetToolbarFilledPlaneType(10, c.PlaneType);
            // The notes appear only outside the inner view. After the first-use note, hidden
            // planes are reported in preference to locked ones, so at most one of the two messages
            // shows.
            if (!InnerViewShown()) {
                if (GetDontShowAgain("FilledPlaneInfo") == kFalse) ShowFilledPlaneWarningFrm();
                if (LayerDisplay().HidePlanes != 0)
                    ShowInformation(
                        "Filled Planes are hidden.  Before placing a Filled Plane, uncheck\r\n"
                        "the \"Hide Filled Planes\" checkbox in the \"Options\" dialog box.");
                else if (LayerDisplay().LockPlanes != 0)
                    ShowInformation(
                        "Filled Planes are locked.  Before placing a Filled Plane, uncheck\r\n"
                        "the \"Lock Filled Planes\" checkbox in the \"Options\" dialog box.");
            }
            // The captions are updated whether or not the inner view is shown.
            SetFilledPlaneTypeCaptions(10);
            break;
        default:
            break;
    }
}

}  // namespace

ToolbarChoices& Choices() {
    return g_choices;
}

// Every field goes back to its struct default before the pad choice is set.
void InitToolbarChoices(int32_t padChoice) {
    g_choices = ToolbarChoices{};
    g_choices.PadChoice = padChoice;
}

// A bar out of range returns before anything changes, CurrentTool included. The save must run
// while CurrentToolbar still names the old bar, because the getters read it. CurrentToolbar is
// updated only after the restore. Showing the bar that is already current saves its state and then
// presses it back.
void ShowToolbarForTool(int16_t bar, int16_t tool) {
    if (bar < 0 || bar >= kToolbarCount) return;
    Editor().CurrentTool = tool;
    SaveChoicesOfBar(Editor().CurrentToolbar);
    if (QWidget* shown = Toolbar(bar)) shown->show();
    for (int16_t other = 0; other < kToolbarCount; ++other)
        if (other != bar)
            if (QWidget* hidden = Toolbar(other)) hidden->hide();
    RestoreChoicesOnBar(bar);
    Editor().CurrentToolbar = bar;
    EnableToolbarButtons();
}

// Buttons are checked top, bottom, then silkscreen; with none pressed the result is NoneChosen.
int16_t GetToolbarLayer() {
    const int16_t bar = Editor().CurrentToolbar;
    if (IsToolbarButtonPressed(bar, "TopLayer")) return Layer::TopCopper;
    if (IsToolbarButtonPressed(bar, "BottomLayer")) return Layer::BottomCopper;
    if (IsToolbarButtonPressed(bar, "SilkscreenLayer")) return Layer::Silkscreen;
    return Layer::NoneChosen;
}

// Every layer button's pressed state is set, so only the button matching the layer stays pressed,
// and only if it is enabled. When the matching button is disabled, no layer button is pressed.
void SetToolbarLayer(int16_t bar, int16_t layer) {
    const struct {
        const char* Key;
        int16_t Code;
    } kLayers[] = {{"SilkscreenLayer", Layer::Silkscreen},
                   {"TopLayer", Layer::TopCopper},
                   {"BottomLayer", Layer::BottomCopper}};
    for (const auto& row : kLayers)
        SetToolbarButtonPressed(bar, row.Key, layer == row.Code && IsToolbarButtonEnabled(bar, row.Key));
}

// The first pressed key in code order wins; with none pressed the result is 1, up.
int16_t GetToolbarRotation() {
    for (int16_t code = 1; code <= 4; ++code)
        if (IsToolbarButtonPressed(Editor().CurrentToolbar, kRotationKeys[code - 1])) return code;
    return 1;
}

// Only presses. A code outside 1 to 4 leaves the bar's buttons unchanged.
void SetToolbarRotation(int16_t bar, int16_t rotation) {
    if (rotation >= 1 && rotation <= 4) SetToolbarButtonPressed(bar, kRotationKeys[rotation - 1], true);
}

// Normal is checked before bold, and with neither pressed the result is 1, normal.
int16_t GetToolbarTextStyle() {
    if (IsToolbarButtonPressed(Editor().CurrentToolbar, "TextNormal")) return 1;
    if (IsToolbarButtonPressed(Editor().CurrentToolbar, "TextBold")) return 2;
    return 1;
}

void SetToolbarTextStyle(int16_t bar, int16_t style) {
    if (style == 1) SetToolbarButtonPressed(bar, "TextNormal", true);
    if (style == 2) SetToolbarButtonPressed(bar, "TextBold", true);
}

// With no arc button pressed the result is 0, unlike the struct default of 1. SetToolbarArcType
// ignores 0, so a saved 0 leaves the bar's arc buttons as they were.
int16_t GetToolbarArcType() {
    for (int16_t code = 1; code <= 6; ++code)
        if (IsToolbarButtonPressed(Editor().CurrentToolbar, kArcKeys[code - 1])) return code;
    return 0;
}

void SetToolbarArcType(int16_t bar, int16_t arcType) {
    if (arcType >= 1 && arcType <= 6) SetToolbarButtonPressed(bar, kArcKeys[arcType - 1], true);
}

// The first radio button gives 1, or 3 in the inner view; the second gives 2, or 4 in the inner
// view. For example, the second button checked in the inner view gives 4. With neither checked the
// result is 1.
int16_t GetToolbarFilledPlaneType() {
    const ToolbarControlSet& c = ToolbarControls();
    if (c.FilledPlaneTypeRB[0] != nullptr && c.FilledPlaneTypeRB[0]->isChecked())
        return InnerViewShown() ? 3 : 1;
    if (c.FilledPlaneTypeRB[1] != nullptr && c.FilledPlaneTypeRB[1]->isChecked())
        return InnerViewShown() ? 4 : 2;
    return 1;
}

// Codes 1 and 3 check the first radio button, and 2 and 4 check the second.
void SetToolbarFilledPlaneType(int16_t bar, int16_t planeType) {
    const ToolbarControlSet& c = ToolbarControls();
    if (c.FilledPlaneTypeRB[0] == nullptr) return;
    if (planeType == 1 || planeType == 3) c.FilledPlaneTypeRB[0]->setChecked(true);
    if (planeType == 2 || planeType == 4) c.FilledPlaneTypeRB[1]->setChecked(true);
}

// The result is the item's data, the width table row, not the list position.
int16_t GetSelectedTraceType() {
    const QComboBox* list = ToolbarControls().TraceTypesLB;
    if (list == nullptr || list->currentIndex() < 0) return 0;
    return static_cast<int16_t>(list->currentData().toInt());
}

// Finds the item by its data. A row not in the list leaves the selection unchanged.
void SelectTraceTypeInList(int16_t row) {
    QComboBox* list = ToolbarControls().TraceTypesLB;
    if (list == nullptr) return;
    const int index = list->findData(row);
    if (index >= 0) list->setCurrentIndex(index);
}

int32_t GetSelectedLineWidth() {
    const QComboBox* list = ToolbarControls().LineWidthLB;
    if (list == nullptr || list->currentIndex() < 0) return 0;
    return list->currentData().toInt();
}

int32_t GetSelectedPadChoice() {
    const QComboBox* list = ToolbarControls().PadTypesLB;
    if (list == nullptr || list->currentIndex() < 0) return 0;
    return list->currentData().toInt();
}

int32_t GetArcRadiusFromToolbar() {
    return GetArcRadiusFromToolbarWithDefault(0.1);
}

int32_t GetArcRadiusFromToolbarWithDefault(double defaultInches) {
    const bool millimetres = Settings().DisplayUnits == 1;
    const float fallback = static_cast<float>(millimetres ? defaultInches * 25.4 : defaultInches);
    const int decimals = millimetres ? 2 : 3;
    const float low = millimetres ? 0.127f : 0.005f;
    const float high = millimetres ? 254.0f : 10.0f;
    const std::string fallbackText = platform::FormatDecimal(fallback, decimals);
    QLineEdit* box = ToolbarControls().RadiusTB;
    std::string text = box != nullptr ? Trim(box->text().toStdString()) : std::string();
    if (IsNumberText(text) == kFalse) text = fallbackText;
    // A number typed without a digit before the separator is read as if it had one.
    std::string normal = text;
    const std::string separator = platform::DecimalSeparator();
    if (normal.compare(0, separator.size(), separator) == 0) normal = "0" + normal;
    if (normal.compare(0, 1 + separator.size(), "-" + separator) == 0) normal = "-0" + normal.substr(1);
    double parsed = 0;
    float value = fallback;
    // Infinite or NaN results count as unreadable, so the fallback is used.
    const bool read = platform::ParseDecimal(normal, &parsed) && std::isfinite(parsed);
    if (read) value = static_cast<float>(parsed);
    // The negated range test also rejects NaN. A negative value such as "-.5" fails the range and
    // falls back.
    if (!read || !(value >= low && value <= high)) {
        text = fallbackText;
        value = fallback;
    }
    if (box != nullptr) box->setText(QString::fromStdString(text));
    double mils = static_cast<double>(value) * 1000;
    if (millimetres) mils /= 25.4;
    return RoundHalfEven(mils);
}

// Both outputs are cleared first, so every early return leaves "" and -1. A row whose data is -1
// sets the source but keeps the name empty.
void GetChosenComponent(std::string* name, int16_t* source) {
    *name = "";
    *source = -1;
    const QComboBox* list = ToolbarControls().CompTypesLB;
    if (Editor().CurrentToolbar != 3 || list == nullptr || list->currentIndex() < 0) return;
    *source = static_cast<int16_t>(list->currentData().toInt());
    if (*source != -1) *name = Trim(list->currentText().toStdString());
}

// Only sources 0 and 1 go through ComponentFilePath. Source 2 with the name "X", for example,
// gives just "X.p".
std::string GetComponentFilePath(const std::string& name, int16_t source) {
    if (source == -1 || name.empty()) return "";
    // Sources other than the two folders name a file of that name alone, as they always have.
    if (source != 0 && source != 1) return name + ".p";
    return ComponentFilePath(name, source);
}

// Gives "" when the component bar is not current or no component row is chosen.
std::string GetChosenComponentFile() {
    std::string name;
    int16_t source = -1;
    GetChosenComponent(&name, &source);
    return GetComponentFilePath(name, source);
}
