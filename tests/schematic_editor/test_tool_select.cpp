// The schematic program's select tool through its dispatchers on the shared view: a table of gestures
// (clicks, Shift toggling, rubber bands, a snapped move, rectangle sides and line ends stretched and
// deleted, pin and group labels dragged) on one small sheet, the nudge keys at several zooms and from
// the zoom tool, and Escape in the middle of every drag leaving the view's pixels and the sheet as
// they were.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "drawing_window/widgets/view_widget.h"
#include "drawing_window/view_events.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/undo.h"
#include "layout_document/file_errors.h"
#include "layout_document/view_transform.h"
#include "platform/file_dialogs.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/tool_select.h"
#include "schematic_editor/view_dispatch.h"
#include "sheet_builder.h"
#include "tool_fixture.h"
#include "wiremill_window.h"

namespace wiremill {
namespace {

using namespace sheet_builder;

// The sheet of the tests (mils): a free rectangle and line, a free pin turned to orientation 2 with
// both labels, a component of two pins and a body with its two labels, and a text.
struct Scene {
    // Slots of the scene's items, filled by SetUp. 0 until then.
    int32_t Rect = 0;
    int32_t Line = 0;
    int32_t Pin = 0;
    int32_t Pin1 = 0;
    int32_t Pin2 = 0;
    int32_t Body = 0;
    int32_t Group = 0;
    int32_t Text = 0;
};

// Public: the table's rows reach the sheet's records and label points through the fixture.
class SelectTool : public WiremillToolTest {
   public:
    void SetUp() override {
        // The positions are in mils. The rectangle spans (1000, 1000) to (2000, 1600), the line
        // runs from (3000, 1000) to (4000, 1000), the free pin sits at (1000, 2500), and the
        // component's pins sit at (3000, 2500) and (3000, 2700) inside a body from (3000, 2450) to
        // (3300, 2750).
        WiremillToolTest::SetUp();
        Editor().CurrentTool = SchematicTool::Select;
        s_.Rect = AddTestRect(1000, 1000, 2000, 1600);
        s_.Line = AddTestLine(3000, 1000, 4000, 1000);
        s_.Pin = AddTestPin(1000, 2500, 2, "IN", 7);
        s_.Pin1 = AddTestPin(3000, 2500, 1, "", 1);
        s_.Pin2 = AddTestPin(3000, 2700, 1, "", 2);
        s_.Body = AddTestRect(3000, 2450, 3300, 2750);
        s_.Group = AddTestGroup({s_.Pin1, s_.Pin2, s_.Body}, SchematicGroupKind::Component, "R", "R1");
        s_.Text = AddTestText(1000, 3500, "NOTE");
        // After rescaling, the undo list and the dirty rectangle are cleared. Each test then
        // starts with nothing to undo and no repaint pending.
        RescaleTestSheet();
        ClearUndoList();
        ClearDirtyRect();
    }
    void TearDown() override {
        // Cases switch snapping on and off, so it is put back on before the base fixture tears
        // down.
        Settings().SnapToGrid = kTrue;
        WiremillToolTest::TearDown();
    }

    // Each handler gets the left button. Shift carries the modifier flags, such as ShiftKey::Shift
    // or ShiftKey::Ctrl.
    static void Down(Point p, int16_t shift = 0) { ViewWndMouseDownHandler(MouseButton::Left, shift, p); }
    static void Move(Point p, int16_t shift = 0) { ViewWndMouseMovingHandler(MouseButton::Left, shift, p); }
    static void Up(Point p, int16_t shift = 0) { ViewWndMouseUpHandler(MouseButton::Left, shift, p); }
    // Press, two moves on the way and the release.
    static void Drag(Point from, Point to, int16_t shift = 0) {
        Down(from, shift);
        // The middle move uses integer halves. For example, from (1000, 1200) to (1115, 1205) it
        // passes (1057, 1202).
        Move({(from.x + to.x) / 2, (from.y + to.y) / 2}, shift);
        Move(to, shift);
        Up(to, shift);
    }

