// Placing a component from a small library fixture with the component tool's handlers on the shared
// view: the snapped drop that leaves nothing selected and is one undo step, Esc leaving the view's
// pixels and the sheet as they were, "r" idle and while dragging, the missing-name and missing-file
// boxes; the seven orientation codes through the program roles and the shared release; and the
// shortcut keys in either case.
#include <gtest/gtest.h>

#include "components/component_files.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/tool_place.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/tool_place_component.h"
#include "schematic_editor/view_dispatch.h"
#include "tool_fixture.h"

namespace wiremill {
namespace {

class PlaceComponentTool : public WiremillToolTest {
   protected:
    void SetUp() override {
        WiremillToolTest::SetUp();
        TestToolBar().ChosenFile = WriteComponentFile("7400", "U1", 2);
    }
    static void Press(Point p, int16_t tool = SchematicTool::PlaceComponent) {
        Editor().CurrentTool = tool;
        ViewWndMouseDownHandler(MouseButton::Left, 0, p);
    }
    static void Drag(Point p) { ViewWndMouseMovingHandler(MouseButton::Left, 0, p); }
    static void Release(Point p) { ViewWndMouseUpHandler(MouseButton::Left, 0, p); }
    static void Key(int16_t code, int16_t tool = SchematicTool::PlaceComponent) {
        Editor().CurrentTool = tool;
        ViewWndKeyPressHandler(code);
    }
};

TEST_F(PlaceComponentTool, DropsSnappedWithNothingSelectedAsOneUndoStep) {
    Press(W(600, 600));
    EXPECT_EQ(Gesture().GestureState, GestureValue::PlaceDragging);
    EXPECT_EQ(LayoutHighestUsed(), 0) << "nothing enters the sheet before the release";
    Drag(W(1210, 1190));
    Release(W(1212, 1190));
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(PinPositions(), (std::vector<Point>{{1200, 1200}, {1200, 1400}}));
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_EQ(TempComponentCount(), 0);
    Undo();
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) EXPECT_EQ(EntryAt(slot).Kind, 0);
}

TEST_F(PlaceComponentTool, EscapeLeavesTheViewAndTheSheetAsTheyWere) {
    const size_t before = WindowPixels();
    Press(W(600, 600));
    Drag(W(900, 800));
    EXPECT_NE(WindowPixels(), before);
    Key(KeyCode::Esc);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(WindowPixels(), before);
    EXPECT_EQ(TempComponentCount(), 0);
    EXPECT_EQ(LayoutHighestUsed(), 0);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// The shared press turns the component by the component bar's orientation (not the rotation the text
// and arc bars give).
TEST_F(PlaceComponentTool, ThePressTurnsByTheComponentBarsOrientation) {
    TestToolBar().ComponentOrientation = 2;
    TestToolBar().Orientation = 4;
    Press(W(1000, 1000));
    Release(W(1000, 1000));
    EXPECT_EQ(PinPositions(), (std::vector<Point>{{1000, 1000}, {1200, 1000}}));
}

TEST_F(PlaceComponentTool, RKeyTurnsTheBodyWhileDraggingAndMeansNothingToTheSymbolTool) {
    Key('r', SchematicTool::PlaceSymbol);
    EXPECT_EQ(TestToolBar().ToolsChosen, std::vector<int16_t>{}) << "the symbol tool gives r no meaning";

    Press(W(1000, 1000));
    Key('R');
    Release(W(1000, 1000));
    // One body quarter turn about pin 1 takes pin 2 from below it to its right.
    EXPECT_EQ(PinPositions(), (std::vector<Point>{{1000, 1000}, {1200, 1000}}));
}

TEST_F(PlaceComponentTool, WithoutANameTheToolSaysSoAndStaysIdle) {
    TestToolBar().ChosenFile.clear();
    Press(W(600, 600), SchematicTool::PlaceSymbol);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Before placing a symbol, a name must be selected\r\nfrom the listbox on the top toolbar.");
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    TestToolBar().ChosenFile = library_.File("gone.s");
    Press(W(600, 600));
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[1].text, GetFileErrorMessage(103, TestToolBar().ChosenFile));
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// Through the roles the shared release and the manager reach: pin 1 of the file lands on the snapped
// release point, pin 2 (200 mils below it in the file) and the body's left edge show the turn; body
// turns advance the pins and step their number labels back, body-and-text turns advance the group's
// labels instead, the flip mirrors positions only.
TEST_F(PlaceComponentTool, TheSevenOrientationCodesThroughTheRoles) {
    const struct {
        int16_t code;
        Point pin2;
        int32_t bodyLeft;
        int16_t pinOrientation;
        int16_t numberLabel;
        int16_t valueLabel;
    } rows[] = {
        {1, {2000, 2200}, 2000, 1, 1, 1}, {2, {2200, 2000}, 1950, 2, 4, 1}, {3, {2200, 2000}, 1950, 2, 1, 2},
        {4, {2000, 1800}, 1700, 3, 3, 1}, {5, {1800, 2000}, 1550, 4, 2, 1}, {6, {1800, 2000}, 1550, 4, 1, 4},
        {7, {2000, 2200}, 1700, 1, 1, 1}, {0, {2000, 2200}, 2000, 1, 1, 1},
    };
    const std::string path = TestToolBar().ChosenFile;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        InitSheetBank();
        ResetSheetTables();
        AddNewSheet("Sheet1");
        ASSERT_EQ(CallReadComponentFileIntoTempList(path), 0);
        CallRotateTempComponent(r.code);
        Gesture().GestureState = GestureValue::PlaceDragging;
        ::PlaceComponentMouseUpHandler(MouseButton::Left, 0, W(2010, 1990), 0);
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        EXPECT_EQ(TempComponentCount(), 0);
        ASSERT_EQ(PinPositions(), (std::vector<Point>{{2000, 2000}, r.pin2}));
        // The file's rows in order: the two pins, the body, the group.
        const PinRecord& pin = PadRecordAt(EntryAt(2).RecordIndex);
        EXPECT_EQ(pin.Orientation, r.pinOrientation);
        EXPECT_EQ(pin.Number.Orientation, r.numberLabel);
        EXPECT_EQ(RectRecordAt(EntryAt(3).RecordIndex).Left, r.bodyLeft);
        ASSERT_EQ(EntryAt(4).Kind, SchematicItemKind::Group);
        EXPECT_EQ(GroupRecordAt(EntryAt(4).RecordIndex).Label1.Orientation, r.valueLabel);
    }
}

TEST_F(PlaceComponentTool, ShortcutKeysInEitherCase) {
    const std::vector<std::pair<int16_t, int16_t>> rows = {
        {'s', 0}, {'S', 0}, {'z', 1}, {'Z', 1}, {'c', 2}, {'C', 2}, {'w', 4}, {'W', 4}, {'i', 5},
        {'I', 5}, {'d', 6}, {'D', 6}, {'a', 11}, {'A', 11}, {'r', -1}, {'p', -1}, {'t', -1}, {'n', -1}};
    for (const auto& [key, tool] : rows) {
        SCOPED_TRACE(static_cast<char>(key));
        TestToolBar().ToolsChosen.clear();
        ViewWndShortcutKeyHandler(key);
        EXPECT_EQ(TestToolBar().ToolsChosen, tool < 0 ? std::vector<int16_t>{} : std::vector<int16_t>{tool});
    }
    const float zoom = View().Zoom;
    ViewWndShortcutKeyHandler('=');
    EXPECT_GT(View().Zoom, zoom);
    const int16_t snap = Settings().SnapToGrid;
    ViewWndShortcutKeyHandler('G');
    EXPECT_NE(Settings().SnapToGrid, snap);
    Settings().SnapToGrid = snap;
}

}  // namespace
}  // namespace wiremill
