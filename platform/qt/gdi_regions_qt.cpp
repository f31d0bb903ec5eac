// Regions in device pixels (held as QRegion), their painting, and the clip area of a DC.
#include <algorithm>

#include "platform/qt/gdi_internal_qt.h"
#include "platform/qt/gdi_shapes_qt.h"

namespace gdi {

using namespace detail;

namespace {

// Regions larger than this many rows would cost more memory than any window can show.
constexpr int kMaxRegionRows = 1 << 20;

// Turns edges in GDI form, where right and bottom are exclusive, into a QRect whose corners are
// inclusive. The edges are put in order first, and a width or height of zero gives an empty QRect.
// For example, 10,20,5,25 is swapped to 5,20,10,25 and gives the QRect from (5,20) to (9,24),
// which is five by five pixels.
QRect RectOf(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right == left || bottom == top) return QRect();
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The region shrunk by `width` pixels from each side and `height` from top and bottom.
QRegion Eroded(const QRegion& region, int width, int height) {
    QRegion result = region;
    // A pixel stays only if the pixels k steps away on both sides are also in the region, for
    // every k up to the given size. So a run covering x 0..9, eroded by a width of 2, keeps x
    // 2..7.
    for (int k = 1; k <= width; ++k) result &= region.translated(k, 0) & region.translated(-k, 0);
    for (int k = 1; k <= height; ++k) result &= region.translated(0, k) & region.translated(0, -k);
    return result;
}

// FillRgn, PaintRgn and InvertRgn all paint through here. An unknown DC or region fails. A DC with
// no target to draw into, or a null brush, counts as success with nothing painted. With no brush,
// the paint carries only the raster operation.
bool PaintRegionWith(HDC dc, HRGN region, const BrushRecord* brush, Rop2 rop) {
    if (FindDc(dc) == nullptr) return false;
    RegionRecord* record = FindRegion(region);
    if (record == nullptr) return false;
    Target t;
    if (!MakeTarget(dc, &t)) return true;
    Paint paint;
    if (brush != nullptr) {
        if (brush->kind == BrushKind::Null) return true;
        paint = BrushPaint(t, *brush, rop);
    } else {
        paint.rop = rop;
    }
    PaintRegion(t, record->region, paint);
    return true;
}

}  // namespace

// A zero-width or zero-height rectangle still gets a handle, to an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return AddRegion(QRegion(RectOf(left, top, right, bottom)));
}

namespace {

// The edges of a polygon region and the rows it may hold; false when the region is empty (too few
// points, no rows, or more rows than any region is built with).
bool PolygonRegionEdges(const std::vector<Point>& points, std::vector<Edge>* edges, QRect* bounds) {
    // The vector is cleared before any early return, so a reused vector never keeps the edges of
    // an earlier polygon.
    edges->clear();
    if (points.size() < 3) return false;
    PolygonEdges(points, edges);
    *bounds = EdgesBounds(*edges);
    // A polygon taller than kMaxRegionRows is treated as empty rather than scanned.
    return !bounds->isEmpty() && bounds->height() <= kMaxRegionRows;
}

// Whether any run of the polygon's rows top..bottom meets the columns left..right (all inclusive).
bool PolygonMeetsCells(const std::vector<Point>& points, FillMode mode, int left, int top, int right,
                       int bottom) {
    // The vector is kept per thread so repeated hit tests reuse its storage. PolygonRegionEdges
    // clears it on each call.
    static thread_local std::vector<Edge> edges;
    QRect bounds;
    if (!PolygonRegionEdges(points, &edges, &bounds)) return false;
    // The asked rows are clamped to the polygon's bounds. If that leaves top below bottom, the
    // loop runs zero times and the answer is false.
    top = std::max(top, bounds.top());
    bottom = std::min(bottom, bounds.bottom());
    bool meets = false;
    for (int y = top; y <= bottom && !meets; ++y) {
        // A run x0..x1 meets the columns when the two inclusive intervals overlap. The outer loop
        // stops after the first row that has such a run.
        ScanPolygon(edges, mode, y, y, [&](int, int x0, int x1) { meets = meets || (x0 <= right && x1 >= left); });
    }
    return meets;
}

}  // namespace

bool PolygonHoldsPoint(const std::vector<Point>& points, FillMode mode, int x, int y) {
    return PolygonMeetsCells(points, mode, x, y, x, y);
}

bool PolygonMeetsRect(const std::vector<Point>& points, FillMode mode, const Rect& rect) {
    // The rectangle's exclusive edges become inclusive cells, and an empty rectangle meets
    // nothing.
    const QRect r = RectOf(rect.left, rect.top, rect.right, rect.bottom);
    return !r.isEmpty() && PolygonMeetsCells(points, mode, r.left(), r.top(), r.right(), r.bottom());
}

