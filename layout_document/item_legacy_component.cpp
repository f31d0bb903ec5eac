/*
 * Stores the two colours given to SetLegacyComponentColors and hands them back; both read as 0
 * until the first call.
 */
#include "layout_document/item_legacy_component.h"

namespace {
gdi::Colour g_silkscreenColor = 0;
gdi::Colour g_selectedColor = 0;
}  // namespace

void SetLegacyComponentColors(gdi::Colour silkscreenColor, gdi::Colour selectedColor) {
    g_silkscreenColor = silkscreenColor;
    g_selectedColor = selectedColor;
}

gdi::Colour LegacyComponentSilkscreenColor() {
    return g_silkscreenColor;
}
gdi::Colour LegacyComponentSelectedColor() {
    return g_selectedColor;
}
