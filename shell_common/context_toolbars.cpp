/*
 * Keeps the context tool bars as frames, each with an ordered row of slots (buttons, separators
 * and placeholders) that LayoutToolbar sets from left to right. CreateContextToolbars releases any
 * old bars, makes bare frames and then the lists and edit boxes; the builders add slots, and
 * FinishToolbar enables and lays out each bar. ArrangeToolbars then sizes every bar to the window
 * width and places the loose controls over their placeholder slots. A click runs the command
 * stored in g_commands for the button's key, and only while the editor is idle.
 * EnableToolbarButtons applies the current bar's layer and net rules on top of that.
 */
#include "shell_common/context_toolbars.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <array>
#include <cmath>

#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/trace_widths.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "shell_common/component_menu.h"
#include "shell_common/context_toolbars_internal.h"
#include "shell_common/side_toolbar.h"
#include "platform/qt/form_scale_qt.h"

namespace {

// Widget is a QPointer, so it becomes null if Qt deletes the frame, and IsBar then treats the bar
// as missing.
struct ToolbarBar {
    QPointer<QWidget> Widget;
    std::vector<ToolbarButton> Buttons;
};

// Indexed by bar number.
std::array<ToolbarBar, kToolbarCount> g_bars;
ToolbarControlSet g_controls;
// Returned for a missing bar, so callers always get a list they can hold a reference to.
const std::vector<ToolbarButton> kNoButtons;

// The commands of the plain buttons, in the order the click handler compares the keys. The zoom
// commands are the view's own zoom steps (factor 1.5 about the view centre, as the View menu's).
struct CommandRow {
    const char* Key;
    void (*Command)();
};
// Only these keys can ever run a command; group buttons and placeholders have no row.
// SetToolbarCommand fills rows that are already here and adds none. A null command keeps its plain
// button disabled.
std::array<CommandRow, 17> g_commands = {{
    {"OpenFile", nullptr},
    {"SaveFile", nullptr},
    {"Undo", nullptr},
    {"ZoomIn", [] { ZoomInByFactor(1.5f, kFalse); }},
    {"ZoomOut", [] { ZoomOutByFactor(1.5f, kFalse); }},
    {"ZoomToFit", [] { CallZoomToFitLayout(kTrue); }},
    {"ZoomPrevious", [] { ZoomToPrevious(); }},
    {"Options", nullptr},
    {"MoveToTopLayer", nullptr},
    {"MoveToBottomLayer", nullptr},
    {"RotateSelection90", nullptr},
    {"RotateSelectionAndText90", nullptr},
    {"ComponentManager", nullptr},
    {"NetlistFirst", nullptr},
    {"NetlistPrev", nullptr},
    {"NetlistNext", nullptr},
    {"NetlistLast", nullptr},
}};

bool IsBar(int16_t bar) {
    return bar >= 0 && bar < kToolbarCount && !g_bars[bar].Widget.isNull();
}

// The first slot whose key matches; -1 when the bar is missing or the key is absent.
int FindIndex(int16_t bar, const std::string& key) {
    if (!IsBar(bar)) return -1;
    const std::vector<ToolbarButton>& buttons = g_bars[bar].Buttons;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].Key == key) return static_cast<int>(i);
    return -1;
}

// A pointer into the bar's vector, valid until the bar gains a slot or is released.
ToolbarButton* FindButton(int16_t bar, const std::string& key) {
    int index = FindIndex(bar, key);
    return index < 0 ? nullptr : &g_bars[bar].Buttons[index];
}

// A plain button without its command stays disabled whatever its bar's rules allow.
void ApplyEnabled(ToolbarButton& button, bool enabled) {
    if (button.Control == nullptr) return;
    if (button.Style == ToolbarStyle::Plain && !HasToolbarCommand(button.Key)) enabled = false;
    button.Control->setEnabled(enabled);
}

// Presses one button of a group run and releases the others of the run, as option buttons do.
void PressGroupButton(int16_t bar, int index) {
    std::vector<ToolbarButton>& buttons = g_bars[bar].Buttons;
    int first = index;
    while (first > 0 && buttons[first - 1].Style == ToolbarStyle::ButtonGroup) --first;
    for (size_t i = first; i < buttons.size() && buttons[i].Style == ToolbarStyle::ButtonGroup; ++i)
        buttons[i].Control->setChecked(static_cast<int>(i) == index);
}

