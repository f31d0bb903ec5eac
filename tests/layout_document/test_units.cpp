// Mils to display text and back, relative to the user origin, in inches and millimetres and in a
// locale with a decimal comma; number tests, snapping and the small text and check-box helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/units.h"
#include "platform/locale_numbers.h"

namespace {

// The display-unit codes as the settings hold them. The cases below show that any code other than
// 1 formats as inches.
constexpr int16_t kInches = 0;
constexpr int16_t kMillimetres = 1;

class UnitsTest : public ::testing::Test {
   protected:
    // Resets the editor and board settings and selects the "C" locale, so '.' is the decimal
    // separator unless a test changes the locale. TearDown returns the locale to "".
    void SetUp() override {
        ResetEditorSettings();
        Board() = BoardSettings{};
        platform::SetNumberLocale("C");
    }
    void TearDown() override {
        ResetEditorSettings();
        Board() = BoardSettings{};
        platform::SetNumberLocale("");
    }
    // Sets the display units and the user origin together.
    void Use(int16_t units, Point origin) {
        Settings().DisplayUnits = units;
        Board().UserOrigin = origin;
    }
};

// X subtracts the origin's x and Y the origin's y, while a length ignores the origin. Inches show
// mils / 1000 with three decimals, and millimetres show mils * 0.0254 with two. For example, with
// origin {1000, 2000} in mm and v = 1000, x is 0 → "0.00" and y is -1000 mils → "-25.40".
TEST_F(UnitsTest, FormatsRelativeToTheUserOrigin) {
    struct Case {
        const char* name;
        int16_t units;
        Point origin;
        std::string x, y, length;  // of FormatXCoord(v), FormatYCoord(v), FormatLength(v)
        int32_t v;
    };
    const std::vector<Case> cases = {
        {"origin itself", kInches, {500, 0}, "0.000", "0.500", "0.500", 500},
        {"left of the origin", kInches, {500, 0}, "-0.500", "0.000", "0.000", 0},
        {"y uses the origin's y", kInches, {0, -250}, "1.000", "1.250", "1.000", 1000},
        {"millimetres", kMillimetres, {0, 0}, "25.40", "25.40", "25.40", 1000},
        {"millimetres from an origin", kMillimetres, {1000, 2000}, "0.00", "-25.40", "25.40", 1000},
        {"single-precision inches round up", kMillimetres, {0, 0}, "40.01", "40.01", "40.01", 1575},
        {"single-precision inches round down", kMillimetres, {0, 0}, "42.54", "42.54", "42.54", 1675},
        {"other units count as inches", 7, {0, 0}, "-0.001", "-0.001", "-0.001", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.units, c.origin);
        EXPECT_EQ(FormatXCoord(c.v), c.x);
        EXPECT_EQ(FormatYCoord(c.v), c.y);
        EXPECT_EQ(FormatLength(c.v), c.length);
    }
}

// The units argument decides the suffix and the conversion whatever the setting says. The label
// helpers, like the formatter, treat any code other than millimetres as inches.
TEST_F(UnitsTest, FormatLengthWithUnitsFollowsItsArgumentNotTheSetting) {
    for (int16_t setting : {kInches, kMillimetres}) {
        SCOPED_TRACE(setting);
        Use(setting, {300, 300});
        EXPECT_EQ(FormatLengthWithUnits(1000, kMillimetres), "25.40mm");
        EXPECT_EQ(FormatLengthWithUnits(1000, kInches), "1.000\"");
    }
    Use(kMillimetres, {0, 0});
    EXPECT_EQ(GetUnitsLabel(), "(mm):");
    Use(kInches, {0, 0});
    EXPECT_EQ(GetUnitsLabel(), "(inches):");
    EXPECT_EQ(GetUnitsLabelFor(kMillimetres), "(mm):");
    EXPECT_EQ(GetUnitsLabelFor(2), "(inches):");
}

// A parse returns 0 on success and -1 on failure, and a failure leaves the output untouched.
// Results are absolute mils, limited to -10000 through 24000 inclusive after adding the origin.
// With origin x 20000, "3" gives 23000, but "5" gives 25000 and fails.
TEST_F(UnitsTest, ParsesCoordinatesIntoAbsoluteMilsWithinTheBoardRange) {
    constexpr int32_t kUnchanged = 123456;
    struct Case {
        const char* text;
        int16_t units;
        Point origin;
        int32_t expected;  // kUnchanged: the parse fails
    };
    const std::vector<Case> cases = {
        {"1.5", kInches, {0, 0}, 1500},
        {" 7 ", kInches, {0, 0}, 7000},
        {"12.", kInches, {0, 0}, 12000},
        {".5", kInches, {0, 0}, 500},
        {"-.5", kInches, {0, 0}, -500},
        {"-0", kInches, {0, 0}, 0},
        {"24", kInches, {0, 0}, 24000},
        {"24.001", kInches, {0, 0}, kUnchanged},
        {"-10", kInches, {0, 0}, -10000},
        {"-10.001", kInches, {0, 0}, kUnchanged},
        {"100001", kInches, {0, 0}, kUnchanged},
        {"", kInches, {0, 0}, kUnchanged},
        {"-", kInches, {0, 0}, kUnchanged},
        {".", kInches, {0, 0}, kUnchanged},
        {"1.2.3", kInches, {0, 0}, kUnchanged},
        {"+5", kInches, {0, 0}, kUnchanged},
        {"1e3", kInches, {0, 0}, kUnchanged},
        {"--1", kInches, {0, 0}, kUnchanged},
        {"1,5", kInches, {0, 0}, kUnchanged},
        {"0.0005", kInches, {0, 0}, 1},  // single precision: 0.50000002 mils
        {"0.0125", kInches, {0, 0}, 13},
        {"25.4", kMillimetres, {0, 0}, 1000},
        {"-254", kMillimetres, {0, 0}, -10000},
        {"5", kInches, {20000, 0}, kUnchanged},  // 25000 absolute
        {"3", kInches, {20000, 0}, 23000},
        {"-1", kInches, {-9500, 0}, kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Use(c.units, c.origin);
        int32_t x = kUnchanged;
        EXPECT_EQ(ParseXCoord(c.text, &x), c.expected == kUnchanged ? -1 : 0);
        EXPECT_EQ(x, c.expected);
        // The same text as a y coordinate, with the origin's x moved to y.
        Board().UserOrigin = Point{0, c.origin.x};
        int32_t y = kUnchanged;
        EXPECT_EQ(ParseYCoord(c.text, &y), c.expected == kUnchanged ? -1 : 0);
        EXPECT_EQ(y, c.expected);
    }
}

// The origin plays no part here, and the bounds are the caller's and inclusive. 0.1 inch is 100
// mils and passes, while 0.101 inch is 101 mils and fails. In mm, 0.3 / 0.0254 ≈ 11.81, which
// rounds to 12.
TEST_F(UnitsTest, ParseLengthInRangeIgnoresTheOriginAndUsesTheCallersBounds) {
    Use(kInches, {5000, 5000});
    int32_t length = -7;
    EXPECT_EQ(ParseLengthInRange("0.1", 0, 100, &length), 0);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(ParseLengthInRange("0.101", 0, 100, &length), -1);
    EXPECT_EQ(ParseLengthInRange("-0.001", 0, 100, &length), -1);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(ParseLengthInRange("100000", 0, std::numeric_limits<int32_t>::max(), &length), 0);
    EXPECT_EQ(length, 100000000);
    EXPECT_EQ(ParseLengthInRange("100000.1", 0, std::numeric_limits<int32_t>::max(), &length), -1);
    Use(kMillimetres, {0, 0});
    EXPECT_EQ(ParseLengthInRange("0.3", 0, 100, &length), 0);
    EXPECT_EQ(length, 12);
}

// Both tests return -1 for true and 0 for false. A leading or trailing separator makes a number
// but not an integer. Spaces may surround the text but not split it, and a tab is refused.
TEST_F(UnitsTest, NumberAndIntegerTests) {
    struct Case {
        const char* text;
        int16_t isNumber, isInteger;
    };
    const std::vector<Case> cases = {
        {"12.", -1, 0},  {".5", -1, 0}, {" 7 ", -1, -1}, {"-0", -1, -1},    {"12a", 0, 0}, {"", 0, 0},
        {"-", 0, 0},     {"  ", 0, 0},  {".", 0, 0},     {"1.2.3", 0, 0},   {"+5", 0, 0},  {"1e3", 0, 0},
        {"1 000", 0, 0}, {"5-", 0, 0},  {"- 5", 0, 0},   {"-12.50", -1, 0}, {"\t7", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumberText(c.text), c.isNumber);
        EXPECT_EQ(IsIntegerText(c.text), c.isInteger);
    }
    // Every character counts, however long the text.
    EXPECT_EQ(IsIntegerText("-" + std::string(100, '1') + "x"), 0);
    EXPECT_EQ(IsNumberText("-" + std::string(100, '1') + "x"), 0);
}

// Under de_DE the comma is the separator both when formatting and when parsing, and '.' is then
// refused as a decimal point.
TEST_F(UnitsTest, UsesTheLocalesDecimalSeparator) {
    platform::SetNumberLocale("de_DE");
    Use(kInches, {0, 0});
    EXPECT_EQ(FormatLength(1500), "1,500");
    EXPECT_EQ(FormatXCoord(-2), "-0,002");
    EXPECT_EQ(FormatLengthWithUnits(1000, kMillimetres), "25,40mm");
    EXPECT_EQ(IsNumberText("12,"), -1);
    EXPECT_EQ(IsNumberText("1.5"), 0);
    EXPECT_EQ(IsNumberText("1.000,5"), 0);  // group separators are refused
    int32_t x = 0;
    EXPECT_EQ(ParseXCoord("1,5", &x), 0);
    EXPECT_EQ(x, 1500);
    EXPECT_EQ(ParseXCoord("-,5", &x), 0);
    EXPECT_EQ(x, -500);
    EXPECT_EQ(ParseXCoord("1.5", &x), -1);
    Use(kMillimetres, {0, 0});
    EXPECT_EQ(ParseXCoord("25,4", &x), 0);
    EXPECT_EQ(x, 1000);
}

// Each axis snaps to the nearest origin + k * spacing, with halves going up. For example, origin
// {-5, -5} with spacing 25 takes x -6 to -5 (-1/25 rounds to 0) and y 9 to 20 (14/25 rounds to 1).
// Spacing that is not positive or not finite leaves the point as it is.
TEST_F(UnitsTest, SnapsToTheGridThroughTheUserOrigin) {
    struct Case {
        const char* name;
        double spacing;
        Point origin;
        Point in, out;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"down", 25, {0, 0}, {12, -12}, {0, 0}},
        {"up", 25, {0, 0}, {13, -13}, {25, -25}},
        {"halfway goes to the larger value", 10, {0, 0}, {5, -5}, {10, 0}},
        {"grid through the origin", 25, {10, 0}, {22, 23}, {10, 25}},
        {"grid through the origin, up", 25, {10, -40}, {23, -40}, {35, -40}},
        {"origin below zero", 25, {-5, -5}, {-6, 9}, {-5, 20}},
        {"fractional spacing rounds half to even", 12.5, {0, 0}, {7, 38}, {12, 38}},
        {"zero spacing leaves the point", 0, {0, 0}, {7, 19}, {7, 19}},
        {"negative spacing leaves the point", -25, {0, 0}, {7, 19}, {7, 19}},
        {"NaN spacing leaves the point", nan, {0, 0}, {7, 19}, {7, 19}},
        {"infinite spacing leaves the point", inf, {0, 0}, {7, 19}, {7, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SnapSpacing = c.spacing;
        Board().UserOrigin = c.origin;
        int32_t x = c.in.x, y = c.in.y;
        SnapPointToGrid(&x, &y);
        EXPECT_EQ((Point{x, y}), c.out);
    }
}

// The first word ends at the first space. The rest loses its surrounding spaces but keeps the
// inner ones, and a leading space gives an empty first word.
TEST_F(UnitsTest, SplitOffFirstWordAndCheckBoxes) {
    struct Case {
        std::string text, first, rest;
    };
    const std::vector<Case> cases = {
        {"R12  100nF", "R12", "100nF"},
        {"R12 100nF  0805 ", "R12", "100nF  0805"},
        {"R12", "R12", ""},
        {" R12", "", "R12"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(SplitOffFirstWord(&text), c.first);
        EXPECT_EQ(text, c.rest);
    }
    // Any nonzero boolean becomes a ticked box (1), and any nonzero box state becomes -1.
    EXPECT_EQ(BooleanToCheckBox(0), 0);
    EXPECT_EQ(BooleanToCheckBox(-1), 1);
    EXPECT_EQ(BooleanToCheckBox(1), 1);
    EXPECT_EQ(CheckBoxToBoolean(0), 0);
    EXPECT_EQ(CheckBoxToBoolean(1), -1);
    EXPECT_EQ(CheckBoxToBoolean(2), -1);
}

}  // namespace
