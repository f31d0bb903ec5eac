// The drawing window's dispatchers and the services the tools share during gestures: routing by tool,
// the UI-idle gate, refused and invalid tools, the popup press, the re-sent mouse move, outlines over
// the saved background, auto-scroll pacing, middle-button panning, wheel zoom and the view keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "band_tool_fixture.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_rect.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"
#include "platform/timers.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_roles.h"
#include "view_fixture.h"

namespace {

// Copies the current roles so that only the popup role changes and the others stay as installed.
void SetPopupMenuRole(void (*show)(Point, int16_t)) {
    ProgramRoles roles = Roles();
    roles.ShowPopupMenu = show;
    SetProgramRoles(roles);
}

// The fake time in seconds, which the auto-scroll test advances by hundredths; SetUp puts it back
// to 1000.
double g_now = 1000;
// Installed as the platform clock source in SetUp and removed in TearDown.
double FakeClock() {
    return g_now;
}

// Every family records which of its handlers ran and with which argument.
struct FamilyCall {
    // 'd', 'm', 'u', 'k' and 'w' mark down, move, up, key and wheel; 'c' is used for the select
    // tool's double click.
    ToolFamily family;
    char event;
    int16_t argument;
};
// Global because the handlers are plain function pointers with no place of their own for state;
// each test clears it.
std::vector<FamilyCall> g_familyCalls;

// One instantiation per family, so the recorded family comes from the template argument rather
// than from the call.
template <ToolFamily F>
void RecDown(int16_t, int16_t, Point, int16_t a) {
    g_familyCalls.push_back({F, 'd', a});
}
template <ToolFamily F>
void RecMove(int16_t, int16_t, Point, int16_t a) {
    g_familyCalls.push_back({F, 'm', a});
}
template <ToolFamily F>
void RecUp(int16_t, int16_t, Point, int16_t a) {
    g_familyCalls.push_back({F, 'u', a});
}
template <ToolFamily F>
void RecKey(int16_t, int16_t a) {
    g_familyCalls.push_back({F, 'k', a});
}
template <ToolFamily F>
void RecWheel(int16_t) {
    g_familyCalls.push_back({F, 'w', 0});
}

// Fills all five handler slots for the family F.
template <ToolFamily F>
void InstallRecorder() {
    ToolEventHandlers h;
    h.MouseDown = RecDown<F>;
    h.MouseMoving = RecMove<F>;
    h.MouseUp = RecUp<F>;
    h.KeyPress = RecKey<F>;
    h.ScrollWheel = RecWheel<F>;
    InstallToolHandlers(F, h);
}

// Ten families, so every tool in the routing table has a recorder to reach.
void InstallAllRecorders() {
    InstallRecorder<ToolFamily::Select>();
    InstallRecorder<ToolFamily::Zoom>();
    InstallRecorder<ToolFamily::PlaceItem>();
    InstallRecorder<ToolFamily::PlaceComponent>();
    InstallRecorder<ToolFamily::Trace>();
    InstallRecorder<ToolFamily::Line>();
    InstallRecorder<ToolFamily::FilledPlane>();
    InstallRecorder<ToolFamily::PadInfo>();
    InstallRecorder<ToolFamily::HighlightNet>();
    InstallRecorder<ToolFamily::SetOrigin>();
}

// Read through ToolbarLayer, which the trace test installs as the shell's GetToolbarLayer role.
int16_t g_toolbarLayer = Layer::TopCopper;
int16_t ToolbarLayer() {
    return g_toolbarLayer;
}

class ViewEventsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestView();
        ResetEditorState();
        ResetStatusBar();
        InstallTestProgramRoles();
        // All tool handlers are removed so each test holds only the families it installs itself;
        // the selectability test depends on that.
        RemoveAllToolHandlers();
        InitViewEventHandlers();
        g_familyCalls.clear();
        g_now = 1000;
        platform::SetClockSourceForTests(FakeClock);
        // 321 by 221 loses 21 pixels each way to the frame, leaving the 300 by 200 view the tests
        // count on.
        ArrangeViewWindows(0, 0, 321, 221);  // a 300 by 200 window
        SetZoom(1.0f, kFalse);
        // Zoom 1 makes canvas pixels and mils equal apart from the scroll offset.
        View().PreviousZoom = 0;
    }
    void TearDown() override {
        ResetBandTestTool();
        InstallTestProgramRoles();
        // Clearing the clock source and reinstalling the test roles keeps one test's fakes out of
        // the next.
        platform::SetClockSourceForTests(nullptr);
        ReleaseTestView();
    }
};

// ---- Dispatch ---------------------------------------------------------------------------------------

