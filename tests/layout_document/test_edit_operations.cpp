// The entry-level add, insert, replace, link and rescale operations: each keeps the record, the row,
// the undo list, the dirty rectangle and the modified flag in step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Formats a rectangle as "left,top,right,bottom" so that a failed rectangle comparison prints
// readable numbers.
std::string Text(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Edges count as inside, so a rectangle contains itself; for example, {0,0,10,10} contains
// {0,0,10,10} and {2,2,5,5}, but not {0,0,11,10}.
bool Contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Sends each item kind to that kind's own in-use check on its record array; any kind not listed,
// such as Free or LegacyComponent, gives false.
bool IsRecordInUse(int16_t kind, int32_t index) {
    switch (kind) {
        case ItemKind::Group:
            return IsGroupRecordInUse(index);
        case ItemKind::BoardEdge:
            return IsBoardEdgeRecordInUse(index);
        case ItemKind::Pad:
            return IsPadRecordInUse(index);
        case ItemKind::Corner:
            return IsCornerRecordInUse(index);
        case ItemKind::Trace:
            return IsTraceRecordInUse(index);
        case ItemKind::Text:
            return IsTextRecordInUse(index);
        case ItemKind::Rectangle:
            return IsRectRecordInUse(index);
        case ItemKind::Line:
            return IsLineRecordInUse(index);
        case ItemKind::Arc:
            return IsArcRecordInUse(index);
        case ItemKind::Plane:
            return IsPlaneRecordInUse(index);
    }
    return false;
}

// Undo records are stored from slot 1 and NextSlot is the next slot to be written, so NextSlot - 1
// is the newest step; tests check StepCount before they rely on it.
const UndoRecord& LastStep() {
    return TheUndoList().Records[TheUndoList().NextSlot - 1];
}
// With NextSlot 4, slots 1 to 3 hold steps and the count is 3.
int32_t StepCount() {
    return TheUndoList().NextSlot - 1;
}

// Starts a command: what an operation leaves behind is then all its own.
void StartCommand() {
    // The undo list is cleared so StepCount counts only the operation under test; the dirty rect
    // is cleared so it can be compared for equality; Modified is cleared so kTrue afterwards shows
    // that the operation set it.
    ClearUndoList();
    ClearDirtyRect();
    Document().Modified = kFalse;
}

// The layout is reset both before and after each test, so entry numbering starts from 1 and no
// rows leak between tests; boxes_ captures message boxes so tests can expect none, or exactly one.
class EditOperationsTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    void TearDown() override { ResetTestLayout(); }
    MessageBoxRecorder boxes_;
};

