// The drawing window's popup menu on the real main window: what PreparePopupMenu shows for the item
// under the click, the pad connection commands, the right and half turns, and a right click on the
// view answered through the menu.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "drawing_window/view.h"
#include "drawing_window/widgets/view_widget.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "shell_common/edit_commands.h"
#include "shell_common/popup_menu.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"

namespace {

class PopupMenuTest : public ShellTest {
   public:
    // Each test starts from a running shell: the base setup runs first and Start follows it, so
    // every test body can use frame_ and its menu items straight away.
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }
    // Looks up a popup action by its object name, such as "PopupRotateMnu", so the tests can read
    // its caption, enabled state and tick.
    QAction* Item(const char* name) { return frame_->MenuItem(name); }
    // Converts the caption to std::string so EXPECT_EQ compares it with the expected literal by
    // content.
    std::string Text(const char* name) { return Item(name)->text().toStdString(); }
    // Places a pad of size 60 at (1000, 1000) and gives it a hole of 350 only on Layer::AllCopper,
    // so a TopCopper pad comes out as a surface pad with no hole; the connection bits are then
    // written straight into the pad's record.
    int32_t PadWith(int16_t shape, int16_t layer, uint8_t connections) {
        const int32_t pad = PlacePad(1000, 1000, layer, 60, layer == Layer::AllCopper ? 350 : 0, shape);
        // The layout entry leads to the pad record through RecordIndex; the bits are set after
        // placement, so the pad keeps exactly the given value.
        PadRecordAt(LayoutEntryAt(pad).RecordIndex).PlaneConnections = connections;
        return pad;
    }
};

