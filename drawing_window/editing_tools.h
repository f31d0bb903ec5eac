// The editing tools of the drawing window as handler families of the event dispatchers: trace routing
// and disconnect, the select tool, the zoom tool and the set-origin mode, the polyline and the filled
// plane, each in a module of its own. Each handler takes plain values (window point, buttons, shift
// bits, KeyCode) and works on the gesture state, the view and the document; InstallEditingTools puts
// the families into the dispatchers' table (start-up, tests). No tool calls another: the dispatchers
// reach them through that table only.
#pragma once

#include "drawing_window/tool_line.h"
#include "drawing_window/tool_origin.h"
#include "drawing_window/tool_plane.h"
#include "drawing_window/tool_select.h"
#include "drawing_window/tool_trace.h"
#include "drawing_window/tool_zoom.h"

void InstallEditingTools();
// The zoom tool's family alone: it works on the view only, so a program whose other tools are its own
// installs it by itself.
void InstallZoomToolHandlers();

// Ends whatever gesture of these tools is open, as its Esc would (a set-origin drag puts the origin
// back); the tool selection calls it before another tool takes the presses.
void EndOpenGesture();
