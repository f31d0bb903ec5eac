// Fonts of the device contexts in gdi.h: a logical font as the original platform describes one, kept
// behind a handle that its creator frees with DeleteObject, and the device's vertical resolution the
// height of a font is scaled by. Drawing with the font belongs to the windows that use it (the Qt
// side turns the handle into a QFont, see qt/gdi_fonts_qt.h); the editors' own text is stroke text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

namespace gdi {

struct HFONT {
    int32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HFONT&, const HFONT&) = default;
};

constexpr int kAnsiCharset = 0;
constexpr int kFontWeightBold = 700;

struct LogFont {
    int32_t Height = 0;  // negative: the character height in pixels; positive: the cell height
    int32_t Width = 0;   // 0: the face's own proportion
    int32_t Escapement = 0;
    int32_t Orientation = 0;
    int32_t Weight = 400;  // 100 to 900; 700 bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int CharSet = kAnsiCharset;
    std::string FaceName;  // a face the system lacks is drawn with its substitute
};

HFONT CreateFontIndirect(const LogFont& font);
bool DeleteObject(HFONT font);        // false when the handle is unknown
const LogFont* FontOf(HFONT font);    // nullptr when the handle is unknown

// Vertical dots per logical inch of the device: the selected bitmap's resolution, or the screen's when
// the context has no bitmap (96 without a screen).
int LogicalDotsPerInchY(HDC dc);

// a x b / c rounded to the nearest whole number, halves away from zero; -1 when c is 0 or the result
// does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace gdi
