#include "layout_document/plane_colors.h"

#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"

namespace {

// Per channel (k + 2 x g) / 3. Red and green come out rounded down and blue rounded to the nearest,
// as the screen colours of every earlier version have shown them.
gdi::Colour Dim(gdi::Colour k, gdi::Colour g) {
    int red = (gdi::RedOf(k) + 2 * gdi::RedOf(g)) / 3;
    int green = (gdi::GreenOf(k) + 2 * gdi::GreenOf(g)) / 3;
    int blue = RoundHalfEven((gdi::BlueOf(k) + 2.0 * gdi::BlueOf(g)) / 3.0);
    return gdi::Rgb(red, green, blue);
}

}  // namespace

gdi::Colour GetTopCopperPlaneColor() {
    return Dim(Settings().RgbTopLayer, Settings().RgbBackground);
}

gdi::Colour GetBottomCopperPlaneColor() {
    return Dim(Settings().RgbBottomLayer, Settings().RgbBackground);
}
