// A small enhanced-metafile writer behind the device-context interface: CreateEnhMetaFileDC hands out
// a device context that the renderer draws into like any other; closing it turns what was drawn into
// an enhanced metafile (header with frame and description, a white background, the black areas as
// filled polygons, end record), written to a file or kept in memory under a handle. Owns the open
// metafile contexts and the metafiles kept in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// The reference device the metafiles are recorded for: the screen's 96 pixels per inch.
constexpr int32_t kMetafileReferencePpi = 96;

struct EnhMetaFile {
    std::vector<uint8_t> Bytes;  // the whole file
    int32_t Width = 0;           // pixels of the reference device
    int32_t Height = 0;
    std::vector<Rect> BlackRects;  // the drawn areas, right and bottom edges excluded
};

// A device context of width by height reference pixels. frame: hundredths of a millimetre; the
// description may hold NUL characters. path "" keeps the metafile in memory. None when the sizes are
// not positive.
gdi::HDC CreateEnhMetaFileDC(const std::string& path, const Rect& frame, const std::string& description,
                             int32_t width, int32_t height);
// Closes the context: with a path, writes the file (replacing any file there once whole, keeping it on a
// failure) and returns 1 (0 when writing fails), the writer's outcome noted as every write's is
// (NoteWriteOutcome); without, the handle of the metafile in memory (0 on failure). The context is
// deleted either way.
int32_t CloseEnhMetaFileDC(gdi::HDC dc);
// The warning of a metafile export into path that failed: "Failed to save metafile.", followed, when
// the last write noted was into path and failed, by two spaces and what stopped it
// (DescribeFileReplaceFailure). A failure before any write (no picture drawn) keeps the sentence alone:
// the noted outcome is forgotten once told, and when an export into a file starts (MakeLayoutMetaFile).
std::string MetafileFailedMessage(const std::string& path);
const EnhMetaFile* EnhMetaFileAt(int32_t handle);  // null for an unknown handle
void DeleteEnhMetaFile(int32_t handle);

// The metafile of a picture: the black pixels of `bits` (rows of 32-bit pixels, `stride` bytes apart)
// as rectangles, merged along rows and down columns.
std::vector<Rect> BlackRectangles(const uint8_t* bits, int stride, int32_t width, int32_t height);
std::vector<uint8_t> BuildEnhMetaFile(const Rect& frame, const std::string& description, int32_t width,
                                      int32_t height, const std::vector<Rect>& blackRects);
