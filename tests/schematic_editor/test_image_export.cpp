// Pictures of the live sheet: the one-bit bitmap file (headers exactly as written, sizes and row
// padding, a small sheet byte for byte), the metafile with its description, the clipboard image and
// its note, an empty sheet, and the view and colours given back after every render.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "netlist_export/image_export.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_types.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/image_export.h"
#include "tests/schematic_editor/wiremill_window.h"
#include "tests/support/file_bytes.h"

namespace {

using SchematicImageTest = WiremillWindowTest;

// Each row is a sheet holding one rectangle from the origin, checked through the bitmap's headers,
// its size and three pixels. The widths and heights add a margin of a tenth of an inch on each
// side: 10000 mils at 100 ppi is 1000 pixels, plus 20, giving 1020; 1000 mils at 300 ppi is 300,
// plus 60, giving 360. The stride is a one-bit row padded to whole four-byte words: 1020 or 1021
// bits fill 32 words, which is 128 bytes, and 360 bits fill 12 words, which is 48 bytes.
TEST_F(SchematicImageTest, BitmapSizesHeadersAndRowPadding) {
    const struct {
        const char* name;
        int32_t right, bottom, ppi, width, height, stride;
    } rows[] = {
        {"10000 by 7500 mils at 100 ppi", 10000, 7500, 100, 1020, 770, 128},
        {"one pixel wider", 10010, 7500, 100, 1021, 770, 128},
        {"at 300 ppi", 1000, 500, 300, 360, 210, 48},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EmptySheet();
        AddRect(0, 0, row.right, row.bottom);
        const std::string path = folder_.File("sheet.bmp");
        ASSERT_EQ(wiremill::WriteLayoutToBitmap(row.ppi, 100, path), 0);
        const std::string bytes = ReadFileBytes(path);
        // 62 bytes is the 14-byte file header, the 40-byte info header and a palette of two
        // four-byte entries, so the pixel data starts at offset 62.
        ASSERT_GE(bytes.size(), 62u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(LittleEndianField(bytes, 2, 4), bytes.size());
        EXPECT_EQ(LittleEndianField(bytes, 10, 4), 62u);
        EXPECT_EQ(LittleEndianField(bytes, 14, 4), 40u);
        EXPECT_EQ(static_cast<int32_t>(LittleEndianField(bytes, 18, 4)), row.width);
        EXPECT_EQ(static_cast<int32_t>(LittleEndianField(bytes, 22, 4)), row.height);
        // These are one plane and one bit per pixel.
        EXPECT_EQ(LittleEndianField(bytes, 26, 2), 1u);
        EXPECT_EQ(LittleEndianField(bytes, 28, 2), 1u);
        EXPECT_EQ(LittleEndianField(bytes, 34, 4), 0u);  // image size left 0
        // Palette entry 0 is black and entry 1 is white, so a pixel value of 1 reads as white and
        // 0 as black in the checks below.
        EXPECT_EQ(LittleEndianField(bytes, 54, 4), 0u);
        EXPECT_EQ(LittleEndianField(bytes, 58, 4), 0x00FFFFFFu);
        // The file holds no extra bytes: the headers, then exactly stride times height bytes of
        // rows.
        EXPECT_EQ(bytes.size(), 62u + static_cast<size_t>(row.stride) * row.height);
        // Margin white, the rectangle's left side black, its inside white.
        EXPECT_EQ(OneBitBitmapPixel(bytes, 2, 2), 1);
        // The margin is a tenth of an inch, so the rectangle's left edge at x = 0 mils lands at
        // column ppi / 10: column 10 at 100 ppi and column 30 at 300 ppi.
        EXPECT_EQ(OneBitBitmapPixel(bytes, row.ppi / 10, row.height / 2), 0);
        EXPECT_EQ(OneBitBitmapPixel(bytes, row.width / 2, row.height / 2), 1);
        // A No is queued for any box raised as the window is destroyed, so that tearing down the
        // window between rows does not wait on an answer.
        boxes_.QueueAnswer(platform::Answer::No);
        frame_.reset();
    }
}

// The output is compared byte for byte with a stored file, so any change in the header layout, the
// margins, the line drawing or the padding shows up here. A deliberate change to the output means
// replacing that file.
TEST_F(SchematicImageTest, SmallSheetBitmapMatchesTheCommittedFile) {
    EmptySheet();
    AddRect(0, 0, 300, 200);
    // The outer 300 by 200 mil rectangle gives a 50 by 40 pixel picture at 100 ppi. The inner 40
    // mil square is drawn inside it.
    AddRect(100, 80, 140, 120);
    const std::string path = folder_.File("small.bmp");
    ASSERT_EQ(wiremill::WriteLayoutToBitmap(100, 100, path), 0);
    const std::string expected = ReadFileBytes(std::string(TEST_DATA_DIR) + "/schematic_editor/small_sheet_100ppi.bmp");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadFileBytes(path), expected);
}

// The view is scrolled and the rectangle is selected before three renders: a bitmap at 200 ppi, a
// metafile and the clipboard image. Afterwards the zoom, the scroll, the painting flag, the
// background and both drawing colours must read exactly as before. A render that leaves any of
// them changed alters the user's window.
TEST_F(SchematicImageTest, RendersGiveBackTheViewAndTheColours) {
    EmptySheet();
    AddRect(0, 0, 2000, 1000);
    // Entry 1 is the rectangle just added. Selecting it puts the selected colour in play during
    // each render.
    wiremill::SelectEntryTree(1);
    View().ScrollX = 37;
    View().ScrollY = -12;
    const float zoom = View().Zoom;
    const gdi::Colour background = Settings().RgbBackground;
    const gdi::Colour selected = wiremill::TheDrawingColors().Selected;
    const gdi::Colour parts = wiremill::TheDrawingColors().WiresAndParts;
    ASSERT_EQ(wiremill::WriteLayoutToBitmap(200, 100, folder_.File("a.bmp")), 0);
    ASSERT_EQ(MakeLayoutMetaFile(100, folder_.File("a.emf")), 0);
    ASSERT_TRUE(wiremill::PutLayoutBitmapOnClipboard());
    EXPECT_EQ(View().Zoom, zoom);
    EXPECT_EQ(View().ScrollX, 37);
    EXPECT_EQ(View().ScrollY, -12);
    EXPECT_EQ(View().PaintingSuppressed, 0);
    EXPECT_EQ(Settings().RgbBackground, background);
    EXPECT_EQ(wiremill::TheDrawingColors().Selected, selected);
    EXPECT_EQ(wiremill::TheDrawingColors().WiresAndParts, parts);
}

TEST_F(SchematicImageTest, MetafileCarriesTheProgramAndSchematicNames) {
    EmptySheet();
    AddRect(0, 0, 1000, 500);
    const std::string path = folder_.File("pic.emf");
    ASSERT_EQ(MakeLayoutMetaFile(100, path), 0);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    // Record type 1 is the metafile header record. Its frame rectangle (left, top, right, bottom)
    // starts at byte 24.
    EXPECT_EQ(LittleEndianField(bytes, 0, 4), 1u);  // the header record
    // Untitled: an empty picture name.
    EXPECT_NE(bytes.find(std::string("W\0i\0r\0e\0m\0i\0l\0l\0\0\0\0\0\0\0", 22)), std::string::npos);
    // Frame twice the picture's size in hundredths of a millimetre: 1200 by 700 mils.
    EXPECT_EQ(LittleEndianField(bytes, 24, 4), 0u);
    // The picture is 1000 by 500 mils plus 200 mils of margin, so 1200 by 700 mils. 1.2 inches ×
    // 2540 × 2 gives 6096 and 0.7 × 2540 × 2 gives 3556.
    EXPECT_EQ(static_cast<int32_t>(LittleEndianField(bytes, 32, 4)), RoundHalfEven(1.2 * 2540 * 2));
    EXPECT_EQ(static_cast<int32_t>(LittleEndianField(bytes, 36, 4)), RoundHalfEven(0.7 * 2540 * 2));
    // Only the file's stem is kept from the path. The description is the program name, a NUL,
    // "amp" and two NULs, 14 bytes in all. The search above matches the same layout in UTF-16 with
    // an empty name.
    EXPECT_EQ(wiremill::SchematicMetafileDescription("/a/b/amp.sch"), std::string("Wiremill\0amp\0\0", 14));
}

TEST_F(SchematicImageTest, ClipboardHoldsTheBitmapAndTheScalablePictureThenTheNote) {
    EmptySheet();
    AddRect(0, 0, 10000, 7500);
    // Text is put on the clipboard first, so the later hasText check shows that the copy replaced
    // the clipboard's whole contents.
    QGuiApplication::clipboard()->setText("earlier");
    wiremill::CopySchematicImageToClipboard();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes_.Calls()[0].title, "Wiremill");
    // rfind from position 0 only checks that the note begins with this sentence. The rest of the
    // note is not compared.
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("An image of the schematic has been saved on the clipboard.\r", 0), 0u);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasText());
    ASSERT_TRUE(data->hasImage());
    // The bitmap is twice the 100-ppi size of the previous test: 2 × 1020 by 2 × 770.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(2040, 1540));
    EXPECT_TRUE(data->hasFormat("image/svg+xml"));
}

