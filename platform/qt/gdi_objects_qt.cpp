// Object tables of the drawing backend: pens, brushes, bitmaps, regions and device contexts behind
// integer handles, stock objects, selection and deletion rules, and bitmap files.
#include <QImage>
#include <QString>

#include "platform/qt/gdi_internal_qt.h"
#include "platform/qt/gdi_qt.h"

namespace gdi {

namespace detail {
namespace {

// Each accessor hands back the global table itself, so every function here works on the one shared
// set of objects.
Table<PenRecord>& Pens() {
    return g_pens;
}
Table<BrushRecord>& Brushes() {
    return g_brushes;
}
Table<BitmapRecord>& Bitmaps() {
    return g_bitmaps;
}
Table<RegionRecord>& Regions() {
    return g_regions;
}
Table<DcRecord>& Dcs() {
    return g_dcs;
}

// Bitmaps beyond this many pixels are refused rather than risking an allocation failure.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

}  // namespace

// The tables start empty (so they need no set-up before any other start-up code draws); slot 0 is
// added with the first object.
constinit Table<PenRecord> g_pens;
constinit Table<BrushRecord> g_brushes;
constinit Table<BitmapRecord> g_bitmaps;
constinit Table<RegionRecord> g_regions;
constinit Table<DcRecord> g_dcs;

// The region is copied into a new record, and the handle wraps the id the table hands back.
HRGN AddRegion(const QRegion& region) {
    RegionRecord record;
    record.region = region;
    return HRGN{Regions().Add(std::move(record))};
}

// A null image yields the empty handle without touching the table. That covers one NewImage
// refused or failed to allocate, so callers can pass NewImage's result straight in.
HBITMAP AddBitmap(QImage image, bool mono) {
    if (image.isNull()) return HBITMAP{};
    BitmapRecord record;
    record.mono = mono;
    record.image = std::move(image);
    return HBITMAP{Bitmaps().Add(std::move(record))};
}

}  // namespace detail

using namespace detail;

namespace {

// Stock pens are made on first request and cached by enum value, so every later call returns the
// same id. An entry of 0 in ids means that pen has not been made yet.
int StockPenId(StockPen which) {
    static int ids[3] = {0, 0, 0};
    int index = static_cast<int>(which);
    if (ids[index] == 0) {
        PenRecord pen;
        pen.stock = true;
        // Only the Null stock pen gets the Null style. Every other stock pen is solid, and every
        // one but White is black.
        pen.style = which == StockPen::Null ? PenStyle::Null : PenStyle::Solid;
        pen.colour = which == StockPen::White ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
        // The stock flag makes DeleteObject refuse this pen and keeps it out of CountLiveObjects.
        ids[index] = Pens().Add(pen);
    }
    return ids[index];
}

// Works like StockPenId: one cached id per enum value, with 0 meaning the brush is not made yet.
int StockBrushId(StockBrush which) {
    static int ids[6] = {0, 0, 0, 0, 0, 0};
    int index = static_cast<int>(which);
    if (ids[index] == 0) {
        BrushRecord brush;
        brush.stock = true;
        switch (which) {
            case StockBrush::Black:
                brush.colour = Rgb(0, 0, 0);
                break;
            case StockBrush::White:
                brush.colour = Rgb(255, 255, 255);
                break;
            case StockBrush::Gray:
                brush.colour = Rgb(128, 128, 128);
                break;
            case StockBrush::LightGray:
                brush.colour = Rgb(192, 192, 192);
                break;
            case StockBrush::DarkGray:
                brush.colour = Rgb(64, 64, 64);
                break;
            case StockBrush::Null:
                // The Null brush only changes its kind and keeps the record's default colour.
                brush.kind = BrushKind::Null;
                break;
        }
        ids[index] = Brushes().Add(brush);
    }
    return ids[index];
}

// Non-positive sizes, and sizes over 2^28 pixels, give a null image. The 64-bit product keeps
// 65536 x 65536 (2^32) from overflowing int before the test.
QImage NewImage(int width, int height) {
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxBitmapPixels) return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    // New QImage pixel data is uninitialised, so the image is filled with opaque black. The image
    // can still be null here if allocation failed.
    if (!image.isNull()) image.fill(0xFF000000u);
    return image;
}

}  // namespace

HPEN CreatePen(PenStyle style, int width, Colour colour) {
    PenRecord pen;
    pen.style = style;
    // Widths below 1, including 0 and negatives, become 1.
    pen.width = width < 1 ? 1 : width;
    // Only the low 24 bits of the colour are kept; each setter in this file that stores a colour
    // masks it the same way.
    pen.colour = colour & 0xFFFFFF;
    return HPEN{Pens().Add(pen)};
}

HBRUSH CreateSolidBrush(Colour colour) {
    BrushRecord brush;
    brush.colour = colour & 0xFFFFFF;
    return HBRUSH{Brushes().Add(brush)};
}

