// The look-ups behind the commands on large selections (the wires at a node, the member before an
// entry in its group's chain) against the walks of the table and the chain they stand for: the
// commands on whole selections of sheets of blocks, and random editing sessions, run once with the
// look-ups and once with them bypassed, must leave the same sheet, selection, undo and redo, and saved
// bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layout_document/internal_clipboard.h"
#include "layout_document/undo.h"
#include "random_editing.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/link_lookup.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/overlays.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_index.h"
#include "schematic_document/transform_selection.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

std::string SelectionRows() {
    std::string rows = "selection:";
    for (int32_t i = 1; i < Selection().NextSlot; ++i) rows += " " + std::to_string(Selection().Slots[i]);
    return rows + " live " + std::to_string(Selection().LiveCount) + "\n";
}

void SelectAll() {
    ClearSelection();
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) SelectEntryWithGroup(slot);
}

bool InEveryOtherBlock(int32_t slot) {
    return (slot - 1) / kTestBlockEntries % 2 == 0;
}

// The items of every other run of kTestBlockEntries slots, each with its group.
void SelectEveryOtherBlock() {
    ClearSelection();
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (InEveryOtherBlock(slot)) SelectEntryWithGroup(slot);
    }
}

void SelectKinds(std::initializer_list<int16_t> kinds) {
    ClearSelection();
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        for (int16_t kind : kinds) {
            if (EntryAt(slot).Kind == kind) AddEntryToSelection(slot);
        }
    }
}

int32_t GroupEverything() {
    SelectAll();
    const int32_t group = GroupSelectedItems(SchematicGroupKind::Plain);
    ClearSelection();
    SelectEntryWithGroup(group);
    return group;
}

struct Command {
    const char* name;
    std::function<void()> select;  // untimed, before the undo list is emptied
    std::function<void()> run;
};

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"delete all", SelectAll, DeleteSelectedItems},
        {"delete all in one group", [] { GroupEverything(); }, DeleteSelectedItems},
        {"delete the pins and corners",
         [] {
             SelectKinds({SchematicItemKind::Pin, SchematicItemKind::WireCorner});
         },
         DeleteSelectedItems},
        {"delete the corners", [] { SelectKinds({SchematicItemKind::WireCorner}); }, DeleteSelectedItems},
        {"delete the wires", [] { SelectKinds({SchematicItemKind::Wire}); }, DeleteSelectedItems},
        {"cut all", SelectAll,
         [] {
             CopySelectionToClipboard();
             DeleteSelectedItems();
         }},
        {"move every other block onto the next and merge", SelectEveryOtherBlock,
         [] {
             MoveSelectedItems(1000, 0, kFalse);
             int16_t noQuestion = kTrue;
             MergeSelectionWithTouchingItems(&noQuestion);
         }},
        {"rotate including text", SelectAll, RotateSelectionIncludingText},
        {"rotate excluding text", SelectAll, RotateSelectionExcludingText},
        {"flip right to left", SelectAll, FlipSelectionRightToLeft},
        {"flip top to bottom", SelectAll, FlipSelectionTopToBottom},
        {"paste over the copied items and merge what overlaps",
         [] {
             SelectAll();
             CopySelectionToClipboard();
         },
         [] {
             gdi::Rect bounds;
             const gdi::Point centre = GetSelectionCenter(&bounds);
             PasteClipboardIntoLayout(centre.x, centre.y);
             MergeOverlaidItemsInLayout();
         }},
        {"group", SelectAll, [] { GroupSelectedItems(SchematicGroupKind::Plain); }},
        {"ungroup", [] { GroupEverything(); }, UngroupSelectedGroup},
        {"own end corners for the wires of every other block",
         [] {
             ClearSelection();
             for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
                 if (InEveryOtherBlock(slot) && EntryAt(slot).Kind == SchematicItemKind::Wire)
                     AddEntryToSelection(slot);
             }
         },
         GiveSelectedWiresOwnEndCorners},
    };
    return commands;
}

class BulkLookups : public schematic_fixture::SchematicFileTest {
   protected:
    void TearDown() override {
        SetSheetIndexBypassed(false);
        ClearUndoList();
        SchematicFileTest::TearDown();
    }

