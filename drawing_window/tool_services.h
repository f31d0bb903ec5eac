// What the editing tools of the drawing window ask of the program shell beyond the tool selection of
// editor_state.h: the trace and plane choices of the context tool bars, the net highlight, the return
// from the set-origin mode, the item property dialogs and the mouse capture between the clicks of a
// run. Every call goes through the program's roles (the drawing window's own answers are in
// drawing_window_roles.h).
#pragma once

#include <cstdint>

#include "layout_document/program_roles.h"

// The property dialogs a double click with the select tool opens.
enum class PropertiesDialog { Group, BoardEdge, Pad, Corner, Trace, Text, Rect, Line, Arc };

int16_t CallGetSelectedTraceType();
void CallSelectTraceTypeInList(int16_t row);
int16_t CallGetToolbarFilledPlaneType();
void CallClearNetHighlight();
void CallRestorePreviousTool();
void CallEditProperties(PropertiesDialog dialog, int32_t entry);
void CallCaptureMouse(int16_t capture);