// The add lambda for each of the ten kinds runs against a fresh layout that already holds two
// corners; the rows, undo steps and dirty area of those corners are cleared by StartCommand.
TEST_F(EditOperationsTest, EachAddKeepsRecordRowUndoDirtyRectAndModifiedInStep) {
    struct Case {
        const char* name;
        int16_t kind;
        std::function<int32_t(int32_t, int32_t)> add;  // gets two corner entries to end a trace on
    };
    const std::vector<Case> cases = {
        {"group", ItemKind::Group,
         [](int32_t, int32_t) {
             GroupRecord g;
             g.Kind = GroupKind::Component;
             g.Label = "U1";
             g.LabelHeight = 50;
             g.LabelX = 300;
             g.LabelY = 400;
             g.LabelShown = kTrue;
             return AddGroupToLayout(g, kFalse);
         }},
        {"edge marker", ItemKind::BoardEdge,
         [](int32_t, int32_t) {
             BoardEdgeRecord b;
             b.Kind = 1;
             b.X = 100;
             b.Y = 200;
             return AddBoardEdgeToLayout(b);
         }},
        {"pad", ItemKind::Pad, [](int32_t, int32_t) { return AddTestPad(1000, 1000); }},
        {"corner", ItemKind::Corner, [](int32_t, int32_t) { return AddTestCorner(700, 900); }},
        {"trace", ItemKind::Trace, [](int32_t a, int32_t b) { return AddTestTrace(a, b); }},
        {"text", ItemKind::Text, [](int32_t, int32_t) { return AddTestText(500, 500, "ABC"); }},
        {"rectangle", ItemKind::Rectangle, [](int32_t, int32_t) { return AddTestRect(100, 100, 400, 300); }},
        {"line", ItemKind::Line, [](int32_t, int32_t) { return AddTestLine(100, 100, 900, 400); }},
        {"arc", ItemKind::Arc, [](int32_t, int32_t) { return AddTestArc(800, 800, 100); }},
        {"plane", ItemKind::Plane,
         [](int32_t, int32_t) {
             return AddTestPlane({{0, 0}, {1000, 0}, {1000, 600}});
         }},
    };
    // ResetTestLayout runs again for each case, so every case starts with the same two-corner
    // layout and the same free entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        // These two corners take entries 1 and 2; only the trace case uses them, as the ends of
        // its trace.
        const int32_t a = AddTestCorner(100, 100);
        const int32_t b = AddTestCorner(2000, 900);
        StartCommand();

        const int32_t entry = c.add(a, b);

        // Entries 1 and 2 are taken by the corners, so every kind lands on entry 3.
        EXPECT_EQ(entry, 3);
        const LayoutEntry row = LayoutEntryAt(entry);
        EXPECT_EQ(row.Kind, c.kind);
        // RecordIndex points into the array of the row's kind, not into the layout table.
        EXPECT_TRUE(IsRecordInUse(c.kind, row.RecordIndex));
        EXPECT_EQ(row.Selected, 0);
        // A plain add leaves the item outside any group: it has no parent and no next member.
        EXPECT_EQ(row.Parent, 0);
        EXPECT_EQ(row.NextMember, 0);
        Rect item, repaint;
        // The rectangles are computed again from the stored record; matching the row shows that
        // the add stored up-to-date rectangles rather than leaving them stale.
        GetItemScreenRects(entry, &item, &repaint);
        EXPECT_TRUE(row.ItemRect == item) << Text(row.ItemRect) << " vs " << Text(item);
        EXPECT_TRUE(row.RepaintRect == repaint);

        // This is an ASSERT so that LastStep never reads a slot that was not written.
        ASSERT_EQ(StepCount(), 1);
        EXPECT_EQ(LastStep().Op, UndoOp::Added);
        EXPECT_EQ(LastStep().Entry, entry);
        EXPECT_EQ(LastStep().Kind, c.kind);
        EXPECT_EQ(LastStep().RecordIndex, row.RecordIndex);
        // An Added step has nothing to restore, so it holds no saved copy of a record.
        EXPECT_EQ(LastStep().SavedCopy, 0);

        // Equality is possible here because StartCommand emptied the dirty rect, so the new item's
        // repaint area is the whole of it.
        EXPECT_TRUE(DirtyRect() == row.RepaintRect) << Text(DirtyRect());
        EXPECT_EQ(Document().Modified, kTrue);
    }
    // Checked once after the loop: none of the ten adds may show a message box.
    EXPECT_TRUE(boxes_.Calls().empty());
}

