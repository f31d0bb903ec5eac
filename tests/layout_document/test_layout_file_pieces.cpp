// Reading a layout file in pieces side by side gives exactly what reading it entry by entry gives:
// the same rows (rectangles and links), records in the same slots, the same table and record-array
// bookkeeping, the same file state after it, and for a damaged file the same code and messages.
#include <gtest/gtest.h>

#include <functional>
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
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_read_pieces.h"
#include "layout_document/layout_table.h"
#include "layout_document/side_by_side.h"
#include "layout_document/undo.h"
#include "platform/random.h"
#include "tests/support/board_builder.h"
#include "tests/support/bounded_wait.h"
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
        return ReadAfter(path, pieces, [&] {
            if (!before.empty()) {
                EXPECT_EQ(ReadLayoutFile(before), FileError::Ok);
            }
        });
    }
    // The same after `openBefore` made the layout open before.
    Outcome ReadAfter(const std::string& path, int32_t pieces, const std::function<void()>& openBefore) {
        ResetTestLayout();
        openBefore();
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
        EXPECT_EQ(CheckLayoutFileLinks(), FileError::NotValid);
        // Read, the fault is a group link's: the file opens with that row's group undone.
        const std::string bad = folder_.File("bad.pct");
        ASSERT_EQ(SaveLayoutFile(bad), FileError::Ok);
        EXPECT_EQ(ReadLayoutFile(bad), FileError::Ok);
        EXPECT_TRUE(LastLayoutReadUndidGroups());
        EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
    }
}

// The loop walks of a large table start only from the links that lead back, to their own row or one
// above it (every loop holds one): loops and chains leading back anywhere in the table get the same
// verdicts as when every row started a walk.
TEST_F(LayoutFilePiecesTest, LoopsAndChainsLeadingBackInALargeTable) {
    BuildMixedBoard(3500, 29);
    ASSERT_GT(LayoutHighestUsed(), 2 * 16384);  // at least two stretches where two processors are
    const std::string good = folder_.File("good.pct");
    ASSERT_EQ(SaveLayoutFile(good), FileError::Ok);
    // Ungrouped texts spread over the table, and the lowest and highest component groups.
    std::vector<int32_t> texts;
    int32_t lowGroup = 0, highGroup = 0;
    for (int32_t row = 1; row <= LayoutHighestUsed(); ++row) {
        const LayoutEntry& e = LayoutEntryAt(row);
        if (e.Kind == ItemKind::Text && e.Parent == 0) texts.push_back(row);
        if (e.Kind == ItemKind::Group) {
            if (lowGroup == 0) lowGroup = row;
            highGroup = row;
        }
    }
    ASSERT_GT(texts.size(), 1000U);
    const auto spread = [&](std::initializer_list<size_t> fifths) {
        std::vector<int32_t> rows;
        for (const size_t f : fifths) rows.push_back(texts[std::min(f * texts.size() / 5, texts.size() - 1)]);
        return rows;
    };
    const auto group = [](const std::vector<int32_t>& members) {
        GroupRecord g;
        g.Kind = GroupKind::Plain;
        g.LabelHeight = 50;
        return PlaceGroup(g, members);
    };
    const auto entry = [](int32_t row) -> LayoutEntry& { return MutableLayoutEntry(row); };
    // A top-level group made the first member of another.
    const auto adopt = [&](int32_t parent, int32_t child) {
        int32_t& first = GroupRecordAt(LayoutEntryAt(parent).RecordIndex).FirstMember;
        entry(child).Parent = parent;
        entry(child).NextMember = first;
        first = child;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int16_t code;
    };
    const std::vector<Case> cases = {
        {"a chain leading down the table", [&] { group(spread({0, 1, 2, 3, 5})); }, FileError::Ok},
        {"a chain leading back up the table", [&] { group(spread({5, 3, 2, 1, 0})); }, FileError::Ok},
        {"a chain leading down, then round to its start",
         [&] {
             const std::vector<int32_t> members = spread({0, 1, 2, 3, 5});
             group(members);
             entry(members.back()).NextMember = members.front();
         },
         FileError::NotValid},
        {"a chain leading both ways, round to its start",
         [&] {
             const std::vector<int32_t> members = spread({2, 0, 5, 1, 3});
             group(members);
             entry(members.back()).NextMember = members.front();
         },
         FileError::NotValid},
        {"a member its own next member",
         [&] {
             const std::vector<int32_t> members = spread({1, 3});
             group(members);
             entry(members.back()).NextMember = members.back();
         },
         FileError::NotValid},
        {"a parent leading back", [&] { adopt(lowGroup, highGroup); }, FileError::Ok},
        {"a parent leading down", [&] { adopt(highGroup, lowGroup); }, FileError::Ok},
        {"two groups each the other's parent",
         [&] {
             adopt(highGroup, lowGroup);
             adopt(lowGroup, highGroup);
         },
         FileError::NotValid},
        {"a group its own parent", [&] { adopt(highGroup, highGroup); }, FileError::NotValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ReadLayoutFile(good), FileError::Ok);
        c.change();
        const std::string changed = folder_.File("changed.pct");
        EXPECT_EQ(CheckLayoutFileLinks(), c.code);
        // A read mends what the check finds in group links: the groups are undone and the reader says so.
        ASSERT_EQ(SaveLayoutFile(changed), FileError::Ok);
        EXPECT_EQ(ReadLayoutFile(changed), FileError::Ok);
        EXPECT_EQ(LastLayoutReadUndidGroups(), c.code != FileError::Ok);
        EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
    }
}

