// Trace routing with the trace tool on a copper layer, and the disconnect tool: a handler family of
// the drawing window's dispatchers (gesture_state.h holds the run's points), and the steps of a run.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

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
