// Reading the netlist block of a schematic file: the header checks, the tables, damaged files, and the
// boxes about the errors and warnings the netlist carries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "layout_document/board_settings.h"
#include "layout_document/linked_netlist.h"
#include "netlist_export/netlist_reading.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/schematic_netlist_writer.h"
#include "tests/support/temp_folder.h"

namespace {

bool TablesEmpty() {
    return LinkedPartCount() == 0 && LinkedNetCount() == 0 && LinkedConnectionCount() == 0;
}
// The file offset where the block begins (from the header's 1-based position).
int32_t BlockOffset(const std::string& bytes) {
    // Reads the 32-bit little-endian value at bytes 28–31 and subtracts 1. Bytes 65 00 00 00 give
    // 101, so the block starts at offset 100.
    int32_t position = 0;
    for (int i = 0; i < 4; ++i) position |= (static_cast<uint8_t>(bytes[28 + i]) << (8 * i));
    return position - 1;
}

class SchematicNetlistTest : public ::testing::Test {
   protected:
    void SetUp() override { InitNetList(); }
    // Clears both counts before each read and reads with link type 1, the schematic block.
    int16_t Read(const std::string& path) {
        errors_ = 0;
        warnings_ = 0;
        return ReadNetListFromFile(path, 1, &errors_, &warnings_);
    }
    TempFolder folder_;
    int32_t errors_ = 0;
    int32_t warnings_ = 0;
};

// The empty block is 27 bytes. The placeholder part shows that a read replaces the tables rather
// than adding to them.
TEST_F(SchematicNetlistTest, EmptyBlockIs27BytesAndAValidEmptyNetlist) {
    const std::string path = folder_.File("empty.sch");
    ASSERT_EQ(WriteSchematicFileWithNetlist(path, SchematicNetlistFixture{}), 0);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()) - BlockOffset(bytes), 27);
    AddLinkedPart({});  // a read replaces whatever was there
    EXPECT_EQ(Read(path), 0);
    EXPECT_TRUE(TablesEmpty());
}

// Beside the tables, the read returns the error and warning counts stored in the block. The two
// pins are chained 1 → 2 under the one net.
TEST_F(SchematicNetlistTest, OneComponentBlockIs76BytesAndFillsTheTables) {
    const std::string path = folder_.File("u1.sch");
    SchematicNetlistFixture fixture = OneComponentNetlist();
    fixture.errors = 2;
    fixture.warnings = 3;
    ASSERT_EQ(WriteSchematicFileWithNetlist(path, fixture), 0);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()) - BlockOffset(bytes), 76);

    ASSERT_EQ(Read(path), 0);
    EXPECT_EQ(errors_, 2);
    EXPECT_EQ(warnings_, 3);
    ASSERT_EQ(LinkedPartCount(), 1);
    EXPECT_EQ(LinkedPartAt(1).PartID, "U1");
    EXPECT_EQ(LinkedPartAt(1).Value, "74LS00");
    EXPECT_EQ(LinkedPartAt(1).MatchedEntry, 0);
    ASSERT_EQ(LinkedNetCount(), 1);
    EXPECT_EQ(LinkedNetAt(1).Name, "_U1_1");
    EXPECT_EQ(LinkedNetAt(1).FirstConnection, 1);
    EXPECT_EQ(LinkedNetAt(1).LastConnection, 2);
    ASSERT_EQ(LinkedConnectionCount(), 2);
    EXPECT_EQ(LinkedConnectionAt(1).PinName, "A");
    EXPECT_EQ(LinkedConnectionAt(1).NextConnection, 2);
    EXPECT_EQ(LinkedConnectionAt(2).PinNumber, 2);
    EXPECT_EQ(LinkedConnectionAt(2).PinName, "B");
}

// Only the format field changes. Formats 1 and 0 are refused in the damaged-file test, while 2 and
// everything above 3 that is tried here are read.
TEST_F(SchematicNetlistTest, FormatsTwoAndAboveThreeAreRead) {
    for (int16_t format : {2, 4, 300}) {
        SCOPED_TRACE(format);
        SchematicNetlistFixture fixture = OneComponentNetlist();
        fixture.format = format;
        const std::string path = folder_.File("f.sch");
        ASSERT_EQ(WriteSchematicFileWithNetlist(path, fixture), 0);
        EXPECT_EQ(Read(path), 0);
        EXPECT_EQ(LinkedConnectionCount(), 2);
    }
}

