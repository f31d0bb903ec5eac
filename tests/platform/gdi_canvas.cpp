/*
 * Provides the drawing surfaces the GDI tests compare: a memory DC with a colour or mono bitmap of
 * a given size, filled on creation. Readers go pixel by pixel through GetPixel. PenAndBrush
 * selects a pen and brush for one scope, then puts the old ones back and deletes the given ones.
 */
#include "tests/platform/gdi_canvas.h"

#include <algorithm>
#include <climits>

using namespace gdi;

Canvas::Canvas(int w, int h, Colour fill, bool mono) : width(w), height(h) {
    dc = CreateCompatibleDC(HDC{});
    bitmap = mono ? CreateMonoBitmap(w, h) : CreateCompatibleBitmap(dc, w, h);
    SelectObject(dc, bitmap);
    Fill(fill);
}

// The DC goes first, so the bitmap is no longer selected when it is deleted.
Canvas::~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
}

void Canvas::Fill(Colour colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, Rect{0, 0, width, height}, brush);
    DeleteObject(brush);
}

void Canvas::FillNoise(unsigned seed) {
    // A linear congruential sequence whose bits 5 to 28 become each colour. The same seed always
    // gives the same picture.
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            SetPixel(dc, x, y, (state >> 5) & 0xFFFFFF);
        }
    }
}

// Row-major order, so equal vectors mean the same colour at every position.
std::vector<Colour> Canvas::Pixels() const {
    std::vector<Colour> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    return pixels;
}

std::vector<std::string> Canvas::Picture(Colour background, char mark) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += GetPixel(dc, x, y) == background ? '.' : mark;
        rows.push_back(row);
    }
    return rows;
}

// Right and bottom are exclusive. If only pixel (3,4) differs, the result is {3,4,4,5}. With
// nothing changed, the result is an empty Rect.
Rect Canvas::ChangedBounds(Colour background) const {
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    bool any = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) == background) continue;
            any = true;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1);
            r.bottom = std::max(r.bottom, y + 1);
        }
    }
    return any ? r : Rect{};
}

int Canvas::CountColour(Colour colour) const {
    int n = 0;
    for (Colour c : Pixels()) n += c == colour ? 1 : 0;
    return n;
}

// The constructor takes ownership of both objects, which the destructor deletes after restoring
// the previous selections.
PenAndBrush::PenAndBrush(HDC d, HPEN p, HBRUSH b) : dc(d), pen(p), brush(b) {
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, brush);
}

PenAndBrush::~PenAndBrush() {
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}
