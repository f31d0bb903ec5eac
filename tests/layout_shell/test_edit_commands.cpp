// The Edit menu's commands on the real main window: enabling, grouping refusals, find, and undo giving
// back the written file.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "components/dialogs/find_component_frm.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_group.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "shell_common/edit_commands.h"
#include "layout_shell/layout_edit_menu.h"
#include "platform/random.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"

namespace {

// Each test starts the program on a board file freshly written into the test folder, so every test
// begins from the same layout no matter what an earlier test changed.
class EditCommandsTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        path_ = folder_.File("board.pcb");
        WriteBoardFile(path_);
        Start(path_);
        // Message boxes shown while starting are dropped, so each test's checks on boxes_.Calls()
        // count only the boxes its own commands raised.
        boxes_.Clear();
    }
    // Walks table slots 1 to LayoutHighestUsed inclusive, skips slots not in use, and returns
    // matching indices in ascending order, so [0] is always the lowest-numbered entry of that
    // kind; the result is empty when none match.
    static std::vector<int32_t> EntriesOfKind(int16_t kind) {
        std::vector<int32_t> entries;
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
            if (IsLayoutEntryInUse(i) && LayoutEntryAt(i).Kind == kind) entries.push_back(i);
        return entries;
    }
    bool Enabled(const char* name) { return frame_->MenuItem(name)->isEnabled(); }
    // Answers the find dialog with the text.
    static void AnswerFind(const char* text) {
        // The answer is queued with a zero timer because the find command blocks in the modal
        // dialog until it closes; the timer fires inside that dialog's event loop, so AnswerFind
        // must be called before the command. A failed ASSERT here leaves only the lambda, not the
        // test.
        QTimer::singleShot(0, [text] {
            auto* dialog = qobject_cast<FindComponentFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Find component by Part ID");
            dialog->FindTB()->setText(text);
            dialog->FindBtn()->click();
        });
    }
    std::string path_;
};

TEST_F(EditCommandsTest, MenuEnablingFollowsTheSelection) {
    const std::vector<int32_t> pads = EntriesOfKind(ItemKind::Pad);
    ASSERT_EQ(pads.size(), 2u);
    ClearSelection();
    // Menu states are read only after EnableEditMenuItems has recomputed them for the current
    // selection, which is why each selection change below is followed by a call.
    EnableEditMenuItems();
    EXPECT_TRUE(Enabled("EditPasteMnu"));
    EXPECT_TRUE(Enabled("EditUndoMnu"));
    EXPECT_TRUE(Enabled("EditFindMnu"));
    for (const char* name : {"EditCutMnu", "EditCopyMnu", "EditDeleteMnu", "EditDeselectMnu", "EditSendToTopMnu",
                             "EditGroupMnu", "EditUngroupMnu", "EditFindNextMnu"})
        EXPECT_FALSE(Enabled(name)) << name;
    // One selected pad enables Cut and rotation, but Group needs a second item, as the next checks
    // show.
    AddEntryToSelection(pads[0]);
    EnableEditMenuItems();
    EXPECT_TRUE(Enabled("EditCutMnu"));
    EXPECT_TRUE(Enabled("EditRotateSelectionExcludingTextMnu"));
    EXPECT_FALSE(Enabled("EditGroupMnu"));
    AddEntryToSelection(pads[1]);
    EnableEditMenuItems();
    EXPECT_TRUE(Enabled("EditGroupMnu"));
    // After grouping, the selection offers Ungroup and no longer Group.
    GroupSelection();
    EnableEditMenuItems();
    EXPECT_TRUE(Enabled("EditUngroupMnu"));
    EXPECT_FALSE(Enabled("EditGroupMnu"));
}

