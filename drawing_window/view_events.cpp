/*
 * Routes the drawing window's mouse, key, double-click and wheel events to the current tool. Each
 * tool family installs a set of handlers into a table indexed by ToolFamily. RouteFor maps the
 * current tool to a family plus an argument: an item kind, a layer or a disconnect flag. Every
 * event is dropped unless the editor's UIIdle flag is kTrue. Some tools send their keys or wheel
 * to the shared shortcut and zoom services instead. Tool changes by key go through SelectTool,
 * which runs the installed gesture ender before the toolbar role switches tools.
 */
#include "drawing_window/view_events.h"

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view_drag.h"
#include "layout_document/program_roles.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"
#include <algorithm>
#include <cstdlib>
#include "drawing_window/repaint.h"
#include "drawing_window/view.h"
#include "drawing_window/view_window.h"
#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/hit_testing.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "platform/events.h"
#include "platform/timers.h"

namespace {

// Holds one entry per family; every entry is empty until InstallToolHandlers fills it, and
// RemoveAllToolHandlers empties all of them.
std::array<ToolEventHandlers, static_cast<size_t>(ToolFamily::Count)> g_families;
// Set by InstallGestureEnder; SelectTool calls it only when it is non-null.
void (*g_endGesture)() = nullptr;

const ToolEventHandlers& Family(ToolFamily family) {
    return g_families[static_cast<size_t>(family)];
}

bool IsInstalled(ToolFamily family) {
    const ToolEventHandlers& h = Family(family);
    // A family counts as installed only with all three mouse handlers. KeyPress and ScrollWheel
    // are optional and are checked for null where they are called.
    return h.MouseDown != nullptr && h.MouseMoving != nullptr && h.MouseUp != nullptr;
}

bool Accepting() {
    // Compared with kTrue, so any other value, not just kFalse, drops the event.
    return Editor().UIIdle == kTrue;
}

// Where an event of the current tool goes: the family and the argument the routing adds.
struct Route {
    bool valid = false;  // a tool value the dispatcher knows
    ToolFamily family = ToolFamily::Count;
    // Holds the item kind, the layer or the disconnect flag, depending on the family.
    int16_t argument = 0;
};

Route RouteFor(int16_t tool) {
    switch (tool) {
        case ToolType::Select:
            return {true, ToolFamily::Select, 0};
        case ToolType::Zoom:
            return {true, ToolFamily::Zoom, 0};
        case ToolType::Pad:
            return {true, ToolFamily::PlaceItem, ItemKind::Pad};
        case ToolType::Corner:
            return {true, ToolFamily::PlaceItem, ItemKind::Corner};
        case ToolType::Text:
            return {true, ToolFamily::PlaceItem, ItemKind::Text};
        case ToolType::Rectangle:
            return {true, ToolFamily::PlaceItem, ItemKind::Rectangle};
        case ToolType::Arc:
            return {true, ToolFamily::PlaceItem, ItemKind::Arc};
        case ToolType::EdgeMarker:
            return {true, ToolFamily::PlaceItem, ItemKind::BoardEdge};
        case ToolType::Component:
            return {true, ToolFamily::PlaceComponent, 0};
        case ToolType::Trace: {
            // Decided at each event from the layer in use, so the trace tool reaches different
            // families as the layer changes.
            const int16_t layer = GetDrawingLayer();
            if (layer == Layer::TopCopper || layer == Layer::BottomCopper) {
                // On copper the trace family gets kFalse, the same flag the disconnect tool sets
                // to kTrue.
                return {true, ToolFamily::Trace, kFalse};
            }
            // Any other layer, including a mask chosen by GetDrawingLayer, routes to the line
            // family with the layer as argument.
            return {true, ToolFamily::Line, layer};
        }
        case ToolType::Disconnect:
            return {true, ToolFamily::Trace, kTrue};
        case ToolType::FilledPlane:
            return {true, ToolFamily::FilledPlane, 0};
        case ToolType::PadInfo:
            return {true, ToolFamily::PadInfo, 0};
        case ToolType::HighlightNets:
            return {true, ToolFamily::HighlightNet, 0};
        case ToolType::SetOrigin:
            return {true, ToolFamily::SetOrigin, 0};
        // An unknown tool leaves valid false. Most handlers show an internal error for it;
        // mouse-up drops it silently.
        default:
            return {};
    }
}

// The tools whose keys and wheel go to the shared view services instead of their own family.
bool KeysGoToShortcuts(int16_t tool) {
    // Keys for these tools go to ViewWndShortcutKeyHandler rather than their family.
    return tool == ToolType::Disconnect || tool == ToolType::PadInfo || tool == ToolType::HighlightNets;
}
bool WheelGoesToZoom(int16_t tool) {
    // SetOrigin keeps its own keys, but its wheel zooms.
    return KeysGoToShortcuts(tool) || tool == ToolType::SetOrigin;
}

}  // namespace


