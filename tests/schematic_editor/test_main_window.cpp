// Wiremill's main window from start to close: the start without a file, a quoted path with blanks to a
// schematic of three sheets, a missing file, the tab strip switching sheets, the menus that exist and
// those that wait for their commands, and the close prompt.
#include <QAbstractButton>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "drawing_window/editor_state.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "tests/support/no_clipped_text.h"
#include "wiremill_window.h"

namespace {

using namespace wiremill;

TEST_F(WiremillWindowTest, WithoutAFileStartsOnOneUntitledSheetWithTheSelectTool) {
    Open("");
    EXPECT_EQ(frame_->windowTitle(), QString("Wiremill - (Untitled)"));
    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(SheetTabCount(), 1);
    EXPECT_EQ(SelectedSheetTab(), 1);
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::Select);
    EXPECT_EQ(Editor().CurrentToolbar, 1);
    EXPECT_TRUE(Toolbar(1)->isVisible());
    EXPECT_TRUE(SideToolbarRB(0)->isChecked());
    EXPECT_EQ(Editor().UIIdle, kTrue);
    EXPECT_EQ(SchematicDocument().Modified, 0);
    ExpectNoClippedText(frame_.get());
    EXPECT_TRUE(boxes_.Calls().empty());
}

// A tooltip has no access key: the tables' "&&" shows as one "&".
TEST_F(WiremillWindowTest, ToolTipsShowASingleAmpersand) {
    Open("");
    std::vector<std::string> shown;
    for (int16_t bar = 0; bar < 32; ++bar)
        for (const ToolbarButton& button : ToolbarButtons(bar))
            if (button.Control != nullptr && button.ToolTip.find('&') != std::string::npos)
                shown.push_back(button.Key + ":" + button.Control->toolTip().toStdString());
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"ComponentManager: Component & symbol manager ",
                                               "PlaceBodyAndTextUp: Place component body & text up ",
                                               "RotateBodyAndTextLeft: Rotate component body & text left ",
                                               "RotateBodyAndTextRight: Rotate component body & text right "}));
}

TEST_F(WiremillWindowTest, AQuotedPathWithBlanksOpensItsThreeSheetsTheFirstLiveAndFitted) {
    const std::string path = WriteSchematic("three sheets.SCH", {"Main", "Power", "Inputs"});
    Open("\"" + path + "\"");
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Wiremill - " + path);
    ASSERT_EQ(SheetTabCount(), 3);
    EXPECT_EQ(SheetTabAt(1).Name, "Main");
    EXPECT_EQ(SheetTabAt(2).Name, "Power");
    EXPECT_EQ(SheetTabAt(3).Name, "Inputs");
    EXPECT_EQ(SelectedSheetTab(), 1);
    EXPECT_EQ(LiveSheetName(), "Main");
    // Fitted: the sheet's extents, with 5 percent to spare, fill the view along one side.
    const gdi::Rect e = GetLayoutExtents();
    const float fit = std::min(View().ViewWidth / ((e.right - e.left) * 1.05f),
                               View().ViewHeight / ((e.bottom - e.top) * 1.05f));
    EXPECT_FLOAT_EQ(View().Zoom, fit);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// The live sheet is drawn in the window: its wires in the wire colour on the white background. With
// WIREMILL_SCREENSHOT naming a file, the whole window is saved there (the picture under docs/).
TEST_F(WiremillWindowTest, TheLiveSheetIsDrawnInTheWindow) {
    const std::string path = WriteSchematic("ring oscillator.SCH", {"Oscillator", "Power", "Notes"}, true);
    Open("\"" + path + "\"");
    const QImage view = frame_->ViewArea()->viewWnd()->grab().toImage();
    int black = 0;
    int white = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QColor c = view.pixelColor(x, y);
            if (c == Qt::black) ++black;
            if (c == Qt::white) ++white;
        }
    }
    EXPECT_GT(black, 500);
    EXPECT_GT(white, view.width() * view.height() / 2);
    if (const char* shot = std::getenv("WIREMILL_SCREENSHOT")) {
        EXPECT_TRUE(frame_->grab().save(QString::fromUtf8(shot)));
    }
}

TEST_F(WiremillWindowTest, AMissingFileShowsItsErrorAndLeavesANewSchematic) {
    Open("\"" + folder_.File("no such file.SCH") + "\"");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("no such file.SCH"), std::string::npos);
    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(frame_->windowTitle(), QString("Wiremill - (Untitled)"));
}

TEST_F(WiremillWindowTest, MenusHoldEveryItemAndOnlyWorkingOnesAreEnabled) {
    Open("");
    for (const char* name : {"FileMnu", "EditMnu", "ViewMnu", "SheetMnu", "ComponentMnu", "HelpMnu", "PopupMnu"})
        EXPECT_NE(frame_->Menu(name), nullptr) << name;
    // Every item has its command now: none is left greyed out for want of one.
    EXPECT_TRUE(MenuItemsWithoutCommand().empty());
    for (const char* name : {"FileExitMnu", "FileNewMnu", "FileOpenMnu", "FileSaveMnu", "EditUndoMnu",
                             "FileCheckForNetlistErrorsMnu", "ViewZoomInMnu", "ViewZoomToFitMnu", "SheetNewMnu",
                             "HelpAboutMnu", "PopupPropertiesMnu", "FilePrintMnu", "ViewOptionsMnu",
                             "ComponentManagerMnu", "PopupComponentManagerMnu"})
        EXPECT_TRUE(frame_->MenuItem(name)->isEnabled()) << name;
    EXPECT_FALSE(frame_->Menu("OverlayMnu")->menuAction()->isVisible());
    // The tool bars' plain buttons all run their commands; only Tracemill's layer and net stepping
    // buttons, which Wiremill's bars do not show, are left without one.
    EXPECT_EQ(ToolbarKeysWithoutCommand(),
              (std::vector<std::string>{"MoveToTopLayer", "MoveToBottomLayer", "NetlistFirst", "NetlistPrev",
                                        "NetlistNext", "NetlistLast"}));
}

}  // namespace
