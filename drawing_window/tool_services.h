// What the editing tools of the drawing window ask of the program shell beyond the tool selection of
// editor_state.h: the trace and plane choices of the context tool bars, the net highlight, the return
// from the set-origin mode, the item property dialogs and the mouse capture between the clicks of a
// run. The shell installs its procedures at start-up; a procedure left null is reported with each
// helper below, and nothing pretends to have done the work.
#pragma once

#include <cstdint>

// The property dialogs a double click with the select tool opens.
enum class PropertiesDialog { Group, BoardEdge, Pad, Corner, Trace, Text, Rect, Line, Arc };

struct ToolShellServices {
    // Presses the layer button (10, 20 or 2) on the current context tool bar.
    void (*SetToolbarLayer)(int16_t layer) = nullptr;
    // The trace width row chosen in the trace list (0 none) and selecting a row there.
    int16_t (*GetSelectedTraceType)() = nullptr;
    void (*SelectTraceTypeInList)(int16_t row) = nullptr;
    // 1 filled plane, 2 keep-out; 3 and 4 instead while an inner layer is shown.
    int16_t (*GetToolbarFilledPlaneType)() = nullptr;
    // Highlights the net of the pad entry (0: clears the highlight) and describes it on the info line.
    void (*UpdateSelectedNet)(int32_t entry) = nullptr;
    void (*ClearNetHighlight)() = nullptr;
    // Makes the tool in use before the set-origin mode current again.
    void (*RestorePreviousTool)() = nullptr;
    // Opens the item's property dialog and applies it with an undo step.
    void (*EditProperties)(PropertiesDialog dialog, int32_t entry) = nullptr;
};

const ToolShellServices& ToolShell();
void SetToolShellServices(const ToolShellServices& services);

// Without a shell there is no layer button: nothing.
void CallSetToolbarLayer(int16_t layer);
// Without a shell: the row selected in the document's trace width list (TraceTypesLB), 0 when none.
int16_t CallGetSelectedTraceType();
// Without a shell: the document's trace width list selects the row.
void CallSelectTraceTypeInList(int16_t row);
// Without a shell: 1 (filled plane).
int16_t CallGetToolbarFilledPlaneType();
// Without a shell: the info line is emptied; no net is highlighted.
void CallUpdateSelectedNet(int32_t entry);
// Without a shell: nothing.
void CallClearNetHighlight();
// Without a shell: the previous tool of EditorState becomes current through the tool selection.
void CallRestorePreviousTool();
// Without a shell: no dialog exists, nothing opens.
void CallEditProperties(PropertiesDialog dialog, int32_t entry);
// The drawing window's widget installs this: it keeps (true) or lets go of (false) the mouse, so that
// moves outside the window keep arriving between the clicks of a run. None installed: nothing.
void SetMouseCaptureHandler(void (*handler)(int16_t capture));
void CallCaptureMouse(int16_t capture);