TEST_F(ViewEventsTest, EachToolRoutesItsEventsToItsFamilyWithTheRoutingArgument) {
    InstallAllRecorders();
    struct Case {
        const char* name;
        int16_t tool;
        ToolFamily family;
        int16_t argument;
        bool keysToFamily;
        ToolFamily wheelFamily;  // Count: the wheel zooms the view instead
    };
    // The argument is what the family handler receives: the item kind for the placing tools, kTrue
    // for disconnect against kFalse for a plain trace, and 0 elsewhere. The component tool's wheel
    // goes to the PlaceItem family, not its own.
    const Case cases[] = {
        {"select", ToolType::Select, ToolFamily::Select, 0, true, ToolFamily::Select},
        {"zoom", ToolType::Zoom, ToolFamily::Zoom, 0, true, ToolFamily::Zoom},
        {"pad", ToolType::Pad, ToolFamily::PlaceItem, ItemKind::Pad, true, ToolFamily::PlaceItem},
        {"corner", ToolType::Corner, ToolFamily::PlaceItem, ItemKind::Corner, true, ToolFamily::PlaceItem},
        {"text", ToolType::Text, ToolFamily::PlaceItem, ItemKind::Text, true, ToolFamily::PlaceItem},
        {"rect", ToolType::Rectangle, ToolFamily::PlaceItem, ItemKind::Rectangle, true,
         ToolFamily::PlaceItem},
        {"arc", ToolType::Arc, ToolFamily::PlaceItem, ItemKind::Arc, true, ToolFamily::PlaceItem},
        {"edge", ToolType::EdgeMarker, ToolFamily::PlaceItem, ItemKind::BoardEdge, true,
         ToolFamily::PlaceItem},
        {"component", ToolType::Component, ToolFamily::PlaceComponent, 0, true, ToolFamily::PlaceItem},
        {"disconnect", ToolType::Disconnect, ToolFamily::Trace, kTrue, false, ToolFamily::Count},
        {"plane", ToolType::FilledPlane, ToolFamily::FilledPlane, 0, true, ToolFamily::FilledPlane},
        {"pad info", ToolType::PadInfo, ToolFamily::PadInfo, 0, false, ToolFamily::Count},
        {"nets", ToolType::HighlightNets, ToolFamily::HighlightNet, 0, false, ToolFamily::Count},
        {"origin", ToolType::SetOrigin, ToolFamily::SetOrigin, 0, true, ToolFamily::Count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().CurrentTool = c.tool;
        g_familyCalls.clear();
        // Each tool gets one down, move, up, key and wheel in that order, and the recorded list
        // must match exactly, so no event may reach two families.
        ViewWndMouseDownHandler(MouseButton::Left, 0, {10, 10});
        ViewWndMouseMovingHandler(MouseButton::Left, 0, {12, 10});
        ViewWndMouseUpHandler(MouseButton::Left, 0, {12, 10});
        ViewWndKeyPressHandler('q');  // no shortcut: a key to the shortcuts changes nothing
        const float zoom = View().Zoom;
        ViewWndScrollWheelHandler(0, 0, {10, 10}, 1);

        std::vector<char> expected = {'d', 'm', 'u'};
        // Disconnect, pad info and nets do not pass keys to their family.
        if (c.keysToFamily) expected.push_back('k');
        if (c.wheelFamily != ToolFamily::Count) expected.push_back('w');
        ASSERT_EQ(g_familyCalls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(g_familyCalls[i].event, expected[i]);
            // Wheel calls are checked against wheelFamily and carry no argument, since RecWheel
            // always records 0.
            const ToolFamily family = expected[i] == 'w' ? c.wheelFamily : c.family;
            EXPECT_EQ(g_familyCalls[i].family, family) << expected[i];
            if (expected[i] != 'w') {
                EXPECT_EQ(g_familyCalls[i].argument, c.argument) << expected[i];
            }
        }
        // With no wheel family the wheel zooms the view one notch, ×1.2; the zoom is put back to 1
        // so the next case starts the same.
        if (c.wheelFamily == ToolFamily::Count) {
            EXPECT_FLOAT_EQ(View().Zoom, zoom * 1.2f);  // ZoomWithWheel
            SetZoom(1.0f, kFalse);
        } else {
            EXPECT_EQ(View().Zoom, zoom);
        }
    }
}

TEST_F(ViewEventsTest, TheTraceToolRoutesByTheDrawingLayer) {
    InstallAllRecorders();
    Editor().CurrentTool = ToolType::Trace;
    struct Case {
        const char* name;
        bool shell;
        int16_t toolbar;
        int16_t topMask;
        int16_t bottomMask;
        ToolFamily family;
        int16_t argument;
    };
    // Copper layers keep the trace family with kFalse; any other toolbar layer, or a mask view,
    // sends the press to the line family with the layer to draw on. With both mask views on, the
    // bottom mask wins.
    const Case cases[] = {
        {"top copper", true, Layer::TopCopper, kFalse, kFalse, ToolFamily::Trace, kFalse},
        {"bottom copper", true, Layer::BottomCopper, kFalse, kFalse, ToolFamily::Trace, kFalse},
        {"silkscreen", true, Layer::Silkscreen, kFalse, kFalse, ToolFamily::Line, Layer::Silkscreen},
        {"no layer button", true, Layer::NoneChosen, kFalse, kFalse, ToolFamily::Line, Layer::NoneChosen},
        {"top mask view", true, Layer::TopCopper, kTrue, kFalse, ToolFamily::Line, Layer::TopMask},
        {"both mask views", true, Layer::TopCopper, kTrue, kTrue, ToolFamily::Line, Layer::BottomMask},
        {"no shell: no button pressed", false, 0, kFalse, kFalse, ToolFamily::Line, Layer::NoneChosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRoles shell = TestProgramRoles();
        // Left unset in the no-shell case, which then routes as though no layer button were
        // pressed.
        if (c.shell) shell.GetToolbarLayer = ToolbarLayer;
        SetProgramRoles(shell);
        g_toolbarLayer = c.toolbar;
        LayerDisplay().TopMask = c.topMask;
        LayerDisplay().BottomMask = c.bottomMask;
        g_familyCalls.clear();
        ViewWndMouseDownHandler(MouseButton::Left, 0, {10, 10});
        ASSERT_EQ(g_familyCalls.size(), 1u);
        EXPECT_EQ(g_familyCalls[0].family, c.family);
        EXPECT_EQ(g_familyCalls[0].argument, c.argument);
    }
}

TEST_F(ViewEventsTest, AnUnknownToolValueReportsAnInternalErrorAndDoesNothingElse) {
    InstallAllRecorders();
    MessageBoxRecorder boxes;
    // 14 is a tool value outside every case of the dispatchers.
    Editor().CurrentTool = 14;
    ViewWndMouseDownHandler(MouseButton::Left, 0, {1, 1});
    ViewWndMouseMovingHandler(MouseButton::Left, 0, {1, 1});
    ViewWndMouseUpHandler(MouseButton::Left, 0, {1, 1});
    ViewWndKeyPressHandler('x');
    ViewWndScrollWheelHandler(0, 0, {1, 1}, 1);
    EXPECT_TRUE(g_familyCalls.empty());
    // Five events give four boxes: the mouse-up call adds none, and no family handler runs for any
    // of them.
    ASSERT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid case in ViewWndMouseDownHandler()");
    EXPECT_EQ(boxes.Calls()[1].text, "Invalid case in ViewWndMouseMovingHandler()");
    EXPECT_EQ(boxes.Calls()[2].text, "Invalid case in ViewWndKeyPressHandler()");
    EXPECT_EQ(boxes.Calls()[3].text, "Invalid case in ViewWndScrollWheelHandler()");
    EXPECT_EQ(boxes.Calls()[0].buttons, platform::Buttons::Ok);
}

TEST_F(ViewEventsTest, ToolsWithoutHandlersCannotBeSelectedAndGetNoEvents) {
    InstallRecorder<ToolFamily::Select>();
    InstallRecorder<ToolFamily::Trace>();  // the trace tool also needs the line family
    MessageBoxRecorder boxes;
    EXPECT_TRUE(IsToolSelectable(ToolType::Select));
    // A tool is selectable only when every family it may route to has handlers: pad needs
    // PlaceItem and trace also needs Line, while disconnect routes only to Trace. 99 matches no
    // tool.
    EXPECT_FALSE(IsToolSelectable(ToolType::Pad));
    EXPECT_FALSE(IsToolSelectable(ToolType::Trace));
    EXPECT_TRUE(IsToolSelectable(ToolType::Disconnect));
    EXPECT_FALSE(IsToolSelectable(99));

    // A refused selection leaves the tool at Select, and the shortcut keys below are refused the
    // same way.
    SelectTool(ToolType::Pad);
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    ViewWndShortcutKeyHandler('p');
    ViewWndShortcutKeyHandler('T');
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    ViewWndShortcutKeyHandler('D');  // upper case counts as lower case
    EXPECT_EQ(Editor().CurrentTool, ToolType::Disconnect);

    // Set directly, a tool without handlers gets nothing and nothing pretends to handle it.
    Editor().CurrentTool = ToolType::Zoom;
    g_familyCalls.clear();
    ViewWndMouseDownHandler(MouseButton::Left, 0, {1, 1});
    // Neither the '+' key nor the wheel zooms the view here, and no invalid-case box is raised,
    // unlike for the unknown tool value above.
    ViewWndKeyPressHandler('+');
    const float zoom = View().Zoom;
    ViewWndScrollWheelHandler(0, 0, {1, 1}, 1);
    EXPECT_TRUE(g_familyCalls.empty());
    EXPECT_EQ(View().Zoom, zoom);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ViewEventsTest, TheShellSelectsToolsWhenItIsInstalled) {
    InstallAllRecorders();
    // Static so the capture-free lambda can collect the tools it is handed.
    static std::vector<int16_t> selected;
    selected.clear();
    ProgramRoles shell = TestProgramRoles();
    shell.SideToolbarHandler = [](int16_t tool) { selected.push_back(tool); };
    SetProgramRoles(shell);
    SetInfoLine("old");
    // The eight keys s, z, p, c, t, i, d and a pass tools 0 to 7 to the shell's handler in that
    // order; 'q' passes none.
    for (char key : std::string("szpctidaq")) ViewWndShortcutKeyHandler(key);
    EXPECT_EQ(selected, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(StatusBar().InfoLineText, "old");  // the shell's handler owns the rest

}

TEST_F(ViewEventsTest, NSelectsTheNetToolOnlyWhileALinkExists) {
    InstallAllRecorders();
    // With no LinkPath the n key selects nothing; once a path is set, upper-case N selects the net
    // tool.
    ViewWndShortcutKeyHandler('n');
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    Board().LinkPath = "/boards/amp.sch";
    ViewWndShortcutKeyHandler('N');
    EXPECT_EQ(Editor().CurrentTool, ToolType::HighlightNets);
}

TEST_F(ViewEventsTest, EveryEventIsDroppedWhileTheInterfaceIsNotIdle) {
    InstallAllRecorders();
    static int popups = 0;
    popups = 0;
    SetPopupMenuRole([](Point, int16_t) { ++popups; });
    // While UIIdle is kFalse each dispatcher returns at once: no family, popup, zoom or status-bar
    // update, and the last mouse point stays at its reset value (0, 0).
    Editor().UIIdle = kFalse;
    const std::string x = StatusBar().XCoordText;
    ViewWndMouseDownHandler(MouseButton::Left, 0, {5, 6});
    ViewWndMouseDownHandler(MouseButton::Right, 0, {5, 6});
    ViewWndMouseMovingHandler(MouseButton::Left, 0, {7, 8});
    ViewWndMouseUpHandler(MouseButton::Left, 0, {7, 8});
    ViewWndKeyPressHandler('+');
    ViewWndDblClickHandler({7, 8});
    const float zoom = View().Zoom;
    ViewWndScrollWheelHandler(0, 0, {7, 8}, 1);
    EXPECT_TRUE(g_familyCalls.empty());
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(View().Zoom, zoom);
    EXPECT_EQ(Gesture().LastMousePoint, (Point{0, 0}));
    EXPECT_EQ(StatusBar().XCoordText, x);

    Editor().UIIdle = kTrue;
    // Once idle, a move both reaches the family and stores its point, shift state and buttons,
    // which ResendLastMouseMove replays later.
    ViewWndMouseMovingHandler(MouseButton::Left, ShiftKey::Ctrl, {7, 8});
    EXPECT_EQ(g_familyCalls.size(), 1u);
    EXPECT_EQ(Gesture().LastMousePoint, (Point{7, 8}));
    EXPECT_EQ(Gesture().LastShift, ShiftKey::Ctrl);
    EXPECT_EQ(Gesture().LastButtons, MouseButton::Left);
}

TEST_F(ViewEventsTest, OnlyTheSelectToolGetsTheDoubleClick) {
    InstallAllRecorders();
    // The running program's select tool answers through the role.
    ProgramRoles roles = Roles();
    // Records the double click as a Select-family call with event 'c'.
    roles.SelectDblClickHandler = [](Point) { g_familyCalls.push_back({ToolFamily::Select, 'c', 0}); };
    SetProgramRoles(roles);
    Editor().CurrentTool = ToolType::Zoom;
    // Under another tool the double click still records the point and a left button, but calls no
    // handler.
    ViewWndDblClickHandler({3, 4});
    EXPECT_TRUE(g_familyCalls.empty());
    EXPECT_EQ(Gesture().LastMousePoint, (Point{3, 4}));
    EXPECT_EQ(Gesture().LastButtons, MouseButton::Left);
    Editor().CurrentTool = ToolType::Select;
    ViewWndDblClickHandler({3, 4});
    ASSERT_EQ(g_familyCalls.size(), 1u);
    EXPECT_EQ(g_familyCalls[0].event, 'c');
}

// ---- The right-click popup ------------------------------------------------------------------------------

class PopupTest : public ViewEventsTest {
   protected:
    void SetUp() override {
        ViewEventsTest::SetUp();
        InstallAllRecorders();
        popups.clear();
        SetPopupMenuRole([](Point p, int16_t inner) { popups.push_back({p, inner}); });
        // At zoom 1 with scroll (1000, 2000), the pad at mils (1100, 2100) sits at window (100,
        // 100) and the other pad at (200, 100).
        View().ScrollX = 1000;
        View().ScrollY = 2000;
        pad = PlacePad(1100, 2100, Layer::TopCopper, 40);  // window (100, 100)
        other = PlacePad(1200, 2100, Layer::TopCopper, 40);
    }
    struct Shown {
        Point point;
        int16_t inner;
    };
    // Static so the capture-free popup lambda can record each menu shown; cleared in SetUp.
    static std::vector<Shown> popups;
    int32_t pad = 0;
    int32_t other = 0;
};
std::vector<PopupTest::Shown> PopupTest::popups;

TEST_F(PopupTest, ARightClickOnAnItemSelectsItAndShowsTheMenu) {
    // Another entry is selected first so the test can show that the plain right click drops it.
    AddEntryToSelection(other);
    Editor().CurrentTool = ToolType::Zoom;
    // A right click in the idle state under the zoom tool switches to Select, selects only the pad
    // under the pointer, stores it as the popup entry with its mil point, and shows the menu at
    // the window point without reaching any family.
    ViewWndMouseDownHandler(MouseButton::Right, 0, {100, 100});
    EXPECT_TRUE(g_familyCalls.empty());  // the popup and nowhere else
    EXPECT_EQ(Editor().CurrentTool, ToolType::Select);
    EXPECT_EQ(Gesture().PopupEntry, pad);
    EXPECT_EQ(Gesture().PlacePoint, (Point{1100, 2100}));
    EXPECT_EQ(LayoutEntryAt(pad).Selected, kTrue);
    EXPECT_EQ(LayoutEntryAt(other).Selected, kFalse);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].point, (Point{100, 100}));
    EXPECT_EQ(popups[0].inner, kFalse);

    // Shift keeps the selection and adds; a four-layer board shows the inner-plane items.
    Board().CopperLayers = 4;
    // Shift adds the pad to the selection instead of replacing it, and with four copper layers the
    // menu is asked to show the inner-plane items.
    ViewWndMouseDownHandler(MouseButton::Right, ShiftKey::Shift, {200, 100});
    EXPECT_EQ(LayoutEntryAt(pad).Selected, kTrue);
    EXPECT_EQ(LayoutEntryAt(other).Selected, kTrue);
    EXPECT_EQ(Gesture().AddToSelection, kTrue);
    EXPECT_EQ(popups.back().inner, kTrue);
}

TEST_F(PopupTest, ARightClickOnEmptySpaceClearsTheSelectionAndTheInfoLine) {
    AddEntryToSelection(other);
    SetInfoLine("something");
    Settings().SnapToGrid = kTrue;
    Settings().SnapSpacing = 50;
    // The window point (20, 30) is mils (1020, 2030); with a 50-mil grid that snaps to (1000,
    // 2050), the place point stored for the menu, even with Ctrl held.
    ViewWndMouseDownHandler(MouseButton::Right, ShiftKey::Ctrl, {20, 30});  // (1020, 2030) mils
    // -1 marks no entry under the pointer; the selection and the info line are cleared and the
    // menu still shows.
    EXPECT_EQ(Gesture().PopupEntry, -1);
    EXPECT_EQ(IsAnythingSelected(), kFalse);
    EXPECT_EQ(StatusBar().InfoLineText, "");
    EXPECT_EQ(Gesture().PlacePoint, (Point{1000, 2050}));
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(PopupTest, TheRightButtonGoesToTheToolOutsideTheIdleStateOrWithTheScrollSetting) {
    // Three ways the right press skips the popup: a gesture under way, a pan in progress, or the
    // RightMouseButton setting of 1. Each press goes to the tool's family instead, and the pad
    // under the pointer is not selected.
    Gesture().GestureState = GestureValue::TraceRouting;
    ViewWndMouseDownHandler(MouseButton::Right, 0, {100, 100});
    Gesture().GestureState = GestureValue::Idle;
    Gesture().Panning = kTrue;
    ViewWndMouseDownHandler(MouseButton::Right, 0, {100, 100});
    Gesture().Panning = kFalse;
    Settings().RightMouseButton = 1;
    ViewWndMouseDownHandler(MouseButton::Right, 0, {100, 100});
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(g_familyCalls.size(), 3u);
    EXPECT_EQ(LayoutEntryAt(pad).Selected, kFalse);
}

// ---- Re-sent mouse move -----------------------------------------------------------------------------

TEST_F(ViewEventsTest, TheResentMouseMoveCarriesNegativeCoordinatesAndTheHeldState) {
    InstallBandTestTool();
    struct Case {
        const char* name;
        Point point;
    };
    // Points left of or above the window keep their negative coordinates rather than being
    // clipped, and the inside point passes through unchanged.
    const Case cases[] = {{"left", {-30, 50}}, {"above", {40, -7}}, {"both", {-1, -1}}, {"inside", {5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gesture().LastMousePoint = c.point;
        Gesture().LastButtons = MouseButton::Left | MouseButton::Middle;
        Gesture().LastShift = ShiftKey::Shift | ShiftKey::Ctrl;
        BandToolCalls().clear();
        // The re-sent move replays the stored point, buttons and shift state to the current tool
        // as a single move event.
        ResendLastMouseMove();
        ASSERT_EQ(BandToolCalls().size(), 1u);
        const BandToolCall& call = BandToolCalls()[0];
        EXPECT_EQ(call.event, 'm');
        EXPECT_EQ(call.point, c.point);
        EXPECT_EQ(call.buttons, MouseButton::Left | MouseButton::Middle);
        EXPECT_EQ(call.shift, ShiftKey::Shift | ShiftKey::Ctrl);
    }
}

// ---- Outlines over the background -----------------------------------------------------------------------

TEST_F(ViewEventsTest, AnInvertedOutlineDrawnAndErasedLeavesThePictureAsItWas) {
    // At zoom 1 the scroll puts mil (1100, 2100) at window (100, 100); window (80, 100) lies on
    // the left edge of the first outline, over the drawn items.
    View().ScrollX = 1000;
    View().ScrollY = 2000;
    PlacePad(1100, 2100, Layer::TopCopper, 60);
    PlaceRect(1020, 2020, 1250, 2150, Layer::Silkscreen);
    RedrawView();
    const std::vector<gdi::Colour> before = WindowPixels();
    const gdi::Colour under = WindowPixel(80, 100);
    // Live GDI object counts before the outline work, compared at the end to show that every DC,
    // bitmap and pen it made was freed.
    const gdi::ObjectCounts objects = gdi::CountLiveObjects();

    // The background is saved first because each later outline erases the previous one by copying
    // from this saved picture.
    SaveViewBackground(ViewWindowDC());
    const Rect first{80, 80, 150, 140};
    DrawOutlineOverBackground(ViewWindowDC(), first, 2, [&first](gdi::HDC dc) {
        // The outline rect is in window pixels; adding the scroll turns it into the canvas pixels
        // handed to DrawRubberBandRect.
        DrawRubberBandRect(dc,
                           {first.left + 1000, first.top + 2000, first.right + 1000, first.bottom + 2000});
    });
    // The drawn area is kept as DragOutline so the next draw knows what to erase.
    EXPECT_EQ(Gesture().DragOutline, first);
    EXPECT_NE(WindowPixels(), before);
    // Inverted drawing turns the pixel into the complement of its 24 colour bits.
    EXPECT_EQ(WindowPixel(80, 100), (~under) & 0xFFFFFFu);  // inverted

    // The next outline takes the old one's area from the clean background.
    const Rect second{10, 10, 40, 30};
    DrawOutlineOverBackground(ViewWindowDC(), second, 2, [&second](gdi::HDC dc) {
        DrawRubberBandRect(
            dc, {second.left + 1000, second.top + 2000, second.right + 1000, second.bottom + 2000});
    });
    // Drawing the second outline restored the first one's area from the saved background, so (80,
    // 100) is back to its old colour.
    EXPECT_EQ(WindowPixel(80, 100), under);
    EXPECT_NE(WindowPixels(), before);

    RestoreViewBackground(ViewWindowDC());
    // Restoring the whole background removes the second outline as well.
    EXPECT_EQ(WindowPixels(), before);
    FreeViewBackground();
    FreeViewBackground();  // safe without a buffer
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.dcs, objects.dcs);
    EXPECT_EQ(after.bitmaps, objects.bitmaps);
    EXPECT_EQ(after.pens, objects.pens);
}

TEST_F(ViewEventsTest, TheDottedBandIsDrawnInTheComplementOfTheBackground) {
    Settings().RgbBackground = gdi::Rgb(10, 20, 30);
    // The window is filled with the background colour so every pixel the band does not touch keeps
    // it.
    FillWindow(gdi::Rgb(10, 20, 30));
    SaveViewBackground(ViewWindowDC());
    const Rect band{20, 30, 61, 51};  // pointer at (60, 50)
    DrawOutlineOverBackground(ViewWindowDC(), band, 0, [&band](gdi::HDC dc) { DrawDottedBand(dc, band); });
    // Each channel is 255 less the background's: 255 - 10, 255 - 20, 255 - 30.
    const gdi::Colour ink = gdi::Rgb(245, 235, 225);
    EXPECT_EQ(WindowPixel(20, 30), ink);
    int inked = 0;
    // The top edge spans x from 20 to 61, 42 pixels; a dotted pen inks more than 10 of them but
    // not all.
    for (int32_t x = 20; x <= 61; ++x) inked += WindowPixel(x, 30) == ink ? 1 : 0;
    EXPECT_GT(inked, 10);
    EXPECT_LT(inked, 42);  // dotted, not solid
    EXPECT_EQ(WindowPixel(62, 30), gdi::Rgb(10, 20, 30));
    EXPECT_EQ(WindowPixel(40, 40), gdi::Rgb(10, 20, 30));  // no brush
    FreeViewBackground();
}

// ---- Auto-scroll --------------------------------------------------------------------------------------

TEST_F(ViewEventsTest, AutoScrollStepsAtMostEvery57MillisecondsAndStopsAtTheBarLimits) {
    // One auto-scroll step moves the bar by 1.5 small changes, rounded.
    const int32_t step = RoundHalfEven(1.5 * HScrollbar().SmallChange);
    const int32_t start = HScrollbar().Value;
    // With the next step due now, the first call scrolls at once and starts the timer.
    Gesture().NextAutoScrollTime = g_now;
    AutoScrollView(ViewWindowDC(), MouseButton::Left, 0, {-5, 50}, kFalse);
    EXPECT_EQ(HScrollbar().Value, start - step);
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kTrue);
    // 0.05 s later is under the 57-ms gap, so the bar stays; another 0.01 s makes 0.06 s and the
    // second step comes.
    g_now += 0.05;
    AutoScrollView(ViewWindowDC(), MouseButton::Left, 0, {-5, 50}, kFalse);
    EXPECT_EQ(HScrollbar().Value, start - step);
    g_now += 0.01;
    AutoScrollView(ViewWindowDC(), MouseButton::Left, 0, {-5, 50}, kFalse);
    EXPECT_EQ(HScrollbar().Value, start - 2 * step);
    // The offset follows the bar by the same rule as SetHorizontalScrollPosition: value over
    // scale, less half the view.
    EXPECT_EQ(View().ScrollX, RoundHalfEven(static_cast<float>(HScrollbar().Value) / View().HScrollScale -
                                            View().ViewWidth / 2.0));

    // 3000 paced steps with the pointer left of and below the window drive the horizontal bar to
    // its minimum and the vertical bar to its maximum, where they stop.
    for (int i = 0; i < 3000; ++i) {
        g_now += 0.06;
        AutoScrollView(ViewWindowDC(), MouseButton::Left, 0, {-5, 250}, kFalse);
    }
    EXPECT_EQ(HScrollbar().Value, kScrollBarMin);
    EXPECT_EQ(VScrollbar().Value, kScrollBarMax);

    // Back inside the window: the timer stops.
    AutoScrollView(ViewWindowDC(), MouseButton::Left, 0, {10, 10}, kFalse);
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kFalse);
}

TEST_F(ViewEventsTest, APointOnTheFarEdgeStartsTheTimerWithoutScrolling) {
    const int32_t h = HScrollbar().Value;
    const int32_t v = VScrollbar().Value;
    // The point (300, 200) is one past the last pixel of the 300 by 200 view: it starts the timer
    // but gives no step in either direction.
    AutoScrollView(ViewWindowDC(), MouseButton::Left, 0, {View().ViewWidth, View().ViewHeight}, kFalse);
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kTrue);
    EXPECT_EQ(HScrollbar().Value, h);
    EXPECT_EQ(VScrollbar().Value, v);
    // Turned off so the timer does not stay enabled into TearDown.
    SetAutoScrollTimerEnabled(kFalse);
}

