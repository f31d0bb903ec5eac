// Wiremill's real start-up (the one main runs) from a blank roles table as a new process has it: every
// role is the program's own or one of the few that have nothing to do in a schematic editor, and a
// person's session with the mouse (two parts placed, wired, a right click that opens the popup menu, a
// save and a reopen) works. (Help is run in the shipped program: test_program_runs.cpp.)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <set>

#include "drawing_window/editor_state.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "platform/file_dialogs.h"
#include "platform/settings_store.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/startup.h"
#include "tests/programs/program_fixture.h"
#include "tests/support/role_slots.h"
#include "tool_fixture.h"

namespace wiremill {
namespace {

namespace fs = std::filesystem;

using Place = std::pair<int32_t, int32_t>;

std::set<Place> PlacesOfKind(int16_t kind) {
    std::set<Place> places;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (!IsEntryInUse(slot) || EntryAt(slot).Kind != kind) continue;
        const gdi::Point p = GetItemAPos(slot);
        places.insert({p.x, p.y});
    }
    return places;
}

int32_t CountComponents() {
    int32_t count = 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (IsEntryInUse(slot) && EntryAt(slot).Kind == SchematicItemKind::Group &&
            GroupRecordAt(EntryAt(slot).RecordIndex).Kind == SchematicGroupKind::Component)
            ++count;
    }
    return count;
}

// The places both ends of every wire lie on.
std::set<Place> WireEnds() {
    std::set<Place> ends;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (!IsEntryInUse(slot) || EntryAt(slot).Kind != SchematicItemKind::Wire) continue;
        const WireRecord& wire = TraceRecordAt(EntryAt(slot).RecordIndex);
        for (int32_t end : {wire.EndA, wire.EndB}) {
            const gdi::Point p = GetItemAPos(end);
            ends.insert({p.x, p.y});
        }
    }
    return ends;
}

// The roles that have nothing to do in Wiremill, each with the reason; every other role is its own.
const std::vector<std::string> kRolesWithNothingToDo = {
    // A schematic has no layers and no pad types: only the layout program's trace, plane and placing
    // tools ask the tool bar for a layer or a pad, and only its new-pad dialog hands a pad type over.
    "GetToolbarLayer",
    "GetSelectedPadChoice",
    // The component placement picture is the layout program's export; Wiremill draws its own bitmap
    // and metafile of the sheet.
    "DrawPlacementImage",
    "SetPadChoice",
};

class WiremillProgramTest : public ProgramStartTest<MainFrm> {
   protected:
    WiremillProgramTest() : ProgramStartTest("Wiremill", StartSchematicProgram) {}
    void TearDown() override {
        platform::SetFileDialogSink(nullptr);
        ProgramStartTest::TearDown();
    }
    // Writes a schematic of the named sheets (empty pages) before the start-up, as another session
    // of the program would have, and returns its path.
    std::string WriteSheets(const std::string& name, const std::vector<std::string>& sheets) {
        InstallSchematicProgramRoles();
        ResetSheetTables();
        InitSheetBank();
        NewSchematic();
        RenameCurrentSheet(sheets.front());
        for (size_t i = 1; i < sheets.size(); ++i) AddNewSheetWithPage(sheets[i], 1);
        const std::string path = account_.File(name);
        EXPECT_EQ(SaveSchematicFile(path), 0);
        SetProgramRoles(ProgramRoles{});
        return path;
    }
    // The tab strip as the window shows it.
    QImage ShownSheetTabs() const {
        QApplication::processEvents();
        return frame_->findChild<QWidget*>("SheetTabsWnd")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(WiremillProgramTest, TheStartUpInstallsEveryRoleBeforeTheWindowAndLeavesNoneWithoutWork) {
    Start("");
    EXPECT_EQ(RolesWithoutProgramWork(Roles(), TEST_SOURCE_DIR "/layout_document/program_roles.h"),
              kRolesWithNothingToDo);
    EXPECT_TRUE(fs::is_directory(account_.File("home/Documents/Tracemill/SchComponents_Custom")));
    EXPECT_TRUE(boxes_.Calls().empty());
}

// A relative custom folder written into the settings file: each start says once which folder is used
// instead, and the custom folders are made there, not beside wherever the program was started.
TEST_F(WiremillProgramTest, ARelativeCustomFolderIsToldOnceAStartNamingTheHomeFolderUsed) {
    platform::SaveSetting("Tracemill", "Startup", "CustomComponentsPath", "relcustom");
    const std::string box = "The \"Custom Components Directory\" setting is not a full path: relcustom\n\nSet the "
                            "\"Custom Components Directory\" in the Options dialog box.\n\nThe folder " +
                            account_.Home() + "/ is used instead.";
    Start("");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, box);
    EXPECT_EQ(boxes_.Calls()[0].title, "Wiremill");
    EXPECT_TRUE(fs::is_directory(account_.Home() + "/SchComponents_Custom"));
    EXPECT_FALSE(fs::exists("relcustom"));
    Restart("");
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[1].text, box);
}

