// Wiremill's component and symbol manager and rename dialog on the real main window: the sources and
// their buttons, the remembered source and row, favourites added and removed (the file's content),
// insert at the snapped view centre as one undo step, previews of a small, an empty, a damaged and a
// flat file, find and find next in a library list, delete, and the rename that never replaces another
// file, also one whose name differs only in letter case.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "components/component_dialog_actions.h"
#include "components/component_files.h"
#include "components/dialogs/find_component_frm.h"
#include "components/dialogs/preview_box.h"
#include "components/dialogs/rename_component_frm.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "platform/files.h"
#include "schematic_document/component_files.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_line.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/component_manager_frm.h"
#include "schematic_editor/rename_component_frm.h"
#include "schematic_editor/sheet_tabs.h"
#include "modal_answer.h"
#include "tests/support/no_clipped_text.h"
#include "tool_fixture.h"
#include "wiremill_window.h"

namespace wiremill {
namespace {

// The file is read in binary so that the favourites file's \r\n line ends compare exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Each test gets an opened window and its own custom folder under the test folder, and the
// component lists are set up again for it.
class ComponentManagerTest : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        Open("");
        Settings().CustomComponentsPath = folder_.File("custom");
        std::filesystem::create_directories(Settings().CustomComponentsPath);
        InitComponentLists();
    }
    void TearDown() override {
        // The small dialogs' values, the manager's remembered source, rows and find text, and the
        // component lists are all reset, so no test sees another's choices.
        SmallDialogs() = SmallDialogValues{};
        ResetComponentManagerState();
        InitComponentLists();
        WiremillWindowTest::TearDown();
    }
    // A component of the given pins (pin 1 its reference point) saved under the name in the source's
    // folder; the sheet is new again afterwards.
    static std::string SaveComponent(int16_t source, const std::string& name, int32_t pins = 2) {
        const std::string path = GetComponentFilePath(name, source);
        EXPECT_EQ(WriteTestComponentFile(path, name, "U1", pins), 0);
        ResetSheet();
        return path;
    }
    static void ResetSheet() {
        NewSchematic();
        SyncSheetTabsWithBank();
    }
    // Each test calls this after writing its files and before opening the manager, so the four
    // name lists the manager shows include those files.
    static void ReadNameLists() {
        ReadCustomComponentNames();
        ReadCustomSymbolNames();
        ReadLibraryComponentNames();
        ReadLibrarySymbolNames();
    }
    static std::vector<std::string> Rows(ComponentManagerFrm& m) {
        std::vector<std::string> rows;
        for (int r = 0; r < m.ComponentsLB()->count(); ++r) rows.push_back(m.ComponentsLB()->item(r)->text().toStdString());
        return rows;
    }
    // The name must match a row exactly. The ASSERT leaves only this helper, so the calling test
    // goes on after a failure.
    static void Choose(ComponentManagerFrm& m, const std::string& name) {
        const auto found = m.ComponentsLB()->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        m.ComponentsLB()->setCurrentItem(found.first());
    }
    // The box around the preview's pixels that are not the background.
    static gdi::Rect DrawnExtent(ComponentManagerFrm& m) {
        QApplication::processEvents();
        const gdi::HDC dc = m.PreviewWnd()->Dc();
        const int32_t w = m.PreviewWnd()->width();
        const int32_t h = m.PreviewWnd()->height();
        gdi::Rect r{w, h, -1, -1};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (gdi::GetPixel(dc, x, y) != Settings().RgbBackground)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
        return r;
    }
    std::string FavouritesFile() const { return Settings().CustomComponentsPath + "/FavoriteSchComponents.cfg"; }
};