TEST_F(ViewEventsTest, AutoScrollDuringADragKeepsTheBackgroundCleanOfTheBand) {
    View().ScrollX = 1000;
    View().ScrollY = 2000;
    PlacePad(1100, 2100, Layer::TopCopper, 60);
    PlacePad(1150, 2100, Layer::BottomCopper, 60);
    RedrawView();
    InstallBandTestTool();
    // Down at (150, 60) and a move start a select rubber band; the next move, left of the window,
    // starts auto-scroll.
    ViewWndMouseDownHandler(MouseButton::Left, 0, {150, 60});
    ViewWndMouseMovingHandler(MouseButton::Left, 0, {100, 120});
    EXPECT_EQ(Gesture().GestureState, GestureValue::SelectRubberBand);
    ViewWndMouseMovingHandler(MouseButton::Left, 0, {-10, 120});  // left of the window
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kTrue);

    // The buffer holds the scrolled picture without the band: restoring it shows a clean repaint.
    RestoreViewBackground(ViewWindowDC());
    // Compared with a full repaint, the restored buffer must show the scrolled items with no trace
    // of the band.
    const std::vector<gdi::Colour> restored = WindowPixels();
    RedrawView();
    EXPECT_EQ(restored, WindowPixels());
    // Releasing the button stops the timer, returns to idle and frees the background DC.
    ViewWndMouseUpHandler(MouseButton::Left, 0, {-10, 120});
    EXPECT_EQ(IsAutoScrollTimerEnabled(), kFalse);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    EXPECT_FALSE(Gesture().BackgroundDC);
}

