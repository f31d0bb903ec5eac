// Reading a layout file in pieces side by side gives exactly what reading it entry by entry gives:
// the same rows (rectangles and links), records in the same slots, the same table and record-array
// bookkeeping, the same file state after it, and for a damaged file the same code and messages.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/delete_operations.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_read_pieces.h"
#include "layout_document/layout_table.h"
#include "platform/random.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace {

// A board of about `components` x 12 entries of every kind: pads, corners and traces, a component
// group with a label, texts with characters beyond ASCII, rectangles, lines, arcs, planes, an
// outline, and a few rows deleted so the table has gaps.
int32_t BuildMixedBoard(int32_t components, uint32_t seed) {
    std::mt19937 random(seed);
    const auto at = [&](int32_t most) { return static_cast<int32_t>(random() % static_cast<uint32_t>(most)); };
    PlaceOutline({{0, 0}, {40000, 0}, {40000, 30000}, {0, 30000}});
    std::vector<int32_t> doomed;
    int32_t firstPad = 0;
    for (int32_t c = 0; c < components; ++c) {
        const int32_t x = at(38000) + 500, y = at(28000) + 500;
        const int32_t a = PlacePad(x, y, Layer::AllCopper, 60 + at(40), 35);
        if (firstPad == 0) firstPad = a;
        const int32_t b = PlacePad(x + 100, y, Layer::TopCopper, 50, 0, c % 2 == 0 ? 0 : PadShape::SmtRound);
        const int32_t corner = PlaceCorner(x + 50, y + 200, Layer::TopCopper);
        PlaceTrace(a, corner, Layer::TopCopper, 10);
        PlaceTrace(corner, b, Layer::TopCopper, 12);
        const int32_t component = PlaceComponent({a, b}, "U" + std::to_string(c));
        (void)component;
        AddTestRow(ItemKind::Text, AddText([&] {
                       TextRecord t;
                       t.X = x;
                       t.Y = y - 300;
                       t.Text = c % 3 == 0 ? "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" + std::to_string(c) : "T" + std::to_string(c);
                       t.Layer = c % 4 == 0 ? Layer::BottomCopper : Layer::Silkscreen;
                       t.Height = 60 + at(100);
                       t.Orientation = static_cast<int16_t>(1 + at(4));
                       t.Style = static_cast<int16_t>(1 + at(2));
                       return t;
                   }()));
        PlaceRect(x - 50, y - 50, x + 150, y + 50, Layer::Silkscreen);
        AddTestRow(ItemKind::Line, AddLine([&] {
                       LineRecord l;
                       l.X1 = x;
                       l.Y1 = y;
                       l.X2 = x + at(500);
                       l.Y2 = y - at(500);
                       l.Width = 5 + at(20);
                       l.Layer = Layer::Silkscreen;
                       return l;
                   }()));
        AddTestRow(ItemKind::Arc, AddArc([&] {
                       ArcRecord r;
                       r.X = x;
                       r.Y = y;
                       r.Radius = 20 + at(200);
                       r.Width = 8;
                       r.Type = static_cast<int16_t>(ArcType::Circle + at(ArcType::Corner - ArcType::Circle + 1));
                       r.Orientation = static_cast<int16_t>(1 + at(4));
                       r.Layer = Layer::TopCopper;
                       return r;
                   }()));
        if (c % 5 == 0) {
            std::vector<Point> vertices;
            for (int32_t v = 0; v < 3 + at(6); ++v) vertices.push_back({x + at(800), y + at(800)});
            PlacePlane(vertices, Layer::BottomCopper, c % 10 == 0 ? PlaneKind::Filled : PlaneKind::KeepOut);
        }
        if (c % 7 == 3) doomed.push_back(PlaceRect(x, y, x + 10, y + 10, Layer::TopMask));
    }
    for (int32_t entry : doomed) DeleteRect(entry);
    RescaleTestLayout();
    return firstPad;
}

}  // namespace

class LayoutFilePiecesTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        Document() = LayoutDocumentState{};
        platform::SetFixedRandomForTests(2468);
    }
    void TearDown() override {
        SetLayoutReadPieces(0);
        platform::SetFixedRandomForTests(-1);
    }

    struct Outcome {
        int16_t code = 0;
        std::vector<std::string> boxes;
        std::string state;
    };

    // Reads the file in that many pieces (1: entry by entry) after the given layout was open, and
    // records everything the read leaves.
    Outcome Read(const std::string& path, int32_t pieces, const std::string& before) {
        ResetTestLayout();
        if (!before.empty()) {
            EXPECT_EQ(ReadLayoutFile(before), FileError::Ok);
        }
        SetLayoutReadPieces(pieces);
        boxes_.Clear();
        Outcome o;
        o.code = ReadLayoutFile(path);
        lastPieces_ = LastLayoutReadPieces();
        for (const platform::MessageBoxCall& call : boxes_.Calls()) o.boxes.push_back(call.title + ": " + call.text);
        std::ostringstream s;
        s << DumpLayout(true) << "capacity=" << LayoutCapacity() << " records=" << CountRecordsInUse()
          << " generator=" << FileIO().ScrambleState << " modified=" << Document().Modified
          << " path=" << Document().FilePath << "\n";
        // Where each kind's next record would go.
        s << "next slots: " << AddPad(PadRecord{}) << ' ' << AddCorner(CornerRecord{}) << ' '
          << AddTrace(TraceRecord{}) << ' ' << AddText(TextRecord{}) << ' ' << AddRect(RectRecord{}) << ' '
          << AddLine(LineRecord{}) << ' ' << AddArc(ArcRecord{}) << ' ' << AddBoardEdge(BoardEdgeRecord{}) << "\n";
        o.state = s.str();
        SetLayoutReadPieces(0);
        return o;
    }

    // `inPieces`: whether the file is one the pieces read (or one they hand to the entry-by-entry
    // reader).
    void ExpectSameAsOneByOne(const std::string& path, bool inPieces, const std::string& before = "") {
        const Outcome single = Read(path, 1, before);
        EXPECT_EQ(lastPieces_, 0);
        for (const int32_t pieces : {2, 3, 8}) {
            SCOPED_TRACE("pieces " + std::to_string(pieces));
            const Outcome split = Read(path, pieces, before);
            if (inPieces) {
                EXPECT_GE(lastPieces_, 2);  // as many as the entries allow
                EXPECT_LE(lastPieces_, pieces);
            } else {
                EXPECT_EQ(lastPieces_, 0);
            }
            ASSERT_EQ(split.code, single.code);
            ASSERT_EQ(split.boxes, single.boxes);
            ASSERT_EQ(split.state, single.state);
        }
    }

    MessageBoxRecorder boxes_;
    TempFolder folder_;
    int32_t lastPieces_ = 0;
};

