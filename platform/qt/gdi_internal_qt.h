// Shared state of the Qt drawing backend: the object tables behind the gdi.h handles and the pixel
// rasteriser every drawing call goes through. Only the platform/qt/gdi_*.cpp files include it; the
// tables are changed by gdi_objects_qt.cpp (objects, DCs) and gdi_regions_qt.cpp (regions, clip).
// Drawing writes pixels itself (no QPainter) so that every raster op touches each pixel exactly once.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace gdi::detail {

struct PenRecord {
    bool live = false;
    bool stock = false;
    int selections = 0;  // DCs that have it selected
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = 0;
};

enum class BrushKind { Solid, Hatch, Null };

struct BrushRecord {
    bool live = false;
    bool stock = false;
    int selections = 0;
    BrushKind kind = BrushKind::Solid;
    HatchStyle hatch = HatchStyle::Horizontal;
    Colour colour = 0;
};

struct BitmapRecord {
    bool live = false;
    int selectedIn = 0;  // id of the DC that has it selected, 0 when none
    bool mono = false;   // kept as RGB32 holding only black and white
    QImage image;
};

struct RegionRecord {
    bool live = false;
    QRegion region;
};

struct DcRecord {
    bool live = false;
    int pen = 0;
    int brush = 0;
    int bitmap = 0;
    Rop2 rop = Rop2::CopyPen;
    Colour text = Rgb(0, 0, 0);
    Colour background = Rgb(255, 255, 255);
    BkMode bkMode = BkMode::Opaque;
    FillMode fillMode = FillMode::Alternate;
    Point position;
    bool clipped = false;
    QRegion clip;
};

// The object tables: slot 0 of each is never used, so handle id 0 stays "none"; freed slots are
// reused. Owned by gdi_objects_qt.cpp; looked up inline, as every drawing call looks up several.
template <typename Record>
struct Table {
    std::vector<Record> rows;
    std::vector<int> freeSlots;
    int live = 0;

    Record* Find(int id) {
        if (id <= 0 || id >= static_cast<int>(rows.size()) || !rows[id].live) return nullptr;
        return &rows[id];
    }
    int Add(Record record) {
        if (rows.empty()) rows.resize(1);
        record.live = true;
        int id;
        if (!freeSlots.empty()) {
            id = freeSlots.back();
            freeSlots.pop_back();
            rows[id] = std::move(record);
        } else {
            id = static_cast<int>(rows.size());
            rows.push_back(std::move(record));
        }
        ++live;
        return id;
    }
    void Remove(int id) {
        rows[id] = Record{};
        freeSlots.push_back(id);
        --live;
    }
};
extern constinit Table<PenRecord> g_pens;
extern constinit Table<BrushRecord> g_brushes;
extern constinit Table<BitmapRecord> g_bitmaps;
extern constinit Table<RegionRecord> g_regions;
extern constinit Table<DcRecord> g_dcs;

inline PenRecord* FindPen(HPEN pen) {
    return g_pens.Find(pen.id);
}
inline BrushRecord* FindBrush(HBRUSH brush) {
    return g_brushes.Find(brush.id);
}
inline BitmapRecord* FindBitmap(HBITMAP bitmap) {
    return g_bitmaps.Find(bitmap.id);
}
inline RegionRecord* FindRegion(HRGN region) {
    return g_regions.Find(region.id);
}
inline DcRecord* FindDc(HDC dc) {
    return g_dcs.Find(dc.id);
}
HRGN AddRegion(const QRegion& region);
HBITMAP AddBitmap(QImage image, bool mono);

// Colour conversions: Windows RGB to the 0xRRGGBB of a pixel and back; mono targets keep black/white.
inline uint32_t ToPixel(Colour c) {
    return (static_cast<uint32_t>(RedOf(c)) << 16) | (static_cast<uint32_t>(GreenOf(c)) << 8) |
           static_cast<uint32_t>(BlueOf(c));
}
inline Colour FromPixel(uint32_t p) {
    return Rgb((p >> 16) & 255, (p >> 8) & 255, p & 255);
}
inline uint32_t ToMono(uint32_t pixel) {
    int lum = (299 * ((pixel >> 16) & 255) + 587 * ((pixel >> 8) & 255) + 114 * (pixel & 255)) / 1000;
    return lum >= 128 ? 0xFFFFFFu : 0u;
}