// Slots are placed left to right from a scaled x of 2. A slot whose DesignWidth is 0 keeps the
// pixel width SetToolbarButtonWidth gave it. A hidden slot still records its Left but takes no
// room. A placeholder has no frame, so it only moves x along.
void LayoutToolbar(int16_t bar) {
    if (!IsBar(bar)) return;
    using platform::ScalePicture;
    const int32_t barHeight = platform::ScaleY(kToolbarHeight);
    const int32_t buttonHeight = ScalePicture(kToolbarButtonSize);
    int32_t x = ScalePicture(2);
    for (ToolbarButton& button : g_bars[bar].Buttons) {
        if (button.DesignWidth > 0)
            button.Width = button.Style == ToolbarStyle::Placeholder ? platform::ScaleX(button.DesignWidth)
                                                                     : ScalePicture(button.DesignWidth);
        button.Left = x;
        // Visibility is set before hidden slots are skipped, so a slot just hidden is hidden on
        // screen too.
        if (button.Frame != nullptr) button.Frame->setVisible(button.Visible);
        if (!button.Visible) continue;
        if (button.Style == ToolbarStyle::Separator) {
            button.Frame->setGeometry(x + ScalePicture(3), ScalePicture(4), ScalePicture(2),
                                      barHeight - ScalePicture(8));
        } else if (button.Frame != nullptr) {
            // Centred in the bar's height.
            button.Frame->setGeometry(x, (barHeight - buttonHeight) / 2, button.Width, buttonHeight);
        }
        x += button.Width;
    }
}

// The right end of a bar's last shown slot.
int32_t ButtonsEnd(int16_t bar) {
    int32_t end = 0;
    for (const ToolbarButton& button : g_bars[bar].Buttons)
        if (button.Visible) end = button.Left + button.Width;
    return end;
}

// A control over a bar at (left, design top), width pixels wide, its height scaled from the design.
void PlaceControl(QWidget* control, int32_t left, int32_t top, int32_t width, int32_t height) {
    if (control == nullptr) return;
    const int32_t y = platform::ScaleY(top);
    control->setGeometry(left, y, width, platform::ScaleY(top + height) - y);
    control->raise();
}

// Lays the bars out again for their present width (a list refilled, a caption changed).
void RearrangeToolbars() {
    if (IsBar(0)) ArrangeToolbars(g_bars[0].Widget->width());
}

// The focus rule for the lists and option buttons of the bars.
void FocusBackAfterClick() {
    // Does nothing until the form has been marked ready.
    if (Editor().FormReady != 0) GiveFocusToViewWindow();
}

// An empty tooltip leaves the list without one. A user choice (activated) sends focus back to the
// view.
QComboBox* MakeList(int16_t bar, const char* toolTip) {
    auto* list = new QComboBox(g_bars[bar].Widget);
    if (toolTip[0] != '\0') list->setToolTip(toolTip);
    QObject::connect(list, &QComboBox::activated, [](int) { FocusBackAfterClick(); });
    return list;
}

}  // namespace

void RefitToolbars() {
    RearrangeToolbars();
}

