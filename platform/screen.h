// Facts about the screen and the system that the programs query.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

namespace platform {

int ScreenBitsPerPixel();  // 32 on any display the programs run on; settable for tests
void SetScreenBitsPerPixelForTests(int bits);

// The operating-system version as the programs ask for it: one fixed value on Linux, reported as the
// NT family (platform 2), major 10, minor 0.
struct OsVersion {
    int16_t platform = 2;
    int16_t major = 10;
    int16_t minor = 0;
};
OsVersion GetOsVersion();

// A size in pixels: of a window, or of the frame the window system draws round it (title bar and
// borders, both sides together).
struct WindowSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// Where a main window opens in the screen's free area (the screen less its panels and task bars, in
// desktop pixels): at its default size where that fits with its frame, else as large as fits but never
// below its minimum size; its frame centred in the area, and never above or left of it. The result is
// the frame's rectangle on the desktop.
gdi::Rect PlaceMainWindow(const gdi::Rect& freeArea, WindowSize window, WindowSize minimum, WindowSize frame);

}  // namespace platform
