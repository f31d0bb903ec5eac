// The glyphs of the stroke font, "!" to "~". Each glyph is its strokes separated by "|"; a stroke is
// its points in order, each point two digits x (0-4) and y (0-8). The first point of the first stroke
// opens the glyph, the first point of each later stroke moves the pen, every other point draws a line.
#include <cstdint>
#include <vector>

#include "layout_document/stroke_font.h"

namespace {

// One glyph of the table. Every code here lies from 33 to 126, so BeginGlyph records an index
// entry for each.
struct GlyphStrokes {
    char code;
    const char* strokes;
};

// In ascending code order: glyphs occupy consecutive records, and the start of each ends the one before.
constexpr GlyphStrokes kGlyphs[] = {
    {'!', "20 23|25 26"},
    {'"', "10 12|30 32"},
    {'#', "10 16|30 36|02 42|04 44"},
    {'$', "41 11 02 13 33 44 35 05|20 26"},
    {'%', "06 40|00 10 11 01 00|35 45 46 36 35"},
    {'&', "46 12 11 20 30 41 42 04 05 16 26 44 43"},
    {'\'', "20 22"},
    {'(', "30 21 12 14 25 36"},
    {')', "10 21 32 34 25 16"},
    {'*', "21 25|03 43|11 35|31 15"},
    {'+', "21 25|03 43"},
    {',', "25 27 18"},
    {'-', "03 43"},
    {'.', "25 26"},
    {'/', "06 40"},
    {'0', "05 01 10 30 41 45 36 16 05|05 41"},
    {'1', "11 20 26|16 36"},
    {'2', "01 10 30 41 42 33 14 05 06 46"},
    {'3', "01 10 30 41 42 33 44 45 36 16 05|13 33"},
    {'4', "30 04 44|32 36"},
    {'5', "40 00 02 32 43 45 36 16 05"},
    {'6', "41 30 10 01 05 16 36 45 44 33 13 04"},
    {'7', "00 40 41 23 26"},
    {'8', "13 02 01 10 30 41 42 33 13 04 05 16 36 45 44 33"},
    {'9', "05 16 36 45 41 30 10 01 02 13 33 42"},
    {':', "21 22|24 25"},
    {';', "21 22|24 25 17"},
    {'<', "40 03 46"},
    {'=', "02 42|04 44"},
    {'>', "00 43 06"},
    {'?', "01 10 30 41 42 33 23|25 26"},
    {'@', "34 14 12 32 34 44 41 30 10 01 05 16 36 45"},
    {'A', "06 02 20 42 46|04 44"},
    {'B', "06 00 30 41 42 33 03|33 44 45 36 06"},
    {'C', "42 41 30 10 01 05 16 36 45 44"},
    {'D', "00 30 41 45 36 06 00"},
    {'E', "40 00 06 46|03 33"},
    {'F', "40 00 06|03 33"},
    {'G', "41 30 10 01 05 16 36 45 43 23|45 46"},
    {'H', "00 06|40 46|03 43"},
    {'I', "10 30|20 26|16 36"},
    {'J', "20 40|30 35 26 16 05 04"},
    {'K', "00 06|40 04|22 46"},
    {'L', "00 06 46"},
    {'M', "06 00 23 40 46"},
    {'N', "06 00 46 40"},
    {'O', "01 05 16 36 45 41 30 10 01"},
    {'P', "06 00 30 41 42 33 03"},
    {'Q', "01 05 16 36 45 41 30 10 01|23 34 46"},
    {'R', "06 00 30 41 42 33 03|23 46"},
    {'S', "41 30 10 01 02 13 33 44 45 36 16 05"},
    {'T', "00 40|20 26"},
    {'U', "00 05 16 36 45 40"},
    {'V', "00 04 26 44 40"},
    {'W', "00 05 16 25 36 45 40|23 25"},
    {'X', "00 01 45 46|40 41 05 06"},
    {'Y', "00 01 23 41 40|23 26"},
    {'Z', "00 40 41 05 06 46"},
    {'[', "30 10 16 36"},
    {'\\', "00 46"},
    {']', "10 30 36 16"},
    {'^', "02 20 42"},
    {'_', "06 46"},
    {'`', "10 21"},
    {'a', "03 12 32 43 46|44 14 05 16 36 45"},
    {'b', "00 06|03 12 32 43 45 36 16 05"},
    {'c', "43 32 12 03 05 16 36 45"},
    {'d', "40 46|43 32 12 03 05 16 36 45"},
    {'e', "04 44 43 32 12 03 05 16 36 45"},
    {'f', "41 30 20 11 16|02 32|06 26"},
    {'g', "43 32 12 03 05 16 26 44|42 47 38 08"},
    {'h', "00 06|03 12 32 43 46"},
    {'i', "20 21|13 23 26|16 36"},
    {'j', "30 31|23 33 37 28 18 07 06"},
    {'k', "00 06|32 05|14 36"},
    {'l', "10 20 26|16 36"},
    {'m', "06 02|03 12 23 26|23 32 43 46"},
    {'n', "02 06|03 12 32 43 46"},
    {'o', "03 05 16 36 45 43 32 12 03"},
    {'p', "02 08|03 12 32 43 45 36 16 05"},
    {'q', "42 48|43 32 12 03 05 16 36 45"},
    {'r', "02 06|04 22 32 43"},
    {'s', "43 32 12 03 14 34 45 36 16 05"},
    {'t', "10 15 26 36 45|02 32"},
    {'u', "02 05 16 36 45|42 46"},
    {'v', "02 04 26 44 42"},
    {'w', "02 05 16 25 36 45 42|23 25"},
    {'x', "02 03 45 46|42 43 05 06"},
    {'y', "02 05 16 36 45|42 47 38 18 07"},
    {'z', "02 42 43 05 06 46"},
    {'{', "30 20 11 12 03 14 15 26 36"},
    {'|', "20 22|24 26"},
    {'}', "10 20 31 32 43 34 35 26 16"},
    {'~', "03 12 34 43"},
};

// One point of a stroke; each coordinate is a single digit's value.
struct GridPoint {
    uint8_t x;
    uint8_t y;
};

// Starts with one empty stroke. A "|" opens the next stroke, spaces are skipped, and any other
// character starts a point read together with the character after it. For example, "21 25|03 43"
// gives the strokes (2,1)(2,5) and (0,3)(4,3).
std::vector<std::vector<GridPoint>> ParseStrokes(const char* text) {
    std::vector<std::vector<GridPoint>> strokes(1);
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '|') {
            strokes.emplace_back();
        } else if (*c != ' ') {
            strokes.back().push_back(
                GridPoint{static_cast<uint8_t>(c[0] - '0'), static_cast<uint8_t>(c[1] - '0')});
            // Skips the y digit, so the next pass starts after the point.
            ++c;
        }
    }
    return strokes;
}

