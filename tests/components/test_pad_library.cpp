// The pad library: the built-in pads, slot reuse, lookup, validity, descriptions, the pad list rows
// and the custom pads file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "components/pad_library.h"
#include "components_fixture.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_types.h"

namespace {

using PadLibraryTest = ComponentsTest;

// Builds a Custom-slot entry for adding to the library; the favourite flag defaults to kFalse.
PadLibraryEntry Custom(int16_t shape, int32_t size1, int32_t size2, int32_t drill, int16_t layer,
                       int16_t favourite = kFalse) {
    PadLibraryEntry e;
    e.SlotType = PadSlot::Custom;
    e.Favourite = favourite;
    e.Shape = shape;
    e.Size1 = size1;
    e.Size2 = size2;
    e.Drill = drill;
    e.Layer = layer;
    return e;
}

// Counts the slots in use, numbered from 1 up to the capacity, that are not Free.
int32_t CountInUse() {
    int32_t n = 0;
    for (int32_t i = 1; i <= PadLibraryCapacity(); ++i) n += PadLibraryEntryAt(i).SlotType != PadSlot::Free;
    return n;
}

TEST_F(PadLibraryTest, BuiltInPadsFillSlotsOneTo107InTheirOrder) {
    struct Row {
        int32_t slot;
        int16_t shape;
        int32_t size1, size2, drill;
        int16_t layer;
    };
    // Through-hole pads use layer 100, and SMT pads use layer 10 or 20. The SMT rows have drill 0.
    for (const Row& r : std::vector<Row>{{1, PadShape::Via, 26, 26, 135, 100},
                                         {7, PadShape::Via, 115, 115, 595, 100},
                                         {8, PadShape::Round, 41, 41, 260, 100},
                                         {9, PadShape::Square, 41, 41, 260, 100},
                                         {16, PadShape::Round, 56, 56, 350, 100},
                                         {69, PadShape::Square, 450, 450, 2570, 100},
                                         {70, PadShape::SmtRect, 10, 70, 0, 10},
                                         {71, PadShape::SmtRect, 10, 70, 0, 20},
                                         {99, PadShape::SmtRect, 420, 420, 0, 20},
                                         {100, PadShape::SmtRound, 12, 12, 0, 10},
                                         {107, PadShape::SmtRound, 20, 20, 0, 20}}) {
        SCOPED_TRACE(r.slot);
        const PadLibraryEntry& e = PadLibraryEntryAt(r.slot);
        EXPECT_EQ(e.SlotType, PadSlot::BuiltIn);
        EXPECT_EQ(e.Favourite, kFalse);
        EXPECT_EQ(e.Shape, r.shape);
        EXPECT_EQ(e.Size1, r.size1);
        EXPECT_EQ(e.Size2, r.size2);
        EXPECT_EQ(e.Drill, r.drill);
        EXPECT_EQ(e.Layer, r.layer);
    }
    // Exactly 107 built-in pads are in use, slot 108 is the first free one, and the library holds
    // 200 slots.
    EXPECT_EQ(CountInUse(), 107);
    EXPECT_EQ(PadLibraryEntryAt(108).SlotType, PadSlot::Free);
    EXPECT_EQ(PadLibraryCapacity(), 200);
}

TEST_F(PadLibraryTest, FreedSlotIsTakenByTheNextPadAndTemporaryPadsGo) {
    // Each add takes the lowest free slot: 108, then 109.
    const int32_t a = AddPadToLibrary(Custom(PadShape::Round, 60, 60, 350, 100));
    const int32_t b = AddPadToLibrary(Custom(PadShape::Round, 70, 70, 350, 100));
    EXPECT_EQ(a, 108);
    EXPECT_EQ(b, 109);
    FreePadLibrarySlot(a);
    // After 108 is freed, the next pad reuses 108 while 109 stays, so slots need not be filled in
    // the order pads were added.
    EXPECT_EQ(AddPadToLibrary(Custom(PadShape::Round, 80, 80, 350, 100)), 108);
    PadLibraryEntry temp = Custom(PadShape::Round, 90, 90, 350, 100);
    temp.SlotType = PadSlot::Temporary;
    EXPECT_EQ(AddPadToLibrary(temp), 110);
    // Only Temporary slots are freed; the custom pad in 109 survives.
    RemoveTemporaryPads();
    EXPECT_EQ(PadLibraryEntryAt(110).SlotType, PadSlot::Free);
    EXPECT_EQ(PadLibraryEntryAt(109).SlotType, PadSlot::Custom);
}

TEST_F(PadLibraryTest, LookupIgnoresSize2AndLayerOfThroughHolePadsOnly) {
    // For a round through-hole pad only shape, size1 and drill are compared, so size2 999 and
    // layer 10 still find slot 16.
    EXPECT_EQ(LookupPadLibraryIdx(PadShape::Round, 56, 999, 350, 10), 16);
    EXPECT_EQ(LookupPadLibraryIdx(PadShape::SmtRect, 10, 70, 0, 20), 71);
    // SMT lookups compare the layer, so layer 2 finds nothing; 0 means not found, and no message
    // box is shown for it.
    EXPECT_EQ(LookupPadLibraryIdx(PadShape::SmtRect, 10, 70, 0, 2), 0);
    EXPECT_EQ(LookupPadLibraryIdx(PadShape::Round, 60, 60, 350, 100), 0);
    EXPECT_TRUE(boxes_->Calls().empty());
    // A shape outside 1 to 5 is not just a miss: it also shows an error box.
    EXPECT_EQ(LookupPadLibraryIdx(6, 60, 60, 350, 100), 0);
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].text, "Undefined error in LookupPadLibraryIdx()");
}

