// The view's mapping from mils to canvas pixels and from canvas to window pixels, and the colours the
// renderer hands to the item modules for one pass. The drawing window changes these (zoom, scroll
// bars, printing); the item modules only read them. Kept with the document because every item
// module's screen rectangles and drawing depend on them.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

struct ViewTransform {
    float Zoom = 0.15f;  // pixels per mil, 0.01 to 10
    int32_t ScrollX = 0;  // canvas pixel at the window's left edge
    int32_t ScrollY = 0;
    int32_t ViewWidth = 300;
    int32_t ViewHeight = 200;
    int32_t ViewLeft = 0;
    int32_t ViewTop = 0;
    int32_t ScrollBarThickness = 18;
    int32_t HScrollBarWidth = 0;
    int32_t VScrollBarHeight = 0;
    int32_t CanvasWidthMils = 18000;
    int32_t CanvasHeightMils = 18000;
    int32_t CanvasWidthPixels = 2700;
    int32_t CanvasHeightPixels = 2700;
    float HScrollScale = 1.0f;
    float VScrollScale = 1.0f;
    float PreviousZoom = 0.0f;
    int32_t PreviousHScrollValue = 0;
    int32_t PreviousVScrollValue = 0;
    int16_t SuppressScrollEvents = 0;
    // While set, RedrawView draws nothing: start-up, and the renders that borrow the view's zoom and
    // scroll offsets (pad previews, bitmap and metafile exports) set it for their length.
    int16_t PaintingSuppressed = 0;
    gdi::Rect LastDrawnRect;
};

// Which layers and views the drawing window shows: ten 16-bit flags (kTrue / kFalse), changed by the
// layer toggles, the Options dialog and File New / Open; read by the renderer, hit testing and the item
// modules' screen rectangles.
struct LayerDisplayFlags {
    int16_t Top = -1;
    int16_t Bottom = -1;
    int16_t Silkscreen = -1;
    int16_t TopMask = 0;
    int16_t BottomMask = 0;
    int16_t InnerPower = 0;
    int16_t InnerGround = 0;
    int16_t Corners = -1;
    int16_t HidePlanes = 0;
    int16_t LockPlanes = 0;
};

// The one view of the run.
ViewTransform& View();
LayerDisplayFlags& LayerDisplay();

// Resets the view to the defaults of a run (zoom 0.15, scroll 0, 300 by 200 pixels) and the layer
// display flags to their start values.
void ResetViewTransform();

// Mils to canvas pixels with the current zoom (nearest, halves to even).
int32_t MilsToPixels(int32_t mils);
gdi::Point MilsToCanvas(gdi::Point mils);

// The colour in which clearances are cut into a filled plane during the current pass.
gdi::Colour PlaneCutColor();
void SetPlaneCutColor(gdi::Colour colour);
