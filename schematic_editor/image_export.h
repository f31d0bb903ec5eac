// Pictures of the live sheet, drawn black on white over the drawing extents plus a margin, without
// selection, wire corners, border handles or pin ends and with junction dots: the one-bit bitmap file
// at a chosen resolution, the metafile, and the clipboard image (a bitmap and a scalable picture).
// Every render borrows the view (zoom, scroll offsets, background, item colours) and gives it back.
// Owns the export resolution chosen last in the run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

namespace wiremill {

constexpr int32_t kSchematicImageMarginMils = 100;
constexpr int32_t kClipboardBitmapPixelsPerInch = 200;

// Pixels per inch of the bitmap export, 0 for a metafile; 200 at start-up, then the last choice.
int32_t& ExportResolution();

// The picture's rectangle in mils (extents grown by the margin; a sheet with nothing on it gives a
// blank square of the margins around its origin), its clip in canvas pixels at the zoom (pixels per
// mil) and its size in pixels at the resolution (pixels per inch); never smaller than 1 by 1.
struct PictureGeometry {
    gdi::Rect Mils;
    gdi::Rect Clip;
    int32_t Width = 1;
    int32_t Height = 1;
};
PictureGeometry GetPictureGeometry(int32_t marginMils, double pixelsPerInch);

// File > "Export schematic image...".
void ExportDrawingImage();
// 0, 101 the file cannot be opened, 104 a write failed.
int16_t WriteLayoutToBitmap(int32_t pixelsPerInch, int32_t marginMils, const std::string& path);
// The program's WriteLayoutToMetaFile role, called by the shared MakeLayoutMetaFile (which saves and
// restores the view around it): with a path 0 written, -1 failed; with "" the handle of the metafile
// in memory (emf_writer), 0 when none was made. Leaves the view as the render set it.
int32_t WriteLayoutToMetaFile(int32_t marginMils, const std::string& path);
// "Wiremill", NUL, the schematic's name without folder and extension ("" untitled), NUL, NUL.
std::string SchematicMetafileDescription(const std::string& schematicPath);

// Edit > "Copy schematic image to clipboard".
void CopySchematicImageToClipboard();
// The 200-dpi bitmap, added to the clipboard's current content; true when it was placed. The scalable
// picture is the shared PutLayoutMetafileOnClipboard's.
bool PutLayoutBitmapOnClipboard();

}  // namespace wiremill
