// The pin, corner, rectangle, arc and text tools on the shared view at zoom 1 (a window pixel is a
// mil): where each kind lands with snapping on (corners exactly under the pointer), a corner kept only
// inside a wire, the 4-mil rectangle, what joins and what does not, "r" while dragging and while idle,
// Esc, the empty and the overlong text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/view_dispatch.h"
#include "tool_fixture.h"

namespace wiremill {
namespace {

// Values that the choice callbacks installed in SetUp hand to the text and arc tools. A test
// changes a field before a drag to change what the next placed item records.
struct FakeTextAndArcBar {
    std::string Text = "R1";
    int32_t Height = 80;  // 0: no row of the height list chosen
    int16_t ArcType = SchematicArcType::Arc180;
};
// Function-local static, so the capture-less lambdas in SetUp can reach it without a capture.
// SetUp assigns a fresh default bar before each test, so changes made in one test do not carry
// into the next.
FakeTextAndArcBar& Bar() {
    static FakeTextAndArcBar bar;
    return bar;
}

class PlaceItems : public WiremillToolTest {
   protected:
    void SetUp() override {
        WiremillToolTest::SetUp();
        // Zoom 1 with both scrolls at 0 makes a window point equal to a mil on the sheet. Every
        // expected position in this file relies on that.
        SetZoom(1.0f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        Bar() = FakeTextAndArcBar{};
        // The fixture's roles are copied, only the two toolbar-choice callbacks are replaced, and
        // the set is installed again. All other roles stay as the fixture set them.
        ProgramRoles roles = Roles();
        // The style is always 2. TheRecordsOfTheToolBarsChoices expects it to come back as the
        // text's Weight.
        roles.GetToolbarTextChoices = [](std::string* text, int32_t* height, int16_t* style) {
            *text = Bar().Text;
            *height = Bar().Height;
            *style = 2;
        };
        // Radius 200 and width 0 are fixed. Only the arc type follows the bar.
        roles.GetToolbarArcChoices = [](int16_t* type, int32_t* radius, int32_t* width) {
            *type = Bar().ArcType;
            *radius = 200;
            *width = 0;
        };
        SetProgramRoles(roles);
    }
    // Press at a, drag to b, release at b (mils; a window pixel is a mil).
    static void Drag(int16_t tool, Point a, Point b) {
        // The tool is set before the press because the press starts the gesture of whichever tool
        // is current. There is a single move, and it goes straight to the release point.
        Editor().CurrentTool = tool;
        ViewWndMouseDownHandler(MouseButton::Left, 0, a);
        ViewWndMouseMovingHandler(MouseButton::Left, 0, b);
        ViewWndMouseUpHandler(MouseButton::Left, 0, b);
    }
    static int32_t OnlyEntryOfKind(int16_t kind) {
        // Returns 0 when no slot holds the kind. A second match fails the test and the last match
        // found is returned.
        int32_t found = 0;
        for (int32_t s = 1; s <= LayoutHighestUsed(); ++s) {
            if (EntryAt(s).Kind != kind) continue;
            EXPECT_EQ(found, 0) << "more than one entry of kind " << kind;
            found = s;
        }
        return found;
    }
    // Records of the kind in use: a dropped or placed temporary record must not stay behind.
    static int32_t TextRecordsInUse() {
        // Counts over the whole record capacity, not only the used slots. A record left allocated
        // by a cancelled or refused placement therefore still shows up.
        int32_t n = 0;
        for (int32_t r = 1; r <= TextRecordCapacity(); ++r) n += IsTextRecordInUse(r) ? 1 : 0;
        return n;
    }
    static int32_t AddWire(Point a, Point b) {
        WireCornerRecord c;
        c.X = a.x;
        c.Y = a.y;
        // The two corners go in first so their slots can be named as the trace's ends. The
        // returned value is the trace's slot, which later tests use with EntryAt.
        const int32_t ea = AddCornerToLayout(c);
        c.X = b.x;
        c.Y = b.y;
        const int32_t eb = AddCornerToLayout(c);
        return AddTraceToLayout(WireRecord{1, ea, 0, 0, eb});
    }
    static int32_t CornerAt(Point mils) {
        // An exact comparison with the A position: a corner only a mil off is not found, and the
        // result is 0.
        for (int32_t s = 1; s <= LayoutHighestUsed(); ++s)
            if (EntryAt(s).Kind == SchematicItemKind::WireCorner && GetItemAPos(s) == mils) return s;
        return 0;
    }
    // A NextSlot of 1 means no undo step has been recorded.
    static bool UndoListEmpty() { return TheUndoList().NextSlot == 1; }
    static void EmptySheet() {
        // Tables, sheet bank and one fresh sheet. Each table case calls this so it sees none of
        // the previous case's items.
        ResetSheetTables();
        InitSheetBank();
        AddNewSheet("Sheet1");
    }
    static int32_t EntriesInUse() {
        int32_t n = 0;
        // Counts every slot whose kind is not Free, whatever the kind.
        for (int32_t s = 1; s <= LayoutHighestUsed(); ++s) n += EntryAt(s).Kind != SchematicItemKind::Free ? 1 : 0;
        return n;
    }
};

TEST_F(PlaceItems, EachKindLandsOnTheGridButCornersExactlyUnderThePointer) {
    struct Case {
        const char* name;
        int16_t tool;
        int16_t kind;
        Point release;
        // For the wire corner case this is the release point itself, not a snapped one.
        Point expected;  // the item's position, centre or (rectangle) far corner
    };
    const Case cases[] = {
        {"pin", SchematicTool::Pin, SchematicItemKind::Pin, {1013, 1187}, {1000, 1200}},
        {"text", SchematicTool::Text, SchematicItemKind::Text, {1013, 1187}, {1000, 1200}},
        {"arc", SchematicTool::Arc, SchematicItemKind::Arc, {1013, 1187}, {1000, 1200}},
        {"rectangle", SchematicTool::Rectangle, SchematicItemKind::Rectangle, {1313, 1187}, {1300, 1200}},
        {"corner in a wire", SchematicTool::WireCorner, SchematicItemKind::WireCorner, {1013, 1187}, {1013, 1187}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptySheet();
        // The wire runs along y 1187 from 500 to 2000, so the release point (1013, 1187) lies on
        // it. Without a wire the corner would be dropped.
        if (c.kind == SchematicItemKind::WireCorner) AddWire({500, 1187}, {2000, 1187});
        // The same press point is used for every kind. Only the rectangle keeps it, as its snapped
        // top-left corner. The others land at the snapped release point.
        Drag(c.tool, {1011, 1009}, c.release);
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        if (c.kind == SchematicItemKind::WireCorner) {
            EXPECT_NE(CornerAt(c.expected), 0);
            continue;
        }
        const int32_t slot = OnlyEntryOfKind(c.kind);
        ASSERT_NE(slot, 0);
        const int32_t r = EntryAt(slot).RecordIndex;
        Point at;
        // Each kind keeps its position in its own record table. The pin is read through
        // GetItemAPos of its slot.
        switch (c.kind) {
            case SchematicItemKind::Pin: at = GetItemAPos(slot); break;
            case SchematicItemKind::Text: at = {TextRecordAt(r).X, TextRecordAt(r).Y}; break;
            case SchematicItemKind::Arc: at = {ArcRecordAt(r).CenterX, ArcRecordAt(r).CenterY}; break;
            default:
                // The rectangle's fixed corner comes from the press (1011, 1009) snapped to (1000,
                // 1000). Its far corner comes from the release.
                EXPECT_EQ(RectRecordAt(r).Left, 1000);
                EXPECT_EQ(RectRecordAt(r).Top, 1000);
                at = {RectRecordAt(r).Right, RectRecordAt(r).Bottom};
                break;
        }
        EXPECT_EQ(at, c.expected);
    }
}

TEST_F(PlaceItems, TheRecordsOfTheToolBarsChoices) {
    // A press and release at the same point places one text. The sheet holds no other text at this
    // point, so OnlyEntryOfKind finds it.
    Drag(SchematicTool::Text, {1000, 1000}, {1000, 1000});
    const SchematicTextRecord& t = TextRecordAt(EntryAt(OnlyEntryOfKind(SchematicItemKind::Text)).RecordIndex);
    EXPECT_EQ(t.Text, "R1");
    EXPECT_EQ(t.Height, 80);
    EXPECT_EQ(t.Weight, 2);
    EXPECT_EQ(t.Orientation, 1);
    // With height 0, the second text takes the bar's first height. The sum below shows that height
    // is 60.
    Bar().Height = 0;
    Drag(SchematicTool::Text, {1500, 1000}, {1500, 1000});
    int32_t heights = 0;
    // The two texts cannot be told apart by kind, so their heights are summed: 80 from the first
    // and 60 from the second.
    for (int32_t s = 1; s <= LayoutHighestUsed(); ++s)
        if (EntryAt(s).Kind == SchematicItemKind::Text) heights += TextRecordAt(EntryAt(s).RecordIndex).Height;
    EXPECT_EQ(heights, 80 + 60) << "no height chosen: the bar's first height";
    Drag(SchematicTool::Arc, {1000, 1000}, {1000, 1000});
    const SchematicArcRecord& a = ArcRecordAt(EntryAt(OnlyEntryOfKind(SchematicItemKind::Arc)).RecordIndex);
    EXPECT_EQ(a.Type, SchematicArcType::Arc180);
    EXPECT_EQ(a.Radius, 200);
    Drag(SchematicTool::Pin, {1000, 1000}, {1000, 1000});
    const PinRecord& p = PadRecordAt(EntryAt(OnlyEntryOfKind(SchematicItemKind::Pin)).RecordIndex);
    // The pin gets fixed defaults: number 0, name and number label offsets, a name height of 60
    // and a Shown value of -1.
    EXPECT_EQ(p.PinNumber, 0);
    EXPECT_EQ(p.Name.OffsetX, 150);
    EXPECT_EQ(p.Name.OffsetY, -25);
    EXPECT_EQ(p.Number.OffsetX, 50);
    EXPECT_EQ(p.Number.OffsetY, -75);
    EXPECT_EQ(p.Name.Height, 60);
    EXPECT_EQ(p.Number.Shown, -1);
}

TEST_F(PlaceItems, ACornerStaysOnlyInsideAWireAndThenIsSelectedForTheSelectTool) {
    // The release (1007, 1003) is not on any wire yet, so the corner must vanish and no tool
    // change is requested.
    Drag(SchematicTool::WireCorner, {1000, 1000}, {1007, 1003});
    EXPECT_EQ(CountOfKind(SchematicItemKind::WireCorner), 0) << "gone on bare paper";
    EXPECT_TRUE(TestToolBar().ToolsChosen.empty());

    // The wire runs along y 1003, so the same release now lands on it. The one wire becomes two,
    // with the new corner as their shared third corner.
    AddWire({500, 1003}, {2000, 1003});
    Drag(SchematicTool::WireCorner, {1000, 1000}, {1007, 1003});
    EXPECT_EQ(CountOfKind(SchematicItemKind::Wire), 2) << "the wire is split at the new corner";
    EXPECT_EQ(CountOfKind(SchematicItemKind::WireCorner), 3);
    const int32_t corner = CornerAt({1007, 1003});
    ASSERT_NE(corner, 0);
    // The new corner is left selected, and exactly one tool change, to Select, is requested.
    EXPECT_NE(EntryAt(corner).Selected, 0);
    EXPECT_EQ(TestToolBar().ToolsChosen, std::vector<int16_t>{SchematicTool::Select});
}

TEST_F(PlaceItems, ARectangleMustExceedFourMilsOnBothAxes) {
    // Snapping is off so the release points are taken exactly.
    Settings().SnapToGrid = kFalse;
    struct Case {
        Point release;
        int32_t rectangles;
    };
    // The press is at (100, 100). At (105, 200) the width is 5, so the rectangle is kept. At (104,
    // 200) the width is 4 and at (200, 104) the height is 4, so both are dropped. At (95, 0) the
    // width is 5 and the height 100, dragged up and left, so it is kept. At (96, 96) both sides
    // are 4, so it is dropped.
    const Case cases[] = {{{105, 200}, 1}, {{104, 200}, 0}, {{200, 104}, 0}, {{95, 0}, 1}, {{96, 96}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x << ", " << c.release.y);
        EmptySheet();
        Drag(SchematicTool::Rectangle, {100, 100}, c.release);
        EXPECT_EQ(CountOfKind(SchematicItemKind::Rectangle), c.rectangles);
        int32_t inUse = 0;
        // The record count must equal the item count: a dropped rectangle also frees its record.
        for (int32_t r = 1; r <= RectRecordCapacity(); ++r) inUse += IsRectRecordInUse(r) ? 1 : 0;
        EXPECT_EQ(inUse, c.rectangles) << "the temporary record is freed";
    }
    // Snapping is restored by hand, since later tests in this fixture expect it on.
    Settings().SnapToGrid = kTrue;
}

TEST_F(PlaceItems, APinJoinsAWireEndButTextsAndRectanglesJoinNothing) {
    // The wire runs from (1000, 1000) to (2000, 1000).
    const int32_t wire = AddWire({1000, 1000}, {2000, 1000});
    // A text at the wire's midpoint and a rectangle around that midpoint must neither split the
    // wire nor add corners. The wire and both corners stay.
    Drag(SchematicTool::Text, {1500, 1000}, {1500, 1000});
    Drag(SchematicTool::Rectangle, {1400, 900}, {1600, 1100});
    EXPECT_EQ(CountOfKind(SchematicItemKind::Wire), 1);
    EXPECT_EQ(CountOfKind(SchematicItemKind::WireCorner), 2);
    // The pin lands on the wire's left end. The corner there is absorbed, and one end of the wire
    // then refers to the pin's slot.
    Drag(SchematicTool::Pin, {1000, 1000}, {1000, 1000});
    const int32_t pin = OnlyEntryOfKind(SchematicItemKind::Pin);
    EXPECT_EQ(CountOfKind(SchematicItemKind::WireCorner), 1) << "the wire's end corner merged into the pin";
    const WireRecord& w = TraceRecordAt(EntryAt(wire).RecordIndex);
    EXPECT_TRUE(w.EndA == pin || w.EndB == pin);
}

TEST_F(PlaceItems, RTurnsADraggedTextAndTheToolBarWhileIdleOnlyTheToolBar) {
    Editor().CurrentTool = SchematicTool::Text;
    // While idle, with no gesture, the key only turns the toolbar's orientation, from 1 to 2, and
    // places nothing.
    ViewWndKeyPressHandler('r');
    EXPECT_EQ(TestToolBar().Orientation, 2);
    EXPECT_EQ(CountOfKind(SchematicItemKind::Text), 0);

    ViewWndMouseDownHandler(MouseButton::Left, 0, {1000, 1000});
    // The upper-case key counts as a turn too. These three turns, applied during the press, go
    // past 4 and wrap back to 1, as the text's orientation shows.
    ViewWndKeyPressHandler('R');
    ViewWndKeyPressHandler('r');
    ViewWndKeyPressHandler('r');
    ViewWndMouseUpHandler(MouseButton::Left, 0, {1000, 1000});
    EXPECT_EQ(TextRecordAt(EntryAt(OnlyEntryOfKind(SchematicItemKind::Text)).RecordIndex).Orientation, 1)
        << "2, 3, 4 and round to 1";
    // The toolbar ends up with the dragged text's orientation.
    EXPECT_EQ(TestToolBar().Orientation, 1);

    // "r" in the pin tool is not a turn: it goes on to the shortcut keys and changes nothing.
    Editor().CurrentTool = SchematicTool::Pin;
    // Both presses, idle and during the drag, must leave the toolbar's orientation and the placed
    // pin's orientation at 1.
    ViewWndKeyPressHandler('r');
    ViewWndMouseDownHandler(MouseButton::Left, 0, {1200, 1000});
    ViewWndKeyPressHandler('r');
    ViewWndMouseUpHandler(MouseButton::Left, 0, {1200, 1000});
    EXPECT_EQ(TestToolBar().Orientation, 1);
    EXPECT_EQ(PadRecordAt(EntryAt(OnlyEntryOfKind(SchematicItemKind::Pin)).RecordIndex).Orientation, 1);
}

TEST_F(PlaceItems, EscAddsNothingLeavesTheViewAndKeepsTheUndoListOfBefore) {
    // This first text gives the undo list a step that the Escape presses must not replace.
    Drag(SchematicTool::Text, {400, 400}, {400, 400});
    ASSERT_FALSE(UndoListEmpty());
    const int32_t entries = EntriesInUse();
    // A snapshot of the window's pixels, compared by value after each cancelled drag.
    const size_t before = WindowPixels();
    for (int16_t tool : {SchematicTool::Text, SchematicTool::Arc, SchematicTool::Pin, SchematicTool::WireCorner,
                         SchematicTool::Rectangle}) {
        SCOPED_TRACE(tool);
        Editor().CurrentTool = tool;
        ViewWndMouseDownHandler(MouseButton::Left, 0, {1000, 1000});
        // A drag without a release draws an outline, so the pixels must differ from the snapshot.
        ViewWndMouseMovingHandler(MouseButton::Left, 0, {1300, 1200});
        EXPECT_NE(WindowPixels(), before);
        ViewWndKeyPressHandler(KeyCode::Esc);
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        // The release after Escape must neither place anything nor leave pixels behind.
        ViewWndMouseUpHandler(MouseButton::Left, 0, {1300, 1200});
        EXPECT_EQ(WindowPixels(), before);
        EXPECT_EQ(EntriesInUse(), entries) << "only the first text";
    }
    // A single text record is in use, the first text's, so none of the cancelled text gestures
    // kept a temporary record.
    EXPECT_EQ(TextRecordsInUse(), 1);
    // Undo takes away the first text, so the Escape presses added no undo step on top of it.
    Undo();
    EXPECT_EQ(CountOfKind(SchematicItemKind::Text), 0) << "the first placement is still the undo step";
}

TEST_F(PlaceItems, AnEmptyTextIsRefusedAndALongOneCut) {
    Bar().Text = "";
    // An empty text places nothing and allocates no record. One warning box is shown instead, and
    // the gesture returns to idle.
    Drag(SchematicTool::Text, {1000, 1000}, {1000, 1000});
    EXPECT_EQ(CountOfKind(SchematicItemKind::Text), 0);
    EXPECT_EQ(TextRecordsInUse(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Before clicking on the board, enter the text to place into the toolbar.");
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);

    // 260 characters are cut to the first 250 when the text is placed.
    Bar().Text = std::string(260, 'x');
    Drag(SchematicTool::Text, {1000, 1000}, {1000, 1000});
    EXPECT_EQ(TextRecordAt(EntryAt(OnlyEntryOfKind(SchematicItemKind::Text)).RecordIndex).Text, std::string(250, 'x'));
}

}  // namespace
}  // namespace wiremill
