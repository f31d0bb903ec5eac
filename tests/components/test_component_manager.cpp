// The component manager on a real dialog: the preview's zoom, an empty file previewed blank, insert
// at the snapped view centre, find ignoring blanks and case, favourites, delete, the remembered view
// and row, and the library written from the legacy footprints listed and placed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>

#include "components/component_dialog_actions.h"
#include "components/component_files.h"
#include "components/component_library.h"
#include "components/component_manager.h"
#include "components/dialogs/component_manager_frm.h"
#include "components/dialogs/find_component_frm.h"
#include "components/dialogs/preview_box.h"
#include "components_fixture.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_pad_types.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/board_builder.h"
#include "tests/support/no_clipped_text.h"

namespace {

// Black is set as the background, so DrawnExtent treats any pixel that is not black as drawn.
constexpr gdi::Colour kBackground = gdi::Rgb(0, 0, 0);

class ComponentManagerTest : public ComponentsTest {
   protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        // The pad colours passed below all differ from the background.
        Settings().RgbBackground = kBackground;
        SetPadColors(gdi::Rgb(200, 0, 0), gdi::Rgb(0, 200, 0), gdi::Rgb(255, 255, 255), gdi::Rgb(90, 90, 90),
                     gdi::Rgb(0, 0, 255));
    }
    void TearDown() override {
        // The pad brushes are deleted before the base fixture tears down.
        DeletePadBrushes();
        ComponentsTest::TearDown();
    }
    // A component file of one pad of the size (pin 1) and a second pad 200 mils to its right.
    std::string SaveComponent(const std::string& folder, const std::string& name, int32_t size = 60) {
        // Pin 1 is the left pad at (1000, 1000), and the second pad lies at (1200, 1000).
        const int32_t a = AddTestPad(1000, 1000, Layer::AllCopper, size);
        const int32_t b = AddTestPad(1200, 1000, Layer::AllCopper, size);
        PadRecordAt(LayoutEntryAt(a).RecordIndex).Pin = 1;
        const int32_t group = AddTestGroup({a, b}, GroupKind::Component, "J1");
        ClearSelection();
        SelectEntryTree(group);
        EXPECT_EQ(WriteSelectionToComponentFile(folder + name + ".p"), 0);
        ClearSelection();
        // The layout and undo list are emptied, so each test starts with a blank board and only
        // the file.
        ClearLayout();
        ClearUndoList();
        return folder + name + ".p";
    }
    // The box around the pixels that are not background.
    static Rect DrawnExtent(gdi::HDC dc, int32_t w, int32_t h) {
        // The box starts inverted, with left at w and right at -1. An image with no drawn pixel
        // keeps right at -1, which is the "nothing drawn" check.
        Rect r{w, h, -1, -1};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (gdi::GetPixel(dc, x, y) != kBackground)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
        return r;
    }
};

TEST_F(ComponentManagerTest, PreviewZoomIsCappedAndAnEmptyFileIsBlank) {
    SaveComponent(CustomComponentsFolder(), "Small", 20);
    SaveComponent(CustomComponentsFolder(), "Wide", 60);
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    // The memory DC is 200 by 200 pixels, matching the preview calls below.
    CreateMemoryDC(gdi::HDC{}, 200, 200, &dc, &bitmap);
    // The view's zoom is saved here to check that previews hand it back unchanged.
    const float zoom = View().Zoom;

    ShowComponentPreview(dc, 200, 200, "Small", 1, 1);
    Rect r = DrawnExtent(dc, 200, 200);
    // At 0.4 pixels per mil the two pads span 220 mils: about 88 pixels and their outline, centred; a
    // zoom that filled the box would take some 180.
    EXPECT_NEAR(r.right - r.left, 90, 5);
    EXPECT_NEAR((r.left + r.right) / 2, 100, 2);
    EXPECT_EQ(View().Zoom, zoom) << "the view's zoom is given back";

    ShowComponentPreview(dc, 200, 200, "Wide", 1, 2);
    r = DrawnExtent(dc, 200, 200);
    EXPECT_NEAR(r.bottom - r.top, 106, 6) << "260 mils at 0.4, turned upright";
    // The drawing turned upright is narrower than 40 pixels.
    EXPECT_LT(r.right - r.left, 40);

    const std::string empty = CustomComponentsFolder() + "Empty.p";
    // The first 28 bytes of a saved file are the header alone, so this file has no entries.
    WriteFile(empty, ReadFile(CustomComponentsFolder() + "Small.p").substr(0, 28));
    ShowComponentPreview(dc, 200, 200, "Empty", 1, 1);
    EXPECT_EQ(DrawnExtent(dc, 200, 200).right, -1) << "nothing drawn";
    ShowComponentPreview(dc, 200, 200, "Missing", 1, 1);
    EXPECT_EQ(DrawnExtent(dc, 200, 200).right, -1);
    // Neither the empty file nor the missing one raised a message box.
    EXPECT_TRUE(boxes_->Calls().empty());
    // Previews leave the temp list empty.
    EXPECT_EQ(TempComponentCount(), 0);
    DeleteMemoryDC(dc, bitmap);
}

