/*
 * Routes the view window's events to the handler of the current tool. Each dispatcher first drops
 * the event unless the UI-idle flag is kTrue. The mouse dispatchers then store the event in the
 * gesture state before they look at the tool, so the stored event is kept even for tools that have
 * no handler. For mouse and key events, Routable separates tool values outside the known set,
 * which raise an internal error, from known tools without a handler, which are dropped without a
 * message. The wheel dispatcher checks only that the tool is known. Its default branch turns the
 * wheel into zooming, so known tools without their own wheel handler can still zoom.
 */
#include "schematic_editor/view_dispatch.h"

#include <string>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_place.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/context_toolbars.h"
#include "schematic_editor/tool_line.h"
#include "schematic_editor/tool_place_component.h"
#include "schematic_editor/tool_select.h"
#include "schematic_editor/tool_place_items.h"
#include "schematic_editor/tool_wire.h"

namespace wiremill {

namespace {

bool Accepting() {
    return Editor().UIIdle == kTrue;
}

// Called before the tool check, so the stored event is updated even when no handler receives the
// event.
void StoreMouseEvent(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    g.LastMousePoint = point;
    g.LastShift = shift;
    g.LastButtons = buttons;
}

// The tools whose handlers exist; the others take no events until they are built.
bool IsBuiltTool(int16_t tool) {
    switch (tool) {
        case SchematicTool::Select:
        case SchematicTool::Zoom:
        case SchematicTool::PlaceComponent:
        case SchematicTool::PlaceSymbol:
        case SchematicTool::Wire:
        case SchematicTool::Disconnect:
        case SchematicTool::SetOrigin:
        case SchematicTool::Pin:
        case SchematicTool::WireCorner:
        case SchematicTool::Rectangle:
        case SchematicTool::Arc:
        case SchematicTool::Text:
        case SchematicTool::Line:
            return true;
        default:
            return false;
    }
}

// Select through Text form a range, and SetOrigin is accepted on its own; only these values count
// as known.
bool IsKnownTool(int16_t tool) {
    return (tool >= SchematicTool::Select && tool <= SchematicTool::Text) || tool == SchematicTool::SetOrigin;
}

// An unknown tool shows an error naming the dispatcher, e.g. "Invalid case in
// ViewWndMouseUpHandler()", and returns false; a known tool without a handler returns false with
// no message.
bool Routable(int16_t tool, const char* dispatcher) {
    if (!IsKnownTool(tool)) {
        platform::ShowInternalError(std::string("Invalid case in ") + dispatcher + "()");
        return false;
    }
    return IsBuiltTool(tool);
}

}  // namespace

void ViewWndMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    StoreMouseEvent(buttons, shift, point);
    const ViewInteractionState& g = Gesture();
    // The popup opens only while the right-button setting is 0, no gesture is running and the view
    // is not panning; any other right press goes on to the tool's handler.
    if ((buttons & MouseButton::Right) != 0 && Settings().RightMouseButton == 0 &&
        g.GestureState == GestureValue::Idle && g.Panning == kFalse) {
        PopupMenuMouseDownHandler(buttons, shift, point);
        return;
    }
    const int16_t tool = Editor().CurrentTool;
    if (!Routable(tool, "ViewWndMouseDownHandler")) return;
    switch (tool) {
        case SchematicTool::Select: SelectMouseDownHandler(buttons, shift, point); return;
        case SchematicTool::Zoom: ZoomMouseDownHandler(buttons, shift, point); return;
        case SchematicTool::PlaceComponent:
        // Both placing tools share one handler, which tells them apart by the tool value.
        case SchematicTool::PlaceSymbol: PlaceComponentMouseDownHandler(buttons, shift, point, tool); return;
        case SchematicTool::Wire: TraceMouseDownHandler(buttons, shift, point, kFalse); return;
        // The same handler serves both tools; the last argument selects the disconnect behaviour.
        case SchematicTool::Disconnect: TraceMouseDownHandler(buttons, shift, point, kTrue); return;
        case SchematicTool::SetOrigin: SetOriginMouseDownHandler(buttons, shift, point); return;
        case SchematicTool::Line: LineMouseDownHandler(buttons, shift, point); return;
        case SchematicTool::Pin:
        case SchematicTool::WireCorner:
        case SchematicTool::Rectangle:
        case SchematicTool::Arc:
        // The five item tools share one handler; PlacedKindOfTool gives it the kind of item to
        // place.
        case SchematicTool::Text: PlaceItemMouseDownHandler(buttons, shift, point, PlacedKindOfTool(tool)); return;
        default: return;
    }
}

void ViewWndMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    StoreMouseEvent(buttons, shift, point);
    // The cursor coordinates follow every move of a known or unknown tool, before the tool check.
    UpdateCursorCoordinates(point.x, point.y);
    const int16_t tool = Editor().CurrentTool;
    if (!Routable(tool, "ViewWndMouseMovingHandler")) return;
    switch (tool) {
        case SchematicTool::Select: SelectMouseMovingHandler(buttons, shift, point); return;
        case SchematicTool::Zoom: ZoomMouseMovingHandler(buttons, shift, point); return;
        case SchematicTool::PlaceComponent:
        // The :: prefix calls the shared drawing-window handler in the global namespace.
        case SchematicTool::PlaceSymbol: ::PlaceComponentMouseMovingHandler(buttons, shift, point, tool); return;
        case SchematicTool::Wire:
        case SchematicTool::Disconnect: TraceMouseMovingHandler(buttons, shift, point); return;
        case SchematicTool::SetOrigin: SetOriginMouseMovingHandler(buttons, shift, point); return;
        case SchematicTool::Line: LineMouseMovingHandler(buttons, shift, point); return;
        case SchematicTool::Pin:
        case SchematicTool::WireCorner:
        case SchematicTool::Rectangle:
        case SchematicTool::Arc:
        case SchematicTool::Text: PlaceItemMouseMovingHandler(buttons, shift, point); return;
        default: return;
    }
}

void ViewWndMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    StoreMouseEvent(buttons, shift, point);
    const int16_t tool = Editor().CurrentTool;
    if (!Routable(tool, "ViewWndMouseUpHandler")) return;
    switch (tool) {
        case SchematicTool::Select: SelectMouseUpHandler(buttons, shift, point); return;
        case SchematicTool::Zoom: ZoomMouseUpHandler(buttons, shift, point); return;
        case SchematicTool::PlaceComponent:
        case SchematicTool::PlaceSymbol: ::PlaceComponentMouseUpHandler(buttons, shift, point, tool); return;
        case SchematicTool::Wire:
        // The releases of a wire or disconnect run go to the shared run procedure in the global
        // namespace.
        case SchematicTool::Disconnect: ::TraceMouseUpHandler(buttons, shift, point); return;
        case SchematicTool::SetOrigin: SetOriginMouseUpHandler(buttons, shift, point); return;
        case SchematicTool::Line: LineMouseUpHandler(buttons, shift, point); return;
        case SchematicTool::Pin:
        case SchematicTool::WireCorner:
        case SchematicTool::Rectangle:
        case SchematicTool::Arc:
        case SchematicTool::Text: PlaceItemMouseUpHandler(buttons, shift, point); return;
        default: return;
    }
}