TEST_F(PadLibraryTest, ValidityRules) {
    struct Case {
        const char* name;
        int32_t size1, size2;
        int16_t shape;
        int32_t drill;
        int16_t layer;
        int16_t expected;
    };
    // The table's rules: through-hole pads need equal sizes, a standard drill and layer 100, and a
    // ring wider than 10 mils (70 on drill 595 passes, 69 fails). A size of 751 is too large. SMT
    // pads need width no greater than height, at least 8 mils, no drill and a single surface
    // layer. BGA pads must be round. Shapes 0 and 6 are rejected.
    for (const Case& c : std::vector<Case>{
             {"round pad", 60, 60, 2, 350, 100, kTrue},
             {"ring exactly 10 mils over the drill", 69, 69, 2, 595, 100, kFalse},
             {"ring 10.5 mils over the drill", 70, 70, 2, 595, 100, kTrue},
             {"size1 differs from size2", 60, 61, 2, 350, 100, kFalse},
             {"drill not standard", 60, 60, 2, 351, 100, kFalse},
             {"through-hole on top copper", 60, 60, 3, 350, 10, kFalse},
             {"too large", 751, 751, 1, 350, 100, kFalse},
             {"SMT", 10, 70, 4, 0, 10, kTrue},
             {"SMT wider than high", 70, 10, 4, 0, 10, kFalse},
             {"SMT under 8 mils", 7, 70, 4, 0, 20, kFalse},
             {"SMT with a drill", 10, 70, 4, 350, 10, kFalse},
             {"SMT on all layers", 10, 70, 4, 0, 100, kFalse},
             {"BGA", 20, 20, 5, 0, 20, kTrue},
             {"BGA oval", 20, 22, 5, 0, 20, kFalse},
             {"shape 0", 20, 20, 0, 0, 20, kFalse},
             {"shape 6", 20, 20, 6, 0, 20, kFalse}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPadDefinitionValid(c.size1, c.size2, c.shape, c.drill, c.layer), c.expected);
    }
}

TEST_F(PadLibraryTest, DescriptionsInMillimetresAndInches) {
    // The second argument selects millimetres (1) or inches (0), and the third says whether the
    // hole tolerance is appended. Slot 18's 62 mils shows as 1.57mm.
    EXPECT_EQ(GetPadDescription(18, 1, kTrue), " 1.57mm round pad with 0.74mm hole   (hole tolerance +/-0.10)");
    EXPECT_EQ(GetPadDescription(18, 0, kTrue), " 0.062\" round pad with 0.029\" hole   (hole tolerance +/-0.004)");
    EXPECT_EQ(GetPadDescription(18, 0, kFalse), " 0.062\" round pad with 0.029\" hole");
    EXPECT_EQ(GetPadDescription(1, 0, kTrue), " 0.026\" round via with 0.008\" hole   (hole tolerance - may be filled)");
    EXPECT_EQ(GetPadDescription(3, 1, kTrue), " 0.94mm round via with 0.51mm hole   (hole tolerance +0.08 / -0.13)");
    EXPECT_EQ(GetPadDescription(71, 0, kTrue), " 0.010\" x 0.070\" SMT  (bottom surface)");
    EXPECT_EQ(GetPadDescription(100, 0, kTrue), " 0.012\" BGA  (top surface)");
    // A free slot has an empty description.
    EXPECT_EQ(GetPadDescription(108, 0, kTrue), "");
    // A drill not in the table still gets the "+/-0.10" tolerance, but its finished hole size is
    // 0.
    EXPECT_EQ(GetHoleToleranceText(9999, 1), "+/-0.10");
    EXPECT_EQ(GetFinishedHoleSize(351), 0);
}