    // What a command leaves on a sheet of blocks: the sheet and the selection, the same after an Undo
    // and after a second one (the redo), and the bytes a save then writes.
    std::string Outcome(const Command& command, int32_t blocks, bool bypassed) {
        schematic_fixture::StartSchematic();
        SetSheetIndexBypassed(bypassed);
        AddTestBlocks(blocks);
        command.select();
        ClearUndoList();
        command.run();
        std::string outcome = DumpSheet() + SelectionRows();
        for (const char* step : {"undone", "redone"}) {
            outcome +=
                std::string(step) + " " + std::to_string(Undo()) + "\n" + DumpSheet() + SelectionRows();
        }
        EXPECT_EQ(IsSheetIndexBypassed(), bypassed);
        return outcome + "saved " + ReadFileBytes(Save(bypassed ? "walked.sch" : "looked-up.sch"));
    }

    MessageBoxRecorder boxes_;
};

TEST_F(BulkLookups, CommandsOnLargeSelectionsLeaveWhatTheWalksLeave) {
    // 4 blocks move by the wire of each node; 25 blocks rescale the whole sheet instead.
    for (const int32_t blocks : {4, 25}) {
        for (const Command& command : Commands()) {
            SCOPED_TRACE(std::string(command.name) + ", " + std::to_string(blocks) + " blocks");
            const std::string lookedUp = Outcome(command, blocks, false);
            const std::string walked = Outcome(command, blocks, true);
            EXPECT_EQ(lookedUp, walked);
            EXPECT_NE(lookedUp.find("undone -1"), std::string::npos) << "the command changed nothing";
        }
    }
    for (const auto& box : boxes_.Calls()) EXPECT_EQ(box.text.find("Invalid"), std::string::npos) << box.text;
}

// Random editing mixes every rule with undo, sheet switches and reopened files, on crowded sheets
// where nodes meet often.
TEST_F(BulkLookups, RandomEditingLeavesWhatTheWalksLeave) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string outcomes[2];
        for (int bypassed = 0; bypassed < 2; ++bypassed) {
            SetSheetIndexBypassed(bypassed != 0);
            ClearClipboard();  // which a session's first paste would otherwise take from the one before
            random_editing::SeededChoices choices(seed);
            const std::string path = folder_.File(bypassed != 0 ? "walked.sch" : "looked-up.sch");
            EXPECT_EQ(random_editing::RunEditingSession(choices, 150, 10, path), "");
            outcomes[bypassed] = random_editing::DescribeSchematic() + SelectionRows() + ReadFileBytes(path);
        }
        EXPECT_EQ(outcomes[0], outcomes[1]);
        SetSheetIndexBypassed(false);
    }
}

// The look-ups answer from the table as it stands after every kind of change: a wire re-pointed, a
// wire deleted and put back by undo, a member unlinked, a sheet cleared.
TEST_F(BulkLookups, LookUpsFollowTheTable) {
    const int32_t pin = AddTestPin(0, 0);
    const int32_t a = AddTestCorner(500, 0);
    const int32_t b = AddTestCorner(500, 500);
    const int32_t w1 = AddTestWire(pin, a);
    const int32_t w2 = AddTestWire(a, b);
    const int32_t text = AddTestText(0, 300, "T");
    const int32_t group = AddTestGroup({pin, text, a});
    std::vector<int32_t> found;
    const auto wiresAt = [&](int32_t node) {
        FindWiresAtNode(node, &found);
        return found;
    };
    const auto before = [&](int32_t slot) {
        FindEntriesBefore(slot, &found);
        return found;
    };
    EXPECT_EQ(wiresAt(a), (std::vector<int32_t>{w1, w2}));
    EXPECT_EQ(before(text), std::vector<int32_t>{pin});
    WireRecord moved = TraceRecordAt(EntryAt(w1).RecordIndex);
    moved.EndB = b;
    ReplaceTrace(w1, moved);
    EXPECT_EQ(wiresAt(a), std::vector<int32_t>{w2});
    EXPECT_EQ(wiresAt(b), (std::vector<int32_t>{w1, w2}));
    ClearUndoList();
    DeleteText(text);  // unlinked from the chain: the pin now names the corner
    EXPECT_EQ(before(a), std::vector<int32_t>{pin});
    EXPECT_TRUE(before(text).empty());
    DeleteTrace(w2);
    EXPECT_EQ(wiresAt(b), std::vector<int32_t>{w1});
    Undo();
    EXPECT_EQ(wiresAt(b), (std::vector<int32_t>{w1, w2}));
    EXPECT_EQ(before(text), std::vector<int32_t>{pin});
    EXPECT_EQ(EntryAt(group).Kind, SchematicItemKind::Group);
    ClearLayoutItems();
    EXPECT_TRUE(wiresAt(b).empty());
    EXPECT_TRUE(before(text).empty());
}

}  // namespace
}  // namespace wiremill