namespace {

// An old layout of about 7,000 rows to be freed, three of its records copied to the internal clipboard
// (no row names the copies) and, when asked for, rows of no known kind in the first tenth, twice near
// the middle and in the last fifth, whose records stay behind. Returns those rows in ascending order.
std::vector<int32_t> OpenOldLayoutToFree(bool withUnknownRows) {
    BuildMixedBoard(600, 31);
    ClearUndoList();  // as after an open: no saved copies in the arrays
    for (const int32_t entry : {3, 50, 4000}) AppendEntryToClipboard(entry);
    std::vector<int32_t> unknown;
    if (!withUnknownRows) return unknown;
    const int32_t highest = LayoutHighestUsed();
    const int16_t kinds[] = {42, ItemKind::LegacyComponent, -7, 12};
    for (const int32_t at : {highest / 10, highest * 45 / 100, highest * 45 / 100 + 1, highest * 4 / 5}) {
        int32_t row = at;
        while (!IsLayoutEntryInUse(row)) ++row;
        MutableLayoutEntry(row).Kind = kinds[unknown.size()];
        unknown.push_back(row);
    }
    return unknown;
}

struct RecordKind {
    int16_t kind;
    const char* name;
    int32_t (*capacity)();
    bool (*inUse)(int32_t);
    int32_t (*addOne)();
};
const RecordKind kRecordKinds[] = {
    {ItemKind::Group, "group", GroupRecordCapacity, IsGroupRecordInUse, [] { return AddGroup(GroupRecord{}); }},
    {ItemKind::BoardEdge, "edge", BoardEdgeRecordCapacity, IsBoardEdgeRecordInUse,
     [] { return AddBoardEdge(BoardEdgeRecord{}); }},
    {ItemKind::Pad, "pad", PadRecordCapacity, IsPadRecordInUse, [] { return AddPad(PadRecord{}); }},
    {ItemKind::Corner, "corner", CornerRecordCapacity, IsCornerRecordInUse, [] { return AddCorner(CornerRecord{}); }},
    {ItemKind::Trace, "trace", TraceRecordCapacity, IsTraceRecordInUse, [] { return AddTrace(TraceRecord{}); }},
    {ItemKind::Text, "text", TextRecordCapacity, IsTextRecordInUse, [] { return AddText(TextRecord{}); }},
    {ItemKind::Rectangle, "rect", RectRecordCapacity, IsRectRecordInUse, [] { return AddRect(RectRecord{}); }},
    {ItemKind::Line, "line", LineRecordCapacity, IsLineRecordInUse, [] { return AddLine(LineRecord{}); }},
    {ItemKind::Arc, "arc", ArcRecordCapacity, IsArcRecordInUse, [] { return AddArc(ArcRecord{}); }},
    {ItemKind::Plane, "plane", PlaneRecordCapacity, IsPlaneRecordInUse, [] { return AddPlane(PlaneRecord{}); }},
};

// Every clipboard row's record copy is still in use.
void ExpectClipboardRecordsKept() {
    EXPECT_EQ(TheInternalClipboard().NextSlot, 4);
    for (int32_t row = 1; row < TheInternalClipboard().NextSlot; ++row) {
        const ClipboardRecord& r = TheInternalClipboard().Rows[static_cast<size_t>(row)];
        bool kept = false;
        for (const RecordKind& k : kRecordKinds) kept = kept || (k.kind == r.Kind && k.inUse(r.RecordCopy));
        EXPECT_TRUE(kept) << "clipboard row " << row << ", kind " << r.Kind << ", record " << r.RecordCopy;
    }
}

// The table's counts and rows in use, and every record array's capacity, slots in use and next slot.
std::string FreedState() {
    std::ostringstream s;
    s << "table: first free " << LayoutFirstFree() << ", capacity " << LayoutCapacity() << ", highest "
      << LayoutHighestUsed() << ", rows to free " << LayoutRowsToFree() << "\n";
    for (int32_t row = 1; row <= LayoutCapacity(); ++row) {
        if (IsLayoutEntryInUse(row)) s << "row " << row << " in use\n";
    }
    for (const RecordKind& kind : kRecordKinds) {
        s << kind.name << ": capacity " << kind.capacity() << ", in use";
        for (int32_t slot = 1; slot <= kind.capacity(); ++slot) {
            if (kind.inUse(slot)) s << ' ' << slot;
        }
        s << "; next " << kind.addOne() << "\n";
    }
    return s.str();
}

std::vector<std::string> BoxTexts(const MessageBoxRecorder& boxes) {
    std::vector<std::string> texts;
    for (const platform::MessageBoxCall& call : boxes.Calls()) texts.push_back(call.text);
    return texts;
}

}  // namespace

