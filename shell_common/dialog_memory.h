// The values that commands and dialogs keep from one use to the next during a run: the start-up sets
// them (InitDialogMemory, InitExportDialogMemory), each dialog reads them when it opens and writes
// them back on OK. Plain data, no Qt, so the dialogs of every folder can share it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

struct DialogMemoryValues {
    int16_t NextPinNumber = 1;                         // the pad dialog's auto-assign button
    int32_t PartIdLabelHeight = 50;                    // mils, for a component without a Part ID
    Point LastOriginShift{0, 0};                       // mils
    std::string LastFindPartId;                        // the last Find by Part ID
    std::string ComponentManagerFind;                  // the component manager's last find
    int16_t ComponentManagerSource = 0;                // source choice
    int16_t ComponentManagerKind = 0;                  // kind of the remembered component
    std::array<std::string, 3> ComponentManagerNames;  // one remembered name per source
    // DXF export.
    int16_t DxfSilkscreen = 0;
    int16_t DxfTopPads = 0;
    int16_t DxfTopText = 0;
    int16_t DxfBottomPads = 0;
    int16_t DxfHoles = 0;
    int16_t DxfUnits = 0;  // the display units setting at start-up
    // Image export: pixels per inch (0 would mean a metafile).
    int32_t ImageResolution = 200;
};

DialogMemoryValues& DialogMemory();

// The values from the next pin number to the pad manager's.
void InitDialogMemory();
// The DXF export's, the image export's and the new pad dialog's; the DXF units follow the display
// units setting, so this runs after the settings are loaded.
void InitExportDialogMemory();
