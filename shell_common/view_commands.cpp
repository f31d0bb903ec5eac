/*
 * Carries out the View menu commands by calling the drawing window. Zoom commands step by a factor
 * of 1.5 or refit the view. Origin commands first end any special view mode, then redraw and show
 * the pointer's coordinates from the new origin.
 */
#include "shell_common/view_commands.h"

#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "shell_common/origin_dialogs.h"
#include "platform/events.h"

namespace {

// The grid and origin lines move; the coordinates at the pointer are shown from the new origin.
void ShowNewCoordinates() {
    // The redraw comes before the pointer is read, so the status bar shows coordinates measured
    // from the new origin.
    CallRedrawView();
    const gdi::Point pointer = CallCursorPosition();
    UpdateCursorCoordinates(pointer.x, pointer.y);
}

}  // namespace

// After a cancelled dialog nothing is redrawn; pending events are only processed.
void RunOriginDialog(bool (*dialog)()) {
    CallEndSpecialViewWndMode();
    if (dialog()) {
        ShowNewCoordinates();
    } else {
        platform::DoEvents();
    }
}

void ZoomViewIn() {
    ZoomInByFactor(1.5f, kFalse);
}

void ZoomViewOut() {
    ZoomOutByFactor(1.5f, kFalse);
}

void ZoomViewToFit() {
    CallZoomToFitLayout(kTrue);
}

void ZoomViewToPrevious() {
    ZoomToPrevious();
}

void SetOriginWithCoordinates() {
    RunOriginDialog(ShowOriginSetCoordsDialog);
}

void ShiftOrigin() {
    RunOriginDialog(ShowOriginShiftCoordsDialog);
}

void ResetOriginToUpperLeft() {
    CallEndSpecialViewWndMode();
    // The origin goes back to 0, 0, and the info line is cleared before the coordinates are shown
    // again.
    CallUserOrigin() = {0, 0};
    SetInfoLine("");
    ShowNewCoordinates();
}