void ViewWndKeyPressHandler(int16_t keyCode) {
    if (!Accepting()) return;
    const int16_t tool = Editor().CurrentTool;
    if (!Routable(tool, "ViewWndKeyPressHandler")) {
        // A tool not built yet still takes the keys every idle tool shares.
        if (IsKnownTool(tool) && Gesture().GestureState == GestureValue::Idle) ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    switch (tool) {
        case SchematicTool::Select: SelectKeyPressHandler(keyCode); return;
        case SchematicTool::Zoom: ZoomKeyPressHandler(keyCode); return;
        case SchematicTool::PlaceComponent:
        case SchematicTool::PlaceSymbol: PlaceComponentKeyPressHandler(keyCode, tool); return;
        case SchematicTool::Wire: TraceKeyPressHandler(keyCode); return;
        // The disconnect tool gets only the shared shortcut keys, not the wire tool's key handler.
        case SchematicTool::Disconnect: ViewWndShortcutKeyHandler(keyCode); return;
        case SchematicTool::SetOrigin: SetOriginKeyPressHandler(keyCode); return;
        case SchematicTool::Line: LineKeyPressHandler(keyCode); return;
        case SchematicTool::Pin:
        case SchematicTool::WireCorner:
        case SchematicTool::Rectangle:
        case SchematicTool::Arc:
        case SchematicTool::Text: PlaceItemKeyPressHandler(keyCode); return;
        default: return;
    }
}

void ViewWndScrollWheelHandler(int16_t, int16_t, Point, int16_t notches) {
    if (!Accepting()) return;
    const int16_t tool = Editor().CurrentTool;
    // Only the known-tool check applies here: a known tool without a handler is not rejected, and
    // reaches the default branch.
    if (!IsKnownTool(tool)) {
        platform::ShowInternalError("Invalid case in ViewWndScrollWheelHandler()");
        return;
    }
    switch (tool) {
        case SchematicTool::Select: SelectScrollWheelHandler(notches); return;
        case SchematicTool::Zoom: ZoomScrollWheelHandler(notches); return;
        case SchematicTool::PlaceComponent:
        // The placing tools use the item tools' wheel handler.
        case SchematicTool::PlaceSymbol: PlaceItemScrollWheelHandler(notches); return;
        case SchematicTool::Wire: ::TraceScrollWheelHandler(notches); return;
        case SchematicTool::Pin:
        case SchematicTool::WireCorner:
        case SchematicTool::Rectangle:
        case SchematicTool::Arc:
        case SchematicTool::Text: PlaceItemScrollWheelHandler(notches); return;
        case SchematicTool::Line: LineScrollWheelHandler(notches); return;
        default:
            // The disconnect tool, the set-origin mode and the idle tools zoom about the pointer.
            if (Gesture().GestureState == GestureValue::Idle || tool == SchematicTool::Disconnect ||
                tool == SchematicTool::SetOrigin) {
                ZoomWithWheel(notches);
            }
            return;
    }
}

void PopupMenuMouseDownHandler(int16_t, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    // The guard is repeated because the handler is public; a busy gesture or a UI that is not idle
    // leaves everything unchanged.
    if (g.GestureState != GestureValue::Idle || Editor().UIIdle != kTrue) return;
    // Switches to the select tool first; DoEvents then lets queued events be processed before the
    // hit test.
    CallSideToolbarHandler(SchematicTool::Select);
    platform::DoEvents();
    g.PlacePoint = WindowToMils(point);
    // Either Shift or Ctrl adds the item to the selection instead of replacing it.
    g.AddToSelection = (shift & (ShiftKey::Shift | ShiftKey::Ctrl)) != 0 ? kTrue : kFalse;
    // The hit test works in canvas pixels: a window point (100, 50) with ScrollX 300 and ScrollY
    // 200 becomes (400, 250).
    const Point canvas{point.x + View().ScrollX, point.y + View().ScrollY};
    int32_t slot = 0;
    // The undo list is cleared on every popup press, whether or not an item is hit.
    ClearUndoList();
    // A nonzero result means an item was hit, and its entry is written to slot.
    if (FindLayoutItemAtPoint(canvas, &slot) != 0) {
        g.PopupEntry = slot;
        if (g.AddToSelection == kFalse) ClearSelection();
        SelectEntryWithGroup(slot);
    } else {
        // -1 marks a click on empty space; the selection is then cleared even with Shift or Ctrl
        // held.
        g.PopupEntry = -1;
        ClearSelection();
        SetInfoLine("");
    }
    // The changed selection is repainted before the menu opens.
    CallRepaintDirtyRect();
    CallShowPopupMenu(point, kFalse);
}

void AddSchematicEditorRoles(ProgramRoles& roles) {
    roles.ViewWndMouseDownHandler = ViewWndMouseDownHandler;
    roles.ViewWndMouseMovingHandler = ViewWndMouseMovingHandler;
    roles.ViewWndMouseUpHandler = ViewWndMouseUpHandler;
    roles.ViewWndKeyPressHandler = ViewWndKeyPressHandler;
    roles.ViewWndShortcutKeyHandler = ViewWndShortcutKeyHandler;
    roles.ViewWndScrollWheelHandler = ViewWndScrollWheelHandler;
    roles.SelectDblClickHandler = SelectDblClickHandler;
    roles.NudgeSelection = NudgeSelection;
    roles.EndTraceDrawing = EndTraceDrawing;
    roles.ConnectDrawnTraceNodes = ConnectDrawnTraceNodes;
    roles.GetToolbarComponentOrientation = GetToolbarComponentOrientation;
}

}  // namespace wiremill