// Each control is parented to its bar's frame, so ReleaseContextToolbars deletes it together with
// the bar.
void CreateContextToolbars(QWidget* parent) {
    CreateBareContextToolbars(parent, kToolbarCount);
    ToolbarControlSet& c = g_controls;
    c.PadTypesLB = MakeList(2, "");
    c.CreateNewPadBtn = new QPushButton("Create new pad...", g_bars[2].Widget);
    QObject::connect(c.CreateNewPadBtn, &QPushButton::clicked, [] {
        FocusBackAfterClick();
        CreateNewPadFromToolbar();
    });
    c.CompTypesLB = MakeList(3, "");
    c.TraceTypesLB = MakeList(4, "");
    // An index at or beyond the model's item count is not copied. ShowTraceTypesList blocks this
    // signal while it refills the list.
    QObject::connect(c.TraceTypesLB, &QComboBox::currentIndexChanged, [](int index) {
        TraceWidthList& model = TraceTypesLB();
        if (index < static_cast<int>(model.Items.size())) model.ListIndex = index;
    });
    c.TextHeightLB = MakeList(6, " Text height ");
    c.TextTB = new QLineEdit(g_bars[6].Widget);
    c.TextTB->setToolTip(" Enter text to place ");
    c.LineWidthLB = MakeList(8, " Line width ");
    c.RadiusTxtTB = new QLabel("Radius:", g_bars[8].Widget);
    c.RadiusTB = new QLineEdit(g_bars[8].Widget);
    c.RadiusTB->setToolTip(" Arc radius  ");
    c.FilledPlaneTypeRB[0] = new QRadioButton("Draw filled plane", g_bars[10].Widget);
    c.FilledPlaneTypeRB[1] = new QRadioButton("Draw \"keep out\" area in filled plane", g_bars[10].Widget);
    c.FilledPlaneTypeRB[0]->setChecked(true);
    for (QRadioButton* option : c.FilledPlaneTypeRB)
        QObject::connect(option, &QRadioButton::clicked, [] { FocusBackAfterClick(); });
}

// Old bars are released first, so calling this again replaces every bar and empties the control
// set. The count is capped at kToolbarCount. Frames start hidden and are 600 wide when there is no
// parent.
void CreateBareContextToolbars(QWidget* parent, int16_t count) {
    ReleaseContextToolbars();
    for (int16_t bar = 0; bar < count && bar < kToolbarCount; ++bar) {
        auto* widget = new QFrame(parent);
        widget->setObjectName(QString("Toolbar%1").arg(bar));
        widget->setFrameShape(QFrame::NoFrame);
        widget->setAutoFillBackground(true);
        widget->setGeometry(0, 0, parent != nullptr ? parent->width() : 600,
                            platform::ScaleY(kToolbarHeight));
        widget->hide();
        g_bars[bar].Widget = widget;
    }
}

void SetToolbarControls(const ToolbarControlSet& controls) {
    g_controls = controls;
}

// Each "&&" becomes "&": the first ampersand is kept and the second skipped, while a lone '&'
// stays. Example: " Place component body && text up " is shown as " Place component body & text up
// ".
std::string ShownToolTip(const std::string& toolTip) {
    std::string shown;
    shown.reserve(toolTip.size());
    for (size_t i = 0; i < toolTip.size(); ++i) {
        shown += toolTip[i];
        if (toolTip[i] == '&' && i + 1 < toolTip.size() && toolTip[i + 1] == '&') ++i;
    }
    return shown;
}

// The raw text is stored; the control gets the shown form.
void SetToolbarButtonToolTip(int16_t bar, const std::string& key, const std::string& toolTip) {
    ToolbarButton* button = FindButton(bar, key);
    if (button == nullptr) return;
    button->ToolTip = toolTip;
    if (button->Control != nullptr) button->Control->setToolTip(QString::fromStdString(ShownToolTip(toolTip)));
}

// Deleting a frame also deletes its child buttons and controls, so the control set is reset to
// empty pointers.
void ReleaseContextToolbars() {
    for (ToolbarBar& bar : g_bars) {
        delete bar.Widget.data();
        bar.Widget.clear();
        bar.Buttons.clear();
    }
    g_controls = ToolbarControlSet{};
}

QWidget* Toolbar(int16_t bar) {
    return IsBar(bar) ? g_bars[bar].Widget.data() : nullptr;
}

const ToolbarControlSet& ToolbarControls() {
    return g_controls;
}

const std::vector<ToolbarButton>& ToolbarButtons(int16_t bar) {
    return IsBar(bar) ? g_bars[bar].Buttons : kNoButtons;
}

