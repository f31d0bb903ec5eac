// The Edit menu's enabling table, Delete with its Undo, and the bill of materials' lines and the
// clipboard's answer.
#include <gtest/gtest.h>

#include "layout_document/undo.h"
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

TEST(EditCommands, TheMenuEnablesByTheSelection) {
    ResetTestSheet();
    const int32_t a = AddTestPin(0, 0);
    const int32_t b = AddTestPin(100, 0);
    const int32_t text = AddTestText(0, 100, "T");
    const int32_t group = AddTestGroup({a, b});
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        const char* search;
        bool any, group, ungroup, findNext;
    };
    const Case cases[] = {{"nothing", {}, "", false, false, false, false},
                          {"one text, a search", {text}, "R1", true, false, false, true},
                          {"a group", {group}, "", true, false, true, false},
                          {"a group and a text", {group, text}, "", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelection();
        for (int32_t s : c.selected) SelectEntryTree(s);
        const EditMenuStates s = GetEditMenuStates(c.search);
        EXPECT_TRUE(s.Paste);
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
    DeleteSelection();
    EXPECT_FALSE(IsEntryInUse(a));
    EXPECT_FALSE(IsEntryInUse(b));
    UndoLastEdit();
    EXPECT_TRUE(IsEntryInUse(a));
    EXPECT_TRUE(IsEntryInUse(b));
}

TEST(EditCommands, BillOfMaterialsLinesAndTheClipboardsAnswer) {
    EXPECT_EQ(BillOfMaterialsLine("R1", "10k", ""), "R1\t10k\t\r\n");
    EXPECT_EQ(BillOfMaterialsLine("C2", "1\xb5" "F", "Digikey 1234-ND"), "C2\t1\xb5" "F\tDigikey 1234-ND\r\n");
    std::string placed;
    bool accept = true;
    platform::SetClipboardTextSink([&](const std::string& text) {
        placed = text;
        return accept;
    });
    MessageBoxRecorder boxes;
    CopyTextAsBillOfMaterials("");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The \"Bill of materials\" has been copied to the clipboard.\r\rIt includes the \"Part IDs\" and "
              "\"Part names\" for each component in\ryour schematic.  The list can be pasted into an Excel "
              "spreadsheet,\ra Word document or a plain text file.\r");
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Information);
    boxes.Clear();
    accept = false;
    CopyTextAsBillOfMaterials("R1\t10k\t\r\n");
    EXPECT_EQ(placed, "R1\t10k\t\r\n");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The \"Bill of materials\" could not be copied to the clipboard.");
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Warning);
    platform::SetClipboardTextSink({});
}

}  // namespace
}  // namespace wiremill

#include "schematic_editor/component_commands.h"

namespace wiremill {
namespace {

TEST(ComponentCommands, TheMenuEnablesByTheSelectedGroups) {
    ResetTestSheet();
    const int32_t p1 = AddTestPin(0, 0, 1, "", 1);
    const int32_t p2 = AddTestPin(100, 0, 1, "", 2);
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