void InstallToolHandlers(ToolFamily family, const ToolEventHandlers& handlers) {
    // Count is not a valid index and is ignored; otherwise the family's whole entry is replaced.
    if (family == ToolFamily::Count) return;
    g_families[static_cast<size_t>(family)] = handlers;
}

void InstallGestureEnder(void (*end)()) {
    g_endGesture = end;
}

void RemoveAllToolHandlers() {
    g_families.fill(ToolEventHandlers{});
}

bool IsToolSelectable(int16_t tool) {
    // The trace tool needs both families because its route depends on the drawing layer when the
    // event arrives.
    if (tool == ToolType::Trace) return IsInstalled(ToolFamily::Trace) && IsInstalled(ToolFamily::Line);
    const Route route = RouteFor(tool);
    return route.valid && IsInstalled(route.family);
}

void SelectTool(int16_t tool) {
    // An unselectable tool is ignored, and the current gesture is not ended.
    if (!IsToolSelectable(tool)) return;
    // A tool chosen by a key in the middle of a gesture takes presses only once that gesture is over.
    if (g_endGesture != nullptr) g_endGesture();
    CallSideToolbarHandler(tool);
}

void InitViewEventHandlers() {
    // The buffer is released through the handles Gesture() holds before ResetGestureState runs.
    FreeViewBackground();
    ResetGestureState();
}

void ViewWndMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    // Recorded before any routing, the popup path included, so the last event is always the latest
    // press.
    RecordLastMouseEvent(buttons, shift, point);
    // A right press opens the popup only when RightMouseButton is 0, the gesture is idle and no
    // pan is running; otherwise it goes to the tool.
    if ((buttons & MouseButton::Right) != 0 && Settings().RightMouseButton == 0 &&
        Gesture().GestureState == GestureValue::Idle && Gesture().Panning == kFalse) {
        PopupMenuMouseDownHandler(buttons, shift, point);
        return;
    }
    const Route route = RouteFor(Editor().CurrentTool);
    if (!route.valid) {
        platform::ShowInternalError("Invalid case in ViewWndMouseDownHandler()");
        return;
    }
    // A valid tool whose family is not installed is ignored without a message.
    if (IsInstalled(route.family)) Family(route.family).MouseDown(buttons, shift, point, route.argument);
}

void ViewWndMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    RecordLastMouseEvent(buttons, shift, point);
    // The cursor coordinates are updated even when no family is installed.
    UpdateCursorCoordinates(point.x, point.y);
    const Route route = RouteFor(Editor().CurrentTool);
    if (!route.valid) {
        platform::ShowInternalError("Invalid case in ViewWndMouseMovingHandler()");
        return;
    }
    if (IsInstalled(route.family)) Family(route.family).MouseMoving(buttons, shift, point, route.argument);
}

void ViewWndMouseUpHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    RecordLastMouseEvent(buttons, shift, point);
    const Route route = RouteFor(Editor().CurrentTool);
    // Mouse-up for an invalid tool is dropped without the internal error.
    if (route.valid && IsInstalled(route.family)) {
        Family(route.family).MouseUp(buttons, shift, point, route.argument);
    }
}