TEST_F(ComponentManagerTest, SourcesDefineTheButtonsAndTheSourceAndRowAreRemembered) {
    // Sources 0 to 4 are library components, custom components, library symbols, custom symbols
    // and favourites; SaveComponent writes to the folders of 1 and 3.
    SaveComponent(1, "Buffer");
    SaveComponent(1, "Amp");
    SaveComponent(3, "GND", 1);
    ReadNameLists();
    ResetComponentManagerState();
    {
        ComponentManagerFrm m(frame_.get());
        m.show();
        EXPECT_EQ(m.windowTitle(), QString("Component and symbol manager"));
        EXPECT_TRUE(m.SourceOfComponentsRB(0)->isChecked()) << "library components at start-up";
        EXPECT_EQ(m.GetChosenOrientation(), 1);
        struct Case {
            int source;
            const char *button1, *button2, *button3;
            bool shown23;
        };
        // Library sources offer Find and Find next, custom sources offer Rename and Delete, and
        // favourites offer only Remove. Source 1 comes last, so the list below shows the custom
        // components.
        for (const Case& c : {Case{0, "Add to favorites", "Find...", "Find next", true},
                              Case{2, "Add to favorites", "Find...", "Find next", true},
                              Case{3, "Add to favorites", "Rename...", "Delete...", true},
                              Case{4, "Remove from favorites", "", "", false},
                              Case{1, "Add to favorites", "Rename...", "Delete...", true}}) {
            SCOPED_TRACE(c.source);
            m.SourceOfComponentsRB(c.source)->click();
            EXPECT_EQ(m.Button1Btn()->text().toStdString(), c.button1);
            EXPECT_EQ(m.Button2Btn()->isVisible(), c.shown23);
            EXPECT_EQ(m.Button3Btn()->isVisible(), c.shown23);
            if (c.shown23) {
                EXPECT_EQ(m.Button2Btn()->text().toStdString(), c.button2);
                EXPECT_EQ(m.Button3Btn()->text().toStdString(), c.button3);
            }
            EXPECT_FALSE(m.InsertInSchematicBtn()->isEnabled()) << "no row chosen yet";
            ExpectNoClippedText(&m);
        }
        EXPECT_EQ(Rows(m), (std::vector<std::string>{"Amp", "Buffer"}));
        // Each row keeps its source number as its data, here 1 for custom components.
        EXPECT_EQ(m.ComponentsLB()->item(0)->data(Qt::UserRole).toInt(), 1);
        Choose(m, "Buffer");
        EXPECT_TRUE(m.InsertInSchematicBtn()->isEnabled());
        EXPECT_TRUE(m.Button3Btn()->isEnabled());
        // Choosing GND under source 3 must not disturb the row kept for source 1.
        m.SourceOfComponentsRB(3)->click();
        Choose(m, "GND");
        m.SourceOfComponentsRB(1)->click();
        EXPECT_EQ(m.ComponentsLB()->currentItem()->text(), QString("Buffer")) << "each source keeps its row";
    }
    // The Component menu opens it again on the source used last, with its row chosen and previewed.
    bool checked = false;
    // The answer is queued before the menu item is triggered, because the manager opens as a modal
    // dialog; checked shows that the step ran at all.
    AnswerModal<ComponentManagerFrm>([&](ComponentManagerFrm* m) {
        checked = true;
        EXPECT_TRUE(m->SourceOfComponentsRB(1)->isChecked());
        ASSERT_NE(m->ComponentsLB()->currentItem(), nullptr);
        EXPECT_EQ(m->ComponentsLB()->currentItem()->text(), QString("Buffer"));
        EXPECT_GT(DrawnExtent(*m).right, 0) << "the remembered row is previewed";
        QTest::mouseClick(m->OKBtn(), Qt::LeftButton);
    });
    frame_->MenuItem("ComponentManagerMnu")->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(ComponentManagerTest, FavouritesAreAddedOnceAndRemovedInTheFile) {
    SaveComponent(1, "Amp");
    SaveComponent(3, "GND", 1);
    ReadNameLists();
    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(3)->click();
    Choose(m, "GND");
    // The first add, of GND, shows box 0, so Amp's add and its repeat show boxes 1 and 2.
    QTest::mouseClick(m.Button1Btn(), Qt::LeftButton);
    m.SourceOfComponentsRB(1)->click();
    Choose(m, "Amp");
    QTest::mouseClick(m.Button1Btn(), Qt::LeftButton);
    QTest::mouseClick(m.Button1Btn(), Qt::LeftButton);
    ASSERT_EQ(boxes_.Calls().size(), 3u);
    EXPECT_EQ(boxes_.Calls()[1].text, "Amp\r\nhas been added to your favorites list.");
    EXPECT_EQ(boxes_.Calls()[2].text, "Component \"Amp\" is already included in your favorites list.  ");
    // Each line is a space, the source number, a space, the name and \r\n.
    EXPECT_EQ(ReadFile(FavouritesFile()), " 1 Amp\r\n 3 GND\r\n") << "sorted by name, written once";

    m.SourceOfComponentsRB(4)->click();
    // The favourites source lists both names, and each row carries its own source, 3 for GND.
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"Amp", "GND"}));
    EXPECT_EQ(m.ComponentsLB()->item(1)->data(Qt::UserRole).toInt(), 3);
    Choose(m, "Amp");
    // Remove rewrites the file at once, leaving only GND.
    QTest::mouseClick(m.Button1Btn(), Qt::LeftButton);
    EXPECT_EQ(Rows(m), std::vector<std::string>{"GND"});
    EXPECT_EQ(ReadFile(FavouritesFile()), " 3 GND\r\n");
    EXPECT_EQ(boxes_.Calls().size(), 3u) << "removing asks nothing";
}