// Because no StartCommand is called, the undo list keeps all three adds from the empty layout that
// SetUp left, so they sit in slots 1 to 3.
TEST_F(EditOperationsTest, CornersAndTraceTakeConsecutiveEntriesAndTheTraceFollowsItsCorners) {
    const int32_t a = AddTestCorner(1000, 2000);
    const int32_t b = AddTestCorner(3000, 2000);
    const int32_t t = AddTestTrace(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(t, 3);
    ASSERT_EQ(StepCount(), 3);
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(TheUndoList().Records[i].Op, UndoOp::Added);
    EXPECT_EQ(Document().Modified, kTrue);

    const TraceRecord& trace = TraceRecordAt(LayoutEntryAt(t).RecordIndex);
    // The trace's canvas ends are the corners' design coordinates times the zoom, rounded half to
    // even; for example, 1000 at zoom 0.5 gives 500.
    EXPECT_EQ(trace.End1CanvasX, RoundHalfEven(1000 * View().Zoom));
    EXPECT_EQ(trace.End2CanvasX, RoundHalfEven(3000 * View().Zoom));
    // Containment is used instead of equality because the dirty rect also holds the repaint areas
    // of both corners.
    EXPECT_TRUE(Contains(DirtyRect(), LayoutEntryAt(t).RepaintRect));
}

// The add stores its own copy of the record, including its string, so a later change to the
// caller's variable does not reach the layout.
TEST_F(EditOperationsTest, AddedRecordIsIndependentOfTheCallersCopy) {
    TextRecord text;
    text.Text = "FIRST";
    text.Layer = Layer::Silkscreen;
    text.Height = 60;
    const int32_t entry = AddTextToLayout(text);
    text.Text = "CHANGED";
    EXPECT_EQ(TextRecordAt(LayoutEntryAt(entry).RecordIndex).Text, "FIRST");
}

// A plain group links to the pad through FirstMember; passing kTrue as the last argument selects
// the new group.
TEST_F(EditOperationsTest, GroupAddedWithSelectFlagIsSelectedAndListed) {
    const int32_t pad = AddTestPad(100, 100);
    StartCommand();
    GroupRecord g;
    g.Kind = GroupKind::Plain;
    g.FirstMember = pad;
    const int32_t group = AddGroupToLayout(g, kTrue);

    EXPECT_EQ(LayoutEntryAt(group).Selected, kTrue);
    // LiveCount counts the live selections, and slots start at 1, so the one selected group sits
    // in slot 1 with NextSlot at 2.
    EXPECT_EQ(Selection().LiveCount, 1);
    ASSERT_EQ(Selection().NextSlot, 2);
    EXPECT_EQ(Selection().Slots[1], group);
    ASSERT_EQ(StepCount(), 1);
    EXPECT_EQ(LastStep().Op, UndoOp::Added);
    // The select flag is only for groups' own add; a plain add leaves the item unselected.
    EXPECT_EQ(LayoutEntryAt(pad).Selected, 0);
}

// Each insert names its entry, parent and next member directly (150, 7 and 8 here), and the
// rectangles flag says whether the row gets screen rectangles for that kind.
TEST_F(EditOperationsTest, InsertPutsTheItemAtItsEntryWithRectanglesOnlyForKindsThatStandAlone) {
    struct Case {
        const char* name;
        std::function<void(int32_t entry)> insert;
        bool rectangles;
    };
    const std::vector<Case> cases = {
        {"group",
         [](int32_t e) {
             GroupRecord group;
             group.Kind = GroupKind::Plain;
             InsertGroupAt(group, e, 7, 8, kTrue);
         },
         false},
        {"edge marker",
         [](int32_t e) {
             BoardEdgeRecord b;
             b.Kind = 1;
             b.X = 50;
             InsertBoardEdgeAt(b, e, kTrue);
         },
         false},
        {"pad",
         [](int32_t e) {
             PadRecord p;
             p.Shape = PadShape::Round;
             p.Size1 = p.Size2 = 60;
             p.Layer = Layer::AllCopper;
             p.X = 500;
             InsertPadAt(p, e, 7, 8, kTrue);
         },
         true},
        {"corner",
         [](int32_t e) {
             InsertCornerAt(CornerRecord{300, 300, Layer::TopCopper}, e, 7, 8, kTrue);
         },
         true},
        {"trace",
         [](int32_t e) {
             TraceRecord t;
             t.WidthRow = 1;
             t.Layer = Layer::TopCopper;
             t.End1 = 1;
             t.End2 = 2;
             InsertTraceAt(t, e, 7, 8, kTrue);
         },
         false},
        {"text",
         [](int32_t e) {
             TextRecord t;
             t.Text = "T";
             t.Layer = Layer::Silkscreen;
             t.Height = 60;
             InsertTextAt(t, e, 7, 8, kTrue);
         },
         true},
        {"rectangle",
         [](int32_t e) {
             RectRecord r;
             r.Kind = 1;
             r.Layer = Layer::Silkscreen;
             r.X2 = r.Y2 = 200;
             InsertRectAt(r, e, 7, 8, kTrue);
         },
         true},
        {"line",
         [](int32_t e) {
             LineRecord l;
             l.Layer = Layer::Silkscreen;
             l.X2 = 300;
             l.Width = 10;
             InsertLineAt(l, e, 7, 8, kTrue);
         },
         false},
        {"arc",
         [](int32_t e) {
             ArcRecord a;
             a.Type = ArcType::Circle;
             a.Radius = 100;
             a.Width = 10;
             a.Layer = Layer::Silkscreen;
             InsertArcAt(a, e, 7, 8, kTrue);
         },
         false},
        {"plane",
         [](int32_t e) {
             PlaneRecord p;
             p.Kind = PlaneKind::Filled;
             p.Layer = Layer::TopCopper;
             p.VertexCount = 3;
             p.PlaneVertices = {{0, 0, 0}, {500, 0, 0}, {0, 500, 0}};
             InsertPlaneAt(p, e, 7, 8, kTrue);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        AddTestCorner(0, 0);
        AddTestCorner(1000, 0);
        StartCommand();

        // Entry 150 lies far beyond the two corners, so the table has to grow to hold it.
        c.insert(150);

        const LayoutEntry& row = LayoutEntryAt(150);
        EXPECT_NE(row.Kind, ItemKind::Free);
        // Inserting at 150 grows the table to 200 entries; entries 3 to 149 stay free, so the
        // first free entry is 3 while the highest used entry jumps to 150.
        EXPECT_EQ(LayoutCapacity(), 200);
        EXPECT_EQ(LayoutHighestUsed(), 150);
        EXPECT_EQ(LayoutFirstFree(), 3);
        // The kTrue passed to each insert is the undo flag, not a select flag, so the row is never
        // selected.
        EXPECT_EQ(row.Selected, 0);
        const bool isMarker = row.Kind == ItemKind::BoardEdge;
        // The 7 and 8 passed to the inserts become the row's parent and next member.
        EXPECT_EQ(row.Parent, isMarker ? 0 : 7);  // markers carry no links
        EXPECT_EQ(row.NextMember, isMarker ? 0 : 8);
        // Only pads, corners, text, rectangles and planes get rectangles; for groups, markers,
        // traces, lines and arcs both rectangles are left empty.
        EXPECT_EQ(!IsRectEmpty(row.ItemRect), c.rectangles) << Text(row.ItemRect);
        if (!c.rectangles) {
            EXPECT_TRUE(row.RepaintRect == Rect{});
        }
        ASSERT_EQ(StepCount(), 1);
        EXPECT_EQ(LastStep().Entry, 150);
        EXPECT_EQ(LastStep().Op, UndoOp::Added);
        EXPECT_TRUE(IsRectEmpty(DirtyRect()));  // inserts never mark anything dirty
        EXPECT_EQ(Document().Modified, kTrue);
    }
}

// The last argument kFalse skips the undo step, but the row is still filled at entry 4.
TEST_F(EditOperationsTest, InsertWithoutTheUndoFlagRecordsNothing) {
    PadRecord p;
    p.Shape = PadShape::Round;
    p.Size1 = p.Size2 = 60;
    p.Layer = Layer::AllCopper;
    InsertPadAt(p, 4, 0, 0, kFalse);
    EXPECT_EQ(LayoutEntryAt(4).Kind, ItemKind::Pad);
    EXPECT_EQ(StepCount(), 0);
}

// The pad is selected and tied to a trace, and the text is a group member, so this checks that
// replace leaves selection, links and record slot alone.
TEST_F(EditOperationsTest, ReplaceKeepsTheRowAndSavesTheOldRecord) {
    const int32_t a = AddTestCorner(100, 100);
    const int32_t pad = AddTestPad(1000, 1000);
    AddTestTrace(a, pad);
    const int32_t text = AddTestText(200, 200, "OLD");
    const int32_t group = AddTestGroup({text});
    AddEntryToSelection(pad);
    // The row is copied by value because the replace rewrites it in place.
    const LayoutEntry before = LayoutEntryAt(pad);
    const Rect oldRepaint = before.RepaintRect;
    StartCommand();

    // The replacement starts from the stored pad, so only its position differs from the old
    // record.
    PadRecord moved = PadRecordAt(before.RecordIndex);
    moved.X = 3000;
    moved.Y = 2500;
    ReplacePad(pad, moved);

    const LayoutEntry& row = LayoutEntryAt(pad);
    EXPECT_EQ(row.Kind, ItemKind::Pad);
    EXPECT_EQ(row.RecordIndex, before.RecordIndex);
    // Replace writes the new values into the same record slot and keeps the row's selection; only
    // the record and the rectangles change.
    EXPECT_EQ(row.Selected, kTrue);
    EXPECT_EQ(PadRecordAt(row.RecordIndex).X, 3000);
    EXPECT_EQ(PadRecordAt(row.RecordIndex).CanvasX, RoundHalfEven(3000 * View().Zoom));
    EXPECT_FALSE(row.RepaintRect == oldRepaint);
    // The dirty rect covers both the old and the new repaint areas, so the place the pad left is
    // repainted as well as the place it moved to.
    EXPECT_TRUE(Contains(DirtyRect(), oldRepaint));
    EXPECT_TRUE(Contains(DirtyRect(), row.RepaintRect));
    EXPECT_EQ(Document().Modified, kTrue);
    ASSERT_EQ(StepCount(), 1);
    const UndoRecord step = LastStep();
    EXPECT_EQ(step.Op, UndoOp::Changed);
    EXPECT_EQ(step.Entry, pad);
    // The Changed step keeps the selection state and points SavedCopy at a separate record slot
    // that holds the old values.
    EXPECT_EQ(step.Selected, kTrue);
    ASSERT_NE(step.SavedCopy, row.RecordIndex);
    EXPECT_EQ(PadRecordAt(step.SavedCopy).X, 1000);  // the copy keeps the old record

    // A replaced member keeps its links; strings of the new record are its own.
    StartCommand();
    TextRecord renamed = TextRecordAt(LayoutEntryAt(text).RecordIndex);
    renamed.Text = "NEW";
    ReplaceText(text, renamed);
    // The stored text keeps "NEW" because the replace copied the string; the undo copy still reads
    // "OLD".
    renamed.Text = "LATER";
    EXPECT_EQ(TextRecordAt(LayoutEntryAt(text).RecordIndex).Text, "NEW");
    EXPECT_EQ(TextRecordAt(LastStep().SavedCopy).Text, "OLD");
    EXPECT_EQ(LayoutEntryAt(text).Parent, group);
}

TEST_F(EditOperationsTest, ReplaceSurvivesTheGrowthOfTheArrayItsUndoCopyCauses) {
    // 100 corners fill the first block of the corner array; the undo copy of a replace grows it.
    std::vector<int32_t> corners;
    for (int i = 0; i < 100; ++i) corners.push_back(AddTestCorner(i * 10, 0));
    StartCommand();
    CornerRecord c = CornerRecordAt(LayoutEntryAt(corners[50]).RecordIndex);
    c.X = 4321;
    // The undo copy adds a 101st corner record, which grows the array to 200; the replaced record
    // must still read the new X through its index after that growth.
    ReplaceCorner(corners[50], c);
    EXPECT_EQ(CornerRecordCapacity(), 200);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(corners[50]).RecordIndex).X, 4321);
    // corners[50] was added at X = 50 * 10 = 500, and the saved copy keeps that value.
    EXPECT_EQ(CornerRecordAt(LastStep().SavedCopy).X, 500);
}

// Each outline marker's record names the previous marker, so moving m[2] also changes the segment
// that m[1] draws up to it.
TEST_F(EditOperationsTest, ReplaceBoardEdgeRefreshesTheMarkerAndThePreviousMarkerTheNewRecordNames) {
    const std::vector<int32_t> m = AddTestOutline({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    const int32_t moved = m[2];
    const int32_t previous = m[1];
    const Rect previousBefore = LayoutEntryAt(previous).RepaintRect;
    const Rect movedBefore = LayoutEntryAt(moved).RepaintRect;
    StartCommand();

    BoardEdgeRecord r = BoardEdgeRecordAt(LayoutEntryAt(moved).RecordIndex);
    r.X = 6000;
    r.Y = 5000;
    ReplaceBoardEdge(moved, r);

    const Rect previousAfter = LayoutEntryAt(previous).RepaintRect;
    EXPECT_GT(previousAfter.right, previousBefore.right);  // its segment now runs to the moved marker
    // The moved point is at design X 6000, so the previous marker's repaint area must reach at
    // least 6000 times the zoom on the canvas.
    EXPECT_GE(previousAfter.right, RoundHalfEven(6000 * View().Zoom));
    // Old and new rectangles of both rows must be dirty, or the old segment would stay on screen.
    for (const Rect& r2 : {previousBefore, movedBefore, previousAfter, LayoutEntryAt(moved).RepaintRect}) {
        EXPECT_TRUE(Contains(DirtyRect(), r2));
    }
    // Refreshing two rows still records a single undo step.
    EXPECT_EQ(StepCount(), 1);

    // With previous marker 0 only the marker's own row is touched.
    const int32_t loose = AddBoardEdgeToLayout(BoardEdgeRecord{1, 0, 9000, 9000});
    StartCommand();
    std::vector<Rect> ring;
    for (int32_t e : m) ring.push_back(LayoutEntryAt(e).RepaintRect);
    BoardEdgeRecord l = BoardEdgeRecordAt(LayoutEntryAt(loose).RecordIndex);
    const Rect looseBefore = LayoutEntryAt(loose).RepaintRect;
    l.X = 9500;
    ReplaceBoardEdge(loose, l);
    // Exactly the union of the loose marker's old and new areas becomes dirty; nothing from the
    // outline is added.
    EXPECT_TRUE(DirtyRect() == UnionRects(looseBefore, LayoutEntryAt(loose).RepaintRect));
    EXPECT_EQ(StepCount(), 1);
    // The outline rows keep the repaint areas they had before this replace.
    for (size_t k = 0; k < m.size(); ++k) EXPECT_TRUE(LayoutEntryAt(m[k]).RepaintRect == ring[k]);
}

// The first call sets the links 40 and 41 before StartCommand, so the step under test has known
// old links to record.
TEST_F(EditOperationsTest, SetItemGroupLinksRecordsTheOldLinksFirst) {
    const int32_t a = AddTestPad(0, 0);
    const int32_t b = AddTestPad(200, 0);
    SetItemGroupLinks(a, 40, 41);
    StartCommand();

    SetItemGroupLinks(a, 3, b);

    EXPECT_EQ(LayoutEntryAt(a).Parent, 3);
    EXPECT_EQ(LayoutEntryAt(a).NextMember, b);
    ASSERT_EQ(StepCount(), 1);
    EXPECT_EQ(LastStep().Op, UndoOp::LinksChanged);
    // The step keeps the links as they were before the call; Kind and RecordIndex stay 0 because
    // no record is saved.
    EXPECT_EQ(LastStep().Parent, 40);
    EXPECT_EQ(LastStep().NextMember, 41);
    EXPECT_EQ(LastStep().Kind, 0);
    EXPECT_EQ(LastStep().RecordIndex, 0);
    EXPECT_EQ(Document().Modified, kTrue);
    // Changing links touches no record and no screen area, so nothing becomes dirty.
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
}

// Entry 1 is freed and refilled with a trace, so the trace comes before its corners at entries 2
// and 3 in table order.
TEST_F(EditOperationsTest, ScaleRecomputesTracesAfterTheirNodesWhateverTheirEntry) {
    // The trace sits at entry 1, below both its corners.
    AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(2000, 1000, Layer::TopCopper);
    const int32_t c = AddTestCorner(2000, 3000);
    // Entry 1 is free again; the trace goes there.
    DeleteCornerRecord(LayoutEntryAt(1).RecordIndex);
    FreeLayoutEntry(1);
    TraceRecord t;
    t.WidthRow = 1;
    t.Layer = Layer::TopCopper;
    t.End1 = b;
    t.End2 = c;
    // No undo step is recorded and the links are 0, so the trace is a loose item.
    InsertTraceAt(t, 1, 0, 0, kFalse);
    const int32_t pad = AddTestPad(500, 500);
    StartCommand();

    // At zoom 0.5, corner b at (2000,1000) maps to (1000,500), corner c at (2000,3000) maps to
    // (1000,1500), and the pad at X 500 maps to 250.
    View().Zoom = 0.5f;
    ScaleItemsInLayout();

    const TraceRecord& trace = TraceRecordAt(LayoutEntryAt(1).RecordIndex);
    // These values match the corners' new canvas points, so the trace was computed from the
    // rescaled corners even though its entry comes first.
    EXPECT_EQ(trace.End1CanvasX, 1000);
    EXPECT_EQ(trace.End1CanvasY, 500);
    EXPECT_EQ(trace.End2CanvasY, 1500);
    // The trace's item rectangle must span from one end point to the other on the canvas.
    EXPECT_TRUE(Contains(LayoutEntryAt(1).ItemRect, Rect{1000, 500, 1000, 1500}));
    Rect item, repaint;
    GetPadScreenRect(LayoutEntryAt(pad).RecordIndex, &item, &repaint);
    EXPECT_TRUE(LayoutEntryAt(pad).ItemRect == item);
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(pad).RecordIndex).CanvasX, 250);
    // Rescaling is a view change and not an edit: it adds no undo step, marks nothing dirty and
    // does not set Modified.
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
    EXPECT_EQ(StepCount(), 0);
    EXPECT_EQ(Document().Modified, kFalse);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// A row of a kind the rescale does not handle causes exactly one message box with this text, and
// the pad after it is still rescaled.
TEST_F(EditOperationsTest, ScaleReportsAnUnexpectedKindAndGoesOn) {
    LayoutEntry legacy;
    legacy.Kind = ItemKind::LegacyComponent;
    SetLayoutEntryAt(legacy, 1);
    const int32_t pad = AddTestPad(500, 500);
    View().Zoom = 0.5f;
    ScaleItemsInLayout();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Invalid value in ScaleItemsInLayout()");
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(pad).RecordIndex).CanvasX, 250);
    // The unhandled row is freed again once the check is done.
    FreeLayoutEntry(1);
}