TEST_F(LayoutFilePiecesTest, SoundBoardsReadAsEntryByEntry) {
    struct Case {
        const char* name;
        int32_t components;
        bool selfTrace;
    };
    for (const Case& c : {Case{"one component", 1, false}, Case{"forty components", 40, false},
                          Case{"a trace from a node to itself", 25, true}}) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const int32_t pad = BuildMixedBoard(c.components, 17);
        if (c.selfTrace) PlaceTrace(pad, pad, Layer::TopCopper, 10);
        const std::string path = folder_.File(std::string(c.name) + ".pct");
        ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
        ExpectSameAsOneByOne(path, !c.selfTrace);
        // After a larger board was open, whose records and rows are freed in place.
        ResetTestLayout();
        BuildMixedBoard(90, 5);
        const std::string larger = folder_.File("larger.pct");
        ASSERT_EQ(SaveLayoutFile(larger), FileError::Ok);
        ExpectSameAsOneByOne(path, !c.selfTrace, larger);
    }
}

// A slot already taken (the internal clipboard keeps its records in the kinds' arrays) sends the
// file to the entry-by-entry reader, which stores around it.
TEST_F(LayoutFilePiecesTest, ASlotTakenBeforeTheReadIsStoredAround) {
    BuildMixedBoard(30, 3);
    const std::string path = folder_.File("board.pct");
    ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
    std::string states[2];
    for (const int32_t pieces : {1, 3}) {
        ResetTestLayout();
        // Slots 1 and 2 taken, slot 1 given back: the first-free hint is at 1 with slot 2 still taken.
        const auto pad = [] {
            PadRecord p;
            p.Shape = PadShape::Round;
            return p;
        };
        ASSERT_EQ(AddPad(pad()), 1);
        ASSERT_EQ(AddPad(pad()), 2);
        DeletePadRecord(1);
        SetLayoutReadPieces(pieces);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        states[pieces == 1 ? 0 : 1] = DumpLayout(true);
        EXPECT_EQ(LastLayoutReadPieces(), 0);
        SetLayoutReadPieces(0);
    }
    EXPECT_EQ(states[1], states[0]);
}

// Every cut and a byte changed at every position (in the index, the kind, the links, the strings'
// and vertices' counts and the records' fields) give the entry-by-entry reader's code, messages and
// layout.
TEST_F(LayoutFilePiecesTest, DamagedFilesGiveTheEntryByEntryResult) {
    BuildMixedBoard(4, 11);
    const std::string good = folder_.File("good.pct");
    ASSERT_EQ(SaveLayoutFile(good), FileError::Ok);
    const std::string bytes = ReadFileBytes(good);
    const std::string path = folder_.File("damaged.pct");
    size_t checked = 0;
    for (size_t at = 0; at <= bytes.size(); ++at) {
        std::vector<std::string> versions = {bytes.substr(0, at)};
        if (at < bytes.size()) {
            for (const uint8_t change : {0x01, 0x80}) {
                std::string damaged = bytes;
                damaged[at] = static_cast<char>(damaged[at] ^ change);
                versions.push_back(damaged);
            }
        }
        for (const std::string& version : versions) {
            WriteFileBytes(path, version);
            const Outcome single = Read(path, 1, "");
            const Outcome split = Read(path, 3, "");
            ASSERT_EQ(split.code, single.code) << "at " << at << " of " << bytes.size();
            ASSERT_EQ(split.boxes, single.boxes) << "at " << at;
            ASSERT_EQ(split.state, single.state) << "at " << at;
            ++checked;
        }
    }
    EXPECT_GT(checked, 3 * bytes.size());
}

// The links of a large table are checked in stretches side by side: a bad link is found in whichever
// stretch holds it.
TEST_F(LayoutFilePiecesTest, ABadLinkIsFoundAnywhereInALargeTable) {
    BuildMixedBoard(3500, 23);
    const int32_t highest = LayoutHighestUsed();
    ASSERT_GT(highest, 2 * 16384);  // at least two stretches where two processors are
    const std::string good = folder_.File("good.pct");
    ASSERT_EQ(SaveLayoutFile(good), FileError::Ok);
    for (const int32_t row : {highest / 10, highest / 2, highest - 1}) {
        SCOPED_TRACE("row " + std::to_string(row));
        ASSERT_EQ(ReadLayoutFile(good), FileError::Ok);
        int32_t damaged = row;
        while (!IsLayoutEntryInUse(damaged)) --damaged;
        MutableLayoutEntry(damaged).NextMember = 1;  // an outline marker is no group member
        const std::string bad = folder_.File("bad.pct");
        ASSERT_EQ(SaveLayoutFile(bad), FileError::Ok);
        EXPECT_EQ(ReadLayoutFile(bad), FileError::NotValid);
    }
}
