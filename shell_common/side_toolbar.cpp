/*
 * Builds the side column of checkable tool buttons from kTools and keeps module-wide state: the
 * buttons, per-tool enable flags from the view, the drawing window, and the current cursor image.
 * A click ends any open gesture and calls SideToolbarHandler. That handler presses only that
 * button, clears the info line, shows the tool's context toolbar and sets the view's cursor.
 * SetSpecialViewWndMode enters set-origin mode, releasing every button and remembering the tool it
 * left; RestorePreviousTool and EndSpecialViewWndMode go back to that tool. CreateSideToolbar
 * resets the enable flags to true, so SetSideToolbarToolsEnabled must follow it.
 */
#include "shell_common/side_toolbar.h"

#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view_events.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/toolbar_choices.h"
#include "platform/form_scale.h"
#include "platform/message_box.h"

namespace {

// Toolbar is the index passed to ShowToolbarForTool. Cursor is 0 for the arrow, otherwise a
// 1-based index into kCursors.
struct SideTool {
    const char* ToolTip;
    int16_t Toolbar;
    int16_t Cursor;  // 0 the standard arrow, else an image of CursorsImageList
    const char* Picture;
};

// The array index is the tool number. For example, tool 4 (trace) shows toolbar 4 and cursor image
// 4, which is kCursors[3], "cursor_place".
const SideTool kTools[kSideToolbarButtonCount] = {
    {" Select items ", 1, 0, "tool_select"},
    {" Zoom into selected area ", 0, 1, "tool_zoom"},
    {" Place a pad (through hole or surface mount)", 2, 4, "tool_pad"},
    {" Place a component ", 3, 4, "tool_component"},
    {" Place a trace ", 4, 4, "tool_trace"},
    {" Insert a corner in a trace ", 7, 4, "tool_corner"},
    {" Disconnect a trace ", 0, 2, "tool_disconnect"},
    {" Place text ", 6, 4, "tool_text"},
    {" Place a rectangle ", 5, 4, "tool_rectangle"},
    {" Place a filled plane ", 10, 4, "tool_plane"},
    {" Place a circle or arc  ", 8, 4, "tool_arc"},
    {" Insert corner in board perimeter ", 0, 4, "tool_edge"},
    {" Pad infomation ", 0, 3, "tool_pad_info"},
    {" Highlight net connections ", 9, 5, "tool_net"},
};

// The pictures of CursorsImageList with their hot spots (32 by 32 pixels).
struct CursorPicture {
    const char* Picture;
    int HotX;
    int HotY;
};
// The order fixes the image numbers: image 1 is "cursor_zoom" and image 6 is "cursor_pan".
const CursorPicture kCursors[kCursorImageCount] = {
    {"cursor_zoom", 12, 12},  {"cursor_disconnect", 16, 16}, {"cursor_pad_info", 16, 16},
    {"cursor_place", 16, 16}, {"cursor_net", 16, 16},        {"cursor_pan", 16, 16},
};

// QPointer reads as null once a button is deleted with its parent, and the null checks rely on
// that.
std::array<QPointer<QToolButton>, kSideToolbarButtonCount> g_buttons;
std::array<bool, kSideToolbarButtonCount> g_allowedByView;
QPointer<QWidget> g_viewWnd;
int16_t g_cursorImage = 0;

// A tool's button is enabled only when both the view allows it and IsToolSelectable accepts it.
void ApplyButtonEnabled(int16_t tool) {
    if (g_buttons[tool].isNull()) return;
    // A tool the drawing window has no handlers for cannot work, so its button never enables.
    g_buttons[tool]->setEnabled(g_allowedByView[tool] && IsToolSelectable(tool));
}

// Presses one button, or none for -1; the others release as option buttons do.
void PressSideButton(int16_t tool) {
    // Passing -1 matches no index, so every button is released.
    for (int16_t i = 0; i < kSideToolbarButtonCount; ++i)
        if (!g_buttons[i].isNull()) g_buttons[i]->setChecked(i == tool);
}

}  // namespace

void CreateSideToolbar(QWidget* parent) {
    // Releasing first means a second call does not leave the old buttons behind.
    ReleaseSideToolbar();
    g_allowedByView.fill(true);
    for (int16_t tool = 0; tool < kSideToolbarButtonCount; ++tool) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString("SideToolbarRB%1").arg(tool));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // The drawing window keeps the keyboard focus; a side button never takes it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString::fromUtf8(kTools[tool].ToolTip));
        button->setIcon(ShellIcon(kTools[tool].Picture, ""));
        const int32_t icon = platform::ScalePicture(24);
        button->setIconSize(QSize(icon, icon));
        // Buttons stack downward, so tool n sits at y = 2 + kSideToolbarButtonSize * n.
        button->setGeometry(2, 2 + kSideToolbarButtonSize * tool, kSideToolbarButtonSize,
                            kSideToolbarButtonSize);
        QObject::connect(button, &QToolButton::clicked, [tool] {
            // The open gesture ends before the tool changes, so it does not carry over into the
            // new tool.
            EndOpenGesture();
            SideToolbarHandler(tool);
        });
        g_buttons[tool] = button;
        ApplyButtonEnabled(tool);
    }
    // Only the Select button's state is set here; no toolbar or cursor change follows until
    // SideToolbarHandler runs.
    g_buttons[0]->setChecked(true);
}

