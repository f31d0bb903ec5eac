// Keeping the main window's controls in step with the program's state: the UI-idle gate that locks the
// user out while the program talks to the maker's server, and the side tools that fit the current
// layer view. The flags live in EditorState (drawing_window/editor_state.h); the board-ordering
// exchange, the start-up, the layer toggles and the file commands call these.
#pragma once

#include <array>
#include <cstdint>

// Enables or disables the File, Edit, View, Layout and Help menus and the popup menu (the Component and
// Overlay menus stay as they are), then sets the UI-idle flag to the same value.
void EnableMainMenus(int16_t enabled);

constexpr int16_t kSideToolCount = 14;
// Which side tools (ToolType 0 to 13) the current layer view allows: the solder-mask views allow
// select, zoom, trace, rectangle and arc; the inner-layer views select, zoom, filled plane, pad
// information and net highlight; the normal view every tool.
std::array<bool, kSideToolCount> GetSideToolsEnabledByView();
// Enables the side tool buttons accordingly; the current tool stays, even on a disabled button.
void EnableSideToolbarTools();
