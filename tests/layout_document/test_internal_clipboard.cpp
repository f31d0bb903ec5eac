// The internal clipboard: copying the selection (nodes first, detached corners for trace ends left
// behind), pasting with trace ends and group links re-pointed at the new entries, pasting again, and
// one undo step per paste that restores the board exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Clipboard slot 0 is unused, so the live rows are 1 through NextSlot - 1; NextSlot 4, for
// example, yields rows 1, 2 and 3, and NextSlot 1 or less means an empty clipboard.
std::vector<ClipboardRecord> Rows() {
    const InternalClipboard& c = TheInternalClipboard();
    if (c.NextSlot <= 1) return {};
    return std::vector<ClipboardRecord>(c.Rows.begin() + 1, c.Rows.begin() + c.NextSlot);
}

// Selection slots also start at 1. Slots marked kRemovedSelectionSlot are skipped, so the result
// keeps the order of selection with any gaps closed.
std::vector<int32_t> SelectedEntries() {
    std::vector<int32_t> entries;
    const SelectionList& s = Selection();
    for (int32_t k = 1; k < s.NextSlot; ++k) {
        if (s.Slots[k] != kRemovedSelectionSlot) entries.push_back(s.Slots[k]);
    }
    return entries;
}

// Row, TraceOf and GroupOf resolve an entry's RecordIndex into its typed record, so the caller
// must already know the entry's kind.
const LayoutEntry& Row(int32_t entry) {
    return LayoutEntryAt(entry);
}
const TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(Row(entry).RecordIndex);
}
const GroupRecord& GroupOf(int32_t entry) {
    return GroupRecordAt(Row(entry).RecordIndex);
}

// The entries of a group's member chain.
std::vector<int32_t> Members(int32_t group) {
    // The chain starts at the group's FirstMember and follows each entry's NextMember until 0; the
    // 1000-entry cap keeps a chain that loops back on itself from hanging the test.
    std::vector<int32_t> members;
    for (int32_t m = GroupOf(group).FirstMember; m != 0 && members.size() < 1000; m = Row(m).NextMember)
        members.push_back(m);
    return members;
}

// The paste offset that moves the centre of the entries' bounds to the target, as the paste rounds it.
Point OffsetToTarget(const std::vector<int32_t>& entries, Point target) {
    // The bounds start inverted so that the first item's rectangle replaces them whole.
    Rect b{100000000, 100000000, -100000000, -100000000};
    for (int32_t e : entries) {
        Rect r;
        GetItemAbsRect(LayoutEntryAt(e).Kind, LayoutEntryAt(e).RecordIndex, &r);
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    }
    // The centre is taken as a double so an odd sum stays at .5 before RoundHalfEven. For example,
    // left 1000 and right 1601 give 1300.5, and a target x of 5300 gives 3999.5, which rounds to
    // 4000.
    return {RoundHalfEven(target.x - (b.left + b.right) / 2.0),
            RoundHalfEven(target.y - (b.top + b.bottom) / 2.0)};
}

// Pastes inside one undo step, as Edit > Paste does.
void PasteAsCommand(int32_t x, int32_t y) {
    // Clearing the undo list first leaves only the paste's own step, so a single Undo() afterwards
    // is expected to give back the dump taken before the paste.
    ClearUndoList();
    PasteClipboardIntoLayout(x, y);
}

class ClipboardTest : public ::testing::Test {
   protected:
    // Every test starts from an empty layout, selection and clipboard. Snapping is turned off so
    // the paste offset is exactly the rounded shift of the centre.
    void SetUp() override {
        ResetTestLayout();
        InitSelectionAndClipboard();
        Settings().SnapToGrid = kFalse;
    }
    // Resetting again here keeps the clipboard's record copies from carrying into the next test's
    // CountRecordsInUse.
    void TearDown() override {
        ResetTestLayout();
        InitSelectionAndClipboard();
    }
    // Records message boxes, so a test can check that none was shown or read the text of an
    // internal error.
    MessageBoxRecorder boxes_;
};

TEST_F(ClipboardTest, StartsEmptyWithoutStorage) {
    // No storage exists before the first copy, and a source entry that was never pasted maps to 0.
    EXPECT_EQ(TheInternalClipboard().Capacity, 0);
    EXPECT_EQ(TheInternalClipboard().NextSlot, 1);
    EXPECT_EQ(GetPastedEntryIndex(5), 0);
}

