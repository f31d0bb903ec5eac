// Device contexts, pens, brushes, bitmaps and regions with the drawing rules the item modules rely on.
// Owns every drawing object of the run behind integer handles; the Qt backend (platform/qt/gdi_*_qt.cpp)
// draws into QImage bitmaps. Rules kept from the original platform: rectangles and ellipses leave out
// their right and bottom edge, lines leave out their end pixel, arcs run counter-clockwise from the
// start radial to the end radial, and R2_NOT / R2_XORPEN drawing restores every pixel when repeated.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

// A colour as the settings and files store it: red in the low byte, then green, then blue.
using Colour = uint32_t;
constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 255); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 255); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 255); }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// left/top inclusive; right/bottom one beyond the last pixel where a drawing call says so.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Handles: 0 is "none". Each kind has its own type so that SelectObject returns the right one.
struct HDC {
    int32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HDC&, const HDC&) = default;
};
struct HPEN {
    int32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HPEN&, const HPEN&) = default;
};
struct HBRUSH {
    int32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HBRUSH&, const HBRUSH&) = default;
};
struct HBITMAP {
    int32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HBITMAP&, const HBITMAP&) = default;
};
struct HRGN {
    int32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HRGN&, const HRGN&) = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, Null, InsideFrame };
enum class HatchStyle { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

// Mix modes of SetROP2 (what a pen or brush does with the pixels under it).
enum class Rop2 { CopyPen, Not, XorPen, NotXorPen, MaskPen, MergePen, Black, White, Nop };

// Raster operations of BitBlt / PatBlt.
enum class Rop3 {
    SrcCopy,    // dest = source
    SrcAnd,     // dest = source AND dest
    SrcPaint,   // dest = source OR dest
    SrcInvert,  // dest = source XOR dest
    NotSrcCopy, // dest = NOT source
    DstInvert,  // dest = NOT dest
    PatCopy,    // dest = brush
    PatInvert,  // dest = brush XOR dest
    Blackness,
    Whiteness
};

enum class FillMode { Alternate, Winding };
enum class RegionCombine { And, Or, Xor, Diff, Copy };
enum class BkMode { Transparent, Opaque };

enum class StockPen { Black, White, Null };
enum class StockBrush { Black, White, Gray, LightGray, DarkGray, Null };

// Objects. Create* hands ownership to the caller, who frees with DeleteObject; stock objects are never freed.
HPEN CreatePen(PenStyle style, int width, Colour colour);  // width 0 or 1: one pixel; wider: round caps/joins
HBRUSH CreateSolidBrush(Colour colour);
HBRUSH CreateHatchBrush(HatchStyle style, Colour colour);
HPEN GetStockPen(StockPen which);
HBRUSH GetStockBrush(StockBrush which);
bool DeleteObject(HPEN pen);  // false when the handle is unknown, a stock object or still selected
bool DeleteObject(HBRUSH brush);
bool DeleteObject(HBITMAP bitmap);
bool DeleteObject(HRGN region);

// Device contexts. A memory DC draws into the bitmap selected into it (none at first: drawing does nothing).
HDC CreateCompatibleDC(HDC reference);  // reference may be none
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);  // colour, filled black
HBITMAP CreateMonoBitmap(int width, int height);                       // one bit per pixel, filled black
bool DeleteDC(HDC dc);
HPEN SelectObject(HDC dc, HPEN pen);        // returns the previously selected pen
HBRUSH SelectObject(HDC dc, HBRUSH brush);  // returns the previously selected brush
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
int BitmapWidth(HBITMAP bitmap);
int BitmapHeight(HBITMAP bitmap);
bool IsMonoBitmap(HBITMAP bitmap);
HBITMAP SelectedBitmap(HDC dc);

