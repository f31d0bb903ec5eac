/*
 * Records a picture through an ordinary memory device context and turns it into an enhanced
 * metafile when the context closes. CreateEnhMetaFileDC keeps the context's bitmap and settings in
 * g_open. CloseEnhMetaFileDC reads the drawn pixels back, BlackRectangles merges the black ones
 * into rectangles, and BuildEnhMetaFile lays out the records with the Record builder, patching
 * sizes once the lengths are known. The finished bytes go either to a file through the replacing
 * writer or into g_metafiles under a new handle, where EnhMetaFileAt and DeleteEnhMetaFile reach
 * them.
 */
#include "netlist_export/emf_writer.h"

#include <algorithm>
#include <map>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "platform/safe_file_write.h"

namespace {

// Record types.
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrPolyPolygon = 8;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrSelectObject = 37;
constexpr uint32_t kEmrCreateBrushIndirect = 39;
constexpr uint32_t kEmrDeleteObject = 40;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// Selected as the pen so that the filled polygons get no outline.
constexpr uint32_t kNullPen = 0x80000008;       // stock object
constexpr int32_t kReferenceWidthPixels = 1920;
constexpr int32_t kReferenceHeightPixels = 1080;
// Caps each PolyPolygon record at 2000 rectangles, so a picture with many black areas is spread
// over several records; each rectangle costs 36 bytes of its record.
constexpr size_t kRectsPerRecord = 2000;

// The state of one context between CreateEnhMetaFileDC and CloseEnhMetaFileDC; previous is the
// bitmap the context held before, and it is put back before the context is deleted.
struct OpenMetafile {
    std::string path;
    Rect frame;
    std::string description;
    int32_t width = 0;
    int32_t height = 0;
    gdi::HBITMAP bitmap;
    gdi::HBITMAP previous;
};

// Keyed by the context's id, so closing a context that CreateEnhMetaFileDC did not hand out finds
// nothing.
std::map<int32_t, OpenMetafile> g_open;      // by device context
std::map<int32_t, EnhMetaFile> g_metafiles;  // by handle
// Handles start at 1 and are never reused, so 0 can mean failure to the callers of
// CloseEnhMetaFileDC.
int32_t g_nextHandle = 1;

// Builds one record: the type, then a size placeholder that AppendTo fills in; every value is
// appended little-endian.
class Record {
   public:
    explicit Record(uint32_t type) { U32(type).U32(0); }
    Record& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Record& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Record& U16(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // Written in the order left, top, right, bottom, as the format's rectangle is.
    Record& Rectl(const Rect& r) { return I32(r.left).I32(r.top).I32(r.right).I32(r.bottom); }
    std::vector<uint8_t>& Bytes() { return bytes_; }
    // Pads to whole words and writes the size into the record.
    void AppendTo(std::vector<uint8_t>& out) {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
        const auto size = static_cast<uint32_t>(bytes_.size());
        // Bytes 4 to 7 hold the size with the padding included: a record of 18 bytes is padded to
        // 20 and says 20.
        for (int i = 0; i < 4; ++i) bytes_[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        out.insert(out.end(), bytes_.begin(), bytes_.end());
    }

   private:
    std::vector<uint8_t> bytes_;
};

// The description as UTF-16 code units of its Windows-1252 codes.
std::vector<uint16_t> DescriptionUnits(const std::string& description) {
    std::vector<uint16_t> units;
    // Split at NULs so that each piece converts on its own; the NULs stay.
    size_t start = 0;
    for (;;) {
        const size_t nul = description.find('\0', start);
        const std::string piece = description.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
        // Each byte of the converted piece becomes one unit, so the result has one unit per
        // Windows-1252 byte plus one per NUL; a description that ends in NUL leaves an empty last
        // piece.
        for (uint8_t code : TextToWindows1252(piece)) units.push_back(code);
        if (nul == std::string::npos) break;
        units.push_back(0);
        start = nul + 1;
    }
    return units;
}

// Writes two records: it creates a solid brush in handle-table slot index, then selects it, so the
// polygons that follow fill with colour.
void BrushRecord(std::vector<uint8_t>& out, uint32_t index, gdi::Colour colour) {
    Record r(kEmrCreateBrushIndirect);
    // The fields are the slot, style 0 (solid), the colour and hatch 0.
    r.U32(index).U32(0).U32(colour).U32(0);  // solid style
    r.AppendTo(out);
    Record select(kEmrSelectObject);
    select.U32(index);
    select.AppendTo(out);
}

// Writes one PolyPolygon record of rects[from, to), each rectangle as a four-corner polygon, and
// needs from < to. The bounds are inclusive, so a rect {2, 3, 5, 7} adds bounds {2, 3, 4, 6} and
// the corners (2,3), (5,3), (5,7), (2,7).
void RectanglesRecord(std::vector<uint8_t>& out, const std::vector<Rect>& rects, size_t from, size_t to) {
    Rect bounds{rects[from].left, rects[from].top, rects[from].right - 1, rects[from].bottom - 1};
    for (size_t i = from; i < to; ++i) {
        bounds.left = std::min(bounds.left, rects[i].left);
        bounds.top = std::min(bounds.top, rects[i].top);
        bounds.right = std::max(bounds.right, rects[i].right - 1);
        bounds.bottom = std::max(bounds.bottom, rects[i].bottom - 1);
    }
    Record r(kEmrPolyPolygon);
    const auto count = static_cast<uint32_t>(to - from);
    // The polygon count and the total point count come first, then one point count of 4 per
    // polygon, then all the points.
    r.Rectl(bounds).U32(count).U32(count * 4);
    for (size_t i = from; i < to; ++i) r.U32(4);
    for (size_t i = from; i < to; ++i) {
        const Rect& q = rects[i];
        r.I32(q.left).I32(q.top).I32(q.right).I32(q.top).I32(q.right).I32(q.bottom).I32(q.left).I32(q.bottom);
    }
    r.AppendTo(out);
}

}  // namespace

// Scans row by row; a pixel is black when its low 24 colour bits are zero. A black run [start, x)
// in a row extends an open rectangle from the row above only when both edges match exactly;
// otherwise that open rectangle is finished. In a two-row picture, black at x 2 to 4 in rows 0 and
// 1 becomes the single rectangle {2, 0, 5, 2}.
std::vector<Rect> BlackRectangles(const uint8_t* bits, int stride, int32_t width, int32_t height) {
    std::vector<Rect> done;
    std::vector<Rect> open;  // runs of the previous row that may grow downward
    // The extra pass at y == height finds no runs and flushes every open rectangle into done.
    for (int32_t y = 0; y <= height; ++y) {
        std::vector<Rect> runs;
        if (y < height) {
            const auto* row = reinterpret_cast<const uint32_t*>(bits + static_cast<size_t>(stride) * y);
            for (int32_t x = 0; x < width;) {
                if ((row[x] & 0xFFFFFFu) != 0) {
                    ++x;
                    continue;
                }
                const int32_t start = x;
                while (x < width && (row[x] & 0xFFFFFFu) == 0) ++x;
                runs.push_back({start, y, x, y + 1});
            }
        }
        std::vector<Rect> next;
        size_t k = 0;
        for (Rect run : runs) {
            while (k < open.size() && open[k].left < run.left) done.push_back(open[k++]);
            if (k < open.size() && open[k].left == run.left && open[k].right == run.right) {
                run.top = open[k++].top;
            }
            next.push_back(run);
        }
        while (k < open.size()) done.push_back(open[k++]);
        open = std::move(next);
    }
    return done;
}

// The body is built first while the records are counted, because the header needs that count and
// the file's total size. The header is then put in front and its size field patched.
std::vector<uint8_t> BuildEnhMetaFile(const Rect& frame, const std::string& description, int32_t width,
                                      int32_t height, const std::vector<Rect>& blackRects) {
    std::vector<uint8_t> body;
    uint32_t records = 0;
    // Records 1 to 3 create and select the white brush in slot 1, then select the stock null pen
    // so the fills have no outline.
    BrushRecord(body, 1, gdi::Rgb(255, 255, 255));
    Record pen(kEmrSelectObject);
    pen.U32(kNullPen);
    pen.AppendTo(body);
    records += 3;
    // Paints the white background over the whole picture, then sets up the black brush in slot 2.
    RectanglesRecord(body, {Rect{0, 0, width, height}}, 0, 1);
    ++records;
    BrushRecord(body, 2, gdi::Rgb(0, 0, 0));
    records += 2;
    // For example, 4500 black rectangles take three records of 2000, 2000 and 500.
    for (size_t from = 0; from < blackRects.size(); from += kRectsPerRecord) {
        RectanglesRecord(body, blackRects, from, std::min(blackRects.size(), from + kRectsPerRecord));
        ++records;
    }
    // Deletes both brushes before the end record.
    for (uint32_t index : {1u, 2u}) {
        Record del(kEmrDeleteObject);
        del.U32(index);
        del.AppendTo(body);
        ++records;
    }
    Record eof(kEmrEof);
    // No palette entries, their offset 16, and the record's own size of 20 repeated as the
    // format's last field.
    eof.U32(0).U32(16).U32(20);
    eof.AppendTo(body);
    ++records;

    const std::vector<uint16_t> units = DescriptionUnits(description);
    // The description starts at byte 108, right after the fixed fields written below.
    constexpr uint32_t kHeaderFixed = 108;  // with the pixel format fields and the micrometres
    Record header(kEmrHeader);
    const double mmPerPixel = 25.4 / kMetafileReferencePpi;
    // Bounds in inclusive pixels, the frame in hundredths of a millimetre, then the signature and
    // version 1.0.
    header.Rectl({0, 0, width - 1, height - 1}).Rectl(frame).U32(kEmfSignature).U32(0x10000);
    // The offset of the file-size field, which is patched at the end.
    const size_t bytesAt = header.Bytes().size();
    // records + 1 counts the header itself. The 3 handle-table slots are the reserved slot 0 and
    // brushes 1 and 2.
    header.U32(0).U32(records + 1).U16(3).U16(0);
    header.U32(static_cast<uint32_t>(units.size())).U32(kHeaderFixed).U32(0);
    header.I32(kReferenceWidthPixels).I32(kReferenceHeightPixels);
    // The reference device in millimetres: 25.4 / 96 per pixel gives 508 by 285.75, rounded to
    // 286. Further down, the same size in micrometres is 508000 by 285750.
    header.I32(RoundHalfEven(kReferenceWidthPixels * mmPerPixel)).I32(RoundHalfEven(kReferenceHeightPixels * mmPerPixel));
    header.U32(0).U32(0).U32(0);  // no pixel format, no OpenGL
    header.I32(RoundHalfEven(kReferenceWidthPixels * mmPerPixel * 1000)).I32(RoundHalfEven(kReferenceHeightPixels * mmPerPixel * 1000));
    for (uint16_t u : units) header.U16(u);
    std::vector<uint8_t> file;
    header.AppendTo(file);
    file.insert(file.end(), body.begin(), body.end());
    // The total includes the header's padding after the description.
    const auto total = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) file[bytesAt + i] = static_cast<uint8_t>(total >> (8 * i));
    return file;
}

// Drawing goes into a memory bitmap of the picture's size that is whitened first, so whatever was
// not drawn reads back as white.
gdi::HDC CreateEnhMetaFileDC(const std::string& path, const Rect& frame, const std::string& description,
                             int32_t width, int32_t height) {
    if (width < 1 || height < 1) return {};
    OpenMetafile m{path, frame, description, width, height, {}, {}};
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    m.bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, width, height);
    m.previous = gdi::SelectObject(dc, m.bitmap);
    gdi::PatBlt(dc, 0, 0, width, height, gdi::Rop3::Whiteness);
    // Stored by copy; only CloseEnhMetaFileDC frees the bitmap.
    g_open[dc.id] = m;
    return dc;
}

