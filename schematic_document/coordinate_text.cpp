/*
 * Parses the property dialogs' typed positions against the user origin and each axis's sheet
 * limits, and builds fonts sized for the device they are drawn on.
 */
#include "schematic_document/coordinate_text.h"

#include "layout_document/units.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

int16_t ParseXCoord(const std::string& text, int32_t* x) {
    return ParseCoordInRange(text, UserOrigin().x, kLowestSheetX, kHighestSheetX, x);
}

int16_t ParseYCoord(const std::string& text, int32_t* y) {
    return ParseCoordInRange(text, UserOrigin().y, kLowestSheetY, kHighestSheetY, y);
}

gdi::HFONT CreateScaledFont(gdi::HDC dc, const std::string& face, int16_t pointSize, int16_t bold, int16_t italic,
                            int16_t underline) {
    constexpr int32_t kPointsPerInch = 72;
    constexpr int32_t kNormalWeight = 410;
    gdi::LogFont font;
    // Points become device pixels by the device's vertical dots per inch: 10 points at 96 dots per
    // inch gives 10 x 96 / 72 = 13.3, so the height is -13.
    font.Height = -gdi::MulDiv(pointSize, gdi::LogicalDotsPerInchY(dc), kPointsPerInch);
    font.Weight = bold != 0 ? gdi::kFontWeightBold : kNormalWeight;
    font.Italic = italic != 0;
    font.Underline = underline != 0;
    font.CharSet = gdi::kAnsiCharset;
    font.FaceName = face;
    return gdi::CreateFontIndirect(font);
}

}  // namespace wiremill
