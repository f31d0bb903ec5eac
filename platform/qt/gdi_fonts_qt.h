// The Qt face of a gdi font handle, for the windows that draw text with it.
#pragma once

#include <QFont>

#include "platform/gdi_fonts.h"

namespace gdi {

// The font at its pixel height (the absolute value of a negative height; a positive cell height is
// taken as the pixel height too), weight, italic and underline; the application font for an unknown
// handle.
QFont ToQFont(HFONT font);

}  // namespace gdi
