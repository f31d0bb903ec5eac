/*
 * Checks the legacy pad-type table, numbered 1 to kLegacyPadTypeCount, against an expected copy
 * built here from a compact list in which each line covers one or two consecutive numbers.
 * ExpectedRows expands that list into one row per number. The tests then compare that expansion
 * with FindLegacyPadType row by row, check the named LegacyPad constants, check what
 * SetPadFromLegacyType writes into a pad, and check the refusals for numbers outside the table.
 * Only the first test calls BuildLegacyPadTypes; the others look rows up without calling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_document/legacy_pad_types.h"

namespace {

// One line of the table as old files number it: a single via, or a twin (round and square through-hole,
// top and bottom SMT or ball-grid) occupying two consecutive numbers.
enum class Kind { Via, RoundSquare, Smt, Bga };
// One compact line: first is the number of its first row, and a twin's second row takes first + 1.
// So the next line begins at first + 1 after a via and at first + 2 after the other kinds. Both
// rows of a twin share size1, size2 and drill.
struct Line {
    int32_t first;
    Kind kind;
    int32_t size1;
    int32_t size2;
    int32_t drill;
};

// Lines must stay in ascending order with no gap or overlap, because ExpectedRows checks each
// first against the rows already built. Example: the vias make numbers 1 to 5, and {6,
// RoundSquare} fills 6 and 7, so the next line starts at 8. The last line {160, Smt} fills 160 and
// 161, which makes 161 the count the table must report. ExpectedRows ignores the drill column of
// Smt and Bga lines.
const Line kTable[] = {
    {1, Kind::Via, 48, 48, 260},
    {2, Kind::Via, 56, 56, 350},
    {3, Kind::Via, 65, 65, 420},
    {4, Kind::Via, 100, 100, 520},
    {5, Kind::Via, 115, 115, 595},
    {6, Kind::RoundSquare, 56, 56, 350},
    {8, Kind::RoundSquare, 65, 65, 420},
    {10, Kind::RoundSquare, 80, 80, 420},
    {12, Kind::RoundSquare, 100, 100, 420},
    {14, Kind::RoundSquare, 100, 100, 520},
    {16, Kind::RoundSquare, 115, 115, 595},
    {18, Kind::RoundSquare, 150, 150, 860},
    {20, Kind::RoundSquare, 180, 180, 1319},
    {22, Kind::RoundSquare, 250, 250, 1319},
    {24, Kind::RoundSquare, 200, 200, 1570},
    {26, Kind::RoundSquare, 250, 250, 1570},
    {28, Kind::RoundSquare, 130, 130, 860},
    {30, Kind::Smt, 14, 80, 0},
    {32, Kind::Smt, 16, 80, 0},
    {34, Kind::Smt, 24, 94, 0},
    {36, Kind::Smt, 26, 80, 0},
    {38, Kind::Smt, 40, 50, 0},
    {40, Kind::Smt, 55, 60, 0},
    {42, Kind::Smt, 64, 64, 0},
    {44, Kind::Smt, 70, 100, 0},
    {46, Kind::Smt, 75, 90, 0},
    {48, Kind::Smt, 90, 120, 0},
    {50, Kind::Via, 41, 41, 260},
    {51, Kind::RoundSquare, 41, 41, 260},
    {53, Kind::RoundSquare, 75, 75, 520},
    {55, Kind::RoundSquare, 90, 90, 595},
    {57, Kind::RoundSquare, 120, 120, 860},
    {59, Kind::RoundSquare, 160, 160, 1319},
    {61, Kind::Smt, 20, 25, 0},
    {63, Kind::Smt, 30, 30, 0},
    {65, Kind::Smt, 100, 100, 0},
    {67, Kind::RoundSquare, 75, 75, 350},
    {69, Kind::Smt, 10, 70, 0},
    {71, Kind::Smt, 12, 80, 0},
    {73, Kind::RoundSquare, 85, 85, 520},
    {75, Kind::RoundSquare, 48, 48, 260},
    {77, Kind::Via, 75, 75, 520},
    {78, Kind::RoundSquare, 62, 62, 350},
    {80, Kind::Smt, 65, 130, 0},
    {82, Kind::Smt, 80, 200, 0},
    {84, Kind::Smt, 80, 250, 0},
    {86, Kind::RoundSquare, 51, 51, 310},
    {88, Kind::RoundSquare, 60, 60, 310},
    {90, Kind::RoundSquare, 75, 75, 465},
    {92, Kind::RoundSquare, 88, 88, 465},
    {94, Kind::RoundSquare, 110, 110, 670},
    {96, Kind::RoundSquare, 130, 130, 670},
    {98, Kind::RoundSquare, 115, 115, 730},
    {100, Kind::RoundSquare, 140, 140, 730},
    {102, Kind::RoundSquare, 150, 150, 995},
    {104, Kind::RoundSquare, 190, 190, 995},
    {106, Kind::RoundSquare, 170, 170, 1160},
    {108, Kind::RoundSquare, 220, 220, 1160},
    {110, Kind::RoundSquare, 260, 260, 1990},
    {112, Kind::RoundSquare, 360, 360, 1990},
    {114, Kind::Bga, 8, 8, 0},
    {116, Kind::Bga, 10, 10, 0},
    {118, Kind::Bga, 12, 12, 0},
    {120, Kind::Bga, 16, 16, 0},
    {122, Kind::Bga, 18, 18, 0},
    {124, Kind::Bga, 20, 20, 0},
    {126, Kind::Smt, 12, 65, 0},
    {128, Kind::Smt, 24, 30, 0},
    {130, Kind::Smt, 26, 40, 0},
    {132, Kind::Smt, 30, 40, 0},
    {134, Kind::Smt, 30, 50, 0},
    {136, Kind::Smt, 30, 60, 0},
    {138, Kind::Smt, 40, 60, 0},
    {140, Kind::Smt, 250, 250, 0},
    {142, Kind::Smt, 420, 420, 0},
    {144, Kind::Via, 26, 26, 135},
    {145, Kind::Via, 37, 37, 260},
    {146, Kind::RoundSquare, 37, 37, 260},
    {148, Kind::RoundSquare, 42, 42, 310},
    {150, Kind::RoundSquare, 46, 46, 350},
    {152, Kind::RoundSquare, 54, 54, 420},
    {154, Kind::RoundSquare, 62, 62, 465},
    {156, Kind::Smt, 16, 25, 0},
    {158, Kind::Smt, 16, 50, 0},
    {160, Kind::Smt, 20, 60, 0},
};

// One expanded row, compared field by field with the LegacyPadType that FindLegacyPadType returns
// for the same number.
struct Row {
    int16_t shape;
    int16_t layer;
    int32_t size1;
    int32_t size2;
    int32_t drill;
};

// Index 0 holds a default row so that rows[n] is the row for number n, which gives the result
// kLegacyPadTypeCount + 1 elements.
std::vector<Row> ExpectedRows() {
    std::vector<Row> rows(1);
    for (const Line& line : kTable) {
        // Before a line is expanded, the rows built so far, placeholder included, must equal its
        // first number. For example, after line {4, Via} rows.size() is 5, so the next line must
        // start at 5. A mismatch is reported, but the expansion carries on.
        EXPECT_EQ(static_cast<int32_t>(rows.size()), line.first) << "the expected table has a gap";
        switch (line.kind) {
            case Kind::Via:
                rows.push_back({PadShape::Via, 100, line.size1, line.size2, line.drill});
                break;
            case Kind::RoundSquare:
                // The round pad takes the line's number and the square the next. For example, {8,
                // RoundSquare, 65, 65, 420} gives 8 round and 9 square, the only square of that
                // size and drill, so Square65Drill420 below must name 9.
                rows.push_back({PadShape::Round, 100, line.size1, line.size2, line.drill});
                rows.push_back({PadShape::Square, 100, line.size1, line.size2, line.drill});
                break;
            case Kind::Smt:
                // The top row (layer 10, as the SmtTop constants expect) takes the line's number
                // and the bottom row (layer 20) takes the next, always with drill 0. For example,
                // {30, Smt, 14, 80} gives 30 top and 31 bottom, and 31 is the number the SetPad
                // test uses for its bottom SMT pad.
                rows.push_back({PadShape::SmtRect, 10, line.size1, line.size2, 0});
                rows.push_back({PadShape::SmtRect, 20, line.size1, line.size2, 0});
                break;
            case Kind::Bga:
                // Ball-grid twins follow the same top-then-bottom order with the round SMT shape,
                // so {114, Bga, 8, 8} puts the top 8-mil ball at 114.
                rows.push_back({PadShape::SmtRound, 10, line.size1, line.size2, 0});
                rows.push_back({PadShape::SmtRound, 20, line.size1, line.size2, 0});
                break;
        }
    }
    return rows;
}

TEST(LegacyPadTypes, TableHoldsEveryNumberInFileOrder) {
    BuildLegacyPadTypes();
    std::vector<Row> rows = ExpectedRows();
    // The placeholder at index 0 is no table number, so one is subtracted. The assertion stops the
    // test before a larger count could read rows[n] past its end.
    ASSERT_EQ(static_cast<int32_t>(rows.size()) - 1, kLegacyPadTypeCount);
    for (int32_t n = 1; n <= kLegacyPadTypeCount; ++n) {
        SCOPED_TRACE("pad type " + std::to_string(n));
        const LegacyPadType* row = FindLegacyPadType(n);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Shape, rows[n].shape);
        EXPECT_EQ(row->Layer, rows[n].layer);
        EXPECT_EQ(row->Size1, rows[n].size1);
        EXPECT_EQ(row->Size2, rows[n].size2);
        EXPECT_EQ(row->Drill, rows[n].drill);
    }
}

// Each named constant must select the row its name spells: shape, size and drill for through-hole
// pads, and side and width by height for SMT pads. For example, SmtBottom24x94 comes from line
// {34, Smt, 24, 94}, whose bottom row is 35.
TEST(LegacyPadTypes, NamedNumbersNameTheRowsTheirNamesDescribe) {
    struct Case {
        const char* name;
        int16_t number;
        int16_t shape;
        int16_t layer;
        int32_t size1;
        int32_t size2;
        int32_t drill;
    };
    using namespace LegacyPad;
    const Case cases[] = {
        {"Round56Drill350", Round56Drill350, PadShape::Round, 100, 56, 56, 350},
        {"Square56Drill350", Square56Drill350, PadShape::Square, 100, 56, 56, 350},
        {"Square65Drill420", Square65Drill420, PadShape::Square, 100, 65, 65, 420},
        {"Round80Drill420", Round80Drill420, PadShape::Round, 100, 80, 80, 420},
        {"Square100Drill420", Square100Drill420, PadShape::Square, 100, 100, 100, 420},
        {"Round100Drill520", Round100Drill520, PadShape::Round, 100, 100, 100, 520},
        {"Square150Drill860", Square150Drill860, PadShape::Square, 100, 150, 150, 860},
        {"Round180Drill1319", Round180Drill1319, PadShape::Round, 100, 180, 180, 1319},
        {"Round250Drill1570", Round250Drill1570, PadShape::Round, 100, 250, 250, 1570},
        {"Square130Drill860", Square130Drill860, PadShape::Square, 100, 130, 130, 860},
        {"SmtTop14x80", SmtTop14x80, PadShape::SmtRect, 10, 14, 80, 0},
        {"SmtBottom24x94", SmtBottom24x94, PadShape::SmtRect, 20, 24, 94, 0},
        {"SmtTop26x80", SmtTop26x80, PadShape::SmtRect, 10, 26, 80, 0},
        {"SmtTop40x50", SmtTop40x50, PadShape::SmtRect, 10, 40, 50, 0},
        {"SmtBottom90x120", SmtBottom90x120, PadShape::SmtRect, 20, 90, 120, 0},
        {"Round160Drill1319", Round160Drill1319, PadShape::Round, 100, 160, 160, 1319},
        {"SmtTop20x25", SmtTop20x25, PadShape::SmtRect, 10, 20, 25, 0},
        {"SmtBottom100x100", SmtBottom100x100, PadShape::SmtRect, 20, 100, 100, 0},
        {"SmtTop10x70", SmtTop10x70, PadShape::SmtRect, 10, 10, 70, 0},
        {"SmtBottom12x80", SmtBottom12x80, PadShape::SmtRect, 20, 12, 80, 0},
        {"Square62Drill350", Square62Drill350, PadShape::Square, 100, 62, 62, 350},
        {"SmtTop65x130", SmtTop65x130, PadShape::SmtRect, 10, 65, 130, 0},
        {"SmtBottom80x250", SmtBottom80x250, PadShape::SmtRect, 20, 80, 250, 0},
        {"Round75Drill465", Round75Drill465, PadShape::Round, 100, 75, 75, 465},
        {"Square75Drill465", Square75Drill465, PadShape::Square, 100, 75, 75, 465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LegacyPadType* row = FindLegacyPadType(c.number);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Shape, c.shape);
        EXPECT_EQ(row->Layer, c.layer);
        EXPECT_EQ(row->Size1, c.size1);
        EXPECT_EQ(row->Size2, c.size2);
        EXPECT_EQ(row->Drill, c.drill);
    }
}

TEST(LegacyPadTypes, SetPadCopiesShapeSizesHoleAndLayerOnly) {
    struct Case {
        const char* name;
        int32_t number;
        int16_t shape;
        int32_t size1;
        int32_t size2;
        int32_t hole;
        int16_t layer;
    };
    const Case cases[] = {
        {"default via of old files", 2, PadShape::Via, 56, 56, 350, 100},
        {"smallest via", 144, PadShape::Via, 26, 26, 135, 100},
        {"bottom SMT pad", 31, PadShape::SmtRect, 14, 80, 0, 20},
        {"8-mil ball on top", 114, PadShape::SmtRound, 8, 8, 0, 10},
        {"last number", 161, PadShape::SmtRect, 20, 60, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position, orientation, pin and plane connections are set to values no table row
        // supplies, so the checks after the call show that SetPadFromLegacyType leaves them as
        // they were.
        PadRecord pad;
        pad.X = 123;
        pad.Y = -45;
        pad.Orientation = 3;
        pad.Pin = 17;
        pad.PlaneConnections = 5;
        ASSERT_TRUE(SetPadFromLegacyType(c.number, pad));
        EXPECT_EQ(pad.Shape, c.shape);
        EXPECT_EQ(pad.Size1, c.size1);
        EXPECT_EQ(pad.Size2, c.size2);
        EXPECT_EQ(pad.Hole, c.hole);
        EXPECT_EQ(pad.Layer, c.layer);
        EXPECT_EQ(pad.X, 123);
        EXPECT_EQ(pad.Y, -45);
        EXPECT_EQ(pad.Orientation, 3);
        EXPECT_EQ(pad.Pin, 17);
        EXPECT_EQ(pad.PlaneConnections, 5);
        // The size getters read the same row, so they must match what was written into the pad.
        EXPECT_EQ(GetLegacyPadTypeSize1(c.number), c.size1);
        EXPECT_EQ(GetLegacyPadTypeSize2(c.number), c.size2);
    }
}

TEST(LegacyPadTypes, NumbersOutsideTheTableAreRefused) {
    // A pad word of an old file holds 13 bits, so a damaged file can name any of 0 to 8191.
    for (int32_t number : {0, -1, 162, 163, 8191, -32768, 2147483647}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(IsLegacyPadTypeDefined(number));
        EXPECT_EQ(FindLegacyPadType(number), nullptr);
        // The pad is filled first so that a refused number can be shown to leave every field
        // unchanged. For these numbers the size getters answer 0.
        PadRecord pad;
        pad.Shape = PadShape::Square;
        pad.Size1 = 77;
        pad.Size2 = 78;
        pad.Hole = 79;
        pad.Layer = 100;
        EXPECT_FALSE(SetPadFromLegacyType(number, pad));
        EXPECT_EQ(pad.Shape, PadShape::Square);
        EXPECT_EQ(pad.Size1, 77);
        EXPECT_EQ(pad.Size2, 78);
        EXPECT_EQ(pad.Hole, 79);
        EXPECT_EQ(pad.Layer, 100);
        EXPECT_EQ(GetLegacyPadTypeSize1(number), 0);
        EXPECT_EQ(GetLegacyPadTypeSize2(number), 0);
    }
}

}  // namespace
