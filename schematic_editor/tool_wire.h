// The wire tool (tool 4) and the disconnect tool (tool 6): a run of wire segments clicked point by
// point, each committed with two corners of its own and joined to what lies under its ends when the
// run ends; the disconnect tool takes a wire off the end nearer the press and draws it anew from the
// other end. The run's point list, releases, wheel, stepping back and finish are the drawing window's
// shared run procedures; the whole run is one undo step.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "schematic_document/item_wire.h"

namespace wiremill {

void TraceMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t disconnect);
void TraceMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void TraceKeyPressHandler(int16_t keyCode);
// Two new corners and a wire between them from the current row; false, adding nothing, when the run
// holds 40 points already.
bool AddTraceSegment(Point from, Point to, const WireRecord& pattern);
// This program's end of a run, called by the shared FinishTraceDrawing through the roles: leaves the
// drawing state (the disconnect tool current again after a disconnect), and joins every segment end
// to what lies under it.
void EndTraceDrawing();
void ConnectDrawnTraceNodes();

}  // namespace wiremill
