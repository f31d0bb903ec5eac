// The Edit menu's enabling table, Delete with its Undo, and the bill of materials' lines and the
// clipboard's answer.
#include <gtest/gtest.h>

#include "layout_document/undo.h"
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "layout_document/program_roles.h"
#include "platform/clipboard_text.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/edit_commands.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
namespace {

using namespace sheet_builder;

// Each case rebuilds the selection from empty, then checks every Edit-menu flag against one row of
// the table below.
TEST(EditCommands, TheMenuEnablesByTheSelection) {
    ResetTestSheet();
    const int32_t a = AddTestPin(0, 0);
    const int32_t b = AddTestPin(100, 0);
    const int32_t text = AddTestText(0, 100, "T");
    // The group holds pins a and b, so selecting it selects a tree rather than a single loose
    // item; this is what separates the group cases from the single text.
    const int32_t group = AddTestGroup({a, b});
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        const char* search;
        bool any, group, ungroup, findNext;
    };
    // In these rows Ungroup is on only for a lone group, and Group only when a group and a text
    // are selected together. FindNext is on only in the row with a non-empty search text.
    const Case cases[] = {{"nothing", {}, "", false, false, false, false},
                          {"one text, a search", {text}, "R1", true, false, false, true},
                          {"a group", {group}, "", true, false, true, false},
                          {"a group and a text", {group, text}, "", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps a selection from an earlier case from leaking into the states read
        // for this one.
        ClearSelection();
        for (int32_t s : c.selected) SelectEntryTree(s);
        const EditMenuStates s = GetEditMenuStates(c.search);
        // Paste does not depend on the selection: it is expected on even in the "nothing" case.
        EXPECT_TRUE(s.Paste);
        // These six flags always move together, so they are checked as a group against the single
        // `any` column.
        for (bool v : {s.Cut, s.Copy, s.Delete, s.Deselect, s.RotateIncludingText, s.RotateExcludingText}) {
            EXPECT_EQ(v, c.any);
        }
        EXPECT_EQ(s.Group, c.group);
        EXPECT_EQ(s.Ungroup, c.ungroup);
        EXPECT_EQ(s.FindNext, c.findNext);
    }
}

TEST(EditCommands, DeleteIsOneUndoStep) {
    ResetTestSheet();
    const int32_t a = AddTestText(0, 0, "A");
    const int32_t b = AddTestText(0, 100, "B");
    AddEntryToSelection(a);
    AddEntryToSelection(b);
    const std::string before = DumpSheet();
    // Both texts are selected before the one DeleteSelection call.
    DeleteSelection();
    EXPECT_FALSE(IsEntryInUse(a));
    EXPECT_FALSE(IsEntryInUse(b));
    // A single UndoLastEdit brings back both texts, which is what shows that the delete of two
    // entries was recorded as one undo step.
    UndoLastEdit();
    EXPECT_TRUE(IsEntryInUse(a));
    EXPECT_TRUE(IsEntryInUse(b));
}

// Every value the busy-cursor role receives is appended here in call order, so a test can compare
// the whole sequence.
std::vector<int16_t> g_busy;

void RecordBusy(int16_t busy) {
    g_busy.push_back(busy);
}

// Delete, Undo and Group on a thousand entries or more run under the busy pointer, which is taken
// away again when they end; on fewer it does not show.
TEST(EditCommands, LongCommandsShowTheBusyPointer) {
    // 999 and 1000 sit on either side of the thousand-entry threshold, so the boundary is tested
    // from both sides.
    for (const int32_t count : {999, 1000}) {
        SCOPED_TRACE(std::to_string(count) + " texts");
        ResetTestSheet();
        // The current roles are copied, only SetBusyCursor is replaced, and the copy is installed,
        // so the other roles stay as they were.
        ProgramRoles roles = Roles();
        roles.SetBusyCursor = &RecordBusy;
        SetProgramRoles(roles);
        std::vector<int32_t> texts;
        for (int32_t i = 0; i < count; ++i) texts.push_back(AddTestText(0, 100 * i, "T"));
        const auto selectTexts = [&] {
            for (int32_t text : texts) AddEntryToSelection(text);
        };
        // At 1000 texts the expected record is exactly two calls, -1 then 0, in that order. At 999
        // the expected record is no call at all.
        const std::vector<int16_t> shown =
            count >= 1000 ? std::vector<int16_t>{-1, 0} : std::vector<int16_t>{};
        // The undo puts the texts back unselected: they are selected again for the group.
        const std::vector<std::tuple<const char*, std::function<void()>, std::function<void()>>> commands = {
            {"delete", selectTexts, DeleteSelection},
            {"undo", [] {}, UndoLastEdit},
            {"group", selectTexts, GroupSelection}};
        // The order matters: the undo restores what the delete removed, and the group then runs
        // over the restored texts.
        for (const auto& [name, select, run] : commands) {
            SCOPED_TRACE(name);
            select();
            // Clearing after select() and before run() means only the command's own busy-cursor
            // calls are compared.
            g_busy.clear();
            run();
            EXPECT_EQ(g_busy, shown);
        }
        // After delete, undo and group, all `count` texts are present again and sit under exactly
        // one group.
        EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), 1);
        EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Text), count);
    }
    // Resetting at the end leaves the thousand texts out of later tests' sheets.
    ResetTestSheet();
}

