#include "drawing_window/tool_services.h"

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_place.h"
#include "layout_document/program_roles.h"
#include "layout_document/trace_widths.h"

void AddEditingToolRoles(ProgramRoles& roles) {
    roles.GetToolbarComponentOrientation = CallGetToolbarRotation;
    roles.DrawDraggedTempComponent = DrawDraggedTempComponent;
    roles.SetToolbarLayer = [](int16_t) {};
    roles.GetSelectedTraceType = []() -> int16_t {
        const TraceWidthList& list = TraceTypesLB();
        if (list.ListIndex < 0 || list.ListIndex >= static_cast<int32_t>(list.ItemData.size())) return 0;
        return static_cast<int16_t>(list.ItemData[list.ListIndex]);
    };
    roles.SelectTraceTypeInList = [](int16_t row) {
        TraceWidthList& list = TraceTypesLB();
        for (size_t i = 0; i < list.ItemData.size(); ++i)
            if (list.ItemData[i] == row) list.ListIndex = static_cast<int32_t>(i);
    };
    roles.GetToolbarFilledPlaneType = []() -> int16_t { return 1; };
    roles.UpdateSelectedNet = [](int32_t) { SetInfoLine(""); };
    roles.ClearNetHighlight = [] {};
    roles.RestorePreviousTool = [] { CallSideToolbarHandler(Editor().PreviousTool); };
    roles.EditProperties = [](int16_t, int32_t) {};
    roles.CaptureMouse = [](int16_t) {};
    roles.EndTraceDrawing = EndTraceDrawing;
    roles.ConnectDrawnTraceNodes = ConnectDrawnTraceNodes;
}

int16_t CallGetSelectedTraceType() {
    return Roles().GetSelectedTraceType();
}

void CallSelectTraceTypeInList(int16_t row) {
    Roles().SelectTraceTypeInList(row);
}

int16_t CallGetToolbarFilledPlaneType() {
    return Roles().GetToolbarFilledPlaneType();
}

void CallClearNetHighlight() {
    Roles().ClearNetHighlight();
}

void CallRestorePreviousTool() {
    Roles().RestorePreviousTool();
}

void CallEditProperties(PropertiesDialog dialog, int32_t entry) {
    Roles().EditProperties(static_cast<int16_t>(dialog), entry);
}

void CallCaptureMouse(int16_t capture) {
    Roles().CaptureMouse(capture);
}
