#include "drawing_window/editor_state.h"

#include "drawing_window/status_bar.h"

namespace {

EditorState g_editor;
ShellServices g_shell;

}  // namespace

EditorState& Editor() {
    return g_editor;
}

void ResetEditorState() {
    g_editor = EditorState{};
}

const ShellServices& Shell() {
    return g_shell;
}

void SetShellServices(const ShellServices& services) {
    g_shell = services;
}

void CallSideToolbarHandler(int16_t tool) {
    if (g_shell.SideToolbarHandler != nullptr) {
        g_shell.SideToolbarHandler(tool);
        return;
    }
    g_editor.CurrentTool = tool;
    SetInfoLine("");
}

void CallSetMouseCursorIcon(int16_t tool) {
    if (g_shell.SetMouseCursorIcon != nullptr) g_shell.SetMouseCursorIcon(tool);
}

int16_t CallGetToolbarLayer() {
    if (g_shell.GetToolbarLayer != nullptr) return g_shell.GetToolbarLayer();
    return Layer::NoneChosen;
}

void CallSaveSnapSettings() {
    if (g_shell.SaveSnapSettings != nullptr) g_shell.SaveSnapSettings();
}

void CallPaintSideToolbarCheckBox(int16_t box) {
    if (g_shell.PaintSideToolbarCheckBox != nullptr) g_shell.PaintSideToolbarCheckBox(box);
}