// Nothing is added for a missing bar or an unknown key. A placeholder gets no widget, only its
// start width. The captured index is the slot's position after the push_back below, and it stays
// right because slots are only ever appended.
void AddToolbarButton(int16_t bar, const std::string& key) {
    const ToolbarButtonDef* def = FindToolbarButtonDef(key);
    if (!IsBar(bar) || def == nullptr) return;
    ToolbarButton button;
    button.Key = key;
    button.Image = def->Image;
    button.Style = def->Style;
    button.ToolTip = def->ToolTip;
    if (def->Style == ToolbarStyle::Placeholder) {
        button.DesignWidth = ToolbarPlaceholderStartWidth(key);
    } else {
        auto* control = new QToolButton(g_bars[bar].Widget);
        control->setObjectName(QString::fromStdString(key));
        control->setAutoRaise(true);
        control->setFocusPolicy(Qt::NoFocus);
        control->setIcon(ToolbarImage(def->Image));
        control->setIconSize(
            QSize(platform::ScalePicture(kToolbarIconSize), platform::ScalePicture(kToolbarIconSize)));
        control->setToolTip(QString::fromStdString(ShownToolTip(def->ToolTip)));
        control->setCheckable(def->Style == ToolbarStyle::ButtonGroup);
        const int index = static_cast<int>(g_bars[bar].Buttons.size());
        const bool group = def->Style == ToolbarStyle::ButtonGroup;
        QObject::connect(control, &QToolButton::clicked, [bar, index, group, key] {
            // The group buttons change their pressed state by themselves, busy or not.
            if (group) PressGroupButton(bar, index);
            ToolbarButtonClickHandler(key);
        });
        button.Control = control;
        button.Frame = control;
        button.DesignWidth = kToolbarButtonSize;
    }
    g_bars[bar].Buttons.push_back(button);
}

// Takes a slot of its own in the bar, so it counts in button indexes and ends a group run.
void AddToolbarSeparator(int16_t bar) {
    if (!IsBar(bar)) return;
    ToolbarButton button;
    button.Style = ToolbarStyle::Separator;
    auto* line = new QFrame(g_bars[bar].Widget);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    button.Frame = line;
    button.DesignWidth = kToolbarSeparatorWidth;
    g_bars[bar].Buttons.push_back(button);
}

// Every slot is enabled first, though a plain button without a command still stays off; then the
// bar is laid out. EnableToolbarButtons can narrow this later.
void FinishToolbar(int16_t bar) {
    if (!IsBar(bar)) return;
    for (ToolbarButton& button : g_bars[bar].Buttons) ApplyEnabled(button, true);
    LayoutToolbar(bar);
}