TEST_F(ClipboardTest, ATraceAloneGetsDetachedCornersThatPasteAsNewCorners) {
    const int32_t pad1 = AddTestPad(1000, 1000);
    const int32_t pad2 = AddTestPad(1600, 1400);
    const int32_t trace = AddTestTrace(pad1, pad2, Layer::BottomCopper);
    AddEntryToSelection(trace);
    // Taken before the copy to show that copying adds three record copies: two corners and the
    // trace.
    const int32_t recordsBefore = CountRecordsInUse();

    CopySelectionToClipboard();
    const std::vector<ClipboardRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CountRecordsInUse(), recordsBefore + 3);
    // Detached corners are keyed by made-up source ids counting down from 1000000, End1's first
    // and then End2's, and the copied trace's ends are rewritten to those ids.
    const int32_t ids[] = {1000000, 999999};
    const Point ends[] = {{1000, 1000}, {1600, 1400}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k].SourceEntry, ids[k]);
        EXPECT_EQ(rows[k].Kind, ItemKind::Corner);
        EXPECT_EQ(rows[k].Parent, 0);
        const CornerRecord& c = CornerRecordAt(rows[k].RecordCopy);
        EXPECT_EQ(c.X, ends[k].x);
        EXPECT_EQ(c.Y, ends[k].y);
        EXPECT_EQ(c.Layer, Layer::BottomCopper);  // the trace's layer, not the through-hole pad's
    }
    EXPECT_EQ(rows[2].SourceEntry, trace);
    EXPECT_EQ(rows[2].Kind, ItemKind::Trace);
    EXPECT_EQ(TraceRecordAt(rows[2].RecordCopy).End1, 1000000);
    EXPECT_EQ(TraceRecordAt(rows[2].RecordCopy).End2, 999999);
    // The layout's own trace is untouched.
    EXPECT_EQ(TraceOf(trace).End1, pad1);
    EXPECT_EQ(TraceOf(trace).End2, pad2);

    ClearSelection();
    const std::string before = DumpLayout();
    PasteAsCommand(5300, 3200);  // centre (1300, 1200) moves by (4000, 2000)
    const int32_t c1 = GetPastedEntryIndex(1000000);
    const int32_t c2 = GetPastedEntryIndex(999999);
    const int32_t t = GetPastedEntryIndex(trace);
    ASSERT_NE(c1, 0);
    ASSERT_NE(c2, 0);
    ASSERT_NE(t, 0);
    EXPECT_EQ(Row(c1).Kind, ItemKind::Corner);
    // The corners moved by the offset (4000, 2000) from the original trace ends.
    EXPECT_EQ(GetItemAPos(c1), (Point{5000, 3000}));
    EXPECT_EQ(GetItemAPos(c2), (Point{5600, 3400}));
    EXPECT_EQ(TraceOf(t).End1, c1);
    EXPECT_EQ(TraceOf(t).End2, c2);
    EXPECT_EQ(TraceOf(t).Layer, Layer::BottomCopper);
    EXPECT_EQ(TraceOf(t).WidthRow, TraceOf(trace).WidthRow);
    // The paste leaves exactly what it created selected, in clipboard row order.
    EXPECT_EQ(SelectedEntries(), (std::vector<int32_t>{c1, c2, t}));

    // A nonzero result means a step was undone, and the dump must then match byte for byte.
    EXPECT_NE(Undo(), 0);
    EXPECT_EQ(DumpLayout(), before);
}

