// The layout program's per-user settings for the run (section "Startup" of the settings store). The
// shell's LoadSettings fills them at start-up and each command that owns a setting changes it and
// writes it back; the document modules only read them (display units, snap spacing, colours).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi.h"

struct EditorSettings {
    gdi::Colour RgbBackground = 0;
    gdi::Colour RgbSilkScrnLayer = 65535;
    gdi::Colour RgbTopLayer = 255;
    gdi::Colour RgbBottomLayer = 44800;
    gdi::Colour RgbTopCorner = 128;
    gdi::Colour RgbBottomCorner = 24576;
    gdi::Colour RgbEdge = 65535;
    gdi::Colour RgbSelected = 12632256;
    gdi::Colour RgbGrid = 16777215;
    gdi::Colour RgbHighlightedNetlist = 16715792;
    int16_t ShowGrid = -1;
    int16_t ShowHoles = -1;
    int16_t ShowPowerPlaneConnections = -1;
    double GridSpacing = 100;  // mils
    int16_t SnapToGrid = -1;
    double SnapSpacing = 25;  // mils
    int16_t SeeThroughTopCopper = 0;
    int16_t PrintInColor = 0;
    int16_t PrintPageFooter = -1;
    std::string PrinterName;
    int16_t PrinterOrientation = 1;
    int16_t PrinterPaperSize = -100;
    int16_t PrinterPaperSource = -100;
    int16_t DisplayUnits = 0;  // 0 inches, 1 millimetres
    int16_t RightMouseButton = 0;
    std::array<std::string, 5> FileHistory;  // [0] is "FileHistory1", the newest
    std::string CustomComponentsPath;
    int32_t LastSavedVersionNumber = 0;
};

// The settings of the run; defaults until LoadSettings runs.
EditorSettings& Settings();
// Puts every field back to its default (start of a run, tests).
void ResetEditorSettings();