// Every bar is resized and laid out first, so the placeholder Left values read below are current.
void ArrangeToolbars(int32_t width) {
    using platform::FittedWidth;
    using platform::ScaleX;
    for (int16_t bar = 0; bar < kToolbarCount; ++bar) {
        if (!IsBar(bar)) continue;
        g_bars[bar].Widget->setGeometry(0, 0, width, platform::ScaleY(kToolbarHeight));
        LayoutToolbar(bar);
    }
    const ToolbarControlSet& c = g_controls;
    if (IsBar(2) && c.PadTypesLB != nullptr) {
        const int32_t slot = ToolbarButtonLeft(2, "PadsLB");
        const int32_t buttonWidth = FittedWidth(c.CreateNewPadBtn, 105);
        const int32_t gap = ScaleX(16);
        // As wide as the bar allows up to the design's width, or wider where the pads' names need it.
        const int32_t widest = c.PadTypesLB != nullptr ? std::max(ScaleX(400), c.PadTypesLB->sizeHint().width()) : ScaleX(400);
        // The pad list fills what the bar leaves beside the button, at least 200 scaled and at
        // most the wider of 400 and the list's own size hint. Example at scale 1: width 1000, slot
        // 300, button 105 gives 1000 - 300 - 16 - 105 - 10 = 569, capped to 400; the button then
        // goes at 716.
        const int32_t w = std::min(std::max(width - slot - gap - buttonWidth - ScaleX(10), ScaleX(200)), widest);
        PlaceControl(c.PadTypesLB, slot, 2, w, 20);
        PlaceControl(c.CreateNewPadBtn, slot + w + gap, 2, buttonWidth, 26);
    }
    if (IsBar(4) && c.TraceTypesLB != nullptr) {
        const int32_t slot = ToolbarButtonLeft(4, "TracesLB");
        const int32_t listWidth = FittedWidth(c.TraceTypesLB, 100);
        PlaceControl(c.TraceTypesLB, slot, 2, listWidth, 20);
        // The trace slot grows until the four net buttons after it end 22 before the bar's right
        // edge. It never becomes narrower than 108, or narrower than the list plus 8.
        SetToolbarButtonWidth(4, "TracesLB",
                              std::max(width - 4 * ToolbarButtonWidth(4, "NetlistFirst") - ScaleX(22) - slot,
                                       std::max(ScaleX(108), listWidth + ScaleX(8))));
    }
    if (IsBar(3)) {
        const int32_t slot = ToolbarButtonLeft(3, "CompsLB");
        // Between 40 and 450 wide, limited by the room left in the bar.
        PlaceControl(c.CompTypesLB, slot, 2,
                     std::min(std::max(width - slot - ScaleX(10), ScaleX(40)), ScaleX(450)), 20);
    }
    if (IsBar(6)) {
        const int32_t slot = ToolbarButtonLeft(6, "TextHeightLB");
        const int32_t listWidth = FittedWidth(c.TextHeightLB, 72);
        const int32_t boxLeft = slot + listWidth + ScaleX(8);
        PlaceControl(c.TextHeightLB, slot, 2, listWidth, 20);
        // The text box takes the rest of the bar less 10, and is never narrower than 40.
        PlaceControl(c.TextTB, boxLeft, 2, std::max(width - boxLeft - ScaleX(10), ScaleX(40)), 20);
    }
    if (IsBar(8) && c.LineWidthLB != nullptr) {
        const int32_t slot = ToolbarButtonLeft(8, "LineWidthLB");
        const int32_t labelWidth = FittedWidth(c.RadiusTxtTB, 40);
        const int32_t boxWidth = FittedWidth(c.RadiusTB, 40);
        // From the slot onward: the label (set 3 design units lower), then the radius box, then
        // the width list after a gap of 9.
        PlaceControl(c.RadiusTxtTB, slot, 5, labelWidth, 20);
        PlaceControl(c.RadiusTB, slot + labelWidth, 2, boxWidth, 20);
        PlaceControl(c.LineWidthLB, slot + labelWidth + boxWidth + ScaleX(9), 2,
                     FittedWidth(c.LineWidthLB, 87), 20);
    }
    if (IsBar(9) && FindButton(9, "SpacerBeforeNetButtons") != nullptr) {
        const int32_t slot = ToolbarButtonLeft(9, "SpacerBeforeNetButtons");
        // The same rule as the trace slot, which keeps the net bar's four buttons at its right
        // end.
        SetToolbarButtonWidth(9, "SpacerBeforeNetButtons",
                              std::max(width - 4 * ToolbarButtonWidth(9, "NetlistFirst") - ScaleX(22) - slot,
                                       platform::ScalePicture(8)));
    }
    if (IsBar(10) && c.FilledPlaneTypeRB[0] != nullptr) {
        // The two options follow the bar's buttons, one after the other.
        const int32_t first = ButtonsEnd(10) + ScaleX(7);
        const int32_t firstWidth = FittedWidth(c.FilledPlaneTypeRB[0], 110);
        PlaceControl(c.FilledPlaneTypeRB[0], first, 8, firstWidth, 16);
        PlaceControl(c.FilledPlaneTypeRB[1], first + firstWidth + ScaleX(3), 8,
                     FittedWidth(c.FilledPlaneTypeRB[1], 208), 16);
    }
}

// Ignored while the editor is not idle. An unlisted key or a null command does nothing.
void ToolbarButtonClickHandler(const std::string& key) {
    if (Editor().UIIdle == 0) return;
    for (const CommandRow& row : g_commands) {
        if (key == row.Key) {
            if (row.Command != nullptr) row.Command();
            return;
        }
    }
}

// An unknown key changes no row. Every bar's button with the key is re-enabled, then the current
// bar's layer and net rules are applied again, so a new command does not override them.
void SetToolbarCommand(const std::string& key, void (*command)()) {
    for (CommandRow& row : g_commands)
        if (key == row.Key) row.Command = command;
    for (int16_t bar = 0; bar < kToolbarCount; ++bar)
        if (ToolbarButton* button = FindButton(bar, key)) ApplyEnabled(*button, true);
    EnableToolbarButtons();
}

