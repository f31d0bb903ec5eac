// The wire and disconnect tools with their handlers on the shared view: corners and wires of a run
// before and after finishing, the 5-pixel step, the 40-point limit, Backspace, Esc (a disconnected
// wire restored, the view's pixels as before), a run ending on a wire's middle; and the main road:
// two components placed from a library fixture, a wire with one bend from a pin of one to a pin of
// the other, Enter, save, and the layout program's netlist reader finds one net holding both pins;
// undo right after the run gives back the file of before it.
#include <gtest/gtest.h>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/view_transform.h"
#include "netlist_export/netlist_reading.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_editor/tool_place_component.h"
#include "schematic_editor/tool_wire.h"
#include "schematic_editor/view_dispatch.h"
#include "tests/support/file_bytes.h"
#include "tool_fixture.h"

namespace wiremill {
namespace {

// Fixture that chooses the wire tool before each test and drives the view's handlers the way a
// user would, through presses, releases and key codes.
class WireTool : public WiremillToolTest {
   protected:
    void SetUp() override {
        WiremillToolTest::SetUp();
        Editor().CurrentTool = SchematicTool::Wire;
    }
    // A press and a release at the same window point, with no move in between.
    static void Click(Point window) {
        ViewWndMouseDownHandler(MouseButton::Left, 0, window);
        ViewWndMouseUpHandler(MouseButton::Left, 0, window);
    }
    static void ClickMils(int32_t x, int32_t y) { Click(W(x, y)); }
    static void Key(int16_t code) { ViewWndKeyPressHandler(code); }
    // These count every entry of the given kind in the layout table, so they include the corners
    // and wires of a run that is not yet finished.
    static int32_t Corners() { return CountOfKind(SchematicItemKind::WireCorner); }
    static int32_t Wires() { return CountOfKind(SchematicItemKind::Wire); }
    // Adds a free corner straight to the layout, without any tool. It returns the index
    // AddCornerToLayout gives, which the tests then use as a wire's end.
    static int32_t AddCornerAt(int32_t x, int32_t y) {
        WireCornerRecord c;
        c.X = x;
        c.Y = y;
        return AddCornerToLayout(c);
    }
};

// Four clicks give four points and three segments. While the run is open, each segment holds its
// own two corners, so there are 3 × 2 = 6. Enter joins the corners at the two inner points,
// leaving 6 − 2 = 4 with the segments unchanged. A single Undo then clears both wires and corners,
// which shows the whole run is one undo step.
TEST_F(WireTool, ARunHoldsTwoCornersASegmentUntilFinishedAndUndoesAsOneStep) {
    ClickMils(1000, 1000);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    ClickMils(2000, 1000);
    ClickMils(2000, 2000);
    ClickMils(3000, 2000);
    EXPECT_EQ(Corners(), 6);
    EXPECT_EQ(Wires(), 3);
    Key(KeyCode::Enter);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(Corners(), 4);
    EXPECT_EQ(Wires(), 3);
    Undo();
    EXPECT_EQ(Corners(), 0);
    EXPECT_EQ(Wires(), 0);
}

// Snap is off so the clicks stay at the pixels given and only the 5-pixel step decides whether a
// point is taken.
TEST_F(WireTool, FivePixelStepAtZoomOneTenthAndTheFortyPointLimit) {
    View().Zoom = 0.1f;
    Settings().SnapToGrid = kFalse;
    Click({100, 100});
    Click({104, 104});
    EXPECT_EQ(Wires(), 0) << "4 pixels on both axes is too close";
    Click({105, 100});
    EXPECT_EQ(Wires(), 1) << "5 pixels on one axis alone is a segment";
    // Points i = 2..45 each sit 5 pixels right of the one before, with y alternating 110/100. With
    // (100,100) and (105,100) that is 46 points tried. Only 40 are kept, giving 39 segments;
    // clicks past the limit add nothing.
    for (int32_t i = 2; i <= 45; ++i) Click({100 + 5 * i, 100 + 10 * (i % 2)});
    EXPECT_EQ(Wires(), 39);
    EXPECT_EQ(Gesture().TracePointCount, 40);
    // Backspace drops the last point: 39 − 1 = 38 segments. The run is still open, so the corners
    // are unjoined at 38 × 2 = 76.
    Key(KeyCode::Backspace);
    EXPECT_EQ(Wires(), 38);
    EXPECT_EQ(Corners(), 76);
    Key(' ');
    // Turns snap back on after this test turned it off above.
    Settings().SnapToGrid = kTrue;
}

TEST_F(WireTool, BackspaceStepsBackAndDoesNothingAtTheFirstPoint) {
    ClickMils(1000, 1000);
    // With one point only there is nothing to step back over, and the run stays open.
    Key(KeyCode::Backspace);
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    ClickMils(2000, 1000);
    ClickMils(2000, 2000);
    ClickMils(3000, 2000);
    // Delete steps back like Backspace: three segments become two, and the current point returns
    // to the third click.
    Key(KeyCode::Delete);
    EXPECT_EQ(Wires(), 2);
    EXPECT_EQ(Corners(), 4);
    EXPECT_EQ(GetTracePoint(), (Point{2000, 2000}));
    Key(KeyCode::Enter);
    // Two segments share one inner point once finished: 4 − 1 = 3.
    EXPECT_EQ(Corners(), 3);
}

// A wire from a to b is added directly at y = 3000, and the window's pixels are recorded. A click
// and a move draw the run in progress; Esc must bring the pixels back exactly and leave the
// earlier wire alone.
TEST_F(WireTool, EscapeLeavesTheViewAsBeforeAndRestoresADisconnectedWire) {
    const int32_t a = AddCornerAt(1000, 3000);
    const int32_t b = AddCornerAt(3000, 3000);
    AddTraceToLayout(WireRecord{1, a, 0, 0, b});
    const size_t before = WindowPixels();
    ClickMils(1000, 1000);
    ViewWndMouseMovingHandler(0, 0, W(2000, 2000));
    EXPECT_NE(WindowPixels(), before);
    Key(KeyCode::Esc);
    EXPECT_EQ(WindowPixels(), before);
    EXPECT_EQ(Wires(), 1);

    // Disconnect near end B: the run starts at end A; Esc puts the wire back and the tool returns.
    Editor().CurrentTool = SchematicTool::Disconnect;
    // A press at 2800 lies nearer end B of the 1000..3000 wire. The wire is removed, the run
    // continues from A, and the tool bar records a switch to the wire tool.
    ViewWndMouseDownHandler(MouseButton::Left, 0, W(2800, 3000));
    EXPECT_EQ(Wires(), 0);
    EXPECT_EQ(GetTracePoint(), (Point{1000, 3000}));
    EXPECT_EQ(TestToolBar().ToolsChosen, std::vector<int16_t>{SchematicTool::Wire});
    Key(KeyCode::Esc);
    EXPECT_EQ(Wires(), 1);
    EXPECT_EQ(Corners(), 2);
    EXPECT_EQ(TestToolBar().ToolsChosen.back(), SchematicTool::Disconnect);
    // Scans the table from index 1 up to LayoutHighestUsed for the first wire entry, giving 0 if
    // none is found.
    const int32_t wire = [] {
        for (int32_t s = 1; s <= LayoutHighestUsed(); ++s)
            if (EntryAt(s).Kind == SchematicItemKind::Wire) return s;
        return 0;
    }();
    // Both ends must be the original corner indices a and b, and with Corners() at 2 no extra
    // copies were made.
    EXPECT_EQ(TraceRecordAt(EntryAt(wire).RecordIndex).EndA, a);
    EXPECT_EQ(TraceRecordAt(EntryAt(wire).RecordIndex).EndB, b);
}

// The existing wire runs vertically from (3000,1000) to (3000,3000), and the run ends on its
// middle at (3000,2000). The vertical wire splits into two halves, which with the new segment
// makes 3 wires. The 4 corners are the two old ends, the meeting point and the run's start.
TEST_F(WireTool, ARunEndingOnAWiresMiddleSplitsIt) {
    const int32_t a = AddCornerAt(3000, 1000);
    const int32_t b = AddCornerAt(3000, 3000);
    AddTraceToLayout(WireRecord{1, a, 0, 0, b});
    ClickMils(1000, 2000);
    ClickMils(3000, 2000);
    Key(KeyCode::Enter);
    EXPECT_EQ(Wires(), 3);
    EXPECT_EQ(Corners(), 4);
}

// Adds placing components from files and saving into the library_ fixture's folder.
class MainRoad : public WireTool {
   protected:
    // Chooses the file in the test tool bar and clicks with the place tool. It then switches back
    // to the wire tool so that later clicks route.
    void Place(const std::string& file, int32_t x, int32_t y) {
        TestToolBar().ChosenFile = file;
        Editor().CurrentTool = SchematicTool::PlaceComponent;
        ViewWndMouseDownHandler(MouseButton::Left, 0, W(x, y));
        ViewWndMouseUpHandler(MouseButton::Left, 0, W(x, y));
        Editor().CurrentTool = SchematicTool::Wire;
    }
    // Expects each save to succeed and returns its path so the file can be read back.
    std::string Save(const std::string& name) {
        const std::string path = library_.File(name);
        EXPECT_EQ(SaveSchematicFile(path), FileError::Ok);
        return path;
    }
    static void DrawTheWire() {
        ClickMils(1000, 1200);  // R1 pin 2
        ClickMils(4000, 1200);  // the bend
        ClickMils(4000, 2000);  // C1 pin 1
        Key(KeyCode::Enter);
    }
};

TEST_F(MainRoad, AWireFromPinToPinPutsBothPinsOnOneNet) {
    SetFixedSaveSeed(77);
    const std::string r = WriteComponentFile("R", "R1", 2);
    const std::string c = WriteComponentFile("C", "C1", 2);
    Place(r, 1000, 1000);
    Place(c, 4000, 2000);
    // Each two-pin component has pin 1 at the click point and pin 2 200 below it. R1's pin 2 is at
    // (1000,1200) and C1's pin 1 at (4000,2000), the wire's two ends.
    EXPECT_EQ(PinPositions(), (std::vector<Point>{{1000, 1000}, {1000, 1200}, {4000, 2000}, {4000, 2200}}));
    const std::string before = ReadFileBytes(Save("before.sch"));

    DrawTheWire();
    // Undo straight after the run must give a saved file byte for byte equal to the one saved
    // before.
    Undo();
    EXPECT_EQ(ReadFileBytes(Save("undone.sch")), before);

    DrawTheWire();
    EXPECT_EQ(Wires(), 2);
    // Two segments meet at the bend. Their outer ends are attached to the pins, leaving a single
    // corner.
    EXPECT_EQ(Corners(), 1) << "the bend; the ends joined the pins";
    int32_t errors = 0;
    int32_t warnings = 0;
    ASSERT_EQ(ReadNetListFromSchematicFile(Save("wired.sch"), &errors, &warnings), FileError::Ok);
    int32_t netsWithTwoPins = 0;
    std::string pins;
    for (int32_t n = 1; n <= LinkedNetCount(); ++n) {
        std::vector<std::string> names;
        // Follows each net's chain of connections until the 0 link, naming each one as part ID, a
        // dash and the pin number.
        for (int32_t k = LinkedNetAt(n).FirstConnection; k != 0; k = LinkedConnectionAt(k).NextConnection)
            names.push_back(LinkedPartAt(LinkedConnectionAt(k).Part).PartID + "-" +
                            std::to_string(LinkedConnectionAt(k).PinNumber));
        if (names.size() == 2) {
            ++netsWithTwoPins;
            pins = names[0] + " " + names[1];
        }
    }
    EXPECT_EQ(netsWithTwoPins, 1);
    // Either order of the two connections within the net is accepted.
    EXPECT_TRUE(pins == "R1-2 C1-1" || pins == "C1-1 R1-2") << pins;
    SetFixedSaveSeed(0);
}

// Starting on a pin names it, the bend clears the line, the end pin is named, and Enter clears it.
// Disconnecting at (4000,1900), 100 below C1's pin 1, names that pin. It continues the run from
// the other end of that segment, the bend at (4000,1200); Esc clears the line and puts the wire
// back.
TEST_F(MainRoad, TheInfoLineNamesThePinARunConnectsToOrIsTakenFrom) {
    const std::string r = WriteComponentFile("R", "R1", 2);
    const std::string c = WriteComponentFile("C", "C1", 2);
    Place(r, 1000, 1000);
    Place(c, 4000, 2000);
    ClickMils(1000, 1200);
    EXPECT_EQ(StatusBar().InfoLineText, "Connecting to pin 2 of R1");
    ClickMils(4000, 1200);
    EXPECT_EQ(StatusBar().InfoLineText, "");
    ClickMils(4000, 2000);
    EXPECT_EQ(StatusBar().InfoLineText, "Connecting to pin 1 of C1");
    Key(KeyCode::Enter);
    EXPECT_EQ(StatusBar().InfoLineText, "");

    Editor().CurrentTool = SchematicTool::Disconnect;
    ViewWndMouseDownHandler(MouseButton::Left, 0, W(4000, 1900));
    EXPECT_EQ(StatusBar().InfoLineText, "Disconnecting from pin 1 of C1");
    EXPECT_EQ(GetTracePoint(), (Point{4000, 1200}));
    Key(KeyCode::Esc);
    EXPECT_EQ(StatusBar().InfoLineText, "");
    EXPECT_EQ(Wires(), 2);
}

}  // namespace
}  // namespace wiremill