void ViewWndKeyPressHandler(int16_t keyCode) {
    if (!Accepting()) return;
    const int16_t tool = Editor().CurrentTool;
    const Route route = RouteFor(tool);
    if (!route.valid) {
        platform::ShowInternalError("Invalid case in ViewWndKeyPressHandler()");
        return;
    }
    // When the family is not installed, every key is dropped, shortcut keys included.
    if (!IsInstalled(route.family)) return;
    if (KeysGoToShortcuts(tool)) {
        // These tools get the tool-switch, snap, arrow and zoom keys.
        ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    const ToolEventHandlers& h = Family(route.family);
    if (h.KeyPress != nullptr) h.KeyPress(keyCode, route.argument);
}

void ViewWndDblClickHandler(Point point) {
    if (!Accepting()) return;
    // Recorded as a left-button event, whatever button the widget reported.
    RecordLastMouseEvent(MouseButton::Left, 0, point);
    // Tool 0 is the select tool in both programs; each program's select tool answers through the role.
    if (Editor().CurrentTool != ToolType::Select) return;
    CallSelectDblClickHandler(point);
}

void ViewWndScrollWheelHandler(int16_t buttons, int16_t shift, Point point, int16_t notches) {
    if (!Accepting()) return;
    const int16_t tool = Editor().CurrentTool;
    Route route = RouteFor(tool);
    if (!route.valid) {
        platform::ShowInternalError("Invalid case in ViewWndScrollWheelHandler()");
        return;
    }
    // The install check uses the component family, while its wheel handler comes from the
    // place-item entry below; a null ScrollWheel there does nothing.
    if (!IsInstalled(route.family)) return;
    if (WheelGoesToZoom(tool)) {
        // Zooms about the pointer; the result is dropped.
        ZoomWithWheel(notches);
        return;
    }
    // The component tool turns its item with the place-item tool's wheel handler.
    if (tool == ToolType::Component) route.family = ToolFamily::PlaceItem;
    const ToolEventHandlers& h = Family(route.family);
    if (h.ScrollWheel != nullptr) h.ScrollWheel(notches);
}

int16_t GetDrawingLayer() {
    // A shown mask overrides the toolbar layer, and the bottom mask wins when both are shown; on a
    // mask the trace tool therefore routes to lines.
    if (LayerDisplay().BottomMask != kFalse) return Layer::BottomMask;
    if (LayerDisplay().TopMask != kFalse) return Layer::TopMask;
    return CallGetToolbarLayer();
}

void PopupMenuMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    ViewInteractionState& g = Gesture();
    if (g.GestureState != GestureValue::Idle || Editor().UIIdle != kTrue) return;
    // Switches to the select tool, then processes pending events before the hit test runs.
    SelectTool(ToolType::Select);
    platform::DoEvents();

    // Stored in mils, snapped to the grid when snapping is on.
    g.PlacePoint = WindowToMils(point);
    // Shift or Ctrl adds the hit item to the selection instead of replacing it.
    g.AddToSelection = (shift & (ShiftKey::Shift | ShiftKey::Ctrl)) != 0 ? kTrue : kFalse;

    const LayerDisplayFlags& shown = LayerDisplay();
    ShownLayers layers;
    layers.Top = shown.Top;
    layers.Bottom = shown.Bottom;
    layers.Silkscreen = shown.Silkscreen;
    layers.BottomMask = shown.BottomMask;
    layers.TopMask = shown.TopMask;
    layers.InnerPower = shown.InnerPower;
    layers.InnerGround = shown.InnerGround;
    // Hidden planes take precedence over locked ones.
    const int16_t planeMode = shown.HidePlanes != kFalse   ? HitPlaneMode::Hidden
                              : shown.LockPlanes != kFalse ? HitPlaneMode::Locked
                                                           : HitPlaneMode::Normal;
    // Hit testing works in canvas pixels: the window point plus the scroll offset.
    const Point canvas{point.x + View().ScrollX, point.y + View().ScrollY};
    int32_t entry = 0;
    if (FindLayoutItemAtPoint(canvas, layers, planeMode, &entry) != kFalse) {
        g.PopupEntry = entry;
        ShowClickedOnPinMessage(entry);
        // The undo list is cleared on both paths before the selection changes.
        ClearUndoList();
        if (g.AddToSelection == kFalse) ClearSelection();
        SelectEntryWithGroup(entry);
        CallRepaintDirtyRect();
    } else {
        // -1 tells the popup that no item was hit; the menu is still shown.
        g.PopupEntry = -1;
        ClearUndoList();
        ClearSelection();
        CallRepaintDirtyRect();
        SetInfoLine("");
    }
    // The flag is kTrue only when the board has more than two copper layers.
    CallShowPopupMenu(point, Board().CopperLayers > 2 ? kTrue : kFalse);
}

void ViewWndShortcutKeyHandler(int16_t keyCode) {
    // The same A to Z folding as LowerCaseKey in view_drag.cpp.
    const int16_t key = keyCode >= 'A' && keyCode <= 'Z' ? static_cast<int16_t>(keyCode - 'A' + 'a') : keyCode;
    switch (key) {
        case 's':
            SelectTool(ToolType::Select);
            return;
        case 'z':
            SelectTool(ToolType::Zoom);
            return;
        case 'p':
            SelectTool(ToolType::Pad);
            return;
        case 'c':
            SelectTool(ToolType::Component);
            return;
        case 't':
            SelectTool(ToolType::Trace);
            return;
        case 'i':
            SelectTool(ToolType::Corner);
            return;
        case 'd':
            SelectTool(ToolType::Disconnect);
            return;
        case 'a':
            SelectTool(ToolType::Text);
            return;
        case 'n':
            // Switches to net highlighting only when LinkPath is non-empty; otherwise the key does
            // nothing.
            if (!Board().LinkPath.empty()) SelectTool(ToolType::HighlightNets);
            return;
        case 'g':
            ToggleSnapToGrid();
            return;
        case KeyCode::Left:
            ScrollViewLeft();
            return;
        case KeyCode::Right:
            ScrollViewRight();
            return;
        case KeyCode::Up:
            ScrollViewUp();
            return;
        case KeyCode::Down:
            ScrollViewDown();
            return;
        default:
            // Every other key, unknown ones included, goes to the zoom keys, which ignore keys
            // they do not handle.
            ZoomShortcutKeyHandler(key);
            return;
    }
}
