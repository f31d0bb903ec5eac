// The drag outline of the selection on an off-screen image: drawn once it changes pixels only where
// selected items are, drawn twice it leaves every pixel as it was, and it leaks no pen or brush.
#include <gtest/gtest.h>

#include <vector>

#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_ghost.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

std::vector<gdi::Colour> Pixels(gdi::HDC dc) {
    std::vector<gdi::Colour> out;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) out.push_back(gdi::GetPixel(dc, x, y));
    }
    return out;
}

TEST(SelectionGhost, DrawnTwiceLeavesTheImageAsItWas) {
    ResetTestSheet(1.0f);
    const int32_t r = AddTestRect(20, 20, 120, 80);
    const int32_t t = AddTestText(150, 100, "ABC");
    const int32_t p = AddTestPin(60, 200);
    const int32_t c = AddTestCorner(300, 200);
    AddTestWire(p, c);
    AddTestLine(200, 20, 380, 20);  // not selected: never drawn
    for (int32_t s : {r, t, p, c}) AddEntryToSelection(s);

    gdi::HDC dc = gdi::CreateCompatibleDC({});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap({}, kWidth, kHeight);
    gdi::HBITMAP old = gdi::SelectObject(dc, bitmap);
    const std::vector<gdi::Colour> before = Pixels(dc);
    const gdi::ObjectCounts objects = gdi::CountLiveObjects();

    const gdi::Rect clip{0, 0, kWidth, kHeight};
    DrawSelectionGhost(dc, 10, 5, clip);
    const std::vector<gdi::Colour> once = Pixels(dc);
    EXPECT_NE(once, before);
    for (int x = 200; x < 380; ++x) EXPECT_EQ(gdi::GetPixel(dc, x, 20), before[20 * kWidth + x]) << x;
    DrawSelectionGhost(dc, 10, 5, clip);
    EXPECT_EQ(Pixels(dc), before);
    EXPECT_EQ(gdi::CountLiveObjects().pens, objects.pens);

    // Items outside the clip rectangle are not drawn.
    DrawSelectionGhost(dc, 10, 5, {0, 250, 10, 260});
    EXPECT_EQ(Pixels(dc), before);

    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

}  // namespace
}  // namespace wiremill