// ---- Panning -------------------------------------------------------------------------------------------

TEST_F(ViewEventsTest, MiddleButtonPanningBringsTheGrabbedPointUnderThePointer) {
    InstallBandTestTool();
    SetZoom(0.5f, kFalse);
    // The grab point is stored in mils, as the checks below divide the window point plus scroll by
    // Zoom.
    ViewWndMouseDownHandler(MouseButton::Middle, 0, {100, 80});
    EXPECT_EQ(Gesture().Panning, kTrue);
    const Point grabbed = Gesture().PanGrabPoint;
    // After the pointer moves to (160, 40), the scroll is set so that this window point maps back
    // to the grabbed mil point.
    ViewWndMouseMovingHandler(MouseButton::Middle, 0, {160, 40});
    const ViewTransform& v = View();
    // Up to the bar's resolution (one bar unit is about one canvas pixel here).
    EXPECT_NEAR((160 + v.ScrollX) / v.Zoom, grabbed.x, 3 / v.Zoom);
    EXPECT_NEAR((40 + v.ScrollY) / v.Zoom, grabbed.y, 3 / v.Zoom);
    // Panning leaves the gesture state as it was.
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
    ViewWndMouseUpHandler(MouseButton::Middle, 0, {160, 40});
    EXPECT_EQ(Gesture().Panning, kFalse);

    // A move without the middle button ends a pan that lost its release.
    ViewWndMouseDownHandler(MouseButton::Middle, 0, {100, 80});
    const int32_t scrollX = View().ScrollX;
    // Buttons 0 means the middle button is no longer held: the pan ends and the scroll is
    // untouched.
    PanMouseMovingHandler(0, 0, {20, 20});
    EXPECT_EQ(Gesture().Panning, kFalse);
    EXPECT_EQ(View().ScrollX, scrollX);
}

