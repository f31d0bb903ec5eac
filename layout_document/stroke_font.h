// The program's own vector font: every character from "!" to "~" is a few straight strokes on a grid
// 4 units wide and 6 units tall (descenders to 8), drawn with lines at any size, in four orientations
// and mirrored. Owns the glyph index and the stroke records; BuildStrokeFont fills them once at
// start-up (InitTexts calls it) and nothing changes them afterwards. Text drawing, group labels,
// printing and the DXF export read them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

// Operations of a stroke record.
namespace StrokeOp {
constexpr uint8_t First = 1;  // first record of a glyph: move without drawing
constexpr uint8_t Move = 2;   // start a further stroke of the same glyph: move without drawing
constexpr uint8_t Line = 3;   // line from the current point
}  // namespace StrokeOp

struct StrokeRecord {
    uint8_t Operation = 0;
    uint8_t X = 0;  // 0 (left) to 4 (right)
    uint8_t Y = 0;  // 0 top of the capitals, 6 baseline, 8 lowest descender
};

// Grid units per character cell: 4 of glyph and 2 of spacing.
constexpr int32_t kStrokeCellUnits = 6;

void BuildStrokeFont();

// The builder's appenders: each writes at the next-record counter and advances it.
void BeginGlyph(uint8_t code, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
void AppendGlyphMove(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
void AppendGlyphLine1(uint8_t x, uint8_t y);
void AppendGlyphLine2(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
void AppendGlyphLine3(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t x3, uint8_t y3);
void AppendGlyphLine4(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t x3, uint8_t y3, uint8_t x4,
                      uint8_t y4);
// The glyphs from "!" to "~" in ascending code order (stroke_font_glyphs.cpp); BuildStrokeFont only.
void AppendFontGlyphs();

// The index entry of a code from 32 to 128: the number of its first stroke record, -1 for none.
// Codes outside that range give -1.
int16_t GlyphIndexEntry(int32_t code);
// Stroke record 1 to StrokeRecordCount(); any other number gives an all-zero record.
StrokeRecord StrokeRecordAt(int32_t number);
int32_t StrokeRecordCount();
int16_t NextStrokeRecordNumber();

// The records of a drawable character: codes 32 to 127 with a glyph. Gives the first and the last
// record number (the last is the one before the next operation-1 record) and true; false for a code
// that draws nothing.
bool GetGlyphRecordRange(int32_t code, int32_t* first, int32_t* last);

// Draws a string with the device context's current pen. (x0, y0) is the anchor in device pixels, the
// start of the first cell at the top of the capitals; unitPixels is the size of one grid unit in
// pixels. Orientation 1 reads left to right, 2 bottom to top, 3 right to left, 4 top to bottom, with
// the glyphs' downward axis turned alike; any other orientation puts every point at the anchor.
// Mirrored text is flipped along its reading direction within the span of its n cells. The text holds
// one character code per byte; codes without a glyph take their cell and draw nothing.
void DrawStrokeString(gdi::HDC dc, const std::string& text, int32_t x0, int32_t y0, float unitPixels,
                      int16_t orientation, bool mirrored);

// What stands for a string too small for its strokes: the box of its cells drawn with the device
// context's pen and brush, from the anchor (device pixels) `span` pixels along the reading direction
// and `heightPixels` across it. An orientation outside 1 to 4 draws nothing.
void DrawStrokeTextBox(gdi::HDC dc, int32_t x0, int32_t y0, int32_t span, double heightPixels,
                       int16_t orientation);