bool HasToolbarCommand(const std::string& key) {
    for (const CommandRow& row : g_commands)
        if (key == row.Key) return row.Command != nullptr;
    return false;
}

// Lists the plain-button keys that still have no command, in table order.
std::vector<std::string> ToolbarKeysWithoutCommand() {
    std::vector<std::string> keys;
    for (const CommandRow& row : g_commands)
        if (row.Command == nullptr) keys.push_back(row.Key);
    return keys;
}

// Only the bar now shown is updated.
void EnableToolbarButtons() {
    const int16_t bar = Editor().CurrentToolbar;
    if (!IsBar(bar)) return;
    const LayerDisplayFlags& flags = LayerDisplay();
    if (bar == 1) {
        // Moving to a layer is allowed only when no mask or inner-plane layer is shown.
        const bool normalView =
            flags.TopMask == 0 && flags.BottomMask == 0 && flags.InnerPower == 0 && flags.InnerGround == 0;
        SetToolbarButtonEnabled(1, "MoveToTopLayer", normalView);
        SetToolbarButtonEnabled(1, "MoveToBottomLayer", normalView);
    }
    if (bar == 4 || bar == 5 || bar == 6 || bar == 7 || bar == 8 || bar == 10) {
        SetToolbarButtonEnabled(bar, "TopLayer", flags.Top != 0);
        SetToolbarButtonEnabled(bar, "BottomLayer", flags.Bottom != 0);
        // Silkscreen is never enabled on the trace corner and filled plane bars.
        SetToolbarButtonEnabled(bar, "SilkscreenLayer", flags.Silkscreen != 0 && bar != 7 && bar != 10);
        // A pressed button that has just become disabled is released, which can leave its run with
        // nothing pressed.
        for (const char* key : {"TopLayer", "BottomLayer", "SilkscreenLayer"})
            if (IsToolbarButtonPressed(bar, key) && !IsToolbarButtonEnabled(bar, key))
                SetToolbarButtonPressed(bar, key, false);
    }
    if (bar == 4 || bar == 9) {
        // The net buttons need a non-empty link path on the board.
        const bool linked = !Board().LinkPath.empty();
        for (const char* key : {"NetlistFirst", "NetlistPrev", "NetlistNext", "NetlistLast"})
            SetToolbarButtonEnabled(bar, key, linked);
    }
}

// The captions change length, so the bars are rearranged afterwards to fit the controls to the new
// text.
void SetFilledPlaneTypeCaptions(int16_t bar) {
    if (bar != 10 || g_controls.FilledPlaneTypeRB[0] == nullptr) return;
    const LayerDisplayFlags& flags = LayerDisplay();
    if (flags.InnerPower != 0 || flags.InnerGround != 0) {
        g_controls.FilledPlaneTypeRB[0]->setText("Draw split plane");
        g_controls.FilledPlaneTypeRB[1]->setText("Draw \"keep out\" area in inner plane");
    } else {
        g_controls.FilledPlaneTypeRB[0]->setText("Draw filled plane");
        g_controls.FilledPlaneTypeRB[1]->setText("Draw \"keep out\" area in filled plane");
    }
    RearrangeToolbars();
}

bool IsToolbarButtonPressed(int16_t bar, const std::string& key) {
    const ToolbarButton* button = FindButton(bar, key);
    return button != nullptr && button->Control != nullptr && button->Control->isChecked();
}

// Pressing a group button releases the rest of its run. Releasing only unchecks that one button.
// Non-checkable plain buttons are left alone.
void SetToolbarButtonPressed(int16_t bar, const std::string& key, bool pressed) {
    const int index = FindIndex(bar, key);
    if (index < 0) return;
    ToolbarButton& button = g_bars[bar].Buttons[index];
    if (button.Control == nullptr || !button.Control->isCheckable()) return;
    if (pressed && button.Style == ToolbarStyle::ButtonGroup)
        PressGroupButton(bar, index);
    else
        button.Control->setChecked(pressed);
}

