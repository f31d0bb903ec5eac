// Facts about the screen and the system that the programs query.
#pragma once

#include <cstdint>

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

}  // namespace platform