    // The middle of the window points whose canvas point lies on the label and finds its item.
    static Point LabelPoint(int32_t slot, const std::function<bool(Point)>& onLabel) {
        // Every integer canvas point inside the item's bounds is tried. A point is kept only if
        // the predicate holds and the hit test finds this same slot there, so a point covered by
        // another item is never chosen.
        const gdi::Rect b = EntryAt(slot).Bounds;
        std::vector<Point> hits;
        for (int32_t y = b.top; y <= b.bottom; ++y) {
            for (int32_t x = b.left; x <= b.right; ++x) {
                int32_t found = 0;
                if (onLabel({x, y}) && FindLayoutItemAtPoint({x, y}, &found) != 0 && found == slot)
                    hits.push_back({x - View().ScrollX, y - View().ScrollY});
            }
        }
        // Fails the test if no point qualifies, and then returns a default point.
        EXPECT_FALSE(hits.empty());
        // The middle entry in scan order, row by row, which is not always the label's geometric
        // centre.
        return hits.empty() ? Point{} : hits[hits.size() / 2];
    }
    Point PinNumberLabel() const {
        const int32_t r = EntryAt(s_.Pin).RecordIndex;
        return LabelPoint(s_.Pin, [r](Point p) {
            // Points shared with the name label are left out, so the press cannot pick up the name
            // instead of the number.
            return IsPointOnPinNumberLabel(r, p) != 0 && IsPointOnPinNameLabel(r, p) == 0;
        });
    }
    Point PinNameLabel() const {
        const int32_t r = EntryAt(s_.Pin).RecordIndex;
        return LabelPoint(s_.Pin, [r](Point p) { return IsPointOnPinNameLabel(r, p) != 0; });
    }
    Point GroupLabel(bool partID) const {
        const int32_t r = EntryAt(s_.Group).RecordIndex;
        return LabelPoint(s_.Group, [r, partID](Point p) {
            const bool onName = IsPointOnGroupNameLabel(r, p) != 0;
            // For the Part ID, points shared with the name label are left out. For the name, any
            // name point counts.
            return partID ? IsPointOnGroupPartIDLabel(r, p) != 0 && !onName : onName;
        });
    }

    static std::set<int32_t> Selected() {
        std::set<int32_t> slots;
        for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot)
            if (EntryAt(slot).Kind != 0 && EntryAt(slot).Selected != 0) slots.insert(slot);
        return slots;
    }
    static void SelectOnly(const std::vector<int32_t>& slots) {
        ClearSelection();
        for (int32_t slot : slots) AddEntryToSelection(slot);
        // The repaint puts the new selection on screen before any pixel snapshot. Clearing the
        // undo list makes the following Undo take back only the gesture.
        CallRepaintDirtyRect();
        ClearUndoList();
    }
    // These helpers return copies, so a check sees the record as it was when read.
    SchematicRectRecord RectOf(int32_t slot) const { return RectRecordAt(EntryAt(slot).RecordIndex); }
    SchematicLineRecord LineOf(int32_t slot) const { return LineRecordAt(EntryAt(slot).RecordIndex); }
    PinRecord PinOf(int32_t slot) const { return PadRecordAt(EntryAt(slot).RecordIndex); }
    SchematicGroupRecord GroupOf(int32_t slot) const { return GroupRecordAt(EntryAt(slot).RecordIndex); }