TEST_F(PadLibraryTest, ListRowsWithHeadingsFavouritesAndSmallDrills) {
    SetPadFavourite(16, kTrue);
    int32_t current = -2;
    // The list has a favourites heading, pad 16, an "All Pads:" heading, then the other built-ins.
    // Heading rows carry ItemData 0.
    std::vector<PadListRow> rows = BuildPadNameRows(0, kTrue, kTrue, kTrue, kTrue, kFalse, kFalse, 16, kTrue, &current);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].Text, "Favorite Pads:");
    EXPECT_EQ(rows[0].ItemData, 0);
    EXPECT_EQ(rows[1].ItemData, 16);
    EXPECT_EQ(rows[1].Text, "  " + GetPadDescription(16, 0, kTrue));
    EXPECT_EQ(rows[2].Text, "All Pads:");
    // The selection 16 appears twice, and the current row is its first occurrence, in the
    // favourites block.
    EXPECT_EQ(current, 1) << "the favourites block comes first";
    // 3 + 106: two headings and one favourite row, plus 106 of the 107 built-ins, because slot 1
    // is left out here.
    EXPECT_EQ(rows.size(), 3u + 106u) << "the 26-mil via on the small drill is left out";
    int32_t favouriteRows = 0;
    for (const PadListRow& r : rows) favouriteRows += r.ItemData == 16;
    EXPECT_EQ(favouriteRows, 2);
    EXPECT_EQ(rows[3].ItemData, 2) << "sorted by shape, then drill: the 31-mil via first";

    // This call returns 7 rows led by slot 1. Selection 999 matches no row, so current becomes -1;
    // with the last argument kTrue the same call sets it to 0.
    rows = BuildPadNameRows(0, kFalse, kFalse, kTrue, kTrue, kTrue, kTrue, 999, kFalse, &current);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].ItemData, 1) << "with small drills the 26-mil via leads the vias";
    EXPECT_EQ(current, -1);
    BuildPadNameRows(0, kFalse, kFalse, kTrue, kTrue, kTrue, kTrue, 999, kTrue, &current);
    EXPECT_EQ(current, 0);
}

class CustomPadsFileTest : public ComponentsTest {
   protected:
    // Unlike the new-pad fixture, this returns the path of the pads file rather than its contents.
    std::string PadsFile() const { return CustomFolder() + "PCBPads_Custom.cfg"; }
};

TEST_F(CustomPadsFileTest, WrittenReadAndWrittenAgainToTheSameBytes) {
    AddPadToLibrary(Custom(PadShape::SmtRect, 30, 90, 0, 20, kTrue));
    AddPadToLibrary(Custom(PadShape::Square, 100, 100, 420, 100));
    SetPadFavourite(18, kTrue);
    // WriteCustomPadsFile returns 0 when the file is written.
    ASSERT_EQ(WriteCustomPadsFile(), 0);
    const std::string first = ReadFile(PadsFile());
    // The file holds a header line and version 1. Custom pads come in slot order, with favourite
    // flag -1 for kTrue and 0 otherwise. Favourite built-ins such as slot 18 (62 mils round, drill
    // 350) follow as type 1 lines.
    EXPECT_EQ(first,
              "Tracemill XQW3307\r\n 1 \r\n 2 -1  4  30  90  0  20 \r\n 2  0  3  100  100  420  100 \r\n"
              " 1 -1  2  62  62  350  100 \r\n");
    // Rebuilding the library and reading the file back must restore slot 108 and both favourites,
    // and writing again must give the same bytes.
    BuildPadLibrary();
    ASSERT_EQ(ReadCustomPadsFile(), 0);
    EXPECT_EQ(PadLibraryEntryAt(108).Size2, 90);
    EXPECT_EQ(PadLibraryEntryAt(108).Favourite, kTrue);
    EXPECT_EQ(PadLibraryEntryAt(18).Favourite, kTrue);
    ASSERT_EQ(WriteCustomPadsFile(), 0);
    EXPECT_EQ(ReadFile(PadsFile()), first);
}

