// Small steps every editing tool of the drawing window shares: the point conversions of a mouse event,
// the press threshold, the layers the hit tests look at, the end of a gesture and the layer message.
#pragma once

#include <cstdint>
#include <functional>

#include "layout_document/hit_testing.h"
#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// The window point as canvas pixels, in mils (nearest, halves to even) and snapped when snapping is on.
Point CanvasPointOf(Point window);
Point MilsPointOf(Point window);
Point SnappedPointOf(Point window);
// A canvas rectangle in window pixels.
Rect CanvasToWindowRect(const Rect& canvas);
// The seconds of the clock that paces auto-scroll.
double NowSeconds();
// The pointer has left the anchor by 5 canvas pixels along x or y.
bool PassedPressThreshold(Point window);
// The next point of a run (mils) lies 5 canvas pixels or more from the current one along x or y.
bool IsRunStepLongEnough(Point from, Point to);
// The layers the display flags show, and the planes mode of the hit test: 1 while the planes are
// hidden, else 2 while they are locked, else 0.
ShownLayers ShownLayersNow();
int16_t HitPlaneModeNow();
// The copper layers both shown: the "l" key may switch between them.
bool BothCopperLayersShown();
// 10 becomes 20, anything else 10.
int16_t OtherCopperLayer(int16_t layer);
// The end of a gesture: auto-scroll off and the idle state.
void EndGestureState();
// "Before clicking on the board, select a layer from the top toolbar."
void ShowChooseLayerMessage();

// Letters compared in lower case.
int16_t LowerCaseKeyCode(int16_t keyCode);
// The start every tool's press shares: the middle button pans and the press goes no further, and
// nothing reaches a tool while a pan runs. False when the press is used up.
bool PressReachesTool(int16_t buttons, int16_t shift, Point point);
// A right press in the idle state enters the tool's right-held state. False for other presses.
bool EnterRightHeld(int16_t buttons, int16_t rightHeldState);
// In the right-held state a move with the right button scrolls at the window's edges. True when the
// gesture is in that state (the move is used up).
bool RightHeldMove(int16_t rightHeldState, int16_t buttons, int16_t shift, Point point);
// The release of the click-by-click tools (trace, line, plane): while drawing the window keeps the
// mouse again; the right release ends the right-held state.
void RunMouseUp(int16_t buttons, int16_t shift, Point point, int16_t drawingState, int16_t rightHeldState);
// The wheel of a tool: during a drag the gesture follows the zoom.
void RunScrollWheel(int16_t notches, bool dragging);
// The key of the idle state for the tools that take "l": the tool bar layer switches between the
// copper layers while both are shown; every other key is a view shortcut.
void IdleKeyWithLayerSwitch(int16_t keyCode);
// "l" during a run: the layer of what is being drawn switches between the copper layers while both
// are shown, the tool bar follows and the outline is drawn again.
void SwitchRunLayer(int16_t* layer);
// Esc during a left drag: the outline erased, the background freed, the idle state.
void CancelDrag();
// Shift or Ctrl with an arrow key nudges the selection by about one screen pixel; false for other keys.
bool NudgeKey(int16_t keyCode);
// The dotted band from the anchor to the pointer (window pixels), with auto-scroll first.
void DragDottedBand(int16_t buttons, int16_t shift, Point point);

// The pieces the two programs' select tools share.
// An outline in window pixels held inside the view: left and top at least 0, right and bottom at most
// the view's width and height less one.
Rect ClipOutlineToView(const Rect& outline);
// The dirty rectangle grown by 4 pixels on every side (when there is one), then the repaint.
void RepaintGrownDirtyRect();
// The press threshold passed: the drag state `next` with the outline empty at the pointer and the
// auto-scroll pause restarted; false while the pointer is still within 5 pixels of the anchor.
bool StartDragPastThreshold(int16_t next, Point point);
// The end of a select gesture: the background freed, auto-scroll off, the idle state.
void EndSelectGesture();
// The dragged side of a rectangle (1 left, 2 top, 3 right, 4 bottom) at q; a side dragged past the
// opposite one takes that side's place and q becomes the other side, so the sides stay in order.
void ApplyDraggedRectSide(int16_t side, Point q, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
// Runs `draw` with a white pen 1 pixel wide, a hollow brush and the raster mode that inverts the
// destination: a label's outline while it is dragged.
void DrawInvertingOutline(gdi::HDC dc, const std::function<void(gdi::HDC)>& draw);

// The nudge step for a zoom: round(1 / zoom) mils, at least 1.
int32_t NudgeStep(float zoom);
