/*
 * Builds the schematic program's ten context tool bars, places the controls that float over them,
 * and switches between bars while keeping each bar's choices. The lists and boxes are made first
 * and registered with SetToolbarControls, so the bar builders, ArrangeToolbars and the fill
 * procedures all read them back through ToolbarControls(). g_choices holds the component, symbol,
 * text and arc choices. ShowToolbarForTool saves the choices from the bar being left into it and
 * restores them onto the bar being shown. Editor().CurrentToolbar must still name the old bar
 * while saving, because the orientation read goes through it.
 */
#include "schematic_editor/context_toolbars.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "components/component_files.h"
#include "drawing_window/editor_state.h"
#include "layout_document/editor_settings.h"
#include "shell_common/component_lists.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/edit_commands.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/toolbar_choices.h"
#include "shell_common/view_commands.h"
#include "schematic_document/component_files.h"
#include "platform/form_scale.h"
#include "platform/qt/form_scale_qt.h"
#include "schematic_editor/side_toolbar.h"

namespace wiremill {

namespace {

// One set shared by all bars, so Rotation saved from the text bar 6 is restored onto the arc bar 8
// and the other way round.
SchematicToolbarChoices g_choices;

// Orientation code N (1 to 7) is the key at index N - 1. AddComponentOrientationButtons adds the
// buttons in this order, and the get and set procedures map codes by position, so code 3 is
// "RotateBodyAndTextLeft".
const char* const kOrientationKeys[] = {"PlaceBodyAndTextUp",    "RotateBodyLeft",         "RotateBodyAndTextLeft",
                                        "RotateBodyDownTextUp",  "RotateBodyRightTextUp", "RotateBodyAndTextRight",
                                        "FlipBodyRightToLeft"};

// The seventeen heights in inches, in the order they appear in the text height list.
const double kTextHeightsInches[] = {0.05, 0.06,  0.07, 0.08,  0.09, 0.1, 0.11, 0.125, 0.15,
                                     0.175, 0.2, 0.225, 0.25, 0.3, 0.35, 0.4, 0.5};

// Before Editor().FormReady is set, a list choice leaves the focus where it is.
void FocusBackAfterClick() {
    if (Editor().FormReady != 0) GiveFocusToViewWindow();
}

// The list belongs to the bar, and its drop-down shows up to 20 rows. QComboBox::activated fires
// only on a user's choice, so refilling a list in code never moves the focus.
QComboBox* MakeList(QWidget* bar, const char* name) {
    auto* list = new QComboBox(bar);
    list->setObjectName(name);
    list->setMaxVisibleItems(20);
    QObject::connect(list, &QComboBox::activated, [](int) { FocusBackAfterClick(); });
    return list;
}

// Bars 3 and 9 read their orientation through GetToolbarComponentOrientation, which looks at
// Editor().CurrentToolbar. This must therefore run while that is still the bar named here. Bars
// without choices (0, 1, 2, 4, 5, 7) save nothing.
void SaveChoicesOfBar(int16_t bar) {
    SchematicToolbarChoices& c = g_choices;
    switch (bar) {
        case 3:
            GetChosenComponent(&c.ComponentName, &c.ComponentSource);
            c.ComponentOrientation = GetToolbarComponentOrientation();
            break;
        case 9:
            GetChosenComponent(&c.SymbolName, &c.SymbolSource);
            c.SymbolOrientation = GetToolbarComponentOrientation();
            break;
        case 6:
            c.TextStyle = GetToolbarTextStyle();
            c.Rotation = GetToolbarRotation();
            break;
        case 8:
            c.Rotation = GetToolbarRotation();
            c.ArcType = GetToolbarArcType();
            break;
        default:
            break;
    }
}

// The reverse of SaveChoicesOfBar. For bar 8, GetArcRadiusFromToolbar is called only for its
// effect on the radius box, and the radius it returns is dropped.
void RestoreChoicesOnBar(int16_t bar) {
    const SchematicToolbarChoices& c = g_choices;
    switch (bar) {
        case 3:
            FillComponentList(c.ComponentName, c.ComponentSource);
            SetToolbarComponentOrientation(3, c.ComponentOrientation);
            break;
        case 9:
            FillSymbolList(c.SymbolName, c.SymbolSource);
            SetToolbarComponentOrientation(9, c.SymbolOrientation);
            break;
        case 6:
            SetToolbarTextStyle(6, c.TextStyle);
            SetToolbarRotation(6, c.Rotation);
            break;
        case 8:
            SetToolbarRotation(8, c.Rotation);
            SetToolbarArcType(8, c.ArcType);
            GetArcRadiusFromToolbar();
            break;
        default:
            break;
    }
}

// Every bar except 0 starts with the common buttons and the component manager's tooltip.
void AddCommonButtonsTo(int16_t bar) {
    AddCommonToolbarButtons(bar);
    SetToolbarButtonToolTip(bar, "ComponentManager", " Component && symbol manager ");
}

// Bars 2, 4, 5 and 7 hold only the common buttons.
void BuildPlainBar(int16_t bar) {
    AddCommonButtonsTo(bar);
    FinishToolbar(bar);
}

}  // namespace

SchematicToolbarChoices& ToolbarChoices() {
    return g_choices;
}

// The bare bars come first so that Toolbar(n) can parent the controls. The controls are registered
// before any builder runs, because BuildTextToolbar fills ToolbarControls().TextHeightLB.
void BuildSchematicToolbars(QWidget* client) {
    CreateBareContextToolbars(client, kSchematicToolbarCount);
    ToolbarControlSet controls;
    controls.CompTypesLB = MakeList(Toolbar(3), "CompTypesLB");
    controls.SymbolTypesLB = MakeList(Toolbar(9), "SymbolTypesLB");
    controls.TextHeightLB = MakeList(Toolbar(6), "TextHeightLB");
    controls.TextHeightLB->setToolTip(" Text height ");
    controls.TextTB = new QLineEdit(Toolbar(6));
    controls.TextTB->setObjectName("TextTB");
    controls.TextTB->setToolTip(" Enter text to place ");
    controls.RadiusTxtTB = new QLabel("Radius:", Toolbar(8));
    controls.RadiusTxtTB->setObjectName("RadiusTxtTB");
    controls.RadiusTB = new QLineEdit(Toolbar(8));
    controls.RadiusTB->setObjectName("RadiusTB");
    controls.RadiusTB->setToolTip(" Arc radius  ");
    SetToolbarControls(controls);

    BuildSelectToolbar();
    BuildCommonToolbar();
    // Bar 0 is built by BuildCommonToolbar rather than AddCommonButtonsTo, so its manager tooltip
    // is set here.
    SetToolbarButtonToolTip(0, "ComponentManager", " Component && symbol manager ");
    BuildPinToolbar();
    BuildComponentToolbar();
    BuildSymbolToolbar();
    BuildWireToolbar();
    BuildRectangleToolbar();
    BuildTextToolbar();
    BuildArcToolbar();
    BuildWireCornerToolbar();
    // The select bar's two rotations are the shared Edit commands.
    SetToolbarCommand("RotateSelection90", ::RotateSelectionExcludingTextCommand);
    SetToolbarCommand("RotateSelectionAndText90", ::RotateSelectionIncludingTextCommand);
}

void BuildSelectToolbar() {
    AddCommonButtonsTo(1);
    // The two rotation buttons get their commands at the end of BuildSchematicToolbars.
    AddToolbarButtons(1, {"RotateSelection90", "RotateSelectionAndText90"});
    FinishToolbar(1);
}

void BuildPinToolbar() {
    BuildPlainBar(2);
}

void BuildComponentToolbar() {
    AddCommonButtonsTo(3);
    AddComponentOrientationButtons(3);
    AddToolbarButtons(3, {"CompsLB"});
    FinishToolbar(3);
}

void BuildSymbolToolbar() {
    AddCommonButtonsTo(9);
    AddComponentOrientationButtons(9);
    AddToolbarButtons(9, {"SymbolsLB"});
    FinishToolbar(9);
}

void BuildWireToolbar() {
    BuildPlainBar(4);
}

void BuildRectangleToolbar() {
    BuildPlainBar(5);
}

void BuildTextToolbar() {
    AddCommonButtonsTo(6);
    AddRotationToolbarButtons(6);
    AddToolbarButtons(6, {"TextNormal", "TextBold", "-", "TextHeightLB"});
    FinishToolbar(6);
    // The list is filled after FinishToolbar, and 60 mils is selected when an entry has that data.
    // Because this is TextHeightLB, the fill also refits the bars.
    wiremill::FillTextHeightList(ToolbarControls().TextHeightLB, Settings().DisplayUnits, 60);
}

void BuildArcToolbar() {
    AddCommonButtonsTo(8);
    AddRotationToolbarButtons(8);
    AddToolbarButtons(8, {"ArcCircle", "Arc300", "Arc210", "Arc180", "Arc90", "ArcCorner", "-"});
    FinishToolbar(8);
}

void BuildWireCornerToolbar() {
    BuildPlainBar(7);
}

// Seven buttons in code order, then one separator.
void AddComponentOrientationButtons(int16_t bar) {
    for (const char* key : kOrientationKeys) AddToolbarButtons(bar, {key});
    AddToolbarButtons(bar, {"-"});
}

// The shared placement runs first, then each floating control is set over its button slot.
void ArrangeToolbars(int32_t width) {
    ::ArrangeToolbars(width);
    using platform::FittedWidth;
    using platform::ScaleX;
    using platform::ScaleY;
    const ToolbarControlSet& c = ToolbarControls();
    // left and w arrive already scaled, while top and h are unscaled. The height is taken as
    // ScaleY(top + h) - ScaleY(top) so the bottom edge lands where the scaled bottom would. A null
    // control is skipped, and raise keeps the control above the bar's buttons.
    auto place = [](QWidget* control, int32_t left, int32_t top, int32_t w, int32_t h) {
        if (control == nullptr) return;
        const int32_t y = ScaleY(top);
        control->setGeometry(left, y, w, ScaleY(top + h) - y);
        control->raise();
    };
    if (Toolbar(9) != nullptr) {
        const int32_t slot = ToolbarButtonLeft(9, "SymbolsLB");
        // The symbol list runs from its slot to ScaleX(10) short of the right edge, clamped to
        // ScaleX(40)..ScaleX(450). At scale 1 with width 800 and slot 500 that gives 290; with
        // width 520 the result of 10 is raised to 40.
        place(c.SymbolTypesLB, slot, 2, std::min(std::max(width - slot - ScaleX(10), ScaleX(40)), ScaleX(450)), 20);
    }
    if (Toolbar(8) != nullptr) {
        // The radius label starts ScaleX(40) right of the ArcCorner button's left, and the box
        // follows right after the label.
        const int32_t corner = ToolbarButtonLeft(8, "ArcCorner");
        const int32_t labelWidth = FittedWidth(c.RadiusTxtTB, 40);
        const int32_t labelLeft = corner + ScaleX(40);
        place(c.RadiusTxtTB, labelLeft, 5, labelWidth, 20);
        place(c.RadiusTB, labelLeft + labelWidth, 2, FittedWidth(c.RadiusTB, 40), 20);
    }
}

// A bar outside 0 to 9 changes nothing. Save, show and hide, restore, and only then update
// CurrentToolbar: this order lets the save read the old bar. Showing the bar that is already
// current saves its choices and restores them onto it.
void ShowToolbarForTool(int16_t bar, int16_t tool) {
    if (bar < 0 || bar >= kSchematicToolbarCount) return;
    Editor().CurrentTool = tool;
    SaveChoicesOfBar(Editor().CurrentToolbar);
    if (QWidget* shown = Toolbar(bar)) shown->show();
    for (int16_t other = 0; other < kSchematicToolbarCount; ++other) {
        if (other == bar) continue;
        if (QWidget* hidden = Toolbar(other)) hidden->hide();
    }
    RestoreChoicesOnBar(bar);
    Editor().CurrentToolbar = bar;
}

// The first pressed button from code 1 upward wins. None pressed also gives 1, the same as code 1.
int16_t GetToolbarComponentOrientation() {
    for (int16_t code = 1; code <= 7; ++code)
        if (IsToolbarButtonPressed(Editor().CurrentToolbar, kOrientationKeys[code - 1])) return code;
    return 1;
}

// Codes outside 1 to 7 leave the bar unchanged.
void SetToolbarComponentOrientation(int16_t bar, int16_t code) {
    if (code >= 1 && code <= 7) SetToolbarButtonPressed(bar, kOrientationKeys[code - 1], true);
}

// The default is 0.2 inch.
int32_t GetArcRadiusFromToolbar() {
    return GetArcRadiusFromToolbarWithDefault(0.2);
}

// Signals stay blocked during the refill. When no entry's data equals height, the index is -1 and
// nothing is shown; if several entries match, the last one wins.
void FillTextHeightList(QComboBox* list, int16_t units, int32_t height) {
    if (list == nullptr) return;
    const QSignalBlocker block(list);
    list->clear();
    for (double inches : kTextHeightsInches) AddTextHeightListEntry(list, inches, units);
    int selected = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toInt() == height) selected = i;
    list->setCurrentIndex(selected);
    if (list == ToolbarControls().TextHeightLB) RefitToolbars();
}

