/*
 * Keeps a process-wide map from font handle ids to the LogFont each was created with. Ids count up
 * from 1 and are never handed out twice. The Windows-style helpers for vertical DPI and MulDiv are
 * used alongside it, and ToQFont turns a stored LogFont into a QFont.
 */
#include "platform/qt/gdi_fonts_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/qt/gdi_internal_qt.h"

namespace gdi {

namespace {

constexpr int kDefaultDpi = 96;
// 1/0.0254 metres per inch, about 39.37. For example, 3780 dots per metre gives 3780/39.37, which
// rounds to 96.
constexpr double kInchesPerMetre = 1 / 0.0254;

struct FontTable {
    std::map<int32_t, LogFont> fonts;
    // Starts at 1 so that id 0 never names a font; erased ids are not reused.
    int32_t next = 1;
};

FontTable& Fonts() {
    static FontTable table;
    return table;
}

int ScreenDpiY() {
    // Without a QGuiApplication the screen can't be asked, so 96 is used.
    if (QGuiApplication::instance() == nullptr) return kDefaultDpi;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? kDefaultDpi : static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

}  // namespace

HFONT CreateFontIndirect(const LogFont& font) {
    FontTable& table = Fonts();
    const int32_t id = table.next++;
    table.fonts[id] = font;
    return HFONT{id};
}

// True only when the id was present, so a second delete returns false.
bool DeleteObject(HFONT font) {
    return Fonts().fonts.erase(font.id) != 0;
}

// The pointer stays valid until that font is erased, as map nodes don't move.
const LogFont* FontOf(HFONT font) {
    const auto found = Fonts().fonts.find(font.id);
    return found == Fonts().fonts.end() ? nullptr : &found->second;
}

int LogicalDotsPerInchY(HDC dc) {
    const detail::DcRecord* record = detail::FindDc(dc);
    // A DC with a selected bitmap uses the bitmap's own vertical resolution when it has a positive
    // one; otherwise the screen's is used.
    if (record != nullptr && record->bitmap != 0) {
        const detail::BitmapRecord* bitmap = detail::FindBitmap(HBITMAP{record->bitmap});
        if (bitmap != nullptr && bitmap->image.dotsPerMeterY() > 0) {
            return static_cast<int>(std::lround(bitmap->image.dotsPerMeterY() / kInchesPerMetre));
        }
    }
    return ScreenDpiY();
}

// Computes a*b/c in 64 bits, rounding halves away from zero: MulDiv(-5,1,2) gives (5+1)/2 = 3, so
// -3. A zero divisor, or a result beyond int32, returns -1.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = (std::llabs(product) + std::llabs(static_cast<int64_t>(c)) / 2) /
                              std::llabs(static_cast<int64_t>(c));
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
    return static_cast<int32_t>(result);
}

QFont ToQFont(HFONT font) {
    const LogFont* f = FontOf(font);
    if (f == nullptr) return QFont();
    QFont q(QString::fromLatin1(f->FaceName.c_str()));
    // A height of 0 keeps the default size; the sign of the height is dropped.
    if (f->Height != 0) q.setPixelSize(std::abs(f->Height));
    q.setWeight(static_cast<QFont::Weight>(std::clamp(f->Weight, 1, 1000)));
    q.setItalic(f->Italic);
    q.setUnderline(f->Underline);
    q.setStrikeOut(f->StrikeOut);
    return q;
}

}  // namespace gdi
