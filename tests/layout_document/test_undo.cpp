// One-step undo: the list's storage, the steps the operations record, the replay, and a second Undo
// that re-does the command, compared on a full dump of the table and its records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"

namespace {

// g_repaints counts calls to the repaint role, and g_dirtyAtRepaint keeps the dirty rectangle that
// the most recent repaint was asked to draw.
int g_repaints = 0;
Rect g_dirtyAtRepaint;
// Installed as the RepaintDirtyRect role in SetUp. It clears the dirty rectangle after copying it,
// so each repaint sees only the damage gathered since the one before.
void CountRepaint() {
    ++g_repaints;
    g_dirtyAtRepaint = DirtyRect();
    ClearDirtyRect();
}

// Records are used from slot 1 and NextSlot is the next free slot, so the step count is NextSlot -
// 1. A cleared list has NextSlot 1, which gives 0 steps.
int32_t StepCount() {
    return TheUndoList().NextSlot - 1;
}
// Reads the steps from slot 1 upward, so the vector shows the order in which the steps were
// recorded.
std::vector<int16_t> StepOps() {
    std::vector<int16_t> ops;
    for (int32_t i = 1; i <= StepCount(); ++i) ops.push_back(TheUndoList().Records[i].Op);
    return ops;
}
std::vector<int32_t> StepEntries() {
    std::vector<int32_t> entries;
    for (int32_t i = 1; i <= StepCount(); ++i) entries.push_back(TheUndoList().Records[i].Entry);
    return entries;
}

// Follows the entry's RecordIndex into the trace records. It is meaningful only while that entry
// holds a trace.
const TraceRecord& TraceAt(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}

class UndoTest : public ::testing::Test {
   public:  // the command table's lambdas reach the board's entries
    // Starts from the current roles and swaps only the repaint hook, so every other role stays as
    // Roles() returned it.
    void SetUp() override {
        ResetTestLayout();
        ProgramRoles roles = Roles();
        roles.RepaintDirtyRect = &CountRepaint;
        SetProgramRoles(roles);
        g_repaints = 0;
    }
    void TearDown() override { ResetTestLayout(); }

    // A board with a bit of everything: a five-marker outline, pads joined by traces through corners,
    // a component group, a text, a rectangle, a line, an arc and a plane.
    void BuildBoard() {
        outline_ = AddTestOutline({{0, 0}, {3000, 0}, {6000, 0}, {6000, 4000}, {0, 4000}});
        pad1_ = AddTestPad(1000, 1000);
        pad2_ = AddTestPad(3000, 1000);
        corner_ = AddTestCorner(2000, 2000);
        trace1_ = AddTestTrace(pad1_, corner_);
        trace2_ = AddTestTrace(corner_, pad2_, Layer::TopCopper, 25);
        // A second trace at pad1, on the bottom copper and ending at its own corner, so moving
        // pad1 has to carry traces on two layers.
        bottom_ = AddTestTrace(pad1_, AddTestCorner(1000, 3000, Layer::BottomCopper), Layer::BottomCopper);
        text_ = AddTestText(4000, 3000, "REF");
        group_ = AddTestGroup({pad2_, text_}, GroupKind::Component, "U7");
        rect_ = AddTestRect(4500, 500, 5500, 1500);
        line_ = AddTestLine(100, 3500, 2500, 3500);
        arc_ = AddTestArc(5000, 2500, 300);
        plane_ = AddTestPlane({{200, 200}, {900, 200}, {900, 900}, {200, 900}});
        // Emptying the list here keeps the building steps out of every later Undo. Clearing the
        // dirty rectangle keeps the building's damage out of the first repaint.
        ClearUndoList();
        ClearDirtyRect();
    }

