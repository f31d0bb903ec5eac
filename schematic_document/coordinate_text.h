// Positions typed as text in the display units, measured from the schematic's user origin, turned
// into mils for the property dialogs; and fonts scaled to the device they are drawn on (the sheet tab
// strip). No state of its own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi_fonts.h"

namespace wiremill {

constexpr int32_t kLowestSheetX = -36000;
constexpr int32_t kHighestSheetX = 48000;
constexpr int32_t kLowestSheetY = -24000;
constexpr int32_t kHighestSheetY = 36000;

// 0 when accepted (x written, mils), -1 when the text is no number, its value is beyond 100000 or the
// position falls outside -36000 to 48000 mils; y the same within -24000 to 36000. y is not mirrored.
int16_t ParseXCoord(const std::string& text, int32_t* x);
int16_t ParseYCoord(const std::string& text, int32_t* y);

// A font of the face at the point size on the device: height -(size x dots per inch / 72, rounded),
// weight 700 bold or 410, ANSI characters. The caller frees it with gdi::DeleteObject.
gdi::HFONT CreateScaledFont(gdi::HDC dc, const std::string& face, int16_t pointSize, int16_t bold, int16_t italic,
                            int16_t underline);

}  // namespace wiremill