TEST_F(ClipboardTest, ATraceWithOneSelectedPadKeepsThatEnd) {
    const int32_t pad = AddTestPad(1000, 1000);
    const int32_t corner = AddTestCorner(2000, 1000);
    const int32_t trace = AddTestTrace(corner, pad);
    AddEntryToSelection(trace);  // the trace before its pad: nodes still come first
    AddEntryToSelection(pad);

    CopySelectionToClipboard();
    const std::vector<ClipboardRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].SourceEntry, pad);
    EXPECT_EQ(rows[0].Kind, ItemKind::Pad);
    EXPECT_EQ(rows[1].SourceEntry, 1000000);
    EXPECT_EQ(rows[2].SourceEntry, trace);
    // End1 ran to an unselected corner, so it is redirected to a detached corner. End2 keeps the
    // selected pad's own entry, which the paste maps to the new pad.
    EXPECT_EQ(TraceRecordAt(rows[2].RecordCopy).End1, 1000000);
    EXPECT_EQ(TraceRecordAt(rows[2].RecordCopy).End2, pad);

    const Point d = OffsetToTarget({pad, corner}, {1500, 3000});  // the pad's extent counts
    PasteAsCommand(1500, 3000);
    const int32_t newPad = GetPastedEntryIndex(pad);
    const int32_t newCorner = GetPastedEntryIndex(1000000);
    const int32_t newTrace = GetPastedEntryIndex(trace);
    EXPECT_EQ(GetItemAPos(newPad), (Point{1000 + d.x, 1000 + d.y}));
    EXPECT_EQ(GetItemAPos(newCorner), (Point{2000 + d.x, 1000 + d.y}));
    EXPECT_EQ(TraceOf(newTrace).End1, newCorner);
    EXPECT_EQ(TraceOf(newTrace).End2, newPad);
    // The old trace still runs between the old nodes.
    EXPECT_EQ(TraceOf(trace).End1, corner);
    EXPECT_EQ(TraceOf(trace).End2, pad);
}

// A component with two pads, a trace between them and its label text, plus a nested plain group
// holding a line, and a trace from one pad to a corner outside the component.
class ComponentClipboardTest : public ClipboardTest {
   protected:
    // The trace from pad2_ to the outside corner belongs to no group, and the undo list is cleared
    // so the setup steps cannot be undone by a test.
    void SetUp() override {
        ClipboardTest::SetUp();
        pad1_ = AddTestPad(1000, 1000);
        pad2_ = AddTestPad(1400, 1000);
        inner_ = AddTestTrace(pad1_, pad2_);
        text_ = AddTestText(1000, 800, "R1");
        line_ = AddTestLine(900, 1200, 1500, 1200);
        nested_ = AddTestGroup({line_});
        group_ = AddTestGroup({pad1_, pad2_, inner_, text_, nested_}, GroupKind::Component, "R1");
        // The group record is copied, edited and written back through ReplaceGroup, so a later
        // paste can be checked for moving the label.
        GroupRecord g = GroupOf(group_);
        g.LabelX = 1100;
        g.LabelY = 700;
        ReplaceGroup(group_, g);
        outside_ = AddTestCorner(3000, 1000);
        AddTestTrace(pad2_, outside_);
        ClearUndoList();
    }
    int32_t pad1_ = 0, pad2_ = 0, inner_ = 0, text_ = 0, line_ = 0, nested_ = 0, group_ = 0, outside_ = 0;
};

TEST_F(ComponentClipboardTest, PastesAsANewComponentWithItsMemberChains) {
    // Selecting with the group brings in every member and both groups; the outside trace does not
    // show up among the copied rows.
    SelectEntryWithGroup(pad1_);
    CopySelectionToClipboard();
    std::vector<int32_t> sources;
    for (const ClipboardRecord& r : Rows()) sources.push_back(r.SourceEntry);
    // Nodes first; then selection order (members before their group); no detached corner is needed.
    EXPECT_EQ(sources, (std::vector<int32_t>{pad1_, pad2_, inner_, text_, line_, nested_, group_}));

    ClearSelection();
    const std::string before = DumpLayout();
    // Only the pads, the text and the line go into the bounds here, which the paste result is then
    // expected to match.
    const Point d = OffsetToTarget({pad1_, pad2_, text_, line_}, {3000, 2000});
    PasteAsCommand(3000, 2000);

    const int32_t g = GetPastedEntryIndex(group_);
    const int32_t n = GetPastedEntryIndex(nested_);
    const std::vector<int32_t> expectedChain = {GetPastedEntryIndex(pad1_), GetPastedEntryIndex(pad2_),
                                                GetPastedEntryIndex(inner_), GetPastedEntryIndex(text_), n};
    EXPECT_EQ(Members(g), expectedChain);
    // Each pasted member's Parent is the new group, while the new component stays at the top
    // level.
    for (int32_t m : expectedChain) EXPECT_EQ(Row(m).Parent, g);
    EXPECT_EQ(Row(g).Parent, 0);
    EXPECT_EQ(Members(n), (std::vector<int32_t>{GetPastedEntryIndex(line_)}));
    EXPECT_EQ(Row(GetPastedEntryIndex(line_)).Parent, n);
    EXPECT_EQ(GroupOf(g).Kind, GroupKind::Component);
    EXPECT_EQ(GroupOf(g).LabelX, 1100 + d.x);  // a component's label moves with it
    EXPECT_EQ(GroupOf(g).LabelY, 700 + d.y);
    EXPECT_EQ(GetItemAPos(expectedChain[0]), (Point{1000 + d.x, 1000 + d.y}));
    EXPECT_EQ(TraceOf(expectedChain[2]).End1, expectedChain[0]);
    EXPECT_EQ(TraceOf(expectedChain[2]).End2, expectedChain[1]);
    // The original component keeps its own chain.
    EXPECT_EQ(Members(group_), (std::vector<int32_t>{pad1_, pad2_, inner_, text_, nested_}));
    // Seven is one for each clipboard row, groups included.
    EXPECT_EQ(SelectedEntries().size(), 7u);
    EXPECT_EQ(Row(g).Selected, kTrue);

    EXPECT_NE(Undo(), 0);
    EXPECT_EQ(DumpLayout(), before);
}

