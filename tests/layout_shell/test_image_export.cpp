// The image exports of the component placement, rendered through the running program's drawing: the
// one-bit bitmap (its size, headers and a few pixels), the metafile (walked record by record: frame,
// description, sizes, the closing record; decoded by printemf where it is installed), the scalable
// picture on the clipboard rendered again through QSvgRenderer, the refusals, and the view given back.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_rect.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "layout_shell/export_commands.h"
#include "shell_common/export_helpers.h"
#include "netlist_export/emf_writer.h"
#include "netlist_export/image_export.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"

namespace {


uint32_t U32(const std::string& b, size_t at) {
    return LittleEndianField(b, at, 4);
}
int32_t I32(const std::string& b, size_t at) {
    return static_cast<int32_t>(U32(b, at));
}

struct Walk {
    std::vector<uint32_t> types;
    bool sizesSound = true;
};

// Steps from record to record by their sizes; every size a whole number of words within the file.
Walk WalkRecords(const std::string& b) {
    Walk w;
    for (size_t at = 0; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > b.size()) {
            w.sizesSound = false;
            break;
        }
        w.types.push_back(U32(b, at));
        at += size;
    }
    return w;
}

// The clipboard's SVG rendered again at the reference size (576 by 384 for BuildBoard's board): white
// margin, black silkscreen block.
void ExpectScalablePictureOfTheBoard(const QMimeData& data) {
    ASSERT_TRUE(data.hasFormat("image/svg+xml"));
    QSvgRenderer renderer(data.data("image/svg+xml"));
    ASSERT_TRUE(renderer.isValid());
    QImage image(576, 384, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, 576, 384));
    painter.end();
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(240, 240), qRgb(0, 0, 0));  // inside the silkscreen block
}