TEST_F(EditCommandsTest, ShortcutsActOnTheSelectionAtTheMomentTheyArePressed) {
    const std::vector<int32_t> pads = EntriesOfKind(ItemKind::Pad);
    ASSERT_FALSE(pads.empty());
    frame_->show();
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    ClearClipboard();
    // The Edit menu opened and closed with nothing selected leaves Copy disabled.
    ClearSelection();
    QMenu* edit = frame_->Menu("EditMnu");
    edit->popup(frame_->mapToGlobal(QPoint(20, 20)));
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_FALSE(Enabled("EditCopyMnu"));

    // Copy is still disabled from the menu's last opening with nothing selected; Ctrl+C must copy
    // anyway, which proves the shortcut looks at the selection when pressed, not at the menu
    // item's stale state.
    AddEntryToSelection(pads[0]);
    // Keys go to the widget holding focus, or to the frame when none does, the way a real key
    // press would arrive.
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : frame_.get(), static_cast<Qt::Key>(key), modifiers);
    };
    press(Qt::Key_C, Qt::ControlModifier);
    // Clipboard rows start at 1 and the clipboard was emptied above, so NextSlot 2 means the copy
    // made exactly one row, taken from the selected pad.
    ASSERT_EQ(TheInternalClipboard().NextSlot - 1, 1);
    EXPECT_EQ(TheInternalClipboard().Rows[1].SourceEntry, pads[0]);

    // F3 after a find made with the menu closed finds the next component.
    std::vector<int32_t> groups;
    // Each pad becomes its own Component group labelled "R1", giving the find two matches;
    // groups[0] is expected to be found first and F3 to move on to groups[1].
    for (int32_t pad : pads) {
        ClearSelection();
        AddEntryToSelection(pad);
        groups.push_back(GroupSelectedItems(GroupKind::Component, 0));
        GroupRecordAt(LayoutEntryAt(groups.back()).RecordIndex).Label = "R1";
    }
    ClearSelection();
    AnswerFind("R1");
    FindComponentByPartIDCommand();
    ASSERT_NE(LayoutEntryAt(groups[0]).Selected, kFalse);
    // The modal dialog took activation away; the frame must be active again for F3 to reach its
    // shortcut.
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    press(Qt::Key_F3, Qt::NoModifier);
    EXPECT_NE(LayoutEntryAt(groups[1]).Selected, kFalse);
}

TEST_F(EditCommandsTest, GroupRefusalsShowTheLoneTrace) {
    const std::vector<int32_t> traces = EntriesOfKind(ItemKind::Trace);
    const std::vector<int32_t> pads = EntriesOfKind(ItemKind::Pad);
    ASSERT_FALSE(traces.empty());
    ClearSelection();
    AddEntryToSelection(pads[0]);
    AddEntryToSelection(pads[1]);
    AddEntryToSelection(traces[1]);  // its corner end is not selected
    // The undo position and the highest used slot are recorded so the refusal can be shown to have
    // added no entry and no undo step.
    const int32_t undoSteps = TheUndoList().NextSlot;
    const int32_t used = LayoutHighestUsed();
    GroupSelection();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // rfind with start position 0 can only match at the very beginning, so this checks that the
    // message starts with the text.
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("Traces can only be \"grouped\"", 0), 0u);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::None);
    // After the refusal the selection is cut down to the offending trace alone, so the user sees
    // which trace stopped the grouping.
    EXPECT_EQ(Selection().LiveCount, 1);
    EXPECT_NE(LayoutEntryAt(traces[1]).Selected, kFalse);
    EXPECT_EQ(LayoutHighestUsed(), used);
    EXPECT_EQ(TheUndoList().NextSlot, undoSteps);

    boxes_.Clear();
    ClearSelection();
    const std::vector<int32_t> edges = EntriesOfKind(ItemKind::BoardEdge);
    ASSERT_GE(edges.size(), 2u);
    AddEntryToSelection(pads[0]);
    AddEntryToSelection(edges[1]);  // the first is the origin marker, which is never selected
    // CanGroupSelection shows the refusal itself, without GroupSelection being called.
    EXPECT_FALSE(CanGroupSelection());
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "\"Edge perimeter markers\" can not be included when building a component.");

    // A trace with both its ends may be grouped.
    ClearSelection();
    AddEntryToSelection(pads[0]);
    AddEntryToSelection(pads[1]);
    AddEntryToSelection(traces[0]);
    // Boxes are cleared after selecting, so an empty list proves CanGroupSelection raised nothing
    // for a trace whose both ends are in the selection.
    boxes_.Clear();
    EXPECT_TRUE(CanGroupSelection());
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(EditCommandsTest, FindAndFindNextCycleAndStartOver) {
    const std::vector<int32_t> pads = EntriesOfKind(ItemKind::Pad);
    std::vector<int32_t> groups;
    for (int32_t pad : pads) {
        ClearSelection();
        AddEntryToSelection(pad);
        const int32_t group = GroupSelectedItems(GroupKind::Component, 0);
        GroupRecordAt(LayoutEntryAt(group).RecordIndex).Label = "R1";
        groups.push_back(group);
    }
    ClearSelection();
    // The typed text has spaces around it and a different case from the labels "R1", yet it
    // matches; the later message quotes it as "r1", trimmed but in the typed case.
    AnswerFind("  r1 ");
    FindComponentByPartIDCommand();
    EXPECT_NE(LayoutEntryAt(groups[0]).Selected, kFalse);
    // Find Next moves the selection to the next match, deselecting the previous one rather than
    // adding to it.
    FindNextComponentByPartID();
    EXPECT_NE(LayoutEntryAt(groups[1]).Selected, kFalse);
    EXPECT_EQ(LayoutEntryAt(groups[0]).Selected, kFalse);
    EXPECT_TRUE(boxes_.Calls().empty());
    // groups[1] is the last match, so this call reports that no more were found instead of
    // wrapping at once; only the call after it begins again from the first.
    FindNextComponentByPartID();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "No more components found with the Part ID set to \"r1\".");
    FindNextComponentByPartID();  // starts over
    EXPECT_NE(LayoutEntryAt(groups[0]).Selected, kFalse);

    boxes_.Clear();
    AnswerFind("C3");
    FindComponentByPartIDCommand();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "A component with the Part ID set to \"C3\" was not found.");
    // A find with no match at all uses the Information icon, unlike the grouping refusal above,
    // which shows none.
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
}

