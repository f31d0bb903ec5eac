// The placing tools driven through the dispatchers with plain events: what snaps, what is added on the
// release, the corner and edge-marker rules, "r" and "l", Esc, and a component placed from its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_roles.h"
#include "components/component_files.h"
#include "components/pad_library.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/tool_place.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "view_fixture.h"

namespace {

// These globals back the toolbar roles installed in SetUp. Each SetUp resets them, and the tests
// change them between clicks to steer the tools.
int32_t g_padChoice = 0;
int16_t g_rotation = 1;
int16_t g_layer = Layer::TopCopper;
std::string g_componentFile;

class PlaceToolTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        SetZoom(0.5f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        RescaleLayout();
        BuildPadLibrary();
        InitComponentLists();
        InitViewEventHandlers();
        RemoveAllToolHandlers();
        InstallPlaceToolHandlers();
        Settings().SnapToGrid = kTrue;
        Settings().SnapSpacing = 50;
        g_padChoice = 16;  // round 56-mil pad
        g_rotation = 1;
        g_layer = Layer::TopCopper;
        g_componentFile = "";
        // The roles are copied and only the toolbar and component file callbacks are replaced.
        // TearDown restores the test roles with InstallTestProgramRoles.
        ProgramRoles roles = Roles();
        roles.GetSelectedPadChoice = [] { return g_padChoice; };
        roles.GetToolbarRotation = [] { return g_rotation; };
        roles.SetToolbarRotation = [](int16_t r) { g_rotation = r; };
        roles.SetToolbarLayer = [](int16_t l) { g_layer = l; };
        roles.GetToolbarTextChoices = [](std::string* text, int32_t* height, int16_t* style) {
            *text = "T1";
            *height = 60;
            *style = 1;
        };
        roles.GetToolbarArcChoices = [](int16_t* type, int32_t* radius, int32_t* width) {
            *type = 1;
            *radius = 100;
            *width = 10;
        };
        roles.GetChosenComponentFile = [] { return g_componentFile; };
        roles.GetToolbarLayer = [] { return g_layer; };
        SetProgramRoles(roles);
        // Records each message box the tools raise, so the refusal texts and icons can be checked.
        boxes_ = std::make_unique<MessageBoxRecorder>();
    }
    // Stops the auto-scroll timer and frees the background and temporary component list left by a
    // drag before removing the handlers and roles.
    void TearDown() override {
        SetAutoScrollTimerEnabled(kFalse);
        FreeViewBackground();
        ClearTempComponentList();
        RemoveAllToolHandlers();
        InstallTestProgramRoles();
        ReleaseTestView();
    }

    // Window pixels of a point in mils at zoom 0.5 with no scroll.
    static Point W(int32_t x, int32_t y) { return {x / 2, y / 2}; }
    // The current tool is set before the press, because the press handler acts on whichever tool
    // is current.
    static void Press(int16_t tool, Point p) {
        Editor().CurrentTool = tool;
        ViewWndMouseDownHandler(MouseButton::Left, 0, p);
    }
    static void Drag(Point p) { ViewWndMouseMovingHandler(MouseButton::Left, 0, p); }
    static void Release(Point p) { ViewWndMouseUpHandler(MouseButton::Left, 0, p); }
    // Click sends a move to the release point before the release, so tools that track the drag see
    // the final position.
    static void Click(int16_t tool, Point press, Point release) {
        Press(tool, press);
        Drag(release);
        Release(release);
    }
    // Items added by a tool are expected in the highest used entry, so comparing it before and
    // after shows whether anything was added.
    static int32_t LastEntry() { return LayoutHighestUsed(); }

    std::unique_ptr<MessageBoxRecorder> boxes_;
};

// The press at pixel (101,101) and release at (103,99) put the pad at mils (206,198), and the
// 50-mil grid snaps that to (200,200).
TEST_F(PlaceToolTest, PadsSnapWhileCornersFollowThePointerAndSplitTheTrace) {
    const int32_t before = LastEntry();
    Click(ToolType::Pad, {101, 101}, {103, 99});
    ASSERT_EQ(LastEntry(), before + 1);
    EXPECT_EQ(LayoutEntryAt(LastEntry()).Kind, ItemKind::Pad);
    EXPECT_EQ(GetItemAPos(LastEntry()), (Point{200, 200}));
    EXPECT_EQ(PadRecordAt(LayoutEntryAt(LastEntry()).RecordIndex).Size1, 56);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);

    // A corner where no trace passes is not added.
    const std::string board = DumpLayout();
    // Pixel (250,50) lies on no trace, so the layout dump must be identical afterwards.
    Click(ToolType::Corner, W(500, 100), W(500, 100));
    EXPECT_EQ(DumpLayout(), board);

    const int32_t a = PlaceCorner(300, 380, Layer::TopCopper);
    const int32_t b = PlaceCorner(580, 380, Layer::TopCopper);
    PlaceTrace(a, b, Layer::TopCopper, 10);
    // W(452,380) maps back to exactly (452,380) mils. The corner stays there although the grid
    // would snap it to (450,400). It splits the trace, becomes the selection and switches the tool
    // back to Select.
    Click(ToolType::Corner, W(452, 380), W(452, 380));
    int32_t corner = 0;
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e)
        if (LayoutEntryAt(e).Kind == ItemKind::Corner && e != a && e != b) corner = e;
    ASSERT_EQ(LayoutEntryAt(corner).Kind, ItemKind::Corner);
    EXPECT_EQ(GetItemAPos(corner), (Point{452, 380})) << "corners are not snapped";
    EXPECT_EQ(TracesAtNode(corner).size(), 2u) << "the trace was split at the corner";
    EXPECT_EQ(LayoutEntryAt(corner).Selected, kTrue);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
}

