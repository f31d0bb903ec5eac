// Cut, Copy, Paste and Deselect from Wiremill's Edit and popup menus: the shared commands on the live
// sheet, the internal clipboard carried from one sheet to another, one undo step per command, and the
// menus' enabling of the shared items.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "drawing_window/view_events.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/undo.h"
#include "shell_common/properties_forms.h"
#include "modal_answer.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "wiremill_window.h"

namespace wiremill {
namespace {

// The slots of the groups on the live sheet whose Part ID is the text.
std::vector<int32_t> GroupsWithPartID(const std::string& partId) {
    std::vector<int32_t> found;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (!IsEntryInUse(slot) || EntryAt(slot).Kind != SchematicItemKind::Group) continue;
        if (GroupRecordAt(EntryAt(slot).RecordIndex).Label2.Text == partId) found.push_back(slot);
    }
    return found;
}

// The component groups on the live sheet (a paste may give the copy a Part ID of its own).
std::vector<int32_t> Components() {
    std::vector<int32_t> found;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (!IsEntryInUse(slot) || EntryAt(slot).Kind != SchematicItemKind::Group) continue;
        if (GroupRecordAt(EntryAt(slot).RecordIndex).Kind == SchematicGroupKind::Component) found.push_back(slot);
    }
    return found;
}

int32_t EntriesInUse() {
    int32_t count = 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) count += IsEntryInUse(slot) ? 1 : 0;
    return count;
}

class EditMenuClipboard : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        // The record arrays start empty below: rows another test left on the clipboard name none of
        // their records.
        InitSelectionAndClipboard();
        // The commands run only while no gesture is under way.
        Gesture().GestureState = GestureValue::Idle;
    }
    void Run(const char* item) { frame_->MenuItem(item)->trigger(); }
    void SelectOnly(int32_t slot) {
        ClearSelection();
        SelectEntryWithGroup(slot);
    }
};

TEST_F(EditMenuClipboard, CopyOnOneSheetPastesOnAnotherAndEachCommandIsOneUndoStep) {
    Open(WriteSchematic("two.sch", {"Main", "Second"}, true));
    Gesture().GestureState = GestureValue::Idle;
    ASSERT_EQ(LiveSheetName(), "Main");
    const std::vector<int32_t> u2 = GroupsWithPartID("U2");
    ASSERT_EQ(u2.size(), 1u);
    const int32_t onMain = EntriesInUse();

    SelectOnly(u2[0]);
    Run("EditCopyMnu");
    EXPECT_EQ(EntriesInUse(), onMain);

    ASSERT_TRUE(SwitchToSheet("Second"));
    const int32_t onSecond = EntriesInUse();
    ASSERT_TRUE(Components().empty());
    Run("EditPasteMnu");
    // The group, its body and its two pins; the pasted items are the selection.
    EXPECT_EQ(EntriesInUse(), onSecond + 4);
    const std::vector<int32_t> pasted = Components();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(EntryAt(pasted[0]).Selected, 0);
    Run("EditUndoMnu");
    EXPECT_EQ(EntriesInUse(), onSecond);

    // The popup's Paste puts the copy's centre at the point of the right click.
    Gesture().PlacePoint = {6000, 5000};
    Run("PopupPasteMnu");
    const std::vector<int32_t> atPoint = Components();
    ASSERT_EQ(atPoint.size(), 1u);
    // The group's first member is its body.
    const int32_t bodySlot = GroupRecordAt(EntryAt(atPoint[0]).RecordIndex).FirstMember;
    const SchematicRectRecord& body = RectRecordAt(EntryAt(bodySlot).RecordIndex);
    EXPECT_NEAR((body.Left + body.Right) / 2, 6000, 700);
    EXPECT_NEAR((body.Top + body.Bottom) / 2, 5000, 700);
    Run("EditUndoMnu");

    // Cut on the first sheet: the component goes (with the wires on its pins), Undo brings it all back.
    ASSERT_TRUE(SwitchToSheet("Main"));
    SelectOnly(u2[0]);
    Run("EditCutMnu");
    EXPECT_TRUE(GroupsWithPartID("U2").empty());
    EXPECT_LT(EntriesInUse(), onMain);
    Run("EditUndoMnu");
    EXPECT_EQ(EntriesInUse(), onMain);
    EXPECT_EQ(GroupsWithPartID("U2").size(), 1u);

    // The cut filled the clipboard: Paste on the same sheet adds a second U2.
    Run("EditPasteMnu");
    EXPECT_EQ(Components().size(), 4u);
    Run("EditDeselectMnu");
    EXPECT_EQ(IsAnythingSelected(), 0);
}

