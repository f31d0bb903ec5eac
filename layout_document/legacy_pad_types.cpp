/*
 * Builds the numbered legacy pad-type table in a static array and answers lookups by number.
 * BuildLegacyPadTypes clears the array and adds rows through Store, which hands out consecutive
 * numbers from 1, so each row's number is fixed by its place in the call sequence. The pairing
 * helpers each take two consecutive numbers. FindLegacyPadType runs EnsureBuilt, so the first
 * valid lookup builds the table if start-up has not. SetPadFromLegacyType and the size getters
 * read through it, giving false or 0 for numbers outside 1 to 161.
 */
#include "layout_document/legacy_pad_types.h"

#include <array>

namespace {

// Row 0 is unused: numbers start at 1.
std::array<LegacyPadType, kLegacyPadTypeCount + 1> g_table{};
// The number the next Store hands out; BuildLegacyPadTypes resets it to 1.
int32_t g_next = 1;
// Set only after the whole sequence has run, so EnsureBuilt starts a build until one has finished.
bool g_built = false;

int32_t Store(const LegacyPadType& row) {
    // Past the table's end a row is dropped and 0 returned, a number IsLegacyPadTypeDefined
    // rejects. Otherwise Store returns the row's number and then advances the counter.
    if (g_next > kLegacyPadTypeCount) return 0;  // the sequence below holds exactly 161 rows
    g_table[static_cast<size_t>(g_next)] = row;
    return g_next++;
}

int32_t AddRoundPad(int32_t size, int32_t drill) {
    // Via, round and square pads have both sizes equal and sit on Layer::AllCopper with a drill.
    return Store({PadShape::Round, Layer::AllCopper, size, size, drill});
}
int32_t AddSquarePad(int32_t size, int32_t drill) {
    return Store({PadShape::Square, Layer::AllCopper, size, size, drill});
}
int32_t AddViaPad(int32_t size, int32_t drill) {
    return Store({PadShape::Via, Layer::AllCopper, size, size, drill});
}
int32_t AddSmtPad(int32_t width, int32_t height, int16_t layer) {
    // Surface pads get drill 0; the layer argument picks the top or bottom copper.
    return Store({PadShape::SmtRect, layer, width, height, 0});
}
int32_t AddBgaPad(int32_t diameter, int16_t layer) {
    return Store({PadShape::SmtRound, layer, diameter, diameter, 0});
}

// The through-hole pads come as a round and a square twin, the surface pads as a top and a bottom twin.
void AddRoundAndSquare(int32_t size, int32_t drill) {
    // The round pad is added first, so it gets the lower number: (56, 350) gives 6 round and 7
    // square, as LegacyPad names them.
    AddRoundPad(size, drill);
    AddSquarePad(size, drill);
}
void AddSmtTopAndBottom(int32_t width, int32_t height) {
    // The top pad is added first: (14, 80) gives 30 top and 31 bottom.
    AddSmtPad(width, height, Layer::TopCopper);
    AddSmtPad(width, height, Layer::BottomCopper);
}
void AddBgaTopAndBottom(int32_t diameter) {
    AddBgaPad(diameter, Layer::TopCopper);
    AddBgaPad(diameter, Layer::BottomCopper);
}

void EnsureBuilt() {
    if (!g_built) BuildLegacyPadTypes();
}

}  // namespace

