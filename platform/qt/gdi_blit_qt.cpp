// Block transfers: BitBlt between the bitmaps of two DCs (converting between mono and colour the
// way the masks of the drawing window expect) and PatBlt with the selected brush.
#include <algorithm>

#include "platform/qt/gdi_internal_qt.h"

namespace gdi {

using namespace detail;

namespace {

bool UsesSource(Rop3 rop) {
    switch (rop) {
        case Rop3::SrcCopy:
        case Rop3::SrcAnd:
        case Rop3::SrcPaint:
        case Rop3::SrcInvert:
        case Rop3::NotSrcCopy:
            return true;
        default:
            return false;
    }
}

bool UsesPattern(Rop3 rop) {
    return rop == Rop3::PatCopy || rop == Rop3::PatInvert;
}

uint32_t Apply(Rop3 rop, uint32_t dest, uint32_t src, uint32_t pattern) {
    uint32_t r = dest;
    switch (rop) {
        case Rop3::SrcCopy:
            r = src;
            break;
        case Rop3::SrcAnd:
            r = src & dest;
            break;
        case Rop3::SrcPaint:
            r = src | dest;
            break;
        case Rop3::SrcInvert:
            r = src ^ dest;
            break;
        case Rop3::NotSrcCopy:
            r = ~src;
            break;
        case Rop3::DstInvert:
            r = ~dest;
            break;
        case Rop3::PatCopy:
            r = pattern;
            break;
        case Rop3::PatInvert:
            r = pattern ^ dest;
            break;
        case Rop3::Blackness:
            r = 0;
            break;
        case Rop3::Whiteness:
            r = 0xFFFFFF;
            break;
    }
    return 0xFF000000u | (r & 0xFFFFFFu);
}

// The brush as a pattern: its colour at each pixel (hatch gaps take the background colour).
struct Pattern {
    bool present = false;
    Paint paint;
    uint32_t At(int x, int y) const {
        if (!paint.hatched || HatchBit(paint.hatch, x, y)) return paint.colour;
        return paint.background;
    }
};

Pattern BrushPattern(const Target& t) {
    Pattern pattern;
    const BrushRecord* brush = FindBrush(HBRUSH{t.dc->brush});
    if (brush == nullptr || brush->kind == BrushKind::Null) return pattern;
    pattern.present = true;
    pattern.paint = BrushPaint(t, *brush, Rop2::CopyPen);
    pattern.paint.background = DeviceColour(t, t.dc->background);
    return pattern;
}

// Rows of the source converted to the destination's kind of bitmap, before any of them is written
// (the source may be the destination).
struct SourceRows {
    std::vector<uint32_t> pixels;
    int width = 0;
};

void ReadSource(const Target& src, const Target& dst, const QRect& rect, int dx, int dy, SourceRows* rows) {
    rows->width = rect.width();
    rows->pixels.resize(static_cast<size_t>(rect.width()) * rect.height());
    const uint32_t text = ToPixel(dst.dc->text);
    const uint32_t background = ToPixel(dst.dc->background);
    const uint32_t key = ToPixel(src.dc->background);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uint32_t* in = src.bits + static_cast<ptrdiff_t>(y + dy) * src.stride + (rect.left() + dx);
        uint32_t* out = rows->pixels.data() + static_cast<size_t>(y - rect.top()) * rect.width();
        for (int i = 0; i < rect.width(); ++i) {
            const uint32_t p = in[i] & 0xFFFFFFu;
            if (src.mono && !dst.mono) {
                out[i] = p == 0 ? text : background;  // black bits take the text colour
            } else if (!src.mono && dst.mono) {
                out[i] = p == key ? 0xFFFFFFu : 0u;  // the background colour becomes white
            } else {
                out[i] = p;
            }
        }
    }
}

// Applies op(dest, source) over a run of pixels with Apply's result form (opaque, 24 colour bits).
template <typename Op>
void CombineRun(uint32_t* out, const uint32_t* in, int count, Op op) {
    for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | (op(out[i] & 0xFFFFFFu, in[i] & 0xFFFFFFu) & 0xFFFFFFu);
}

// The common transfers without a conversion between mono and colour, from another bitmap: each run
// straight from the source rows, with the raster op chosen once per run rather than per pixel. Gives
// the pixels of the general path below. False when the transfer is not one of these.
bool TransferDirect(const Target& dst, const Target& src, const QRect& rect, int dx, int dy, Rop3 rop) {
    if (src.mono != dst.mono || src.bits == dst.bits) return false;
    if (rop != Rop3::SrcCopy && rop != Rop3::SrcAnd && rop != Rop3::SrcPaint) return false;
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        uint32_t* out = dst.bits + static_cast<ptrdiff_t>(row) * dst.stride;
        const uint32_t* in = src.bits + static_cast<ptrdiff_t>(row + dy) * src.stride + dx;
        ForEachClipRun(dst, row, rect.left(), rect.right(), [&](int a, int b) {
            const int count = b - a + 1;
            switch (rop) {
                case Rop3::SrcCopy:
                    CombineRun(out + a, in + a, count, [](uint32_t, uint32_t s) { return s; });
                    break;
                case Rop3::SrcAnd:
                    CombineRun(out + a, in + a, count, [](uint32_t d, uint32_t s) { return s & d; });
                    break;
                default:
                    CombineRun(out + a, in + a, count, [](uint32_t d, uint32_t s) { return s | d; });
                    break;
            }
        });
    }
    return true;
}