TEST_F(ComponentManagerTest, InsertLandsOnTheGridPointAtTheViewCentreWithSnappingOff) {
    SaveComponent(CustomComponentsFolder(), "Pair");
    // Snapping is off, the grid spacing is 50, the zoom is 0.5, the view is 300 by 200, and the
    // scroll is (11, 7).
    Settings().SnapToGrid = kFalse;
    Settings().SnapSpacing = 50;
    View().Zoom = 0.5f;
    View().ViewWidth = 300;
    View().ViewHeight = 200;
    View().ScrollX = 11;
    View().ScrollY = 7;
    ASSERT_EQ(InsertSelectedComponentIntoSchematic(ComponentFilePath("Pair", 1)), 0);
    int32_t pin1 = 0;
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e)
        if (LayoutEntryAt(e).Kind == ItemKind::Pad && PadRecordAt(LayoutEntryAt(e).RecordIndex).Pin == 1) pin1 = e;
    ASSERT_NE(pin1, 0);
    // The view centre, offset by the scroll, lands on the grid point (300, 200) even with snapping
    // off.
    EXPECT_EQ(GetItemAPos(pin1), (Point{300, 200}));
    // Three entries are selected: the group and its two pads.
    EXPECT_EQ(Selection().LiveCount, 3);
    EXPECT_EQ(InsertSelectedComponentIntoSchematic(ComponentFilePath("Missing", 1)), -1);
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    // A missing file returns -1 and shows the error box for code 103 with the file's path.
    EXPECT_EQ(boxes_->Calls()[0].text, GetFileErrorMessage(103, CustomComponentsFolder() + "Missing.p"));
}

TEST_F(ComponentManagerTest, FindIgnoresBlanksAndCaseAndFindNextRunsOut) {
    // The three library files are empty: only their names matter here.
    for (const char* name : {"DIP 8", "Dip14", "SOIC8"}) WriteFile(LibraryFolder() + name + ".p", "");
    ReadLibraryComponentNames();
    ComponentManagerFrm manager;
    manager.show();
    ExpectNoClippedText(&manager);
    ASSERT_EQ(manager.ComponentsLB()->count(), 3);
    // Find next stays disabled until a find has been done.
    EXPECT_FALSE(manager.Button3Btn()->isEnabled());
    // Button2 runs the find dialog modally. The zero-delay timer fires once that dialog's loop is
    // running, fills in the text and clicks Find.
    QTimer::singleShot(0, [] {
        auto* find = qobject_cast<FindComponentFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(find, nullptr);
        // The text is trimmed to "d i P". Ignoring blanks and case, it matches "DIP 8" (row 0) and
        // "Dip14" (row 1) but not "SOIC8".
        find->FindTB()->setText(" d i P ");
        find->FindBtn()->click();
    });
    manager.Button2Btn()->click();
    EXPECT_EQ(manager.ComponentsLB()->currentRow(), 0);
    EXPECT_TRUE(manager.Button3Btn()->isEnabled());
    manager.Button3Btn()->click();
    EXPECT_EQ(manager.ComponentsLB()->currentRow(), 1);
    // The third search finds no more matches: one box is shown and Find next is disabled again.
    manager.Button3Btn()->click();
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].text, "No more names including \"d i P\" can be found.");
    EXPECT_FALSE(manager.Button3Btn()->isEnabled());
    EXPECT_EQ(ManagerState().FindText, "d i P");
}

