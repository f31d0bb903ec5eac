#include "drawing_window/grid.h"

#include <cmath>

#include "layout_document/program_roles.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"

namespace {

// First and last index of the grid lines (spacing in mils, from origin) across a canvas span.
// 32-bit: a fine spacing far from the canvas origin runs past the 16-bit range.
void IndexRange(int32_t from, int32_t to, double zoom, double origin, double spacing, int32_t* first,
                int32_t* last) {
    *first = RoundHalfEven((from / zoom - origin) / spacing);
    *last = RoundHalfEven((to / zoom - origin) / spacing);
}

void Dot(gdi::HDC dc, int32_t x, int32_t y) {
    gdi::Rectangle(dc, x, y, x + 2, y + 2);
}

}  // namespace

void DrawGrid(gdi::HDC dc, const Rect& clip) {
    const EditorSettings& s = Settings();
    const double gs = s.GridSpacing;
    // A spacing of 0 (or a damaged setting) has no grid to draw.
    if (s.ShowGrid == kFalse || !(gs > 0)) return;
    const ViewTransform& v = View();
    const double zoom = v.Zoom;
    const Point origin = CallUserOrigin();

    double gx0 = std::floor(v.ScrollX / zoom / gs) * gs;
    double gy0 = std::floor(v.ScrollY / zoom / gs) * gs;
    if (origin.x != 0) gx0 += origin.x - std::floor(origin.x / gs) * gs;
    if (origin.y != 0) gy0 += origin.y - std::floor(origin.y / gs) * gs;

    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::HBRUSH brush = gdi::CreateSolidBrush(s.RgbGrid);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);

    int32_t i1, i2, j1, j2;
    // The single-precision zoom taken exactly: 0.12 x 100 falls just short of 12 and shows no dots.
    if (zoom * gs >= 12) {
        IndexRange(clip.left, clip.right, zoom, gx0, gs, &i1, &i2);
        IndexRange(clip.top, clip.bottom, zoom, gy0, gs, &j1, &j2);
        for (int32_t j = j1; j <= j2; ++j) {
            const int32_t y = RoundHalfEven(zoom * (j * gs + gy0)) - v.ScrollY;
            for (int32_t i = i1; i <= i2; ++i) Dot(dc, RoundHalfEven(zoom * (i * gs + gx0)) - v.ScrollX, y);
        }
    }

    if (origin.x != 0 || origin.y != 0) {
        double step = zoom * gs / 10;
        if (step == 1) {
            step = 2;
        } else if (step > 1) {
            step = RoundHalfEven(step);
        }
        const double sub = gs / step;
        IndexRange(clip.left, clip.right, zoom, gx0, sub, &i1, &i2);
        IndexRange(clip.top, clip.bottom, zoom, gy0, sub, &j1, &j2);
        const int32_t yAxis = RoundHalfEven(zoom * origin.y - v.ScrollY);
        if (yAxis > clip.top - v.ScrollY && yAxis < clip.bottom - v.ScrollY) {
            for (int32_t i = i1; i <= i2; ++i)
                Dot(dc, RoundHalfEven(zoom * (i * sub + gx0) - v.ScrollX), yAxis);
        }
        const int32_t xAxis = RoundHalfEven(zoom * origin.x - v.ScrollX);
        if (xAxis > clip.left - v.ScrollX && xAxis < clip.right - v.ScrollX) {
            for (int32_t j = j1; j <= j2; ++j)
                Dot(dc, xAxis, RoundHalfEven(zoom * (j * sub + gy0) - v.ScrollY));
        }
    }

    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(brush);
}
