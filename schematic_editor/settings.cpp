/*
 * Loads and saves the editor's per-user values through the settings store's typed readers and
 * writers. The values are split between the shared EditorSettings record reached through
 * Settings(), this file's own SchematicEditorSettings, and the new-schematic page size reached
 * through DefaultPageSize(). LoadSettings fills all of them in one pass, giving each missing key
 * the default passed beside it. SaveSettings, SavePrinterSettings and SaveDefaultPageSize each
 * write one group of keys; the first two do so inside a single store batch. ApplyDrawingColors
 * copies four loaded colours into the shared drawing colour record, so it has to run again after
 * LoadSettings or after any of those colours change.
 */
#include "schematic_editor/settings.h"

#include <array>
#include <string>

#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "platform/settings_store.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_types.h"
#include "shell_common/settings.h"

namespace wiremill {

namespace {

// The schematic's own values, one instance for the program; SchematicSettings hands out a
// reference so callers change it in place.
SchematicEditorSettings g_settings;

// Recent-file keys are numbered from 1: index 0 gives "FileHistory1" and index 3 gives
// "FileHistory4".
std::string FileHistoryKey(size_t i) {
    return "FileHistory" + std::to_string(i + 1);
}

}  // namespace

SchematicEditorSettings& SchematicSettings() {
    return g_settings;
}

void LoadSettings() {
    EditorSettings& s = Settings();
    // Each reader takes the key and its default; only the wire colour and the status bar flag go
    // into g_settings, everything else into the shared record.
    s.RgbBackground = ReadSettingColour("RgbBackground", 16777215);
    g_settings.RgbWiresAndParts = ReadSettingColour("RgbWiresAndParts", 0);
    s.RgbTopCorner = ReadSettingColour("RgbTopCorner", 8421504);
    s.RgbEdge = ReadSettingColour("RgbEdge", 0);
    s.RgbSelected = ReadSettingColour("RgbSelected", 16711680);
    s.RgbGrid = ReadSettingColour("RgbGrid", 0);
    s.ShowGrid = ReadSettingFlag("ShowGrid", kTrue);
    s.GridSpacing = ReadSettingSpacing("GridSpacing", 200);
    s.SnapToGrid = ReadSettingFlag("SnapToGrid", kTrue);
    s.SnapSpacing = ReadSettingSpacing("SnapSpacing", 50);
    g_settings.ShowStatusBar = ReadSettingFlag("ShowStatusBar", kTrue);
    s.PrintPageFooter = ReadSettingFlag("PrintPageFooter", kTrue);
    s.PrinterName = ReadSettingText("PrinterName", "");
    s.PrinterOrientation = ReadSettingWhole16("PrinterOrientation", 1);
    s.PrinterPaperSize = ReadSettingWhole16("PrinterPaperSize", -100);
    s.PrinterPaperSource = ReadSettingWhole16("PrinterPaperSource", -100);
    // DefaultPageSize() returns a reference, so the value read is stored straight into it; default
    // 1 is the code the page size dialog shows on its first, letter landscape button.
    DefaultPageSize() = ReadSettingWhole16("DefaultPageSize", 1);
    s.DisplayUnits = ReadSettingWhole16("DisplayUnits", 0);
    s.RightMouseButton = ReadSettingWhole16("RightMouseButton", 0);
    // One key per slot of the shared history array, so that array's size decides how many keys are
    // read.
    for (size_t i = 0; i < s.FileHistory.size(); ++i) s.FileHistory[i] = ReadSettingText(FileHistoryKey(i), "");
    // The custom folder goes through its own reader and writer rather than a keyed one.
    s.CustomComponentsPath = ReadCustomFilesFolderSetting();
    s.LastSavedVersionNumber = ReadSettingWhole32("LastSavedVersionNumber", 0);
}

void SaveSettings() {
    // Printer keys are left to SavePrinterSettings, and nothing in this file writes the recent
    // files or LastSavedVersionNumber.
    const platform::SettingsBatch batch;  // written once
    const EditorSettings& s = Settings();
    WriteSettingColour("RgbBackground", s.RgbBackground);
    WriteSettingColour("RgbWiresAndParts", g_settings.RgbWiresAndParts);
    WriteSettingColour("RgbTopCorner", s.RgbTopCorner);
    WriteSettingColour("RgbEdge", s.RgbEdge);
    WriteSettingColour("RgbSelected", s.RgbSelected);
    WriteSettingColour("RgbGrid", s.RgbGrid);
    WriteSettingFlag("ShowGrid", s.ShowGrid);
    // The spacings are read through ReadSettingSpacing but written as real numbers.
    WriteSettingReal("GridSpacing", s.GridSpacing);
    WriteSettingFlag("SnapToGrid", s.SnapToGrid);
    WriteSettingReal("SnapSpacing", s.SnapSpacing);
    WriteSettingFlag("ShowStatusBar", g_settings.ShowStatusBar);
    // Also written on its own by SaveDefaultPageSize, so the page size can be stored without the
    // rest of the group.
    WriteSettingWhole("DefaultPageSize", DefaultPageSize());
    WriteSettingWhole("DisplayUnits", s.DisplayUnits);
    WriteSettingWhole("RightMouseButton", s.RightMouseButton);
    WriteCustomFilesFolderSetting(s.CustomComponentsPath);
}

void SavePrinterSettings() {
    const platform::SettingsBatch batch;  // written once
    const EditorSettings& s = Settings();
    WriteSettingFlag("PrintPageFooter", s.PrintPageFooter);
    WriteSettingText("PrinterName", s.PrinterName);
    WriteSettingWhole("PrinterOrientation", s.PrinterOrientation);
    WriteSettingWhole("PrinterPaperSize", s.PrinterPaperSize);
    WriteSettingWhole("PrinterPaperSource", s.PrinterPaperSource);
}

// A single key, written without a batch.
void SaveDefaultPageSize() {
    WriteSettingWhole("DefaultPageSize", DefaultPageSize());
}

void ApplyDrawingColors() {
    const EditorSettings& s = Settings();
    // The background and grid colours are not passed on; only these four reach the drawing
    // colours.
    SetDrawingColors(g_settings.RgbWiresAndParts, s.RgbEdge, s.RgbTopCorner, s.RgbSelected);
}

// Overwrites these four fields of the shared record and leaves the rest of it unchanged.
void SetDrawingColors(gdi::Colour wiresAndParts, gdi::Colour edge, gdi::Colour corner, gdi::Colour selected) {
    DrawingColors& c = TheDrawingColors();
    c.WiresAndParts = wiresAndParts;
    c.Edge = edge;
    c.Corner = corner;
    c.Selected = selected;
}

}  // namespace wiremill