// Two separate traces share no corner, so the update of corner b must reach ab and leave cd alone.
TEST_F(EditOperationsTest, UpdateTracesAtNodeRefreshesOnlyThatNodesTraces) {
    const int32_t a = AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(2000, 1000);
    const int32_t c = AddTestCorner(5000, 5000);
    const int32_t d = AddTestCorner(6000, 5000);
    const int32_t ab = AddTestTrace(a, b);
    const int32_t cd = AddTestTrace(c, d);
    const Rect oldAb = LayoutEntryAt(ab).RepaintRect;
    const Rect oldCd = LayoutEntryAt(cd).RepaintRect;
    // Move the corner's record behind the operations' back, as a move does before it updates.
    CornerRecord& moved = CornerRecordAt(LayoutEntryAt(b).RecordIndex);
    moved.X = 3000;
    Rect item, repaint;
    GetCornerScreenRect(LayoutEntryAt(b).RecordIndex, &item, &repaint);
    StartCommand();

    // Only traces that end at corner b are recomputed, and their old and new repaint areas become
    // dirty.
    UpdateTracesAtNode(b);

    // Corner b is the second end of trace ab, so End2 takes the new canvas X.
    EXPECT_EQ(TraceRecordAt(LayoutEntryAt(ab).RecordIndex).End2CanvasX, RoundHalfEven(3000 * View().Zoom));
    EXPECT_TRUE(Contains(DirtyRect(), oldAb));
    EXPECT_TRUE(Contains(DirtyRect(), LayoutEntryAt(ab).RepaintRect));
    // cd neither changes its rectangles nor adds them to the dirty area.
    EXPECT_TRUE(LayoutEntryAt(cd).RepaintRect == oldCd);
    EXPECT_FALSE(Contains(DirtyRect(), oldCd));
    // The update only refreshes what is shown: it records no undo step and leaves Modified false.
    EXPECT_EQ(StepCount(), 0);
    EXPECT_EQ(Document().Modified, kFalse);

    // A node without traces changes nothing.
    const int32_t lonely = AddTestCorner(100, 9000);
    StartCommand();
    // The full layout dump taken before and after must be identical, which proves that a corner
    // with no traces leaves every row untouched.
    const std::string before = DumpLayout(true);
    UpdateTracesAtNode(lonely);
    EXPECT_EQ(DumpLayout(true), before);
    EXPECT_TRUE(IsRectEmpty(DirtyRect()));
}

}  // namespace