TEST_F(CustomPadsFileTest, BadLinesAreSkippedAndLaterOnesLoad) {
    // Each bad line is skipped on its own, and reading carries on with the next one.
    WriteFile(PadsFile(),
              "Tracemill XQW3307\r\n 1 \r\n"
              " 2  0  2  60  60  350\r\n"                  // six numbers
              " 2  0  4  70  10  0  10\r\n"                // wider than high
              " 2  0  2  60  60  351  100\r\n"             // drill not standard
              " 3  0  2  60  60  350  100\r\n"             // temporary
              " 2  1  2  60  60  350  100\r\n"             // favourite 1
              " 2  0  2  60  60  x  100\r\n"               // not a number
              " 2  0  2  4294967356  60  350  100\r\n"     // too large for its field
              " 2  0  2  70000  70000  350  100\r\n"       // fails the size rule
              " 1 -1  2  60  60  350  100\r\n"             // favourite of a pad the library lacks
              " 2  0  2  75  75  350  100  extra words\r\n"  // extra words are ignored
              " 2 -1  5  30  30  0  10\r\n");
    ASSERT_EQ(ReadCustomPadsFile(), 0);
    // Only the 75-mil round pad and the BGA line are loaded: 107 + 2 = 109. The favourite flag 1
    // is refused, since the file uses 0 and -1.
    EXPECT_EQ(CountInUse(), 109);
    EXPECT_EQ(PadLibraryEntryAt(108).Size1, 75);
    EXPECT_EQ(PadLibraryEntryAt(109).Shape, PadShape::SmtRound);
    EXPECT_EQ(PadLibraryEntryAt(109).Favourite, kTrue);
}

TEST_F(CustomPadsFileTest, HeaderAndVersionDecideWhetherAnythingIsRead) {
    const std::string pad = " 2  0  2  75  75  350  100\r\n";
    struct Case {
        const char* name;
        std::string text;
        int32_t expected;
    };
    // The header must match in case, but surrounding spaces and LF line ends are accepted.
    // Versions 0 and 1 are read, while version 2 or a non-numeric version loads nothing. An empty
    // file also loads nothing. In every one of these cases the read still returns 0.
    for (const Case& c : std::vector<Case>{{"header", "Tracemill XQW3307\r\n 1 \r\n" + pad, 108},
                                           {"version 0", "  Tracemill XQW3307  \n0\n" + pad, 108},
                                           {"header in other case", "tracemill xqw3307\r\n 1 \r\n" + pad, 107},
                                           {"version 2", "Tracemill XQW3307\r\n 2 \r\n" + pad, 107},
                                           {"version not a number", "Tracemill XQW3307\r\nv1\r\n" + pad, 107},
                                           {"empty", "", 107}}) {
        SCOPED_TRACE(c.name);
        // Rebuilding the library first resets it to the 107 built-ins, so the counts do not carry
        // over from the previous case.
        BuildPadLibrary();
        WriteFile(PadsFile(), c.text);
        EXPECT_EQ(ReadCustomPadsFile(), 0);
        EXPECT_EQ(CountInUse(), c.expected);
    }
    std::remove(PadsFile().c_str());
    // A missing file returns -1.
    EXPECT_EQ(ReadCustomPadsFile(), -1);
}

TEST_F(CustomPadsFileTest, FolderSwitchAndBackGivesNoDuplicates) {
    const std::string home = CustomFolder();
    WriteFile(PadsFile(), "Tracemill XQW3307\r\n 1 \r\n 2  0  2  75  75  350  100\r\n 1 -1  2  56  56  350  100\r\n");
    ASSERT_EQ(ReadCustomPadsFile(), 0);
    EXPECT_EQ(PadLibraryEntryAt(16).Favourite, kTrue);

    // Switching folders replaces the custom pads and favourites of the old folder instead of
    // adding to them: only the square pad is in slot 108, and 16 is no longer a favourite.
    SetCustomFolder(home + "other/");
    WriteFile(PadsFile(), "Tracemill XQW3307\r\n 1 \r\n 2  0  3  80  80  420  100\r\n");
    ASSERT_EQ(ReadCustomPadsFile(), 0);
    EXPECT_EQ(CountInUse(), 108);
    EXPECT_EQ(PadLibraryEntryAt(108).Shape, PadShape::Square);
    EXPECT_EQ(PadLibraryEntryAt(16).Favourite, kFalse);

    // Going back rereads the first file without duplicating its pad, and the favourite of slot 16
    // returns.
    SetCustomFolder(home);
    ASSERT_EQ(ReadCustomPadsFile(), 0);
    EXPECT_EQ(CountInUse(), 108);
    EXPECT_EQ(PadLibraryEntryAt(108).Size1, 75);
    EXPECT_EQ(PadLibraryEntryAt(16).Favourite, kTrue);

    // A folder with no pads file returns -1 and leaves only the built-in pads.
    SetCustomFolder(home + "empty/");
    EXPECT_EQ(ReadCustomPadsFile(), -1);
    EXPECT_EQ(CountInUse(), 107) << "a folder without a pads file has no custom pads";
}

}  // namespace