TEST(EditCommands, BillOfMaterialsLinesAndTheClipboardsAnswer) {
    // A line is the part ID, tab, name, tab, order number, then CR LF. An empty order number still
    // leaves the trailing tab, as in "R1\t10k\t\r\n".
    EXPECT_EQ(BillOfMaterialsLine("R1", "10k", ""), "R1\t10k\t\r\n");
    // The name's bytes and the order number's embedded space are carried into the line unchanged.
    EXPECT_EQ(BillOfMaterialsLine("C2", "1\xb5" "F", "Digikey 1234-ND"), "C2\t1\xb5" "F\tDigikey 1234-ND\r\n");
    std::string placed;
    bool accept = true;
    // The sink stores whatever text is offered and returns `accept`, so the test decides whether
    // the clipboard write succeeds.
    platform::SetClipboardTextSink([&](const std::string& text) {
        placed = text;
        return accept;
    });
    MessageBoxRecorder boxes;
    // With `accept` true, even an empty text produces one information box announcing success.
    CopyTextAsBillOfMaterials("");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The \"Bill of materials\" has been copied to the clipboard.\r\rIt includes the \"Part IDs\" and "
              "\"Part names\" for each component in\ryour schematic.  The list can be pasted into an Excel "
              "spreadsheet,\ra Word document or a plain text file.\r");
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Information);
    boxes.Clear();
    // Once the sink refuses, the text is still passed to it, but the box becomes the warning.
    accept = false;
    CopyTextAsBillOfMaterials("R1\t10k\t\r\n");
    EXPECT_EQ(placed, "R1\t10k\t\r\n");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The \"Bill of materials\" could not be copied to the clipboard.");
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Warning);
    // Clearing the sink matters because the lambda captures `placed` and `accept` by reference,
    // and both end with this test.
    platform::SetClipboardTextSink({});
}

}  // namespace
}  // namespace wiremill

#include "schematic_editor/component_commands.h"

namespace wiremill {
namespace {

// Each case selects some groups and loose items and compares all seven component-menu flags with
// the expected struct.
TEST(ComponentCommands, TheMenuEnablesByTheSelectedGroups) {
    ResetTestSheet();
    const int32_t p1 = AddTestPin(0, 0, 1, "", 1);
    const int32_t p2 = AddTestPin(100, 0, 1, "", 2);
    // The pins carry numbers 1 and 2. The group is a Component with name "10k" and part ID "R1".
    const int32_t part = AddTestGroup({p1, p2}, SchematicGroupKind::Component, "10k", "R1");
    const int32_t sp = AddTestPin(500, 0);
    const int32_t symbol = AddTestGroup({sp}, SchematicGroupKind::Symbol, "GND", "");
    const int32_t loose = AddTestPin(900, 0);
    const int32_t line = AddTestLine(0, 500, 100, 500);
    const int32_t line2 = AddTestLine(0, 600, 100, 600);
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        ComponentMenuStates expected;
    };
    // The `{}` for "nothing" value-initialises every flag to false. Mixing a component with a line
    // keeps only one flag on, and two lines keep none.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a component", {part}, {true, false, true, true, false, false, false}},
        {"a symbol", {symbol}, {true, false, false, false, false, true, true}},
        {"a pin and a line", {loose, line}, {false, true, false, false, true, false, false}},
        {"two lines", {line, line2}, {false, false, false, false, false, false, false}},
        {"a component and a line", {part, line}, {false, false, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelection();
        for (int32_t s : c.selected) SelectEntryTree(s);
        const ComponentMenuStates s = GetComponentMenuStates();
        EXPECT_EQ(s.RotateAndFlip, c.expected.RotateAndFlip);
        EXPECT_EQ(s.GroupComponent, c.expected.GroupComponent);
        EXPECT_EQ(s.UngroupComponent, c.expected.UngroupComponent);
        EXPECT_EQ(s.SaveComponent, c.expected.SaveComponent);
        EXPECT_EQ(s.GroupSymbol, c.expected.GroupSymbol);
        EXPECT_EQ(s.UngroupSymbol, c.expected.UngroupSymbol);
        EXPECT_EQ(s.SaveSymbol, c.expected.SaveSymbol);
    }
}

}  // namespace
}  // namespace wiremill

