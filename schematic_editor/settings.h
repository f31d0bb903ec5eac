// Wiremill's per-user settings: section "Startup" of the "Wiremill" settings store, with the custom
// files folder kept under "Tracemill" so that both programs use one folder. The values both programs
// know (colours of the view, grid, snap, printer, units, the mouse button, the recent files, the
// custom folder, the version) live in the shared EditorSettings record that the shared view, grid and
// status bar read; the schematic's own (wire colour, status bar shown, page size of new schematics)
// live here. LoadSettings runs once at start-up; each writer saves its group of keys when it changes.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

namespace wiremill {

struct SchematicEditorSettings {
    gdi::Colour RgbWiresAndParts = 0;
    int16_t ShowStatusBar = -1;
};

SchematicEditorSettings& SchematicSettings();

// Reads every key (a missing or unreadable value gives its default). "SnapSpacing" and "GridSpacing"
// are held to the options dialog's range of 1 to 1000 mils, since snapping and the grid divide by them.
void LoadSettings();
// The options dialog's fourteen keys under "Wiremill", then the custom folder under "Tracemill".
void SaveSettings();
void SavePrinterSettings();
void SaveDefaultPageSize();

// The item modules' four drawing colours from the settings (screen colours).
void ApplyDrawingColors();
void SetDrawingColors(gdi::Colour wiresAndParts, gdi::Colour edge, gdi::Colour corner, gdi::Colour selected);

}  // namespace wiremill