// With nothing on the sheet, only the margins remain: 20 by 20 pixels at 100 ppi, with its centre
// white.
TEST_F(SchematicImageTest, AnEmptySheetGivesABlankPictureOfItsMargins) {
    EmptySheet();
    const std::string path = folder_.File("empty.bmp");
    ASSERT_EQ(wiremill::WriteLayoutToBitmap(100, 100, path), 0);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(LittleEndianField(bytes, 18, 4), 20u);
    EXPECT_EQ(LittleEndianField(bytes, 22, 4), 20u);
    EXPECT_EQ(OneBitBitmapPixel(bytes, 10, 10), 1);
    EXPECT_EQ(MakeLayoutMetaFile(100, folder_.File("empty.emf")), 0);
    // The clipboard copy of an empty sheet still shows one information note rather than an error.
    wiremill::CopySchematicImageToClipboard();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
}

// The two writers report a path in a missing folder differently: the bitmap writer returns 101 and
// the metafile writer returns -1.
TEST_F(SchematicImageTest, ABitmapThatCannotBeWrittenReportsItsCode) {
    EmptySheet();
    AddRect(0, 0, 1000, 1000);
    EXPECT_EQ(wiremill::WriteLayoutToBitmap(100, 100, folder_.File("no/such/folder/x.bmp")), 101);
    EXPECT_EQ(MakeLayoutMetaFile(100, folder_.File("no/such/folder/x.emf")), -1);
}

}  // namespace