HRGN CreatePolygonRgn(const std::vector<Point>& points, FillMode mode) {
    std::vector<Edge> edges;
    QRect bounds;
    RegionBuilder builder;
    if (PolygonRegionEdges(points, &edges, &bounds)) {
        // current starts one row above the polygon, so the first run always opens a row, and a row
        // is closed only once one was begun. The runs of one row must arrive one after another.
        int current = bounds.top() - 1;
        ScanPolygon(edges, mode, bounds.top(), bounds.bottom(), [&](int y, int x0, int x1) {
            if (y != current) {
                if (current >= bounds.top()) RegionEndRow(builder);
                RegionBeginRow(builder, y);
                current = y;
            }
            RegionAddRun(builder, x0, x1);
        });
        // This closes the last row. If no run came, current is still bounds.top() - 1 and the
        // region stays empty.
        if (current >= bounds.top()) RegionEndRow(builder);
    }
    // A rejected polygon still gets a handle, to an empty region.
    return AddRegion(RegionFinish(builder));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    const EllipseShape e = MakeEllipse(left, top, right, bottom);
    RegionBuilder builder;
    // The height is computed in 64 bits so a huge span cannot overflow. Taller ellipses give an
    // empty region.
    if (int64_t{e.bottom} - e.top <= kMaxRegionRows) {
        for (int y = e.top; y < e.bottom; ++y) {
            int x0, x1;
            // Rows the ellipse misses are skipped, and every other row holds a single run.
            if (!EllipseRow(e, y, &x0, &x1)) continue;
            RegionBeginRow(builder, y);
            RegionAddRun(builder, x0, x1);
            RegionEndRow(builder);
        }
    }
    return AddRegion(RegionFinish(builder));
}

bool CombineRgn(HRGN dest, HRGN a, HRGN b, RegionCombine mode) {
    RegionRecord* target = FindRegion(dest);
    RegionRecord* first = FindRegion(a);
    // Copy reads only a, so b may be any handle, even an unknown one.
    RegionRecord* second = mode == RegionCombine::Copy ? first : FindRegion(b);
    // On failure, dest keeps its region.
    if (target == nullptr || first == nullptr || second == nullptr) return false;
    QRegion result;
    switch (mode) {
        case RegionCombine::And:
            result = first->region.intersected(second->region);
            break;
        case RegionCombine::Or:
            result = first->region.united(second->region);
            break;
        case RegionCombine::Xor:
            result = first->region.xored(second->region);
            break;
        case RegionCombine::Diff:
            result = first->region.subtracted(second->region);
            break;
        case RegionCombine::Copy:
            result = first->region;
            break;
    }
    // The result is built in full first, so dest may be the same handle as a or b.
    target->region = result;
    return true;
}

bool OffsetRgn(HRGN region, int dx, int dy) {
    RegionRecord* record = FindRegion(region);
    if (record == nullptr) return false;
    record->region.translate(dx, dy);
    return true;
}

bool PtInRegion(HRGN region, int x, int y) {
    RegionRecord* record = FindRegion(region);
    // An unknown handle holds no point.
    return record != nullptr && record->region.contains(QPoint(x, y));
}

bool IsRegionEmpty(HRGN region) {
    RegionRecord* record = FindRegion(region);
    // An unknown handle counts as empty.
    return record == nullptr || record->region.isEmpty();
}

Rect GetRgnBox(HRGN region) {
    RegionRecord* record = FindRegion(region);
    if (record == nullptr || record->region.isEmpty()) return Rect{};
    const QRect box = record->region.boundingRect();
    // QRect edges are inclusive, so one is added to give exclusive edges: a lone pixel at (3,4)
    // gives 3,4,4,5.
    return Rect{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
}

bool FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    const BrushRecord* record = FindBrush(brush);
    if (record == nullptr) return false;
    // FillRgn always paints with plain copy, while PaintRgn uses the DC's own brush and raster
    // operation.
    return PaintRegionWith(dc, region, record, Rop2::CopyPen);
}

bool PaintRgn(HDC dc, HRGN region) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return false;
    const BrushRecord* brush = FindBrush(HBRUSH{record->brush});
    if (brush == nullptr) return false;
    return PaintRegionWith(dc, region, brush, record->rop);
}

bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
    if (FindDc(dc) == nullptr) return false;
    RegionRecord* record = FindRegion(region);
    const BrushRecord* brushRecord = FindBrush(brush);
    // The frame must be at least one pixel each way. A zero or negative size fails.
    if (record == nullptr || brushRecord == nullptr || width < 1 || height < 1) return false;
    Target t;
    if (!MakeTarget(dc, &t) || brushRecord->kind == BrushKind::Null) return true;
    // Only the part near the target matters; eroding the rest would only cost time.
    const QRect near = t.box.adjusted(-width - 1, -height - 1, width + 1, height + 1);
    const QRegion part = record->region.intersected(near);
    // The frame is the part less its eroded inside, clipped to the target. With a width of 2, the
    // two columns at each side of every run are kept.
    const QRegion frame = part.subtracted(Eroded(part, width, height)).intersected(t.box);
    // Cutting at `near` makes new edges outside the target only, so the frame inside is exact.
    PaintRegion(t, frame, BrushPaint(t, *brushRecord, Rop2::CopyPen));
    return true;
}

bool InvertRgn(HDC dc, HRGN region) {
    return PaintRegionWith(dc, region, nullptr, Rop2::Not);
}

bool SelectClipRgn(HDC dc, HRGN region) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return false;
    // A null handle turns clipping off. An unknown non-null handle fails and keeps the old clip.
    if (!region) {
        record->clipped = false;
        record->clip = QRegion();
        return true;
    }
    RegionRecord* source = FindRegion(region);
    if (source == nullptr) return false;
    record->clipped = true;
    // QRegion is held by value, so later changes to the source region leave this clip as it is.
    record->clip = source->region;
    return true;
}

bool IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return false;
    const QRegion rect(RectOf(left, top, right, bottom));
    // With no clip yet, the rectangle becomes the clip. Otherwise it narrows the current clip, and
    // an empty rectangle leaves clipping on with nothing inside.
    record->clip = record->clipped ? record->clip.intersected(rect) : rect;
    record->clipped = true;
    return true;
}

}  // namespace gdi
