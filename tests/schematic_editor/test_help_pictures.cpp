// The pictures of Wiremill's manual, made as a person sees them: the main window with the sample LED
// flasher, and every component and symbol of the library on one sheet, each with its name. With
// SAVE_HELP_PICTURES set to the help folder (help/ of the sources) the pictures are written there:
//   SAVE_HELP_PICTURES=$PWD/help QT_QPA_PLATFORM=offscreen build/tests/schematic_editor_tests --gtest_filter='HelpPictures.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "components/component_files.h"
#include "drawing_window/view.h"
#include "schematic_document/component_files.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/temp_component.h"
#include "schematic_editor/image_export.h"
#include "tests/schematic_editor/wiremill_window.h"
#include "tests/support/no_clipped_text.h"

namespace {

namespace fs = std::filesystem;

const std::string kWiremillFolder = std::string(WIREMILL_PROGRAM_DIR) + "/";

void KeepPicture(const QImage& picture, const std::string& name) {
    if (const char* folder = std::getenv("SAVE_HELP_PICTURES")) {
        EXPECT_TRUE(picture.save(QString::fromStdString(std::string(folder) + "/" + name)));
    }
}

// Whether the picture has pixels of more than one colour: something is drawn.
bool IsVaried(const QImage& picture) {
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if (picture.pixel(x, y) != first) return true;
    return false;
}

std::vector<std::string> LibraryFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kWiremillFolder + folder)) {
        if (entry.path().extension() == ".s") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

using HelpPictures = WiremillWindowTest;

TEST_F(HelpPictures, TheWindowWithTheSampleLedFlasher) {
    Open(kWiremillFolder + "Sample LED flasher.sch");
    ASSERT_EQ(wiremill::LiveSheetName(), "Sheet1");
    // Near enough for the labels to be read, with the whole circuit in view.
    ZoomToPoint(0.14f, {4300, 3300}, kTrue);
    QApplication::processEvents();
    ExpectNoClippedText(frame_.get());
    const QImage picture = frame_->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(IsVaried(picture));
    KeepPicture(picture, "wiremill-window.png");
}

TEST_F(HelpPictures, EveryLibraryPartOnOneSheetWithItsName) {
    EmptySheet();
    std::vector<std::string> files = LibraryFiles("SchComponents_Library");
    const std::vector<std::string> symbols = LibraryFiles("SchSymbols_Library");
    files.insert(files.end(), symbols.begin(), symbols.end());
    ASSERT_GT(files.size(), 40u);
    constexpr int32_t kColumns = 6;
    constexpr int32_t kCellWidth = 1900;
    constexpr int32_t kCellHeight = 2200;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const int32_t x = 300 + static_cast<int32_t>(i % kColumns) * kCellWidth;
        const int32_t y = 900 + static_cast<int32_t>(i / kColumns) * kCellHeight;
        ASSERT_EQ(wiremill::ReadComponentFileIntoTempList(files[i]), 0);
        gdi::Rect unused{};
        wiremill::MoveTempComponentTo({x, y}, &unused);
        const gdi::Rect bounds = wiremill::GetTempComponentRect();
        wiremill::CopyComponentListToLayout();
        wiremill::ClearSelection();
        ClearTempComponentList();
        wiremill::SchematicTextRecord name;
        name.Text = fs::path(files[i]).stem().string();
        name.Height = 70;
        name.Weight = 2;
        name.X = bounds.left;
        name.Y = bounds.top - 150;
        wiremill::AddTextToLayout(name);
    }
    const std::string bitmap = folder_.File("library.bmp");
    ASSERT_EQ(wiremill::WriteLayoutToBitmap(100, 100, bitmap), 0);
    const QImage picture(QString::fromStdString(bitmap));
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(IsVaried(picture));
    KeepPicture(picture, "wiremill-library.png");
}

}  // namespace
