/*
 * Handles the press and the keys of the component and symbol placement tools, plus the shortcut
 * keys every tool uses while idle. The press only picks the word "symbol" or "component" by tool
 * and hands it to the drawing window's shared press. What a key does depends on GestureState.
 * While idle, a key can change the tool bar orientation or go to the shortcuts; while dragging, it
 * turns or drops the temp component; while right-held, it goes to the zoom keys.
 */
#include "schematic_editor/tool_place_component.h"

#include <string>

#include "components/component_files.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/tool_common.h"
#include "drawing_window/tool_place.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/program_roles.h"
#include "schematic_document/component_files.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/temp_component.h"
#include "schematic_editor/context_toolbars.h"

namespace wiremill {

namespace {

// Cycles 1 to 7, then back to 1; any value outside 1 to 6, such as 0 or 7, gives 1. For example, 3
// becomes 4.
int16_t NextComponentOrientation(int16_t code) {
    return code >= 1 && code < 7 ? static_cast<int16_t>(code + 1) : 1;
}

}  // namespace

void PlaceComponentMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t tool) {
    ::PressToPlaceComponent(buttons, shift, point, tool == SchematicTool::PlaceSymbol ? "symbol" : "component");
}

void PlaceComponentKeyPressHandler(int16_t keyCode, int16_t tool) {
    ViewInteractionState& g = Gesture();
    const int16_t key = LowerCaseKeyCode(keyCode);
    if (g.GestureState == GestureValue::Idle) {
        // Only the component tool turns the bar's orientation. For the symbol tool an "r" goes to
        // the shortcuts, which have no "r", so it does nothing.
        if (key == 'r' && tool == SchematicTool::PlaceComponent) {
            SetToolbarComponentOrientation(Editor().CurrentToolbar, NextComponentOrientation(GetToolbarComponentOrientation()));
        } else {
            ViewWndShortcutKeyHandler(keyCode);
        }
    } else if (g.GestureState == GestureValue::PlaceDragging) {
        if (key == 'r') {
            // Always a body quarter turn, whatever the bar's choice.
            Rect screen;
            // The screen rectangle that comes back is not used. Resending the last move redraws
            // the turned component at the pointer.
            RotateTempComponent90(&screen);
            ResendLastMouseMove();
        } else if (keyCode == KeyCode::Esc) {
            // The temp list is emptied before the drag is cancelled.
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
    // The key is lowercased, so "S" and "s" pick the same tool. The zoom keys are passed on with
    // their original code.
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