TEST_F(ComponentClipboardTest, PastingTwiceMakesTwoIndependentCopies) {
    SelectEntryWithGroup(pad1_);
    CopySelectionToClipboard();
    PasteAsCommand(5000, 5000);
    const int32_t first = GetPastedEntryIndex(group_);
    const std::vector<int32_t> firstChain = Members(first);
    const std::string afterFirst = DumpLayout();

    PasteAsCommand(8000, 5000);
    const int32_t second = GetPastedEntryIndex(group_);
    EXPECT_NE(second, first);
    EXPECT_EQ(Members(first), firstChain);
    const std::vector<int32_t> secondChain = Members(second);
    ASSERT_EQ(secondChain.size(), firstChain.size());
    for (size_t k = 0; k < firstChain.size(); ++k) {
        EXPECT_NE(secondChain[k], firstChain[k]);
        EXPECT_EQ(Row(secondChain[k]).Kind, Row(firstChain[k]).Kind);
    }
    // Both pastes use the same clipboard bounds, so moving the target 3000 to the right moves
    // every copy by exactly 3000.
    EXPECT_EQ(GetItemAPos(secondChain[0]).x - GetItemAPos(firstChain[0]).x, 3000);
    // Only the latest paste is selected.
    EXPECT_EQ(Row(firstChain[0]).Selected, 0);
    EXPECT_EQ(Row(secondChain[0]).Selected, kTrue);

    // The second paste's undo leaves the first paste whole (its selection is cleared by the paste).
    EXPECT_NE(Undo(), 0);
    ClearSelection();
    std::string restored = DumpLayout();
    std::string expected = afterFirst;
    // Replaces every " sel=-1" (seven characters) with " sel=0" in both dumps, so the comparison
    // ignores selection flags and nothing else.
    for (std::string* s : {&restored, &expected}) {
        for (size_t at = s->find(" sel=-1"); at != std::string::npos; at = s->find(" sel=-1"))
            s->replace(at, 7, " sel=0");
    }
    EXPECT_EQ(restored, expected);
}

TEST_F(ComponentClipboardTest, WhatIsPastedSurvivesDeletionAndANewLayout) {
    SelectEntryWithGroup(pad1_);
    CopySelectionToClipboard();
    const std::vector<ClipboardRecord> rows = Rows();

    // The undo list is cleared around the delete so that its undo data is dropped and only the
    // clipboard's record copies remain in use.
    ClearUndoList();
    DeleteSelectedItems();
    ClearUndoList();
    ClearLayout();  // a new layout empties the table but not the clipboard's record copies
    EXPECT_EQ(CountRecordsInUse(), static_cast<int32_t>(rows.size()));

    PasteAsCommand(2000, 2000);
    const int32_t g = GetPastedEntryIndex(group_);
    ASSERT_NE(g, 0);
    EXPECT_EQ(Members(g).size(), 5u);
    EXPECT_EQ(TextRecordAt(Row(GetPastedEntryIndex(text_)).RecordIndex).Text, "R1");
    // The paste makes a fresh record for each row instead of using the clipboard's copies, which
    // doubles the count.
    EXPECT_EQ(CountRecordsInUse(), 2 * static_cast<int32_t>(rows.size()));
    // The paste worked on copies: the clipboard's records are unchanged.
    for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(Rows()[k].RecordCopy, rows[k].RecordCopy);
    // rows[0] is the copy of pad1_, still at its original position after the paste moved its
    // clone.
    EXPECT_EQ(PadRecordAt(rows[0].RecordCopy).X, 1000);
}

