// The line tool on the shared view: polylines of click sequences, the 5-pixel step, the 40-point
// limit, Backspace, Esc, no joining; and that a line run and a wire run end through the program's
// roles (the shared finish procedures reach this program's records and joins).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/tool_wire.h"
#include "schematic_editor/view_dispatch.h"
#include "tool_fixture.h"

namespace wiremill {
namespace {

// The line tool is chosen after the base setup, so every click in these tests goes to it.
class LineTool : public WiremillToolTest {
   protected:
    void SetUp() override {
        WiremillToolTest::SetUp();
        Editor().CurrentTool = SchematicTool::Line;
    }
    // A press and a release at the same point make one click.
    static void ClickMils(int32_t x, int32_t y) {
        ViewWndMouseDownHandler(MouseButton::Left, 0, W(x, y));
        ViewWndMouseUpHandler(MouseButton::Left, 0, W(x, y));
    }
    static void Key(int16_t code) { ViewWndKeyPressHandler(code); }
    static int32_t Lines() { return CountOfKind(SchematicItemKind::Line); }
    // This counts every line record in use, from 1 up to the capacity, including records that no
    // entry refers to, such as the rubber line or copies kept by the undo list.
    static int32_t LineRecordsInUse() {
        int32_t n = 0;
        for (int32_t r = 1; r <= LineRecordCapacity(); ++r) n += IsLineRecordInUse(r) ? 1 : 0;
        return n;
    }
    // The lines' ends in slot order.
    static std::vector<std::vector<int32_t>> LineEnds() {
        std::vector<std::vector<int32_t>> ends;
        for (int32_t s = 1; s <= LayoutHighestUsed(); ++s) {
            if (EntryAt(s).Kind != SchematicItemKind::Line) continue;
            const SchematicLineRecord& l = LineRecordAt(EntryAt(s).RecordIndex);
            ends.push_back({l.X1, l.Y1, l.X2, l.Y2});
        }
        return ends;
    }
};

// A single press makes no line, and four clicks make three segments. In the snapped case, 1012,988
// lands on 1000,1000 and 1490,1520 lands on 1500,1500. A right press ends the run without adding
// its own point, and a repeated click on the current point is ignored.
TEST_F(LineTool, ClickSequences) {
    struct Case {
        const char* name;
        std::vector<Point> clicks;  // mils
        int16_t finish;             // key, or 0 for a right press
        std::vector<std::vector<int32_t>> lines;
    };
    const Case cases[] = {
        {"a press and Enter", {{1000, 1000}}, KeyCode::Enter, {}},
        {"four clicks and Enter",
         {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}},
         KeyCode::Enter,
         {{1000, 1000, 2000, 1000}, {2000, 1000, 2000, 2000}, {2000, 2000, 1000, 2000}}},
        {"snapped, and a right press ends it", {{1012, 988}, {1490, 1520}}, 0, {{1000, 1000, 1500, 1500}}},
        {"space, and a click on the current point adds nothing",
         {{1000, 1000}, {1000, 1000}, {1000, 1500}},
         ' ',
         {{1000, 1000, 1000, 1500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on fresh tables and a new sheet, so lines from earlier cases are not
        // counted.
        ResetSheetTables();
        InitSheetBank();
        AddNewSheet("Sheet1");
        for (Point p : c.clicks) ClickMils(p.x, p.y);
        if (c.finish != 0) {
            Key(c.finish);
        } else {
            ViewWndMouseDownHandler(MouseButton::Right, 0, W(3000, 3000));
            ViewWndMouseUpHandler(MouseButton::Right, 0, W(3000, 3000));
        }
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        EXPECT_EQ(LineEnds(), c.lines);
        EXPECT_EQ(LineRecordsInUse(), static_cast<int32_t>(c.lines.size())) << "the rubber line is freed";
        // NextSlot equal to 1 means nothing was recorded, which the test expects only when the run
        // made no line.
        EXPECT_EQ(TheUndoList().NextSlot == 1, c.lines.empty()) << "an empty run leaves the undo list empty";
        Undo();
        EXPECT_EQ(Lines(), 0) << "one undo step removes the whole polyline";
    }
}

// At zoom 0.1 with snapping off, each pixel is 10 mils, so pixel 100 is 1000. A new point needs 5
// pixels of movement on at least one axis.
TEST_F(LineTool, FivePixelStepFortyPointsBackspaceAndEsc) {
    View().Zoom = 0.1f;
    Settings().SnapToGrid = kFalse;
    ViewWndMouseDownHandler(MouseButton::Left, 0, {100, 100});
    ViewWndMouseDownHandler(MouseButton::Left, 0, {104, 104});
    EXPECT_EQ(Lines(), 0) << "4 pixels on both axes is too close";
    ViewWndMouseDownHandler(MouseButton::Left, 0, {100, 105});
    EXPECT_EQ(Lines(), 1) << "5 pixels on one axis alone is a line";
    // These 44 clicks follow two points, and the run stops at 40 points, which is 39 lines. Point
    // k lies at pixel 100 + 5*(k-1), so after Backspace the rubber line starts at point 39, pixel
    // 290, which is 2900 mils.
    for (int32_t i = 2; i <= 45; ++i) ViewWndMouseDownHandler(MouseButton::Left, 0, {100 + 5 * i, 100});
    EXPECT_EQ(Lines(), 39);
    EXPECT_EQ(Gesture().LinePointCount, 40);
    Key(KeyCode::Backspace);
    EXPECT_EQ(Lines(), 38);
    EXPECT_EQ(GetLinePoint(), (Point{(100 + 5 * 38) * 10, 1000})) << "the rubber line starts at the 39th point";
    // Esc removes every line of the run, not only the rubber line.
    Key(KeyCode::Esc);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Lines(), 0);
    // The undo list can hold copies of line records, so it is cleared before counting them.
    ClearUndoList();
    EXPECT_EQ(LineRecordsInUse(), 0) << "beside the undo list's copies no line record is left";
    // Snapping is turned back on because Settings is shared with later tests.
    Settings().SnapToGrid = kTrue;
}

// Backspace on the first point keeps the gesture going. Delete steps back like Backspace, leaving
// one line and the point at 2000,1000.
TEST_F(LineTool, BackspaceAtTheFirstPointDoesNothingAndEscLeavesTheView) {
    const size_t before = WindowPixels();
    ClickMils(1000, 1000);
    Key(KeyCode::Backspace);
    EXPECT_EQ(Gesture().GestureState, GestureValue::LineDrawing);
    ClickMils(2000, 1000);
    ClickMils(2000, 2000);
    Key(KeyCode::Delete);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<int32_t>>{{1000, 1000, 2000, 1000}}));
    EXPECT_EQ(GetLinePoint(), (Point{2000, 1000}));
    // Moving the mouse draws the rubber line, which changes the window's pixels. Esc must then
    // restore them exactly.
    ViewWndMouseMovingHandler(0, 0, W(3000, 3000));
    EXPECT_NE(WindowPixels(), before);
    Key(KeyCode::Esc);
    EXPECT_EQ(WindowPixels(), before);
    EXPECT_EQ(Lines(), 0);
}

// The line runs from the pin at 1000,1000 to the middle of the wire between the corners at
// 2000,500 and 2000,1500. The wire keeps its two corners, and the pin entry is unchanged.
TEST_F(LineTool, LinesEndingOnAPinOrAWireJoinNothing) {
    PinRecord p;
    p.X = 1000;
    p.Y = 1000;
    const int32_t pin = AddPadToLayout(p);
    WireCornerRecord c;
    c.X = 2000;
    c.Y = 500;
    const int32_t a = AddCornerToLayout(c);
    c.Y = 1500;
    const int32_t b = AddCornerToLayout(c);
    AddTraceToLayout(WireRecord{1, a, 0, 0, b});
    ClickMils(1000, 1000);
    ClickMils(2000, 1000);
    Key(KeyCode::Enter);
    EXPECT_EQ(CountOfKind(SchematicItemKind::Wire), 1) << "the wire is not split";
    EXPECT_EQ(CountOfKind(SchematicItemKind::WireCorner), 2);
    EXPECT_EQ(EntryAt(pin).Kind, SchematicItemKind::Pin);
    EXPECT_EQ(Lines(), 1);
}

// The shared finish procedures of both runs reach this program only through the roles.
class RunRoles : public WiremillToolTest {
   protected:
    struct Calls {
        std::vector<std::string> names;
    };
    // The record lives in a function-level static, so the role lambdas, which capture nothing, can
    // still append to it.
    static Calls& Seen() {
        static Calls calls;
        return calls;
    }
    // Each role first notes its name and then calls the program's own procedure, so behaviour is
    // unchanged while the calls are observed.
    void SetUp() override {
        WiremillToolTest::SetUp();
        Seen() = {};
        ProgramRoles roles = Roles();
        roles.EndTraceDrawing = [] {
            Seen().names.push_back("EndTraceDrawing");
            EndTraceDrawing();
        };
        roles.ConnectDrawnTraceNodes = [] {
            Seen().names.push_back("ConnectDrawnTraceNodes");
            ConnectDrawnTraceNodes();
        };
        // Only deletes of line kind are noted, so other deletions made while ending a run do not
        // disturb the expected order.
        roles.DeleteItem = [](int16_t kind, int32_t record) {
            if (kind == SchematicItemKind::Line) Seen().names.push_back("DeleteItem line");
            DeleteItem(kind, record);
        };
        roles.DeleteLine = [](int32_t entry) {
            Seen().names.push_back("DeleteLine");
            DeleteLine(entry);
        };
        SetProgramRoles(roles);
    }
    static void Click(int32_t x, int32_t y) {
        ViewWndMouseDownHandler(MouseButton::Left, 0, W(x, y));
        ViewWndMouseUpHandler(MouseButton::Left, 0, W(x, y));
    }
};

TEST_F(RunRoles, AWireRunAndALineRunEndThroughTheRoles) {
    Editor().CurrentTool = SchematicTool::Wire;
    Click(1000, 1000);
    Click(2000, 1000);
    Click(2000, 2000);
    ViewWndKeyPressHandler(KeyCode::Enter);
    // Ending a wire run must go through EndTraceDrawing and then ConnectDrawnTraceNodes, in that
    // order. After the merge, the three clicks leave three corners.
    EXPECT_EQ(Seen().names, (std::vector<std::string>{"EndTraceDrawing", "ConnectDrawnTraceNodes"}));
    EXPECT_EQ(CountOfKind(SchematicItemKind::WireCorner), 3) << "the run's shared corners merged";
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);

    Seen() = {};
    Editor().CurrentTool = SchematicTool::Line;
    Click(1000, 3000);
    Click(2000, 3000);
    Click(3000, 3000);
    // Backspace removes the last segment through DeleteLine. Enter then drops the rubber line
    // through DeleteItem, leaving the single line from 1000,3000 to 2000,3000.
    ViewWndKeyPressHandler(KeyCode::Backspace);
    ViewWndKeyPressHandler(KeyCode::Enter);
    EXPECT_EQ(Seen().names, (std::vector<std::string>{"DeleteLine", "DeleteItem line"}));
    EXPECT_EQ(CountOfKind(SchematicItemKind::Line), 1);
    // Once the undo copies are gone, only the remaining line's record should still be in use.
    ClearUndoList();  // frees the stepped-back line's copy
    int32_t records = 0;
    for (int32_t r = 1; r <= LineRecordCapacity(); ++r) records += IsLineRecordInUse(r) ? 1 : 0;
    EXPECT_EQ(records, 1) << "the rubber line went with the run";
}

}  // namespace
}  // namespace wiremill
