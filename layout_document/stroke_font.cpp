#include "layout_document/stroke_font.h"

#include <array>
#include <vector>

#include "layout_document/layout_types.h"

namespace {

constexpr int32_t kFirstIndexedCode = 32;
constexpr int32_t kLastIndexedCode = 128;  // the end glyph, never drawn
constexpr int32_t kLastDrawnCode = 127;
// 94 glyphs and the end glyph fill 680 records; record 681 closes the end glyph.
constexpr int32_t kRecordTableSize = 700;

std::array<int16_t, kLastIndexedCode + 1> g_glyphIndex = [] {
    std::array<int16_t, kLastIndexedCode + 1> a{};
    a.fill(-1);
    return a;
}();
std::vector<StrokeRecord> g_records(kRecordTableSize + 1);  // 1-based
int16_t g_nextRecord = 1;

void Append(uint8_t op, uint8_t x, uint8_t y) {
    // The table is sized for the built-in glyphs; grow rather than write past it.
    if (static_cast<size_t>(g_nextRecord) >= g_records.size()) g_records.resize(g_records.size() + 100);
    g_records[g_nextRecord] = StrokeRecord{op, x, y};
    ++g_nextRecord;
}

// A glyph grid point in device pixels for the character whose cell starts `off` pixels along the
// reading direction. `unitTable` holds nearest(j * unitPixels) for j 0 to 8; `spanPixels` is the full
// width of the string's cells, used by mirrored text.
gdi::Point GlyphPoint(int32_t x0, int32_t y0, int32_t off, int32_t tx, int32_t ty, int32_t spanPixels,
                      int16_t orientation, bool mirrored) {
    switch (orientation) {
        case 1:
            return {mirrored ? x0 + spanPixels - off - tx : x0 + off + tx, y0 + ty};
        case 2:
            return {x0 + ty, mirrored ? y0 + off + tx - spanPixels : y0 - off - tx};
        case 3:
            return {mirrored ? x0 + off + tx - spanPixels : x0 - off - tx, y0 - ty};
        case 4:
            return {x0 - ty, mirrored ? y0 + spanPixels - off - tx : y0 + off + tx};
        default:
            return {x0, y0};
    }
}

}  // namespace

void BuildStrokeFont() {
    for (int32_t code = kFirstIndexedCode; code <= kLastDrawnCode; ++code) g_glyphIndex[code] = -1;
    g_records.assign(kRecordTableSize + 1, StrokeRecord{});
    g_nextRecord = 1;
    AppendFontGlyphs();
    BeginGlyph(kLastIndexedCode, 0, 0, 0, 0);
    // Closes the end glyph, so a walk of it stops like every other; the counter stays on it.
    if (static_cast<size_t>(g_nextRecord) >= g_records.size()) g_records.resize(g_records.size() + 1);
    g_records[g_nextRecord].Operation = StrokeOp::First;
}

void BeginGlyph(uint8_t code, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    if (code >= kFirstIndexedCode && code <= kLastIndexedCode) g_glyphIndex[code] = g_nextRecord;
    Append(StrokeOp::First, x1, y1);
    Append(StrokeOp::Line, x2, y2);
}

void AppendGlyphMove(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    Append(StrokeOp::Move, x1, y1);
    Append(StrokeOp::Line, x2, y2);
}

void AppendGlyphLine1(uint8_t x, uint8_t y) {
    Append(StrokeOp::Line, x, y);
}

void AppendGlyphLine2(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    AppendGlyphLine1(x1, y1);
    AppendGlyphLine1(x2, y2);
}

void AppendGlyphLine3(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t x3, uint8_t y3) {
    AppendGlyphLine2(x1, y1, x2, y2);
    AppendGlyphLine1(x3, y3);
}

void AppendGlyphLine4(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t x3, uint8_t y3, uint8_t x4,
                      uint8_t y4) {
    AppendGlyphLine2(x1, y1, x2, y2);
    AppendGlyphLine2(x3, y3, x4, y4);
}

int16_t GlyphIndexEntry(int32_t code) {
    if (code < kFirstIndexedCode || code > kLastIndexedCode) return -1;
    return g_glyphIndex[code];
}

StrokeRecord StrokeRecordAt(int32_t number) {
    if (number < 1 || number > StrokeRecordCount()) return StrokeRecord{};
    return g_records[number];
}

int32_t StrokeRecordCount() {
    return static_cast<int32_t>(g_records.size()) - 1;
}

int16_t NextStrokeRecordNumber() {
    return g_nextRecord;
}

bool GetGlyphRecordRange(int32_t code, int32_t* first, int32_t* last) {
    if (code < kFirstIndexedCode || code > kLastDrawnCode) return false;
    const int32_t start = g_glyphIndex[code];
    if (start < 1) return false;
    int32_t end = start;
    // The table's end also stops the walk, should the closing record ever be missing.
    while (end + 1 <= StrokeRecordCount() && g_records[end + 1].Operation != StrokeOp::First) ++end;
    *first = start;
    *last = end;
    return true;
}

void DrawStrokeString(gdi::HDC dc, const std::string& text, int32_t x0, int32_t y0, float unitPixels,
                      int16_t orientation, bool mirrored) {
    std::array<int32_t, 9> unitTable{};
    for (int32_t j = 0; j <= 8; ++j) unitTable[j] = RoundHalfEven(static_cast<double>(j) * unitPixels);
    const int32_t n = static_cast<int32_t>(text.size());
    const int32_t spanPixels = RoundHalfEven(static_cast<double>(kStrokeCellUnits) * n * unitPixels);

    for (int32_t k = 1; k <= n; ++k) {
        // Every character advances one cell, drawn or not.
        const int32_t off = RoundHalfEven(static_cast<double>(kStrokeCellUnits * (k - 1)) * unitPixels);
        const int32_t code = static_cast<unsigned char>(text[static_cast<size_t>(k - 1)]);
        int32_t first = 0;
        int32_t last = 0;
        if (!GetGlyphRecordRange(code, &first, &last)) continue;
        for (int32_t r = first; r <= last; ++r) {
            const StrokeRecord& rec = g_records[r];
            // Grid values beyond the table cannot come from the built-in glyphs; clamp rather than
            // read outside it.
            const int32_t gx = rec.X <= 8 ? rec.X : 8;
            const int32_t gy = rec.Y <= 8 ? rec.Y : 8;
            const gdi::Point p =
                GlyphPoint(x0, y0, off, unitTable[gx], unitTable[gy], spanPixels, orientation, mirrored);
            if (rec.Operation == StrokeOp::Line) {
                gdi::LineTo(dc, p.x, p.y);
            } else {
                gdi::MoveToEx(dc, p.x, p.y);
            }
        }
    }
}

void DrawStrokeTextBox(gdi::HDC dc, int32_t x0, int32_t y0, int32_t span, double heightPixels,
                       int16_t orientation) {
    switch (orientation) {
        case 1:
            gdi::Rectangle(dc, x0, y0, x0 + span, RoundHalfEven(y0 + heightPixels));
            break;
        case 2:
            gdi::Rectangle(dc, x0, y0 - span, RoundHalfEven(x0 + heightPixels), y0);
            break;
        case 3:
            gdi::Rectangle(dc, x0 - span, RoundHalfEven(y0 - heightPixels), x0, y0);
            break;
        case 4:
            gdi::Rectangle(dc, RoundHalfEven(x0 - heightPixels), y0, x0, y0 + span);
            break;
        default:
            break;
    }
}