TEST_F(ComponentManagerTest, FavouriteAddedTwiceIsWrittenOnce) {
    SaveComponent(CustomComponentsFolder(), "Pair");
    ReadCustomComponentNames();
    // View 1 opens on the custom list where "Pair" was saved.
    ManagerState().View = 1;
    ComponentManagerFrm manager;
    manager.ComponentsLB()->setCurrentRow(0);
    // Button1 adds the current row to the favourites, and the file is written at once as " 1
    // Pair".
    manager.Button1Btn()->click();
    const std::string favourites = CustomFolder() + "FavoritePCBComponents.cfg";
    EXPECT_EQ(ReadFile(favourites), " 1 Pair\r\n");
    // The second add is refused with a box, and the file is not written again.
    manager.Button1Btn()->click();
    ASSERT_EQ(boxes_->Calls().size(), 2u);
    EXPECT_EQ(boxes_->Calls()[0].text, "Pair\r\nhas been added to your favorites list.");
    EXPECT_EQ(boxes_->Calls()[1].text, "Component \"Pair\" is already included in your favorites list.  ");
    EXPECT_EQ(ReadFile(favourites), " 1 Pair\r\n");

    // In the favourites view Button2 is hidden and Button1 removes the entry, which empties both
    // the list and the file.
    manager.SourceOfComponentsRB(2)->click();
    ASSERT_EQ(manager.ComponentsLB()->count(), 1);
    EXPECT_FALSE(manager.Button2Btn()->isVisibleTo(&manager));
    manager.ComponentsLB()->setCurrentRow(0);
    manager.Button1Btn()->click();
    EXPECT_EQ(manager.ComponentsLB()->count(), 0);
    EXPECT_EQ(ReadFile(favourites), "");
}

// A favourites file of more names than the list holds is listed as far as the list goes; neither an
// add nor a remove changes the list or writes the shorter list over the file, and each says why. A
// file the list holds whole but fills refuses an add with its own box, and a remove is written.
TEST_F(ComponentManagerTest, FavouritesFileLongerThanTheListIsNeverWrittenOver) {
    SaveComponent(CustomComponentsFolder(), "Pair");
    ReadCustomComponentNames();
    const std::string favourites = CustomFolder() + "FavoritePCBComponents.cfg";
    const std::string cut =
        "Your favorites file holds more components than the favorites list can take, so only the "
        "first 10000 are listed.  The list cannot be changed: the file is left as it is, so "
        "that none of the others is lost.  To change your favorites, make the file shorter:\r\n" +
        favourites;
    const std::string full =
        "Your favorites list is full: it holds 10000 components.  Remove one from the list before adding "
        "another.";
    const struct {
        const char* name;
        int count;
        std::string addBox, removeBox;
    } cases[] = {
        {"twice as many names as the list holds", 2 * kMostFavoriteComponents, cut, cut},
        {"as many as the list holds", kMostFavoriteComponents, full, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        // All names use source 0, so "Pair" (source 1) is never among them.
        for (int k = 1; k <= c.count; ++k) text += " 0 C" + std::to_string(k) + "\r\n";
        WriteFile(favourites, text);
        ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
        // Boxes are cleared after the read so that only the manager's boxes are counted.
        boxes_->Clear();

        ManagerState().View = 1;
        ComponentManagerFrm manager;
        manager.show();
        manager.ComponentsLB()->setCurrentRow(0);
        QTest::mouseClick(manager.Button1Btn(), Qt::LeftButton);
        ASSERT_EQ(boxes_->Calls().size(), 1u);
        EXPECT_EQ(boxes_->Calls()[0].text, c.addBox);
        EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::Warning);
        // The add was refused: "Pair" is not in the list and the file is unchanged.
        EXPECT_EQ(FindFavoriteComponent("Pair", 1), -1);
        EXPECT_EQ(ReadFile(favourites), text);

        manager.SourceOfComponentsRB(2)->click();
        // The favourites view lists as many names as the list holds.
        ASSERT_EQ(manager.ComponentsLB()->count(), kMostFavoriteComponents);
        manager.ComponentsLB()->setCurrentRow(0);
        QTest::mouseClick(manager.Button1Btn(), Qt::LeftButton);
        if (c.removeBox.empty()) {
            EXPECT_EQ(boxes_->Calls().size(), 1u);
            EXPECT_EQ(manager.ComponentsLB()->count(), kMostFavoriteComponents - 1);
            // The remove writes the file without its first line, " 0 C1".
            EXPECT_EQ(ReadFile(favourites), text.substr(text.find('\n') + 1));
        } else {
            ASSERT_EQ(boxes_->Calls().size(), 2u);
            EXPECT_EQ(boxes_->Calls()[1].text, c.removeBox);
            EXPECT_EQ(manager.ComponentsLB()->count(), kMostFavoriteComponents);
            EXPECT_EQ(ReadFile(favourites), text);
        }
    }
}