// Each row sets up a board, takes the entry the right click would take, prepares the menu and
// checks the captions, the enabled and disabled items and the ticks of every connection item.
TEST_F(PopupMenuTest, TheMenuFollowsTheClickedItem) {
    // name labels the row in failures; rotate and properties are the expected captions; an item
    // named in neither enabled nor disabled is not checked for that row.
    struct Row {
        const char* name;
        std::function<int32_t(PopupMenuTest*)> click;  // selects as the right click does; the entry
        const char* rotate;
        const char* properties;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
        std::vector<const char*> ticked;
    };
    // With nothing under the click (entry -1), only Paste stays usable and the captions keep their
    // generic wording.
    const Row rows[] = {
        {"empty board",
         [](PopupMenuTest*) { return -1; },
         "Rotate",
         "Set properties...",
         {"PopupPasteMnu"},
         {"PopupRotateMnu", "PopupCutMnu", "PopupCopyMnu", "PopupDeselectMnu", "PopupFlipRightToLeftMnu",
          "PopupPropertiesMnu", "PopupTopLayerPadMnu", "PopupBottomLayerPadMnu", "PopupPowerLayerPadMnu"},
         {}},
        {"pad of a component",
         [](PopupMenuTest* t) {
             // For 8 + 64 + 2 the row expects these ticks: top solid, bottom thermal, power
             // thermal and ground not connected.
             const int32_t pad = t->PadWith(PadShape::Round, Layer::AllCopper, 8 + 64 + 2);
             // A second through-hole pad at (1200, 1000) joins the first in component "U1", so the
             // captions name the component and the body turn and flip items become usable.
             AddTestGroup({pad, PlacePad(1200, 1000, Layer::AllCopper, 60, 350)}, GroupKind::Component, "U1");
             SelectEntryWithGroup(pad);
             return pad;
         },
         "Rotate component",
         "Set component properties...",
         {"PopupRotateMnu", "PopupRotateBody90RightMnu", "PopupFlipRightToLeftMnu", "PopupTopLayerPadMnu",
          "PopupTopLayerPadThermalMnu", "PopupBottomLayerPadMnu", "PopupPowerLayerPadMnu", "PopupGroundLayerPadMnu",
          "PopupCutMnu"},
         {},
         {"PopupTopLayerPadSolidMnu", "PopupBottomLayerPadThermalMnu", "PopupPowerLayerPadThermalMnu",
          "PopupGroundLayerPadNCMnu"}},
        {"round SMT pad with thermal 16",
         [](PopupMenuTest* t) {
             // A TopCopper pad from PadWith has no hole; for it the menu disables the inner and
             // bottom items and the top thermal item, and ticks top "not connected".
             const int32_t pad = t->PadWith(PadShape::SmtRound, Layer::TopCopper, 16);
             SelectEntryWithGroup(pad);
             return pad;
         },
         "Rotate pad",
         "Set pad properties...",
         {"PopupRotateMnu", "PopupTopLayerPadMnu"},
         {"PopupRotateBody90LeftMnu", "PopupRotateBody180Mnu", "PopupTopLayerPadThermalMnu", "PopupBottomLayerPadMnu",
          "PopupPowerLayerPadMnu", "PopupFlipRightToLeftMnu"},
         {"PopupTopLayerPadNCMnu"}},
        {"through-hole pad with inner bits 5",
         [](PopupMenuTest* t) {
             const int32_t pad = t->PadWith(PadShape::Square, Layer::AllCopper, 5);
             SelectEntryWithGroup(pad);
             return pad;
         },
         "Rotate pad",
         "Set pad properties...",
         {"PopupPowerLayerPadMnu", "PopupGroundLayerPadThermalMnu"},
         {},
         {"PopupPowerLayerPadNCMnu", "PopupGroundLayerPadNCMnu", "PopupTopLayerPadNCMnu", "PopupBottomLayerPadNCMnu"}},
        {"origin marker",
         [](PopupMenuTest*) {
             // The first entry of a placed outline is its origin marker; it is returned without
             // being selected, and the row expects Rotate and Properties to stay disabled.
             const int32_t marker = PlaceOutline({{0, 0}, {3000, 0}, {3000, 2000}})[0];
             return marker;
         },
         "Rotate",
         "Set properties...",
         {},
         {"PopupPropertiesMnu", "PopupRotateMnu"},
         {}},
    };
    // All twelve connection items, four layers times three states, are checked in every row, so
    // any item missing from row.ticked must be unticked.
    const char* ticks[] = {"PopupTopLayerPadThermalMnu",    "PopupTopLayerPadSolidMnu",      "PopupTopLayerPadNCMnu",
                           "PopupPowerLayerPadThermalMnu",  "PopupPowerLayerPadSolidMnu",    "PopupPowerLayerPadNCMnu",
                           "PopupGroundLayerPadThermalMnu", "PopupGroundLayerPadSolidMnu",   "PopupGroundLayerPadNCMnu",
                           "PopupBottomLayerPadThermalMnu", "PopupBottomLayerPadSolidMnu",   "PopupBottomLayerPadNCMnu"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The layout is reset and the selection cleared before each row, so pads and groups from
        // an earlier row cannot change this row's menu.
        ResetTestLayout();
        ClearSelection();
        // PreparePopupMenu reads the item under the click from PopupEntry, so the entry is stored
        // before the menu is prepared, as a real right click does.
        Gesture().PopupEntry = row.click(this);
        PreparePopupMenu();
        EXPECT_EQ(Text("PopupRotateMnu"), row.rotate);
        EXPECT_EQ(Text("PopupPropertiesMnu"), row.properties);
        for (const char* name : row.enabled) EXPECT_TRUE(Item(name)->isEnabled()) << name;
        for (const char* name : row.disabled) EXPECT_FALSE(Item(name)->isEnabled()) << name;
        for (const char* name : ticks) {
            // The names are compared as strings because two equal literals need not share one
            // address.
            const bool expected = std::find_if(row.ticked.begin(), row.ticked.end(), [name](const char* t) {
                                      return std::string(t) == name;
                                  }) != row.ticked.end();
            EXPECT_EQ(Item(name)->isChecked(), expected) << name;
        }
    }
}

// Starting from 1 + 16, the ground "solid" command is expected to leave 3 + 16 and to turn the
// connection marks on.
TEST_F(PopupMenuTest, SolidPadToGroundReplacesAPowerConnectionAndShowsTheMarks) {
    const int32_t pad = PadWith(PadShape::Round, Layer::AllCopper, 1 + 16);
    // The marks are switched off first, so the test can see the command switch them on and store
    // "True" in the settings.
    Settings().ShowPowerPlaneConnections = kFalse;
    // With the undo list empty, the single Undo below can only take back what this test recorded.
    ClearUndoList();
    // The pad is never selected; the command finds it only through PopupEntry.
    Gesture().PopupEntry = pad;
    Item("PopupGroundLayerPadSolidMnu")->trigger();
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(pad).RecordIndex).PlaneConnections, 3 + 16);
    EXPECT_EQ(Settings().ShowPowerPlaneConnections, kTrue);
    EXPECT_EQ(Stored("ShowPowerPlaneConnections"), "True");
    // An SMT pad has no inner connection to set.
    const int32_t smt = PadWith(PadShape::SmtRect, Layer::TopCopper, 8);
    SetPadInnerPlaneConnection(smt, 3);
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(smt).RecordIndex).PlaneConnections, 8);
    // Undo restores 1 + 16 on the first pad, which shows that neither placing the SMT pad nor the
    // refused call left an undo step of its own; otherwise Undo would have taken back that step
    // instead.
    Undo();
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(pad).RecordIndex).PlaneConnections, 1 + 16);
}

