// The new layout (two layers, the default outline, untitled, nothing to undo) and the component-file
// header that seeds the scrambling of a component file's body.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/board_settings.h"
#include "layout_document/component_file_header.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/layout_table.h"
#include "layout_document/net_highlight.h"
#include "layout_document/new_layout.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "platform/random.h"
#include "tests/support/temp_folder.h"

namespace {

// The fixture resets the layout before each test, and after each test it passes -1 to
// SetFixedRandomForTests, the same call that one header test makes with 777 to fix the seed.
class NewLayoutTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetTestLayout(); }
    void TearDown() override { platform::SetFixedRandomForTests(-1); }
};

TEST_F(NewLayoutTest, ReplacesABoardByTheDefaultOutline) {
    // The list is static because the lambda captures nothing, and a static is the only store it
    // can reach. It is cleared first so that a repeated run starts with an empty list.
    static std::vector<std::string> captions;
    captions.clear();
    ProgramRoles roles = Roles();
    roles.SetMainWindowCaption = [](const std::string& p) { captions.push_back(p); };
    SetProgramRoles(roles);

    // Each value set from here on differs from the new layout's default, so every later
    // expectation shows that NewLayout replaced it rather than leaving it as it was.
    AddTestPad(100, 100);
    AddTestText(10, 10, "T");
    BoardSettings& board = Board();
    board.CopperLayers = 4;
    board.UserOrigin = {500, 600};
    board.LinkPath = "/boards/x.net";
    board.LinkType = 1;
    board.ViaDiameter = 80;
    board.PlanesLocked = kTrue;
    NetHighlight().HighlightedNet = 3;
    NetHighlight().SteppedNet = 2;
    Document().FilePath = "/boards/x.pct";

    NewLayout();

    // Four entries and four records in use means only the outline remains; the pad and the text
    // added above are gone.
    EXPECT_EQ(LayoutHighestUsed(), 4);
    EXPECT_EQ(CountRecordsInUse(), 4);
    // The default outline is a 3800 by 2500 rectangle, listed in ring order starting at the
    // origin.
    const Point corners[4] = {{0, 0}, {3800, 0}, {3800, 2500}, {0, 2500}};
    for (int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(LayoutEntryAt(i).Kind, ItemKind::BoardEdge);
        const BoardEdgeRecord& m = BoardEdgeRecordAt(LayoutEntryAt(i).RecordIndex);
        EXPECT_EQ(m.X, corners[i - 1].x);
        EXPECT_EQ(m.Y, corners[i - 1].y);
        EXPECT_EQ(m.Kind, 1);
        // Only the first marker carries the origin flag.
        EXPECT_EQ(m.OriginFlag, i == 1 ? kTrue : kFalse);
        // Next and Previous close the ring. For i = 4, Next is 4 % 4 + 1 = 1. For i = 1, Previous
        // is (1 + 2) % 4 + 1 = 4, and for i = 2 it is 1.
        EXPECT_EQ(m.Next, i % 4 + 1);
        EXPECT_EQ(m.Previous, (i + 2) % 4 + 1);
    }
    EXPECT_EQ(board.CopperLayers, 2);
    EXPECT_EQ(board.UserOrigin.x, 0);
    EXPECT_EQ(board.UserOrigin.y, 0);
    EXPECT_EQ(board.ViaDiameter, 56);
    EXPECT_EQ(board.ViaHole, 350);
    EXPECT_EQ(board.TraceClearance, 12);
    EXPECT_EQ(board.PadClearance, 12);
    EXPECT_EQ(board.LinkPath, "");
    EXPECT_EQ(board.LinkType, 3);
    EXPECT_EQ(board.PlanesLocked, kTrue);  // the commands reset the view flags themselves
    EXPECT_EQ(NetHighlight().HighlightedNet, 0);
    EXPECT_EQ(NetHighlight().SteppedNet, 0);
    EXPECT_EQ(Document().FilePath, "");
    EXPECT_EQ(Document().Modified, kFalse);
    // NextSlot 1 means the undo list is empty.
    EXPECT_EQ(TheUndoList().NextSlot, 1);
    // The caption is set exactly once, to the empty string, for the untitled layout.
    EXPECT_EQ(captions, std::vector<std::string>{""});
}

class ComponentFileHeaderTest : public ::testing::Test {
   protected:
    // Reads the header of the file written so far, with the budget a caller sets.
    int16_t ReadBack(const std::string& path) {
        // BytesLeft is set to the file's length before reading because ReadComponentFileHeader
        // reads against that budget. The case cut at 27 bytes depends on this to report EndOfData.
        BinaryFile file;
        EXPECT_EQ(OpenBinaryFileForReading(path, &file), FileError::Ok);
        FileIO().BytesLeft = GetBinaryFileLength(file);
        const int16_t code = ReadComponentFileHeader(file);
        CloseBinaryFile(&file);
        return code;
    }