    std::vector<int32_t> outline_;
    int32_t pad1_ = 0, pad2_ = 0, corner_ = 0, trace1_ = 0, trace2_ = 0, bottom_ = 0, text_ = 0, group_ = 0;
    int32_t rect_ = 0, line_ = 0, arc_ = 0, plane_ = 0;
    MessageBoxRecorder boxes_;
};

// Undo returns 0 when it has no steps, leaves the dump unchanged and asks for no repaint.
TEST_F(UndoTest, AnEmptyListUndoesNothing) {
    BuildBoard();
    const std::string before = DumpLayout(true);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(DumpLayout(true), before);
    EXPECT_EQ(g_repaints, 0);
}

TEST_F(UndoTest, UndoThenUndoAgainRestoresTheBoardAndRedoesTheCommand) {
    struct Command {
        const char* name;
        std::function<void(UndoTest&)> run;
    };
    const std::vector<Command> commands = {
        {"delete pad keeping traces", [](UndoTest& t) { DeletePadKeepingTraces(t.pad1_); }},
        {"delete corner joining traces", [](UndoTest& t) { DeleteCornerJoiningTraces(t.corner_); }},
        {"remove outline marker", [](UndoTest& t) { RemoveBoardEdgeFromRing(t.outline_[1]); }},
        {"delete trace and loose corners", [](UndoTest& t) { DeleteTraceAndLooseCorners(t.bottom_); }},
        {"delete group and members",
         [](UndoTest& t) {
             // Three commands are recorded into one list, so a single Undo has to take back the
             // group and both of its members together.
             DeleteGroup(t.group_);
             DeletePadKeepingTraces(t.pad2_);
             DeleteText(t.text_);
         }},
        {"move pad and its traces",
         [](UndoTest& t) {
             PadRecord p = PadRecordAt(LayoutEntryAt(t.pad1_).RecordIndex);
             p.X += 500;
             ReplacePad(t.pad1_, p);
             // The trace update is recorded too, so Undo must put back both the pad and the trace
             // ends that followed it.
             UpdateTracesAtNode(t.pad1_);
         }},
        {"edit every other kind",
         [](UndoTest& t) {
             TextRecord text = TextRecordAt(LayoutEntryAt(t.text_).RecordIndex);
             text.Text = "CHANGED";
             ReplaceText(t.text_, text);
             RectRecord r = RectRecordAt(LayoutEntryAt(t.rect_).RecordIndex);
             r.X2 += 100;
             ReplaceRect(t.rect_, r);
             LineRecord l = LineRecordAt(LayoutEntryAt(t.line_).RecordIndex);
             l.Y2 += 100;
             ReplaceLine(t.line_, l);
             ArcRecord a = ArcRecordAt(LayoutEntryAt(t.arc_).RecordIndex);
             a.Radius += 50;
             ReplaceArc(t.arc_, a);
             PlaneRecord pl = PlaneRecordAt(LayoutEntryAt(t.plane_).RecordIndex);
             pl.PlaneVertices.push_back({500, 1200, 0});
             // The count is raised by hand from 4 to 5 to match the pushed vertex.
             pl.VertexCount = 5;
             ReplacePlane(t.plane_, pl);
             GroupRecord g = GroupRecordAt(LayoutEntryAt(t.group_).RecordIndex);
             g.Label = "U8";
             ReplaceGroup(t.group_, g);
             CornerRecord c = CornerRecordAt(LayoutEntryAt(t.corner_).RecordIndex);
             c.Y += 100;
             ReplaceCorner(t.corner_, c);
             UpdateTracesAtNode(t.corner_);
         }},
        {"delete one of each plain kind",
         [](UndoTest& t) {
             DeleteRect(t.rect_);
             DeleteLine(t.line_);
             DeleteArc(t.arc_);
             DeletePlane(t.plane_);
             DeleteTrace(t.trace2_);
         }},
        {"add and group new items",
         [](UndoTest& t) {
             const int32_t a = AddTestCorner(4000, 2000);
             const int32_t b = AddTestCorner(5000, 2000);
             const int32_t tr = AddTestTrace(a, b);
             // Groups two items that already exist with the new trace, so the undo removes the
             // group links on old entries and frees the new ones.
             AddTestGroup({t.rect_, t.line_, tr});
         }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Each command starts from a freshly reset and rebuilt board, so the entry numbers it uses
        // are the same in every pass.
        ResetTestLayout();
        BuildBoard();
        const std::string before = DumpLayout();
        const int32_t records = CountRecordsInUse();
        ClearUndoList();

        c.run(*this);
        const std::string after = DumpLayout();
        // A command that changed nothing would let the restore checks below pass without proving
        // anything.
        ASSERT_NE(after, before);
        const int32_t steps = StepCount();

        // Undo replays the steps and leaves their inverses in the list, one for each replayed
        // step, so the list now re-does the command.
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpLayout(), before);
        EXPECT_EQ(StepCount(), steps);  // the inverse steps, one per replayed step

        // Replaying the inverse steps reproduces the state the command left.
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpLayout(), after);

        // Every saved copy is freed with its step: nothing stays behind in the arrays.
        EXPECT_EQ(Undo(), kTrue);
        // The third Undo brings the board back to before. Clearing the list must then free every
        // saved record copy, so the count of records in use matches the count from before the
        // command.
        ClearUndoList();
        EXPECT_EQ(CountRecordsInUse(), records);
        EXPECT_EQ(DumpLayout(), before);
    }
    // None of the commands, undos or redos may show a message box.
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(UndoTest, ATraceSegmentIsTakenBackTraceFirstAndComesBackAtItsEntries) {
    ClearUndoList();
    const int32_t a = AddTestCorner(1000, 1000);
    const int32_t b = AddTestCorner(2000, 1000);
    const int32_t t = AddTestTrace(a, b);
    const std::string placed = DumpLayout();

    // Steps are replayed newest first, so the trace is removed before the two corners it joins:
    // the recorded inverse steps read t, b, a. With all three gone, the highest used entry falls
    // to 0.
    EXPECT_EQ(Undo(), kTrue);
    EXPECT_EQ(LayoutHighestUsed(), 0);
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Deleted, UndoOp::Deleted, UndoOp::Deleted}));
    EXPECT_EQ(StepEntries(), (std::vector<int32_t>{t, b, a}));

    EXPECT_EQ(Undo(), kTrue);
    // The redo puts the items back at the same entry numbers, so the dump matches exactly and the
    // steps turn into Added.
    EXPECT_EQ(DumpLayout(), placed);
    EXPECT_EQ(StepOps(), (std::vector<int16_t>{UndoOp::Added, UndoOp::Added, UndoOp::Added}));
}

