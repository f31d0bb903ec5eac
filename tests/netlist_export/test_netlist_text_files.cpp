// The three netlist text dialects: what each reads into the tables, and each refusal with its exact
// message; the line ends and character sets the files come in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "layout_document/linked_netlist.h"
#include "netlist_export/linked_netlist_checks.h"
#include "netlist_export/netlist_reading.h"
#include "netlist_export/netlist_text_files.h"
#include "netlist_export/netlist_text_scanner.h"
#include "tests/support/file_bytes.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_folder.h"

namespace {

// One netlist file to read: a name for the trace, the file's text, and the exact message expected
// from the refusal.
struct Case {
    std::string name;
    std::string text;
    std::string message;  // "" for a file that reads
};

const std::string kOwnHead =
    "\"Tracemill Netlist\"\n\"Wiremill\"\n1\n3\n2\n\"\"\n\"\"\n\"\"\n\"PART IDS TABLE\"\n";
// Part rows hold a quoted Part ID, value and extra text. The blank line ends the table. The second
// value must read back as "10uF".
const std::string kOwnParts = "\"U1\" \"74LS00\" \"\"\n\"C1\" \"10\xC2\xB5" "F\" \"x\"\n\n";
const std::string kOwnNets = "\"NET NAMES TABLE\"\n\"GND\" 1\n\n";
// Connection rows hold net, part, pin and next connection. Row 1 (net 1, part 1, pin 7) chains to
// row 2, and row 2's next of 0 ends the chain. GND's 1 is the index of its first connection.
const std::string kOwnConnections = "\"NET CONNECTIONS TABLE\"\n1 1 7 2\n1 2 2 0\n";
const std::string kOwn = kOwnHead + kOwnParts + kOwnNets + kOwnConnections;

// Builds the exact text the own-format reader gives, e.g. OwnMessage("Warning count", " number",
// 4).
std::string OwnMessage(const std::string& item, const std::string& suffix, int line) {
    return "Invalid Tracemill netlist file format, incorrect \"" + item + "\"" + suffix + " on line " +
           std::to_string(line);
}
const std::string kNetEntry = "Invalid PADS netlist file format, incorrect entry in the \"NET\" table on line ";
const std::string kPartEntry = "Invalid PADS netlist file format, incorrect entry in the \"PART\" table on line ";
const std::string kNotANumber = "Component pin number is not a number.  See line:  ";
const std::string kChains = "Net connections are not linked together correctly.";
const std::string kMultiwireEntry = "Invalid Multiwire netlist file format, incorrect entry on line ";

// Writes each case to one file and reads it with the given link type; the tests use 2, 3 and 5 for
// the three dialects. A placeholder part is added first, so a refusal must leave all three tables
// empty, not just fail to add. A refusal must return 114 with the exact message.
void CheckCases(const std::vector<Case>& cases, int16_t linkType) {
    TempFolder folder;
    const std::string path = folder.File("netlist.net");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.text);
        int32_t errors = 0;
        int32_t warnings = 0;
        AddLinkedPart({});
        const int16_t code = ReadNetListFromFile(path, linkType, &errors, &warnings);
        if (c.message.empty()) {
            EXPECT_EQ(code, 0) << LastNetListError();
        } else {
            EXPECT_EQ(code, 114);
            EXPECT_EQ(LastNetListError(), c.message);
            EXPECT_EQ(LinkedPartCount() + LinkedNetCount() + LinkedConnectionCount(), 0);
        }
    }
}

class NetlistTextTest : public ::testing::Test {
   protected:
    // Each test starts from empty tables.
    void SetUp() override { InitNetList(); }
};

TEST_F(NetlistTextTest, OwnFormatReadsItsTablesAndCounts) {
    int32_t errors = 0;
    int32_t warnings = 0;
    ASSERT_EQ(ReadOwnNetListText(kOwn, &errors, &warnings), 0) << LastNetListError();
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(errors, 2);
    ASSERT_EQ(LinkedPartCount(), 2);
    EXPECT_EQ(LinkedPartAt(2).Value, "10uF");
    EXPECT_EQ(LinkedPartAt(2).ExtraText, "x");
    ASSERT_EQ(LinkedNetCount(), 1);
    EXPECT_EQ(LinkedNetAt(1).LastConnection, 2);
    EXPECT_EQ(LinkedConnectionAt(1).PinNumber, 7);
    // The second connection row carries no pin name.
    EXPECT_EQ(LinkedConnectionAt(2).PinName, "");
}