TEST_F(ClipboardTest, EveryKindMovesByTheOffset) {
    const int32_t pad = AddTestPad(1000, 1000);
    const int32_t corner = AddTestCorner(1200, 1000);
    const int32_t text = AddTestText(1000, 1400, "T");
    const int32_t rect = AddTestRect(1300, 1300, 1500, 1500);
    const int32_t line = AddTestLine(900, 1600, 1100, 1700);
    const int32_t arc = AddTestArc(1400, 1100, 50);
    const int32_t plane = AddTestPlane({{800, 800}, {900, 800}, {900, 900}});
    // The selection is made in reverse order. The copy still puts the nodes (corner, pad) first
    // and then the rest in selection order.
    for (int32_t e : {plane, arc, line, rect, text, corner, pad}) AddEntryToSelection(e);
    CopySelectionToClipboard();
    std::vector<int32_t> sources;
    for (const ClipboardRecord& r : Rows()) sources.push_back(r.SourceEntry);
    EXPECT_EQ(sources, (std::vector<int32_t>{corner, pad, plane, arc, line, rect, text}));

    // Targets a whole mil off the centre: a centre on a half mil rounds the offset to the even neighbour.
    const Point target{1777, 555};
    const Point d = OffsetToTarget(sources, target);
    const int32_t dx = d.x, dy = d.y;
    PasteAsCommand(target.x, target.y);

    // Maps a source entry to the record index of its pasted entry.
    auto pasted = [](int32_t e) { return Row(GetPastedEntryIndex(e)).RecordIndex; };
    EXPECT_EQ(PadRecordAt(pasted(pad)).X, 1000 + dx);
    EXPECT_EQ(PadRecordAt(pasted(pad)).Y, 1000 + dy);
    EXPECT_EQ(CornerRecordAt(pasted(corner)).X, 1200 + dx);
    EXPECT_EQ(TextRecordAt(pasted(text)).X, 1000 + dx);
    EXPECT_EQ(TextRecordAt(pasted(text)).Y, 1400 + dy);
    const RectRecord& r = RectRecordAt(pasted(rect));
    EXPECT_EQ((std::vector<int32_t>{r.X1, r.Y1, r.X2, r.Y2}),
              (std::vector<int32_t>{1300 + dx, 1300 + dy, 1500 + dx, 1500 + dy}));
    const LineRecord& l = LineRecordAt(pasted(line));
    EXPECT_EQ((std::vector<int32_t>{l.X1, l.Y1, l.X2, l.Y2}),
              (std::vector<int32_t>{900 + dx, 1600 + dy, 1100 + dx, 1700 + dy}));
    EXPECT_EQ(ArcRecordAt(pasted(arc)).X, 1400 + dx);
    // Only positions are shifted; the radius carries over unchanged.
    EXPECT_EQ(ArcRecordAt(pasted(arc)).Radius, 50);
    const PlaneRecord& p = PlaneRecordAt(pasted(plane));
    ASSERT_EQ(p.VertexCount, 3);
    EXPECT_EQ(p.PlaneVertices[2].X, 900 + dx);
    EXPECT_EQ(p.PlaneVertices[2].Y, 900 + dy);
}

