// The flags of the running program that the shell sets and the drawing window tests: the current and
// previous tool, the context tool bar shown, whether the main form has loaded and whether user input is
// taken. The shell's start-up, tool selection and interface gating change them; the painting-suppressed
// flag is kept with the view transform (View().PaintingSuppressed), where RedrawView reads it.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
// What the drawing window asks of the program shell (tool bars, pointers, snap settings) goes through
// the program roles.
#include "layout_document/program_roles.h"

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
