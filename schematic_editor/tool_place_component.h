// Placing components (tool 2) and symbols (tool 3): a left press loads the file chosen on the context
// tool bar into the temp component list, turns it to the bar's orientation and hangs it on the
// pointer by its reference point; moves drag it over the saved view background; the release (shared
// with the layout program) copies it into the sheet, joins its pins with what they touch and leaves
// nothing selected. Esc drops it. The drag services (background, auto-scroll, panning, zoom keys) are
// the drawing window's.
#pragma once

#include <cstdint>

#include "layout_document/layout_types.h"
#include "schematic_editor/side_toolbar.h"

namespace wiremill {

// tool is 2 (component) or 3 (symbol). The press is the drawing window's shared PressToPlaceComponent
// (the bar's orientation choice, 1 to 7, through the GetToolbarComponentOrientation role); the moves
// and the release are its shared PlaceComponentMouseMovingHandler and PlaceComponentMouseUpHandler,
// which reach the temp list through the program roles.
void PlaceComponentMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t tool);
void PlaceComponentKeyPressHandler(int16_t keyCode, int16_t tool);

// The keys every tool's idle state shares: tool letters (any case), zoom and snap keys, arrows.
void ViewWndShortcutKeyHandler(int16_t keyCode);

}  // namespace wiremill
