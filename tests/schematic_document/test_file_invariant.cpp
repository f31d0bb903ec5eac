// Every schematic the program can hold saves to a file that reads back to the same sheets: the roads
// by which deletions once left links to freed entries, a sheet thinned by deletions, and random editing
// from fixed seeds with a save and a reopen after every few commands.
#include <gtest/gtest.h>

#include <string>

#include "layout_document/file_errors.h"
#include "layout_document/undo.h"
#include "random_editing.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/item_group.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

class FileInvariant : public schematic_fixture::SchematicFileTest {
   protected:
    // Saves, reopens and expects the same sheets back.
    void ExpectSameSheetsAfterReopen() {
        const std::string held = random_editing::DescribeSchematic();
        const std::string path = Save();
        ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
        EXPECT_EQ(random_editing::DescribeSchematic(), held);
    }
    // The Delete command on a selection of the given entries, each with its whole group.
    void DeleteSelecting(const std::vector<int32_t>& slots) {
        ClearSelection();
        for (int32_t slot : slots) SelectEntryWithGroup(slot);
        ClearUndoList();
        DeleteSelectedItems();
    }
    MessageBoxRecorder boxes_;
};

// A corner with a wire to a pin, grouped with a text. Deleting the wire alone takes the corner with it
// (it has no wire left), out of its group's chain; deleting the group while the corner keeps its wire
// leaves the corner as a top-level item.
TEST_F(FileInvariant, DeletionsLeaveNoLinkToAFreedEntry) {
    const struct {
        const char* name;
        bool wire;  // the wire alone, else the group with its members
    } cases[] = {{"the wire alone", true}, {"the whole group", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        schematic_fixture::StartSchematic();
        const int32_t corner = AddTestCorner(1000, 1000);
        const int32_t pin = AddTestPin(2000, 1000);
        const int32_t wire = AddTestWire(corner, pin);
        const int32_t text = AddTestText(1000, 1200, "note");
        ClearSelection();
        AddEntryToSelection(corner);
        AddEntryToSelection(text);
        const int32_t group = GroupSelectedItems(SchematicGroupKind::Plain);
        DeleteSelecting({c.wire ? wire : text});
        if (c.wire) {
            EXPECT_FALSE(IsEntryInUse(corner));
            EXPECT_EQ(GroupRecordAt(EntryAt(group).RecordIndex).FirstMember, text);
        } else {
            ASSERT_TRUE(IsEntryInUse(corner));
            EXPECT_FALSE(IsEntryInUse(group));
            EXPECT_EQ(EntryAt(corner).Parent, 0);
            EXPECT_EQ(EntryAt(corner).NextMember, 0);
        }
        ExpectSameSheetsAfterReopen();
    }
}

// Two wires over three corners and two texts; a text, the other text and the right corner selected;
// the selection dragged until that corner lies on the middle one, which the drag's end merges it into
// (and drops the wire between them); then Group. The merged corner leaves the selection at once, so
// the group, stored in the slot the corner freed, does not take itself as a member; a click on a
// member then selects the group, and the save reads back.
TEST_F(FileInvariant, GroupAfterADragMergedASelectedCornerReadsBack) {
    schematic_fixture::StartSchematic();
    const CornerRow row = AddTestCornerRow();
    const int32_t right = row.Right;
    const int32_t text1 = row.Text1;
    const int32_t text2 = row.Text2;
    ClearSelection();
    for (int32_t s : {text1, text2, right}) SelectEntryWithGroup(s);
    ClearUndoList();
    MoveSelectedItems(-1000, 0, kFalse);
    int16_t noQuestion = kFalse;
    MergeSelectionWithTouchingItems(&noQuestion);  // answered Yes
    ASSERT_FALSE(IsEntryInUse(right));
    EXPECT_EQ(random_editing::DescribeBrokenLinks(), "");
    EXPECT_EQ(Selection().LiveCount, 2);

    ClearUndoList();
    const int32_t group = GroupSelectedItems(SchematicGroupKind::Plain);
    ASSERT_EQ(group, right);  // the lowest free slot
    EXPECT_EQ(EntryAt(group).Parent, 0);
    EXPECT_EQ(GroupRecordAt(EntryAt(group).RecordIndex).FirstMember, text1);
    EXPECT_EQ(EntryAt(text1).NextMember, text2);
    EXPECT_EQ(EntryAt(text2).NextMember, 0);
    EXPECT_EQ(random_editing::DescribeBrokenLinks(), "");

    ClearSelection();
    SelectEntryWithGroup(text2);
    for (int32_t s : {text1, text2, group}) EXPECT_NE(EntryAt(s).Selected, 0) << s;
    EXPECT_TRUE(boxes_.Calls().size() == 1 && boxes_.Calls()[0].text.rfind("Merge", 0) == 0);
    ExpectSameSheetsAfterReopen();
}

// Slot numbers are saved as they are and nothing compacts the table: the last 3 of 4,800 texts keep
// their high slots through a save and a reopen.
TEST_F(FileInvariant, ThinnedSheetReadsBack) {
    NewSchematic();
    std::vector<int32_t> texts;
    for (int32_t i = 0; i < 4800; ++i) texts.push_back(AddTestText(100 * (i % 80), 100 * (i / 80), "T"));
    DeleteSelecting(std::vector<int32_t>(texts.begin(), texts.end() - 3));
    EXPECT_EQ(LayoutHighestUsed(), texts.back());
    ExpectSameSheetsAfterReopen();
}

// Random editing from fixed seeds: each session starts from a new schematic and saves and reopens
// after every 10 of its 120 commands. More seeds run in the fuzz target fuzz_schematic_editing.
TEST_F(FileInvariant, RandomEditingSavesToFilesThatReadBack) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        boxes_.Clear();
        random_editing::SeededChoices choices(seed);
        EXPECT_EQ(random_editing::RunEditingSession(choices, 120, 10, folder_.File("random.sch")), "");
        for (const auto& box : boxes_.Calls()) EXPECT_EQ(box.text.find("Invalid"), std::string::npos) << box.text;
    }
}

}  // namespace
}  // namespace wiremill
