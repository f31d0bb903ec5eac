/*
 * Fixture for the editing-tool tests. SetUp resets the view, the editor and the status bar,
 * installs the editing tools, and swaps the program roles for lambdas that write into one
 * file-level FakeToolShell, so tests read back through TestShell() what the tools asked of the
 * shell. The clock is pinned to g_now through SetClockSourceForTests. Down, Move, Up and Key call
 * the view's handlers directly rather than going through Qt events. TearDown ends any open
 * gesture, stops auto-scroll, and puts back the test roles and the real clock.
 */
#include "tool_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"
#include "layout_document/program_roles.h"
#include "platform/timers.h"
#include "tests/support/test_roles.h"
#include "view_fixture.h"

namespace {

// Shared by all tests and replaced with a fresh value in each SetUp.
FakeToolShell g_shell;
// Time seen by the tools through FakeClock; SetUp sets it back to 1000.
double g_now = 1000;

double FakeClock() {
    return g_now;
}

// Acts as a tool-bar click: it records the tool, makes it current and clears the info line.
void ShellSelectsTool(int16_t tool) {
    g_shell.ToolsSelected.push_back(tool);
    Editor().CurrentTool = tool;
    SetInfoLine("");
}

}  // namespace

FakeToolShell& TestShell() {
    return g_shell;
}

void ToolTest::SetUp() {
    ResetTestView();
    ResetEditorState();
    ResetStatusBar();
    RemoveAllToolHandlers();
    InitViewEventHandlers();
    InstallEditingTools();
    g_shell = FakeToolShell{};
    g_shell.TraceType = GetTraceWidthRow(10);
    ProgramRoles roles = TestProgramRoles();
    roles.SideToolbarHandler = ShellSelectsTool;
    roles.GetToolbarLayer = [] { return g_shell.Layer; };
    roles.SetToolbarLayer = [](int16_t layer) { g_shell.Layer = layer; };
    roles.GetSelectedTraceType = [] { return g_shell.TraceType; };
    roles.SelectTraceTypeInList = [](int16_t row) { g_shell.TraceType = row; };
    roles.GetToolbarFilledPlaneType = [] { return g_shell.PlaneType; };
    // Counts the call, then reselects the editor's previous tool through the same path as a
    // tool-bar click.
    roles.RestorePreviousTool = [] {
        ++g_shell.RestoreCalls;
        ShellSelectsTool(Editor().PreviousTool);
    };
    roles.ClearNetHighlight = [] { ++g_shell.ClearHighlightCalls; };
    roles.UpdateSelectedNet = [](int32_t entry) { g_shell.SelectedNets.push_back(entry); };
    roles.EditProperties = [](int16_t dialog, int32_t entry) {
        g_shell.Dialogs.emplace_back(static_cast<PropertiesDialog>(dialog), entry);
    };
    SetProgramRoles(roles);
    g_now = 1000;
    platform::SetClockSourceForTests(FakeClock);
    // 321 by 221 gives a 300 by 200 window.
    ArrangeViewWindows(0, 0, 321, 221);  // a 300 by 200 window
    SetZoom(1.0f, kFalse);
    // With zoom 1 and both scroll offsets at 0, a window pixel is a mil, and RedrawView then
    // builds the picture the tests start from.
    View().ScrollX = 0;
    View().ScrollY = 0;
    View().PreviousZoom = 0;
    RedrawView();
}

void ToolTest::TearDown() {
    // Closes any gesture left open and stops the timer before the roles and the clock source are
    // put back.
    EndOpenGesture();
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    InstallTestProgramRoles();
    platform::SetClockSourceForTests(nullptr);
    ReleaseTestView();
}

void ToolTest::Down(int32_t x, int32_t y, int16_t buttons, int16_t shift) {
    ViewWndMouseDownHandler(buttons, shift, {x, y});
}

void ToolTest::Move(int32_t x, int32_t y, int16_t buttons, int16_t shift) {
    ViewWndMouseMovingHandler(buttons, shift, {x, y});
}

void ToolTest::Up(int32_t x, int32_t y, int16_t buttons, int16_t shift) {
    ViewWndMouseUpHandler(buttons, shift, {x, y});
}

void ToolTest::Click(int32_t x, int32_t y, int16_t shift) {
    Down(x, y, MouseButton::Left, shift);
    Up(x, y, MouseButton::Left, shift);
}

// Each axis moves by at most 5 pixels per step. Example: (0,0) to (12,-3) moves through (5,-3),
// (10,-3) and (12,-3), then releases at (12,-3).
void ToolTest::Drag(Point from, Point to, int16_t shift) {
    Down(from.x, from.y, MouseButton::Left, shift);
    Point p = from;
    while (p.x != to.x || p.y != to.y) {
        p.x += std::clamp(to.x - p.x, -5, 5);
        p.y += std::clamp(to.y - p.y, -5, 5);
        Move(p.x, p.y, MouseButton::Left, shift);
    }
    Up(to.x, to.y, MouseButton::Left, shift);
}

void ToolTest::Key(int16_t keyCode) {
    ViewWndKeyPressHandler(keyCode);
}

void ToolTest::UseTool(int16_t tool) {
    Editor().CurrentTool = tool;
}

// Entries are numbered from 1 up to LayoutHighestUsed inclusive, and any entry whose Kind matches
// is kept in that order.
std::vector<int32_t> EntriesOfKind(int16_t kind) {
    std::vector<int32_t> entries;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
        if (LayoutEntryAt(i).Kind == kind) entries.push_back(i);
    return entries;
}