// A favourites file of more names than the list holds: an add or a remove says why the list cannot
// change, and the file keeps every name.
TEST_F(ComponentManagerTest, FavouritesFileLongerThanTheListIsNeverWrittenOver) {
    SaveComponent(1, "Amp");
    ReadNameLists();
    std::string text;
    // The file names 2 × kMostFavoriteComponents symbols, from C1 upward, all of source 3.
    for (int k = 1; k <= 2 * kMostFavoriteComponents; ++k) text += " 3 C" + std::to_string(k) + "\r\n";
    WriteFile(FavouritesFile(), text);
    // Reading the long file still succeeds; the list then holds kMostFavoriteComponents names, as
    // checked below.
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(1)->click();
    Choose(m, "Amp");
    // This add is refused with the first warning box, and the removal of C5 below is refused with
    // the second.
    QTest::mouseClick(m.Button1Btn(), Qt::LeftButton);
    m.SourceOfComponentsRB(4)->click();
    ASSERT_EQ(m.ComponentsLB()->count(), kMostFavoriteComponents);
    Choose(m, "C5");
    QTest::mouseClick(m.Button1Btn(), Qt::LeftButton);
    EXPECT_EQ(m.ComponentsLB()->count(), kMostFavoriteComponents);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    for (const auto& box : boxes_.Calls()) {
        EXPECT_EQ(box.title, "Wiremill");
        EXPECT_EQ(box.icon, platform::Icon::Warning);
        EXPECT_NE(box.text.find("more components than the favorites list can take"), std::string::npos)
            << box.text;
        EXPECT_NE(box.text.find(FavouritesFile()), std::string::npos) << box.text;
    }
    // Neither refusal rewrote the file, which still holds every name.
    EXPECT_EQ(ReadFile(FavouritesFile()), text);
}

