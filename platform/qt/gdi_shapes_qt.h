// What the shape-drawing files of the Qt drawing backend share: a drawing call's target with its
// pen and brush resolved, and the pixel mask helpers for outlines (1), dash gaps (3) and fills (2).
#pragma once

#include "platform/qt/gdi_internal_qt.h"

namespace gdi::detail {

struct Drawing {
    Target t;
    const PenRecord* pen = nullptr;
    const BrushRecord* brush = nullptr;
    Paint penPaint;
    Paint gapPaint;  // dash gaps of an opaque DC (set for dashed pens only)
    Paint brushPaint;
    bool gapsShown = false;
};

bool BeginDraw(HDC dc, Drawing* d);  // false when the DC has nothing to draw into
inline bool HasPen(const Drawing& d) {
    return d.pen != nullptr && d.pen->style != PenStyle::Null;
}
inline bool HasBrush(const Drawing& d) {
    return d.brush != nullptr && d.brush->kind != BrushKind::Null;
}
inline bool WidePen(const Drawing& d) {
    return HasPen(d) && d.pen->width > 1;
}
inline bool DashedPen(const Drawing& d) {
    return HasPen(d) && !WidePen(d) && DashOn(d.pen->style, 0) && d.pen->style != PenStyle::Solid &&
           d.pen->style != PenStyle::InsideFrame;
}
int PenReach(const Drawing& d);  // how far the pen reaches beyond the path, in pixels

Mask& SharedMask();
int64_t MaskThinSegment(Mask& m, const Drawing& d, Point a, Point b, int64_t step);
void MaskWideSegment(Mask& m, Point a, Point b, int width);
void MaskPath(Mask& m, const Drawing& d, const std::vector<Point>& points, bool closed);
void PaintShapeMask(const Drawing& d, const Mask& m);
QRect PointsBounds(const std::vector<Point>& points, int grow);

}  // namespace gdi::detail