TEST_F(NetlistTextTest, OwnFormatCases) {
    const std::string connectionsHead = kOwnHead + kOwnParts + kOwnNets + "\"NET CONNECTIONS TABLE\"\n";
    CheckCases(
        {
            {"complete, blank line after the connections", kOwn + "\n", ""},
            {"CR LF line ends", "\"  tracemill netlist  \"\r\n\"A\"\r\n1\r\n0\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                                "\"part ids table\"\r\n\r\n\"NET NAMES TABLE\"\r\n\r\n\"NET CONNECTIONS TABLE\"\r\n", ""},
            {"CR line ends", "\"TRACEMILL NETLIST\"\r\"A\"\r1\r0\r0\r\"\"\r\"\"\r\"\"\r\"PART IDS TABLE\"\r\r"
                             "\"NET NAMES TABLE\"\r\r\"NET CONNECTIONS TABLE\"\r", ""},
            {"title without quotes", "TRACEMILL NETLIST\n", OwnMessage("Header name", "", 1)},
            {"empty file", "", OwnMessage("Header name", "", 0)},
            {"format 2", "\"TRACEMILL NETLIST\"\n\"A\"\n2\n", OwnMessage("Netlist format number", "", 3)},
            {"nine digits", "\"TRACEMILL NETLIST\"\n\"A\"\n1\n123456789\n", OwnMessage("Warning count", " number", 4)},
            {"missing error count", "\"TRACEMILL NETLIST\"\n\"A\"\n1\n007\n", OwnMessage("Error count", " number", 4)},
            {"reserved not quoted", "\"TRACEMILL NETLIST\"\n\"A\"\n1\n0\n0\n\"\"\nx\n", OwnMessage("Reserved string", "", 7)},
            {"wrong part title", kOwnHead.substr(0, kOwnHead.size() - 17) + "\"PARTS\"\n", OwnMessage("Part ID table", " name", 9)},
            {"empty value", kOwnHead + "\"U1\" \"\" \"\"\n", OwnMessage("PartIDs table", " entry", 10)},
            {"unprintable Part ID", kOwnHead + "\"U\xC3\xA9\" \"1\" \"\"\n", OwnMessage("PartIDs table", " entry", 10)},
            {"cut inside the parts", kOwnHead + "\"U1\" \"74LS00\" \"\"\n", OwnMessage("PartIDs table", " entry", 10)},
            {"cut inside the nets", kOwnHead + kOwnParts + "\"NET NAMES TABLE\"\n\"GND\" 1\n",
             OwnMessage("Net names table", " entry", 14)},
            {"net without number", kOwnHead + kOwnParts + "\"NET NAMES TABLE\"\n\"GND\"\n",
             OwnMessage("Net names table", " entry", 14)},
            {"connection net out of range", connectionsHead + "2 1 7 0\n", OwnMessage("Net connections table", " entry", 17)},
            {"connection part out of range", connectionsHead + "1 3 7 0\n", OwnMessage("Net connections table", " entry", 17)},
            {"pin 0", connectionsHead + "1 1 0 0\n", OwnMessage("Net connections table", " entry", 17)},
            {"pin above 32767", connectionsHead + "1 1 32768 0\n", OwnMessage("Net connections table", " entry", 17)},
            {"chain leaves the table", connectionsHead + "1 1 7 5\n", kChains},
            {"chain loops", connectionsHead + "1 1 7 2\n1 2 2 1\n", kChains},
            {"net without connections", kOwnHead + kOwnParts + "\"NET NAMES TABLE\"\n\"GND\" 0\n\n\"NET CONNECTIONS TABLE\"\n",
             kChains},
            {"chain row of another net",
             kOwnHead + kOwnParts + "\"NET NAMES TABLE\"\n\"GND\" 1\n\"VCC\" 2\n\n\"NET CONNECTIONS TABLE\"\n1 1 7 2\n2 2 2 0\n",
             "Invalid Tracemill netlist file format.  There are inconsistent links in the netlist table."},
        },
        2);
}