TEST_F(EditMenuClipboard, TheMenusEnableTheSharedItemsByTheSelection) {
    Open(WriteSchematic("one.sch", {"Main"}, true));
    const int32_t u1 = GroupsWithPartID("U1").at(0);
    const char* const editItems[] = {"EditCutMnu", "EditCopyMnu", "EditDeselectMnu",
                                     "EditRotateSelectionIncludingTextMnu", "EditRotateSelectionExcludingTextMnu"};
    ClearSelection();
    Q_EMIT frame_->Menu("EditMnu")->aboutToShow();
    for (const char* name : editItems) EXPECT_FALSE(frame_->MenuItem(name)->isEnabled()) << name;
    EXPECT_TRUE(frame_->MenuItem("EditPasteMnu")->isEnabled());
    EXPECT_FALSE(frame_->MenuItem("EditUngroupMnu")->isEnabled());

    SelectOnly(u1);
    Q_EMIT frame_->Menu("EditMnu")->aboutToShow();
    for (const char* name : editItems) EXPECT_TRUE(frame_->MenuItem(name)->isEnabled()) << name;
    EXPECT_TRUE(frame_->MenuItem("EditUngroupMnu")->isEnabled());

    Q_EMIT frame_->Menu("ComponentMnu")->aboutToShow();
    for (const char* name : {"ComponentRotateBody90Mnu", "ComponentRotateBodyAndText90Mnu",
                             "ComponentUngroupComponentMnu", "ComponentSaveCustomComponentMnu"})
        EXPECT_TRUE(frame_->MenuItem(name)->isEnabled()) << name;
    for (const char* name : {"ComponentUngroupSymbolMnu", "ComponentSaveCustomSymbolMnu"})
        EXPECT_FALSE(frame_->MenuItem(name)->isEnabled()) << name;

    // The popup on a component: every rotation; on empty space nothing to cut, copy or turn.
    Gesture().PopupEntry = u1;
    Q_EMIT frame_->Menu("PopupMnu")->aboutToShow();
    for (const char* name : {"PopupCutMnu", "PopupCopyMnu", "PopupDeselectMnu", "PopupRotateBody90LeftMnu",
                             "PopupRotateBody90RightMnu", "PopupRotateBody180Mnu", "PopupPasteMnu"})
        EXPECT_TRUE(frame_->MenuItem(name)->isEnabled()) << name;
    Gesture().PopupEntry = -1;
    ClearSelection();
    Q_EMIT frame_->Menu("PopupMnu")->aboutToShow();
    for (const char* name : {"PopupCutMnu", "PopupCopyMnu", "PopupDeselectMnu", "PopupRotateBody90LeftMnu"})
        EXPECT_FALSE(frame_->MenuItem(name)->isEnabled()) << name;
    EXPECT_TRUE(frame_->MenuItem("PopupPasteMnu")->isEnabled());

    // The hidden Overlay menu: grouping needs a selection, the rest one overlay.
    SelectOnly(u1);
    Q_EMIT frame_->Menu("OverlayMnu")->aboutToShow();
    EXPECT_TRUE(frame_->MenuItem("GroupOverlayMnu")->isEnabled());
    for (const char* name : {"UngroupOverlayMnu", "RestorePositionOverlayMnu", "MergeBackOverlayMnu"})
        EXPECT_FALSE(frame_->MenuItem(name)->isEnabled()) << name;
}

TEST_F(EditMenuClipboard, ShortcutsActOnTheSelectionAtTheMomentTheyArePressed) {
    Open(WriteSchematic("one.sch", {"Main"}, true));
    Gesture().GestureState = GestureValue::Idle;
    const int32_t u1 = GroupsWithPartID("U1").at(0);
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    // The Edit menu opened and closed with nothing selected leaves Copy disabled.
    ClearSelection();
    QMenu* edit = frame_->Menu("EditMnu");
    edit->popup(frame_->mapToGlobal(QPoint(20, 20)));
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_FALSE(frame_->MenuItem("EditCopyMnu")->isEnabled());

    SelectOnly(u1);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : frame_.get(), Qt::Key_C, Qt::ControlModifier);
    // The group, its body and its two pins.
    EXPECT_EQ(TheInternalClipboard().NextSlot - 1, 4);
}

TEST_F(EditMenuClipboard, AnOverlayIsNamedInTheSharedDialogAndGoesBack) {
    Open(WriteSchematic("one.sch", {"Main"}, true));
    const int32_t u1 = GroupsWithPartID("U1").at(0);
    SelectOnly(u1);
    gdi::Rect bounds;
    const gdi::Point made = GetSelectionCenter(&bounds);
    // A name the dialog refuses first, then a good one.
    AnswerModal<PropertiesGroupAsOverlayFrm>([this](PropertiesGroupAsOverlayFrm* d) {
        auto* name = d->findChild<QLineEdit*>("GroupPartIDTextTB");
        name->setText("bad name");
        d->findChild<QPushButton*>("OKBtn")->click();
        EXPECT_TRUE(d->isVisible());
        name->setText("ov_1");
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    Run("GroupOverlayMnu");
    int16_t kind = 0;
    int32_t overlay = 0;
    ASSERT_NE(IsSingleGroupSelected(&kind, &overlay), 0);
    ASSERT_EQ(kind, SchematicGroupKind::Overlay);
    const GroupLabel& stored = GroupRecordAt(EntryAt(overlay).RecordIndex).Label2;
    EXPECT_EQ(stored.Text, "ov_1");
    EXPECT_EQ(stored.X, made.x);
    EXPECT_EQ(stored.Y, made.y);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);

    Q_EMIT frame_->Menu("OverlayMnu")->aboutToShow();
    EXPECT_FALSE(frame_->MenuItem("GroupOverlayMnu")->isEnabled());
    EXPECT_TRUE(frame_->MenuItem("RestorePositionOverlayMnu")->isEnabled());

    ClearUndoList();
    MoveSelectedItems(500, 500, 0);
    Run("RestorePositionOverlayMnu");
    const gdi::Point back = GetSelectionCenter(&bounds);
    EXPECT_EQ(back.x, made.x);
    EXPECT_EQ(back.y, made.y);
    Run("UngroupOverlayMnu");
    EXPECT_FALSE(IsEntryInUse(overlay));
}

}  // namespace
}  // namespace wiremill