// Each row compares one right or half turn with the matching quarter-turn command repeated: three
// quarters give a right turn and two give a half.
TEST_F(PopupMenuTest, RightAndHalfTurnsAreThreeAndTwoQuarterTurns) {
    const struct {
        const char* name;
        void (*command)();
        void (*quarter)();
        int turns;
    } rows[] = {
        {"body right", RotateSelectionExcludingText90Right, RotateSelectionExcludingTextCommand, 3},
        {"body half", RotateSelectionExcludingText180, RotateSelectionExcludingTextCommand, 2},
        {"body and text right", RotateSelectionIncludingText90Right, RotateSelectionIncludingTextCommand, 3},
        {"body and text half", RotateSelectionIncludingText180, RotateSelectionIncludingTextCommand, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTestLayout();
        ClearSelection();
        // Size2 is set to 80 against a Size1 of 40, so the pad's sides differ and a quarter turn
        // shows up in the dump.
        const int32_t pad = PlacePad(1000, 1000, Layer::TopCopper, 40);
        PadRecordAt(LayoutEntryAt(pad).RecordIndex).Size2 = 80;
        // The text "T" shares the component with the pad, which gives the excluding and including
        // variants something to treat differently.
        SelectEntryWithGroup(AddTestGroup({pad, AddTestText(1300, 1100, "T")}, GroupKind::Component, "U1"));
        RescaleTestLayout();
        // An empty undo list lets the single Undo below return the layout to exactly the state in
        // before.
        ClearUndoList();
        const std::string before = DumpLayout();
        row.command();
        const std::string once = DumpLayout();
        EXPECT_NE(once, before);
        // After Undo the layout must match before again, so the quarter turns start from the same
        // state as the command did.
        Undo();
        EXPECT_EQ(DumpLayout(), before);
        // For example, a "body right" row runs the quarter-turn command three times and must end
        // with a dump equal to once.
        for (int i = 0; i < row.turns; ++i) row.quarter();
        EXPECT_EQ(DumpLayout(), once);
    }
}

TEST_F(PopupMenuTest, ARightClickOnAPadOpensTheMenuThatSetsItsConnection) {
    // The window is shown and the test waits until it is exposed, so the synthetic right click
    // reaches a visible view.
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    QWidget* view = frame_->ViewArea()->viewWnd();
    const int32_t pad = PadWith(PadShape::Round, Layer::AllCopper, 0);
    RescaleTestLayout();
    const PadRecord& record = PadRecordAt(LayoutEntryAt(pad).RecordIndex);
    // The click point is the pad's canvas position minus the scroll; a canvas X of 300 with
    // ScrollX 40 gives 260 in the view.
    const QPoint at(record.CanvasX - View().ScrollX, record.CanvasY - View().ScrollY);
    // The assertion makes sure the click lands inside the view, so a failure shows the pad is out
    // of sight rather than a menu fault.
    ASSERT_TRUE(view->rect().contains(at));
    bool shown = false;
    // The callback has run by the time mouseClick returns (shown is checked right after it), so it
    // acts while the menu is open: it checks the items, triggers top thermal and closes the menu.
    QTimer::singleShot(50, [this, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An ASSERT inside the lambda leaves only the lambda, so shown stays false and the check
        // after the click reports the failure.
        ASSERT_NE(menu, nullptr);
        shown = true;
        EXPECT_EQ(Text("PopupPropertiesMnu"), "Set pad properties...");
        EXPECT_TRUE(Item("PopupTopLayerPadNCMnu")->isChecked());
        Item("PopupTopLayerPadThermalMnu")->trigger();
        // Closing the popup ends its wait, which lets mouseClick return.
        menu->close();
    });
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Gesture().PopupEntry, pad);
    // The pad started with 0 connections, so triggering top thermal leaves exactly 16.
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(pad).RecordIndex).PlaneConnections, 16);
}

}  // namespace