TEST_F(ViewEventsTest, PanningDuringATraceRunKeepsTheRunAndItsAnchor) {
    InstallBandTestTool();
    Gesture().GestureState = GestureValue::TraceRouting;
    Gesture().Anchor = {400, 300};  // canvas pixels at zoom 1
    SaveViewBackground(ViewWindowDC());
    // During a trace run the middle button still starts a pan.
    PanMouseDownHandler(MouseButton::Middle, 0, {100, 100});
    EXPECT_EQ(Gesture().Panning, kTrue);
    // An outline is set so the test can see the pan clear it.
    Gesture().DragOutline = {1, 2, 3, 4};
    PanMouseMovingHandler(MouseButton::Middle, 0, {130, 100});
    EXPECT_EQ(Gesture().GestureState, GestureValue::TraceRouting);
    // The run continues and its anchor in canvas pixels is unchanged across the pan.
    EXPECT_EQ(Gesture().Anchor, (Point{400, 300}));
    EXPECT_EQ(Gesture().DragOutline, (Rect{}));
    PanMouseUpHandler(MouseButton::Middle, 0, {130, 100});
    EXPECT_EQ(Gesture().Panning, kFalse);
    FreeViewBackground();

    // Other gesture states do not start a pan.
    Gesture().GestureState = GestureValue::SelectMoving;
    // From SelectMoving the pan handler does not start a pan.
    PanMouseDownHandler(MouseButton::Middle, 0, {100, 100});
    EXPECT_EQ(Gesture().Panning, kFalse);
}

