// Writing the layout file's entries: in pieces put together side by side, the file holds exactly the
// bytes of writing them one after another, for boards of every kind of record at every piece count;
// the generator's words a writer takes are the stepped generator's; and a write that fails part way
// gives 104 and leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_write_pieces.h"
#include "layout_document/layout_table.h"
#include "platform/random.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text of every sort a record may hold: plain, Windows-1252 letters, characters the code page lacks,
// bytes that are not UTF-8, empty, and now and then longer than a string field keeps.
std::string RandomText(std::mt19937& rng) {
    static const char* const kPieces[] = {"R", "17", " ", "\xC2\xB5", "\xC3\x98", "\xE2\x82\xAC", "\xE2\x9C\x93",
                                          "\xF0\x9F\x98\x80", "\xFF", "\xC3", "~", "\x7F", "\t"};
    const auto draw = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    if (draw(80) == 0) return std::string(32767 + draw(3000), static_cast<char>('a' + draw(26)));
    if (draw(150) == 0) {
        std::string text;
        while (text.size() < 40000) text += kPieces[draw(std::size(kPieces))];
        return text;
    }
    std::string text;
    for (uint32_t n = draw(12); n > 0; --n) text += kPieces[draw(std::size(kPieces))];
    return text;
}

// A board of every record kind with random fields (values wider than their fields included), rows
// left free between entries, random links and a trace from a node to itself. Rows only: the writer
// needs no rectangles.
void BuildRandomBoard(uint32_t seed, int32_t entries) {
    ResetTestLayout();
    std::mt19937 rng(seed);
    const auto draw = [&](int32_t low, int32_t high) {
        return low + static_cast<int32_t>(rng() % static_cast<uint32_t>(high - low + 1));
    };
    const auto coordinate = [&] { return draw(-9000000, 9000000); };
    int32_t row = 0;
    for (int32_t n = 0; n < entries; ++n) {
        row += draw(0, 9) == 0 ? draw(2, 40) : 1;
        LayoutEntry entry;
        entry.Kind = static_cast<int16_t>(draw(ItemKind::Group, ItemKind::Plane));
        if (entry.Kind == ItemKind::LegacyComponent) entry.Kind = ItemKind::Trace;
        entry.Parent = draw(0, 3) == 0 ? draw(0, 1 << 24) : 0;
        entry.NextMember = draw(0, 3) == 0 ? draw(0, row + 50) : 0;
        switch (entry.Kind) {
            case ItemKind::Group: {
                GroupRecord g;
                g.Kind = static_cast<int16_t>(draw(1, 3));
                g.FirstMember = draw(0, row);
                g.ComponentName = RandomText(rng);
                g.Label = RandomText(rng);
                g.ExtraText = RandomText(rng);
                g.LabelOrientation = static_cast<int16_t>(draw(1, 4));
                g.LabelHeight = draw(0, 4095);
                g.LabelShown = draw(0, 1) == 0 ? kTrue : kFalse;
                g.LabelX = coordinate();
                g.LabelY = coordinate();
                entry.RecordIndex = AddGroup(g);
                break;
            }
            case ItemKind::BoardEdge:
                entry.RecordIndex = AddBoardEdge(BoardEdgeRecord{1, coordinate(), coordinate(), coordinate(), 0, 0,
                                                                 static_cast<int16_t>(-draw(0, 1)), draw(0, row), draw(0, row)});
                break;
            case ItemKind::Pad: {
                PadRecord p;
                p.X = coordinate();
                p.Y = coordinate();
                p.Size1 = draw(0, 40000);
                p.Size2 = draw(0, 40000);
                p.Shape = static_cast<int16_t>(draw(1, 6));
                p.Hole = draw(0, 70000);
                p.Layer = std::array<int16_t, 3>{Layer::AllCopper, Layer::TopCopper, Layer::BottomCopper}[draw(0, 2)];
                p.Orientation = static_cast<int16_t>(draw(1, 4));
                p.Pin = static_cast<int16_t>(draw(-5, 300));
                p.PlaneConnections = static_cast<uint8_t>(draw(0, 255));
                entry.RecordIndex = AddPad(p);
                break;
            }
            case ItemKind::Corner:
                entry.RecordIndex = AddCorner(CornerRecord{coordinate(), coordinate(), Layer::BottomCopper, 0, 0});
                break;
            case ItemKind::Trace: {
                TraceRecord t;
                t.WidthRow = static_cast<int16_t>(draw(1, 20));
                t.Layer = Layer::TopCopper;
                t.PlaneClearance = static_cast<int16_t>(draw(-1, 500));
                t.End1 = draw(1, row + 1);
                t.End2 = draw(0, 9) == 0 ? t.End1 : draw(1, row + 1);
                entry.RecordIndex = AddTrace(t);
                break;
            }
            case ItemKind::Text: {
                TextRecord t;
                t.Text = RandomText(rng);
                t.Layer = Layer::Silkscreen;
                t.Orientation = static_cast<int16_t>(draw(1, 4));
                t.Height = draw(0, 4095);
                t.Style = static_cast<int16_t>(draw(1, 2));
                t.X = coordinate();
                t.Y = coordinate();
                entry.RecordIndex = AddText(t);
                break;
            }
            case ItemKind::Rectangle:
                entry.RecordIndex = AddRect(RectRecord{1, Layer::TopMask, coordinate(), coordinate(), coordinate(), coordinate()});
                break;
            case ItemKind::Line: {
                LineRecord l;
                l.X1 = coordinate();
                l.Y1 = coordinate();
                l.X2 = coordinate();
                l.Y2 = coordinate();
                l.Width = draw(0, 1 << 25);
                l.Layer = Layer::Silkscreen;
                entry.RecordIndex = AddLine(l);
                break;
            }
            case ItemKind::Arc: {
                ArcRecord a;
                a.Type = static_cast<int16_t>(draw(1, 6));
                a.X = coordinate();
                a.Y = coordinate();
                a.Radius = draw(0, 1 << 24);
                a.Width = draw(0, 5000);
                a.Layer = Layer::BottomCopper;
                a.Orientation = static_cast<int16_t>(draw(1, 4));
                entry.RecordIndex = AddArc(a);
                break;
            }
            default: {
                PlaneRecord p;
                p.Kind = static_cast<int16_t>(draw(1, 3));
                p.Layer = Layer::InnerGround;
                // Now and then more vertices than one run of fields takes, and a count short of the list.
                const int32_t vertices = draw(0, 7) == 0 ? draw(100, 1200) : draw(3, 12);
                for (int32_t v = 0; v < vertices; ++v) p.PlaneVertices.push_back(PlaneVertex{coordinate(), coordinate(), 0});
                p.VertexCount = static_cast<int16_t>(draw(0, 5) == 0 ? vertices - draw(0, 2) : vertices);
                entry.RecordIndex = AddPlane(p);
                break;
            }
        }
        SetLayoutEntryAt(entry, row);
    }
}

class LayoutFileWriteTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        platform::SetFixedRandomForTests(4321);  // the header's generator seed
    }
    void TearDown() override {
        SetLayoutWritePiecesForTests(0);
        platform::SetFixedRandomForTests(-1);
        ResetTestLayout();
    }

    // The file as the entries written one after another make it.
    std::string WrittenOneAfterAnother() {
        const std::string path = folder_.File("reference.pct");
        BinaryFile file;
        EXPECT_EQ(OpenBinaryFileForWriting(path, &file), FileError::Ok);
        int16_t code = WriteLayoutFileHeader(file, path);
        if (code == FileError::Ok) code = WriteLayoutEntryRows(file, 1, LayoutHighestUsed());
        EXPECT_EQ(code, FileError::Ok);
        EXPECT_EQ(CloseBinaryFile(&file), FileError::Ok);
        return ReadBytes(path);
    }

    MessageBoxRecorder boxes_;
    TempFolder folder_;
};

TEST_F(LayoutFileWriteTest, PiecesWriteExactlyTheBytesOfOneEntryAfterAnother) {
    struct Board {
        uint32_t seed;
        int32_t entries;
    };
    for (const Board& board : {Board{1, 3000}, Board{2, 1500}, Board{3, 6}}) {
        SCOPED_TRACE("seed " + std::to_string(board.seed));
        BuildRandomBoard(board.seed, board.entries);
        const std::string expected = WrittenOneAfterAnother();
        ASSERT_GT(expected.size(), board.entries > 100 ? size_t{600000} : size_t{0});  // several stores' worth
        // More pieces than rows as well.
        for (const int32_t pieces : {1, 2, 3, 7, 16}) {
            SCOPED_TRACE(std::to_string(pieces) + " pieces");
            SetLayoutWritePiecesForTests(pieces);
            const std::string saved = folder_.File("saved.pct");
            ASSERT_EQ(SaveLayoutFile(saved), FileError::Ok);
            EXPECT_TRUE(ReadBytes(saved) == expected);
        }
        const std::string written = folder_.File("written.pct");
        ASSERT_EQ(WriteLayoutFileToPath(written), FileError::Ok);  // a plain file, not a safe save
        EXPECT_TRUE(ReadBytes(written) == expected);
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

// Each state's words as a writer takes them, against the generator stepped one word at a time; the
// first word also against the bit-by-bit form.
TEST_F(LayoutFileWriteTest, WriterTakesTheSteppedGeneratorsWordsFromEveryState) {
    const uint16_t saved = FileIO().ScrambleState;
    int32_t mismatches = 0;
    for (uint32_t state = 0; state <= 0xFFFF; ++state) {
        FileIO().ScrambleState = static_cast<uint16_t>(state);
        const uint16_t* words = file_fields::WordsAfterState();
        if (words[0] != StepScrambleGenerator(static_cast<uint16_t>(state))) ++mismatches;
        uint16_t stepped = static_cast<uint16_t>(state);
        for (uint32_t i = 0; i < file_fields::kScrambleRunWords; ++i) {
            stepped = NextScrambleWord(stepped);
            if (words[i] != stepped) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);

    // Fields written one by one and in runs follow one another, wrapping round the cycle.
    FileIO().ScrambleState = 0x2B1D;
    const std::string path = folder_.File("fields.bin");
    BinaryFile file;
    ASSERT_EQ(OpenBinaryFileForWriting(path, &file), FileError::Ok);
    uint16_t expected = 0x2B1D;
    std::string plain;
    const auto expectWord = [&](int bytes) {
        expected = NextScrambleWord(expected);
        for (int i = 0; i < bytes; ++i) plain += static_cast<char>(expected >> (8 * i));
    };
    for (int32_t round = 0; round < 60000; ++round) {
        ASSERT_EQ(WriteInt16ToFile(file, 0, kTrue), FileError::Ok);
        expectWord(2);
        const int16_t code = WriteFieldRun<3, 2>(file, [](auto& fields) {
            fields.Byte(0);
            fields.Int16(0);
        });
        ASSERT_EQ(code, FileError::Ok);
        expectWord(1);
        expectWord(2);
    }
    ASSERT_EQ(CloseBinaryFile(&file), FileError::Ok);
    EXPECT_TRUE(ReadBytes(path) == plain);
    EXPECT_EQ(FileIO().ScrambleState, expected);
    FileIO().ScrambleState = saved;
}

// A failed write (a file size limit reached part way, a full device) gives 104 whether the entries
// are written in pieces or not, and nothing is left but the old file.
TEST_F(LayoutFileWriteTest, FailedWriteGives104AndKeepsTheOldFile) {
    BuildRandomBoard(5, 1500);
    const auto size = static_cast<rlim_t>(WrittenOneAfterAnother().size());
    fs::remove(folder_.File("reference.pct"));
    const std::string target = folder_.File("keep.pct");
    std::ofstream(target, std::ios::binary) << "the old layout";
    for (const rlim_t limit : {rlim_t{100}, size / 3, size * 2 / 3, size - 1}) {
        for (const int32_t pieces : {0, 1, 4}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + ", pieces " + std::to_string(pieces));
            SetLayoutWritePiecesForTests(pieces);
            int16_t code = 0;
            {
                const FileSizeLimit limited(limit, FileSizeLimit::Signal::IgnoredHere);
                code = SaveLayoutFile(target);
            }
            EXPECT_EQ(code, FileError::WriteFailed);
            EXPECT_EQ(ReadBytes(target), "the old layout");
            EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
        }
    }

    // A full device.
    SetLayoutWritePiecesForTests(4);
    EXPECT_EQ(WriteLayoutFileToPath("/dev/full"), FileError::WriteFailed);

    // A row no writer takes stops the save at that row, with the internal error, as ever.
    LayoutEntry odd;
    odd.Kind = ItemKind::LegacyComponent;
    SetLayoutEntryAt(odd, LayoutHighestUsed() / 2);
    EXPECT_EQ(SaveLayoutFile(target), -1);
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(ReadBytes(target), "the old layout");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

// A large file replaced by a save is let go of aside (the system frees its blocks there): the save
// holds no descriptor of it for long, however many saves there are.
TEST_F(LayoutFileWriteTest, ReplacingALargeFileLeavesNoDescriptorOpen) {
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    BuildRandomBoard(7, 1500);
    const std::string target = folder_.File("big.pct");
    std::ofstream(target, std::ios::binary) << std::string(3 << 20, 'x');
    const auto before = openDescriptors();
    for (int32_t save = 0; save < 5; ++save) ASSERT_EQ(SaveLayoutFile(target), FileError::Ok);
    std::ofstream(target, std::ios::binary) << std::string(3 << 20, 'x');
    ASSERT_EQ(SaveLayoutFile(target), FileError::Ok);
    EXPECT_TRUE(ReadBytes(target) == WrittenOneAfterAnother());
    for (int32_t wait = 0; wait < 500 && openDescriptors() != before; ++wait) usleep(10000);
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
