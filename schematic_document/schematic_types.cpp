/*
 * Holds the one shared colour set and converts mils to canvas pixels at the view's current zoom.
 */
#include "schematic_document/schematic_types.h"

#include "layout_document/view_transform.h"

namespace wiremill {

namespace {
DrawingColors g_colors;
}  // namespace

DrawingColors& TheDrawingColors() {
    return g_colors;
}

double CurrentZoom() {
    return static_cast<double>(View().Zoom);
}

int32_t ToCanvas(double mils) {
    return ToCanvas(mils, CurrentZoom());
}

}  // namespace wiremill
