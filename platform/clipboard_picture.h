// Scalable pictures on the system clipboard: where Windows takes a metafile, the desktop takes SVG
// (image/svg+xml). The picture is a white area with black rectangles, in reference-device pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace platform {

// The picture as SVG text; widthMm and heightMm give its size on paper.
std::string PictureToSvg(int32_t width, int32_t height, double widthMm, double heightMm,
                         const std::vector<gdi::Rect>& blackRects);
// Puts it on the clipboard; false when the clipboard refuses it.
bool PutPictureOnClipboard(int32_t width, int32_t height, double widthMm, double heightMm,
                           const std::vector<gdi::Rect>& blackRects);

}  // namespace platform