    Scene s_;
};

// Flattened so that EXPECT_EQ can print all four values on a mismatch.
std::vector<int32_t> Box(const SchematicRectRecord& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}
std::vector<int32_t> Ends(const SchematicLineRecord& l) {
    return {l.X1, l.Y1, l.X2, l.Y2};
}

TEST_F(SelectTool, GesturesOnTheSheet) {
    struct Case {
        const char* name;
        // The slots to select before the gesture. It gets the scene because the slots are known
        // only after SetUp.
        std::function<std::vector<int32_t>(const Scene&)> before;  // selected before the gesture
        bool snap;
        int16_t shift;
        // Computed after the selection is made, so label points are searched with the case's
        // selection in place.
        std::function<Point(SelectTool&)> from;
        Point by;  // window pixels from the press point
        std::function<void(SelectTool&, const Scene&)> check;
    };
    // Wraps fixed coordinates into a from-function that ignores the fixture.
    auto at = [](int32_t x, int32_t y) { return [x, y](SelectTool&) { return W(x, y); }; };
    auto none = [](const Scene&) { return std::vector<int32_t>{}; };
    // In these cases each window pixel of `by` is two mils on the sheet. In the snapped move, 115
    // pixels make 230 mils and the left side goes from 1000 to 1230, which snaps to 1250. In the
    // line-end case, (251, 249) makes (502, 498), and the end (4502, 1498) snaps to (4500, 1500).
    const std::vector<Case> cases = {
        {"a click on a member selects its whole group tree", none, true, 0, at(3000, 2500), {0, 0},
         [](SelectTool&, const Scene& s) {
             EXPECT_EQ(Selected(), (std::set<int32_t>{s.Pin1, s.Pin2, s.Body, s.Group}));
         }},
        {"a click on bare paper empties the selection", [](const Scene& s) { return std::vector<int32_t>{s.Rect}; },
         true, 0, at(500, 3000), {0, 0}, [](SelectTool&, const Scene&) { EXPECT_TRUE(Selected().empty()); }},
        {"Shift adds the item to the selection", [](const Scene& s) { return std::vector<int32_t>{s.Rect}; }, true,
         ShiftKey::Shift, at(3500, 1000), {0, 0},
         [](SelectTool&, const Scene& s) { EXPECT_EQ(Selected(), (std::set<int32_t>{s.Rect, s.Line})); }},
        {"Ctrl takes a selected item out and starts no move",
         [](const Scene& s) { return std::vector<int32_t>{s.Rect, s.Line}; }, true, ShiftKey::Ctrl, at(1000, 1200),
         {40, 0},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Selected(), (std::set<int32_t>{s.Line}));
             EXPECT_EQ(Box(t.RectOf(s.Rect)), (std::vector<int32_t>{1000, 1000, 2000, 1600}));
         }},
        {"a click on one of several selected items keeps them all",
         [](const Scene& s) { return std::vector<int32_t>{s.Rect, s.Line}; }, true, 0, at(3500, 1000), {2, 2},
         [](SelectTool&, const Scene& s) { EXPECT_EQ(Selected(), (std::set<int32_t>{s.Rect, s.Line})); }},
        {"a rubber band selects what lies inside it", none, true, 0, at(900, 900), {600, 400},
         [](SelectTool&, const Scene& s) { EXPECT_EQ(Selected(), (std::set<int32_t>{s.Rect})); }},
        {"Shift with a rubber band adds to the selection",
         [](const Scene& s) { return std::vector<int32_t>{s.Line}; }, true, ShiftKey::Shift, at(900, 900),
         {600, 400}, [](SelectTool&, const Scene& s) { EXPECT_EQ(Selected(), (std::set<int32_t>{s.Rect, s.Line})); }},
        {"a move snaps the moved item to the grid", none, true, 0, at(1000, 1200), {115, 5},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Box(t.RectOf(s.Rect)), (std::vector<int32_t>{1250, 1000, 2250, 1600}));
         }},
        {"a move of a group without snapping keeps its shape", none, false, 0, at(3000, 2500), {-13, 21},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Box(t.RectOf(s.Body)), (std::vector<int32_t>{2974, 2492, 3274, 2792}));
             EXPECT_EQ(t.PinOf(s.Pin2).Y, 2742);
         }},
        {"the left side dragged past the right one takes its place",
         [](const Scene& s) { return std::vector<int32_t>{s.Rect}; }, true, 0, at(1000, 1300), {750, 0},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Box(t.RectOf(s.Rect)), (std::vector<int32_t>{2000, 1000, 2500, 1600}));
         }},
        {"the bottom side dragged above the top one takes its place",
         [](const Scene& s) { return std::vector<int32_t>{s.Rect}; }, true, 0, at(1500, 1600), {0, -450},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Box(t.RectOf(s.Rect)), (std::vector<int32_t>{1000, 700, 2000, 1000}));
         }},
        {"a rectangle stretched to 4 mils wide is deleted",
         [](const Scene& s) { return std::vector<int32_t>{s.Rect}; }, false, 0, at(2000, 1300), {-498, 0},
         [](SelectTool&, const Scene& s) { EXPECT_EQ(EntryAt(s.Rect).Kind, 0); }},
        {"a rectangle stretched to 6 mils wide stays", [](const Scene& s) { return std::vector<int32_t>{s.Rect}; },
         false, 0, at(2000, 1300), {-497, 0},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Box(t.RectOf(s.Rect)), (std::vector<int32_t>{1000, 1000, 1006, 1600}));
         }},
        {"a rectangle's handles wait for the press after the one that selects it", none, true, 0, at(1000, 1300),
         {100, 0},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Box(t.RectOf(s.Rect)), (std::vector<int32_t>{1200, 1000, 2200, 1600}));
         }},
        {"a line's end follows the snapped pointer", none, true, 0, at(4000, 1000), {251, 249},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Ends(t.LineOf(s.Line)), (std::vector<int32_t>{3000, 1000, 4500, 1500}));
         }},
        {"a line whose ends come within 4 mils is deleted", none, false, 0, at(4000, 1000), {-498, 2},
         [](SelectTool&, const Scene& s) { EXPECT_EQ(EntryAt(s.Line).Kind, 0); }},
        {"a line whose ends are 6 mils apart stays", none, false, 0, at(4000, 1000), {-497, 2},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(Ends(t.LineOf(s.Line)), (std::vector<int32_t>{3000, 1000, 3006, 1004}));
         }},
        {"the number label of a pin turned to 2 moves in the pin's frame", none, false, 0,
         [](SelectTool& t) { return t.PinNumberLabel(); }, {25, 0},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(t.PinOf(s.Pin).Number.OffsetX, -120);
             EXPECT_EQ(t.PinOf(s.Pin).Number.OffsetY, 0) << "-50 raised by 50";
             EXPECT_EQ(t.PinOf(s.Pin).X, 1000);
         }},
        {"a pin's name label lands its anchor on the grid", none, true, 0,
         [](SelectTool& t) { return t.PinNameLabel(); }, {37, 15},
         [](SelectTool& t, const Scene& s) {
             // Anchor (910, 2440) moved by (74, 30) snaps to (1000, 2450): a move of (90, 10) on the
             // sheet is (-10, 90) in the frame of a pin turned to 2.
             EXPECT_EQ(t.PinOf(s.Pin).Name.OffsetX, 50);
             EXPECT_EQ(t.PinOf(s.Pin).Name.OffsetY, 0);
         }},
        {"a component's Part ID label moves by the snapped drag", none, true, 0,
         [](SelectTool& t) { return t.GroupLabel(true); }, {65, 35},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(t.GroupOf(s.Group).Label2.X, 3250);
             EXPECT_EQ(t.GroupOf(s.Group).Label2.Y, 2450);
             EXPECT_EQ(t.GroupOf(s.Group).Label1.X, 3100);
             EXPECT_EQ(t.PinOf(s.Pin1).X, 3000);
         }},
        {"a component's value label moves on its own", none, false, 0,
         [](SelectTool& t) { return t.GroupLabel(false); }, {30, -20},
         [](SelectTool& t, const Scene& s) {
             EXPECT_EQ(t.GroupOf(s.Group).Label1.X, 3160);
             EXPECT_EQ(t.GroupOf(s.Group).Label1.Y, 2260);
             EXPECT_EQ(t.GroupOf(s.Group).Label2.Y, 2380);
         }},
    };
    // A text dump of the untouched sheet. Every case must return the sheet to this dump.
    const std::string start = DumpSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SnapToGrid = c.snap ? kTrue : kFalse;
        SelectOnly(c.before(s_));
        const Point from = c.from(*this);
        Drag(from, {from.x + c.by.x, from.y + c.by.y}, c.shift);
        // After the release the gesture is idle and its saved background has been released.
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        EXPECT_FALSE(Gesture().BackgroundDC) << "the drag background is freed";
        c.check(*this, s_);
        // Every change is one undo step that gives the sheet back.
        Undo();
        ClearSelection();
        RescaleTestSheet();
        // An assert, because a case that failed to restore the sheet would corrupt every case
        // after it.
        ASSERT_EQ(DumpSheet(), start);
    }
}