// A marker dropped inside the outline at (300,200) is discarded. One dropped at (302,0) lies on
// the top edge, joins the chain (Next is nonzero) and keeps x = 302 instead of the grid's 300.
TEST_F(PlaceToolTest, EdgeMarkerJoinsTheOutlineOnlyWhenDroppedOnIt) {
    PlaceOutline({{0, 0}, {600, 0}, {600, 400}, {0, 400}});
    const std::string board = DumpLayout();
    Click(ToolType::EdgeMarker, W(300, 200), W(300, 200));
    EXPECT_EQ(DumpLayout(), board) << "a marker off the outline is dropped";
    Click(ToolType::EdgeMarker, W(302, 0), W(302, 0));
    const int32_t marker = LastEntry();
    ASSERT_EQ(LayoutEntryAt(marker).Kind, ItemKind::BoardEdge);
    EXPECT_NE(BoardEdgeRecordAt(LayoutEntryAt(marker).RecordIndex).Next, 0);
    EXPECT_EQ(BoardEdgeRecordAt(LayoutEntryAt(marker).RecordIndex).X, 302);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
}

// Snap is off, so pixels map straight to mils. (50,50)-(52,80) is (100,100)-(104,160), only 4 mils
// wide. (50,50)-(40,30) is dragged up and left and is stored ordered as (80,60)-(100,100).
TEST_F(PlaceToolTest, RectangleUnderFiveMilsAddsNothing) {
    const int32_t before = LastEntry();
    Settings().SnapToGrid = kFalse;
    Click(ToolType::Rectangle, {50, 50}, {52, 80});  // 4 mils wide
    EXPECT_EQ(LastEntry(), before);
    Click(ToolType::Rectangle, {50, 50}, {40, 30});
    ASSERT_EQ(LastEntry(), before + 1);
    const RectRecord& r = RectRecordAt(LayoutEntryAt(LastEntry()).RecordIndex);
    EXPECT_EQ((Rect{r.X1, r.Y1, r.X2, r.Y2}), (Rect{80, 60, 100, 100}));
}

// Each row presses without releasing, so the key acts on the item still being dragged in
// PlaceDragging. The release then adds it, and its orientation and layer are read back. Per the
// row names, 'r' or 'R' turns SMT pads and texts but not round pads or vias, and 'l' or 'L' moves
// texts and top arcs but not silkscreen arcs.
TEST_F(PlaceToolTest, RotateAndLayerKeys) {
    struct Case {
        const char* name;
        int16_t tool;
        int32_t pad;
        int16_t layer;
        int16_t key;
        int16_t expectedOrientation;
        int16_t expectedLayer;
    };
    for (const Case& c : std::vector<Case>{{"r turns an SMT pad", ToolType::Pad, 70, 10, 'r', 2, 10},
                                           {"r leaves a round pad", ToolType::Pad, 16, 10, 'r', 1, 100},
                                           {"r leaves a via", ToolType::Pad, 5, 10, 'R', 1, 100},
                                           {"r turns a text", ToolType::Text, 0, 10, 'r', 2, 10},
                                           {"l moves a text on the silkscreen to top", ToolType::Text, 0, 2, 'l', 1, 10},
                                           {"l moves a top text to bottom", ToolType::Text, 0, 10, 'L', 1, 20},
                                           {"l leaves an arc on the silkscreen", ToolType::Arc, 0, 2, 'l', 1, 2},
                                           {"l moves a top arc to bottom", ToolType::Arc, 0, 10, 'l', 1, 20}}) {
        SCOPED_TRACE(c.name);
        g_padChoice = c.pad;
        g_layer = c.layer;
        g_rotation = 1;
        Press(c.tool, {100, 100});
        ASSERT_EQ(Gesture().GestureState, GestureValue::PlaceDragging);
        ViewWndKeyPressHandler(c.key);
        const int32_t record = Gesture().TempRecord;
        Release({100, 100});
        const LayoutEntry& e = LayoutEntryAt(LastEntry());
        if (c.tool == ToolType::Pad) {
            EXPECT_EQ(PadRecordAt(e.RecordIndex).Orientation, c.expectedOrientation);
            EXPECT_EQ(PadRecordAt(e.RecordIndex).Layer, c.expectedLayer);
        } else if (c.tool == ToolType::Text) {
            EXPECT_EQ(TextRecordAt(e.RecordIndex).Orientation, c.expectedOrientation);
            EXPECT_EQ(TextRecordAt(e.RecordIndex).Layer, c.expectedLayer);
        } else {
            EXPECT_EQ(ArcRecordAt(e.RecordIndex).Layer, c.expectedLayer);
        }
        (void)record;
    }
    // Idle: "r" steps the bar's rotation for texts, "l" switches the bar's layer.
    Editor().CurrentTool = ToolType::Text;
    g_rotation = 4;
    ViewWndKeyPressHandler('r');
    EXPECT_EQ(g_rotation, 1);
    g_layer = Layer::TopCopper;
    ViewWndKeyPressHandler('l');
    EXPECT_EQ(g_layer, Layer::BottomCopper);
    LayerDisplay().Bottom = kFalse;
    ViewWndKeyPressHandler('l');
    EXPECT_EQ(g_layer, Layer::BottomCopper) << "only while both copper layers are shown";
}

