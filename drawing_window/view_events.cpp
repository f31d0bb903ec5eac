#include "drawing_window/view_events.h"

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view_drag.h"
#include "layout_document/program_roles.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"

namespace {

ViewInteractionState g_gesture;
std::array<ToolEventHandlers, static_cast<size_t>(ToolFamily::Count)> g_families;

const ToolEventHandlers& Family(ToolFamily family) {
    return g_families[static_cast<size_t>(family)];
}

bool IsInstalled(ToolFamily family) {
    const ToolEventHandlers& h = Family(family);
    return h.MouseDown != nullptr && h.MouseMoving != nullptr && h.MouseUp != nullptr;
}

bool Accepting() {
    return Editor().UIIdle == kTrue;
}

void StoreMouseEvent(int16_t buttons, int16_t shift, Point point) {
    g_gesture.LastMousePoint = point;
    g_gesture.LastShift = shift;
    g_gesture.LastButtons = buttons;
}

// Where an event of the current tool goes: the family and the argument the routing adds.
struct Route {
    bool valid = false;  // a tool value the dispatcher knows
    ToolFamily family = ToolFamily::Count;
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
            const int16_t layer = GetDrawingLayer();
            if (layer == Layer::TopCopper || layer == Layer::BottomCopper) {
                return {true, ToolFamily::Trace, kFalse};
            }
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
        default:
            return {};
    }
}

// The tools whose keys and wheel go to the shared view services instead of their own family.
bool KeysGoToShortcuts(int16_t tool) {
    return tool == ToolType::Disconnect || tool == ToolType::PadInfo || tool == ToolType::HighlightNets;
}
bool WheelGoesToZoom(int16_t tool) {
    return KeysGoToShortcuts(tool) || tool == ToolType::SetOrigin;
}

}  // namespace

ViewInteractionState& Gesture() {
    return g_gesture;
}

void InstallToolHandlers(ToolFamily family, const ToolEventHandlers& handlers) {
    if (family == ToolFamily::Count) return;
    g_families[static_cast<size_t>(family)] = handlers;
}

void RemoveAllToolHandlers() {
    g_families.fill(ToolEventHandlers{});
}

bool IsToolSelectable(int16_t tool) {
    if (tool == ToolType::Trace) return IsInstalled(ToolFamily::Trace) && IsInstalled(ToolFamily::Line);
    const Route route = RouteFor(tool);
    return route.valid && IsInstalled(route.family);
}

void SelectTool(int16_t tool) {
    if (!IsToolSelectable(tool)) return;
    // A tool chosen by a key in the middle of a gesture takes presses only once that gesture is over.
    EndOpenGesture();
    CallSideToolbarHandler(tool);
}

void InitViewEventHandlers() {
    FreeViewBackground();
    g_gesture = ViewInteractionState{};
    g_gesture.GestureState = GestureValue::Idle;
    g_gesture.PopupEntry = 0;
    g_gesture.Panning = kFalse;
}

void ViewWndMouseDownHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    StoreMouseEvent(buttons, shift, point);
    if ((buttons & MouseButton::Right) != 0 && Settings().RightMouseButton == 0 &&
        g_gesture.GestureState == GestureValue::Idle && g_gesture.Panning == kFalse) {
        PopupMenuMouseDownHandler(buttons, shift, point);
        return;
    }
    const Route route = RouteFor(Editor().CurrentTool);
    if (!route.valid) {
        platform::ShowInternalError("Invalid case in ViewWndMouseDownHandler()");
        return;
    }
    if (IsInstalled(route.family)) Family(route.family).MouseDown(buttons, shift, point, route.argument);
}

void ViewWndMouseMovingHandler(int16_t buttons, int16_t shift, Point point) {
    if (!Accepting()) return;
    StoreMouseEvent(buttons, shift, point);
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
    StoreMouseEvent(buttons, shift, point);
    const Route route = RouteFor(Editor().CurrentTool);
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
    if (!IsInstalled(route.family)) return;
    if (KeysGoToShortcuts(tool)) {
        ViewWndShortcutKeyHandler(keyCode);
        return;
    }
    const ToolEventHandlers& h = Family(route.family);
    if (h.KeyPress != nullptr) h.KeyPress(keyCode, route.argument);
}

void ViewWndDblClickHandler(Point point) {
    if (!Accepting()) return;
    StoreMouseEvent(MouseButton::Left, 0, point);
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
    if (!IsInstalled(route.family)) return;
    if (WheelGoesToZoom(tool)) {
        ZoomWithWheel(notches);
        return;
    }
    // The component tool turns its item with the place-item tool's wheel handler.
    if (tool == ToolType::Component) route.family = ToolFamily::PlaceItem;
    const ToolEventHandlers& h = Family(route.family);
    if (h.ScrollWheel != nullptr) h.ScrollWheel(notches);
}

int16_t GetDrawingLayer() {
    if (LayerDisplay().BottomMask != kFalse) return Layer::BottomMask;
    if (LayerDisplay().TopMask != kFalse) return Layer::TopMask;
    return CallGetToolbarLayer();
}

void ResendLastMouseMove() {
    // The message carries each coordinate as a signed 16-bit value of its own half of the point word.
    const Point p{static_cast<int16_t>(g_gesture.LastMousePoint.x),
                  static_cast<int16_t>(g_gesture.LastMousePoint.y)};
    // Through the role: the schematic program's tools get the move from its own dispatcher.
    CallViewWndMouseMovingHandler(
        g_gesture.LastButtons & (MouseButton::Left | MouseButton::Right | MouseButton::Middle),
        g_gesture.LastShift & (ShiftKey::Shift | ShiftKey::Ctrl), p);
}