// ---- Wheel and keys -------------------------------------------------------------------------------------

TEST_F(ViewEventsTest, WheelNotchesZoomBy1Point2EachAndRefuseAtTheLimits) {
    // Zero notches is refused. From zoom 1, two notches give 2.4, and one notch back divides by
    // 1.2 to give 2.0.
    EXPECT_EQ(ZoomWithWheel(0), kFalse);
    EXPECT_EQ(ZoomWithWheel(2), kTrue);
    EXPECT_FLOAT_EQ(View().Zoom, 2.4f);
    EXPECT_EQ(ZoomWithWheel(-1), kTrue);
    EXPECT_FLOAT_EQ(View().Zoom, 2.0f);
    SetZoom(9.0f, kFalse);
    // 9.0 × 1.2 = 10.8 passes the top limit of 10, so the step is refused and the zoom stays.
    EXPECT_EQ(ZoomWithWheel(1), kFalse);
    EXPECT_FLOAT_EQ(View().Zoom, 9.0f);
}

TEST_F(ViewEventsTest, AWheelZoomDuringADragKeepsTheAnchorOnItsPointInMils) {
    InstallBandTestTool();
    // Down and a move start a band; its anchor in canvas pixels is turned into mils at zoom 1
    // before the wheel turns.
    ViewWndMouseDownHandler(MouseButton::Left, 0, {100, 80});
    ViewWndMouseMovingHandler(MouseButton::Left, 0, {150, 120});
    const Point anchorMils{RoundHalfEven(Gesture().Anchor.x / View().Zoom),
                           RoundHalfEven(Gesture().Anchor.y / View().Zoom)};
    BandToolCalls().clear();
    ZoomWithWheelWhileDragging(1);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f);
    // After the zoom the anchor is the same mil point in canvas pixels at 1.2, rounded.
    EXPECT_EQ(Gesture().Anchor,
              (Point{RoundHalfEven(1.2 * anchorMils.x), RoundHalfEven(1.2 * anchorMils.y)}));
    // The re-sent move drew the band afresh at the new zoom.
    ASSERT_FALSE(BandToolCalls().empty());
    EXPECT_EQ(BandToolCalls().back().event, 'm');
    // The outline's right edge is one past the pointer's x of 150, as 61 was for the dotted band's
    // 60.
    EXPECT_EQ(Gesture().DragOutline.right, 151);

    // 9.9 × 1.2 = 11.88 is over the limit, so the wheel step below is refused.
    SetZoom(9.9f, kFalse);
    const Point anchor = Gesture().Anchor;
    BandToolCalls().clear();
    ZoomWithWheelWhileDragging(1);  // refused: nothing else happens
    EXPECT_EQ(Gesture().Anchor, anchor);
    EXPECT_TRUE(BandToolCalls().empty());
    // Key 27 ends the drag and returns to idle.
    ViewWndKeyPressHandler(27);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