#include "schematic_document/grouping.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/properties.h"
#include "schematic_editor/properties_forms.h"
#include "modal_answer.h"
#include "schematic_file_fixture.h"

namespace wiremill {
namespace {

using namespace schematic_fixture;

// The group's order number lives in its group record, reached through the entry's RecordIndex, so
// `group` must be a group entry's slot.
void SetOrderNumber(int32_t group, const std::string& order) {
    GroupRecordAt(EntryAt(group).RecordIndex).OrderNumber = order;
}

// Components are added on three sheets, and the bill of materials must gather them all into one
// sorted text.
TEST(EditCommands, TheBillOfMaterialsOfThreeSheetsByteForByte) {
    StartSchematic();
    AddComponent("R2", "10k", {{1, ""}}, 1000, nullptr);
    SetOrderNumber(AddComponent("C1", "1u", {{1, ""}}, 2000, nullptr), "DK 1");
    ASSERT_TRUE(AddNewSheet("Two"));
    AddComponent("R10", "4k7", {{1, ""}}, 1000, nullptr);
    AddComponent("U1", "74LS00", {{1, ""}}, 2000, nullptr);
    ASSERT_TRUE(AddNewSheet("Three"));
    // U1 appears on sheets Two and Three, but the expected text lists it once.
    AddComponent("U1", "74LS00", {{4, ""}}, 1000, nullptr);  // another gate: the same row
    SetOrderNumber(AddComponent("R1", "10k", {{1, ""}}, 2000, nullptr), "X");
    // Starting from sheet Two lets the test check that the command leaves the live sheet where it
    // was.
    ASSERT_TRUE(SwitchToSheet("Two"));
    std::string placed = "unset";
    platform::SetClipboardTextSink([&](const std::string& text) {
        placed = text;
        return true;
    });
    MessageBoxRecorder boxes;
    CopyBillOfMaterialsToClipboard();
    platform::SetClipboardTextSink({});
    // Rows are sorted by part ID with numbers compared by value. R1 (from sheet Three) precedes
    // R2, and R10 follows R2, although "R10" sorts before "R2" as plain text.
    EXPECT_EQ(placed, "C1\t1u\tDK 1\r\nR1\t10k\tX\r\nR2\t10k\t\r\nR10\t4k7\t\r\nU1\t74LS00\t\r\n");
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(LiveSheetName(), "Two");

    // An empty schematic still calls the sink: `placed` changes from "unset" to the empty string.
    StartSchematic();
    placed = "unset";
    platform::SetClipboardTextSink([&](const std::string& text) {
        placed = text;
        return true;
    });
    CopyBillOfMaterialsToClipboard();
    platform::SetClipboardTextSink({});
    EXPECT_EQ(placed, "");
}

// The wire joins the pin and the corner, but only the wire, the corner and the text are selected.
TEST(EditCommands, GroupRefusesAWireWithoutItsEnds) {
    StartSchematic();
    const int32_t pin = AddTestPin(0, 0);
    const int32_t corner = AddTestCorner(500, 0);
    const int32_t wire = AddTestWire(pin, corner);
    const int32_t text = AddTestText(0, 500, "T");
    AddEntryToSelection(wire);
    AddEntryToSelection(corner);
    AddEntryToSelection(text);
    MessageBoxRecorder boxes;
    // CanGroupSelection returns 0 and shows the warning because the pin end of the wire is not
    // selected.
    EXPECT_EQ(CanGroupSelection(), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "\"Wires\" can only be \"grouped\" if what they are attached to are also included in the group.\r\n\r\n"
              "When selecting a wire to be part of a group, be sure to also select the pins or \"corner\r\n"
              "markers\" that the wire attaches to.");
    // After the refusal the missing pin has been selected and the text deselected, so the
    // selection is changed, not just rejected.
    EXPECT_NE(EntryAt(pin).Selected, 0);
    EXPECT_EQ(EntryAt(text).Selected, 0);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), 0);
    // With the text selected again and the pin now included, grouping goes through with no box.
    AddEntryToSelection(text);
    boxes.Clear();
    GroupSelection();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), 1);
}

