#include "layout_document/program_roles.h"

namespace {
ProgramRoles g_roles;
}  // namespace

const ProgramRoles& Roles() { return g_roles; }
void SetProgramRoles(const ProgramRoles& roles) { g_roles = roles; }

void CallDeleteItem(int16_t kind, int32_t recordIndex) {
    if (g_roles.DeleteItem) g_roles.DeleteItem(kind, recordIndex);
}
int32_t CallCopyItem(int16_t kind, int32_t recordIndex) {
    return g_roles.CopyItem ? g_roles.CopyItem(kind, recordIndex) : 0;
}
void CallRepaintDirtyRect() {
    if (g_roles.RepaintDirtyRect) g_roles.RepaintDirtyRect();
}
void CallRedrawView() {
    if (g_roles.RedrawView) g_roles.RedrawView();
}
void CallScaleItemsInLayout() {
    if (g_roles.ScaleItemsInLayout) g_roles.ScaleItemsInLayout();
}
void CallSetMainWindowCaption(const std::string& path) {
    if (g_roles.SetMainWindowCaption) g_roles.SetMainWindowCaption(path);
}
void CallAddFileToRecentList(const std::string& path) {
    if (g_roles.AddFileToRecentList) g_roles.AddFileToRecentList(path);
}
void CallUpdateRecentFileMenu() {
    if (g_roles.UpdateRecentFileMenu) g_roles.UpdateRecentFileMenu();
}
void CallZoomToPoint(float zoom, gdi::Point mils, int16_t repaint) {
    if (g_roles.ZoomToPoint) g_roles.ZoomToPoint(zoom, mils, repaint);
}
void CallSetInfoLineNow(const std::string& text) {
    if (g_roles.SetInfoLineNow) g_roles.SetInfoLineNow(text);
}
void CallRescaleLayout() {
    if (g_roles.RescaleLayout) g_roles.RescaleLayout();
}
void CallApplyLayerColors() {
    if (g_roles.ApplyLayerColors) g_roles.ApplyLayerColors();
}
void CallDrawPlacementImage(gdi::HDC dc, const gdi::Rect& clip) {
    if (g_roles.DrawPlacementImage) g_roles.DrawPlacementImage(dc, clip);
}
