// Every board the editor can hold keeps its group chains whole and saves to a file that reads back to
// the same board: the ways by which deletions, merges, splits and undo once left links to freed rows
// or traces from a node to itself, the walks over group links that met a loop, and random editing from
// fixed seeds with the links checked after every command and a save and a reopen after every few.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "layout_editing_session.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_errors.h"
#include "layout_document/group_chains.h"
#include "layout_document/grouping.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/node_merging.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/board_builder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace {

using layout_editing::CheckLayoutLinks;
using layout_editing::DescribeLayout;

class LayoutEditingTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        ResetGroupLinkFaultCount();
        View().Zoom = 0.1f;
        View().ViewWidth = 800;
        View().ViewHeight = 600;
    }
    void TearDown() override { ResetTestLayout(); }
    // The Delete command on the selection made of the entries, each with its whole group.
    static void DeleteSelecting(const std::vector<int32_t>& entries) {
        ClearSelection();
        for (int32_t e : entries) SelectEntryWithGroup(e);
        ClearUndoList();
        DeleteSelectedItems();
    }
    // Saves, reopens and expects the same board back.
    void ExpectSameBoardAfterReopen() {
        const std::string held = DescribeLayout();
        const std::string path = folder_.File("board.lay");
        ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_EQ(DescribeLayout(), held);
    }
    // The boxes a session showed other than the merge question it answered Yes.
    std::string UnexpectedBoxes() {
        std::string text;
        for (const auto& box : boxes_.Calls()) {
            if (box.text.rfind("Merge corners", 0) != 0) text += box.text + "\n";
        }
        return text;
    }
    MessageBoxRecorder boxes_;
    TempFolder folder_;
};

// A grouped corner at the end of a deleted trace goes with the trace, as a corner no other trace uses:
// it leaves its group's chain, and a group it leaves without members goes too, out of its own
// group's chain. An undo puts every link back.
TEST_F(LayoutEditingTest, ACornerFreedWithItsTraceLeavesItsGroup) {
    const struct {
        const char* name;
        bool alone;  // the corner is its group's only member, and that group a member of another
    } cases[] = {{"among other members", false}, {"the only member of a nested group", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t text = AddTestText(1000, 1200, "note");
        const int32_t corner = AddTestCorner(1000, 1000);
        const int32_t rect = AddTestRect(1200, 1200, 1400, 1400);
        const int32_t trace = AddTestTrace(AddTestPad(2000, 1000), corner);
        const int32_t inner = c.alone ? AddTestGroup({corner}) : AddTestGroup({text, corner, rect});
        const int32_t outer = c.alone ? AddTestGroup({text, inner, rect}) : 0;
        const std::string before = DumpLayout();

        DeleteSelecting({trace});

        EXPECT_FALSE(IsLayoutEntryInUse(corner));
        EXPECT_EQ(IsLayoutEntryInUse(inner), !c.alone);
        const int32_t holder = c.alone ? outer : inner;
        EXPECT_EQ(GroupRecordAt(LayoutEntryAt(holder).RecordIndex).FirstMember, text);
        EXPECT_EQ(LayoutEntryAt(text).NextMember, rect);
        EXPECT_EQ(CheckLayoutLinks(), "");
        const std::string deleted = DumpLayout();
        // The undo gives every row and link back; a second undo deletes again.
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpLayout(), before);
        EXPECT_EQ(Undo(), kTrue);
        EXPECT_EQ(DumpLayout(), deleted);
        ExpectSameBoardAfterReopen();
    }
}

