#include "drawing_window/tool_services.h"

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "layout_document/trace_widths.h"

namespace {
ToolShellServices g_services;
void (*g_captureHandler)(int16_t) = nullptr;
}  // namespace

const ToolShellServices& ToolShell() {
    return g_services;
}

void SetToolShellServices(const ToolShellServices& services) {
    g_services = services;
}

void CallSetToolbarLayer(int16_t layer) {
    if (g_services.SetToolbarLayer != nullptr) g_services.SetToolbarLayer(layer);
}

int16_t CallGetSelectedTraceType() {
    if (g_services.GetSelectedTraceType != nullptr) return g_services.GetSelectedTraceType();
    const TraceWidthList& list = TraceTypesLB();
    if (list.ListIndex < 0 || list.ListIndex >= static_cast<int32_t>(list.ItemData.size())) return 0;
    return static_cast<int16_t>(list.ItemData[list.ListIndex]);
}

void CallSelectTraceTypeInList(int16_t row) {
    if (g_services.SelectTraceTypeInList != nullptr) {
        g_services.SelectTraceTypeInList(row);
        return;
    }
    TraceWidthList& list = TraceTypesLB();
    for (size_t i = 0; i < list.ItemData.size(); ++i)
        if (list.ItemData[i] == row) list.ListIndex = static_cast<int32_t>(i);
}

int16_t CallGetToolbarFilledPlaneType() {
    if (g_services.GetToolbarFilledPlaneType != nullptr) return g_services.GetToolbarFilledPlaneType();
    return 1;
}

void CallUpdateSelectedNet(int32_t entry) {
    if (g_services.UpdateSelectedNet != nullptr) {
        g_services.UpdateSelectedNet(entry);
        return;
    }
    SetInfoLine("");
}

void CallClearNetHighlight() {
    if (g_services.ClearNetHighlight != nullptr) g_services.ClearNetHighlight();
}

void CallRestorePreviousTool() {
    if (g_services.RestorePreviousTool != nullptr) {
        g_services.RestorePreviousTool();
        return;
    }
    CallSideToolbarHandler(Editor().PreviousTool);
}

void CallEditProperties(PropertiesDialog dialog, int32_t entry) {
    if (g_services.EditProperties != nullptr) g_services.EditProperties(dialog, entry);
}

void SetMouseCaptureHandler(void (*handler)(int16_t capture)) {
    g_captureHandler = handler;
}

void CallCaptureMouse(int16_t capture) {
    if (g_captureHandler != nullptr) g_captureHandler(capture);
}