TEST_F(SelectTool, NudgeKeysMoveTheSelectionByAboutOnePixel) {
    struct Case {
        float zoom;
        int16_t key;
        Point moved;
    };
    const Case cases[] = {
        {0.15f, KeyCode::ShiftRight, {7, 0}},  // round(1 / 0.15)
        {2.0f, KeyCode::ShiftLeft, {-1, 0}},   // round(0.5) is 0, raised to 1
        {0.5f, KeyCode::ShiftUp, {0, -2}},
        {0.5f, KeyCode::ShiftDown, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        SetZoom(c.zoom, kFalse);
        SelectOnly({s_.Rect});
        ViewWndKeyPressHandler(c.key);
        EXPECT_EQ(Box(RectOf(s_.Rect)), (std::vector<int32_t>{1000 + c.moved.x, 1000 + c.moved.y,
                                                               2000 + c.moved.x, 1600 + c.moved.y}));
        // Each nudge is an undo step of its own. Undo returns nonzero when it took one back, and
        // the box returns to its place.
        EXPECT_NE(Undo(), 0);
        EXPECT_EQ(Box(RectOf(s_.Rect)), (std::vector<int32_t>{1000, 1000, 2000, 1600}));
    }

    // The zoom tool nudges through the same role; without a selection nothing happens.
    SetZoom(0.5f, kFalse);
    Editor().CurrentTool = SchematicTool::Zoom;
    SelectOnly({s_.Line});
    ViewWndKeyPressHandler(KeyCode::ShiftRight);
    // At zoom 0.5 the zoom tool moves the selected line by 2 mils, from 3000 to 3002.
    EXPECT_EQ(LineOf(s_.Line).X1, 3002);
    SelectOnly({});
    ViewWndKeyPressHandler(KeyCode::ShiftRight);
    EXPECT_EQ(LineOf(s_.Line).X1, 3002);
    // SelectOnly cleared the undo list, and the nudge with nothing selected added no step, so Undo
    // returns 0.
    EXPECT_EQ(Undo(), 0) << "no undo step without a selection";
}

TEST_F(SelectTool, EscapeInTheMiddleOfEveryDragLeavesTheViewAndTheSheetAsBefore) {
    struct Case {
        const char* name;
        std::vector<int32_t> before;
        std::function<Point(SelectTool&)> from;
        int16_t dragging;
    };
    // Built inside the test because the rows use slots that SetUp filled in.
    const std::vector<Case> cases = {
        {"moving the selection", {s_.Rect}, [](SelectTool&) { return W(1200, 1000); }, GestureValue::SelectMoving},
        {"a rubber band", {}, [](SelectTool&) { return W(500, 500); }, GestureValue::SelectRubberBand},
        {"a rectangle side", {s_.Rect}, [](SelectTool&) { return W(2000, 1300); }, GestureValue::SelectRectSide},
        {"a line end", {s_.Line}, [](SelectTool&) { return W(3000, 1000); }, GestureValue::SelectLineEnd},
        {"a pin's name label", {s_.Pin}, [](SelectTool& t) { return t.PinNameLabel(); },
         SelectGesture::PinNameDragging},
        {"a group's Part ID label", {s_.Pin1, s_.Pin2, s_.Body, s_.Group}, [](SelectTool& t) { return t.GroupLabel(true); },
         SelectGesture::PartIDDragging},
    };
    // The band's dotted pen is the complement of the background setting: the window's own colour here.
    const gdi::Colour background = Settings().RgbBackground;
    // The real background setting is saved first and restored after the loop.
    Settings().RgbBackground = ViewWnd().BackColor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(c.before);
        // The sheet and the selection are recorded after SelectOnly. The group label case selects
        // the whole component tree, as a click on a member would.
        const std::string sheet = DumpSheet();
        const std::set<int32_t> selected = Selected();
        const Point from = c.from(*this);
        const size_t pixels = WindowPixels();
        Down(from);
        // One move of (60, 45) is enough to enter each dragging state and to draw that drag's
        // outline.
        Move({from.x + 60, from.y + 45});
        EXPECT_EQ(Gesture().GestureState, c.dragging);
        EXPECT_NE(WindowPixels(), pixels) << "the outline is drawn";
        ViewWndKeyPressHandler(KeyCode::Esc);
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
        // Escape must erase the outline so that the window's pixels match the snapshot taken
        // before the press.
        EXPECT_EQ(WindowPixels(), pixels);
        EXPECT_EQ(DumpSheet(), sheet);
        EXPECT_EQ(Selected(), selected);
        // The release after Escape does nothing more.
        Up({from.x + 60, from.y + 45});
        // The release after Escape must leave the sheet as it was.
        EXPECT_EQ(DumpSheet(), sheet);
    }
    Settings().RgbBackground = background;
}