void ReleaseSideToolbar() {
    for (QPointer<QToolButton>& button : g_buttons) {
        // Deleting a null pointer does nothing, so buttons already destroyed with their parent are
        // skipped.
        delete button.data();
        button.clear();
    }
    g_cursorImage = 0;
}

// An index out of range gives nullptr, as does a button that was never created or has been
// released.
QAbstractButton* SideToolbarRB(int16_t index) {
    if (index < 0 || index >= kSideToolbarButtonCount) return nullptr;
    return g_buttons[index].data();
}

void SetSideToolbarViewWindow(QWidget* viewWnd) {
    g_viewWnd = viewWnd;
}

QWidget* SideToolbarViewWindow() {
    return g_viewWnd.data();
}

void GiveFocusToViewWindow() {
    if (!g_viewWnd.isNull()) g_viewWnd->setFocus(Qt::OtherFocusReason);
}

int16_t ToolbarOfTool(int16_t tool) {
    if (tool < 0 || tool >= kSideToolbarButtonCount) return -1;
    return kTools[tool].Toolbar;
}

int16_t CursorImageOfTool(int16_t tool) {
    // SetOrigin lies outside the button range but has its own cursor image, 4 ("cursor_place").
    if (tool == ToolType::SetOrigin) return 4;
    if (tool < 0 || tool >= kSideToolbarButtonCount) return -1;
    return kTools[tool].Cursor;
}

// An unknown tool presses no button and reports an error. SetMouseCursorIcon then reports a second
// error, except for SetOrigin, which has a cursor.
void SideToolbarHandler(int16_t tool) {
    const bool known = tool >= 0 && tool < kSideToolbarButtonCount;
    if (known) PressSideButton(tool);
    SetInfoLine("");
    if (!known)
        platform::ShowInternalError("Undefined tool type in SideToolbarHandler().");
    else
        ShowToolbarForTool(kTools[tool].Toolbar, tool);
    SetMouseCursorIcon(tool);
}

void SetMouseCursorIcon(int16_t tool) {
    const int16_t image = CursorImageOfTool(tool);
    if (image < 0) {
        platform::ShowInternalError("Undefined tool type in SetMouseCursorIcon().");
        return;
    }
    // The image is stored even without a view window, so CurrentCursorImage still reports it.
    g_cursorImage = image;
    if (g_viewWnd.isNull()) return;
    if (image == 0)
        g_viewWnd->unsetCursor();
    else
        g_viewWnd->setCursor(CursorImage(image));
}

void SetSpecialViewWndMode(int16_t mode) {
    EditorState& editor = Editor();
    // Only a tool with a button is remembered. Entering the mode twice therefore does not store
    // SetOrigin as the tool to return to.
    if (editor.CurrentTool >= 0 && editor.CurrentTool < kSideToolbarButtonCount)
        editor.PreviousTool = editor.CurrentTool;
    // Buttons are released before the mode check, so even an undefined mode leaves none pressed.
    PressSideButton(-1);
    SetInfoLine("");
    if (mode != ToolType::SetOrigin) {
        platform::ShowInternalError("Undefined mode in SetSpecialViewWndMode().");
        return;
    }
    ShowToolbarForTool(0, ToolType::SetOrigin);
    SetMouseCursorIcon(ToolType::SetOrigin);
}

void RestorePreviousTool() {
    CallSideToolbarHandler(Editor().PreviousTool);
}

void EndSpecialViewWndMode() {
    // A CurrentTool past the buttons means a special mode is active; an ordinary tool is left as
    // it is.
    if (Editor().CurrentTool >= kSideToolbarButtonCount) RestorePreviousTool();
}

int16_t CurrentCursorImage() {
    return g_cursorImage;
}

QCursor CursorImage(int16_t image) {
    // Images are 1-based, so 0 and any value out of range give the standard arrow.
    if (image < 1 || image > kCursorImageCount) return QCursor(Qt::ArrowCursor);
    const CursorPicture& picture = kCursors[image - 1];
    return QCursor(QPixmap::fromImage(RenderShellPicture(picture.Picture, 32, 32)), picture.HotX,
                   picture.HotY);
}

// The flags are kept and applied to every existing button. A later CreateSideToolbar resets them
// to true.
void SetSideToolbarToolsEnabled(const std::array<bool, kSideToolbarButtonCount>& enabled) {
    g_allowedByView = enabled;
    for (int16_t tool = 0; tool < kSideToolbarButtonCount; ++tool) ApplyButtonEnabled(tool);
}