// The dump is taken after the press, so it already reflects what the press itself changed. Esc
// during the drag must restore that state, keep the undo step from the earlier AddTestPad, leave
// no selection and free the temporary record. The release that follows must add nothing.
TEST_F(PlaceToolTest, EscLeavesTheBoardAsAfterThePress) {
    const int32_t pad = AddTestPad(500, 500);
    AddEntryToSelection(pad);
    ClearUndoList();
    AddTestPad(700, 500);  // one undo step the press does not clear
    const int32_t steps = TheUndoList().NextSlot;
    const int32_t records = CountRecordsInUse();
    Press(ToolType::Pad, {100, 100});
    const std::string board = DumpLayout();
    Drag({120, 110});
    ViewWndKeyPressHandler(KeyCode::Esc);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(DumpLayout(), board);
    EXPECT_EQ(TheUndoList().NextSlot, steps);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_EQ(CountRecordsInUse(), records);
    Release({120, 110});
    EXPECT_EQ(DumpLayout(), board);
}

// A pad with no pad choice, a corner with no layer chosen and a component with an empty file name
// each raise one box and leave the gesture Idle.
TEST_F(PlaceToolTest, RefusalsLeaveNothingBehind) {
    g_padChoice = 0;
    Click(ToolType::Pad, {100, 100}, {100, 100});
    g_layer = Layer::NoneChosen;
    Click(ToolType::Corner, {100, 100}, {100, 100});
    Click(ToolType::Component, {100, 100}, {100, 100});
    ASSERT_EQ(boxes_->Calls().size(), 3u);
    EXPECT_EQ(boxes_->Calls()[0].text,
              "Before placing a pad, a pad type must be selected\r\nfrom the listbox on the top toolbar.");
    EXPECT_EQ(boxes_->Calls()[1].text, "Before clicking on the board, select a layer from the top toolbar.");
    EXPECT_EQ(boxes_->Calls()[1].icon, platform::Icon::Warning);
    EXPECT_EQ(boxes_->Calls()[2].text,
              "Before placing a component, a name must be selected\r\nfrom the listbox on the top toolbar.");
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

// Two pads grouped as J1 are written to a component file, and the board is then cleared. The
// release at W(402,202), or mils (402,202), snaps to (400,200). Pin 1 lands there on the trace's
// free corner, which merges into the pad. A single Undo must bring back the board as dumped before
// the press.
TEST_F(PlaceToolTest, ComponentPlacementMergesAndOneUndoRestoresTheBoard) {
    TempFolder folder;
    const int32_t p1 = AddTestPad(0, 0);
    const int32_t p2 = AddTestPad(100, 0);
    PadRecordAt(LayoutEntryAt(p1).RecordIndex).Pin = 1;
    const int32_t group = AddTestGroup({p1, p2}, GroupKind::Component, "J1");
    SelectEntryTree(group);
    g_componentFile = folder.File("pair.p");
    ASSERT_EQ(WriteSelectionToComponentFile(g_componentFile), 0);
    ClearLayout();
    ClearSelection();

    // A trace whose free end lies where the component's pin 1 lands.
    const int32_t end = PlaceCorner(400, 200, Layer::TopCopper);
    PlaceTrace(end, PlaceCorner(400, 300, Layer::TopCopper), Layer::TopCopper, 10);
    ClearUndoList();
    const std::string board = DumpLayout();

    Press(ToolType::Component, W(410, 190));
    EXPECT_EQ(Gesture().GestureState, GestureValue::PlaceDragging);
    Drag(W(420, 210));
    Release(W(402, 202));
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_EQ(TempComponentCount(), 0);
    EXPECT_EQ(Selection().LiveCount, 0);
    EXPECT_FALSE(IsLayoutEntryInUse(end)) << "the trace's corner merged into the pad";
    int32_t pin1 = 0;
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e)
        if (LayoutEntryAt(e).Kind == ItemKind::Pad && PadRecordAt(LayoutEntryAt(e).RecordIndex).Pin == 1) pin1 = e;
    ASSERT_NE(pin1, 0);
    EXPECT_EQ(GetItemAPos(pin1), (Point{400, 200}));
    EXPECT_EQ(TracesAtNode(pin1).size(), 1u);

    Undo();
    EXPECT_EQ(DumpLayout(), board);
}

}  // namespace
