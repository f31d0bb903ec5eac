// Block transfers: BitBlt between the bitmaps of two DCs (converting between mono and colour the
// way the masks of the drawing window expect) and PatBlt with the selected brush.
#include <algorithm>
#include <bit>
#include <cstring>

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

// Four pixels at a time (GCC/Clang vector extensions: SSE2 on x86-64, NEON on ARM, plain words elsewhere).
using Pixels4 = uint32_t __attribute__((vector_size(16)));

// How a source pixel becomes a pixel of the destination's kind, as 24 colour bits: mono sources put the
// destination's text colour on black and its background colour on white; colour sources going to a mono
// bitmap become white where they hold the source's background colour and black elsewhere. Each works on
// one pixel or on four.
struct SameKind {
    uint32_t operator()(uint32_t p) const { return p; }
    Pixels4 operator()(Pixels4 p) const { return p; }
};
struct MonoToColour {
    uint32_t text;
    uint32_t background;
    uint32_t operator()(uint32_t p) const { return (p & 0xFFFFFFu) == 0 ? text : background; }
    Pixels4 operator()(Pixels4 p) const {
        const Pixels4 black = std::bit_cast<Pixels4>((p & 0xFFFFFFu) == 0);
        return (black & text) | (~black & background);
    }
};
struct ColourToMono {
    uint32_t key;
    uint32_t operator()(uint32_t p) const { return (p & 0xFFFFFFu) == key ? 0xFFFFFFu : 0u; }
    Pixels4 operator()(Pixels4 p) const {
        return std::bit_cast<Pixels4>((p & 0xFFFFFFu) == key) & 0xFFFFFFu;
    }
};

// One run of pixels: out[i] = op(dest, convert(source)) in Apply's result form (opaque, 24 colour
// bits). The bit operations work on whole 32-bit pixels, four at a time; only the low 24 bits of the
// result are kept, which are those of the same operation on the 24-bit values.
template <typename Op, typename Convert>
void CombineRun(uint32_t* out, const uint32_t* in, int count, Op op, Convert convert) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 d;
        Pixels4 s;
        std::memcpy(&d, out + i, sizeof d);
        std::memcpy(&s, in + i, sizeof s);
        const Pixels4 r = 0xFF000000u | (op(d, convert(s)) & 0xFFFFFFu);
        std::memcpy(out + i, &r, sizeof r);
    }
    for (; i < count; ++i) out[i] = 0xFF000000u | (op(out[i], convert(in[i])) & 0xFFFFFFu);
}

// A run of pixels set to one value, four at a time.
void FillRun(uint32_t* out, int count, uint32_t value) {
    const Pixels4 four = {value, value, value, value};
    int i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(out + i, &four, sizeof four);
    for (; i < count; ++i) out[i] = value;
}

template <typename Convert>
void CombineRunWith(Rop3 rop, uint32_t* out, const uint32_t* in, int count, Convert convert) {
    switch (rop) {
        case Rop3::SrcCopy:
            CombineRun(out, in, count, [](auto, auto s) { return s; }, convert);
            break;
        case Rop3::SrcAnd:
            CombineRun(out, in, count, [](auto d, auto s) { return s & d; }, convert);
            break;
        case Rop3::SrcPaint:
            CombineRun(out, in, count, [](auto d, auto s) { return s | d; }, convert);
            break;
        case Rop3::SrcInvert:
            CombineRun(out, in, count, [](auto d, auto s) { return s ^ d; }, convert);
            break;
        default:  // NotSrcCopy, the last op that reads the source
            CombineRun(out, in, count, [](auto, auto s) { return ~s; }, convert);
            break;
    }
}

// The source rows of a transfer: straight from the source bitmap, or from a copy of them taken before
// any pixel is written when the source is the destination (the two areas may overlap).
struct SourceRows {
    const uint32_t* bits = nullptr;
    ptrdiff_t stride = 0;
    int left = 0;  // column of the source read for destination column 0
    int top = 0;   // row of the source read for destination row 0
    // The source pixel read for destination pixel (x, y).
    const uint32_t* At(int x, int y) const { return bits + static_cast<ptrdiff_t>(y + top) * stride + (x + left); }
};