TEST_F(NetlistTextTest, PadsFormatReadsPartsAndChainsConnections) {
    // Text before the part table title is skipped. Parts are "ID value" rows, and each Part.pin
    // token after a signal's name joins that signal's chain in the order written.
    ASSERT_EQ(ReadPadsNetListText("junk\n*PART*\nU1 74LS00\nR5 10\xB5\n*NET*\n*SIGNAL* CLK\nU1.1 U1.2 R5.2\n*END*\n"), 0)
        << LastNetListError();
    ASSERT_EQ(LinkedPartCount(), 2);
    // The single byte after "10" must read as "u".
    EXPECT_EQ(LinkedPartAt(2).Value, "10u");  // Windows-1252 micro sign
    ASSERT_EQ(LinkedConnectionCount(), 3);
    EXPECT_EQ(LinkedNetAt(1).FirstConnection, 1);
    EXPECT_EQ(LinkedConnectionAt(1).NextConnection, 2);
    EXPECT_EQ(LinkedConnectionAt(2).NextConnection, 3);
    // R5 is part 2 because it is the second row of the part table.
    EXPECT_EQ(LinkedConnectionAt(3).Part, 2);
    EXPECT_EQ(LinkedNetAt(1).LastConnection, 3);
}

TEST_F(NetlistTextTest, PadsFormatCases) {
    const std::string parts = "*PART*\nU1 74LS00\n";
    CheckCases(
        {
            {"lower-case titles, keywords are not keywords in lower case",
             "*part*\nU1 7400\n*net*\n*SIGNAL* A\nU1.1\n*signal* B\nU1.2\n*end*\n\n", ""},
            {"no part title", "U1 7400\n", "Invalid PADS netlist file format.  Cannot find the table header \"*PART*\"."},
            {"no net title", parts + "\n", "Invalid PADS netlist file format.  Cannot find the table header \"*NET*\"."},
            {"part without value", "*PART*\nU1\n", kPartEntry + "2"},
            {"file ends in the parts", parts, kPartEntry + "2"},
            {"connection before any signal", parts + "*NET*\nU1.1\n", kNetEntry + "4"},
            {"signal without name", parts + "*NET*\n*SIGNAL*\n", kNetEntry + "4"},
            {"file ends in the nets", parts + "*NET*\n*SIGNAL* A\nU1.1\n", kNetEntry + "5"},
            {"pin not a number", parts + "*NET*\n*SIGNAL* A\nU1.x\n", kNotANumber + "5"},
            {"pin above 32767", parts + "*NET*\n*SIGNAL* A\nU1.32768\n", kNotANumber + "5"},
            {"pin -3", parts + "*NET*\n*SIGNAL* A\nU1.-3\n*END*\n",
             "Invalid PADS netlist file format.  There are inconsistent links in the netlist table."},
            {"unknown part", parts + "*NET*\n*SIGNAL* A\nQ9.1\n*END*\n",
             "Invalid PADS netlist file format.  There are inconsistent links in the netlist table."},
            {"signal without connections", parts + "*NET*\n*SIGNAL* A\n*END*\n", kChains},
        },
        3);
}

TEST_F(NetlistTextTest, MultiwireKnownNetNameContinuesThatNet) {
    // Each line is "net part pin", and -1 ends the file. The second "A" line continues net 1, so
    // connection 1 chains to 3 and skips B's connection 2. Parts are added as first seen, which
    // gives U1 and R1.
    ASSERT_EQ(ReadMultiwireNetListText("A U1 1\nB U1 2\nA R1 1\n-1\n"), 0) << LastNetListError();
    ASSERT_EQ(LinkedNetCount(), 2);
    ASSERT_EQ(LinkedPartCount(), 2);
    EXPECT_EQ(LinkedConnectionAt(3).Net, 1);
    EXPECT_EQ(LinkedConnectionAt(1).NextConnection, 3);
    EXPECT_EQ(LinkedNetAt(1).LastConnection, 3);
    EXPECT_EQ(LinkedNetAt(2).LastConnection, 2);
}