int32_t CloseEnhMetaFileDC(gdi::HDC dc) {
    const auto it = g_open.find(dc.id);
    // An unknown context is left untouched and yields 0.
    if (it == g_open.end()) return 0;
    OpenMetafile m = it->second;
    // Erased first, so the entry is gone whichever way the close ends.
    g_open.erase(it);
    // The bitmap is deselected before its bits are read and before the context and the bitmap are
    // deleted.
    gdi::SelectObject(dc, m.previous);
    int stride = 0;
    const uint8_t* bits = gdi::BitmapBits(m.bitmap, &stride);
    EnhMetaFile metafile;
    metafile.Width = m.width;
    metafile.Height = m.height;
    if (bits != nullptr) metafile.BlackRects = BlackRectangles(bits, stride, m.width, m.height);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(m.bitmap);
    // The cleanup runs before this check, so a failed read still frees the context and the bitmap.
    if (bits == nullptr) return 0;
    metafile.Bytes = BuildEnhMetaFile(m.frame, m.description, m.width, m.height, metafile.BlackRects);
    if (m.path.empty()) {
        const int32_t handle = g_nextHandle++;
        g_metafiles[handle] = std::move(metafile);
        return handle;
    }
    // Into a file beside the old one, which it replaces only when whole.
    const platform::FileReplaceResult written =
        platform::ReplaceFileWithBytes(m.path, metafile.Bytes.data(), metafile.Bytes.size());
    // Noted so that MetafileFailedMessage can tell why a write into this path failed.
    NoteWriteOutcome(m.path, written);
    return written.Done() ? 1 : 0;
}

std::string MetafileFailedMessage(const std::string& path) {
    std::string text = "Failed to save metafile.";
    const std::string told = DescribeNotedWriteFailure(path);
    if (!told.empty()) text += "  " + told;
    // Telling the noted outcome also forgets it, so a later message does not repeat it.
    ForgetWriteOutcome();
    return text;
}

// The pointer stays valid until DeleteEnhMetaFile removes that handle, because std::map keeps its
// elements in place.
const EnhMetaFile* EnhMetaFileAt(int32_t handle) {
    const auto it = g_metafiles.find(handle);
    return it == g_metafiles.end() ? nullptr : &it->second;
}

void DeleteEnhMetaFile(int32_t handle) {
    // Erasing an unknown handle does nothing.
    g_metafiles.erase(handle);
}
