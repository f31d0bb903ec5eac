// The flags of the running program that the shell sets and the drawing window tests: the current and
// previous tool, the context tool bar shown, whether the main form has loaded and whether user input is
// taken. The shell's start-up, tool selection and interface gating change them; the painting-suppressed
// flag is kept with the view transform (View().PaintingSuppressed), where RedrawView reads it.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

// The tools of the side tool bar (0 to 13) and the set-origin mode.
namespace ToolType {
constexpr int16_t Select = 0;
constexpr int16_t Zoom = 1;
constexpr int16_t Pad = 2;
constexpr int16_t Component = 3;
constexpr int16_t Trace = 4;
constexpr int16_t Corner = 5;
constexpr int16_t Disconnect = 6;
constexpr int16_t Text = 7;
constexpr int16_t Rectangle = 8;
constexpr int16_t FilledPlane = 9;
constexpr int16_t Arc = 10;
constexpr int16_t EdgeMarker = 11;
constexpr int16_t PadInfo = 12;
constexpr int16_t HighlightNets = 13;
constexpr int16_t SetOrigin = 100;
}  // namespace ToolType

struct EditorState {
    int16_t CurrentTool = ToolType::Select;
    int16_t PreviousTool = ToolType::Select;
    int16_t CurrentToolbar = 0;  // 0 to 10
    int16_t FormReady = kFalse;
    int16_t UIIdle = kTrue;  // while clear, drawing-window input, tool bar buttons and closing are refused
    int16_t FilesMigrated = kFalse;
};

EditorState& Editor();
// The start values of a run (tests, start-up).
void ResetEditorState();

// What the drawing window asks of the program shell. The shell installs its procedures at start-up;
// a procedure left null is reported with each helper below.
struct ShellServices {
    // Presses the tool's side tool bar button, clears the info line, shows the tool's context tool bar
    // and sets its cursor.
    void (*SideToolbarHandler)(int16_t tool) = nullptr;
    // The drawing window's cursor for a tool.
    void (*SetMouseCursorIcon)(int16_t tool) = nullptr;
    // The layer button pressed on the current context tool bar: 10, 20, 2, or -2 for none.
    int16_t (*GetToolbarLayer)() = nullptr;
    // Writes "SnapToGrid" and "SnapSpacing" to the settings store.
    void (*SaveSnapSettings)() = nullptr;
    // Repaints side tool bar check box n (5 is the snap box).
    void (*PaintSideToolbarCheckBox)(int16_t box) = nullptr;
};

const ShellServices& Shell();
void SetShellServices(const ShellServices& services);

// Without a shell: the tool becomes current and the info line is emptied (there is no tool bar to
// press and no cursor to set).
void CallSideToolbarHandler(int16_t tool);
// Without a shell: nothing.
void CallSetMouseCursorIcon(int16_t tool);
// Without a shell no layer button exists, so none is pressed: -2.
int16_t CallGetToolbarLayer();
// Without a shell: nothing is written.
void CallSaveSnapSettings();
void CallPaintSideToolbarCheckBox(int16_t box);