HBRUSH CreateHatchBrush(HatchStyle style, Colour colour) {
    BrushRecord brush;
    brush.kind = BrushKind::Hatch;
    brush.hatch = style;
    brush.colour = colour & 0xFFFFFF;
    return HBRUSH{Brushes().Add(brush)};
}

HPEN GetStockPen(StockPen which) {
    return HPEN{StockPenId(which)};
}
HBRUSH GetStockBrush(StockBrush which) {
    return HBRUSH{StockBrushId(which)};
}

// Fails, leaving the pen in place, for an unknown handle, a stock pen, or a pen still selected
// into any DC. selections counts the DCs holding the pen.
bool DeleteObject(HPEN pen) {
    PenRecord* record = FindPen(pen);
    if (record == nullptr || record->stock || record->selections > 0) return false;
    Pens().Remove(pen.id);
    return true;
}

bool DeleteObject(HBRUSH brush) {
    BrushRecord* record = FindBrush(brush);
    if (record == nullptr || record->stock || record->selections > 0) return false;
    Brushes().Remove(brush.id);
    return true;
}

// selectedIn is the id of the DC holding the bitmap, or 0 for none. A selected bitmap can be
// deleted only after it is selected out or its DC is deleted.
bool DeleteObject(HBITMAP bitmap) {
    BitmapRecord* record = FindBitmap(bitmap);
    if (record == nullptr || record->selectedIn != 0) return false;
    Bitmaps().Remove(bitmap.id);
    return true;
}

// Regions have no selection count, so any known region can be deleted at any time.
bool DeleteObject(HRGN region) {
    if (FindRegion(region) == nullptr) return false;
    Regions().Remove(region.id);
    return true;
}

// A null reference is accepted, but a non-null one must name a live DC.
HDC CreateCompatibleDC(HDC reference) {
    if (reference && FindDc(reference) == nullptr) return HDC{};
    DcRecord dc;
    dc.pen = StockPenId(StockPen::Black);
    dc.brush = StockBrushId(StockBrush::White);
    // The stock pen and brush are counted as selected, matching the decrements in SelectObject and
    // DeleteDC. Their rows are indexed directly because StockPenId and StockBrushId have just made
    // them.
    Pens().rows[dc.pen].selections++;
    Brushes().rows[dc.brush].selections++;
    return HDC{Dcs().Add(std::move(dc))};
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
    if (reference && FindDc(reference) == nullptr) return HBITMAP{};
    // The reference DC is only checked; the new bitmap is always colour, whatever the DC holds.
    return AddBitmap(NewImage(width, height), false);
}

HBITMAP CreateMonoBitmap(int width, int height) {
    return AddBitmap(NewImage(width, height), true);
}

bool DeleteDC(HDC dc) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return false;
    // Before the DC is removed, it gives back each object it holds. Pen and brush counts drop by
    // one, and the bitmap is freed for deletion or for another DC; a lookup that finds nothing is
    // skipped.
    if (PenRecord* pen = Pens().Find(record->pen)) pen->selections--;
    if (BrushRecord* brush = Brushes().Find(record->brush)) brush->selections--;
    if (BitmapRecord* bitmap = Bitmaps().Find(record->bitmap)) bitmap->selectedIn = 0;
    Dcs().Remove(dc.id);
    return true;
}

HPEN SelectObject(HDC dc, HPEN pen) {
    DcRecord* record = FindDc(dc);
    PenRecord* newPen = FindPen(pen);
    // On failure the empty handle comes back and nothing changes.
    if (record == nullptr || newPen == nullptr) return HPEN{};
    HPEN old{record->pen};
    // The old count drops before the new one rises, so selecting the pen already held leaves its
    // count unchanged. The returned old pen lets the caller select it back.
    if (PenRecord* oldPen = FindPen(old)) oldPen->selections--;
    newPen->selections++;
    record->pen = pen.id;
    return old;
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    DcRecord* record = FindDc(dc);
    BrushRecord* newBrush = FindBrush(brush);
    if (record == nullptr || newBrush == nullptr) return HBRUSH{};
    HBRUSH old{record->brush};
    // Same order as the pen case, so selecting the brush already held leaves its count unchanged.
    if (BrushRecord* oldBrush = FindBrush(old)) oldBrush->selections--;
    newBrush->selections++;
    record->brush = brush.id;
    return old;
}