// The reduced fault: after the corner went with its trace, the next group took its row while the
// first group's chain still named it, so that each group held the other, and a click on a member
// recursed until the stack ran out.
TEST_F(LayoutEditingTest, GroupingAfterALooseCornerWentKeepsGroupsApart) {
    const int32_t text = AddTestText(1000, 1200, "note");
    const int32_t corner = AddTestCorner(1000, 1000);
    const int32_t rect = AddTestRect(1200, 1200, 1400, 1400);
    const int32_t trace = AddTestTrace(AddTestPad(2000, 1000), corner);
    const int32_t first = AddTestGroup({text, corner, rect});
    const int32_t pad = AddTestPad(3000, 2000);

    DeleteSelecting({trace});
    ClearSelection();
    SelectEntryWithGroup(text);
    ToggleEntrySelection(pad);
    ClearUndoList();
    const int32_t second = GroupSelectedItems(GroupKind::Plain, 0);
    ASSERT_EQ(CheckLayoutLinks(), "");
    EXPECT_EQ(LayoutEntryAt(first).Parent, second);

    ClearSelection();
    SelectEntryWithGroup(text);
    EXPECT_EQ(CountSelectedEntries(), 5);  // text, rectangle, the first group, pad, the second group
    EXPECT_EQ(GroupLinkFaultCount(), 0);
    ExpectSameBoardAfterReopen();
}

// A corner dropped on a grouped trace splits it; deleting that corner joins the two halves, and the
// grouped half, met first, goes: it leaves its group's chain.
TEST_F(LayoutEditingTest, AGroupedTraceFreedByAJoinLeavesItsGroup) {
    const int32_t a = AddTestCorner(0, 1000);
    const int32_t b = AddTestCorner(1000, 1000);
    const int32_t grouped = AddTestTrace(a, b);
    const int32_t group = AddTestGroup({a, grouped, b});
    ClearUndoList();
    const int32_t k = AddTestCorner(500, 1000);
    ConnectNodeToItemUnderIt(k);
    ASSERT_EQ(TraceRecordAt(LayoutEntryAt(grouped).RecordIndex).End2, k) << "the drop split the trace";

    DeleteSelecting({k});

    EXPECT_FALSE(IsLayoutEntryInUse(grouped));
    EXPECT_EQ(LayoutEntryAt(a).NextMember, b);
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(group).RecordIndex).FirstMember, a);
    EXPECT_EQ(CheckLayoutLinks(), "");
    ExpectSameBoardAfterReopen();
}

// A group whose member was refused by the delete (a corner at the loose end of a trace) comes back
// selected after an undo with every member, not only the first: the next delete takes them all and
// leaves none naming the freed group.
TEST_F(LayoutEditingTest, DeleteUndoDeleteTakesTheWholeGroup) {
    const int32_t corner = AddTestCorner(1000, 1000);
    AddTestTrace(AddTestPad(2000, 1000), corner);
    const int32_t text1 = AddTestText(1000, 1200, "A");
    const int32_t text2 = AddTestText(1000, 1400, "B");
    const int32_t group = AddTestGroup({corner, text1, text2});

    DeleteSelecting({text1});
    ASSERT_TRUE(IsLayoutEntryInUse(corner));  // refused: a single trace ends there
    EXPECT_EQ(LayoutEntryAt(corner).Parent, 0);
    EXPECT_EQ(CheckLayoutLinks(), "");

    EXPECT_EQ(Undo(), kTrue);
    for (int32_t e : {corner, text1, text2, group}) EXPECT_NE(LayoutEntryAt(e).Selected, 0) << e;
    EXPECT_EQ(CheckLayoutLinks(), "");
    ClearUndoList();
    DeleteSelectedItems();

    for (int32_t e : {text1, text2, group}) EXPECT_FALSE(IsLayoutEntryInUse(e)) << e;
    EXPECT_EQ(CheckLayoutLinks(), "");
    ExpectSameBoardAfterReopen();
}

