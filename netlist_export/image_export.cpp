/*
 * Renders the placement into a monochrome bitmap or an enhanced-metafile context by borrowing the
 * view. SaveViewForRender records the zoom, scroll, background and painting state. The render then
 * sets a zoom in pixels per mil, scrolls to the clipped extents and switches to print colours on
 * white, and RestoreViewAfterRender puts everything back. CheckImage is the shared gate that
 * refuses empty or oversized images before anything is allocated. The bitmap is packed into
 * bottom-up one-bit rows and written with its headers through the replacing file writer; the
 * metafile goes through emf_writer.
 */
#include "netlist_export/image_export.h"

#include <cstdio>
#include <vector>

#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_rect.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "netlist_export/emf_writer.h"
#include "netlist_export/print_colors.h"
#include "layout_document/layout_table.h"
#include "layout_document/safe_file_write.h"
#include "platform/gdi.h"

namespace {

// 14 bytes of file header, 40 of info header and 8 of palette.
constexpr int32_t kBitmapHeaderBytes = 62;  // file header, info header and two colours

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct ImageGeometry {
    Rect clip;  // canvas pixels
    int32_t width = 0;
    int32_t height = 0;
};

// zoom is canvas pixels per mil, so clip is the extents on the canvas; the size comes from mils /
// 1000 * ppi. For example, extents of 0 to 2000 mils at 300 ppi give width 600 and, with zoom 0.3,
// clip right 600.
ImageGeometry GetImageGeometry(const Rect& e, int32_t pixelsPerInch, float zoom) {
    ImageGeometry g;
    g.clip = {RoundHalfEven(e.left * static_cast<double>(zoom)), RoundHalfEven(e.top * static_cast<double>(zoom)),
              RoundHalfEven(e.right * static_cast<double>(zoom)), RoundHalfEven(e.bottom * static_cast<double>(zoom))};
    g.width = RoundHalfEven((e.right - e.left) / 1000.0 * pixelsPerInch);
    g.height = RoundHalfEven((e.bottom - e.top) / 1000.0 * pixelsPerInch);
    return g;
}

// Checks in this order: empty extents, a side under one pixel, a side over kMaxImageSide. When the
// extents are empty, geometry is left as it was passed in.
int32_t CheckImage(int32_t pixelsPerInch, int32_t marginMils, Rect* extents, ImageGeometry* geometry) {
    if (!GetImageExtents(marginMils, extents)) return kImageNothingToDraw;
    *geometry = GetImageGeometry(*extents, pixelsPerInch, static_cast<float>(pixelsPerInch) / 1000.0f);
    if (geometry->width < 1 || geometry->height < 1) return kImageNothingToDraw;
    if (geometry->width > kMaxImageSide || geometry->height > kMaxImageSide) return kImageTooLarge;
    return 0;
}

// The rendered bitmap as the file's bottom-up one-bit rows: bit 1 white, the leftmost pixel in the
// high bit.
std::vector<uint8_t> PackBottomUpRows(gdi::HBITMAP bitmap, int32_t width, int32_t height) {
    const int32_t stride = BitmapStride(width);
    // The rows start zeroed, so every pixel is black until its bit is set; if the bitmap's bits
    // cannot be read, all-black rows are returned.
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * height, 0);
    int pitch = 0;
    const uint8_t* bits = gdi::BitmapBits(bitmap, &pitch);
    if (bits == nullptr) return rows;
    for (int32_t y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(bits + static_cast<size_t>(pitch) * y);
        // Row y of the picture lands at row height - 1 - y, because the file's rows go bottom-up.
        uint8_t* target = rows.data() + static_cast<size_t>(stride) * (height - 1 - y);
        // For example, a pixel at x = 10 that is not black sets mask 0x20 in byte 1 of the row.
        for (int32_t x = 0; x < width; ++x)
            if ((source[x] & 0xFFFFFFu) != 0) target[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
    return rows;
}

// A positive height marks the rows as bottom-up. The header gives one plane, one bit per pixel and
// no compression, and leaves the resolution and colour-count fields at zero.
std::vector<uint8_t> BitmapHeaders(int32_t width, int32_t height, bool recordImageSize) {
    const uint32_t imageSize = static_cast<uint32_t>(BitmapStride(width)) * static_cast<uint32_t>(height);
    std::vector<uint8_t> h;
    PutLittleEndian(h, 19778, 2);  // "BM"
    // The file size is the 62 header bytes plus the rows.
    PutLittleEndian(h, kBitmapHeaderBytes + imageSize, 4);
    PutLittleEndian(h, 0, 4);
    PutLittleEndian(h, kBitmapHeaderBytes, 4);
    PutLittleEndian(h, 40, 4);
    PutLittleEndian(h, static_cast<uint32_t>(width), 4);
    PutLittleEndian(h, static_cast<uint32_t>(height), 4);
    PutLittleEndian(h, 1, 2);
    PutLittleEndian(h, 1, 2);
    PutLittleEndian(h, 0, 4);
    PutLittleEndian(h, recordImageSize ? imageSize : 0, 4);
    for (int i = 0; i < 4; ++i) PutLittleEndian(h, 0, 4);
    PutLittleEndian(h, 0x00000000, 4);  // colour 0 black
    PutLittleEndian(h, 0x00FFFFFF, 4);  // colour 1 white
    return h;
}

}  // namespace

bool GetImageExtents(int32_t marginMils, Rect* extents) {
    GetLayoutExtents(extents);
    // Extents with left beyond right or top beyond bottom count as empty; the margin is added only
    // to extents that are not empty.
    if (extents->left > extents->right || extents->top > extents->bottom) return false;
    extents->left -= marginMils;
    extents->top -= marginMils;
    extents->right += marginMils;
    extents->bottom += marginMils;
    return true;
}

int32_t CheckImageSize(int32_t pixelsPerInch, int32_t marginMils, int32_t* width, int32_t* height) {
    Rect extents;
    ImageGeometry g;
    const int32_t result = CheckImage(pixelsPerInch, marginMils, &extents, &g);
    *width = g.width;
    *height = g.height;
    return result;
}

std::string GetImageExportProblem(int32_t pixelsPerInch, int32_t marginMils) {
    Rect extents;
    ImageGeometry g;
    switch (CheckImage(pixelsPerInch, marginMils, &extents, &g)) {
        case kImageNothingToDraw:
            return "There is nothing to export: the layout is empty.";
        case kImageTooLarge:
            return "The image would be " + std::to_string(g.width) + " by " + std::to_string(g.height) +
                   " pixels, more than the " + std::to_string(kMaxImageSide) +
                   " pixels a side that can be exported.  Choose a lower resolution.";
        default:
            return "";
    }
}

int32_t BitmapStride(int32_t width) {
    // Rounds up to whole 32-bit words: width 33 takes 8 bytes, width 32 takes 4.
    return (width + 31) / 32 * 4;
}

SavedViewState SaveViewForRender() {
    SavedViewState s;
    s.Zoom = View().Zoom;
    s.ScrollX = View().ScrollX;
    s.ScrollY = View().ScrollY;
    s.Background = Settings().RgbBackground;
    s.PaintingSuppressed = View().PaintingSuppressed;
    return s;
}

void RestoreViewAfterRender(const SavedViewState& s) {
    View().Zoom = s.Zoom;
    View().ScrollX = s.ScrollX;
    View().ScrollY = s.ScrollY;
    Settings().RgbBackground = s.Background;
    CallApplyLayerColors();
    CallRescaleLayout();
    // The colours and rectangles are rebuilt for the restored zoom before painting suppression is
    // lifted, so no paint sees the render's state.
    View().PaintingSuppressed = s.PaintingSuppressed;
}

int32_t WriteLayoutToBitmap(int32_t pixelsPerInch, int32_t marginMils, const std::string& path) {
    Rect extents;
    ImageGeometry g;
    const int32_t refused = CheckImage(pixelsPerInch, marginMils, &extents, &g);
    // The refusal comes before the cursor, the view or any bitmap is touched.
    if (refused != 0) return refused;

    SetBusyCursor(kTrue);
    const SavedViewState saved = SaveViewForRender();
    View().PaintingSuppressed = kTrue;
    View().Zoom = static_cast<float>(pixelsPerInch) / 1000.0f;
    // Rescales for the new zoom before scrolling, so the scroll offsets (the clip's top-left
    // corner) apply to the rescaled canvas.
    CallRescaleLayout();
    View().ScrollX = g.clip.left;
    View().ScrollY = g.clip.top;
    // Print colours on a white background, so the picture comes out black on white.
    SetPrintColors(kFalse, kFalse);
    Settings().RgbBackground = gdi::Rgb(255, 255, 255);

    gdi::HBITMAP bitmap = gdi::CreateMonoBitmap(g.width, g.height);
    gdi::HDC surface = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP previous = gdi::SelectObject(surface, bitmap);
    CallDrawPlacementImage(surface, g.clip);
    // The bitmap is deselected before the context is deleted, so it outlives the context.
    gdi::SelectObject(surface, previous);
    gdi::DeleteDC(surface);
    RestoreViewAfterRender(saved);

    if (path.empty()) {
        SetBusyCursor(kFalse);
        // The caller takes the bitmap; it is not deleted here.
        return bitmap.id;
    }
    // recordImageSize is true, so the header holds the byte count of the rows.
    const int32_t result = WriteOneBitBitmapFile(bitmap, g.width, g.height, true, path);
    gdi::DeleteObject(bitmap);
    SetBusyCursor(kFalse);
    return result;
}

int32_t WriteOneBitBitmapFile(gdi::HBITMAP bitmap, int32_t width, int32_t height, bool recordImageSize,
                              const std::string& path) {
    const std::vector<uint8_t> pixels = PackBottomUpRows(bitmap, width, height);
    const std::vector<uint8_t> headers = BitmapHeaders(width, height, recordImageSize);
    // Into a file beside the old one, which it replaces only when whole.
    return WriteFileSafely(path, [&](BinaryFile& file) -> int16_t {
        // A failed write of either the headers or the rows gives WriteFailed; opening the file and
        // replacing the old one are left to WriteFileSafely.
        const bool ok = std::fwrite(headers.data(), 1, headers.size(), file.handle) == headers.size() &&
                        std::fwrite(pixels.data(), 1, pixels.size(), file.handle) == pixels.size();
        return ok ? FileError::Ok : FileError::WriteFailed;
    });
}

std::string MetafileDescription(const std::string& layoutPath) {
    const std::string name = layoutPath.empty() ? "" : RemoveFileExtension(GetFileNameOfPath(layoutPath));
    // Appending '\0' as single characters keeps the NULs inside the string; an empty layout path
    // gives "Tracemill" followed by three NULs.
    return std::string("Tracemill") + '\0' + name + '\0' + '\0';
}

int32_t WriteLayoutToMetaFile(int32_t marginMils, const std::string& path) {
    // The failure value is 0 (no handle) in memory and -1 for a file.
    const int32_t failed = path.empty() ? 0 : -1;
    Rect e;
    ImageGeometry g;
    // Checked at 192 pixels per inch, which matches the zoom of 0.192 pixels per mil set next.
    if (CheckImage(kMetafilePixelsPerInch, marginMils, &e, &g) != 0) return failed;
    View().Zoom = static_cast<float>(kMetafileReferencePpi) / 1000.0f * 2.0f;
    CallRescaleLayout();
    View().ScrollX = g.clip.left;
    View().ScrollY = g.clip.top;
    // The frame is twice the board's size so that it matches the 192-per-inch picture on the 96
    // ppi reference device: 1000 mils give 2540 * 2 = 5080 hundredths of a millimetre.
    const Rect frame{0, 0, RoundHalfEven((e.right - e.left) / 1000.0 * 25.4 * 100 * 2),
                     RoundHalfEven((e.bottom - e.top) / 1000.0 * 25.4 * 100 * 2)};
    SetPrintColors(kFalse, kFalse);
    Settings().RgbBackground = gdi::Rgb(255, 255, 255);
    const std::string description = MetafileDescription(Document().FilePath);
    gdi::HDC dc = CreateEnhMetaFileDC(path, frame, description, g.width, g.height);
    // There is no context for a zero-sized picture; the view stays as it was set above.
    if (!dc) return failed;
    CallDrawPlacementImage(dc, g.clip);
    const int32_t closed = CloseEnhMetaFileDC(dc);
    if (path.empty()) return closed;
    return closed != 0 ? 0 : -1;
}

int32_t MakeLayoutMetaFile(int32_t marginMils, const std::string& path) {
    // What an earlier write into that name noted is none of this export's: a failure before the write
    // (nothing to draw) is told without it.
    if (!path.empty()) ForgetWriteOutcome();
    const SavedViewState saved = SaveViewForRender();
    View().PaintingSuppressed = kTrue;
    // Goes through the role rather than calling WriteLayoutToMetaFile directly; the view is
    // restored whatever it returns.
    const int32_t result = CallWriteLayoutToMetaFile(marginMils, path);
    RestoreViewAfterRender(saved);
    return result;
}
