// The schematic program's five dispatchers of the drawing window's mouse, key and wheel events: each
// hands its event to the handler of the current tool (Editor().CurrentTool, a SchematicTool value) by
// the tool table; the right click of an idle view opens the popup menu; the last mouse event is kept
// in the shared gesture state for the drag services to re-send. Also the program's part of the roles.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"

struct ProgramRoles;

namespace wiremill {

// Each drops its event unless the UI-idle flag is set. Points are window pixels.
void ViewWndMouseDownHandler(int16_t buttons, int16_t shift, Point point);
void ViewWndMouseMovingHandler(int16_t buttons, int16_t shift, Point point);
void ViewWndMouseUpHandler(int16_t buttons, int16_t shift, Point point);
void ViewWndKeyPressHandler(int16_t keyCode);
void ViewWndScrollWheelHandler(int16_t buttons, int16_t shift, Point point, int16_t notches);

// Right click in the idle view: the select tool, then the item under the click (its whole group
// tree, added to the selection with Shift or Ctrl), and the popup menu.
void PopupMenuMouseDownHandler(int16_t buttons, int16_t shift, Point point);

// The dispatchers and the shortcut keys into the table.
void AddSchematicEditorRoles(ProgramRoles& roles);

}  // namespace wiremill
