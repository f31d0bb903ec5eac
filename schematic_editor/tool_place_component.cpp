#include "schematic_editor/tool_place_component.h"

#include <string>

#include "components/component_files.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_document/component_files.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/temp_component.h"
#include "schematic_editor/context_toolbars.h"

namespace wiremill {

namespace {

void ShowPlainBox(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}

int16_t NextComponentOrientation(int16_t code) {
    return code >= 1 && code < 7 ? static_cast<int16_t>(code + 1) : 1;
}

}  // namespace

void PlaceComponentMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t tool) {
    ViewInteractionState& g = Gesture();
    if (!PressReachesTool(buttons, shift, point) || g.GestureState != GestureValue::Idle) return;
    if (!EnterRightHeld(buttons, GestureValue::PlaceRightHeld)) {
        if ((buttons & MouseButton::Left) == 0) return;
        ClearSelection();
        CallRepaintDirtyRect();
        const Point q = SnappedPointOf(point);
        const std::string path = CallGetChosenComponentFile();
        if (path.empty()) {
            ShowPlainBox(std::string("Before placing a ") + (tool == SchematicTool::PlaceSymbol ? "symbol" : "component") +
                         ", a name must be selected\r\nfrom the listbox on the top toolbar.");
            return;
        }
        const int16_t code = ReadComponentFileIntoTempList(path);
        if (code != FileError::Ok) {
            ShowPlainBox(GetFileErrorMessage(code, path));
            return;
        }
        RotateTempComponent(GetToolbarComponentOrientation());
        Rect screen;
        MoveTempComponentTo(q, &screen);
        SaveViewBackground(ViewWindowDC());
        g.DragOutline = CanvasToWindowRect(screen);
        g.GestureState = GestureValue::PlaceDragging;
    }
    g.NextAutoScrollTime = NowSeconds();
    PlaceComponentMouseMovingHandler(buttons, shift, point, tool);
}

void PlaceComponentMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) PanMouseMovingHandler(buttons, shift, point);
    if (RightHeldMove(GestureValue::PlaceRightHeld, buttons, shift, point)) return;
    if (g.GestureState != GestureValue::PlaceDragging || (buttons & MouseButton::Left) == 0) return;
    AutoScrollView(ViewWindowDC(), buttons, shift, point, kTrue);
    Rect screen;
    MoveTempComponentTo(SnappedPointOf(point), &screen);
    DrawOutlineOverBackground(ViewWindowDC(), CanvasToWindowRect(screen), 0,
                              [](gdi::HDC dc) { DrawItemsInTempComponentList(dc, kFalse); });
}

void PlaceComponentKeyPressHandler(int16_t keyCode, int16_t tool) {
    ViewInteractionState& g = Gesture();
    const int16_t key = LowerCaseKeyCode(keyCode);
    if (g.GestureState == GestureValue::Idle) {
        if (key == 'r' && tool == SchematicTool::PlaceComponent) {
            SetToolbarComponentOrientation(Editor().CurrentToolbar, NextComponentOrientation(GetToolbarComponentOrientation()));
        } else {
            ViewWndShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceDragging) {
        if (key == 'r') {
            // Always a body quarter turn, whatever the bar's choice.
            Rect screen;
            RotateTempComponent90(&screen);
            ResendLastMouseMove();
        } else if (keyCode == KeyCode::Esc) {
            ClearTempComponentList();
            CancelDrag();
        } else {
            DragShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceRightHeld) {
        ZoomShortcutKeyHandler(keyCode);
    }
}

void ViewWndShortcutKeyHandler(int16_t keyCode) {
    const int16_t key = LowerCaseKeyCode(keyCode);
    switch (key) {
        case 's': CallSideToolbarHandler(SchematicTool::Select); return;
        case 'z': CallSideToolbarHandler(SchematicTool::Zoom); return;
        case 'c': CallSideToolbarHandler(SchematicTool::PlaceComponent); return;
        case 'w': CallSideToolbarHandler(SchematicTool::Wire); return;
        case 'i': CallSideToolbarHandler(SchematicTool::WireCorner); return;
        case 'd': CallSideToolbarHandler(SchematicTool::Disconnect); return;
        case 'a': CallSideToolbarHandler(SchematicTool::Text); return;
        case 'g': ToggleSnapToGrid(); return;
        case KeyCode::Left: ScrollViewLeft(); return;
        case KeyCode::Right: ScrollViewRight(); return;
        case KeyCode::Up: ScrollViewUp(); return;
        case KeyCode::Down: ScrollViewDown(); return;
        case '+':
        case '=':
        case '-':
        case '*':
            ZoomShortcutKeyHandler(keyCode);
            return;
        case 'f': CallZoomToFitLayout(kTrue); return;
        default: return;
    }
}

}  // namespace wiremill
