// The one-bit bitmap export of the component placement, rendered through the running program's
// drawing: the file's size and headers, a few pixels, the refusals, and the view given back.
#include <gtest/gtest.h>

#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_rect.h"
#include "layout_document/view_transform.h"
#include "netlist_export/image_export.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"

namespace {

uint32_t Field(const std::string& bytes, size_t offset, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return v;
}

// Bit of the pixel (x, y) counted from the image's top-left: 1 white, 0 black.
int PixelBit(const std::string& bytes, int x, int y) {
    const int width = static_cast<int>(Field(bytes, 18, 4));
    const int height = static_cast<int>(Field(bytes, 22, 4));
    const size_t row = 62 + static_cast<size_t>(BitmapStride(width)) * (height - 1 - y);
    return (static_cast<uint8_t>(bytes[row + x / 8]) >> (7 - x % 8)) & 1;
}

class ImageExportTest : public ShellTest {
   protected:
    // A board whose extents with the 100-mil margin are 3000 by 2000 mils, with a silkscreen block.
    void BuildBoard() {
        Start();
        ResetTestLayout();
        PlaceOutline({{100, 100}, {2900, 100}, {2900, 1900}, {100, 1900}});
        PlaceRect(1000, 1000, 1500, 1500, Layer::Silkscreen);
        SetZoom(0.2f, kFalse);
    }
};

TEST_F(ImageExportTest, TwoHundredPixelsPerInchGivesTheSizesAndPixels) {
    BuildBoard();
    View().ScrollX = 37;
    View().ScrollY = 12;
    const float zoom = View().Zoom;
    const gdi::Colour background = Settings().RgbBackground;
    const std::string path = folder_.File("board.bmp");
    ASSERT_EQ(WriteLayoutToBitmap(200, 100, path), 0);

    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 30462u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Field(bytes, 2, 4), 30462u);
    EXPECT_EQ(Field(bytes, 10, 4), 62u);
    EXPECT_EQ(Field(bytes, 14, 4), 40u);
    EXPECT_EQ(Field(bytes, 18, 4), 600u);
    EXPECT_EQ(Field(bytes, 22, 4), 400u);
    EXPECT_EQ(Field(bytes, 26, 2), 1u);
    EXPECT_EQ(Field(bytes, 28, 2), 1u);
    EXPECT_EQ(Field(bytes, 34, 4), 30400u);
    EXPECT_EQ(Field(bytes, 54, 4), 0u);
    EXPECT_EQ(Field(bytes, 58, 4), 0x00FFFFFFu);
    EXPECT_EQ(BitmapStride(600), 76);
    EXPECT_EQ(PixelBit(bytes, 5, 5), 1);      // margin: white
    EXPECT_EQ(PixelBit(bytes, 250, 250), 0);  // inside the silkscreen block: black
    EXPECT_EQ(PixelBit(bytes, 350, 250), 1);

    EXPECT_EQ(View().Zoom, zoom);
    EXPECT_EQ(View().ScrollX, 37);
    EXPECT_EQ(View().ScrollY, 12);
    EXPECT_EQ(Settings().RgbBackground, background);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
}

TEST_F(ImageExportTest, StridesAndRefusals) {
    EXPECT_EQ(BitmapStride(32), 4);
    EXPECT_EQ(BitmapStride(33), 8);
    Start();
    ResetTestLayout();
    EXPECT_EQ(WriteLayoutToBitmap(200, 100, folder_.File("empty.bmp")), kImageNothingToDraw);
    EXPECT_EQ(GetImageExportProblem(200, 100), "There is nothing to export: the layout is empty.");
    PlaceOutline({{0, 0}, {8000000, 0}, {8000000, 100}, {0, 100}});
    EXPECT_EQ(WriteLayoutToBitmap(100, 100, folder_.File("huge.bmp")), kImageTooLarge);
    EXPECT_NE(GetImageExportProblem(100, 100).find("800020 by 30 pixels"), std::string::npos);
}

TEST_F(ImageExportTest, UnwritablePathGives101AndTheViewIsBack) {
    BuildBoard();
    const float zoom = View().Zoom;
    EXPECT_EQ(WriteLayoutToBitmap(100, 100, folder_.File("no/such/folder/board.bmp")), 101);
    EXPECT_EQ(View().Zoom, zoom);
}

}  // namespace