TEST_F(NetlistTextTest, MultiwireCases) {
    CheckCases(
        {
            {"two nets", "GND U1 7\nGND C1 2\nVCC U1 14\n-1\n", ""},
            {"no end marker", "GND U1 7\nGND C1 2\n", kMultiwireEntry + "2"},
            {"blank line", "GND U1 7\n\n-1\n", kMultiwireEntry + "2"},
            {"missing pin", "GND U1\n-1\n", kMultiwireEntry + "1"},
            {"pin not a number", "GND U1 x\n-1\n", kNotANumber + "1"},
            {"pin above 32767", "GND U1 40000\n-1\n", kNotANumber + "1"},
        },
        5);
}

TEST_F(NetlistTextTest, LineLongerThanALineCanHoldEndsTheFileThere) {
    // 32767 characters of up to four bytes each; the text after such a line is never read.
    const std::string longest(size_t{4} * 32767, 'x');
    const std::string tooLong = longest + "x";
    const std::string ownConnections = kOwnHead + kOwnParts + kOwnNets + "\"NET CONNECTIONS TABLE\"\n1 1 7 2\n";
    const std::string padsParts = "*PART*\nU1 74LS00\n";
    CheckCases({{"own format, in the connections", ownConnections + tooLong + "\n1 2 2 0\n",
                 OwnMessage("Net connections table", " entry", 18)},
                {"own format, a long line that fits is read as any other", ownConnections + longest + "\n",
                 OwnMessage("Net connections table", " entry", 18)}},
               2);
    CheckCases({{"in the part table", padsParts + tooLong + "\n*NET*\n*SIGNAL* A\nU1.1\n*END*\n", kPartEntry + "3"},
                {"in the net table", padsParts + "*NET*\n*SIGNAL* A\nU1.1 " + tooLong + "\n*END*\n",
                 kNetEntry + "5"}},
               3);
    CheckCases({{"Multiwire", "GND U1 7\n" + tooLong + "\n-1\n", kMultiwireEntry + "2"}}, 5);
}

// A file is read 64 KiB at a time: a line end or a character that two pieces share reads as one, and
// the character set is decided over every byte read, in any piece, up to a line too long to read.
TEST_F(NetlistTextTest, PiecesOfTheFileJoinWhereTheyMeet) {
    // 65536 bytes, the size of one piece.
    constexpr size_t kPiece = size_t{1} << 16;
    TempFolder folder;
    const std::string path = folder.File("pieces.net");
    int32_t errors = 0;
    int32_t warnings = 0;

    std::string multiwire = "GND U1 7";
    multiwire += std::string(kPiece - 1 - multiwire.size(), ' ') + "\r\n-1\n";
    ASSERT_EQ(multiwire[kPiece - 1], '\r');
    WriteFileBytes(path, multiwire);
    EXPECT_EQ(ReadNetListFromFile(path, 5, &errors, &warnings), 0) << "CR LF is one line end: " << LastNetListError();

    std::string pads = "*PART*\nU1";
    // "*PART*\nU1" is 9 bytes. The spaces place "10" just before the piece's end, the first byte
    // of the two-byte character last in piece one and its second byte first in piece two.
    pads += std::string(kPiece - 3 - pads.size(), ' ') + "10\xC2\xB5" "F\n*NET*\n*SIGNAL* A\nU1.1\n*END*\n";
    ASSERT_EQ(pads[kPiece - 1], '\xC2');
    WriteFileBytes(path, pads);
    ASSERT_EQ(ReadNetListFromFile(path, 3, &errors, &warnings), 0) << LastNetListError();
    EXPECT_EQ(LinkedPartAt(1).Value, "10uF");
    WriteFileBytes(path, pads + std::string(kPiece, ' ') + "\xFF\n");
    EXPECT_EQ(ReadNetListFromFile(path, 3, &errors, &warnings), 114) << "a later byte that is no UTF-8";
    EXPECT_EQ(LastNetListError(), kPartEntry + "2");

    // After the end marker: a byte that is no UTF-8 makes the file Windows-1252, unless it stands in a
    // line too long to read, which is never read.
    const std::string omega = "\xCE\xA9 U1 7\n-1\n";
    // The byte after the end marker still decides the character set, so each of the net name's two
    // bytes is read as a character of its own, giving four bytes.
    WriteFileBytes(path, omega + "\xFF\n");
    ASSERT_EQ(ReadNetListFromFile(path, 5, &errors, &warnings), 0) << LastNetListError();
    EXPECT_EQ(LinkedNetAt(1).Name, "\xC3\x8E\xC2\xA9");
    // The same byte now begins a line too long to read, so it is never seen and the name keeps its
    // original two bytes.
    WriteFileBytes(path, omega + "\xFF" + std::string(kMostNetListLineBytes, 'x') + "\n");
    ASSERT_EQ(ReadNetListFromFile(path, 5, &errors, &warnings), 0) << LastNetListError();
    EXPECT_EQ(LinkedNetAt(1).Name, "\xCE\xA9");
}