bool IsToolbarButtonEnabled(int16_t bar, const std::string& key) {
    const ToolbarButton* button = FindButton(bar, key);
    return button != nullptr && button->Control != nullptr && button->Control->isEnabled();
}

void SetToolbarButtonEnabled(int16_t bar, const std::string& key, bool enabled) {
    if (ToolbarButton* button = FindButton(bar, key)) ApplyEnabled(*button, enabled);
}

bool IsToolbarButtonVisible(int16_t bar, const std::string& key) {
    const ToolbarButton* button = FindButton(bar, key);
    return button != nullptr && button->Visible;
}

// The bar is laid out again, so the slots after this one move.
void SetToolbarButtonVisible(int16_t bar, const std::string& key, bool visible) {
    if (ToolbarButton* button = FindButton(bar, key)) {
        button->Visible = visible;
        LayoutToolbar(bar);
    }
}

int32_t ToolbarButtonLeft(int16_t bar, const std::string& key) {
    const ToolbarButton* button = FindButton(bar, key);
    return button != nullptr ? button->Left : 0;
}

int32_t ToolbarButtonWidth(int16_t bar, const std::string& key) {
    const ToolbarButton* button = FindButton(bar, key);
    return button != nullptr ? button->Width : 0;
}

// Only placeholders accept a width. It is taken in pixels with negatives clamped to 0, and
// DesignWidth is zeroed so LayoutToolbar keeps it.
void SetToolbarButtonWidth(int16_t bar, const std::string& key, int32_t width) {
    ToolbarButton* button = FindButton(bar, key);
    if (button == nullptr || button->Style != ToolbarStyle::Placeholder) return;
    button->Width = std::max(width, 0);
    button->DesignWidth = 0;
    LayoutToolbar(bar);
}

void AddTextHeightListEntry(QComboBox* list, double inches, int16_t units) {
    // Round half to even from inches to mils; for example 0.038 gives 38, stored as the item's
    // data.
    const int32_t mils = RoundHalfEven(inches * 1000);
    list->addItem(QString::fromStdString(" " + FormatLengthWithUnits(mils, units)), mils);
}

// The height is in mils. findData gives -1 when no entry matches, and then no row is selected.
void FillTextHeightList(QComboBox* list, int16_t units, int32_t height) {
    static const double kHeights[] = {0.038, 0.04, 0.045, 0.05, 0.06,  0.07, 0.08, 0.09, 0.1, 0.11,
                                      0.125, 0.15, 0.175, 0.2,  0.225, 0.25, 0.3,  0.35, 0.4, 0.5};
    if (list == nullptr) return;
    list->clear();
    for (double inches : kHeights) AddTextHeightListEntry(list, inches, units);
    list->setCurrentIndex(list->findData(height));
    if (list == g_controls.TextHeightLB) RearrangeToolbars();
}

// One row per trace type. If several rows share the width, the last of them ends up selected.
void FillLineWidthList(QComboBox* list, int16_t units, int32_t width) {
    if (list == nullptr) return;
    list->clear();
    int selected = -1;
    for (int32_t row : TraceTypesLB().ItemData) {
        const int32_t w = TraceWidthAt(row).Width;
        list->addItem(QString::fromStdString(" " + FormatLengthWithUnits(w, units) + " line"), w);
        if (w == width) selected = list->count() - 1;
    }
    // A list takes its first entry as it fills; only a matching width may stay selected.
    list->setCurrentIndex(selected);
    if (list == g_controls.LineWidthLB) RearrangeToolbars();
}

void ShowTraceTypesList() {
    QComboBox* list = g_controls.TraceTypesLB;
    if (list == nullptr) return;
    const TraceWidthList& model = TraceTypesLB();
    // Signals are blocked, so clearing and refilling the list do not write ListIndex back through
    // the handler set up in CreateContextToolbars.
    const QSignalBlocker blocker(list);
    list->clear();
    // Items and ItemData are paired only up to the shorter of the two.
    for (size_t i = 0; i < model.Items.size() && i < model.ItemData.size(); ++i)
        list->addItem(QString::fromStdString(model.Items[i]), model.ItemData[i]);
    list->setCurrentIndex(model.ListIndex < list->count() ? model.ListIndex : -1);
    RearrangeToolbars();
}