// The pixels one drawing call may change: the selected bitmap, narrowed by the DC's clip.
struct Target {
    uint32_t* bits = nullptr;
    int stride = 0;  // in pixels
    int width = 0;
    int height = 0;
    bool mono = false;
    QRect box;                      // bitmap bounds within the clip's bounds
    const QRegion* clip = nullptr;  // none: the whole box
    const DcRecord* dc = nullptr;
    const QRect* clipBegin = nullptr;  // the clip's rectangles, taken once per drawing call
    const QRect* clipEnd = nullptr;
};
bool MakeTarget(HDC dc, Target* target);  // false when there is nothing to draw into
// QRect::contains without the call.
inline bool BoxHolds(const QRect& box, int x, int y) {
    return x >= box.left() && x <= box.right() && y >= box.top() && y <= box.bottom();
}
inline bool PointInTarget(const Target& t, int x, int y) {
    if (!BoxHolds(t.box, x, y)) return false;
    return t.clip == nullptr || t.clip->contains(QPoint(x, y));
}

// What a pen or brush puts down: a colour (hatched or solid) mixed in with a raster op.
struct Paint {
    uint32_t colour = 0;
    Rop2 rop = Rop2::CopyPen;
    bool hatched = false;
    HatchStyle hatch = HatchStyle::Horizontal;
    bool opaque = false;  // hatch gaps take `background`
    uint32_t background = 0;
};
Paint PenPaint(const Target& t, const PenRecord& pen);
Paint BrushPaint(const Target& t, const BrushRecord& brush, Rop2 rop);
uint32_t DeviceColour(const Target& t, Colour c);
bool HatchBit(HatchStyle style, int x, int y);
uint32_t Mix(uint32_t dest, uint32_t src, Rop2 rop);

// Paints pixels x0..x1 (inclusive) of row y, clipped.
void PaintSpan(const Target& t, int y, int x0, int x1, const Paint& paint);
void PaintPixel(const Target& t, int x, int y, const Paint& paint);
// Calls run(a, b) for each part of x0..x1 on row y that the target lets through.
template <typename Run>
void ForEachClipRun(const Target& t, int y, int x0, int x1, Run run);

// A set of pixels over a box, for shapes built from several parts (outline minus fill, unions of
// wide segments); the buffer is reused between calls.
struct Mask {
    QRect box;
    std::vector<uint8_t> bits;
};
void MaskReset(Mask& m, const QRect& box);
void MaskSpan(Mask& m, int y, int x0, int x1, uint8_t value = 1);
inline void MaskSet(Mask& m, int x, int y, uint8_t value = 1) {
    if (BoxHolds(m.box, x, y)) m.bits[(y - m.box.top()) * m.box.width() + (x - m.box.left())] = value;
}
inline bool MaskGet(const Mask& m, int x, int y) {
    return BoxHolds(m.box, x, y) && m.bits[(y - m.box.top()) * m.box.width() + (x - m.box.left())] != 0;
}
// Paints the pixels whose mask value equals `value`.
void PaintMask(const Target& t, const Mask& m, const Paint& paint, uint8_t value = 1);

// One-pixel line from (x0, y0) to (x1, y1) without its end pixel, limited to `box`; calls
// plot(x, y, step) for each pixel, step counting from the start (for dash patterns).
template <typename Plot>
void WalkLine(int x0, int y0, int x1, int y1, const QRect& box, Plot plot);

// Dash patterns of one-pixel pens: true where the pen draws at step `step`.
bool DashOn(PenStyle style, int64_t step);

// Wide segments: the pixels whose centres lie within width/2 of the segment (round caps).
struct Capsule {
    double ax, ay, bx, by, r;
};
Capsule MakeCapsule(int x0, int y0, int x1, int y1, int width);
bool CapsuleRow(const Capsule& c, int y, int* x0, int* x1);  // false when the row misses it
QRect CapsuleBounds(const Capsule& c);

// Filled polygons: rows of spans of the pixels inside (pixel (x, y) sampled at the point (x, y), with
// the left and top edges inside and the right and bottom edges outside).
struct Edge {
    double x0, y0, x1, y1;
    int dir;
};
void PolygonEdges(const std::vector<Point>& points, std::vector<Edge>* edges);
QRect EdgesBounds(const std::vector<Edge>& edges);
// Calls span(y, x0, x1) for each run inside, for rows top..bottom.
template <typename Span>
void ScanPolygon(const std::vector<Edge>& edges, FillMode mode, int top, int bottom, Span span);

// Filled ellipse in the box (right/bottom left out): the row's pixel run, false when empty.
struct EllipseShape {
    double cx, cy, a, b;
    int left, top, right, bottom;
};
EllipseShape MakeEllipse(int left, int top, int right, int bottom);
// `near`, when given, is set when a run's end was rounded from within 1e-4 of a whole pixel, where the
// same shape moved by whole pixels far out could round the other way.
bool EllipseRow(const EllipseShape& e, int y, int* x0, int* x1, bool* near = nullptr);
// The same with the semi-axes grown by `grow` (negative shrinks); `strict` leaves out the boundary.
bool EllipseRowGrown(const EllipseShape& e, double grow, bool strict, int y, int* x0, int* x1,
                     bool* near = nullptr);

