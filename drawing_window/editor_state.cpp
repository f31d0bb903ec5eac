/*
 * Holds one EditorState for the whole run, returned by reference; ResetEditorState assigns a
 * default-constructed one.
 */
#include "drawing_window/editor_state.h"

namespace {

EditorState g_editor;

}  // namespace

EditorState& Editor() {
    return g_editor;
}

void ResetEditorState() {
    g_editor = EditorState{};
}