TEST_F(ComponentManagerTest, InsertPlacesTheTurnedComponentOnTheGridAtTheViewCentreAsOneUndoStep) {
    SaveComponent(1, "Amp");
    ReadNameLists();
    ViewTransform& v = View();
    Settings().SnapToGrid = kFalse;
    Settings().SnapSpacing = 50;
    const int32_t highest = LayoutHighestUsed();
    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(1)->click();
    Choose(m, "Amp");
    // The second orientation button gives code 2, and the free GetChosenOrientation reads that
    // code from the open manager.
    m.OrientRB(1)->click();  // body turned left
    EXPECT_EQ(m.GetChosenOrientation(), 2);
    EXPECT_EQ(GetChosenOrientation(), 2) << "the role asks the open manager";
    // The centre of the view in mils, snapped to 50 although snapping is off.
    const int32_t cx = static_cast<int32_t>(std::lround((v.ViewWidth / 2.0 + v.ScrollX) / v.Zoom));
    const int32_t cy = static_cast<int32_t>(std::lround((v.ViewHeight / 2.0 + v.ScrollY) / v.Zoom));
    // Rounding to 50 moves halves away from zero before the division truncates: a cx of 1237 gives
    // 1262 / 50 * 50 = 1250, and -1237 gives -1262 / 50 * 50 = -1250.
    const gdi::Point centre{(cx + (cx >= 0 ? 25 : -25)) / 50 * 50, (cy + (cy >= 0 ? 25 : -25)) / 50 * 50};
    QTest::mouseClick(m.InsertInSchematicBtn(), Qt::LeftButton);
    EXPECT_EQ(m.result(), QDialog::Accepted) << "the manager closes";
    std::vector<gdi::Point> pins;
    // Every entry above the earlier highest slot comes from the insert, and its pins are gathered
    // in slot order. Code 2 maps an offset (dx, dy) from pin 1 to (dy, -dx), so pin 2's (0, 200)
    // becomes (200, 0).
    for (int32_t slot = highest + 1; slot <= LayoutHighestUsed(); ++slot)
        if (EntryAt(slot).Kind == SchematicItemKind::Pin) pins.push_back(GetItemAPos(slot));
    // Pin 1 on the centre; the body turned a quarter left takes pin 2 from below it to its right.
    EXPECT_EQ(pins, (std::vector<gdi::Point>{centre, {centre.x + 200, centre.y}}));
    EXPECT_EQ(Selection().LiveCount, 4) << "two pins, the body and the group";
    // The temp list is empty once the component is in the sheet.
    EXPECT_EQ(TempComponentCount(), 0);
    Undo();
    // One Undo clears every new slot, so the insert was a single undo step.
    for (int32_t slot = highest + 1; slot <= LayoutHighestUsed(); ++slot) EXPECT_EQ(EntryAt(slot).Kind, 0);
}

TEST_F(ComponentManagerTest, InsertOfAVanishedFavouriteShowsTheFileErrorAndStaysOpen) {
    // A favourite is added for a file that was never written.
    AddFavoriteComponent("Gone", 1);
    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(4)->click();
    Choose(m, "Gone");
    QTest::mouseClick(m.InsertInSchematicBtn(), Qt::LeftButton);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // The failed read shows the box for error 103 with the component's path, and the manager stays
    // open with the row kept.
    EXPECT_EQ(boxes_.Calls()[0].text, GetFileErrorMessage(103, GetComponentFilePath("Gone", 1)));
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Rows(m), std::vector<std::string>{"Gone"}) << "the favourite stays";
}

TEST_F(ComponentManagerTest, PreviewsOfSmallEmptyDamagedAndFlatFiles) {
    const std::string small = SaveComponent(1, "Small", 1);
    // A file of nothing but its header, a file of no bytes, and a single upright line (no width).
    WriteFile(GetComponentFilePath("Empty", 1), ReadFile(small).substr(0, 28));
    WriteFile(GetComponentFilePath("Damaged", 1), "");
    ClearSelection();
    SchematicLineRecord line;
    // An upright line from y 500 to y 900 is 400 mils tall and has no width.
    line.X1 = line.X2 = 500;
    line.Y1 = 500;
    line.Y2 = 900;
    // Only the line is selected, so the Flat file holds just that line.
    AddEntryToSelection(AddLineToLayout(line));
    ASSERT_EQ(WriteSelectionToComponentFile(GetComponentFilePath("Flat", 1)), 0);
    ResetSheet();
    ReadNameLists();
    // The zoom is kept to check that previewing gives the view its zoom back.
    const float zoom = View().Zoom;

    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(1)->click();
    Choose(m, "Small");
    gdi::Rect r = DrawnExtent(m);
    ASSERT_GT(r.right, 0);
    // The small component's picture is centred in the preview to within a fifth of its width.
    EXPECT_NEAR((r.left + r.right) / 2.0, m.PreviewWnd()->width() / 2.0, 0.2 * m.PreviewWnd()->width());
    EXPECT_EQ(View().Zoom, zoom) << "the view's zoom is given back";

    Choose(m, "Damaged");
    EXPECT_EQ(DrawnExtent(m).right, r.right) << "a file that cannot be read leaves the picture as it was";
    Choose(m, "Empty");
    EXPECT_EQ(DrawnExtent(m).right, -1) << "nothing to draw: the empty box";
    Choose(m, "Flat");
    r = DrawnExtent(m);
    ASSERT_GT(r.right, 0) << "a line without width is still drawn";
    // 400 mils at the cap of 0.4 pixels a mil, where filling the box would take well over 200 pixels.
    ASSERT_GE(m.PreviewWnd()->height(), 260);
    EXPECT_NEAR(r.bottom - r.top, 400 * 0.4, 6);
    // Even with no width, the line is centred across the preview to within 3 pixels.
    EXPECT_NEAR((r.left + r.right) / 2.0, m.PreviewWnd()->width() / 2.0, 3);
    EXPECT_TRUE(boxes_.Calls().empty());
    // Previewing leaves no rows in the temp list.
    EXPECT_EQ(TempComponentCount(), 0);
}

