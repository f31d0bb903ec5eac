// The Edit, popup and Overlay commands both programs share, run on a schematic sheet through the
// roles: the rotations of a small component, one undo step each, nothing while a gesture is under
// way, and the overlay's move back to where it was made.
#include <gtest/gtest.h>

#include <functional>

#include "drawing_window/view_events.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "shell_common/edit_commands.h"
#include "shell_common/overlay_menu.h"
#include "shell_common/popup_menu.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/overlays.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/component_commands.h"
#include "schematic_editor/edit_commands.h"
#include "schematic_editor/overlay_commands.h"
#include "schematic_editor/popup_menu.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_roles.h"

namespace wiremill {
namespace {

using namespace sheet_builder;

// Each test builds one resistor-like component with a loose text beside it, and resets the gesture
// so that commands are allowed to run.
class SharedEditCommands : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet();
        Gesture().GestureState = GestureValue::Idle;
        // A component: a body 400 by 200 with a pin on each side, and a loose text beside it.
        body_ = AddTestRect(1000, 1000, 1400, 1200);
        left_ = AddTestPin(900, 1100, 1, "A", 1);
        right_ = AddTestPin(1500, 1100, 3, "B", 2);
        part_ = AddTestGroup({body_, left_, right_}, SchematicGroupKind::Component, "10k", "R1");
        text_ = AddTestText(1200, 1500, "note");
    }
    void TearDown() override {
        // Resets the gesture as well, in case a test left it mid-move.
        Gesture().GestureState = GestureValue::Idle;
        InstallTestProgramRoles();
    }

    void SelectPart() {
        ClearSelection();
        SelectEntryWithGroup(part_);
    }
    // Looks the record up through the entry each time, since a rotation changes the record and a
    // value held from before would be stale.
    const SchematicRectRecord& Body() const { return RectRecordAt(EntryAt(body_).RecordIndex); }

    int32_t body_ = 0, left_ = 0, right_ = 0, part_ = 0, text_ = 0;
    MessageBoxRecorder boxes_;
};

