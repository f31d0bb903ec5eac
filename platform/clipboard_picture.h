// Pictures on the system clipboard: where Windows takes a metafile, the desktop takes SVG
// (image/svg+xml); a bitmap goes on as an image. The scalable picture is a white area with black
// rectangles, in reference-device pixels. As on Windows, EmptyClipboard starts a new content and each
// Put adds its format to it, so one copy can offer the same picture in several formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace platform {

// The picture as SVG text; widthMm and heightMm give its size on paper.
std::string PictureToSvg(int32_t width, int32_t height, double widthMm, double heightMm,
                         const std::vector<gdi::Rect>& blackRects);
// Empties the clipboard; the formats put after it go on together.
void EmptyClipboard();
// Puts it on the clipboard; false when the clipboard refuses it. A picture with nothing drawn (no
// rectangles) is not offered at all: the clipboard offers only the formats that hold something.
bool PutPictureOnClipboard(int32_t width, int32_t height, double widthMm, double heightMm,
                           const std::vector<gdi::Rect>& blackRects);
// Puts a copy of the bitmap on the clipboard as an image; false for an unknown bitmap or when the
// clipboard refuses it. The bitmap stays the caller's.
bool PutBitmapOnClipboard(gdi::HBITMAP bitmap);

}  // namespace platform