    // A header with the given magic, format and seed, each plain, followed by one scrambled int16.
    std::string WriteHeader(int32_t magic, int16_t format, int16_t seed, int32_t cut = -1) {
        const std::string path = folder_.File("c.p");
        BinaryFile file;
        OpenBinaryFileForWriting(path, &file);
        WriteInt32ToFile(file, magic, kFalse);
        for (int i = 0; i < 3; ++i) WriteInt16ToFile(file, 7, kFalse);
        WriteInt16ToFile(file, format, kFalse);
        for (int i = 0; i < 7; ++i) WriteInt16ToFile(file, 0, kFalse);
        WriteInt16ToFile(file, seed, kFalse);
        WriteInt16ToFile(file, 1234, kFalse);
        CloseBinaryFile(&file);
        if (cut >= 0) std::filesystem::resize_file(path, static_cast<uintmax_t>(cut));
        return path;
    }

    TempFolder folder_;
};

TEST_F(ComponentFileHeaderTest, WrittenHeaderSeedsTheBodyItIsReadWith) {
    // Fixing the random value to 777 makes the written seed, and the scramble state it sets,
    // predictable.
    platform::SetFixedRandomForTests(777);
    const std::string path = folder_.File("part.p");
    BinaryFile file;
    ASSERT_EQ(OpenBinaryFileForWriting(path, &file), FileError::Ok);
    ASSERT_EQ(WriteComponentFileHeader(file), FileError::Ok);
    // Writing the header also leaves the scramble state at the seed it wrote, so the body that
    // follows is scrambled with that seed.
    EXPECT_EQ(FileIO().ScrambleState, 777);
    // The body value is written scrambled (kTrue), so reading it back correctly depends on the
    // reader taking the same seed from the header.
    WriteInt16ToFile(file, -4242, kTrue);
    CloseBinaryFile(&file);
    // The file size confirms that the header takes 28 bytes and the single int16 body takes 2.
    EXPECT_EQ(std::filesystem::file_size(path), 28u + 2u);

    // Both the scramble state and the read format are overwritten before reading. The header read
    // must then restore both: ReadFormat becomes 14, and the state decodes -4242 again.
    FileIO().ScrambleState = 1;
    Document().ReadFormat = 0;
    ASSERT_EQ(OpenBinaryFileForReading(path, &file), FileError::Ok);
    FileIO().BytesLeft = GetBinaryFileLength(file);
    ASSERT_EQ(ReadComponentFileHeader(file), FileError::Ok);
    EXPECT_EQ(Document().ReadFormat, 14);
    int16_t value = 0;
    ASSERT_EQ(ReadInt16FromFile(file, &value, kTrue), FileError::Ok);
    EXPECT_EQ(value, -4242);
    CloseBinaryFile(&file);
}

TEST_F(ComponentFileHeaderTest, RefusesWrongMagicNewerFormatAndShortFiles) {
    struct Case {
        const char* name;
        int32_t magic;
        int16_t format;
        int32_t cut;
        int16_t expected;
    };
    // Only a wrong magic, a format above 14, or a file too short for its fields is refused. A cut
    // at 2 falls inside the magic and gives NotValid. A cut at 27 splits the seed's two bytes and
    // gives EndOfData.
    for (const Case& c : {Case{"magic of a layout file", 19970503, 14, -1, FileError::NotValid},
                          Case{"format 15", 20020728, 15, -1, FileError::NewerVersion},
                          Case{"old format has no lower limit", 20020728, 3, -1, FileError::Ok},
                          Case{"cut in the magic", 20020728, 14, 2, FileError::NotValid},
                          Case{"cut before the seed", 20020728, 14, 27, FileError::EndOfData}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBack(WriteHeader(c.magic, c.format, 5, c.cut)), c.expected);
    }
}

TEST_F(ComponentFileHeaderTest, SeedZeroLeavesTheBodyPlain) {
    // The header carries seed 0. The body's 1234 was written plain, yet it reads back unchanged
    // through a scrambled read, so a zero seed leaves the body unscrambled.
    const std::string path = WriteHeader(20020728, 14, 0);
    BinaryFile file;
    OpenBinaryFileForReading(path, &file);
    FileIO().BytesLeft = GetBinaryFileLength(file);
    ASSERT_EQ(ReadComponentFileHeader(file), FileError::Ok);
    int16_t value = 0;
    ASSERT_EQ(ReadInt16FromFile(file, &value, kTrue), FileError::Ok);
    EXPECT_EQ(value, 1234);
    CloseBinaryFile(&file);
}

}  // namespace
