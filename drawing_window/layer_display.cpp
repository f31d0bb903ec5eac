#include "drawing_window/layer_display.h"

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