// Regions built row by row (rows in increasing order, runs sorted and apart); rows with the same
// runs as the row above join its band.
struct RegionBuilder {
    std::vector<QRect> rects;
    size_t bandStart = 0;
    size_t rowStart = 0;
    int row = 0;
};
void RegionBeginRow(RegionBuilder& b, int y);
void RegionAddRun(RegionBuilder& b, int x0, int x1);  // merges with the previous run when touching
void RegionEndRow(RegionBuilder& b);
QRegion RegionFinish(RegionBuilder& b);
void PaintRegion(const Target& t, const QRegion& region, const Paint& paint);

template <typename Plot>
void WalkLine(int x0, int y0, int x1, int y1, const QRect& box, Plot plot) {
    const int64_t dx = x1 > x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
    const int64_t dy = y1 > y0 ? int64_t{y1} - y0 : int64_t{y0} - y1;
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy;
    const int64_t minor = xMajor ? dy : dx;
    if (major == 0 || box.isEmpty()) return;
    // Only the steps whose major coordinate lies in the box are walked, so lines far longer than
    // the bitmap cost no more than its size; the pixels chosen are those of the whole line.
    const int64_t start = xMajor ? x0 : y0;
    const int sMajor = xMajor ? sx : sy;
    const int64_t lo = xMajor ? box.left() : box.top();
    const int64_t hi = xMajor ? box.right() : box.bottom();
    int64_t first = 0;
    int64_t last = major - 1;
    if (sMajor > 0) {
        first = std::max(first, lo - start);
        last = std::min(last, hi - start);
    } else {
        first = std::max(first, start - hi);
        last = std::min(last, start - lo);
    }
    if (first > last) return;
    const int64_t twoMajor = 2 * major;
    int64_t num = 2 * first * minor + major;
    int64_t q = num / twoMajor;
    int64_t rem = num % twoMajor;
    const int sMinor = xMajor ? sy : sx;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t a = start + sMajor * i;
        const int64_t b = (xMajor ? y0 : x0) + sMinor * q;
        const int64_t px = xMajor ? a : b;
        const int64_t py = xMajor ? b : a;
        if (px >= box.left() && px <= box.right() && py >= box.top() && py <= box.bottom()) {
            plot(static_cast<int>(px), static_cast<int>(py), i);
        }
        rem += 2 * minor;
        if (rem >= twoMajor) {
            rem -= twoMajor;
            ++q;
        }
    }
}

// The clip rectangles are sorted in bands from top to bottom: from the first one that can reach row y.
template <typename Run>
void ForEachClipRun(const Target& t, int y, int x0, int x1, Run run) {
    if (y < t.box.top() || y > t.box.bottom()) return;
    x0 = std::max(x0, t.box.left());
    x1 = std::min(x1, t.box.right());
    if (x0 > x1) return;
    if (t.clip == nullptr) {
        run(x0, x1);
        return;
    }
    const QRect* r = std::lower_bound(t.clipBegin, t.clipEnd, y,
                                      [](const QRect& rect, int row) { return rect.bottom() < row; });
    for (; r != t.clipEnd && r->top() <= y; ++r) {
        if (r->bottom() < y) continue;
        const int a = std::max(x0, r->left());
        const int b = std::min(x1, r->right());
        if (a <= b) run(a, b);
    }
}

template <typename Span>
void ScanPolygon(const std::vector<Edge>& edges, FillMode mode, int top, int bottom, Span span) {
    struct Crossing {
        double x;
        int dir;
    };
    static thread_local std::vector<Crossing> crossings;
    for (int y = top; y <= bottom; ++y) {
        // Pixel (x, y) samples the point (x, y), as one-pixel lines do, so outlines and fills meet.
        const double yc = y;
        crossings.clear();
        for (const Edge& e : edges) {
            const double ylo = std::min(e.y0, e.y1);
            const double yhi = std::max(e.y0, e.y1);
            if (yc < ylo || yc >= yhi) continue;
            crossings.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        }
        if (crossings.size() < 2) continue;
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += mode == FillMode::Alternate ? 1 : crossings[i].dir;
            const bool inside = mode == FillMode::Alternate ? (winding & 1) != 0 : winding != 0;
            if (!inside) continue;
            // From the left crossing up to, not including, the right one.
            const double xa = std::ceil(crossings[i].x);
            const double xb = std::ceil(crossings[i + 1].x) - 1;
            if (xb >= xa) span(y, static_cast<int>(xa), static_cast<int>(xb));
        }
    }
}

}  // namespace gdi::detail