// What the layout holds: each entry's kind, rectangle and links. The file is not compared byte for
// byte: two saves of the same layout differ in their bytes.
std::string LayoutSignature() {
    // The slot index is part of each entry's text, so an entry restored into a different slot also
    // changes the signature.
    std::string signature;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        // Slots not in use are left out, so the signature reflects only live entries.
        if (!IsLayoutEntryInUse(i)) continue;
        signature += std::to_string(i) + ":" + std::to_string(e.Kind) + " " + std::to_string(e.ItemRect.left) + "," +
                     std::to_string(e.ItemRect.top) + "," + std::to_string(e.ItemRect.right) + "," +
                     std::to_string(e.ItemRect.bottom) + " p" + std::to_string(e.Parent) + " n" +
                     std::to_string(e.NextMember) + ";";
    }
    return signature;
}

TEST_F(EditCommandsTest, EachCommandIsOneUndoStepBackToTheReadLayout) {
    const std::string original = LayoutSignature();
    // With the file seed fixed, the layout written after the undo is the file written before, byte for
    // byte.
    struct FixedSeed {
        // The destructor hands -1 back to the random source, and it runs even when an ASSERT
        // leaves the test early, so later tests never inherit the fixed seed.
        FixedSeed() { platform::SetFixedRandomForTests(4321); }
        ~FixedSeed() { platform::SetFixedRandomForTests(-1); }
    } fixedSeed;
    const std::string before = folder_.File("before.pcb");
    const std::string after = folder_.File("after.pcb");
    ASSERT_EQ(SaveLayoutFile(before), 0);
    // Captureless lambdas convert to plain function pointers, which lets the cases sit in a plain
    // array.
    const struct {
        const char* name;
        void (*select)();
        void (*command)();
    } cases[] = {
        {"delete", [] { AddEntryToSelection(EntriesOfKind(ItemKind::Pad)[0]); }, DeleteSelection},
        {"cut", [] { AddEntryToSelection(EntriesOfKind(ItemKind::Text)[0]); }, CutSelection},
        {"rotate", [] { AddEntryToSelection(EntriesOfKind(ItemKind::Rectangle)[0]); },
         RotateSelectionIncludingTextCommand},
        {"group", [] {
             for (int32_t pad : EntriesOfKind(ItemKind::Pad)) AddEntryToSelection(pad);
         }, GroupSelection},
    };
    // Cases run one after another on the same layout, so each undo must restore everything or the
    // next case starts from a changed board and its comparison with original fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelection();
        c.select();
        c.command();
        ClearSelection();
        // Checking that the command changed something first keeps the undo check from passing on a
        // command that did nothing.
        EXPECT_NE(LayoutSignature(), original);
        UndoLastEdit();
        ClearSelection();
        EXPECT_EQ(LayoutSignature(), original);
        ASSERT_EQ(SaveLayoutFile(after), 0);
        // With the seed fixed, equal bytes show that the undo restored everything that is saved,
        // not just the parts the signature covers.
        EXPECT_EQ(ReadFileBytes(after), ReadFileBytes(before));
    }
    // A layer change shows in the record, not in the rectangles.
    const int32_t trace = EntriesOfKind(ItemKind::Trace)[0];
    const auto layer = [trace] { return TraceRecordAt(LayoutEntryAt(trace).RecordIndex).Layer; };
    ASSERT_EQ(layer(), Layer::TopCopper);
    AddEntryToSelection(trace);
    SendSelectionToBottomLayer();
    EXPECT_EQ(layer(), Layer::BottomCopper);
    // Sending to the bottom layer leaves nothing selected.
    EXPECT_EQ(Selection().LiveCount, 0);
    UndoLastEdit();
    EXPECT_EQ(layer(), Layer::TopCopper);
}