TEST_F(UndoTest, DeletedItemsComeBackUnselectedWhileChangedOnesKeepTheirSelection) {
    BuildBoard();
    AddEntryToSelection(corner_);
    AddEntryToSelection(trace1_);
    AddEntryToSelection(trace2_);
    AddEntryToSelection(rect_);
    ClearUndoList();
    ASSERT_EQ(DeleteCornerJoiningTraces(corner_), kTrue);  // trace1 goes, trace2 takes its far end
    RectRecord r = RectRecordAt(LayoutEntryAt(rect_).RecordIndex);
    r.X1 -= 100;
    ReplaceRect(rect_, r);

    // Both commands were recorded after a single clear, so this one Undo takes back the rectangle
    // edit and the corner deletion.
    EXPECT_EQ(Undo(), kTrue);

    EXPECT_EQ(LayoutEntryAt(corner_).Kind, ItemKind::Corner);
    EXPECT_EQ(TraceAt(trace1_).End2, corner_);
    EXPECT_EQ(TraceAt(trace2_).End1, corner_);  // the other trace's old end is back
    EXPECT_EQ(LayoutEntryAt(corner_).Selected, 0);
    EXPECT_EQ(LayoutEntryAt(trace1_).Selected, 0);
    // trace2 was only rewritten with a new end, so its selected flag comes back as it was. The
    // deleted corner and trace1 come back unselected.
    EXPECT_EQ(LayoutEntryAt(trace2_).Selected, kTrue);  // replaced, never deleted
    EXPECT_EQ(LayoutEntryAt(rect_).Selected, kTrue);
    // The list is rebuilt from the flags, in entry order.
    EXPECT_EQ(Selection().LiveCount, 2);
    // Slots start at 1, so two live slots leave NextSlot at 3.
    EXPECT_EQ(Selection().NextSlot, 3);
    EXPECT_EQ(Selection().Slots[1], trace2_);
    EXPECT_EQ(Selection().Slots[2], rect_);
}

TEST_F(UndoTest, UndoingASelectedNewGroupLeavesNoSlotForItsEntry) {
    const int32_t pad = AddTestPad(100, 100);
    ClearUndoList();
    GroupRecord g;
    g.Kind = GroupKind::Plain;
    g.FirstMember = pad;
    // The group is added already selected, so the undo has to drop its selection slot as well as
    // free its entry.
    const int32_t group = AddGroupToLayout(g, kTrue);
    // Links the pad to the new group. The undo must set the pad's Parent back to 0.
    SetItemGroupLinks(pad, group, 0);

    EXPECT_EQ(Undo(), kTrue);
    EXPECT_EQ(LayoutEntryAt(group).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(pad).Parent, 0);
    EXPECT_EQ(Selection().LiveCount, 0);

    ClearUndoList();
    // The freed entry is handed out again. Clearing the selection must not mark the new text,
    // which shows that no slot was left pointing at the group's entry number.
    const int32_t reused = AddTestText(0, 0, "T");
    ASSERT_EQ(reused, group);
    ClearSelection();
    EXPECT_EQ(LayoutEntryAt(reused).Selected, 0);
}

