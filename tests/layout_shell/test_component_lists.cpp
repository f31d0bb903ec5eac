// The pad and component lists of their tool bars after a start: favourites first, the row of the
// component or pad asked for, the first heading otherwise, and the small drills of four-layer boards.
// Also that start-up loads the custom pads, the component names and the favourites.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>

#include "components/component_files.h"
#include "components/pad_library.h"
#include "layout_document/board_settings.h"
#include "shell_common/component_lists.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/folders.h"
#include "shell_common/toolbar_choices.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

// Each test starts the real program, so the tool bar lists exist and the files written here land
// in the fixture's temporary folder.
class ComponentListsTest : public ShellTest {};

void Touch(const std::string& path, const std::string& text = "") {
    // The temporary stream writes the text and closes at the end of the statement, so the file is
    // complete before the next Start reads it. Binary mode keeps the \r\n line ends as written.
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ComponentListsTest, StartUpLoadsPadsNamesAndFavourites) {
    Start();
    const std::string custom = GetCustomFilesDirectory();
    // The first start only finds the custom folder; the files are written with no frame open and
    // are read by the second start.
    Discard();
    Touch(custom + "PCBPads_Custom.cfg", "Tracemill XQW3307\r\n 1 \r\n 2  0  2  75  75  350  100 \r\n");
    Touch(custom + "FavoritePCBComponents.cfg", " 1 Mine\r\n");
    Touch(GetCustomComponentsDirectory() + "Mine.p");
    Start();
    EXPECT_EQ(PadLibraryEntryAt(108).Size1, 75);
    EXPECT_EQ(CustomComponentNames(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(FavoriteAt(1).Name, "Mine");
    EXPECT_EQ(Choices().PadChoice, 16) << "the round 56-mil pad";
}

TEST_F(ComponentListsTest, ComponentListSelectsTheFavouriteRowFirst) {
    Start();
    InitComponentLists();
    AddFavoriteComponent("Mine", 1);
    Touch(GetCustomComponentsDirectory() + "Mine.p");
    Touch(GetCustomComponentsDirectory() + "Other.p");
    ReadCustomComponentNames();
    QComboBox* list = ToolbarControls().CompTypesLB;
    FillComponentList("Mine", 1);
    // Headings are rows of their own: favourites heading, Mine, custom heading, Mine, Other,
    // library heading. So Other, a custom component only, sits at row 4.
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->itemText(0).toStdString(), "Favorite Components:");
    EXPECT_EQ(list->itemText(1).toStdString(), "   Mine");
    EXPECT_EQ(list->itemText(2).toStdString(), "Custom Components:");
    EXPECT_EQ(list->itemText(5).toStdString(), "Library Components:");
    EXPECT_EQ(list->currentIndex(), 1);
    FillComponentList("Other", 1);
    EXPECT_EQ(list->currentIndex(), 4);
    FillComponentList("Other", 0);
    EXPECT_EQ(list->currentIndex(), 0) << "no match selects the first heading";
}

TEST_F(ComponentListsTest, PadListKeepsSmallDrillsForFourLayerBoardsOnly) {
    Start();
    QComboBox* list = ToolbarControls().PadTypesLB;
    Board().CopperLayers = 2;
    FillPadList(16);
    EXPECT_EQ(list->currentData().toInt(), 16);
    // Slot 1 is left out of the list on two layers and listed on four.
    EXPECT_EQ(list->findData(1), -1);
    Board().CopperLayers = 4;
    // 999 matches no pad, so the first row, the favourites heading, is selected.
    FillPadList(999);
    EXPECT_NE(list->findData(1), -1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(0).toStdString(), "Favorite Pads:");
}

}  // namespace
