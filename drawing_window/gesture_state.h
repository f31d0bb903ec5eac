// The drawing window's one gesture state: what the current tool's gesture holds between events (the
// gesture's step, the points of a run, the drag's background and outline), the last mouse event, and
// the codes of buttons, shift bits and keys the events carry. The dispatcher records each event here;
// the tools and the drag services read and change it.
#pragma once

#include <array>
#include <cstdint>

#include "layout_document/item_plane.h"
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

// The start values of the gesture state (idle, no popup entry, no panning).
void ResetGestureState();
// Records the last mouse event, which ResendLastMouseMove sends again.
void RecordLastMouseEvent(int16_t buttons, int16_t shift, Point point);
// Runs the move dispatcher again for the last mouse point, shift and buttons, as the platform's
// mouse-move message would deliver them (each coordinate a signed 16-bit value).
void ResendLastMouseMove();
