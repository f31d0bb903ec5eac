/*
 * Lends the view to a job and gives it back. The constructor copies the whole view, writes the
 * job's zoom, scroll offsets and window size, sizes the canvas for that zoom and rescales every
 * item. The destructor puts the copy back and rescales again, so the items' rectangles match
 * whichever view is in force.
 */
#include "layout_document/view_scope.h"

#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/trace_widths.h"

void RecomputeZoomSizes() {
    UpdateEdgeHandleSize();
    UpdateCornerMarkerSize();
    CreateTracePens();
}

void RescaleLayoutForView() {
    RecomputeZoomSizes();
    CallScaleItemsInLayout();
}

ScopedViewTransform::ScopedViewTransform(float zoom, int32_t scrollX, int32_t scrollY, int32_t width,
                                         int32_t height)
    : saved_(View()) {
    ViewTransform& v = View();
    v.Zoom = zoom;
    v.ScrollX = scrollX;
    v.ScrollY = scrollY;
    v.ViewWidth = width;
    v.ViewHeight = height;
    // The canvas size in pixels follows the job's zoom; e.g. zoom 0.2 on an 18000-mil canvas gives
    // 3600 pixels.
    v.CanvasWidthPixels = RoundHalfEven(static_cast<double>(zoom) * v.CanvasWidthMils);
    v.CanvasHeightPixels = RoundHalfEven(static_cast<double>(zoom) * v.CanvasHeightMils);
    v.PaintingSuppressed = kTrue;
    RescaleLayoutForView();
}

ScopedViewTransform::~ScopedViewTransform() {
    View() = saved_;
    RescaleLayoutForView();
}
