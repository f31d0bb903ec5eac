/*
 * The primary screen's colour depth is reported here, and a main window is placed on its screen.
 * The frame is measured as the gap between frame and client geometry, or taken as kUsualFrame when
 * there is no gap. PlaceMainWindow then picks the outer rectangle within the free area, and the
 * client is resized to it less the frame.
 */
#include "platform/qt/screen_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/screen.h"

namespace platform {

namespace {
int g_bitsOverride = 0;

// Room for the frame of a window not shown yet: a title bar and thin borders as the usual window
// managers draw them, both sides together.
constexpr WindowSize kUsualFrame{8, 40};
}  // namespace

int ScreenBitsPerPixel() {
    // A test override wins. With no GUI application or no screen, 32 bits are assumed.
    if (g_bitsOverride > 0) return g_bitsOverride;
    if (qGuiApp != nullptr && QGuiApplication::primaryScreen() != nullptr)
        return QGuiApplication::primaryScreen()->depth();
    return 32;
}

void SetScreenBitsPerPixelForTests(int bits) { g_bitsOverride = bits; }

OsVersion GetOsVersion() { return OsVersion{}; }

void PlaceMainWindowOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    WindowSize frame{outer.width() - inner.width(), outer.height() - inner.height()};
    // Before the window is shown, frame and client geometry match, so both differences are zero.
    if (frame.Width <= 0 && frame.Height <= 0) frame = kUsualFrame;
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    const gdi::Rect place = PlaceMainWindow(gdi::Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1},
                                            WindowSize{window->width(), window->height()},
                                            WindowSize{minimum.width(), minimum.height()}, frame);
    // For example, a place of 1000 by 700 with a frame of 8 by 40 resizes the client to 992 by
    // 660.
    window->resize(place.right - place.left - frame.Width, place.bottom - place.top - frame.Height);
    window->move(place.left, place.top);
}

}  // namespace platform
