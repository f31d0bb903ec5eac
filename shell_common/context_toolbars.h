// The eleven context tool bars above the drawing window (Toolbar(0) to Toolbar(10)), their buttons and
// the controls that lie over their placeholders (the pad, component, trace type, text height and line
// width lists, the text and radius boxes, the filled-plane type options). Built once at start-up on the
// main window's client area; afterwards only pressed, enabled and visible states change, through the
// procedures here, the tool bar choices and the layer display toggles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

constexpr int16_t kToolbarCount = 11;

// Button styles of the tool bar control.
namespace ToolbarStyle {
constexpr int16_t Plain = 0;
constexpr int16_t ButtonGroup = 2;  // a run of these between separators acts as option buttons
constexpr int16_t Separator = 3;
constexpr int16_t Placeholder = 4;  // an empty slot that positions a control drawn over the bar
}  // namespace ToolbarStyle

// Button size, separator width and bar height in design pixels: the picture buttons and separators
// grow with the DPI, the bar's height and the controls over the placeholders with the dialog font
// (platform/form_scale.h).
constexpr int32_t kToolbarButtonSize = 28;
constexpr int32_t kToolbarSeparatorWidth = 8;
constexpr int32_t kToolbarHeight = 32;
constexpr int32_t kToolbarIconSize = 22;

struct ToolbarButton {
    std::string Key;    // the identity used in code
    int16_t Image = 0;  // index into the tool bar image list, 0 none
    int16_t Style = ToolbarStyle::Plain;
    std::string ToolTip;      // one blank before and after the words
    int32_t Left = 0;         // pixels from the bar's left edge (kept by the bar's layout)
    int32_t Width = 0;        // pixels
    int32_t DesignWidth = 0;  // design pixels the layout scales; 0 once the width is set in pixels
    bool Visible = true;
    QAbstractButton* Control = nullptr;  // plain and group buttons
    QWidget* Frame = nullptr;            // what shows the slot: the button, a separator line or nothing
};

// The controls that lie over the placeholders, made with the bars.
struct ToolbarControlSet {
    QComboBox* PadTypesLB = nullptr;
    QPushButton* CreateNewPadBtn = nullptr;
    QComboBox* CompTypesLB = nullptr;
    QComboBox* TraceTypesLB = nullptr;
    QComboBox* TextHeightLB = nullptr;
    QLineEdit* TextTB = nullptr;
    QComboBox* LineWidthLB = nullptr;
    QLabel* RadiusTxtTB = nullptr;
    QLineEdit* RadiusTB = nullptr;
    QRadioButton* FilledPlaneTypeRB[2] = {nullptr, nullptr};
    QComboBox* SymbolTypesLB = nullptr;  // the schematic program's symbol bar
};

// Makes the eleven empty, hidden bars and the controls over them as children of parent; a second call
// throws the first set away. The builders below then fill the bars.
void CreateContextToolbars(QWidget* parent);
// For a program with other controls over its bars: makes count (at most kToolbarCount) empty, hidden
// bars and no controls; the program makes its controls as children of the bars and hands them over
// with SetToolbarControls, and places them after ArrangeToolbars.
void CreateBareContextToolbars(QWidget* parent, int16_t count);
void SetToolbarControls(const ToolbarControlSet& controls);
// Forgets the bars and controls (tests; the widgets belong to their parent).
void ReleaseContextToolbars();
QWidget* Toolbar(int16_t bar);
const ToolbarControlSet& ToolbarControls();
const std::vector<ToolbarButton>& ToolbarButtons(int16_t bar);

void BuildCommonToolbar();
void BuildSelectToolbar();
void BuildPadToolbar();
void BuildComponentToolbar();
void BuildTraceToolbar();
void BuildRectangleToolbar();
void BuildTextToolbar();
void BuildTraceCornerToolbar();
void BuildArcToolbar();
void BuildNetToolbar();
void BuildFilledPlaneToolbar();

// Appends the buttons of the shared button table by key ("-" a separator); FinishToolbar then lays the
// bar out and enables the plain buttons that have a command.
void AddToolbarButtons(int16_t bar, std::initializer_list<const char*> keys);
void FinishToolbar(int16_t bar);
// A tooltip is kept as the tables write it, with "&&" for an ampersand as in every caption; a tooltip
// has no access key, so it shows one "&" for each "&&".
void SetToolbarButtonToolTip(int16_t bar, const std::string& key, const std::string& toolTip);
std::string ShownToolTip(const std::string& toolTip);

void AddCommonToolbarButtons(int16_t bar);
void AddLayerToolbarButtons(int16_t bar);
void AddRotationToolbarButtons(int16_t bar);
void AddNetlistToolbarButtons(int16_t bar);

// Lays the bars and their controls out for a client area of this width; the bars' height follows the
// dialog font, and a control over a placeholder widens to show its text (what follows moves along).
void ArrangeToolbars(int32_t width);
// Lays the bars out again for their present width (a list refilled, a caption changed).
void RefitToolbars();

// A click on a bar's button; nothing unless the UI-idle flag is set.
void ToolbarButtonClickHandler(const std::string& key);
// The command a plain button runs. The commands of the file, edit, options, component manager and net
// modules are installed by start-up as those modules exist; a key without one keeps its button
// disabled. The zoom buttons have theirs from the start.
void SetToolbarCommand(const std::string& key, void (*command)());
bool HasToolbarCommand(const std::string& key);
// The keys of plain buttons that have no command (the report of what is not there yet).
std::vector<std::string> ToolbarKeysWithoutCommand();

// Buttons of the current bar enabled to match the layer display and the link.
void EnableToolbarButtons();
void SetFilledPlaneTypeCaptions(int16_t bar);

// Button states by bar and key; an unknown key reads false / 0 and changes nothing.
bool IsToolbarButtonPressed(int16_t bar, const std::string& key);
void SetToolbarButtonPressed(int16_t bar, const std::string& key, bool pressed);
bool IsToolbarButtonEnabled(int16_t bar, const std::string& key);
void SetToolbarButtonEnabled(int16_t bar, const std::string& key, bool enabled);
bool IsToolbarButtonVisible(int16_t bar, const std::string& key);
void SetToolbarButtonVisible(int16_t bar, const std::string& key, bool visible);
int32_t ToolbarButtonLeft(int16_t bar, const std::string& key);
int32_t ToolbarButtonWidth(int16_t bar, const std::string& key);
void SetToolbarButtonWidth(int16_t bar, const std::string& key, int32_t width);

// Lists: units 0 inches, 1 millimetres; heights and widths in mils.
void FillTextHeightList(QComboBox* list, int16_t units, int32_t height);
void AddTextHeightListEntry(QComboBox* list, double inches, int16_t units);
void FillLineWidthList(QComboBox* list, int16_t units, int32_t width);
// Copies the trace width list (TraceTypesLB of the trace width table) into the trace bar's list, with
// its selection; run after that list is refilled.
void ShowTraceTypesList();

// Pictures of the shell: the tool bar image list (1 to 32) and any of the compiled-in SVG pictures by
// file name, with an icon theme name tried first ("" none).
QIcon ToolbarImage(int16_t index);
QIcon ShellIcon(const char* svgName, const char* themeName);
// A compiled-in SVG picture drawn at this size, transparent around the drawing.
QImage RenderShellPicture(const char* svgName, int width, int height);