// A file far larger than any netlist, nearly all holes: each reader refuses it with its own message
// while holding no more than a line and a piece of the file. The peak is measured in a child process
// of its own (what the child holds before the read counts too).
TEST_F(NetlistTextTest, LargeSparseFileIsRefusedWithoutHoldingIt) {
    TempFolder folder;
    struct Sparse {
        const char* name;
        off_t lineEvery;  // 0: no line end at all
    };
    // 300 MiB. ftruncate makes the file mostly holes that read as zero bytes, so it is cheap to
    // create.
    const off_t size = off_t{300} << 20;
    for (const Sparse sparse : {Sparse{"a line end every 120,000 bytes", 120000}, Sparse{"no line end", 0}}) {
        const std::string path = folder.File("sparse.net");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        // The first '\n' goes at lineEvery - 1, so each line holds lineEvery - 1 bytes before its
        // end. With lineEvery 0 the loop does not run.
        for (off_t at = sparse.lineEvery - 1; sparse.lineEvery > 0 && at < size; at += sparse.lineEvery)
            ASSERT_EQ(::pwrite(fd, "\n", 1, at), 1);
        ::close(fd);
        struct Case {
            int16_t linkType;
            std::string message;
        };
        const Case cases[] = {
            {2, OwnMessage("Header name", "", 1)},
            {3, "Invalid PADS netlist file format.  Cannot find the table header \"*PART*\"."},
            {5, kMultiwireEntry + "1"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sparse.name) + ", link type " + std::to_string(c.linkType));
            // The read runs in a child so its peak memory is measured on its own. The code and
            // message come back joined in one string.
            const ChildPeak peak = RunInChildMeasuringPeak([&] {
                int32_t errors = 0;
                int32_t warnings = 0;
                const int16_t code = ReadNetListFromFile(path, c.linkType, &errors, &warnings);
                return std::to_string(code) + " " + LastNetListError();
            });
            ASSERT_TRUE(peak.ran);
            EXPECT_EQ(peak.result, "114 " + c.message);
            // The memory limit is checked only outside sanitized builds, but the peak is printed
            // in every build.
            if (!IsSanitizedBuild()) {
                EXPECT_LT(peak.peakMiB, 100) << "MiB at the peak; " << peak.startMiB << " MiB before the read";
            }
            std::printf("%s, link type %d: peak %.1f MiB, %.1f MiB before the read\n", sparse.name, c.linkType,
                        peak.peakMiB, peak.startMiB);
        }
    }
}

TEST_F(NetlistTextTest, FaultsOfTheFileItself) {
    TempFolder folder;
    int32_t errors = 0;
    int32_t warnings = 0;
    // A missing file gives 103 and a folder given as the file gives 101.
    EXPECT_EQ(ReadNetListFromFile(folder.File("missing.net"), 2, &errors, &warnings), 103);
    EXPECT_EQ(ReadNetListFromFile(folder.Path(), 3, &errors, &warnings), 101);
}

TEST_F(NetlistTextTest, LookupsAreExactAndFindOrAddAppendsOnce) {
    // Lookups are case-sensitive: "u1" becomes a second part, and FindOrAdd returns the existing
    // index for a repeat. Indexes start at 1, and 0 means not found.
    EXPECT_EQ(FindOrAddLinkedPart("U1"), 1);
    EXPECT_EQ(FindOrAddLinkedPart("u1"), 2);
    EXPECT_EQ(FindOrAddLinkedPart("U1"), 1);
    EXPECT_EQ(FindLinkedPart("u1"), 2);
    EXPECT_EQ(FindLinkedPart("U2"), 0);
    AddLinkedNet({"GND", 0, 0});
    EXPECT_EQ(FindLinkedNet("GND"), 1);
    EXPECT_EQ(FindLinkedNet("gnd"), 0);
}

}  // namespace