SourceRows ReadSource(const Target& src, const Target& dst, const QRect& rect, int dx, int dy) {
    SourceRows rows{src.bits, src.stride, dx, dy};
    if (src.bits != dst.bits) return rows;
    static thread_local std::vector<uint32_t> copy;
    const int width = rect.width();
    copy.resize(static_cast<size_t>(width) * rect.height());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uint32_t* in = src.bits + static_cast<ptrdiff_t>(y + dy) * src.stride + (rect.left() + dx);
        std::copy(in, in + width, copy.data() + static_cast<size_t>(y - rect.top()) * width);
    }
    // Destination (x, y) reads copy[(y - top) * width + (x - left)].
    rows.bits = copy.data();
    rows.stride = width;
    rows.left = -rect.left();
    rows.top = -rect.top();
    return rows;
}

// The raster ops that read the source, run by run over whole rows.
void TransferSource(const Target& dst, const Target& src, const QRect& rect, int dx, int dy, Rop3 rop) {
    const SourceRows rows = ReadSource(src, dst, rect, dx, dy);
    const MonoToColour toColour{ToPixel(dst.dc->text), ToPixel(dst.dc->background)};
    const ColourToMono toMono{ToPixel(src.dc->background)};
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        uint32_t* out = dst.bits + static_cast<ptrdiff_t>(row) * dst.stride;
        ForEachClipRun(dst, row, rect.left(), rect.right(), [&](int a, int b) {
            const int count = b - a + 1;
            const uint32_t* in = rows.At(a, row);
            if (src.mono == dst.mono) {
                CombineRunWith(rop, out + a, in, count, SameKind{});
            } else if (src.mono) {
                CombineRunWith(rop, out + a, in, count, toColour);
            } else {
                CombineRunWith(rop, out + a, in, count, toMono);
            }
        });
    }
}

bool Transfer(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, Rop3 rop) {
    Target dst;
    if (!MakeTarget(dest, &dst)) return FindDc(dest) != nullptr && (!UsesSource(rop) || FindDc(source));
    if (width <= 0 || height <= 0) return true;
    QRect rect = QRect(x, y, width, height).intersected(dst.box);
    if (UsesSource(rop)) {
        Target src;
        if (!MakeTarget(source, &src)) return FindDc(source) != nullptr;
        // Pixels whose source lies outside the source bitmap are left alone.
        rect = rect.intersected(QRect(x - sx, y - sy, src.width, src.height));
        if (!rect.isEmpty()) TransferSource(dst, src, rect, sx - x, sy - y, rop);
        return true;
    }
    if (rect.isEmpty()) return true;
    // The fills: one value for every pixel of a run.
    uint32_t fill = 0;
    bool fills = true;
    const Pattern pattern = BrushPattern(dst);
    switch (rop) {
        case Rop3::Blackness:
            fill = 0xFF000000u;
            break;
        case Rop3::Whiteness:
            fill = 0xFFFFFFFFu;
            break;
        case Rop3::PatCopy:
            if (!pattern.present) return true;
            fill = 0xFF000000u | (pattern.paint.colour & 0xFFFFFFu);
            fills = !pattern.paint.hatched;
            break;
        default:
            fills = false;
            break;
    }
    if (UsesPattern(rop) && !pattern.present) return true;
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        uint32_t* out = dst.bits + static_cast<ptrdiff_t>(row) * dst.stride;
        ForEachClipRun(dst, row, rect.left(), rect.right(), [&](int a, int b) {
            if (fills) {
                FillRun(out + a, b - a + 1, fill);
            } else if (rop == Rop3::DstInvert) {
                for (int col = a; col <= b; ++col) out[col] = 0xFF000000u | (~out[col] & 0xFFFFFFu);
            } else if (rop == Rop3::PatInvert && !pattern.paint.hatched) {
                const uint32_t p = pattern.paint.colour;
                for (int col = a; col <= b; ++col) out[col] = 0xFF000000u | ((out[col] ^ p) & 0xFFFFFFu);
            } else {
                for (int col = a; col <= b; ++col) out[col] = Apply(rop, out[col] & 0xFFFFFFu, 0, pattern.At(col, row));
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
