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
std::string CallGetCustomFilesDirectory() {
    return g_roles.GetCustomFilesDirectory ? g_roles.GetCustomFilesDirectory() : std::string();
}
std::string CallGetLibraryComponentsDirectory() {
    return g_roles.GetLibraryComponentsDirectory ? g_roles.GetLibraryComponentsDirectory() : std::string();
}
std::string CallGetCustomComponentsDirectory() {
    return g_roles.GetCustomComponentsDirectory ? g_roles.GetCustomComponentsDirectory() : std::string();
}
void CallShowHelpFile(const std::string& helpFile, const std::string& topic) {
    if (g_roles.ShowHelpFile) g_roles.ShowHelpFile(helpFile, topic);
}
int32_t CallGetSelectedPadChoice() {
    return g_roles.GetSelectedPadChoice ? g_roles.GetSelectedPadChoice() : 0;
}
int16_t CallGetToolbarRotation() {
    return g_roles.GetToolbarRotation ? g_roles.GetToolbarRotation() : 1;
}
void CallSetToolbarRotation(int16_t rotation) {
    if (g_roles.SetToolbarRotation) g_roles.SetToolbarRotation(rotation);
}
void CallSetToolbarLayer(int16_t layer) {
    if (g_roles.SetToolbarLayer) g_roles.SetToolbarLayer(layer);
}
void CallGetToolbarTextChoices(std::string* text, int32_t* height, int16_t* style) {
    *text = "";
    *height = 0;
    *style = 1;
    if (g_roles.GetToolbarTextChoices) g_roles.GetToolbarTextChoices(text, height, style);
}
void CallGetToolbarArcChoices(int16_t* arcType, int32_t* radius, int32_t* width) {
    *arcType = 0;
    *radius = 0;
    *width = 0;
    if (g_roles.GetToolbarArcChoices) g_roles.GetToolbarArcChoices(arcType, radius, width);
}
std::string CallGetChosenComponentFile() {
    return g_roles.GetChosenComponentFile ? g_roles.GetChosenComponentFile() : std::string();
}
void CallUpdateSelectedNet(int32_t entry) {
    if (g_roles.UpdateSelectedNet) g_roles.UpdateSelectedNet(entry);
}
void CallRecomputePixelSizeTables() {
    if (g_roles.RecomputePixelSizeTables) g_roles.RecomputePixelSizeTables();
}
