/*
 * Holds the single settings object for the run; a reset assigns a default-constructed one.
 */
#include "layout_document/editor_settings.h"

namespace {
EditorSettings g_settings;
}  // namespace

EditorSettings& Settings() { return g_settings; }
void ResetEditorSettings() { g_settings = EditorSettings{}; }
