/*
 * Switches the main menus on or off together with the UI-idle flag, and works out from
 * LayerDisplayFlags alone which side tools the current layer view allows, then hands that array to
 * the side toolbar. It must run again after any layer flag changes.
 */
#include "layout_shell/interface_gating.h"

#include <QAction>
#include <QMenu>

#include "drawing_window/editor_state.h"
#include "layout_document/geometry.h"
#include "layout_document/view_transform.h"
#include "layout_shell/main_frm.h"
#include "shell_common/side_toolbar.h"

void EnableMainMenus(int16_t enabled) {
    if (MainFrm* frame = MainWindow()) {
        for (const char* name : {"FileMnu", "EditMnu", "ViewMnu", "LayoutMnu", "HelpMnu", "PopupMnu"}) {
            if (QMenu* menu = frame->Menu(name)) {
                menu->setEnabled(enabled != 0);
                // Disabling the menu's own action as well greys its title in the menu bar, not
                // just its items.
                menu->menuAction()->setEnabled(enabled != 0);
            }
        }
    }
    Editor().UIIdle = enabled;
}

std::array<bool, kSideToolCount> GetSideToolsEnabledByView() {
    const LayerDisplayFlags& flags = LayerDisplay();
    std::array<bool, kSideToolCount> enabled{};
    // Mask views are tested first, so a mask flag wins even when an inner-layer flag is also set.
    if (flags.TopMask != 0 || flags.BottomMask != 0) {
        for (int16_t tool :
             {ToolType::Select, ToolType::Zoom, ToolType::Trace, ToolType::Rectangle, ToolType::Arc})
            enabled[tool] = true;
    } else if (flags.InnerPower != 0 || flags.InnerGround != 0) {
        for (int16_t tool : {ToolType::Select, ToolType::Zoom, ToolType::FilledPlane, ToolType::PadInfo,
                             ToolType::HighlightNets})
            enabled[tool] = true;
    } else {
        enabled.fill(true);
        // Filled planes are offered in the normal view only when IsWindowsNT returns nonzero.
        enabled[ToolType::FilledPlane] = IsWindowsNT() != 0;
    }
    return enabled;
}

void EnableSideToolbarTools() {
    SetSideToolbarToolsEnabled(GetSideToolsEnabledByView());
}
