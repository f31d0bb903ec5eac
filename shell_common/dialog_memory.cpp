/*
 * Holds the one DialogMemoryValues of the run and resets groups of its fields. Each reset copies
 * the chosen fields from a default-built value, so the two init procedures reset separate fields
 * and leave the rest as they are.
 */
#include "shell_common/dialog_memory.h"

#include "layout_document/editor_settings.h"

namespace {
DialogMemoryValues g_memory;
}  // namespace

DialogMemoryValues& DialogMemory() {
    return g_memory;
}

void InitDialogMemory() {
    const DialogMemoryValues d{};
    DialogMemoryValues& m = g_memory;
    m.NextPinNumber = d.NextPinNumber;
    m.PartIdLabelHeight = d.PartIdLabelHeight;
    m.LastOriginShift = d.LastOriginShift;
    m.LastFindPartId = d.LastFindPartId;
    m.ComponentManagerFind = d.ComponentManagerFind;
    m.ComponentManagerSource = d.ComponentManagerSource;
    m.ComponentManagerKind = d.ComponentManagerKind;
    m.ComponentManagerNames = d.ComponentManagerNames;
}

void InitExportDialogMemory() {
    const DialogMemoryValues d{};
    DialogMemoryValues& m = g_memory;
    // The DXF layer choices start at kFalse. The units copy the display units setting, so the
    // settings must already be loaded.
    m.DxfSilkscreen = m.DxfTopPads = m.DxfTopText = m.DxfBottomPads = m.DxfHoles = kFalse;
    m.DxfUnits = Settings().DisplayUnits;
    m.ImageResolution = d.ImageResolution;
}