// Deleting the corner between two traces that run between the same two corners would leave a trace
// from a corner to itself, which the file reader drops: it goes with the delete, with its corner when
// nothing else uses it; a pad with a trace to itself leaves none either.
TEST_F(LayoutEditingTest, ADeleteLeavesNoTraceFromANodeToItself) {
    const struct {
        const char* name;
        bool farUsed;  // the far corner keeps another trace
    } cases[] = {{"far corner used elsewhere", true}, {"far corner left alone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t x = AddTestCorner(0, 1000);
        const int32_t k = AddTestCorner(1000, 1000);
        AddTestTrace(x, k);
        AddTestTrace(k, x, Layer::TopCopper, 25);
        if (c.farUsed) AddTestTrace(x, AddTestPad(0, 2000));

        DeleteSelecting({k});

        EXPECT_EQ(IsLayoutEntryInUse(x), c.farUsed);
        EXPECT_EQ(CheckLayoutLinks(), "");
        ExpectSameBoardAfterReopen();
    }
    ResetTestLayout();
    const int32_t pad = AddTestPad(1000, 1000);
    AddTestTrace(pad, pad);
    DeleteSelecting({pad});
    EXPECT_EQ(LayoutHighestUsed(), 0);
}

// Links made faulty by hand: every walk up or along them stops and reports the fault (the internal
// error box) instead of looping or recursing without end.
TEST_F(LayoutEditingTest, WalksOverGroupLinksStopAtARepeat) {
    const struct {
        const char* name;
        int fault;  // 0 a chain that loops, 1 two groups each the other's member, 2 a group its own member
    } cases[] = {
        {"a chain that loops", 0}, {"groups that hold each other", 1}, {"a group its own member", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        ResetGroupLinkFaultCount();
        boxes_.Clear();
        const int32_t a = AddTestText(0, 0, "A");
        const int32_t b = AddTestText(0, 200, "B");
        const int32_t inner = AddTestGroup({a, b});
        const int32_t outer = AddTestGroup({inner});
        if (c.fault == 0) SetItemGroupLinks(b, inner, a);
        if (c.fault == 1) SetItemGroupLinks(outer, inner, 0), SetItemGroupLinks(b, inner, outer);
        if (c.fault == 2) SetItemGroupLinks(b, inner, inner), SetItemGroupLinks(inner, inner, 0);

        SelectEntryWithGroup(a);
        SelectEntryTree(inner);
        RebuildSelectionList();
        DeselectEntryTree(inner);
        OutermostGroupOf(a);
        FindMemberBefore(inner, outer);

        EXPECT_GT(GroupLinkFaultCount(), 0);
        ASSERT_FALSE(boxes_.Calls().empty());
        EXPECT_EQ(boxes_.Calls().front().text.rfind("Invalid group links in ", 0), 0u);
    }
}

// A deep tree of nested groups is selected, deselected and deleted without running out of stack: the
// walks keep their own.
TEST_F(LayoutEditingTest, ADeepTreeOfGroupsIsWalkedWithoutRecursion) {
    constexpr int32_t kDepth = 300000;
    const int32_t text = PlaceCorner(0, 0, Layer::TopCopper);
    int32_t group = text;
    for (int32_t i = 0; i < kDepth; ++i) {
        GroupRecord record;
        record.Kind = GroupKind::Plain;
        group = PlaceGroup(record, {group});
    }
    SelectEntryWithGroup(text);
    EXPECT_EQ(CountSelectedEntries(), kDepth + 1);
    EXPECT_EQ(OutermostGroupOf(text), group);
    ToggleEntrySelection(text);
    EXPECT_EQ(CountSelectedEntries(), 0);
    SelectEntryWithGroup(text);
    ClearUndoList();
    DeleteSelectedItems();
    EXPECT_EQ(LayoutHighestUsed(), 0);
    EXPECT_EQ(GroupLinkFaultCount(), 0);
}

// Random editing from fixed seeds: each session starts from a new layout, checks the links after every
// command and saves and reopens after every 10 of its 150 commands. More sessions run in the fuzz
// target fuzz_layout_editing; LAYOUT_EDITING_SESSIONS sets how many run here.
TEST_F(LayoutEditingTest, RandomEditingKeepsLinksWholeAndSavesFilesThatReadBack) {
    const char* wanted = std::getenv("LAYOUT_EDITING_SESSIONS");
    const uint32_t sessions = wanted != nullptr ? static_cast<uint32_t>(std::atoi(wanted)) : 60;
    int32_t reopens = 0;
    for (uint32_t seed = 1; seed <= sessions; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        boxes_.Clear();
        layout_editing::SeededChoices choices(seed);
        const layout_editing::SessionOutcome outcome =
            layout_editing::RunEditingSession(choices, 150, 10, folder_.File("random.lay"));
        ASSERT_EQ(outcome.Fault, "");
        ASSERT_EQ(UnexpectedBoxes(), "");
        reopens += outcome.Reopens;
    }
    RecordProperty("reopens", reopens);
}

}  // namespace
