// The DXF drawing: whole files against committed expected files, the number forms, the coordinates,
// what each option writes, and the arc segment counts.
#include <gtest/gtest.h>

#include "layout_document/file_errors.h"
#include "netlist_export/dxf_export.h"
#include "platform/locale_numbers.h"
#include "tests/support/every_kind_board.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace every_kind_board;

// Fixture for the DXF writer tests. SetUp resets the shared test layout so that no test sees
// another's board. TearDown calls SetNumberLocale with an empty name so that a locale chosen
// inside one test does not remain for the next.
class DxfExportTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    void TearDown() override { platform::SetNumberLocale(""); }
    // Writes the current layout to board.dxf in the test's folder, expects the writer to return 0,
    // and returns the file's bytes. Every call overwrites the same file, so a test that exports
    // twice only keeps the second result. The arguments are the top pads, bottom pads, top text,
    // silkscreen and hole options, then the units.
    std::string Export(int16_t topPads, int16_t bottomPads, int16_t topText, int16_t silkscreen, int16_t holes,
                       int16_t units) {
        const std::string path = folder_.File("board.dxf");
        EXPECT_EQ(WriteLayoutToDxfFile(path, topPads, bottomPads, topText, silkscreen, holes, units), 0);
        return ReadFileBytes(path);
    }
    // Each search starts one byte past the previous match, so overlapping matches are counted too:
    // Count("aaa", "aa") is 2.
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // The part of the file after the ENTITIES line.
    static std::string Entities(const std::string& file) {
        // 10 is the length of "ENTITIES\r\n", so the result starts on the line after that marker.
        return file.substr(file.find("ENTITIES\r\n") + 10);
    }
    // The entities after the first `skip` ones, up to the end section.
    static std::string EntitiesAfter(const std::string& file, int skip) {
        const std::string entities = Entities(file);
        size_t at = 0;
        // Each entity begins with a " 0 \r\n" group. Pass i finds the marker after the previous
        // one, so after passes 0 to skip, `at` is the start of the entity that follows the first
        // `skip`. With skip 4, the four outline lines are dropped.
        for (int i = 0; i <= skip; ++i) at = entities.find(" 0 \r\n", i == 0 ? 0 : at + 1);
        // The text stops before the last " 0 \r\nENDSEC", so the section end is never part of the
        // result.
        return entities.substr(at, entities.rfind(" 0 \r\nENDSEC") - at);
    }
    TempFolder folder_;
};

// The every-kind board with a top copper text and a pad whose drill is no standard one.
void BuildExportBoard() {
    BuildEveryKindBoard();
    Text(2100, 2300, "Top", Layer::TopCopper, 1, 1);
    Pad(3500, 2300, PadShape::Round, Layer::AllCopper, 90, 90, 333);
}

// Both locales are compared against the same expected file, so the numbers the writer produces
// must not follow the number locale. The bytes are compared with == so that a failure prints only
// the path of the written file rather than two whole files.
TEST_F(DxfExportTest, EveryKindMatchesTheExpectedFilesInInchesAndMillimetres) {
    BuildExportBoard();
    struct Case {
        const char* file;
        int16_t units;
        const char* locale;
    };
    for (const Case& c : {Case{"every_kind_inches.dxf", DxfUnits::Inches, ""}, Case{"every_kind_mm.dxf", DxfUnits::Millimetres, ""},
                          Case{"every_kind_inches.dxf", DxfUnits::Inches, "de_DE"},
                          Case{"every_kind_mm.dxf", DxfUnits::Millimetres, "de_DE"}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.locale);
        // Set before each export; TearDown puts it back after the last case.
        platform::SetNumberLocale(c.locale);
        const std::string written = Export(kTrue, kTrue, kTrue, kTrue, kTrue, c.units);
        const std::string expected = ReadFileBytes(std::string(TEST_DATA_DIR) + "/netlist_export/" + c.file);
        // Stops the case if the expected file could not be read, instead of reporting a content
        // mismatch.
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(written == expected) << "written to " << folder_.File("board.dxf");
    }
}

