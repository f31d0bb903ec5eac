/*
 * Sets all four drawing colours to black for prints and pictures.
 */
#include "schematic_editor/print_colors.h"

#include "schematic_editor/settings.h"

namespace wiremill {

void SetPrintColors() {
    const gdi::Colour black = gdi::Rgb(0, 0, 0);
    SetDrawingColors(black, black, black, black);
}

}  // namespace wiremill
