/*
 * Fills a ProgramRoles table with the drawing window's functions and lambdas.
 * AddDrawingWindowRoles sets the repaint, zoom, status and event entries and calls
 * AddEditingToolRoles partway through. InstallDrawingWindowRoles applies this to the windowless
 * table and installs the result. Entries not assigned here keep whatever the table held.
 */
#include "drawing_window/drawing_window_roles.h"

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/scroll_wheel.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_place.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "drawing_window/widgets/status_bar_widget.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/layout_roles.h"
#include "layout_document/trace_widths.h"

void AddEditingToolRoles(ProgramRoles& roles) {
    roles.GetToolbarComponentOrientation = CallGetToolbarRotation;
    roles.DrawDraggedTempComponent = DrawDraggedTempComponent;
    roles.SetToolbarLayer = [](int16_t) {};
    roles.GetSelectedTraceType = []() -> int16_t {
        const TraceWidthList& list = TraceTypesLB();
        // A ListIndex outside ItemData, such as -1, gives 0 as the trace type.
        if (list.ListIndex < 0 || list.ListIndex >= static_cast<int32_t>(list.ItemData.size())) return 0;
        return static_cast<int16_t>(list.ItemData[list.ListIndex]);
    };
    // The loop does not stop at a match, so the last row holding that value wins; with no match,
    // ListIndex is left unchanged.
    roles.SelectTraceTypeInList = [](int16_t row) {
        TraceWidthList& list = TraceTypesLB();
        for (size_t i = 0; i < list.ItemData.size(); ++i)
            if (list.ItemData[i] == row) list.ListIndex = static_cast<int32_t>(i);
    };
    roles.GetToolbarFilledPlaneType = []() -> int16_t { return 1; };
    roles.UpdateSelectedNet = [](int32_t) { SetInfoLine(""); };
    roles.ClearNetHighlight = [] {};
    roles.RestorePreviousTool = [] { CallSideToolbarHandler(Editor().PreviousTool); };
    roles.EditProperties = [](int16_t, int32_t) {};
    roles.CaptureMouse = [](int16_t) {};
    roles.EndTraceDrawing = EndTraceDrawing;
    roles.ConnectDrawnTraceNodes = ConnectDrawnTraceNodes;
}

void AddDrawingWindowRoles(ProgramRoles& roles) {
    roles.RepaintDirtyRect = RepaintDirtyRect;
    roles.RedrawView = RedrawView;
    roles.ZoomToPoint = ZoomToPoint;
    roles.ZoomToFitLayout = ZoomToFitLayout;
    roles.RescaleLayout = RescaleLayout;
    roles.SetInfoLineNow = SetInfoLineNow;
    roles.ViewUpdate = ViewAreaUpdated;
    roles.ViewWindowsChanged = ViewWindowsChanged;
    roles.CursorPosition = PointerInWindow;
    roles.ShowPanCursor = ShowPanCursor;
    roles.StatusBarChanged = StatusBarChanged;
    AddEditingToolRoles(roles);
    // Must come after AddEditingToolRoles, which sets CaptureMouse to a no-op; assigned before
    // that call, it would be overwritten.
    roles.CaptureMouse = KeepViewMouse;
    roles.ViewWndMouseDownHandler = ViewWndMouseDownHandler;
    roles.ViewWndMouseMovingHandler = ViewWndMouseMovingHandler;
    roles.ViewWndMouseUpHandler = ViewWndMouseUpHandler;
    roles.ViewWndKeyPressHandler = ViewWndKeyPressHandler;
    roles.ViewWndShortcutKeyHandler = ViewWndShortcutKeyHandler;
    roles.ViewWndScrollWheelHandler = ViewWndScrollWheelHandler;
    roles.SelectDblClickHandler = SelectDblClickHandler;
    roles.NudgeSelection = NudgeSelection;
}

void InstallDrawingWindowRoles() {
    // Starting from the windowless roles keeps their answers for every entry this module leaves
    // alone.
    ProgramRoles roles = WindowlessProgramRoles();
    AddDrawingWindowRoles(roles);
    SetProgramRoles(roles);
}
