// Wiremill's settings in a settings folder of the test's own: the first start's defaults, the custom
// folder shared with Tracemill through the "Tracemill" store, spacings held to the options range, and
// the snap writer touching only its keys.
#include <gtest/gtest.h>

#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "shell_common/folders.h"
#include "shell_common/settings.h"
#include "platform/app_identity.h"
#include "platform/settings_store.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_types.h"
#include "schematic_editor/settings.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace wiremill;

// Each test runs as "Wiremill" with its own empty settings folder; TearDown puts back the
// "Tracemill" name, clears the folder and resets the global settings, so later tests are not
// affected.
class SchematicSettingsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        platform::SetProgramName("Wiremill");
        platform::SetSettingsFolder(folder_.Path());
        // Clears any values a previous test loaded into the shared editor settings.
        ResetEditorSettings();
    }
    void TearDown() override {
        platform::SetSettingsFolder("");
        platform::SetProgramName("Tracemill");
        ResetEditorSettings();
        // The schematic settings, default page size and drawing colours are globals too, so each
        // is reset by hand.
        SchematicSettings() = SchematicEditorSettings{};
        DefaultPageSize() = 1;
        TheDrawingColors() = DrawingColors{};
    }
    TempFolder folder_;
};

TEST_F(SchematicSettingsTest, FirstStartGivesTheDefaults) {
    // With nothing stored in the folder, every value below comes from LoadSettings' defaults.
    wiremill::LoadSettings();
    const EditorSettings& s = Settings();
    EXPECT_EQ(s.RgbBackground, 16777215u);
    EXPECT_EQ(SchematicSettings().RgbWiresAndParts, 0u);
    EXPECT_EQ(s.RgbTopCorner, 8421504u);
    EXPECT_EQ(s.RgbEdge, 0u);
    EXPECT_EQ(s.RgbSelected, 16711680u);
    EXPECT_EQ(s.RgbGrid, 0u);
    EXPECT_EQ(s.ShowGrid, kTrue);
    EXPECT_EQ(s.GridSpacing, 200);
    EXPECT_EQ(s.SnapToGrid, kTrue);
    EXPECT_EQ(s.SnapSpacing, 50);
    EXPECT_EQ(SchematicSettings().ShowStatusBar, kTrue);
    EXPECT_EQ(s.PrintPageFooter, kTrue);
    EXPECT_EQ(s.PrinterPaperSize, -100);
    EXPECT_EQ(DefaultPageSize(), 1);
    EXPECT_EQ(s.DisplayUnits, 0);
    EXPECT_EQ(s.RightMouseButton, 0);
    // Each file history slot starts as an empty string.
    for (const std::string& entry : s.FileHistory) EXPECT_EQ(entry, "");
    EXPECT_EQ(s.CustomComponentsPath, GetDefaultCustomFilesDirectory());
    EXPECT_EQ(s.LastSavedVersionNumber, 0);
    // The drawing colours come out equal to RgbTopCorner and RgbSelected above, so
    // ApplyDrawingColors carries those settings into them.
    ApplyDrawingColors();
    EXPECT_EQ(TheDrawingColors().Corner, 8421504u);
    EXPECT_EQ(TheDrawingColors().Selected, 16711680u);
}

TEST_F(SchematicSettingsTest, TheCustomFolderIsOneForBothPrograms) {
    wiremill::LoadSettings();
    Settings().CustomComponentsPath = "/home/someone/parts";
    wiremill::SaveSettings();
    // The custom path is written under the "Tracemill" store and not under "Wiremill", while other
    // keys such as SnapSpacing still go to "Wiremill".
    EXPECT_EQ(platform::GetSetting("Tracemill", "Startup", "CustomComponentsPath", ""), "/home/someone/parts");
    EXPECT_FALSE(platform::HasSetting("Wiremill", "Startup", "CustomComponentsPath"));
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "SnapSpacing", ""), "50");

    // Tracemill reads it, and what Tracemill writes Wiremill reads (through the shared reader and
    // writer that Tracemill's settings loader and saver use).
    platform::SetProgramName("Tracemill");
    // Under Tracemill's name, the shared reader finds the value that Wiremill's SaveSettings
    // wrote.
    Settings().CustomComponentsPath = ReadCustomFilesFolderSetting();
    EXPECT_EQ(Settings().CustomComponentsPath, "/home/someone/parts");
    Settings().CustomComponentsPath = "/home/someone/other";
    WriteCustomFilesFolderSetting(Settings().CustomComponentsPath);
    platform::SetProgramName("Wiremill");
    // Loading again as Wiremill reads the value Tracemill wrote, so both programs use one setting.
    wiremill::LoadSettings();
    EXPECT_EQ(Settings().CustomComponentsPath, "/home/someone/other");
}

TEST_F(SchematicSettingsTest, SpacingsAreHeldToTheOptionsRange) {
    const struct {
        const char* stored;
        double expected;
    } rows[] = {{"0", 1}, {"-5", 1}, {"0.25", 1}, {"12.5", 12.5}, {"5000", 1000}, {"abc", 50}, {"1e400", 50}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        // Both keys get the same stored text, so one row checks both spacings.
        platform::SaveSetting("Wiremill", "Startup", "SnapSpacing", r.stored);
        platform::SaveSetting("Wiremill", "Startup", "GridSpacing", r.stored);
        wiremill::LoadSettings();
        EXPECT_EQ(Settings().SnapSpacing, r.expected);
        // Only the fallback rows give 50, and there the grid's own default is 200, not the snap
        // value.
        EXPECT_EQ(Settings().GridSpacing, r.expected == 50 ? 200 : r.expected);
    }
}

TEST_F(SchematicSettingsTest, TheSnapWriterTouchesOnlyItsKeys) {
    wiremill::LoadSettings();
    Settings().SnapSpacing = 19.69;
    Settings().SnapToGrid = kFalse;
    // The settings were loaded but never saved, so after this call any key found in the store was
    // written by SaveSnapSettings.
    SaveSnapSettings();
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "SnapToGrid", ""), "False");
    // The spacing is written back as "19.69", the same text the value was set from.
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "SnapSpacing", ""), "19.69");
    EXPECT_FALSE(platform::HasSetting("Wiremill", "Startup", "GridSpacing"));
    // Snap keys belong to Wiremill's store alone; nothing goes to Tracemill's.
    EXPECT_FALSE(platform::HasSetting("Tracemill", "Startup", "SnapSpacing"));
}

}  // namespace