// Each case builds a selection, queues answers for the message boxes, and then checks which boxes
// appeared and whether one component was added.
TEST(ComponentCommands, GroupingPromptsAndRefusals) {
    struct Case {
        const char* name;
        std::function<void()> build;  // selects what is grouped
        std::vector<platform::Answer> answers;
        std::vector<const char*> boxStarts;
        bool grouped;
    };
    auto pinsNumbered = [](std::vector<int16_t> numbers) {
        // `x += 200` runs before each pin is added, so the pins sit at x = 200, 400, 600 and so
        // on.
        int32_t x = 0;
        for (int16_t n : numbers) SelectEntryTree(AddTestPin(x += 200, 0, 1, "", n));
    };
    const char* kDuplicate = "Two of the selected pins have the same pin number.";
    const char* kNoNumber = "One or more of the selected pins does not include a pin number.";
    const Case cases[] = {
        {"rectangle, two lines, pins 1 2 2",
         [&] {
             SelectEntryTree(AddTestRect(0, 0, 100, 100));
             SelectEntryTree(AddTestLine(0, 0, 100, 0));
             SelectEntryTree(AddTestLine(0, 100, 100, 100));
             pinsNumbered({1, 2, 2});
         },
         {platform::Answer::Ok}, {kDuplicate}, true},
        {"duplicate cancelled", [&] { pinsNumbered({3, 3}); }, {platform::Answer::Cancel}, {kDuplicate}, false},
        {"two pins without numbers", [&] { pinsNumbered({0, 0}); }, {platform::Answer::Ok}, {kNoNumber}, true},
        {"a wire", [&] {
             pinsNumbered({1});
             SelectEntryTree(AddTestWire(AddTestCorner(0, 500), AddTestCorner(100, 500)));
         },
         {}, {"\"Wires\" and \"corner markers\" can not be included"}, false},
        {"a component inside",
         [&] {
             SelectEntryTree(AddComponent("U1", "X", {{1, ""}}, 3000, nullptr));
             pinsNumbered({2});
         },
         {}, {"A new component or symbol can not be built"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSchematic();
        // Setting the next pin number to 9 makes its reset to 1 after a successful grouping
        // visible.
        RememberedValues().NextPinNumber = 9;
        c.build();
        auto countComponents = [] {
            int32_t n = 0;
            for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
                const SchematicEntry& e = EntryAt(slot);
                if (e.Kind == SchematicItemKind::Group &&
                    GroupRecordAt(e.RecordIndex).Kind == SchematicGroupKind::Component) {
                    ++n;
                }
            }
            return n;
        };
        const int32_t before = countComponents();
        MessageBoxRecorder boxes;
        for (platform::Answer a : c.answers) boxes.QueueAnswer(a);
        // In the grouped cases the component's properties dialog is answered with reject, and one
        // new component is still expected.
        if (c.grouped) AnswerModal<PropertiesGroupAsComponentFrm>([](auto* d) { d->reject(); });
        GroupSelectionAsComponent();
        ASSERT_EQ(boxes.Calls().size(), c.boxStarts.size());
        for (size_t i = 0; i < c.boxStarts.size(); ++i) {
            // `rfind(prefix, 0) == 0` is true only when the box text starts with the expected
            // prefix.
            EXPECT_EQ(boxes.Calls()[i].text.rfind(c.boxStarts[i], 0), 0u) << boxes.Calls()[i].text;
        }
        // Counting components before and after isolates the grouping from any component the case
        // built itself, such as the U1 in "a component inside".
        EXPECT_EQ(countComponents() - before, c.grouped ? 1 : 0);
        if (c.grouped) {
            EXPECT_EQ(RememberedValues().NextPinNumber, 1);
        }
    }
}

// Each typed part ID is completed by the Auto-assign button in a fresh dialog. The results show
// matching across letter case, trimming, and the next free number.
TEST(ComponentCommands, AutoAssignPartIDCompletesThePrefix) {
    StartSchematic();
    AddComponent("R1", "10k", {{1, ""}}, 1000, nullptr);
    AddComponent("r2", "10k", {{1, ""}}, 2000, nullptr);
    // The dialog transfer is set to one selected item and a blank group record before each dialog
    // is built.
    DialogTransfer().SelectedCount = 1;
    DialogTransfer().Group = SchematicGroupRecord{};
    DialogTransfer().GroupRecordIndex = 0;
    MessageBoxRecorder boxes;
    const struct {
        const char* typed;
        const char* result;
        bool refused;
    } cases[] = {{"r", "r3", false}, {" C ", "C1", false}, {"R2", "R3", false}, {"12", "12", true}, {"", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        PropertiesGroupAsComponentFrm dialog;
        dialog.show();
        auto* box = dialog.findChild<QLineEdit*>("GroupPartIDTextTB");
        box->setText(c.typed);
        dialog.findChild<QPushButton*>("AutoAssignPartIDBtn")->click();
        EXPECT_EQ(box->text().toStdString(), c.result);
        EXPECT_EQ(boxes.Calls().size(), c.refused ? 1u : 0u);
    }
}

}  // namespace
}  // namespace wiremill

