// Off-screen drawing surfaces, block transfers, the 3-D frames and the centre mark (declared in
// geometry.h with the other shared utilities).
#include "layout_document/geometry.h"

#include <array>

namespace {
const gdi::Colour kButtonShadow = gdi::Rgb(128, 128, 128);
const gdi::Colour kWhite = gdi::Rgb(255, 255, 255);
constexpr int kCenterMarkArm = 2;  // pixels on each side of the centre

// The upper-left edges with one pen, the lower-right with the other; right and bottom are first
// moved in by one, and the caller sees that change.
void DrawFrame(gdi::HDC dc, Rect* r, gdi::Colour upperLeft, gdi::Colour lowerRight) {
    r->right -= 1;
    r->bottom -= 1;
    gdi::HPEN upperLeftPen = gdi::CreatePen(gdi::PenStyle::Solid, 1, upperLeft);
    gdi::HPEN lowerRightPen = gdi::CreatePen(gdi::PenStyle::Solid, 1, lowerRight);
    gdi::SelectObject(dc, upperLeftPen);
    gdi::MoveToEx(dc, r->left, r->bottom);
    gdi::LineTo(dc, r->left, r->top);
    gdi::LineTo(dc, r->right, r->top);
    gdi::SelectObject(dc, lowerRightPen);
    gdi::LineTo(dc, r->right, r->bottom);
    gdi::LineTo(dc, r->left, r->bottom);
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Black));
    gdi::DeleteObject(upperLeftPen);
    gdi::DeleteObject(lowerRightPen);
}
std::array<gdi::HBITMAP, static_cast<size_t>(KeptSurface::Count)> g_keptBitmaps;
}  // namespace

gdi::HDC CreateKeptMemoryDC(KeptSurface surface, gdi::HDC reference, int32_t width, int32_t height) {
    gdi::HBITMAP& kept = g_keptBitmaps[static_cast<size_t>(surface)];
    const bool mono = surface == KeptSurface::PlanesMask;
    gdi::HDC dc = gdi::CreateCompatibleDC(reference);
    // A kept bitmap keeps the last repaint's pixels: every user draws each pixel it reads back first
    // (the repaint fills its clip with the background, the planes blacken their area, the mask is copied
    // over), so clearing it here would only cost a pass over memory.
    if (kept && gdi::BitmapWidth(kept) == width && gdi::BitmapHeight(kept) == height) {
        gdi::SelectObject(dc, kept);
        return dc;
    }
    if (kept) gdi::DeleteObject(kept);
    kept = mono ? gdi::CreateMonoBitmap(width, height) : gdi::CreateCompatibleBitmap(reference, width, height);
    gdi::SelectObject(dc, kept);
    return dc;
}

void CreateMemoryDC(gdi::HDC reference, int32_t width, int32_t height, gdi::HDC* dc, gdi::HBITMAP* bitmap) {
    *dc = gdi::CreateCompatibleDC(reference);
    *bitmap = gdi::CreateCompatibleBitmap(reference, width, height);
    gdi::SelectObject(*dc, *bitmap);
}

void CreateMonoMemoryDC(gdi::HDC reference, int32_t width, int32_t height, gdi::HDC* dc,
                        gdi::HBITMAP* bitmap) {
    *dc = gdi::CreateCompatibleDC(reference);
    *bitmap = gdi::CreateMonoBitmap(width, height);
    gdi::SelectObject(*dc, *bitmap);
}

void DeleteMemoryDC(gdi::HDC dc, gdi::HBITMAP bitmap) {
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
}

void BlitRect(gdi::HDC source, gdi::HDC dest, const Rect& r) {
    gdi::BitBlt(dest, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, source, r.left, r.top,
                gdi::Rop3::SrcCopy);
}

void DrawRaisedFrame(gdi::HDC dc, Rect* r) {
    DrawFrame(dc, r, kWhite, kButtonShadow);
}

void DrawSunkenFrame(gdi::HDC dc, Rect* r) {
    DrawFrame(dc, r, kButtonShadow, kWhite);
}

// The mark keeps one size at every zoom the view allows (at most 10 pixels per mil), so a zoom
// change has nothing to fit; the view still calls this after each one.
void UpdateCenterMarkSize() {}

void DrawCenterMark(gdi::HDC dc, int32_t x, int32_t y) {
    // LineTo leaves out its end pixel: each stroke runs one pixel further to include it.
    gdi::MoveToEx(dc, x, y - kCenterMarkArm);
    gdi::LineTo(dc, x, y + kCenterMarkArm + 1);
    gdi::MoveToEx(dc, x - kCenterMarkArm, y);
    gdi::LineTo(dc, x + kCenterMarkArm + 1, y);
}