TEST_F(ComponentManagerTest, DeleteAsksWithCancelAsTheDefault) {
    const std::string path = SaveComponent(CustomComponentsFolder(), "Pair");
    ReadCustomComponentNames();
    ManagerState().View = 1;
    ComponentManagerFrm manager;
    manager.show();
    manager.ComponentsLB()->setCurrentRow(0);
    // The Cancel queued here answers the delete question from Button3 in the custom view.
    boxes_->QueueAnswer(platform::Answer::Cancel);
    manager.Button3Btn()->click();
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].text, "Delete component \"Pair\"?");
    EXPECT_EQ(boxes_->Calls()[0].defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(boxes_->Calls()[0].icon, platform::Icon::Question);
    EXPECT_TRUE(std::filesystem::exists(path));
    boxes_->QueueAnswer(platform::Answer::Ok);
    // Ok deletes the file.
    manager.Button3Btn()->click();
    EXPECT_FALSE(std::filesystem::exists(path));
    // With no row left selected, insertion is disabled and the preview is blank.
    EXPECT_EQ(manager.ComponentsLB()->currentRow(), -1);
    EXPECT_FALSE(manager.InsertInSchematicBtn()->isEnabled());
    const int32_t w = manager.PreviewWnd()->width(), h = manager.PreviewWnd()->height();
    EXPECT_EQ(DrawnExtent(manager.PreviewWnd()->Dc(), w, h).right, -1);
}

TEST_F(ComponentManagerTest, ViewAndRowAreRememberedAcrossOpenings) {
    SaveComponent(CustomComponentsFolder(), "A");
    SaveComponent(CustomComponentsFolder(), "B");
    ReadCustomComponentNames();
    {
        ComponentManagerFrm manager;
        // A first opening shows view 0.
        EXPECT_TRUE(manager.SourceOfComponentsRB(0)->isChecked());
        manager.SourceOfComponentsRB(1)->click();
        manager.ComponentsLB()->setCurrentRow(1);
    }
    ComponentManagerFrm again;
    EXPECT_TRUE(again.SourceOfComponentsRB(1)->isChecked());
    EXPECT_EQ(again.ComponentsLB()->currentRow(), 1);
    EXPECT_EQ(again.ComponentsLB()->currentItem()->text().toStdString(), "B");
}

TEST_F(ComponentManagerTest, RenameFromTheManagerChoosesTheNewName) {
    SaveComponent(CustomComponentsFolder(), "Old");
    ReadCustomComponentNames();
    ManagerState().View = 1;
    ComponentManagerFrm manager;
    manager.ComponentsLB()->setCurrentRow(0);
    // The timer fills the modal rename dialog, found through its child object names, once Button2
    // has opened it.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("FilenameTB")->setText("New");
        dialog->findChild<QPushButton*>("RenameBtn")->click();
    });
    manager.Button2Btn()->click();
    ASSERT_NE(manager.ComponentsLB()->currentItem(), nullptr);
    EXPECT_EQ(manager.ComponentsLB()->currentItem()->text().toStdString(), "New");
    // The new name becomes the remembered custom name and the selected row.
    EXPECT_EQ(ManagerState().CustomName, "New");
}

TEST_F(ComponentManagerTest, TheBuiltLibraryIsListedAndOneOfItsComponentsPlaced) {
    BuildLegacyPadTypes();
    // 264 library files are written.
    ASSERT_EQ(WriteLegacyFootprintLibrary(LibraryFolder()), 264);
    ReadLibraryComponentNames();
    ComponentManagerFrm manager;
    manager.show();
    ExpectNoClippedText(&manager);
    ASSERT_EQ(manager.ComponentsLB()->count(), 264);
    const QList<QListWidgetItem*> found = manager.ComponentsLB()->findItems("Cap - 0.1uf axial ceramic, decoupling",
                                                                            Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    manager.ComponentsLB()->setCurrentItem(found.first());
    const int32_t w = manager.PreviewWnd()->width(), h = manager.PreviewWnd()->height();
    // Selecting the row draws its preview.
    EXPECT_NE(DrawnExtent(manager.PreviewWnd()->Dc(), w, h).right, -1) << "the preview shows it";
    manager.InsertInSchematicBtn()->click();
    // Inserting accepts the manager dialog.
    EXPECT_EQ(manager.result(), QDialog::Accepted);
    int32_t groups = 0, pads = 0;
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) {
        groups += LayoutEntryAt(e).Kind == ItemKind::Group;
        pads += LayoutEntryAt(e).Kind == ItemKind::Pad;
    }
    EXPECT_EQ(groups, 1);
    // This footprint places one group with two pads.
    EXPECT_EQ(pads, 2);
    // The inserted name becomes the remembered library name.
    EXPECT_EQ(ManagerState().LibraryName, "Cap - 0.1uf axial ceramic, decoupling");
}

}  // namespace