TEST_F(WiremillProgramTest, TwoPartsWiredWithTheMouseAndARightClickMenuSurviveASaveAndAReopen) {
    // A component of the person's own, two pins, in the custom folder.
    platform::SaveSetting("Tracemill", "Startup", "CustomComponentsPath", account_.File("custom"));
    fs::create_directories(account_.File("custom/SchComponents_Custom"));
    InstallSchematicProgramRoles();
    ResetSheetTables();
    InitSheetBank();
    AddNewSheet("Sheet1");
    ASSERT_EQ(WriteTestComponentFile(account_.File("custom/SchComponents_Custom/7400.s"), "7400", "U1", 2), 0);
    SetProgramRoles(ProgramRoles{});

    Start("");
    QTest::mouseClick(SideToolbarRB(SchematicTool::PlaceComponent), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentTool, SchematicTool::PlaceComponent);
    QComboBox* parts = ToolbarControls().CompTypesLB;
    ASSERT_NE(parts, nullptr);
    const int row = parts->findText("7400", Qt::MatchContains);
    ASSERT_GE(row, 0);
    parts->setCurrentIndex(row);
    const int w = View()->width();
    const int h = View()->height();
    for (const QPoint at : {QPoint(w / 4, h / 3), QPoint(w / 2, h / 3)}) {
        QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(View(), at);
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    }
    ASSERT_EQ(CountComponents(), 2);
    const std::set<Place> pins = PlacesOfKind(SchematicItemKind::Pin);
    ASSERT_EQ(pins.size(), 4u);
    // The first pin of the left part to the first pin of the right one.
    std::vector<Place> sorted(pins.begin(), pins.end());
    const Place left = sorted.front();
    const Place right = *std::find_if(sorted.begin(), sorted.end(), [&](Place p) { return p.first != left.first; });

    QTest::mouseClick(SideToolbarRB(SchematicTool::Wire), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentTool, SchematicTool::Wire);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, WindowPointOf(left.first, left.second));
    QTest::mouseMove(View(), WindowPointOf(right.first, right.second));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, WindowPointOf(right.first, right.second));
    QTest::keyClick(View(), Qt::Key_Return);
    const std::set<Place> ends = WireEnds();
    EXPECT_TRUE(ends.count(left) == 1 && ends.count(right) == 1);

    // A right click on the left part opens the popup menu, which names the part.
    std::string rotateCaption = "<no menu>";
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            rotateCaption = frame_->MenuItem("PopupRotateMnu") != nullptr
                                ? frame_->MenuItem("PopupRotateMnu")->text().toStdString()
                                : frame_->Menu("PopupRotateMnu")->title().toStdString();
            menu->close();
        }
    });
    QTest::mouseClick(View(), Qt::RightButton, Qt::NoModifier, WindowPointOf(left.first, left.second) + QPoint(5, 0));
    EXPECT_EQ(rotateCaption, "Rotate component");
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::Select);

    const std::string path = account_.File("two parts.sch");
    platform::SetFileDialogSink([path](const platform::FileDialogCall&) { return path; });
    frame_->MenuItem("FileSaveMnu")->trigger();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(SchematicDocument().Modified, kFalse);
    Restart(path);
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Wiremill - " + path);
    EXPECT_EQ(CountComponents(), 2);
    EXPECT_EQ(PlacesOfKind(SchematicItemKind::Pin), pins);
    EXPECT_EQ(WireEnds(), ends);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// A two-sheet schematic from the command line, then File > Open of a one-sheet one: the strip shows
// the one sheet's tab, as a fresh drawing of it does (it used to keep the first file's two tabs until
// the window was resized).
TEST_F(WiremillProgramTest, FileOpenShowsTheTabsOfTheSchematicOpened) {
    const std::string two = WriteSheets("two sheets.sch", {"Sheet1", "Sheet2"});
    const std::string one = WriteSheets("one sheet.sch", {"Sheet1"});
    Start(two);
    ASSERT_EQ(SheetTabCount(), 2);
    const QImage twoTabs = ShownSheetTabs();
    platform::SetFileDialogSink([one](const platform::FileDialogCall&) { return one; });
    frame_->MenuItem("FileOpenMnu")->trigger();
    ASSERT_EQ(SheetCount(), 1);
    ASSERT_EQ(SheetTabCount(), 1);
    const QImage shown = ShownSheetTabs();
    EXPECT_NE(shown, twoTabs);
    PaintSheetTabs();
    EXPECT_EQ(shown, ShownSheetTabs());
    EXPECT_TRUE(boxes_.Calls().empty());
}

// File > "Export schematic image..." asks for the picture's file type in a dialog captioned for the
// schematic program, not with the layout program's caption; Cancel ends the command.
TEST_F(WiremillProgramTest, TheImageExportDialogCarriesTheSchematicCaption) {
    Start("");
    EXPECT_EQ(CaptionOfDialogCancelled("FileExportSchematicToBitmapMnu", "ExportBmpFrm"), "Export schematic image");
}

}  // namespace
}  // namespace wiremill
