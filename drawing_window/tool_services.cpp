/*
 * Forwards each request from the drawing window's tools to the program's roles and hands back
 * whatever the roles return. CallEditProperties narrows the dialog enum to the int16_t the roles
 * take.
 */
#include "drawing_window/tool_services.h"

#include "layout_document/program_roles.h"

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
