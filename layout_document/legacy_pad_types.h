// The fixed table of legacy pad types: old layout files (format 10 and older) and the built-in legacy
// footprints name a pad by its number in this table instead of storing its shape and sizes. The table
// is built once (at start-up, or by the first lookup) and read-only afterwards. A number outside the
// table names no pad type: every lookup says so, and the old-file reader refuses such a file.
#pragma once

#include <cstdint>

#include "layout_document/item_pad.h"

struct LegacyPadType {
    int16_t Shape = 0;  // PadShape: via, round, square, SMT rectangle or ball-grid
    int16_t Layer = 0;  // 100 through-hole, 10 top or 20 bottom
    int32_t Size1 = 0;  // mils: diameter, side, or SMT width
    int32_t Size2 = 0;  // mils: equal to Size1 except the SMT height
    int32_t Drill = 0;  // tenths of a mil; 0 for SMT and ball-grid pads
};

constexpr int32_t kLegacyPadTypeCount = 161;

// The numbers the footprint builders name. The numbering is the order the table is built in, which old
// files depend on, so each constant has a fixed value. Drills in tenths of a mil.
namespace LegacyPad {
constexpr int16_t Round56Drill350 = 6;
constexpr int16_t Square56Drill350 = 7;
constexpr int16_t Round65Drill420 = 8;
constexpr int16_t Square65Drill420 = 9;
constexpr int16_t Round80Drill420 = 10;
constexpr int16_t Square80Drill420 = 11;
constexpr int16_t Round100Drill420 = 12;
constexpr int16_t Square100Drill420 = 13;
constexpr int16_t Round100Drill520 = 14;
constexpr int16_t Square100Drill520 = 15;
constexpr int16_t Round150Drill860 = 18;
constexpr int16_t Square150Drill860 = 19;
constexpr int16_t Round180Drill1319 = 20;
constexpr int16_t Square180Drill1319 = 21;
constexpr int16_t Round250Drill1570 = 26;
constexpr int16_t Square250Drill1570 = 27;
constexpr int16_t Round130Drill860 = 28;
constexpr int16_t Square130Drill860 = 29;
constexpr int16_t SmtTop14x80 = 30;
constexpr int16_t SmtBottom14x80 = 31;
constexpr int16_t SmtTop16x80 = 32;
constexpr int16_t SmtBottom16x80 = 33;
constexpr int16_t SmtTop24x94 = 34;
constexpr int16_t SmtBottom24x94 = 35;
constexpr int16_t SmtTop26x80 = 36;
constexpr int16_t SmtBottom26x80 = 37;
constexpr int16_t SmtTop40x50 = 38;
constexpr int16_t SmtBottom40x50 = 39;
constexpr int16_t SmtTop55x60 = 40;
constexpr int16_t SmtBottom55x60 = 41;
constexpr int16_t SmtTop64x64 = 42;
constexpr int16_t SmtBottom64x64 = 43;
constexpr int16_t SmtTop70x100 = 44;
constexpr int16_t SmtBottom70x100 = 45;
constexpr int16_t SmtTop75x90 = 46;
constexpr int16_t SmtBottom75x90 = 47;
constexpr int16_t SmtTop90x120 = 48;
constexpr int16_t SmtBottom90x120 = 49;
constexpr int16_t Round160Drill1319 = 59;
constexpr int16_t Square160Drill1319 = 60;
constexpr int16_t SmtTop20x25 = 61;
constexpr int16_t SmtBottom20x25 = 62;
constexpr int16_t SmtTop30x30 = 63;
constexpr int16_t SmtBottom30x30 = 64;
constexpr int16_t SmtTop100x100 = 65;
constexpr int16_t SmtBottom100x100 = 66;
constexpr int16_t SmtTop10x70 = 69;
constexpr int16_t SmtBottom10x70 = 70;
constexpr int16_t SmtTop12x80 = 71;
constexpr int16_t SmtBottom12x80 = 72;
constexpr int16_t Round62Drill350 = 78;
constexpr int16_t Square62Drill350 = 79;
constexpr int16_t SmtTop65x130 = 80;
constexpr int16_t SmtBottom65x130 = 81;
constexpr int16_t SmtTop80x200 = 82;
constexpr int16_t SmtBottom80x200 = 83;
constexpr int16_t SmtTop80x250 = 84;
constexpr int16_t SmtBottom80x250 = 85;
constexpr int16_t Round75Drill465 = 90;
constexpr int16_t Square75Drill465 = 91;
}  // namespace LegacyPad

// Builds the table (again) from its fixed sequence. Start-up calls it; the lookups call it when it has
// not run yet.
void BuildLegacyPadTypes();

// True when the number names a row of the table (1 to 161).
bool IsLegacyPadTypeDefined(int32_t typeNumber);
// The row of a number, or nullptr when the number lies outside the table.
const LegacyPadType* FindLegacyPadType(int32_t typeNumber);

// Copies shape, sizes, drill (into the hole) and layer of the row into the pad; position, orientation,
// pin and plane connections stay. Returns false and leaves the pad alone when the number is outside the
// table.
bool SetPadFromLegacyType(int32_t typeNumber, PadRecord& pad);

// Sizes in mils; 0 for a number outside the table.
int32_t GetLegacyPadTypeSize1(int32_t typeNumber);
int32_t GetLegacyPadTypeSize2(int32_t typeNumber);