TEST_F(UndoTest, MovingAPadAndUndoingRedrawsItsTracesFromTheOldPlace) {
    BuildBoard();
    PadRecord moved = PadRecordAt(LayoutEntryAt(pad1_).RecordIndex);
    moved.X = 2500;
    // The dump at the end compares canvas ends, so the replayed step has to bring the trace ends
    // back in line with the pad.
    ReplacePad(pad1_, moved);  // no trace update: the rescale after the replay does it
    // Only the repaints caused by Undo are counted.
    g_repaints = 0;

    EXPECT_EQ(Undo(), kTrue);

    const PadRecord& pad = PadRecordAt(LayoutEntryAt(pad1_).RecordIndex);
    EXPECT_EQ(pad.X, 1000);
    EXPECT_EQ(TraceAt(trace1_).End1CanvasX, pad.CanvasX);
    EXPECT_EQ(TraceAt(bottom_).End1CanvasX, pad.CanvasX);
    // The whole view is repainted once.
    EXPECT_EQ(g_repaints, 1);
    const ViewTransform& v = View();
    // The view rectangle runs from the scroll offsets to the offsets plus the view size plus 1 on
    // each axis, and the single repaint must be asked for exactly that.
    const Rect visible{v.ScrollX, v.ScrollY, v.ScrollX + v.ViewWidth + 1, v.ScrollY + v.ViewHeight + 1};
    EXPECT_TRUE(g_dirtyAtRepaint == visible);
}

TEST_F(UndoTest, ANewCommandEndsTheRedo) {
    BuildBoard();
    DeleteText(text_);
    EXPECT_EQ(Undo(), kTrue);  // the text is back; the list would now delete it again
    // Clearing the list and recording a new command drops the pending redo. The next Undo then
    // takes back only the arc and leaves the restored text in place.
    ClearUndoList();
    const int32_t added = AddTestArc(100, 100, 50);
    EXPECT_EQ(Undo(), kTrue);
    EXPECT_EQ(LayoutEntryAt(added).Kind, ItemKind::Free);
    EXPECT_EQ(LayoutEntryAt(text_).Kind, ItemKind::Text);
}

TEST_F(UndoTest, UnknownOperationsAreReportedAndStopTheReplay) {
    BuildBoard();
    const int32_t records = CountRecordsInUse();
    // An operation code the recorder does not know shows a message box and adds no step.
    RecordUndoOperation(pad1_, 7);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Invalid case in RecordUndoOperation()");
    EXPECT_EQ(StepCount(), 0);

    // Replay starts at the newest step, so the bad step appended after this deletion is met first
    // and the pad is never brought back.
    DeletePad(pad2_);  // a step with a saved copy before the bad one
    UndoRecord bad;
    bad.Op = 9;
    AppendUndoRecord(bad);
    g_repaints = 0;
    EXPECT_EQ(Undo(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[1].text, "Invalid case in Undo()");
    EXPECT_EQ(g_repaints, 0);
    EXPECT_EQ(LayoutEntryAt(pad2_).Kind, ItemKind::Free);  // stopped before it
    // The failed replay still empties the list. The pad's record was freed by the deletion, and
    // its saved copy goes with the dropped step, which leaves one record fewer than at the start.
    EXPECT_EQ(StepCount(), 0);
    // The dropped step's saved copy does not stay behind.
    EXPECT_EQ(CountRecordsInUse(), records - 1);

    // A known operation with a kind that Undo does not handle is rejected the same way, with a
    // third message box.
    UndoRecord badKind;
    badKind.Op = UndoOp::Added;
    badKind.Kind = ItemKind::LegacyComponent;
    AppendUndoRecord(badKind);
    EXPECT_EQ(Undo(), 0);
    EXPECT_EQ(boxes_.Calls().size(), 3u);
}

TEST_F(UndoTest, TheListGrowsByOneHundredAndClearingKeepsTheCapacity) {
    BuildBoard();
    const int32_t records = CountRecordsInUse();
    // Each of the 101 replacements records a step holding a saved copy of the text record. That is
    // one more step than fits in a hundred slots, so the capacity stands at 200.
    for (int i = 0; i < 101; ++i) {
        TextRecord t = TextRecordAt(LayoutEntryAt(text_).RecordIndex);
        t.X += 1;
        ReplaceText(text_, t);
    }
    EXPECT_EQ(TheUndoList().Capacity, 200);
    EXPECT_EQ(CountRecordsInUse(), records + 101);
    // Clearing resets NextSlot to 1 and frees the 101 copies, but keeps the grown capacity.
    ClearUndoList();
    EXPECT_EQ(TheUndoList().NextSlot, 1);
    EXPECT_EQ(TheUndoList().Capacity, 200);
    EXPECT_EQ(CountRecordsInUse(), records);
}

}  // namespace
