// A small drawing surface for the drawing backend tests: a memory DC with a colour (or mono) bitmap,
// freed at the end of the test, and pixel helpers to compare what was drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

struct Canvas {
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    int width = 0;
    int height = 0;

    Canvas(int w, int h, gdi::Colour fill = gdi::Rgb(255, 255, 255), bool mono = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(gdi::Colour colour);
    void FillNoise(unsigned seed);  // every pixel a different-looking colour
    std::vector<gdi::Colour> Pixels() const;
    // Rows of text: `mark` where the pixel differs from `background`, '.' elsewhere.
    std::vector<std::string> Picture(gdi::Colour background, char mark = '#') const;
    // The bounds (right/bottom one beyond) of the pixels that differ from `background`.
    gdi::Rect ChangedBounds(gdi::Colour background) const;
    int CountColour(gdi::Colour colour) const;
};

// Selects a pen and brush for the rest of a scope, and deletes the pen and brush it made.
struct PenAndBrush {
    gdi::HDC dc;
    gdi::HPEN pen, oldPen;
    gdi::HBRUSH brush, oldBrush;
    PenAndBrush(gdi::HDC dc, gdi::HPEN pen, gdi::HBRUSH brush);
    ~PenAndBrush();
};