TEST_F(SchematicNetlistTest, DamagedFilesAreRefusedWithTheTablesEmpty) {
    const std::string good = folder_.File("good.sch");
    ASSERT_EQ(WriteSchematicFileWithNetlist(good, OneComponentNetlist()), 0);
    const std::string bytes = ReadFileBytes(good);
    const int32_t block = BlockOffset(bytes);
    // Returns a copy of the good file with a 32-bit little-endian value written at the offset.
    const auto withInt32At = [&](int offset, int32_t value) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    const auto looping = [] {
        SchematicNetlistFixture f = OneComponentNetlist();
        // Pin 2 chains back to pin 1, so following the chain never ends.
        f.pins[1].next = 1;  // 1 -> 2 -> 1 -> ...
        return f;
    };
    const auto outOfRange = [] {
        SchematicNetlistFixture f = OneComponentNetlist();
        f.pins[0].next = 9;
        return f;
    };
    const auto wrongPart = [] {
        SchematicNetlistFixture f = OneComponentNetlist();
        f.pins[1].part = 5;
        return f;
    };
    struct Case {
        std::string name;
        std::string bytes;
        int16_t expected;
    };
    // The format is the 16-bit field at bytes 10–11. A header or block cut short gives 100, while
    // bad values and the cuts below give 111.
    std::vector<Case> cases = {
        {"wrong magic", withInt32At(0, 20010617), 111},
        {"format 1", bytes.substr(0, 10) + std::string("\x01\x00", 2) + bytes.substr(12), 111},
        {"format 0", bytes.substr(0, 10) + std::string("\x00\x00", 2) + bytes.substr(12), 111},
        {"header cut short", bytes.substr(0, 20), 100},
        {"position 0", withInt32At(28, 0), 111},
        {"position negative", withInt32At(28, -5), 111},
        {"position past the end", withInt32At(28, static_cast<int32_t>(bytes.size()) + 10), 100},
        {"block counts cut", bytes.substr(0, block + 10), 100},
    };
    // Every cut inside the three tables.
    for (size_t cut = block + 22; cut < bytes.size(); ++cut)
        cases.push_back({"cut at " + std::to_string(cut), bytes.substr(0, cut), 111});
    // Three files that are complete but whose links or part indexes do not hold.
    for (const auto& [name, fixture] : {std::pair{"looping chain", looping()}, std::pair{"link out of range", outOfRange()},
                                        std::pair{"part out of range", wrongPart()}}) {
        const std::string path = folder_.File("bad.sch");
        ASSERT_EQ(WriteSchematicFileWithNetlist(path, fixture), 0);
        cases.push_back({name, ReadFileBytes(path), 111});
    }
    const std::string path = folder_.File("damaged.sch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        // A placeholder part is added before each read, so a refusal must empty the tables.
        AddLinkedPart({});
        EXPECT_EQ(Read(path), c.expected);
        EXPECT_TRUE(TablesEmpty());
    }
}

// A missing file gives 103 and leaves the tables as they were. A folder or a named pipe gives 101;
// if opening the pipe blocked, this test would hang.
TEST_F(SchematicNetlistTest, MissingFilesFoldersAndPipes) {
    AddLinkedPart({});
    EXPECT_EQ(Read(folder_.File("none.sch")), 103);
    EXPECT_EQ(LinkedPartCount(), 1);  // untouched
    EXPECT_EQ(Read(folder_.Path()), 101);
    const std::string fifo = folder_.File("pipe.sch");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Read(fifo), 101);  // neither blocks nor reads
    EXPECT_EQ(LinkedPartCount(), 1);
}

TEST_F(SchematicNetlistTest, UnknownLinkTypeShowsTheUndefinedErrorBox) {
    MessageBoxRecorder boxes;
    // Link type 6 is read by none of the readers: it returns -1 and shows exactly one box.
    EXPECT_EQ(ReadNetListFromFile(folder_.File("x"), 6, &errors_, &warnings_), -1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Undefined error in ReadNetListFromFile()");
    EXPECT_EQ(boxes.Calls()[0].title, "Tracemill");
}

// Zero counts, and an error count of -1 with no warnings, show no box. Each later call shows one
// box, so with both errors and warnings only the errors box appears. Each box quotes the board's
// LinkPath.
TEST_F(SchematicNetlistTest, ProblemBoxesShowErrorsBeforeWarnings) {
    MessageBoxRecorder boxes;
    Board().LinkPath = "/boards/amp.sch";
    ShowSchematicNetListProblems(0, 0);
    ShowNetListFileProblems(-1, 0);
    EXPECT_TRUE(boxes.Calls().empty());

    ShowSchematicNetListProblems(0, 3);
    ShowSchematicNetListProblems(2, 3);
    ShowNetListFileProblems(2, 3);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "FYI:  There are warnings in the schematic's netlist.\r\n\r\nThis PCB board is linked to the schematic "
              "file \"/boards/amp.sch\".  While not required, it is recommended that these problems be corrected "
              "in the schematic.\r\n\r\nRun the command \"Check schematic for netlist errors\" within the Wiremill "
              "program for more information.");
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(boxes.Calls()[1].text.rfind("FYI:  There are errors in the schematic's netlist.\r\n\r\n", 0), 0u);
    EXPECT_EQ(boxes.Calls()[2].text,
              "FYI:  There are errors in the netlist file.\r\n\r\nThis PCB board is linked to the file "
              "\"/boards/amp.sch\".  The netlist file includes errors that should be corrected in the "
              "schematic.\r\n\r\n");
    // Board() is shared state, so the link path is cleared for the tests that follow.
    Board().LinkPath.clear();
}

}  // namespace