TEST_F(EditCommandsTest, DeletingPlaneVerticesKeepsThreeAndRefusesAThinPlane) {
    const struct {
        const char* name;
        std::vector<Point> vertices;
        std::vector<int> selected;  // vertex numbers
        std::vector<Point> after;   // the plane's vertices afterwards
    } cases[] = {
        {"three of four", {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}, {2, 3, 4},
         {{1000, 1000}, {2000, 1000}, {2000, 2000}}},
        {"one of five", {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1500, 2500}, {1000, 2000}}, {4},
         {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}},
        {"would leave it 4 mils tall", {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 1004}}, {3},
         {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 1004}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelection();
        const int32_t plane = PlacePlane(c.vertices, Layer::TopCopper);
        AddEntryToSelection(plane);
        PlaneRecord& record = PlaneRecordAt(LayoutEntryAt(plane).RecordIndex);
        // Vertex numbers in the cases start at 1 and the array at 0, so vertex n is
        // PlaneVertices[n - 1].
        for (int n : c.selected) record.PlaneVertices[static_cast<size_t>(n - 1)].Selected = 1;
        const int32_t undoSteps = TheUndoList().NextSlot;
        // A case counts as refused when its expected vertices equal its starting ones. In "three
        // of four", vertices 2, 3 and 4 are selected but only vertex 4 goes, leaving three. In the
        // thin case, removing vertex 3 would leave (1000,1000), (2000,1000), (1000,1004), only 4
        // tall, so nothing is removed.
        const bool refused = c.after.size() == c.vertices.size();
        DeleteSelection();
        ASSERT_TRUE(IsLayoutEntryInUse(plane));
        ASSERT_EQ(LayoutEntryAt(plane).Kind, ItemKind::Plane);
        const PlaneRecord& now = PlaneRecordAt(LayoutEntryAt(plane).RecordIndex);
        std::vector<Point> vertices;
        for (int32_t n = 1; n <= PlaneVertexTotal(now); ++n)
            vertices.push_back({now.PlaneVertices[static_cast<size_t>(n - 1)].X, now.PlaneVertices[static_cast<size_t>(n - 1)].Y});
        EXPECT_EQ(vertices, c.after);
        if (refused) {
            EXPECT_EQ(TheUndoList().NextSlot, undoSteps);  // nothing changed, the undo list kept
        } else {
            // Exactly 2 requires the list to be empty before the delete: the test relies on
            // PlacePlane recording no step and on the previous case's undo taking its step back.
            EXPECT_EQ(TheUndoList().NextSlot, 2);  // one undo step gives the four vertices back
            UndoLastEdit();
            EXPECT_EQ(PlaneVertexTotal(PlaneRecordAt(LayoutEntryAt(plane).RecordIndex)),
                      static_cast<int32_t>(c.vertices.size()));
        }
        ClearSelection();
    }
}

}  // namespace
