/*
 * Checks a shown main window against its screen's free area. Its size must be at least its
 * minimum. Its frame must lie within the area, or sit at the area's top left when even the minimum
 * plus the frame cannot fit. Its width and height are checked against the requested default size.
 */
#include "tests/support/screen_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <string>
#include <tuple>

namespace {

std::string Describe(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) +
           ", " + std::to_string(r.y());
}

}  // namespace

void ExpectOpenedWithinTheScreen(QWidget* window, QSize defaultSize) {
    window->show();
    // Lets the window's geometry and frame settle after show before they are read.
    QApplication::processEvents();
    const QRect area = window->screen()->availableGeometry();
    const QRect outer = window->frameGeometry();
    SCOPED_TRACE("free area " + Describe(area) + ", window frame " + Describe(outer));
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_GE(window->width(), minimum.width());
    EXPECT_GE(window->height(), minimum.height());
    // The frame's extra size. It is added to the minimum to decide whether the window could fit in
    // the area at all.
    const QSize frame = outer.size() - window->size();
    if (minimum.width() + frame.width() <= area.width() && minimum.height() + frame.height() <= area.height()) {
        EXPECT_TRUE(area.contains(outer));
    } else {
        EXPECT_EQ(outer.topLeft(), area.topLeft());
    }
    // Where the area holds the default size with room for any frame, the window has it; where the
    // area is smaller than the default size, the window is smaller.
    constexpr int kAnyFrame = 64;
    for (const auto& [name, length, defaultLength, areaLength] :
         {std::tuple{"width", window->width(), defaultSize.width(), area.width()},
          std::tuple{"height", window->height(), defaultSize.height(), area.height()}}) {
        SCOPED_TRACE(name);
        // Example with a 1100 default width: a 1280-wide area gives 1280 ≥ 1164, so the width must
        // be exactly 1100. A 1024-wide area is ≤ 1100, so the width must be less. Areas between
        // 1100 and 1164 are not checked.
        if (areaLength >= defaultLength + kAnyFrame) {
            EXPECT_EQ(length, defaultLength);
        }
        if (areaLength <= defaultLength) {
            EXPECT_LT(length, defaultLength);
        }
    }
}