TEST_F(ComponentManagerTest, FindIgnoresBlanksAndCaseAndFindNextRunsOut) {
    // Library symbols beside the program, named so that no real library file is touched; a library
    // folder made for them goes with them.
    const std::string library = GetLibrarySymbolsDirectory();
    const bool hadLibrary = std::filesystem::exists(library);
    std::filesystem::create_directories(library);
    const std::vector<std::string> names{"zzMgrTest ABC-1", "zzMgrTest other", "zzMgrTest xAbC"};
    // The files are empty, since only their names are read, and they are removed again at once,
    // before the manager opens.
    for (const std::string& name : names) WriteFile(library + name + ".s", "");
    ReadNameLists();
    for (const std::string& name : names) std::filesystem::remove(library + name + ".s");
    if (!hadLibrary) std::filesystem::remove(library);

    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(2)->click();
    EXPECT_FALSE(m.Button3Btn()->isEnabled()) << "Find next waits for a find";
    AnswerModal<FindComponentFrm>([](FindComponentFrm* f) {
        EXPECT_EQ(f->windowTitle(), QString("Find component in list"));
        // "ab c" matches ABC-1 and xAbC once blanks and letter case are set aside, but it does not
        // match other.
        f->FindTB()->setText("ab c");
        QTest::mouseClick(f->FindBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(m.Button2Btn(), Qt::LeftButton);
    ASSERT_NE(m.ComponentsLB()->currentItem(), nullptr);
    EXPECT_EQ(m.ComponentsLB()->currentItem()->text(), QString("zzMgrTest ABC-1"));
    EXPECT_TRUE(m.Button3Btn()->isEnabled());
    QTest::mouseClick(m.Button3Btn(), Qt::LeftButton);
    EXPECT_EQ(m.ComponentsLB()->currentItem()->text(), QString("zzMgrTest xAbC"));
    EXPECT_TRUE(boxes_.Calls().empty());
    // The second Find next finds no further match, so it shows its box and disables itself.
    QTest::mouseClick(m.Button3Btn(), Qt::LeftButton);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "No more names including \"ab c\" can be found.");
    EXPECT_FALSE(m.Button3Btn()->isEnabled());
    EXPECT_EQ(ManagerState().FindText, "ab c") << "kept for the next opening";
}

TEST_F(ComponentManagerTest, DeleteAsksWithCancelAsTheDefault) {
    const std::string path = SaveComponent(3, "Arrow", 1);
    ReadNameLists();
    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(3)->click();
    Choose(m, "Arrow");
    // The queued Cancel answers the confirmation, and Cancel is also its default button, so the
    // file stays.
    boxes_.QueueAnswer(platform::Answer::Cancel);
    QTest::mouseClick(m.Button3Btn(), Qt::LeftButton);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Delete symbol \"Arrow\"?");
    EXPECT_EQ(boxes_.Calls()[0].defaultButton, platform::Answer::Cancel);
    EXPECT_TRUE(std::filesystem::exists(path));
    boxes_.QueueAnswer(platform::Answer::Ok);
    QTest::mouseClick(m.Button3Btn(), Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(path));
    // After the delete the custom symbols list is empty, and with no row chosen, Delete is
    // disabled.
    EXPECT_TRUE(Rows(m).empty());
    EXPECT_FALSE(m.Button3Btn()->isEnabled());
}

TEST_F(ComponentManagerTest, RenameNeverReplacesAnotherFileAlsoInOtherLetterCase) {
    const std::string folder = GetCustomSymbolsDirectory();
    // Each file holds its own name, so the checks at the end show which file went where.
    for (const char* name : {"amp", "AMP", "other"}) WriteFile(folder + name + ".s", name);
    // RenameComponentFromDialog takes the source and the old name from SmallDialogs.
    SmallDialogs().RenameSource = ComponentSource::CustomSymbols;
    struct Case {
        const char* name;
        std::string from, to;
        bool renamed;
        const char* box;
    };
    // Only part of each box text is checked. Renaming other to OTHER changes only the case of its
    // own file and is allowed, while amp to AMP is refused.
    for (const Case& c : std::vector<Case>{
             {"empty", "amp", "  ", false, "No name given.  Enter a new name in the \"To\" field."},
             {"a slash", "amp", "a/b", false, "The name is not valid.  Names can not be longer than 61"},
             {"name of another symbol", "amp", "other", false, "Can't rename the file.  \""},
             {"other letter case of another file", "amp", "AMP", false, "\" already exists."},
             {"same name", "other", "other", true, nullptr},
             {"other letter case", "other", "OTHER", true, nullptr}}) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        SmallDialogs().RenameName = c.from;
        SmallDialogs().Cancelled = -1;
        // Cancelled is set to -1 beforehand so that a refused rename, which leaves it at -1, can
        // be told apart from a done one, which sets it to 0.
        EXPECT_EQ(RenameComponentFromDialog(c.to), c.renamed);
        EXPECT_EQ(SmallDialogs().Cancelled, c.renamed ? 0 : -1);
        if (c.box != nullptr) {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_NE(boxes_.Calls()[0].text.find(c.box), std::string::npos) << boxes_.Calls()[0].text;
            EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
        } else {
            EXPECT_TRUE(boxes_.Calls().empty());
        }
    }
    // amp and AMP keep their contents, and other's file now goes by OTHER.
    EXPECT_EQ(ReadFile(folder + "amp.s"), "amp");
    EXPECT_EQ(ReadFile(folder + "AMP.s"), "AMP");
    EXPECT_EQ(ReadFile(folder + "OTHER.s"), "other");
    EXPECT_FALSE(std::filesystem::exists(folder + "other.s"));
}

