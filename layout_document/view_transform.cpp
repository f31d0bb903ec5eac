/*
 * Keeps the run's one view, layer display flags and plane-cut colour in file-local variables that
 * are reached only through these functions; ResetViewTransform puts all three back to their
 * starting values.
 */
#include "layout_document/view_transform.h"

#include "layout_document/layout_types.h"

namespace {
ViewTransform g_view;
LayerDisplayFlags g_layerDisplay;
gdi::Colour g_planeCutColor = 0;
}  // namespace

ViewTransform& View() { return g_view; }
LayerDisplayFlags& LayerDisplay() { return g_layerDisplay; }

void ResetViewTransform() {
    g_view = ViewTransform{};
    g_layerDisplay = LayerDisplayFlags{};
    g_planeCutColor = 0;
}

// E.g. 1000 mils at zoom 0.15 gives 150 pixels.
int32_t MilsToPixels(int32_t mils) { return RoundHalfEven(static_cast<double>(mils) * g_view.Zoom); }

gdi::Point MilsToCanvas(gdi::Point mils) { return {MilsToPixels(mils.x), MilsToPixels(mils.y)}; }

gdi::Colour PlaneCutColor() { return g_planeCutColor; }
void SetPlaneCutColor(gdi::Colour colour) { g_planeCutColor = colour; }