TEST_F(ClipboardTest, SnappingSnapsTheOffsetAsAPoint) {
    // The pad sits at (1000, 1000) and is pasted at (1037, 1012), which gives a raw offset of (37,
    // 12). With spacing 25 from origin 0, 37 snaps to 25 and 12 to 0. From origin (10, 10), 27
    // snaps to 25 and 2 to 0, and adding the origin back gives (35, 10).
    struct Case {
        const char* name;
        int16_t snap;
        Point origin;
        Point expectedOffset;
    };
    const Case cases[] = {
        {"snapping off", kFalse, {0, 0}, {37, 12}},
        {"spacing 25 from origin 0", kTrue, {0, 0}, {25, 0}},
        {"spacing 25 from origin (10, 10)", kTrue, {10, 10}, {35, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rebuilds the layout and clipboard, because all the cases run inside one test.
        ResetTestLayout();
        InitSelectionAndClipboard();
        Settings().SnapToGrid = c.snap;
        Settings().SnapSpacing = 25;
        Board().UserOrigin = c.origin;
        const int32_t pad = AddTestPad(1000, 1000);
        AddEntryToSelection(pad);
        CopySelectionToClipboard();
        PasteClipboardIntoLayout(1037, 1012);
        EXPECT_EQ(GetItemAPos(GetPastedEntryIndex(pad)),
                  (Point{1000 + c.expectedOffset.x, 1000 + c.expectedOffset.y}));
    }
}

TEST_F(ClipboardTest, PasteAtViewCentreRoundsHalvesToEven) {
    const int32_t pad = AddTestPad(1000, 1000);
    AddEntryToSelection(pad);
    CopySelectionToClipboard();
    View().Zoom = 4.0f;
    View().ViewWidth = 300;  // (150 + 4) / 4 = 38.5
    View().ScrollX = 4;
    View().ViewHeight = 200;  // (100 + 10) / 4 = 27.5
    View().ScrollY = 10;
    PasteClipboardAtViewCenter();
    // The view centre (38.5, 27.5) rounds half to even on both axes, to 38 and 28.
    EXPECT_EQ(GetItemAPos(GetPastedEntryIndex(pad)), (Point{38, 28}));
}

TEST_F(ClipboardTest, NothingToCopyOrPasteChangesNothingButTheSelection) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {1000, 0}, {1000, 1000}});
    const int32_t pad = AddTestPad(500, 500);
    // Only outline entries are selected, and the copy puts none of them on the clipboard.
    AddEntryToSelection(outline[1]);
    AddEntryToSelection(outline[2]);
    CopySelectionToClipboard();
    EXPECT_TRUE(Rows().empty());

    AddEntryToSelection(pad);
    const int32_t highest = LayoutHighestUsed();
    ClearUndoList();
    // Pasting an empty clipboard adds no entries, records no undo step and shows no box, but it
    // still clears the selection.
    PasteClipboardIntoLayout(100, 100);
    EXPECT_EQ(LayoutHighestUsed(), highest);
    EXPECT_EQ(IsAnythingSelected(), kFalse);
    EXPECT_EQ(TheUndoList().NextSlot, 1);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(ClipboardTest, ClearingFreesTheCopiesAndCutsTheStorageBack) {
    for (int32_t k = 0; k < 150; ++k) AddEntryToSelection(AddTestPad(100 * k, 0));
    const int32_t layoutRecords = CountRecordsInUse();
    CopySelectionToClipboard();
    // 150 rows give a capacity of 200, and the single-row copy below gives 100, so the storage
    // shrinks when a smaller copy replaces a larger one.
    EXPECT_EQ(TheInternalClipboard().Capacity, 200);
    EXPECT_EQ(CountRecordsInUse(), layoutRecords + 150);

    ClearSelection();
    AddEntryToSelection(1);
    CopySelectionToClipboard();  // a new copy frees the old record copies first
    EXPECT_EQ(TheInternalClipboard().Capacity, 100);
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(CountRecordsInUse(), layoutRecords + 1);

    // Clearing resets NextSlot and frees every record copy, which brings the count back to the
    // layout's own records.
    ClearClipboard();
    EXPECT_EQ(TheInternalClipboard().NextSlot, 1);
    EXPECT_EQ(CountRecordsInUse(), layoutRecords);
}

TEST_F(ClipboardTest, ARowOfAnotherKindStopsThePasteWithAnInternalError) {
    const int32_t pad = AddTestPad(1000, 1000);
    AddEntryToSelection(pad);
    CopySelectionToClipboard();
    BoardEdgeRecord marker;
    marker.Kind = 1;
    // Appends a BoardEdge row with source id 77 after the pad's row, so the paste meets it only
    // after pasting the pad.
    AppendClipboardRecord({77, 0, ItemKind::BoardEdge, AddBoardEdge(marker), 0, 0});

    PasteClipboardIntoLayout(1000, 1000);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Invalid case in PasteClipboardIntoLayout()");
    EXPECT_NE(GetPastedEntryIndex(pad), 0);  // rows before the bad one were pasted
    EXPECT_EQ(GetPastedEntryIndex(77), 0);
    // After the error, the paste leaves nothing selected.
    EXPECT_EQ(IsAnythingSelected(), kFalse);
}

}  // namespace