bool Transfer(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, Rop3 rop) {
    Target dst;
    if (!MakeTarget(dest, &dst)) return FindDc(dest) != nullptr && (!UsesSource(rop) || FindDc(source));
    if (width <= 0 || height <= 0) return true;
    QRect rect = QRect(x, y, width, height).intersected(dst.box);
    Target src;
    static thread_local SourceRows rows;
    if (UsesSource(rop)) {
        if (!MakeTarget(source, &src)) return FindDc(source) != nullptr;
        // Pixels whose source lies outside the source bitmap are left alone.
        rect = rect.intersected(QRect(x - sx, y - sy, src.width, src.height));
        if (rect.isEmpty()) return true;
        if (TransferDirect(dst, src, rect, sx - x, sy - y, rop)) return true;
        ReadSource(src, dst, rect, sx - x, sy - y, &rows);
    }
    if (rect.isEmpty()) return true;
    if (rop == Rop3::Blackness || rop == Rop3::Whiteness) {
        const uint32_t fill = rop == Rop3::Blackness ? 0xFF000000u : 0xFFFFFFFFu;
        for (int row = rect.top(); row <= rect.bottom(); ++row) {
            uint32_t* out = dst.bits + static_cast<ptrdiff_t>(row) * dst.stride;
            ForEachClipRun(dst, row, rect.left(), rect.right(), [&](int a, int b) { std::fill(out + a, out + b + 1, fill); });
        }
        return true;
    }
    const Pattern pattern = BrushPattern(dst);
    if (UsesPattern(rop) && !pattern.present) return true;
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        uint32_t* out = dst.bits + static_cast<ptrdiff_t>(row) * dst.stride;
        const uint32_t* in = UsesSource(rop)
                                 ? rows.pixels.data() + static_cast<size_t>(row - rect.top()) * rows.width
                                 : nullptr;
        ForEachClipRun(dst, row, rect.left(), rect.right(), [&](int a, int b) {
            for (int col = a; col <= b; ++col) {
                const uint32_t s = in != nullptr ? in[col - rect.left()] : 0;
                const uint32_t p = pattern.present ? pattern.At(col, row) : 0;
                out[col] = Apply(rop, out[col] & 0xFFFFFFu, s, p);
            }
        });
    }
    return true;
}

}  // namespace

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, Rop3 rop) {
    if (FindDc(dest) == nullptr) return false;
    if (UsesSource(rop) && FindDc(source) == nullptr) return false;
    return Transfer(dest, x, y, width, height, source, sx, sy, rop);
}

bool PatBlt(HDC dest, int x, int y, int width, int height, Rop3 rop) {
    if (FindDc(dest) == nullptr || UsesSource(rop)) return false;
    return Transfer(dest, x, y, width, height, HDC{}, 0, 0, rop);
}

}  // namespace gdi