// Freeing the old layout in stretches of rows side by side leaves what freeing it row by row leaves:
// every record slot (the clipboard's and those of rows of no known kind kept), first-free hint and
// capacity, an empty table, and one message for each row of no known kind, in row order, whichever
// stretches hold them. Some runs free the stretches one by one from the last, so that a slot freed
// after a higher one of its kind has to lower the hint.
TEST_F(LayoutFilePiecesTest, FreeingInStretchesLeavesWhatFreeingRowByRowLeaves) {
    std::string rowByRow[2];
    std::vector<std::string> rowByRowBoxes[2];
    for (const bool withUnknownRows : {false, true}) {
        ResetTestLayout();
        OpenOldLayoutToFree(withUnknownRows);
        boxes_.Clear();
        FreeLayoutItems();
        ExpectClipboardRecordsKept();
        const std::vector<std::string> expected =
            withUnknownRows ? std::vector<std::string>{"Invalid case in DeleteItem()42", "Invalid case in DeleteItem()6",
                                                       "Invalid case in DeleteItem()-7", "Invalid case in DeleteItem()12"}
                            : std::vector<std::string>{};
        ASSERT_EQ(BoxTexts(boxes_), expected);
        rowByRow[withUnknownRows ? 1 : 0] = FreedState();
        rowByRowBoxes[withUnknownRows ? 1 : 0] = expected;
    }
    // Every kind's hint back on slot 1; no row in use and nothing left to walk.
    for (const std::string& state : rowByRow) {
        EXPECT_EQ(state.find("in use\n"), std::string::npos) << state;
        EXPECT_EQ(state.find("table: first free 1, capacity "), 0U) << state;
        EXPECT_NE(state.find("highest 0, rows to free 0\n"), std::string::npos) << state;
        size_t hintsOnOne = 0;
        for (size_t at = state.find("; next 1\n"); at != std::string::npos; at = state.find("; next 1\n", at + 1))
            ++hintsOnOne;
        EXPECT_EQ(hintsOnOne, std::size(kRecordKinds)) << state;
    }

    struct Case {
        const char* name;
        int32_t stretches;  // of equal length; 0: starting on and just after the rows of no known kind
        bool lastFirst;
        bool withUnknownRows;
    };
    for (const Case& c : {Case{"one stretch", 1, false, true}, Case{"three", 3, false, true},
                          Case{"three, every kind known", 3, false, false}, Case{"seven, the last first", 7, true, true},
                          Case{"seven, every kind known, the last first", 7, true, false}, Case{"sixteen", 16, false, true},
                          Case{"on the rows of no known kind", 0, false, true},
                          Case{"on the rows of no known kind, the last first", 0, true, true}}) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const std::vector<int32_t> unknown = OpenOldLayoutToFree(c.withUnknownRows);
        const int32_t rows = LayoutRowsToFree();
        std::vector<int32_t> firsts;
        if (c.stretches > 0) {
            for (int32_t k = 0; k < c.stretches; ++k) firsts.push_back(k * rows / c.stretches + 1);
        } else {
            firsts = {1, unknown[0], unknown[1] + 1, unknown[2], unknown[3] + 1};
        }
        const auto count = static_cast<int32_t>(firsts.size());
        std::vector<int32_t> stoppedAt(firsts.size(), 0);
        const auto freeStretch = [&](int32_t k) {
            const auto at = static_cast<size_t>(k);
            const int32_t last = k + 1 < count ? firsts[at + 1] - 1 : rows;
            stoppedAt[at] = FreeKnownLayoutItemsIn(firsts[at], last);
        };
        boxes_.Clear();
        if (c.lastFirst) {
            for (int32_t k = count - 1; k >= 0; --k) freeStretch(k);
        } else {
            WithinBound("freeing the stretches side by side", [&] { RunSideBySide(count, freeStretch); });
        }
        EXPECT_TRUE(boxes_.Calls().empty());  // the stretches report nothing themselves
        int32_t lowest = 0;
        for (const int32_t row : stoppedAt) {
            if (lowest == 0) lowest = row;
        }
        EXPECT_EQ(lowest, c.withUnknownRows ? unknown[0] : 0);
        FinishFreeingLayoutItems(lowest);
        EXPECT_EQ(BoxTexts(boxes_), rowByRowBoxes[c.withUnknownRows ? 1 : 0]);
        ExpectClipboardRecordsKept();
        EXPECT_EQ(FreedState(), rowByRow[c.withUnknownRows ? 1 : 0]);
    }
}

// Opening a file in pieces frees the old layout beside the walk over the new one's entries; what the
// open leaves is what the entry-by-entry open leaves, messages for the rows of no known kind included,
// and the clipboard's records stay where they were.
TEST_F(LayoutFilePiecesTest, TheOldLayoutFreedBesideTheWalkAsRowByRow) {
    ResetTestLayout();
    BuildMixedBoard(40, 17);
    const std::string path = folder_.File("board.pct");
    ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
    const auto openOld = [] { OpenOldLayoutToFree(true); };
    const Outcome single = ReadAfter(path, 1, openOld);
    ExpectClipboardRecordsKept();
    EXPECT_EQ(single.boxes.size(), 4U);
    for (const int32_t pieces : {3, 8}) {
        SCOPED_TRACE("pieces " + std::to_string(pieces));
        const Outcome split = ReadAfter(path, pieces, openOld);
        EXPECT_GE(lastPieces_, 2);
        ExpectClipboardRecordsKept();
        EXPECT_EQ(split.code, single.code);
        EXPECT_EQ(split.boxes, single.boxes);
        EXPECT_EQ(split.state, single.state);
    }
}