// A bitmap can be selected into one DC at a time. Selecting none takes the DC's bitmap out, so that
// the bitmap can be deleted while the DC lives on.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return HBITMAP{};
    BitmapRecord* newBitmap = nullptr;
    if (bitmap) {
        newBitmap = FindBitmap(bitmap);
        if (newBitmap == nullptr) return HBITMAP{};
        // A bitmap held by another DC is refused. Selecting it again into the DC that already
        // holds it is allowed.
        if (newBitmap->selectedIn != 0 && newBitmap->selectedIn != dc.id) return HBITMAP{};
    }
    HBITMAP old{record->bitmap};
    // The old bitmap is released before the new one is marked. Selecting the same bitmap again
    // therefore still ends with selectedIn set to this DC.
    if (BitmapRecord* oldBitmap = FindBitmap(old)) oldBitmap->selectedIn = 0;
    if (newBitmap != nullptr) newBitmap->selectedIn = dc.id;
    // For a null bitmap handle this stores that handle's id, so the DC is left holding no bitmap.
    record->bitmap = bitmap.id;
    return old;
}

int BitmapWidth(HBITMAP bitmap) {
    BitmapRecord* record = FindBitmap(bitmap);
    return record != nullptr ? record->image.width() : 0;
}

int BitmapHeight(HBITMAP bitmap) {
    BitmapRecord* record = FindBitmap(bitmap);
    return record != nullptr ? record->image.height() : 0;
}

bool IsMonoBitmap(HBITMAP bitmap) {
    BitmapRecord* record = FindBitmap(bitmap);
    return record != nullptr && record->mono;
}

HBITMAP SelectedBitmap(HDC dc) {
    DcRecord* record = FindDc(dc);
    return record != nullptr ? HBITMAP{record->bitmap} : HBITMAP{};
}

Rop2 SetROP2(HDC dc, Rop2 mode) {
    DcRecord* record = FindDc(dc);
    // For an unknown DC nothing changes and CopyPen is returned as the old mode.
    if (record == nullptr) return Rop2::CopyPen;
    Rop2 old = record->rop;
    record->rop = mode;
    return old;
}

Colour SetTextColor(HDC dc, Colour colour) {
    DcRecord* record = FindDc(dc);
    // Stored colours are masked to 24 bits, so 0xFFFFFFFF can never be a real old colour and marks
    // an unknown DC.
    if (record == nullptr) return 0xFFFFFFFFu;
    Colour old = record->text;
    record->text = colour & 0xFFFFFF;
    return old;
}

Colour SetBkColor(HDC dc, Colour colour) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return 0xFFFFFFFFu;
    Colour old = record->background;
    record->background = colour & 0xFFFFFF;
    return old;
}

BkMode SetBkMode(HDC dc, BkMode mode) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return BkMode::Opaque;
    BkMode old = record->bkMode;
    record->bkMode = mode;
    return old;
}

FillMode SetPolyFillMode(HDC dc, FillMode mode) {
    DcRecord* record = FindDc(dc);
    if (record == nullptr) return FillMode::Alternate;
    FillMode old = record->fillMode;
    record->fillMode = mode;
    return old;
}

// DC, region and bitmap counts come from each table's live count. Pens and brushes are counted row
// by row so that stock objects are left out.
ObjectCounts CountLiveObjects() {
    ObjectCounts counts;
    counts.dcs = Dcs().live;
    counts.regions = Regions().live;
    counts.bitmaps = Bitmaps().live;
    for (const PenRecord& pen : Pens().rows) counts.pens += pen.live && !pen.stock ? 1 : 0;
    for (const BrushRecord& brush : Brushes().rows) counts.brushes += brush.live && !brush.stock ? 1 : 0;
    return counts;
}

bool SaveBitmapToPng(HBITMAP bitmap, const char* path) {
    BitmapRecord* record = FindBitmap(bitmap);
    if (record == nullptr || path == nullptr) return false;
    // The path is read as UTF-8, and the result is whatever QImage::save reports.
    return record->image.save(QString::fromUtf8(path), "PNG");
}

HBITMAP LoadBitmapFromPng(const char* path) {
    if (path == nullptr) return HBITMAP{};
    QImage image;
    if (!image.load(QString::fromUtf8(path), "PNG")) return HBITMAP{};
    // The size limit is applied after loading, the same 2^28-pixel limit NewImage uses.
    if (int64_t{image.width()} * image.height() > kMaxBitmapPixels) return HBITMAP{};
    // Converting to RGB32 gives loaded bitmaps the same 32-bit layout as made ones, and they are
    // always colour.
    return AddBitmap(image.convertToFormat(QImage::Format_RGB32), false);
}

const uint8_t* BitmapBits(HBITMAP bitmap, int* stride) {
    BitmapRecord* record = FindBitmap(bitmap);
    if (record == nullptr) {
        if (stride != nullptr) *stride = 0;
        return nullptr;
    }
    // stride is the image's bytes per row, which may include padding past width * 4. It is 0 for
    // an unknown handle.
    if (stride != nullptr) *stride = static_cast<int>(record->image.bytesPerLine());
    return record->image.constBits();
}

QImage* BitmapImage(HBITMAP bitmap) {
    BitmapRecord* record = FindBitmap(bitmap);
    return record != nullptr ? &record->image : nullptr;
}

}  // namespace gdi