#include "components/dialogs/find_component_frm.h"

namespace wiremill {
namespace {

// Queues the answer for the next Find dialog: the given text is typed, then Find is clicked.
void AnswerFind(const char* text) {
    AnswerModal<FindComponentFrm>([text](FindComponentFrm* d) {
        d->FindTB()->setText(text);
        d->FindBtn()->click();
    });
}

TEST(EditCommands, FindByPartIDAcrossSheetsAndFindNext) {
    StartSchematic();
    // The find position and the last search text are reset so a search from an earlier test cannot
    // steer this one.
    ResetFindPosition();
    FindPosition().LastSearchText.clear();
    const int32_t first = AddComponent("R1", "10k", {{1, ""}}, 1000, nullptr);
    const int32_t second = AddComponent("R1", "10k", {{2, ""}}, 2000, nullptr);
    ASSERT_TRUE(AddNewSheet("Two"));
    ASSERT_TRUE(AddNewSheet("Three"));
    const int32_t third = AddComponent("U3", "X", {{1, ""}}, 1000, nullptr);
    ASSERT_TRUE(SwitchToSheet("Two"));
    MessageBoxRecorder boxes;

    // The lowercase "u3" finds U3 on sheet Three and switches the live sheet there, so matching
    // ignores letter case.
    AnswerFind("u3");
    FindComponentByPartIDCommand();
    EXPECT_EQ(LiveSheetName(), "Three");
    EXPECT_NE(EntryAt(third).Selected, 0);
    EXPECT_TRUE(boxes.Calls().empty());
    // U3 has a single match, so Find Next reports no more. The message quotes the text as typed.
    FindNextComponentByPartID();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No more components found with the Part ID set to \"u3\".");

    boxes.Clear();
    AnswerFind("Q9");
    FindComponentByPartIDCommand();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "A component with the Part ID set to \"Q9\" was not found.");
    // A failed search leaves the live sheet unchanged.
    EXPECT_EQ(LiveSheetName(), "Three");

    boxes.Clear();
    AnswerFind("R1");
    FindComponentByPartIDCommand();
    // The search begins from Sheet1 even though Three was live, and selects the first R1.
    EXPECT_EQ(LiveSheetName(), "Sheet1");
    EXPECT_NE(EntryAt(first).Selected, 0);
    FindNextComponentByPartID();
    // Find Next moves the selection from the first match to the second.
    EXPECT_NE(EntryAt(second).Selected, 0);
    EXPECT_EQ(EntryAt(first).Selected, 0);
    FindNextComponentByPartID();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No more components found with the Part ID set to \"R1\".");
    // FindNext stays enabled after the matches run out, because the last search text is kept.
    EXPECT_TRUE(GetEditMenuStates(FindPosition().LastSearchText).FindNext);
}

}  // namespace
}  // namespace wiremill