// Headings carry data -1 and are never selected, and entries are indented by three spaces. Because
// current is set only while it is negative, the first matching row wins. Favourites come first, so
// a name that is both a favourite and a custom symbol selects its favourite row. With no match,
// row 0 (the favourites heading) is shown.
void FillSymbolList(const std::string& name, int16_t source) {
    QComboBox* list = ToolbarControls().SymbolTypesLB;
    if (list == nullptr) return;
    const QSignalBlocker block(list);
    list->clear();
    int current = -1;
    auto add = [&](const std::string& text, int16_t data) {
        if (current < 0 && data != -1 && text == name && data == source) current = list->count();
        list->addItem(QString::fromStdString(data == -1 ? text : "   " + text), data);
    };
    add("Favorite symbols:", -1);
    // Favourite slots run from 1 to FavoriteCapacity. Only sources 2 and 3, the symbol sources,
    // are listed.
    for (int32_t slot = 1; slot <= FavoriteCapacity(); ++slot) {
        const FavoriteComponent& f = FavoriteAt(slot);
        if (f.Source == 2 || f.Source == 3) add(f.Name, f.Source);
    }
    add("Custom symbols:", -1);
    for (const std::string& n : ComponentNames(ComponentSource::CustomSymbols)) add(n, ComponentSource::CustomSymbols);
    add("Library symbols:", -1);
    for (const std::string& n : ComponentNames(ComponentSource::LibrarySymbols)) add(n, ComponentSource::LibrarySymbols);
    list->setCurrentIndex(current < 0 ? 0 : current);
}

}  // namespace wiremill
