// The image exports of the component placement (silkscreen and pads, black on white): the one-bit
// bitmap file at a chosen resolution, and the size rules both images follow. The render borrows the
// view (zoom, scroll offsets, background colour, item colours) and gives it back before returning;
// the drawing itself is the running program's placement drawing (a program role).
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// Refusals of an image that cannot be made, before anything is drawn or allocated.
constexpr int32_t kImageNothingToDraw = -2;
constexpr int32_t kImageTooLarge = -3;
constexpr int32_t kMaxImageSide = 30000;  // pixels

// The board's extents in mils grown by the margin on every side; false for a layout with nothing to
// draw (its extents are empty).
bool GetImageExtents(int32_t marginMils, Rect* extents);
// 0 when the image at this resolution (pixels per inch) can be made, else one of the refusals above;
// width and height receive the image's size in pixels when the layout has something to draw.
int32_t CheckImageSize(int32_t pixelsPerInch, int32_t marginMils, int32_t* width, int32_t* height);
// "" when the image at this resolution (pixels per inch) can be made; else the message that says why.
std::string GetImageExportProblem(int32_t pixelsPerInch, int32_t marginMils);

// The bytes of a one-bit bitmap row: whole 32-bit words.
int32_t BitmapStride(int32_t width);

// With a path: 0, 101 (cannot open), 104 (a write failed), or one of the refusals above. With an
// empty path: the handle of the rendered one-bit bitmap (the caller owns it), or a refusal.
int32_t WriteLayoutToBitmap(int32_t pixelsPerInch, int32_t marginMils, const std::string& path);
// Writes a rendered bitmap (black on white) as the one-bit file: any file at the path is replaced
// once the new one is whole, and kept as it was on a failure; 0, 101 (cannot open), 104 (a write
// failed) or 105 (the rename failed). The bitmap stays the caller's. Without
// recordImageSize the header's image-size field holds 0, which the format allows for uncompressed rows.
int32_t WriteOneBitBitmapFile(gdi::HBITMAP bitmap, int32_t width, int32_t height, bool recordImageSize,
                              const std::string& path);

// The metafile: drawn at twice the scale of the reference device (96 pixels per inch), its frame in
// hundredths of a millimetre, its description "Tracemill", NUL, the layout's file name without folder
// and extension, NUL, NUL. WriteLayoutToMetaFile (the layout program's WriteLayoutToMetaFile role)
// leaves the view as the render set it; MakeLayoutMetaFile saves the view first, calls the running
// program's role, and gives the view back. With a path: 0 written, -1 failed (also
// refused), the write's outcome noted for MetafileFailedMessage and any earlier note forgotten first;
// without: the handle of the metafile in memory (emf_writer), 0 when none was made.
int32_t WriteLayoutToMetaFile(int32_t marginMils, const std::string& path);
int32_t MakeLayoutMetaFile(int32_t marginMils, const std::string& path);
std::string MetafileDescription(const std::string& layoutPath);
constexpr int32_t kMetafilePixelsPerInch = 2 * 96;

// What a render borrows from the view, saved before and put back after.
struct SavedViewState {
    float Zoom = 0;
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
    uint32_t Background = 0;
    int16_t PaintingSuppressed = 0;
};
SavedViewState SaveViewForRender();
// Zoom, scroll offsets and background back, the screen colours, the rectangles for the zoom; painting
// allowed again as it was.
void RestoreViewAfterRender(const SavedViewState& saved);
