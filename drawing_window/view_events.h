// The dispatchers that hand the drawing window's mouse, key, double-click and wheel events to the
// handlers of the current tool (the gesture they work on is in gesture_state.h). The tools' modules install their handler
// families here at start-up; a tool whose handlers are not installed cannot be selected and gets no
// events. The dispatchers are called by the drawing window widget; the tools change the state.
#pragma once

#include <array>
#include <cstdint>

#include "drawing_window/gesture_state.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_types.h"
#include "platform/gdi.h"



// The handler families the dispatchers route to. toolArgument carries what the routing adds to the
// call: the item kind for the place-item family, the disconnect flag (kTrue / kFalse) for the trace
// family, the drawing layer for the line family; 0 for the others.
enum class ToolFamily {
    Select,
    Zoom,
    PlaceItem,
    PlaceComponent,
    Trace,
    Line,
    FilledPlane,
    PadInfo,
    HighlightNet,
    SetOrigin,
    Count
};

struct ToolEventHandlers {
    void (*MouseDown)(int16_t buttons, int16_t shift, Point point, int16_t toolArgument) = nullptr;
    void (*MouseMoving)(int16_t buttons, int16_t shift, Point point, int16_t toolArgument) = nullptr;
    void (*MouseUp)(int16_t buttons, int16_t shift, Point point, int16_t toolArgument) = nullptr;
    void (*KeyPress)(int16_t keyCode, int16_t toolArgument) = nullptr;
    void (*ScrollWheel)(int16_t notches) = nullptr;
};

// A tool module installs its family (start-up, tests); an empty set removes it.
void InstallToolHandlers(ToolFamily family, const ToolEventHandlers& handlers);
void RemoveAllToolHandlers();
// What ends the open gesture before another tool takes the presses (SelectTool): the editing tools
// install theirs with their families; without one nothing is ended.
void InstallGestureEnder(void (*end)());
// True when the tool's handlers are installed (the trace tool needs the trace and the line family).
bool IsToolSelectable(int16_t tool);
// Makes a selectable tool current through the shell's tool selection, after ending the gesture that is
// open (EndOpenGesture); other tools are refused.
void SelectTool(int16_t tool);

// The start values of the gesture state.
void InitViewEventHandlers();

// The dispatchers. Each drops its event unless the UI-idle flag is set. Points are window pixels.
void ViewWndMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void ViewWndMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void ViewWndMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void ViewWndKeyPressHandler(int16_t keyCode);
void ViewWndDblClickHandler(Point point);
void ViewWndScrollWheelHandler(int16_t buttons, int16_t shift, Point point, int16_t notches);

// Right-click popup: selects the select tool, then the item under the click, and shows the menu.
void PopupMenuMouseDownHandler(int16_t buttons, int16_t shift, Point point);
// The keys of an idle drawing window: tool letters, snap, arrow scrolling and the zoom keys.
void ViewWndShortcutKeyHandler(int16_t keyCode);
// The trace tool's layer: 25 while the bottom mask view is shown, else 5 for the top mask view, else
// the tool bar's layer.
int16_t GetDrawingLayer();