// Mix mode, text and background colours (used by mono-to-colour blits: 0 bits take the text colour,
// 1 bits the background colour), and the polygon fill mode.
Rop2 SetROP2(HDC dc, Rop2 mode);  // returns the old mode
Colour SetTextColor(HDC dc, Colour colour);
Colour SetBkColor(HDC dc, Colour colour);
BkMode SetBkMode(HDC dc, BkMode mode);
FillMode SetPolyFillMode(HDC dc, FillMode mode);

// Drawing. Coordinates are device pixels.
Point MoveToEx(HDC dc, int x, int y);  // returns the old current position
bool LineTo(HDC dc, int x, int y);     // end pixel not drawn; the current position moves to (x, y)
bool Polyline(HDC dc, const std::vector<Point>& points);  // each segment as LineTo; last pixel not drawn
bool Rectangle(HDC dc, int left, int top, int right, int bottom);  // outline with pen, fill with brush
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
// Arc of the ellipse in the bounding box, counter-clockwise (on screen) from the radial through
// (xStart, yStart) to the radial through (xEnd, yEnd); equal radials draw the whole ellipse.
bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Polygon(HDC dc, const std::vector<Point>& points);  // closed, filled with the brush in the fill mode
bool PolyPolygon(HDC dc, const std::vector<std::vector<Point>>& polygons);
bool FillRect(HDC dc, const Rect& rect, HBRUSH brush);  // right and bottom edges left out; ignores ROP2
bool FrameRect(HDC dc, const Rect& rect, HBRUSH brush); // one-pixel frame inside the rectangle
bool InvertRect(HDC dc, const Rect& rect);
Colour SetPixel(HDC dc, int x, int y, Colour colour);  // honours neither pen nor ROP2
Colour GetPixel(HDC dc, int x, int y);                 // 0xFFFFFFFF outside the bitmap

// Block transfers between the bitmaps of two DCs (source may be the same DC).
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, Rop3 rop);
bool PatBlt(HDC dest, int x, int y, int width, int height, Rop3 rop);  // with the selected brush

// Regions (device pixels). A polygon region holds the pixels whose centres lie inside, as filling does.
HRGN CreateRectRgn(int left, int top, int right, int bottom);  // right/bottom left out
HRGN CreatePolygonRgn(const std::vector<Point>& points, FillMode mode);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// What a polygon region would answer, without building it: whether PtInRegion holds the point, and
// whether the region meets the rectangle (right/bottom left out). Only the rows asked about are
// scanned, so the cost follows the rows of the question rather than the polygon's height.
bool PolygonHoldsPoint(const std::vector<Point>& points, FillMode mode, int x, int y);
bool PolygonMeetsRect(const std::vector<Point>& points, FillMode mode, const Rect& rect);
bool CombineRgn(HRGN dest, HRGN a, HRGN b, RegionCombine mode);  // b ignored for Copy
bool OffsetRgn(HRGN region, int dx, int dy);
bool PtInRegion(HRGN region, int x, int y);
bool IsRegionEmpty(HRGN region);
Rect GetRgnBox(HRGN region);
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
bool PaintRgn(HDC dc, HRGN region);  // with the selected brush and the DC's ROP2
bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
bool InvertRgn(HDC dc, HRGN region);
// Clipping: a copy of the region becomes the DC's clip area; none removes the clip.
bool SelectClipRgn(HDC dc, HRGN region);
bool IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// How many objects of each kind are alive (tests use it to find leaks of cached pens and brushes).
struct ObjectCounts {
    int dcs = 0;
    int pens = 0;
    int brushes = 0;
    int bitmaps = 0;
    int regions = 0;
};
ObjectCounts CountLiveObjects();

// Reading and writing bitmaps as image files (tests compare renders with committed PNGs).
bool SaveBitmapToPng(HBITMAP bitmap, const char* path);
HBITMAP LoadBitmapFromPng(const char* path);  // none when the file is missing or unreadable
// Raw access for widgets and exports: rows of 32-bit 0xFFRRGGBB pixels, `stride` bytes apart.
const uint8_t* BitmapBits(HBITMAP bitmap, int* stride);

}  // namespace gdi