// A 3800 by 2500 mil outline with every option off: the file must hold the header, the four
// outline edges as LINE entities, no circles, and the closing section.
TEST_F(DxfExportTest, OutlineOnlyGivesTheHeaderOneLinePerMarkerAndTheEnd) {
    PlaceOutline({{0, 0}, {3800, 0}, {3800, 2500}, {0, 2500}});
    const std::string file = Export(kFalse, kFalse, kFalse, kFalse, kFalse, DxfUnits::Inches);
    // rfind with start 0 can only match at offset 0, so this checks that the file begins with the
    // header.
    EXPECT_EQ(file.rfind(" 0 \r\nSECTION\r\n 2 \r\nHEADER\r\n 9 \r\n$ACADVER\r\n 1 \r\nAC1004\r\n", 0), 0u);
    EXPECT_EQ(Count(Entities(file), "LINE\r\n"), 4);
    EXPECT_EQ(Count(file, "CIRCLE"), 0);
    EXPECT_TRUE(file.ends_with(" 0 \r\nENDSEC\r\n 0 \r\nEOF\r\n"));
    // The bottom edge lies at y 0; y 2500 mils less is 2.5 inches up.
    EXPECT_NE(file.find(" 10 \r\n0.0\r\n 20 \r\n0.0\r\n 11 \r\n0.0\r\n 21 \r\n2.5\r\n"), std::string::npos);
    // The fixed header values are checked as written in the inch file.
    for (const char* header : {"$LTSCALE\r\n 40 \r\n1.0\r\n", "$TEXTSIZE\r\n 40 \r\n0.2\r\n",
                               "$TRACEWID\r\n 40 \r\n0.05\r\n", "$SKETCHINC\r\n 40 \r\n0.1\r\n"})
        EXPECT_NE(file.find(header), std::string::npos) << header;
}