// The name of the modal dialog the action opens ("" none), closed with Cancel.
std::string DialogOpenedBy(const std::function<void()>& action) {
    // The state lives in shared pointers because timer callbacks can still fire after this
    // function returns.
    auto opened = std::make_shared<std::string>();
    auto done = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [opened, done, poll](int triesLeft) {
        // Polls still pending after the action has returned find done set and stop.
        if (*done) return;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            *opened = dialog->objectName().toStdString();
            dialog->reject();
            return;
        }
        if (triesLeft > 0) QTimer::singleShot(10, [poll, triesLeft] { (*poll)(triesLeft - 1); });
    };
    // The first poll runs as soon as an event loop turns, whether the dialog's loop or the
    // processEvents call below.
    QTimer::singleShot(0, [poll] { (*poll)(300); });
    action();
    *done = true;
    // Runs any queued poll, which sees done and does nothing. The name stays empty when no dialog
    // appeared.
    QApplication::processEvents();
    return *opened;
}

// The same tests, in the program's full window.
class SelectToolWindow : public WiremillWindowTest {};

// In the program's window: the select tool's button is live, and a double click opens the property
// dialog of the item under it (of the component for a member), only for a selected free item.
TEST_F(SelectToolWindow, ADoubleClickOpensTheDialogOfTheItemUnderIt) {
    Open("");
    ASSERT_NE(SideToolbarRB(SchematicTool::Select), nullptr);
    EXPECT_TRUE(SideToolbarRB(SchematicTool::Select)->isEnabled());
    // The component is two pins and a body. The sheet also holds a free pin, a text, a rectangle,
    // a line, a circle and a wire between two corners, each at its own spot.
    const int32_t pin1 = AddTestPin(1000, 1500, 1, "", 1);
    const int32_t pin2 = AddTestPin(1000, 1700, 1, "", 2);
    const int32_t body = AddTestRect(1000, 1450, 1300, 1750);
    AddTestGroup({pin1, pin2, body}, SchematicGroupKind::Component, "R", "R1");
    AddTestPin(2000, 1500, 1, "", 3);
    const int32_t text = AddTestText(2500, 1500, "NOTE");
    AddTestRect(1500, 2200, 2000, 2600);
    AddTestLine(2200, 2200, 2800, 2200);
    AddTestArc(3000, 2400, 200, SchematicArcType::Circle);
    AddTestWire(AddTestCorner(1500, 2800), AddTestCorner(2500, 2800));
    CallZoomToPoint(0.3f, {2000, 2000}, kTrue);
    const gdi::Rect tb = EntryAt(text).Bounds;
    // The text's middle, taken from its bounds, in window coordinates.
    const Point textPoint{(tb.left + tb.right) / 2 - View().ScrollX, (tb.top + tb.bottom) / 2 - View().ScrollY};
    struct Case {
        const char* name;
        Point window;
        bool clickFirst;
        std::string dialog;
    };
    const std::vector<Case> cases = {
        {"a pin of a component opens the component's dialog", MilsToWindow({1000, 1500}), true,
         "PropertiesGroupAsComponentFrm"},
        {"a free pin", MilsToWindow({2000, 1500}), true, "PropertiesPadFrm"},
        {"a text", textPoint, true, "PropertiesTextFrm"},
        {"a rectangle", MilsToWindow({1500, 2400}), true, "PropertiesRectFrm"},
        {"a line", MilsToWindow({2500, 2200}), true, "PropertiesLineFrm"},
        {"a circle", MilsToWindow({3200, 2400}), true, "PropertiesArcFrm"},
        {"a wire has none", MilsToWindow({2000, 2800}), true, ""},
        {"bare paper has none", MilsToWindow({3500, 1300}), true, ""},
        {"an unselected free item opens nothing", MilsToWindow({2500, 2200}), false, ""},
    };
    QWidget* view = frame_->ViewArea()->viewWnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing selected and the view repainted, so the previous case's
        // selection cannot decide which dialog opens.
        ClearSelection();
        CallRepaintDirtyRect();
        if (c.clickFirst) QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(c.window.x, c.window.y));
        // The handler is called directly with the window point of the case.
        EXPECT_EQ(DialogOpenedBy([&c] { ViewWndDblClickHandler(c.window); }), c.dialog);
        // Closing the dialog must leave no gesture running.
        EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    }
}

