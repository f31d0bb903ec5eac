// Drawing at a scale of the job's own: printing and the bitmap and metafile exports set the view's
// zoom, scroll offsets and canvas for their length, and the screen's view comes back exactly as it
// was, with every item's cached rectangles and canvas positions.
#pragma once

#include <cstdint>

#include "layout_document/view_transform.h"

// What follows the zoom apart from the items' rectangles: the edge handles, the corner markers and
// the trace pens.
void RecomputeZoomSizes();
// RecomputeZoomSizes, then every item's rectangles through the ScaleItemsInLayout role.
void RescaleLayoutForView();

// While it lives the view has the job's zoom and scroll offsets, a canvas of the zoom's size and a
// window of the job's width and height, and painting of the screen's window is suppressed; every
// item is rescaled for it. On leaving the whole view is put back and every item rescaled again.
class ScopedViewTransform {
   public:
    ScopedViewTransform(float zoom, int32_t scrollX, int32_t scrollY, int32_t width, int32_t height);
    ~ScopedViewTransform();
    ScopedViewTransform(const ScopedViewTransform&) = delete;
    ScopedViewTransform& operator=(const ScopedViewTransform&) = delete;

   private:
    ViewTransform saved_;
};