// A round pad and a via, both drilled 350. The counts show that both copper sides together still
// give the round pad a single circle, that the hole option adds one more, and that the via adds no
// circle in any case.
TEST_F(DxfExportTest, PadsAndHolesByOption) {
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    Pad(500, 1000, PadShape::Round, Layer::AllCopper, 80, 80, 350);
    Pad(900, 1000, PadShape::Via, Layer::AllCopper, 56, 56, 350);
    struct Case {
        const char* name;
        int16_t top, bottom, holes;
        int circles;
    };
    for (const Case& c : {Case{"both sides once", kTrue, kTrue, kFalse, 1}, Case{"with its hole", kTrue, kTrue, kTrue, 2},
                          Case{"hole only", kFalse, kFalse, kTrue, 1}, Case{"nothing", kFalse, kFalse, kFalse, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Count(Export(c.top, c.bottom, kFalse, kFalse, c.holes, DxfUnits::Inches), "CIRCLE"), c.circles);
    }
    // Pad radius 40 mils, a 35-mil drill whose finished hole is 28 mils: radius 14.
    const std::string file = Export(kTrue, kFalse, kFalse, kFalse, kTrue, DxfUnits::Millimetres);
    // 40 mils × 0.0254 = 1.016 mm.
    EXPECT_NE(file.find(" 40 \r\n1.016\r\n"), std::string::npos);
    // 14 mils × 0.0254 = 0.3556 mm, written with three decimals as 0.356.
    EXPECT_NE(file.find(" 40 \r\n0.356\r\n"), std::string::npos);
}

// A hole circle is the finished hole, half of it to the nearest mil; a drill that is not a standard
// drill has no finished hole and gives radius 0.
TEST_F(DxfExportTest, HoleCirclesAreTheFinishedHoles) {
    struct Case {
        int32_t drill;
        const char* radius;
    };
    for (const Case& c : {Case{350, "0.014"}, Case{420, "0.018"}, Case{300, "0.0"}}) {
        SCOPED_TRACE(c.drill);
        // The layout is cleared on each pass, so each export holds one pad and exactly one circle.
        ClearLayout();
        PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
        Pad(500, 1000, PadShape::Round, Layer::AllCopper, 80, 80, c.drill);
        const std::string file = Export(kFalse, kFalse, kFalse, kFalse, kTrue, DxfUnits::Inches);
        ASSERT_EQ(Count(file, "CIRCLE"), 1);
        // The expected radius must appear as a whole line after a 40 group code, so a longer
        // number that starts with the same digits does not match.
        EXPECT_NE(file.find(std::string(" 40 \r\n") + c.radius + "\r\n"), std::string::npos) << file;
    }
}

// The units argument is 0 or 1. The cases show that 0 gives inches (1000 mils is "1.0") and 1
// gives millimetres (1000 mils is "25.4"). Trailing zeros are dropped but one decimal is kept, as
// in "0.0" and "1.0". 3 mils is 0.0762 mm, written "0.076", and -50 mils is "-1.27". A positive
// integer gets a leading space and a negative one does not; both end in a space.
TEST_F(DxfExportTest, NumberForms) {
    struct Case {
        int32_t mils;
        int16_t units;
        const char* text;
    };
    for (const Case& c : {Case{0, 0, "0.0"}, Case{1000, 0, "1.0"}, Case{1, 0, "0.001"}, Case{-1234, 0, "-1.234"},
                          Case{1000, 1, "25.4"}, Case{1, 1, "0.025"}, Case{3, 1, "0.076"}, Case{-50, 1, "-1.27"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDxfLength(c.mils, c.units), c.text);
    }
    EXPECT_EQ(FormatDxfReal(0), "0.0");
    EXPECT_EQ(FormatDxfReal(0.05), "0.05");
    EXPECT_EQ(FormatDxfInteger(62), " 62 ");
    EXPECT_EQ(FormatDxfInteger(-7), "-7 ");
}

// For each of orientations 1 to 4 and each arc type, GetDxfArcEnds gives the ends of a radius-100
// arc about (1000, 1000). The segment count must be exact for orientation 1. For the other
// orientations it may be at most one lower.
TEST_F(DxfExportTest, ArcSegmentCounts) {
    struct Case {
        int16_t type;
        int32_t segments;
    };
    for (int16_t orientation = 1; orientation <= 4; ++orientation) {
        for (const Case& c : {Case{ArcType::Arc180, 17}, Case{ArcType::Arc90, 8}, Case{ArcType::Corner, 9},
                              Case{ArcType::Arc210, 19}, Case{ArcType::Arc300, 27}}) {
            SCOPED_TRACE(::testing::Message() << "type " << c.type << " orientation " << orientation);
            Point start;
            Point end;
            GetDxfArcEnds(c.type, orientation, {1000, 1000}, 100, &start, &end);
            if (orientation == 1) {
                EXPECT_EQ(DxfArcSegmentCount({1000, 1000}, start, end), c.segments);
            }
            EXPECT_GE(DxfArcSegmentCount({1000, 1000}, start, end), c.segments - 1);
        }
    }
}

// "A B" is exported, then "A" alone, then "B" alone at x 720, which is one 12-unit cell of 10 mils
// (120 mils) to the right. The entities of "A B" must equal those of "A" followed by those of "B",
// so the blank takes up a cell and writes nothing. EntitiesAfter(…, 4) drops the four outline
// lines each time.
TEST_F(DxfExportTest, StrokeTextKeepsTheCellOfABlank) {
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    Text(600, 600, "A B", Layer::Silkscreen, 1, 1);
    const std::string both = EntitiesAfter(Export(kFalse, kFalse, kFalse, kTrue, kFalse, DxfUnits::Inches), 4);
    // Reset between exports so each file holds only one text.
    ResetTestLayout();
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    Text(600, 600, "A", Layer::Silkscreen, 1, 1);
    const std::string a = EntitiesAfter(Export(kFalse, kFalse, kFalse, kTrue, kFalse, DxfUnits::Inches), 4);
    ResetTestLayout();
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    Text(720, 600, "B", Layer::Silkscreen, 1, 1);  // 12 font units of 10 mils to the right
    const std::string b = EntitiesAfter(Export(kFalse, kFalse, kFalse, kTrue, kFalse, DxfUnits::Inches), 4);
    // Makes sure "A" really wrote strokes, so that the equality below is not met by empty strings.
    EXPECT_GT(Count(a, "LINE"), 2);
    EXPECT_EQ(both, a + b);
}

// Top text and silkscreen are on, yet only the four outline lines may appear. The cases are a
// component whose label is not shown, a component group with LabelShown set and a height but no
// label text set, and a text on the bottom copper.
TEST_F(DxfExportTest, HiddenOrEmptyLabelsAndBottomTextAreNotWritten) {
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    const int32_t pad = Pad(500, 500, PadShape::Round, Layer::AllCopper, 80, 80, 350);
    PlaceComponent({pad}, "U7");  // label not shown
    GroupRecord empty;
    empty.Kind = GroupKind::Component;
    empty.LabelShown = kTrue;
    empty.LabelHeight = 60;
    PlaceGroup(empty, {Pad(900, 500, PadShape::Round, Layer::AllCopper, 80, 80, 350)});
    Text(600, 1200, "X", Layer::BottomCopper, 1, 1);
    EXPECT_EQ(Count(Entities(Export(kFalse, kFalse, kTrue, kTrue, kFalse, DxfUnits::Inches)), "LINE"), 4);
}

// The path lies under a folder that does not exist, so the file cannot be opened whatever the
// options.
TEST_F(DxfExportTest, UnwritablePathGives101) {
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    EXPECT_EQ(WriteLayoutToDxfFile(folder_.File("no/such/folder.dxf"), 0, 0, 0, 0, 0, 0), FileError::CannotOpen);
}

}  // namespace
