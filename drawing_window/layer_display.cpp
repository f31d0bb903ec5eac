/*
 * Sets the layer display flags' start values and keeps the display's planes lock and the board's
 * PlanesLocked in step.
 */
#include "drawing_window/layer_display.h"

#include "layout_document/board_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"

void InitLayerDisplayFlags() {
    LayerDisplayFlags& f = LayerDisplay();
    f.Top = kTrue;
    f.Bottom = kTrue;
    f.Silkscreen = kTrue;
    f.TopMask = kFalse;
    f.BottomMask = kFalse;
    f.InnerPower = kFalse;
    f.InnerGround = kFalse;
    f.Corners = kTrue;
    f.HidePlanes = kFalse;
    f.LockPlanes = kFalse;
}

void SetPlanesLock(int16_t locked) {
    // Any nonzero argument counts as locked and is stored as kTrue, so both copies hold only kTrue
    // or kFalse.
    LayerDisplay().LockPlanes = locked != 0 ? kTrue : kFalse;
    Board().PlanesLocked = LayerDisplay().LockPlanes;
}

void TakePlanesLockFromBoard() { LayerDisplay().LockPlanes = Board().PlanesLocked != 0 ? kTrue : kFalse; }
