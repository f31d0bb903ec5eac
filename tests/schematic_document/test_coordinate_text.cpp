// Typed coordinates of the schematic program: inches and millimetres from the schematic's own user
// origin, its wider ranges, refused texts, and a comma-decimal locale.
#include <gtest/gtest.h>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "platform/gdi_fonts.h"
#include "platform/locale_numbers.h"
#include "schematic_document/coordinate_text.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {
namespace {

// Each test starts and ends with default editor settings and the schematic's user origin at (0,
// 0). SetUp picks the "C" number locale, in which a point is the decimal separator, and TearDown
// passes the empty locale name.
class CoordinateText : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetEditorSettings();
        UserOrigin() = {0, 0};
        platform::SetNumberLocale("C");
    }
    void TearDown() override {
        ResetEditorSettings();
        UserOrigin() = {0, 0};
        platform::SetNumberLocale("");
    }
};

TEST_F(CoordinateText, ParsesInTheDisplayUnitsFromTheSchematicsOrigin) {
    struct Case {
        const char* text;
        int16_t units;
        gdi::Point origin;
        int16_t xResult;
        int32_t x;
        int16_t yResult;
        int32_t y;
    };
    // The cases trace as follows. In inches (units 0), "1.5" is 1500 mils, and adding the origin
    // (1000, 2000) gives 2500 and 3500. In millimetres (units 1), "25.4" is 1000 mils, and "-10"
    // is -393.7, which rounds to -394. X takes 48 and -36 inches, while Y refuses 48 and anything
    // below -24 (so -24.001 is refused). A refused parse leaves its output at 0.
    const Case cases[] = {
        {"1.5", 0, {1000, 2000}, 0, 2500, 0, 3500},
        {"25.4", 1, {0, 0}, 0, 1000, 0, 1000},
        {"-10", 1, {0, 0}, 0, -394, 0, -394},
        {"48", 0, {0, 0}, 0, 48000, -1, 0},
        {"-24", 0, {0, 0}, 0, -24000, 0, -24000},
        {"-24.001", 0, {0, 0}, 0, -24001, -1, 0},
        {"-36", 0, {0, 0}, 0, -36000, -1, 0},
        {"36", 0, {0, 0}, 0, 36000, 0, 36000},
        {"1.2.3", 0, {0, 0}, -1, 0, -1, 0},
        {"", 0, {0, 0}, -1, 0, -1, 0},
        {"-", 0, {0, 0}, -1, 0, -1, 0},
        {"1e3", 0, {0, 0}, -1, 0, -1, 0},
        {"abc", 0, {0, 0}, -1, 0, -1, 0},
        // Only the magnitude test refuses the second: both land near the origin.
        {"100000", 0, {-100000000, -100000000}, 0, 0, 0, 0},
        {"100000.1", 0, {-100000000, -100000000}, -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings().DisplayUnits = c.units;
        UserOrigin() = c.origin;
        Board().UserOrigin = {777, 777};  // the layout board's origin plays no part
        // The outputs are zeroed for every case, so a refused parse shows up as 0.
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_EQ(ParseXCoord(c.text, &x), c.xResult);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(ParseYCoord(c.text, &y), c.yResult);
        EXPECT_EQ(y, c.y);
    }
    // SetUp and TearDown never touch the board settings, so the test restores them itself.
    Board() = BoardSettings{};
}

// Under "de_DE" the comma is the decimal separator: "1,5" inches gives 1500 and the point form is
// refused. Switching to millimetres, "25,4" reads as 1000 through the Y parser into the same
// variable.
TEST_F(CoordinateText, FollowsACommaDecimalLocale) {
    platform::SetNumberLocale("de_DE");
    int32_t x = 0;
    EXPECT_EQ(ParseXCoord("1,5", &x), 0);
    EXPECT_EQ(x, 1500);
    EXPECT_EQ(ParseXCoord("1.5", &x), -1);
    Settings().DisplayUnits = 1;
    EXPECT_EQ(ParseYCoord("25,4", &x), 0);
    EXPECT_EQ(x, 1000);
}

// The expected heights match -MulDiv(size, 96, 72). For example, 8 pt gives 768/72 = 10.67, which
// rounds to 11 and is stored as -11. Bold gives weight 700 and non-bold gives 410.
TEST(ScaledFont, HeightFollowsTheDeviceResolution) {
    gdi::HDC dc = gdi::CreateCompatibleDC({});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap({}, 10, 10);
    gdi::HBITMAP old = gdi::SelectObject(dc, bitmap);
    // Every expected height depends on this resolution, so the test stops here if the device
    // reports another.
    ASSERT_EQ(gdi::LogicalDotsPerInchY(dc), 96);
    struct Case {
        int16_t size;
        int16_t bold;
        int32_t height;
        int32_t weight;
    };
    for (const Case& c : {Case{8, kTrue, -11, 700}, Case{8, kFalse, -11, 410}, Case{9, kFalse, -12, 410},
                          Case{12, kTrue, -16, 700}}) {
        SCOPED_TRACE(c.size);
        // After the bold flag the call passes kTrue then kFalse, and the font comes back italic
        // and not underlined.
        gdi::HFONT font = CreateScaledFont(dc, "Arial", c.size, c.bold, kTrue, kFalse);
        const gdi::LogFont* f = gdi::FontOf(font);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Height, c.height);
        EXPECT_EQ(f->Weight, c.weight);
        EXPECT_TRUE(f->Italic);
        EXPECT_FALSE(f->Underline);
        EXPECT_EQ(f->FaceName, "Arial");
        EXPECT_TRUE(gdi::DeleteObject(font));
        // Once deleted, the handle no longer resolves to a font.
        EXPECT_EQ(gdi::FontOf(font), nullptr);
    }
    // MulDiv rounds halves away from zero.
    EXPECT_EQ(gdi::MulDiv(3, 1, 2), 2);
    // -1.5 rounds away from zero to -2; a zero divisor gives -1 rather than a quotient.
    EXPECT_EQ(gdi::MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(gdi::MulDiv(1, 1, 0), -1);
    // The original bitmap goes back into the DC before the bitmap and the DC are deleted.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

}  // namespace
}  // namespace wiremill