void BuildLegacyPadTypes() {
    // Clearing the rows and resetting the counter makes a second call rebuild the same numbering
    // instead of appending.
    g_table.fill(LegacyPadType{});
    g_next = 1;
    // The order is the numbering old files use: never reorder or insert.
    AddViaPad(48, 260);  // 1
    AddViaPad(56, 350);  // 2: the default via
    AddViaPad(65, 420);
    AddViaPad(100, 520);
    AddViaPad(115, 595);
    AddRoundAndSquare(56, 350);  // 6, 7
    AddRoundAndSquare(65, 420);
    AddRoundAndSquare(80, 420);
    AddRoundAndSquare(100, 420);
    AddRoundAndSquare(100, 520);
    AddRoundAndSquare(115, 595);
    AddRoundAndSquare(150, 860);
    AddRoundAndSquare(180, 1319);
    AddRoundAndSquare(250, 1319);
    AddRoundAndSquare(200, 1570);
    AddRoundAndSquare(250, 1570);
    AddRoundAndSquare(130, 860);  // 28, 29
    AddSmtTopAndBottom(14, 80);   // 30, 31
    AddSmtTopAndBottom(16, 80);
    AddSmtTopAndBottom(24, 94);
    AddSmtTopAndBottom(26, 80);
    AddSmtTopAndBottom(40, 50);
    AddSmtTopAndBottom(55, 60);
    AddSmtTopAndBottom(64, 64);
    AddSmtTopAndBottom(70, 100);
    AddSmtTopAndBottom(75, 90);
    AddSmtTopAndBottom(90, 120);  // 48, 49
    // A single via between pairs shifts every later pair by one, so the next pair takes 51 and 52.
    AddViaPad(41, 260);           // 50
    AddRoundAndSquare(41, 260);
    AddRoundAndSquare(75, 520);
    AddRoundAndSquare(90, 595);
    AddRoundAndSquare(120, 860);
    AddRoundAndSquare(160, 1319);  // 59, 60
    AddSmtTopAndBottom(20, 25);
    AddSmtTopAndBottom(30, 30);
    AddSmtTopAndBottom(100, 100);
    AddRoundAndSquare(75, 350);  // 67, 68
    AddSmtTopAndBottom(10, 70);
    AddSmtTopAndBottom(12, 80);
    AddRoundAndSquare(85, 520);  // 73, 74
    AddRoundAndSquare(48, 260);
    AddViaPad(75, 520);          // 77
    AddRoundAndSquare(62, 350);  // 78, 79
    AddSmtTopAndBottom(65, 130);
    AddSmtTopAndBottom(80, 200);
    AddSmtTopAndBottom(80, 250);
    AddRoundAndSquare(51, 310);  // 86, 87
    AddRoundAndSquare(60, 310);
    AddRoundAndSquare(75, 465);
    AddRoundAndSquare(88, 465);
    AddRoundAndSquare(110, 670);
    AddRoundAndSquare(130, 670);
    AddRoundAndSquare(115, 730);
    AddRoundAndSquare(140, 730);
    AddRoundAndSquare(150, 995);
    AddRoundAndSquare(190, 995);
    AddRoundAndSquare(170, 1160);
    AddRoundAndSquare(220, 1160);
    AddRoundAndSquare(260, 1990);
    AddRoundAndSquare(360, 1990);  // 112, 113
    AddBgaTopAndBottom(8);         // 114, 115
    AddBgaTopAndBottom(10);
    AddBgaTopAndBottom(12);
    AddBgaTopAndBottom(16);
    AddBgaTopAndBottom(18);
    AddBgaTopAndBottom(20);
    AddSmtTopAndBottom(12, 65);  // 126, 127
    AddSmtTopAndBottom(24, 30);
    AddSmtTopAndBottom(26, 40);
    AddSmtTopAndBottom(30, 40);
    AddSmtTopAndBottom(30, 50);
    AddSmtTopAndBottom(30, 60);
    AddSmtTopAndBottom(40, 60);
    AddSmtTopAndBottom(250, 250);
    AddSmtTopAndBottom(420, 420);  // 142, 143
    AddViaPad(26, 135);            // 144
    AddViaPad(37, 260);
    AddRoundAndSquare(37, 260);  // 146, 147
    AddRoundAndSquare(42, 310);
    AddRoundAndSquare(46, 350);
    AddRoundAndSquare(54, 420);
    AddRoundAndSquare(62, 465);
    AddSmtTopAndBottom(16, 25);  // 156, 157
    AddSmtTopAndBottom(16, 50);
    AddSmtTopAndBottom(20, 60);  // 160, 161
    g_built = true;
}

// Only the range is checked, so this never builds the table; 0 and negative numbers give false.
bool IsLegacyPadTypeDefined(int32_t typeNumber) {
    return typeNumber >= 1 && typeNumber <= kLegacyPadTypeCount;
}

const LegacyPadType* FindLegacyPadType(int32_t typeNumber) {
    if (!IsLegacyPadTypeDefined(typeNumber)) return nullptr;
    // The range check comes first, so an invalid number neither builds the table nor reads it.
    EnsureBuilt();
    // The returned pointer stays valid, because a rebuild rewrites the same static array in place.
    return &g_table[static_cast<size_t>(typeNumber)];
}

bool SetPadFromLegacyType(int32_t typeNumber, PadRecord& pad) {
    const LegacyPadType* row = FindLegacyPadType(typeNumber);
    if (row == nullptr) return false;
    // The drill, in tenths of a mil, goes into Hole unchanged.
    pad.Size1 = row->Size1;
    pad.Size2 = row->Size2;
    pad.Shape = row->Shape;
    pad.Hole = row->Drill;
    pad.Layer = row->Layer;
    return true;
}

int32_t GetLegacyPadTypeSize1(int32_t typeNumber) {
    const LegacyPadType* row = FindLegacyPadType(typeNumber);
    return row == nullptr ? 0 : row->Size1;
}

int32_t GetLegacyPadTypeSize2(int32_t typeNumber) {
    const LegacyPadType* row = FindLegacyPadType(typeNumber);
    return row == nullptr ? 0 : row->Size2;
}