TEST_F(ComponentManagerTest, RenameFromTheManagerChoosesTheNewName) {
    SaveComponent(1, "Amp");
    SaveComponent(1, "Zener");
    ReadNameLists();
    ComponentManagerFrm m(frame_.get());
    m.show();
    m.SourceOfComponentsRB(1)->click();
    Choose(m, "Amp");
    // The rename dialog opens with the chosen row's name selected in its field; typing Buffer and
    // pressing Rename renames the file.
    AnswerModal<RenameComponentFrm>([](RenameComponentFrm* r) {
        EXPECT_EQ(r->windowTitle(), QString("Rename custom component"));
        EXPECT_EQ(r->findChild<QLabel*>("RenameMsg")->text(), QString("Rename component:"));
        EXPECT_EQ(r->FilenameTB()->selectedText(), QString("Amp"));
        ExpectNoClippedText(r);
        r->FilenameTB()->setText("Buffer");
        QTest::mouseClick(r->RenameBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(m.Button2Btn(), Qt::LeftButton);
    // The list is sorted again with the new name chosen.
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"Buffer", "Zener"}));
    ASSERT_NE(m.ComponentsLB()->currentItem(), nullptr);
    EXPECT_EQ(m.ComponentsLB()->currentItem()->text(), QString("Buffer"));
    EXPECT_TRUE(std::filesystem::exists(GetComponentFilePath("Buffer", 1)));
    EXPECT_FALSE(std::filesystem::exists(GetComponentFilePath("Amp", 1)));

    // Cancel changes nothing.
    AnswerModal<RenameComponentFrm>([](RenameComponentFrm* r) { r->reject(); });
    // The dialog is rejected, so neither the files nor the list change.
    QTest::mouseClick(m.Button2Btn(), Qt::LeftButton);
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"Buffer", "Zener"}));
}

}  // namespace
}  // namespace wiremill
