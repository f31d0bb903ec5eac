// The drawing window's one gesture state and the dispatchers that hand its mouse, key, double-click
// and wheel events to the handlers of the current tool. The tools' modules install their handler
// families here at start-up; a tool whose handlers are not installed cannot be selected and gets no
// events. The dispatchers are called by the drawing window widget; the tools change the state.
#pragma once

#include <array>
#include <cstdint>

#include "layout_document/item_plane.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// GestureState values (InteractionStateValue); 1 is idle, the others are the tools' gestures.
namespace GestureValue {
constexpr int16_t Idle = 1;
constexpr int16_t SelectPressedOnItem = 11;
constexpr int16_t SelectMoving = 12;
constexpr int16_t SelectPressedOnEmpty = 13;
constexpr int16_t SelectRubberBand = 14;
constexpr int16_t SelectRightHeld = 15;
constexpr int16_t SelectRectSide = 16;
constexpr int16_t SelectLineEnd = 17;
constexpr int16_t ZoomPressed = 21;
constexpr int16_t ZoomBand = 22;
constexpr int16_t ZoomRightHeld = 23;
constexpr int16_t PlaceDragging = 31;
constexpr int16_t PlaceRightHeld = 32;
constexpr int16_t TraceRouting = 41;
constexpr int16_t TraceRightHeld = 42;
constexpr int16_t LineDrawing = 45;
constexpr int16_t LineRightHeld = 46;
constexpr int16_t PlaneDrawing = 50;
constexpr int16_t PlaneRightHeld = 51;
constexpr int16_t LabelPressed = 61;
constexpr int16_t LabelDragging = 62;
constexpr int16_t VertexPressed = 65;
constexpr int16_t EdgeHandlePressed = 66;
constexpr int16_t VertexDragging = 67;
constexpr int16_t InfoRightHeld = 71;
constexpr int16_t OriginDragging = 81;
constexpr int16_t OriginRightHeld = 82;
}  // namespace GestureValue

// Buttons and shift bits of the mouse events.
namespace MouseButton {
constexpr int16_t Left = 1;
constexpr int16_t Right = 2;
constexpr int16_t Middle = 4;
}  // namespace MouseButton
namespace ShiftKey {
constexpr int16_t Shift = 1;
constexpr int16_t Ctrl = 2;
}  // namespace ShiftKey

// Key codes of keys that type nothing, made by the drawing window's key-down event.
namespace KeyCode {
constexpr int16_t Backspace = 8;
constexpr int16_t Enter = 13;
constexpr int16_t Esc = 27;
constexpr int16_t Left = 129;
constexpr int16_t Right = 130;
constexpr int16_t Up = 131;
constexpr int16_t Down = 132;
constexpr int16_t ShiftLeft = 133;
constexpr int16_t ShiftRight = 134;
constexpr int16_t ShiftUp = 135;
constexpr int16_t ShiftDown = 136;
constexpr int16_t Delete = 137;
}  // namespace KeyCode

// One step of a trace run: the point (mils), the trace committed from it, its start and end corners.
struct TracePoint {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t SegmentEntry = 0;
    int32_t StartCornerEntry = 0;
    int32_t EndCornerEntry = 0;
};

// One step of a polyline: the point (mils) and the line committed from it.
struct LinePoint {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t LineEntry = 0;
};

constexpr int32_t kMaxRunPoints = 40;

struct ViewInteractionState {
    int16_t GestureState = GestureValue::Idle;
    Point PlacePoint;         // mils
    int32_t PopupEntry = -1;  // entry under the last popup click, -1 none
    Point Anchor;             // canvas pixels
    int16_t AddToSelection = kFalse;
    gdi::HDC BackgroundDC;  // the drag background buffer; none between gestures
    gdi::HBITMAP BackgroundBitmap;
    Rect DragOutline;    // window pixels; empty = none
    Rect SelectionRect;  // canvas pixels
    int16_t SingleItemDrag = kFalse;
    Point LastMousePoint;  // window pixels
    int16_t LastShift = 0;
    int16_t LastButtons = 0;
    double NextAutoScrollTime = 0;  // seconds of the monotonic clock
    int16_t TempItemKind = 0;
    int32_t TempRecord = 0;
    int16_t DisconnectMode = kFalse;
    // The trace (wire) a disconnect took off: a copy kept as a record of the program's trace table
    // that no entry names (put back through the AddTraceToLayout role), 0 when none; and its two ends.
    int32_t DisconnectedRecord = 0;
    int32_t DisconnectedEnd1 = 0;
    int32_t DisconnectedEnd2 = 0;
    int16_t SavedTraceType = 0;
    int16_t HandleIndex = 0;
    int32_t GrabbedEntry = 0;
    PlaneRecord WorkingPlane;
    int16_t GrabbedVertex = 0;
    int32_t LabelGroupEntry = 0;
    Point SavedOrigin;  // mils
    int16_t Panning = kFalse;
    Point PanGrabPoint;                                       // mils
    std::array<TracePoint, kMaxRunPoints + 1> TracePoints{};  // elements 1 to 40
    int32_t TracePointCount = 0;
    std::array<LinePoint, kMaxRunPoints + 1> LinePoints{};  // elements 1 to 40
    int32_t LinePointCount = 0;
};

ViewInteractionState& Gesture();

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

// The trace tool's layer: 25 while the bottom mask view is shown, else 5 for the top mask view, else
// the tool bar's layer.
int16_t GetDrawingLayer();

// Runs the move dispatcher again for the last mouse point, shift and buttons, as the platform's
// mouse-move message would deliver them (each coordinate a signed 16-bit value).
void ResendLastMouseMove();
