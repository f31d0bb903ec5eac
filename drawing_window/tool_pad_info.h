// The two tools that only look at the board: pad information (the pad under a click described in a
// small window, or how it meets the inner plane shown) and net highlight (the net of the pad under a
// click highlighted through the shell's net highlight). Both pan with the middle button and scroll at
// the edges while the right button is held; neither changes the layout.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

struct PadInfoTexts {
    std::string PadType;
    std::string PadSize;
    std::string HoleSize;
    std::string Description;
};

// The texts of the pad information window for a pad entry; false when the entry is no pad.
bool GetPadInformationTexts(int32_t entry, PadInfoTexts* texts);
// The window's procedure: fills the window for the pad under the point (window pixels) and shows it.
void ShowPadInformation(Point point);

void PadInfoMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PadInfoMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void PadInfoMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void HighlightNetMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);
void HighlightNetMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t unused);

// Installs both families in the dispatchers' table (start-up, tests).
void InstallPadInfoToolHandlers();
// The net highlight tool: the shell installs it once its net highlight (UpdateSelectedNet) exists.
void InstallHighlightNetToolHandlers();