TEST_F(ViewEventsTest, AZoomDuringAMoveTakesTheSelectionRectangleFromTheSelectionsOwnRule) {
    InstallBandTestTool();
    const int32_t pad = PlacePad(100, 100, Layer::TopCopper, 40);
    const int32_t corner = PlaceCorner(300, 100, Layer::TopCopper);
    // The trace joins the pad to a corner at (300, 100), so its rectangle reaches beyond the pad.
    const int32_t trace = PlaceTrace(pad, corner, Layer::TopCopper, 10);
    AddEntryToSelection(pad);
    AddEntryToSelection(trace);
    ViewWndMouseDownHandler(MouseButton::Left, 0, {100, 80});
    // Forced straight into the moving state so the wheel zoom takes the path for a moving
    // selection.
    Gesture().GestureState = GestureValue::SelectMoving;
    ZoomWithWheelWhileDragging(1);
    // The pad's repaint rectangle at the new zoom; the trace, whose rectangle reaches the corner, adds
    // nothing while it moves with its ends.
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f);
    EXPECT_EQ(Gesture().SelectionRect, LayoutEntryAt(pad).RepaintRect);
    Rect expected;
    // CallGetSelectionScreenRect gives the same rectangle, so the gesture's copy follows the
    // selection's own rule.
    CallGetSelectionScreenRect(&expected);
    EXPECT_EQ(Gesture().SelectionRect, expected);
    // Escape clears the forced move before TearDown.
    ViewWndKeyPressHandler(27);
}

