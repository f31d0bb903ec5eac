// A main window opens inside the screen's free area: at its default size where that holds it with its
// frame, smaller where the screen is small, never below its minimum size, never above or left of it.
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

using gdi::Rect;
using platform::PlaceMainWindow;
using platform::WindowSize;

TEST(PlaceMainWindow, FitsTheFreeAreaAndKeepsTheMinimumSize) {
    const WindowSize window{1000, 700};
    const WindowSize minimum{620, 420};
    const WindowSize frame{8, 40};
    // The free areas and the frame rectangles, left, top, right, bottom.
    const struct {
        const char* name;
        Rect area;
        Rect expected;
    } cases[] = {
        {"a desktop: the default size, centred", {0, 0, 1920, 1080}, {456, 170, 1464, 910}},
        {"1024 x 600: as high as the screen less the frame", {0, 0, 1024, 600}, {8, 0, 1016, 600}},
        {"1024 x 600 below a panel", {0, 32, 1024, 600}, {8, 32, 1016, 600}},
        {"800 x 600: smaller both ways", {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"smaller than the minimum: the minimum, at the area's top left", {0, 0, 600, 400}, {0, 0, 628, 460}},
        {"a second screen right of and above the first", {1920, -200, 3200, 824}, {2056, -58, 3064, 682}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceMainWindow(c.area, window, minimum, frame), c.expected);
    }
}

}  // namespace
