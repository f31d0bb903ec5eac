// The editing tools of the drawing window as handler families of the event dispatchers: trace routing
// and disconnect, the select tool, the zoom tool and the set-origin mode, the polyline and the filled
// plane. Each handler takes plain values (window point, buttons, shift bits, KeyCode) and works on the
// gesture state, the view and the document; InstallEditingTools puts the families into the
// dispatchers' table (start-up, tests).
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

void InstallEditingTools();
// The zoom tool's family alone: it works on the view only, so a program whose other tools are its own
// installs it by itself.
void InstallZoomToolHandlers();

// Trace routing (the trace tool on a copper layer) and the disconnect tool (disconnect kTrue).
void TraceMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t disconnect);
void TraceMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void TraceMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void TraceKeyPressHandler(int16_t keyCode);
void TraceScrollWheelHandler(int16_t notches);
void SetTracePoint(Point mils);
Point GetTracePoint();
// False, doing nothing, when the run already holds 39 segments.
bool AddTraceSegment(Point from, Point to, int16_t widthRow, int16_t layer, int16_t planeClearance);
void UndoLastTraceSegment();
void UndoAllTraceSegments();
void FinishTraceDrawing();
void EndTraceDrawing();
void ConnectDrawnTraceNodes();

// Polylines of line items (the trace tool on any other layer).
void LineMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t layer);
void LineMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t layer);
void LineMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t layer);
void LineKeyPressHandler(int16_t keyCode, int16_t layer);
void LineScrollWheelHandler(int16_t notches);
void SetLinePoint(Point mils);
Point GetLinePoint();
bool AddLineSegment(Point from, Point to, int32_t width, int16_t layer);
void UndoLastLineSegment();
void UndoAllLineSegments();
void FinishLineDrawing();
void EndLineDrawing();

// The filled-plane tool.
void FilledPlaneMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void FilledPlaneMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void FilledPlaneMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void FilledPlaneKeyPressHandler(int16_t keyCode);
void FilledPlaneScrollWheelHandler(int16_t notches);
void FinishFilledPlane();
void EndFilledPlaneDrawing();

// The select tool.
void SelectMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void SelectMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void SelectMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void SelectDblClickHandler(Point point);
void SelectKeyPressHandler(int16_t keyCode);
void SelectScrollWheelHandler(int16_t notches);
// Moves the selection by (dx, dy) mils without snapping: the selected vertices of a single selected
// plane, else the selected items.
void NudgeSelection(int32_t dx, int32_t dy);

// The zoom tool.
void ZoomMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void ZoomMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void ZoomMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void ZoomKeyPressHandler(int16_t keyCode);
void ZoomScrollWheelHandler(int16_t notches);

// The set-origin mode.
void SetOriginMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void SetOriginMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void SetOriginMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void SetOriginKeyPressHandler(int16_t keyCode);

// Ends whatever gesture of these tools is open, as its Esc would (a set-origin drag puts the origin
// back); the tool selection calls it before another tool takes the presses.
void EndOpenGesture();

// The nudge step for a zoom: round(1 / zoom) mils, at least 1.
int32_t NudgeStep(float zoom);