// The points after the first two of a stroke, four at a time as the builder's appenders take them.
void AppendLines(const std::vector<GridPoint>& s, size_t from) {
    // Takes four points per call while four or more remain. For "&", 13 points: the first two have
    // gone to BeginGlyph, so 11 remain. Two four-point calls leave 3, which the switch appends
    // with AppendGlyphLine3.
    while (s.size() - from >= 4) {
        AppendGlyphLine4(s[from].x, s[from].y, s[from + 1].x, s[from + 1].y, s[from + 2].x, s[from + 2].y,
                         s[from + 3].x, s[from + 3].y);
        from += 4;
    }
    // Whatever the loop leaves is fewer than four points.
    switch (s.size() - from) {
        case 3:
            AppendGlyphLine3(s[from].x, s[from].y, s[from + 1].x, s[from + 1].y, s[from + 2].x,
                             s[from + 2].y);
            break;
        case 2:
            AppendGlyphLine2(s[from].x, s[from].y, s[from + 1].x, s[from + 1].y);
            break;
        case 1:
            AppendGlyphLine1(s[from].x, s[from].y);
            break;
        // Zero points remain, as with a stroke of exactly two points or a multiple of four after
        // them.
        default:
            break;
    }
}

}  // namespace

// Each point becomes one record: the first point of a glyph is an operation-1 record, the first
// point of a later stroke a move, and every other point a line. The glyphs must go in ascending
// order, with nothing appended between them, because a glyph's range ends just before the next
// operation-1 record. Every stroke in the table has at least two points, which the reads of s[0]
// and s[1] need.
void AppendFontGlyphs() {
    for (const GlyphStrokes& glyph : kGlyphs) {
        const std::vector<std::vector<GridPoint>> strokes = ParseStrokes(glyph.strokes);
        for (size_t i = 0; i < strokes.size(); ++i) {
            const std::vector<GridPoint>& s = strokes[i];
            // Only the first stroke opens the glyph and sets its index entry to the current record
            // number.
            if (i == 0) {
                BeginGlyph(static_cast<uint8_t>(glyph.code), s[0].x, s[0].y, s[1].x, s[1].y);
            } else {
                AppendGlyphMove(s[0].x, s[0].y, s[1].x, s[1].y);
            }
            AppendLines(s, 2);
        }
    }
}