// Each command must repaint exactly once, change the sheet, and be undone completely by one
// UndoLastEdit, which shows it made a single undo step.
TEST_F(SharedEditCommands, RotationsTurnTheSelectionAndUndoInOneStep) {
    struct Case {
        const char* name;
        void (*command)();
        bool upright;  // the 400 by 200 body stands 200 by 400 afterwards
    };
    const Case cases[] = {
        {"left, excluding text", ::RotateSelectionExcludingTextCommand, true},
        {"left, including text", ::RotateSelectionIncludingTextCommand, true},
        {"right, excluding text", ::RotateSelectionExcludingText90Right, true},
        {"right, including text", ::RotateSelectionIncludingText90Right, true},
        {"half, excluding text", ::RotateSelectionExcludingText180, false},
        {"half, including text", ::RotateSelectionIncludingText180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectPart();
        // The whole sheet is dumped as text, so any change anywhere, not only to the body, is
        // seen.
        const std::string before = DumpSheet();
        const int32_t repaints = RepaintCount();
        c.command();
        EXPECT_EQ(RepaintCount(), repaints + 1);
        // A quarter turn swaps the sides: 400 wide by 200 high becomes 200 by 400, while a half
        // turn keeps 400 by 200.
        EXPECT_EQ(Body().Right - Body().Left, c.upright ? 200 : 400);
        EXPECT_EQ(Body().Bottom - Body().Top, c.upright ? 400 : 200);
        EXPECT_NE(DumpSheet(), before);
        UndoLastEdit();
        EXPECT_EQ(DumpSheet(), before);
    }
}

// A left turn followed by a right turn, and two half turns, each give back exactly the starting
// sheet.
TEST_F(SharedEditCommands, TheRightAndLeftTurnsAndTheHalfTurnAgree) {
    SelectPart();
    const std::string start = DumpSheet();
    ::RotateSelectionExcludingTextCommand();
    ::RotateSelectionExcludingText90Right();
    EXPECT_EQ(DumpSheet(), start);
    ::RotateSelectionExcludingText180();
    ::RotateSelectionExcludingText180();
    EXPECT_EQ(DumpSheet(), start);
    // A left turn twice is the half turn: the pins change sides.
    ::RotateSelectionExcludingTextCommand();
    ::RotateSelectionExcludingTextCommand();
    EXPECT_EQ(PadRecordAt(EntryAt(left_).RecordIndex).X, 1500);
    EXPECT_EQ(PadRecordAt(EntryAt(right_).RecordIndex).X, 900);
}

TEST_F(SharedEditCommands, OnlyTheIncludingTextTurnTurnsALooseText) {
    // Only the text is selected; the command runs, the text's orientation is read, and the change
    // is undone so the next call starts from the same sheet.
    const auto orientationAfter = [this](void (*command)()) {
        ClearSelection();
        SelectEntryWithGroup(text_);
        command();
        const int16_t turned = TextRecordAt(EntryAt(text_).RecordIndex).Orientation;
        UndoLastEdit();
        return turned;
    };
    // The excluding-text turn leaves the text at orientation 1, its starting value, while the
    // including-text turn changes it.
    EXPECT_NE(orientationAfter(::RotateSelectionIncludingTextCommand), 1);
    EXPECT_EQ(orientationAfter(::RotateSelectionExcludingTextCommand), 1);
}

TEST_F(SharedEditCommands, DeselectAndUngroupAreOneStepEach) {
    SelectPart();
    ::DeselectAll();
    EXPECT_EQ(IsAnythingSelected(), 0);

    SelectPart();
    const std::string grouped = DumpSheet();
    ::UngroupSelection();
    // Ungrouping frees the group's entry and leaves the pin with no parent (0).
    EXPECT_FALSE(IsEntryInUse(part_));
    EXPECT_EQ(EntryAt(left_).Parent, 0);
    UndoLastEdit();
    EXPECT_EQ(DumpSheet(), grouped);
}

// Each command runs while a select-move is in progress and must leave the sheet unchanged, with no
// message box either.
TEST_F(SharedEditCommands, NothingRunsWhileAGestureIsUnderWay) {
    MessageBoxRecorder& boxes = boxes_;
    const std::pair<const char*, void (*)()> commands[] = {
        {"Cut", ::CutSelection},
        {"Paste", ::PasteClipboard},
        {"Paste at the popup point", ::PasteAtPopupPosition},
        {"Deselect", ::DeselectAll},
        {"Rotate", ::RotateSelectionIncludingTextCommand},
        {"Rotate 180", ::RotateSelectionExcludingText180},
        {"Ungroup", ::UngroupSelection},
        {"Delete", DeleteSelection},
        {"Group", GroupSelection},
        {"Flip right to left", FlipSelectionRightToLeftCommand},
        {"Flip top to bottom", FlipSelectionTopToBottomCommand},
        {"Group to make component", GroupSelectionAsComponent},
        {"Group to make symbol", GroupSelectionAsSymbol},
        {"Group to make overlay", GroupSelectionAsOverlay},
        {"Restore overlay", ::RestoreOverlayPosition},
        {"Merge back overlay", ::MergeBackOverlay},
    };
    // Something on the clipboard, so that a paste would show.
    SelectPart();
    ::CopySelection();
    // The component and the text are both selected, so every selection command has something it
    // could act on.
    SelectPart();
    SelectEntryWithGroup(text_);
    const std::string before = DumpSheet();
    boxes.Clear();
    // The gesture is set only after the copy, so the clipboard has content and Paste would change
    // the sheet if it were allowed to run.
    Gesture().GestureState = GestureValue::SelectMoving;
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        command();
        EXPECT_EQ(DumpSheet(), before);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SharedEditCommands, AnOverlayGoesBackToWhereItWasMade) {
    MessageBoxRecorder& boxes = boxes_;
    // A wire from the component's right pin to a corner: the overlay takes the corner and a corner of
    // its own in place of the pin, which stays outside.
    const int32_t corner = AddTestCorner(2000, 1100);
    const int32_t wire = AddTestWire(right_, corner);
    ClearSelection();
    SelectEntryWithGroup(text_);
    SelectEntryWithGroup(wire);
    // -1 means the selection may become an overlay; the next test gets 0 for a refusal.
    EXPECT_EQ(CheckItemsCanBeGroupedAsOverlay(), -1);
    // The wire's end on the pin is given a new corner of its own, which is selected, so the
    // overlay does not take the pin that belongs to the component.
    GiveSelectedWiresOwnEndCorners();
    const WireRecord& w = TraceRecordAt(EntryAt(wire).RecordIndex);
    EXPECT_NE(w.EndA, right_);
    EXPECT_EQ(EntryAt(w.EndA).Kind, SchematicItemKind::WireCorner);
    EXPECT_EQ(w.EndB, corner);
    EXPECT_NE(EntryAt(w.EndA).Selected, 0);
    EXPECT_NE(EntryAt(corner).Selected, 0);

    // A nonzero entry shows the overlay group was made.
    const int32_t overlay = GroupSelectedItems(SchematicGroupKind::Overlay);
    ASSERT_NE(overlay, 0);
    gdi::Rect bounds;
    // The selection's centre at the moment the overlay is made is the point RestoreOverlayPosition
    // must bring it back to.
    const gdi::Point made = GetSelectionCenter(&bounds);
    SchematicGroupRecord record = GroupRecordAt(EntryAt(overlay).RecordIndex);
    // Label2 of a copy of the record stores the centre made.x and made.y, and ReplaceGroup writes
    // the copy back to the sheet.
    record.Label2 = {"ov1", 1, 60, made.x, made.y, 0, 0, 0};
    ReplaceGroup(overlay, record);

    // The Overlay menu's enabling through the role: one overlay selected.
    int16_t kind = 0;
    int32_t slot = 0;
    // The role reports one selected group and returns its kind and entry through the pointers,
    // which is what the Overlay menu's enabling uses.
    EXPECT_NE(CallIsSingleGroupSelected(&kind, &slot), 0);
    EXPECT_EQ(kind, SchematicGroupKind::Overlay);
    EXPECT_EQ(slot, overlay);

    ClearUndoList();
    // A move of 300 right and 200 up takes the overlay away from where it was made; restoring must
    // bring its centre back exactly.
    MoveSelectedItems(300, -200, 0);
    ::RestoreOverlayPosition();
    const gdi::Point back = GetSelectionCenter(&bounds);
    EXPECT_EQ(back.x, made.x);
    EXPECT_EQ(back.y, made.y);
    EXPECT_TRUE(IsEntryInUse(overlay));

    // Merge back asks first: Cancel leaves the overlay, OK ungroups it and deselects.
    SelectEntryWithGroup(overlay);
    // Cancel to the question leaves the overlay grouped; the next call's Ok ungroups it and clears
    // the selection.
    boxes.QueueAnswer(platform::Answer::Cancel);
    ::MergeBackOverlay();
    EXPECT_TRUE(IsEntryInUse(overlay));
    boxes.QueueAnswer(platform::Answer::Ok);
    ::MergeBackOverlay();
    EXPECT_FALSE(IsEntryInUse(overlay));
    EXPECT_EQ(IsAnythingSelected(), 0);
    // The merge question was the last box shown; both calls asked it.
    ASSERT_GE(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls().back().text, "Ungroup the overlay and merge it back to its original position?");
}

TEST_F(SharedEditCommands, AnOverlayRefusesAnotherOverlayAndPageEdges) {
    MessageBoxRecorder& boxes = boxes_;
    // An overlay holding the loose text, selected together with the component, must be refused
    // with 0.
    const int32_t inner = AddTestGroup({text_}, SchematicGroupKind::Overlay, "", "old");
    SelectPart();
    SelectEntryWithGroup(inner);
    EXPECT_EQ(CheckItemsCanBeGroupedAsOverlay(), 0);
    ClearSelection();
    // A page border of four edge markers; selecting only one of them is enough to be refused.
    const std::vector<int32_t> border = AddTestBorder({{0, 0}, {5000, 0}, {5000, 4000}, {0, 4000}});
    AddEntryToSelection(border[1]);
    EXPECT_EQ(CheckItemsCanBeGroupedAsOverlay(), 0);
    std::vector<std::string> texts;
    for (const auto& box : boxes.Calls()) texts.push_back(box.text);
    // Looks for each expected text as a substring of any box shown, since the order and the number
    // of boxes are not checked.
    const auto shown = [&](const std::string& part) {
        for (const std::string& t : texts) {
            if (t.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(shown("An overlay can not be built if it includes another overlay."));
    EXPECT_TRUE(shown("\"Edge perimeter markers\" can not be included when building an overlay."));
}

}  // namespace
}  // namespace wiremill