// In the program's window: two wires over three corners and two texts; a click on a text, Shift
// clicks on the other text and the right corner, the corner dragged onto the middle one (merging:
// Yes), Edit > Group. The group holds the two texts and not itself, a click on a member selects the
// group (no endless climb), and the file saved with Save As opens again with the group.
TEST_F(SelectToolWindow, GroupAfterADragThatMergedASelectedCornerSavesAFileThatOpens) {
    EmptySheet();
    Editor().CurrentTool = SchematicTool::Select;
    const CornerRow row = AddTestCornerRow();
    const int32_t right = row.Right;
    const int32_t text1 = row.Text1;
    const int32_t text2 = row.Text2;
    CallZoomToPoint(0.3f, {2000, 1500}, kTrue);
    QWidget* view = frame_->ViewArea()->viewWnd();
    // Builds a mouse event whose local and global positions are the window point, with the left
    // button as the acting button. sendEvent delivers it at once, before the next line runs.
    const auto mouse = [view](QEvent::Type type, Point p, Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
        QMouseEvent e(type, QPointF(p.x, p.y), view->mapToGlobal(QPointF(p.x, p.y)), Qt::LeftButton, held,
                      keys);
        QApplication::sendEvent(view, &e);
    };
    const auto click = [&](Point p, Qt::KeyboardModifiers keys) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, keys);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton, keys);
    };
    const auto textPoint = [](int32_t slot) {
        const gdi::Rect b = EntryAt(slot).Bounds;
        return Point{(b.left + b.right) / 2 - View().ScrollX, (b.top + b.bottom) / 2 - View().ScrollY};
    };
    click(textPoint(text1), Qt::NoModifier);
    click(textPoint(text2), Qt::ShiftModifier);
    // From the right corner at (3000, 1000) to the middle corner at (2000, 1000).
    const Point from = MilsToWindow({3000, 1000});
    const Point to = MilsToWindow({2000, 1000});
    // A Shift click on the right corner adds it to the two selected texts.
    click(from, Qt::ShiftModifier);
    for (int32_t s : {text1, text2, right}) ASSERT_NE(EntryAt(s).Selected, 0) << s;
    // A press without modifiers on an already selected corner moves the selection. The four moves
    // reach the middle corner in even steps.
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    for (int step = 1; step <= 4; ++step) {
        mouse(QEvent::MouseMove, {from.x + (to.x - from.x) * step / 4, from.y}, Qt::LeftButton,
              Qt::NoModifier);
    }
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::NoModifier);
    // The merge frees the right corner's slot.
    ASSERT_FALSE(IsEntryInUse(right)) << "the corner was not merged";
    ASSERT_EQ(boxes_.Calls().size(), 1u);  // the merge question, answered Yes

    // The signal runs whatever the Edit menu does before it opens, and then the Group item is
    // triggered.
    Q_EMIT frame_->Menu("EditMnu")->aboutToShow();
    frame_->MenuItem("EditGroupMnu")->trigger();
    int16_t kind = 0;
    int32_t group = 0;
    // Exactly one group is selected. It is top level, and its member chain is text1, text2, 0: the
    // merged corner is gone, and the group does not list itself.
    ASSERT_NE(IsSingleGroupSelected(&kind, &group), 0);
    EXPECT_EQ(EntryAt(group).Parent, 0);
    EXPECT_EQ(GroupRecordAt(EntryAt(group).RecordIndex).FirstMember, text1);
    EXPECT_EQ(EntryAt(text1).NextMember, text2);
    EXPECT_EQ(EntryAt(text2).NextMember, 0);

    // A click on empty paper clears the group's selection.
    click(MilsToWindow({6000, 4000}), Qt::NoModifier);  // empty paper
    EXPECT_EQ(EntryAt(group).Selected, 0);
    click(textPoint(text2), Qt::NoModifier);
    // A click on one member selects the other member and the group as well.
    for (int32_t s : {text1, text2, group}) EXPECT_NE(EntryAt(s).Selected, 0) << s;

    const std::string path = folder_.File("grouped.sch");
    // The dialog sink answers both Save As and Open with the same path. It is reset right after,
    // so later tests get no canned answer.
    platform::SetFileDialogSink([path](const platform::FileDialogCall&) { return path; });
    frame_->MenuItem("FileSaveAsMnu")->trigger();
    frame_->MenuItem("FileOpenMnu")->trigger();
    platform::SetFileDialogSink({});
    // No new message box appeared beyond the merge question, so saving and opening raised no
    // error. The last box's text is shown if that fails.
    ASSERT_EQ(boxes_.Calls().size(), 1u) << boxes_.Calls().back().text;
    EXPECT_EQ(SchematicDocument().FilePath, path);
    // After reopening, the group and its members are back in the same slots, with the texts'
    // Parent pointing at the group.
    ASSERT_EQ(EntryAt(group).Kind, SchematicItemKind::Group);
    EXPECT_EQ(EntryAt(text1).Parent, group);
    EXPECT_EQ(EntryAt(text2).Parent, group);
}

}  // namespace
}  // namespace wiremill