TEST_F(ViewEventsTest, TheIdleKeysZoomScrollAndToggleSnapping) {
    InstallBandTestTool();
    const float start = View().Zoom;
    // '+' and '-' step by 1.5 each way.
    ViewWndKeyPressHandler('+');
    EXPECT_FLOAT_EQ(View().Zoom, start * 1.5f);
    ViewWndKeyPressHandler('-');
    EXPECT_FLOAT_EQ(View().Zoom, start);
    ViewWndKeyPressHandler('=');
    // '*' swaps between the last two views, so a second press returns to 1.5 times the start.
    ViewWndKeyPressHandler('*');
    EXPECT_FLOAT_EQ(View().Zoom, start);  // back to the earlier view
    ViewWndKeyPressHandler('*');
    EXPECT_FLOAT_EQ(View().Zoom, start * 1.5f);

    PlacePad(1000, 1000, Layer::TopCopper, 60);
    PlacePad(3000, 2000, Layer::TopCopper, 60);
    // The pads span 970 to 3030 by 970 to 2030 mils; 300 / (2060 × 1.15) is below 200 / (1060 ×
    // 1.15), so the width sets the zoom.
    ViewWndKeyPressHandler('F');
    EXPECT_NEAR(View().Zoom, 300 / (2060 * 1.15f), 1e-5);  // the width is the tighter axis

    const int16_t snap = Settings().SnapToGrid;
    static int saves = 0;
    saves = 0;
    ProgramRoles shell = TestProgramRoles();
    shell.SaveSnapSettings = [] { ++saves; };
    SetProgramRoles(shell);
    // 'g' flips SnapToGrid and calls the SaveSnapSettings role once.
    ViewWndKeyPressHandler('g');
    EXPECT_NE(Settings().SnapToGrid, snap);
    EXPECT_EQ(saves, 1);
}

TEST_F(ViewEventsTest, ArrowKeysStepTheBarsAndShowTheMoveTipOnlyWithASelection) {
    InstallBandTestTool();
    struct Case {
        const char* name;
        int16_t key;
        bool horizontal;
        int32_t sign;
    };
    const Case cases[] = {{"left", KeyCode::Left, true, -1},
                          {"right", KeyCode::Right, true, 1},
                          {"up", KeyCode::Up, false, -1},
                          {"down", KeyCode::Down, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference sees the bar after the key, so its value is copied into before first.
        const ScrollBarState& bar = c.horizontal ? HScrollbar() : VScrollbar();
        const int32_t before = bar.Value;
        ViewWndKeyPressHandler(c.key);
        // Each arrow moves its bar by one small change; with nothing selected the info line keeps
        // the text "Info" it began with.
        EXPECT_EQ(bar.Value, before + c.sign * bar.SmallChange);
        EXPECT_EQ(StatusBar().InfoLineText, "Info");  // nothing selected: no tip
    }

    const int32_t entry = PlacePad(500, 500, Layer::TopCopper, 60);
    AddEntryToSelection(entry);
    // With a selection the arrow also shows the tip about moving selected objects.
    ViewWndKeyPressHandler(KeyCode::Right);
    EXPECT_EQ(StatusBar().InfoLineText, "Tip:  Use Ctrl-Arrow keys to move selected objects.");

    // At a bar's limit nothing happens and no tip is shown.
    SetInfoLine("");
    // At the minimum the left arrow neither moves the bar nor shows the tip, seen against the info
    // line just cleared.
    SetHorizontalScrollPosition(kScrollBarMin);
    ViewWndKeyPressHandler(KeyCode::Left);
    EXPECT_EQ(HScrollbar().Value, kScrollBarMin);
    EXPECT_EQ(StatusBar().InfoLineText, "");
}

TEST_F(ViewEventsTest, DragAndRightHeldKeysZoomAndToggleOnlyWhatTheyMayChange) {
    InstallBandTestTool();
    ViewWndMouseDownHandler(MouseButton::Right, 0, {10, 10});  // popup off: right held
    Settings().RightMouseButton = 1;
    // With RightMouseButton at 1 the press goes to the tool and puts it in the right-held state.
    ViewWndMouseDownHandler(MouseButton::Right, 0, {10, 10});
    EXPECT_EQ(Gesture().GestureState, GestureValue::SelectRightHeld);
    const int16_t snap = Settings().SnapToGrid;
    ViewWndKeyPressHandler('g');  // not a key of the right-held state
    EXPECT_EQ(Settings().SnapToGrid, snap);
    // Zoom keys still work while right is held: 1 × 1.5.
    ViewWndKeyPressHandler('+');
    EXPECT_FLOAT_EQ(View().Zoom, 1.5f);
    // Releasing right ends the held state before the band drag begins.
    ViewWndMouseUpHandler(MouseButton::Right, 0, {10, 10});

    ViewWndMouseDownHandler(MouseButton::Left, 0, {100, 100});
    ViewWndMouseMovingHandler(MouseButton::Left, 0, {120, 120});
    // During a band drag upper-case G toggles snapping, unlike in the right-held state.
    ViewWndKeyPressHandler('G');
    EXPECT_NE(Settings().SnapToGrid, snap);
    const Rect outline = Gesture().DragOutline;
    EXPECT_EQ(outline.right, 121);  // the band stays until the next move
    ViewWndKeyPressHandler('-');
    // '-' brings the zoom back from 1.5 to 1.0 in the middle of the drag.
    EXPECT_FLOAT_EQ(View().Zoom, 1.0f);
    // Escape ends the drag.
    ViewWndKeyPressHandler(27);
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

}  // namespace