class ImageExportTest : public ShellTest {
   protected:
    // A board whose extents with the 100-mil margin are 3000 by 2000 mils, with a silkscreen block.
    void BuildBoard() {
        Start();
        ResetTestLayout();
        PlaceOutline({{100, 100}, {2900, 100}, {2900, 1900}, {100, 1900}});
        PlaceRect(1000, 1000, 1500, 1500, Layer::Silkscreen);
        Document().FilePath = "/boards/amp.pcb";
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
    EXPECT_EQ(LittleEndianField(bytes, 2, 4), 30462u);
    EXPECT_EQ(LittleEndianField(bytes, 10, 4), 62u);
    EXPECT_EQ(LittleEndianField(bytes, 14, 4), 40u);
    EXPECT_EQ(LittleEndianField(bytes, 18, 4), 600u);
    EXPECT_EQ(LittleEndianField(bytes, 22, 4), 400u);
    EXPECT_EQ(LittleEndianField(bytes, 26, 2), 1u);
    EXPECT_EQ(LittleEndianField(bytes, 28, 2), 1u);
    EXPECT_EQ(LittleEndianField(bytes, 34, 4), 30400u);
    EXPECT_EQ(LittleEndianField(bytes, 54, 4), 0u);
    EXPECT_EQ(LittleEndianField(bytes, 58, 4), 0x00FFFFFFu);
    EXPECT_EQ(BitmapStride(600), 76);
    EXPECT_EQ(OneBitBitmapPixel(bytes, 5, 5), 1);      // margin: white
    EXPECT_EQ(OneBitBitmapPixel(bytes, 250, 250), 0);  // inside the silkscreen block: black
    EXPECT_EQ(OneBitBitmapPixel(bytes, 350, 250), 1);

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

TEST_F(ImageExportTest, TheFileWalksFromHeaderToEnd) {
    BuildBoard();
    View().ScrollX = 33;
    const std::string path = folder_.File("amp.emf");
    ASSERT_EQ(MakeLayoutMetaFile(100, path), 0);
    EXPECT_EQ(View().ScrollX, 33);
    EXPECT_FLOAT_EQ(View().Zoom, 0.2f);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);

    const std::string b = ReadFileBytes(path);
    ASSERT_GT(b.size(), 100u);
    EXPECT_EQ(U32(b, 0), 1u);                  // header
    EXPECT_EQ(U32(b, 40), 0x464D4520u);        // " EMF"
    EXPECT_EQ(U32(b, 48), b.size());           // nBytes
    EXPECT_EQ(I32(b, 8), 0);                   // bounds: 576 by 384 reference pixels
    EXPECT_EQ(I32(b, 16), 575);
    EXPECT_EQ(I32(b, 20), 383);
    EXPECT_EQ(I32(b, 24), 0);                  // frame in hundredths of a millimetre
    EXPECT_EQ(I32(b, 32), 15240);
    EXPECT_EQ(I32(b, 36), 10160);
    const uint32_t chars = U32(b, 60);
    const uint32_t offset = U32(b, 64);
    std::u16string description;
    for (uint32_t i = 0; i < chars; ++i)
        description.push_back(static_cast<char16_t>(static_cast<uint8_t>(b[offset + 2 * i]) |
                                                    (static_cast<uint8_t>(b[offset + 2 * i + 1]) << 8)));
    EXPECT_EQ(description, std::u16string(u"Tracemill\0amp\0\0", 15));

    const Walk walk = WalkRecords(b);
    EXPECT_TRUE(walk.sizesSound);
    EXPECT_EQ(walk.types.size(), U32(b, 52));  // nRecords
    ASSERT_FALSE(walk.types.empty());
    EXPECT_EQ(walk.types.back(), 14u);  // EMR_EOF
    EXPECT_EQ(U32(b, b.size() - 4), 20u);

    if (std::system("command -v printemf > /dev/null 2>&1") == 0) {
        std::string out;
        if (std::FILE* pipe = ::popen(("printemf '" + path + "' 2>&1").c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
            EXPECT_EQ(::pclose(pipe), 0) << out;
        }
        EXPECT_NE(out.find("*EOF*"), std::string::npos) << out;
        EXPECT_NE(out.find("*POLYPOLYGON*"), std::string::npos);
        EXPECT_NE(out.find("Tracemill"), std::string::npos);
    }
}

TEST_F(ImageExportTest, BlackAreasBecomeMergedRectangles) {
    // 4 by 3 pixels: a 2 by 2 block and a lone pixel.
    const uint32_t W = 0xFFFFFFFF, K = 0xFF000000;
    const uint32_t pixels[12] = {W, K, K, W, W, K, K, W, K, W, W, W};
    const std::vector<Rect> rects = BlackRectangles(reinterpret_cast<const uint8_t*>(pixels), 16, 4, 3);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (Rect{1, 0, 3, 2}));
    EXPECT_EQ(rects[1], (Rect{0, 2, 1, 3}));
}

TEST_F(ImageExportTest, EmptyLayoutMakesNoMetafile) {
    Start();
    ResetTestLayout();
    EXPECT_EQ(MakeLayoutMetaFile(100, folder_.File("empty.emf")), -1);
    EXPECT_EQ(MakeLayoutMetaFile(100, ""), 0);
}

// The warning of a metafile export that failed names what stopped the write into its file, from the
// one note every writer keeps; a failure before any write (an empty layout draws nothing) keeps the
// sentence alone, also right after a failed write into that file was told, or noted by another writer.
TEST_F(ImageExportTest, AFailedMetafileIsToldWithWhatStoppedItsWriteAndOnlyThen) {
    BuildBoard();
    const std::string path = folder_.File("no/such/folder/board.emf");
    ASSERT_EQ(MakeLayoutMetaFile(100, path), -1);
    const std::string noted = GetFileReplaceMessage(FileError::WriteFailed, path);
    const std::string told = MetafileFailedMessage(path);
    EXPECT_EQ(told, "Failed to save metafile.  " + noted);
    EXPECT_EQ(told.rfind("Failed to save metafile.  The file \"" + path + "\" can not be written", 0), 0u) << told;
    EXPECT_NE(told.find(std::strerror(ENOENT)), std::string::npos) << told;
    ResetTestLayout();
    ASSERT_EQ(MakeLayoutMetaFile(100, path), -1);
    EXPECT_EQ(MetafileFailedMessage(path), "Failed to save metafile.");
    NoteWriteOutcome(path, {platform::FileReplaceStep::Write, std::strerror(EIO), EIO, {}});
    ASSERT_EQ(MakeLayoutMetaFile(100, path), -1);
    EXPECT_EQ(MetafileFailedMessage(path), "Failed to save metafile.");
}

TEST_F(ImageExportTest, ClipboardHoldsAScalablePictureThatRenders) {
    BuildBoard();
    PutLayoutMetafileOnClipboard();
    EXPECT_TRUE(boxes_.Calls().empty());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ExpectScalablePictureOfTheBoard(*data);
}

TEST_F(ImageExportTest, SilkscreenCopyPutsTheBitmapAndTheScalablePicture) {
    BuildBoard();
    View().ScrollX = 37;
    const float zoom = View().Zoom;
    QGuiApplication::clipboard()->setText("earlier");
    frame_->MenuItem("EditSilkscreenToClipboardMnu")->trigger();

    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("A black & white image of the silkscreen layer and pads has been", 0), 0u);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasText());  // the clipboard was emptied first
    // 3000 by 2000 mils with the margin, at 200 pixels per inch.
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(600, 400));
    int black = 0;
    bool onlyBlackAndWhite = true;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFFu;
            black += pixel == 0 ? 1 : 0;
            onlyBlackAndWhite = onlyBlackAndWhite && (pixel == 0 || pixel == 0xFFFFFFu);
        }
    }
    EXPECT_TRUE(onlyBlackAndWhite);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));    // margin
    EXPECT_EQ(image.pixel(250, 250), qRgb(0, 0, 0));      // inside the silkscreen block
    EXPECT_EQ(image.pixel(350, 250), qRgb(255, 255, 255));
    EXPECT_GE(black, 100 * 100);                          // the 500-mil block at least
    EXPECT_LT(black, 600 * 400 / 4);                      // copper outline and edges are not drawn
    // The scalable picture of the same placement goes with it.
    ExpectScalablePictureOfTheBoard(*data);
    // The view is given back.
    EXPECT_EQ(View().Zoom, zoom);
    EXPECT_EQ(View().ScrollX, 37);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
}

TEST_F(ImageExportTest, SilkscreenCopyOfAnEmptyOrHugeLayoutSaysSoAndPutsNothing) {
    const struct {
        const char* name;
        bool huge;
        const char* message;
    } cases[] = {
        {"empty", false, "There is nothing to copy: the layout is empty."},
        {"beyond the size cap", true,
         "The image would be 1600040 by 60 pixels, more than the 30000 pixels a side that can be copied to the "
         "clipboard."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ResetTestLayout();
        if (c.huge) PlaceOutline({{0, 0}, {8000000, 0}, {8000000, 100}, {0, 100}});
        boxes_.Clear();
        QGuiApplication::clipboard()->setText("earlier");
        CopySilkscreenToClipboard();
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, c.message);
        EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "earlier");
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
        EXPECT_EQ(View().PaintingSuppressed, kFalse);
    }
}

}  // namespace
