// What each entry operation leaves behind: its undo step, the modified flag and the dirty rectangle;
// replacing keeps the record index and refreshes the bounds; a new group can join the selection.
#include <gtest/gtest.h>

#include "layout_document/dirty_rect.h"
#include "layout_document/undo.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

// BeginCommand empties the undo list, clears the dirty rectangle and resets Modified, so each
// check sees only what the one operation did.
class EntryOperations : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestSheet(); }
    void BeginCommand() {
        ClearUndoList();
        ClearDirtyRect();
        SchematicDocument().Modified = kFalse;
    }
};

TEST_F(EntryOperations, EachOperationRecordsItsStepSetsModifiedAndMarksWhatItChanged) {
    struct Case {
        const char* name;
        // The pointer must take a plain lambda with no captures; each lambda gets the text slot
        // created for its case.
        int32_t (*run)(int32_t text);  // returns the slot the step names
        int16_t op;
        bool dirty;
    } cases[] = {
        {"add", [](int32_t) { return AddTestText(3000, 3000, "NEW"); }, UndoOp::Added, true},
        {"replace",
         [](int32_t text) {
             // The test edits a copy of the stored record and hands the whole copy to ReplaceText.
             SchematicTextRecord t = TextRecordAt(EntryAt(text).RecordIndex);
             t.X += 500;
             ReplaceText(text, t);
             return text;
         },
         UndoOp::Changed, true},
        {"delete",
         [](int32_t text) {
             DeleteText(text);
             return text;
         },
         UndoOp::Deleted, true},
        {"insert",
         [](int32_t) {
             SchematicTextRecord t;
             t.Text = "BACK";
             t.Height = 60;
             // Slot 40 is filled with both links 0. The final kTrue records a step, but insertion
             // marks no dirty area, as the case's false shows.
             InsertTextAt(t, 40, 0, 0, kTrue);
             return 40;
         },
         UndoOp::Added, false},
        {"links",
         [](int32_t text) {
             // Setting the group links records a LinksChanged step without marking any area.
             SetItemGroupLinks(text, 7, 8);
             return text;
         },
         UndoOp::LinksChanged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestSheet();
        const int32_t text = AddTestText(1000, 1000, "NOTE");
        BeginCommand();
        const int32_t slot = c.run(text);
        // BeginCommand leaves NextSlot at 1, so 2 means exactly one step, stored at Records[1].
        ASSERT_EQ(TheUndoList().NextSlot, 2);
        const UndoRecord& step = TheUndoList().Records[1];
        EXPECT_EQ(step.Op, c.op);
        EXPECT_EQ(step.Entry, slot);
        // Only Changed and Deleted steps keep a saved copy of the old record; Added and
        // LinksChanged leave SavedCopy 0.
        EXPECT_EQ(step.SavedCopy != 0, c.op == UndoOp::Deleted || c.op == UndoOp::Changed);
        EXPECT_EQ(SchematicDocument().Modified, kTrue);
        EXPECT_EQ(!IsRectEmpty(DirtyRect()), c.dirty);
    }
}

TEST_F(EntryOperations, ReplaceKeepsTheRecordIndexAndMarksOldAndNewBounds) {
    const int32_t rect = AddTestRect(1000, 1000, 2000, 1500);
    const int32_t index = EntryAt(rect).RecordIndex;
    const gdi::Rect old = EntryAt(rect).Bounds;
    BeginCommand();
    SchematicRectRecord r = RectRecordAt(index);
    r.Left = 3000;
    r.Right = 4000;
    ReplaceRect(rect, r);
    EXPECT_EQ(EntryAt(rect).RecordIndex, index);
    // The new record spans x 3000 to 4000 and y 1000 to 1500. At a tenth of that, with 4 added on
    // each side, it gives 296, 96, 404 and 154.
    EXPECT_EQ(EntryAt(rect).Bounds, (gdi::Rect{296, 96, 404, 154}));
    // The dirty area is the union of the old and new bounds: the old box supplies left and top,
    // and the new box supplies right and bottom.
    EXPECT_EQ(DirtyRect(), (gdi::Rect{old.left, old.top, 404, 154}));
    // The saved copy holds the old record.
    EXPECT_EQ(RectRecordAt(TheUndoList().Records[1].SavedCopy).Left, 1000);
}

// Inserting at slot 250 grows the table to capacity 300, keeps the given links, and computes no
// bounds. With kFalse no step is recorded.
TEST_F(EntryOperations, InsertPutsAnItemBackAtItsSlotWithLinksAndNoBounds) {
    BeginCommand();
    WireCornerRecord c;
    c.X = 100;
    c.Y = 100;
    InsertCornerAt(c, 250, 12, 13, kFalse);
    EXPECT_EQ(LayoutCapacity(), 300);
    EXPECT_EQ(EntryAt(250).Kind, SchematicItemKind::WireCorner);
    EXPECT_EQ(EntryAt(250).Parent, 12);
    EXPECT_EQ(EntryAt(250).NextMember, 13);
    EXPECT_EQ(EntryAt(250).Bounds, (gdi::Rect{}));
    EXPECT_EQ(TheUndoList().NextSlot, 1);
    BoardEdgeRecord v;
    v.Kind = 1;
    InsertBoardEdgeAt(v, 251, kTrue);
    // A border vertex is inserted with no group links, so its Parent is 0; kTrue records a step.
    EXPECT_EQ(EntryAt(251).Parent, 0);
    EXPECT_EQ(TheUndoList().NextSlot, 2);
}

// With kTrue the new group is selected and takes selection slot 1, and the add still records
// exactly one undo step.
TEST_F(EntryOperations, NewGroupJoinsTheSelectionBeforeItsStep) {
    const int32_t pin = AddTestPin(0, 0);
    SchematicGroupRecord g;
    g.Kind = SchematicGroupKind::Plain;
    g.FirstMember = pin;
    BeginCommand();
    const int32_t group = AddGroupToLayout(g, kTrue);
    EXPECT_EQ(EntryAt(group).Selected, kTrue);
    ASSERT_EQ(Selection().NextSlot, 2);
    EXPECT_EQ(Selection().Slots[1], group);
    EXPECT_EQ(TheUndoList().NextSlot, 2);
}

// The border's first vertex is never selected, and adding the text twice counts it once, so only
// ring[1] and the text are live. Clearing resets the list to NextSlot 1 and LiveCount 0 at
// capacity 100, and marks the union of the cleared items' bounds dirty.
TEST_F(EntryOperations, SelectionSkipsTheFixedVertexAndClearsEveryFlag) {
    const std::vector<int32_t> ring = AddTestBorder({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    const int32_t text = AddTestText(100, 100, "T");
    AddEntryToSelection(ring[0]);
    AddEntryToSelection(ring[1]);
    AddEntryToSelection(text);
    AddEntryToSelection(text);
    EXPECT_EQ(EntryAt(ring[0]).Selected, 0);
    EXPECT_EQ(Selection().LiveCount, 2);
    ClearDirtyRect();
    ClearSelection();
    EXPECT_EQ(EntryAt(ring[1]).Selected, 0);
    EXPECT_EQ(EntryAt(text).Selected, 0);
    EXPECT_EQ(Selection().NextSlot, 1);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_EQ(Selection().Capacity, 100);
    EXPECT_EQ(DirtyRect(), UnionRects(EntryAt(ring[1]).Bounds, EntryAt(text).Bounds));
}

}  // namespace
}  // namespace wiremill
