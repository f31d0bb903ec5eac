#include <QGuiApplication>
#include <QScreen>

#include "platform/screen.h"

namespace platform {

namespace {
int g_bitsOverride = 0;
}  // namespace

int ScreenBitsPerPixel() {
    if (g_bitsOverride > 0) return g_bitsOverride;
    if (qGuiApp != nullptr && QGuiApplication::primaryScreen() != nullptr)
        return QGuiApplication::primaryScreen()->depth();
    return 32;
}

void SetScreenBitsPerPixelForTests(int bits) { g_bitsOverride = bits; }

OsVersion GetOsVersion() { return OsVersion{}; }

}  // namespace platform
