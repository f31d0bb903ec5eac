// The layout file: round trips at the same entry indices, the header fields, refused files of every
// kind of damage (each leaving a new layout and no stray record), and saves that fail without
// touching the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/board_builder.h"
#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "platform/random.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The rows of a 100k board but for its outline.
constexpr int32_t kLargeBoardFiller = 100000 - 4;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

GroupRecord& GroupOf(int32_t entry) {
    return GroupRecordAt(LayoutEntryAt(entry).RecordIndex);
}
TraceRecord& TraceOf(int32_t entry) {
    return TraceRecordAt(LayoutEntryAt(entry).RecordIndex);
}
BoardEdgeRecord& EdgeOf(int32_t entry) {
    return BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// The board every test starts from; entries 1-4 outline, then one item of every kind and two groups.
struct TestBoard {
    std::vector<int32_t> outline;
    int32_t pad = 0, via = 0, corner = 0, trace = 0, text = 0, rect = 0, line = 0, arc = 0, plane = 0;
    int32_t component = 0, outer = 0;
};

TestBoard BuildBoardOfEveryKind() {
    TestBoard b;
    b.outline = AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    b.pad = AddTestPad(500, 500);
    b.via = AddTestPad(900, 500, Layer::BottomCopper, 40);
    b.corner = AddTestCorner(700, 800);
    b.trace = AddTestTrace(b.pad, b.corner, Layer::TopCopper, 12);
    b.text = AddTestText(100, 1500, "Hello 7", Layer::BottomCopper);
    b.rect = AddTestRect(100, 100, 400, 300, Layer::TopMask);
    b.line = AddTestLine(-50, 10, 2000, -30);
    b.arc = AddTestArc(1500, 1000, 120, Layer::TopCopper);
    b.plane = AddTestPlane({{1000, 1000}, {1500, 1000}, {1500, 1400}, {1000, 1400}}, Layer::BottomCopper);
    b.component = AddTestGroup({b.pad, b.via}, GroupKind::Component, "U7");
    b.outer = AddTestGroup({b.component, b.text}, GroupKind::Overlay, "lid");
    // Values the builders leave at their defaults.
    PadRecord& pad = PadRecordAt(LayoutEntryAt(b.pad).RecordIndex);
    pad.Pin = 3;
    pad.PlaneConnections = 0x15;
    pad.Orientation = 2;
    pad.Shape = PadShape::Square;
    GroupRecord& component = GroupOf(b.component);
    component.ComponentName = "DIP8";
    component.ExtraText = "kept";
    component.LabelOrientation = 3;
    component.LabelHeight = 2047;
    component.LabelShown = kTrue;
    component.LabelX = -120;
    component.LabelY = 640;
    GroupOf(b.outer).LabelShown = kFalse;
    EdgeOf(b.outline[2]).Value = -77;
    TraceOf(b.trace).PlaneClearance = 25;
    TextRecord& text = TextRecordAt(LayoutEntryAt(b.text).RecordIndex);
    text.Orientation = 4;
    text.Style = 2;
    text.Height = 1000;
    ArcRecord& arc = ArcRecordAt(LayoutEntryAt(b.arc).RecordIndex);
    arc.Type = ArcType::Arc90;
    arc.Orientation = 3;
    return b;
}

class LayoutFileTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        Document() = LayoutDocumentState{};
        platform::SetFixedRandomForTests(4321);
    }
    void TearDown() override {
        platform::SetFixedRandomForTests(-1);
    }

    // The layout left by a refused read: the new layout's outline and not one record besides.
    static void ExpectNewLayout() {
        EXPECT_EQ(LayoutHighestUsed(), 4);
        EXPECT_LE(LayoutCapacity(), 100);  // however far the refused file grew the table
        for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(LayoutEntryAt(i).Kind, ItemKind::BoardEdge);
        EXPECT_EQ(CountRecordsInUse(), 4);
        EXPECT_EQ(Document().FilePath, "");
        EXPECT_EQ(Document().Modified, kFalse);
    }

    MessageBoxRecorder boxes_;
    TempFolder folder_;
};

TEST_F(LayoutFileTest, RoundTripKeepsEveryRowAndWritesTheSameBytes) {
    TestBoard b = BuildBoardOfEveryKind();
    DeleteRect(b.rect);  // a free row inside the table survives as a gap
    BoardSettings& board = Board();
    board.UserOrigin = {250, -125};
    board.CopperLayers = 4;
    board.TraceClearance = 9;
    board.PadClearance = 14;
    board.ViaDiameter = 48;
    board.ViaHole = 280;
    board.PlanesLocked = kTrue;
    board.LinkPath = folder_.File("board.net");
    board.LinkType = 2;
    ScaleItemsInLayout();
    const std::string before = DumpLayout();
    const BoardSettings saved = board;

    const std::string first = folder_.File("board.pct");
    ASSERT_EQ(SaveLayoutFile(first), FileError::Ok);
    EXPECT_EQ(Document().FilePath, first);
    EXPECT_EQ(Document().Modified, kFalse);
    EXPECT_EQ(TheUndoList().NextSlot, 1);

    board = BoardSettings{};
    ASSERT_EQ(ReadLayoutFile(first), FileError::Ok);
    ScaleItemsInLayout();  // what every caller of a read does
    EXPECT_EQ(DumpLayout(), before);
    EXPECT_FALSE(IsLayoutEntryInUse(b.rect));
    EXPECT_EQ(board.UserOrigin.x, 250);
    EXPECT_EQ(board.UserOrigin.y, -125);
    EXPECT_EQ(board.CopperLayers, 4);
    EXPECT_EQ(board.TraceClearance, saved.TraceClearance);
    EXPECT_EQ(board.PadClearance, saved.PadClearance);
    EXPECT_EQ(board.ViaDiameter, saved.ViaDiameter);
    EXPECT_EQ(board.ViaHole, saved.ViaHole);
    EXPECT_EQ(board.PlanesLocked, kTrue);
    EXPECT_EQ(board.LinkPath, saved.LinkPath);
    EXPECT_EQ(board.LinkType, 2);
    EXPECT_EQ(Document().ReadFormat, 14);
    EXPECT_EQ(Document().Modified, kFalse);

    const std::string second = folder_.File("again.pct");
    ASSERT_EQ(SaveLayoutFile(second), FileError::Ok);
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(LayoutFileTest, LinkPathBesideTheLayoutIsStoredByNameAndFollowsTheFile) {
    fs::create_directory(folder_.File("sub"));
    Board().LinkPath = folder_.File("SUB/netlist.txt");  // same folder, other letter case
    ASSERT_EQ(WriteLayoutFileToPath(folder_.File("sub/board.pct")), FileError::Ok);
    fs::create_directory(folder_.File("moved"));
    fs::rename(folder_.File("sub/board.pct"), folder_.File("moved/board.pct"));
    ASSERT_EQ(ReadLayoutFile(folder_.File("moved/board.pct")), FileError::Ok);
    EXPECT_EQ(Board().LinkPath, folder_.File("moved/netlist.txt"));

    Board().LinkPath = "/elsewhere/netlist.txt";
    ASSERT_EQ(WriteLayoutFileToPath(folder_.File("b.pct")), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(folder_.File("b.pct")), FileError::Ok);
    EXPECT_EQ(Board().LinkPath, "/elsewhere/netlist.txt");
}

TEST_F(LayoutFileTest, TextsAndTheLinkPathKeepTheirWindows1252Characters) {
    const int32_t text = AddTestText(100, 100, "10\xC2\xB5" "F \xC3\x98" "3");
    Board().LinkPath = "/home/jos\xC3\xA9/board.sch";
    const std::string path = folder_.File("b.pct");
    ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
    Board().LinkPath = "";
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(TextRecordAt(LayoutEntryAt(text).RecordIndex).Text, "10\xC2\xB5" "F \xC3\x98" "3");
    EXPECT_EQ(Board().LinkPath, "/home/jos\xC3\xA9/board.sch");
}

TEST_F(LayoutFileTest, SuccessfulReadAndSaveTellTheShell) {
    static std::vector<std::string> calls;
    calls.clear();
    ProgramRoles roles = Roles();
    roles.SetMainWindowCaption = [](const std::string& p) { calls.push_back("caption " + p); };
    roles.AddFileToRecentList = [](const std::string& p) { calls.push_back("recent " + p); };
    roles.UpdateRecentFileMenu = [] { calls.push_back("menu"); };
    SetProgramRoles(roles);
    const std::string path = folder_.File("x.pct");
    ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"caption " + path, "recent " + path, "menu", "caption " + path,
                                               "recent " + path, "menu"}));
}

TEST_F(LayoutFileTest, HeaderOnlyFileIsAnEmptyLayoutAndTracesToThemselvesAreDropped) {
    const std::string path = folder_.File("empty.pct");
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(LayoutHighestUsed(), 0);

    const int32_t a = AddTestCorner(10, 10);
    const int32_t b = AddTestCorner(90, 10);
    const int32_t good = AddTestTrace(a, b);
    const int32_t loop = AddTestTrace(a, b);
    TraceOf(loop).End2 = a;
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(LayoutEntryAt(good).Kind, ItemKind::Trace);
    EXPECT_FALSE(IsLayoutEntryInUse(loop));
    EXPECT_EQ(CountRecordsInUse(), 3);
}

TEST_F(LayoutFileTest, ReadRefusesMissingNewerAndOlderFiles) {
    EXPECT_EQ(ReadLayoutFile(folder_.File("none.pct")), FileError::NotFound);

    const std::string path = folder_.File("f.pct");
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    std::string bytes = ReadBytes(path);
    struct Case {
        const char* name;
        int16_t format;
        int16_t expected;
    };
    for (const Case& c : {Case{"newer", 15, FileError::NewerVersion}, Case{"a current body labelled format 10", 10, FileError::NotValid},
                          Case{"format 11", 11, FileError::Ok}, Case{"zero", 0, FileError::NotValid}, Case{"negative", -1, FileError::NotValid}}) {
        SCOPED_TRACE(c.name);
        bytes[10] = static_cast<char>(c.format & 0xFF);
        bytes[11] = static_cast<char>(c.format >> 8);
        WriteBytes(path, bytes);
        AddTestPad(1, 1);
        EXPECT_EQ(ReadLayoutFile(path), c.expected);
        if (c.expected == FileError::Ok) {
            EXPECT_EQ(LayoutHighestUsed(), 0);
            EXPECT_EQ(Document().ReadFormat, 11);
        } else {
            ExpectNewLayout();
        }
    }
}

// Every cut of a valid file is refused (100 inside the header, 102 inside an entry) or, at an entry
// boundary, read; nothing leaks.
TEST_F(LayoutFileTest, TruncatedFilesAreRefusedCleanly) {
    const std::string headerPath = folder_.File("h.pct");
    ASSERT_EQ(WriteLayoutFileToPath(headerPath), FileError::Ok);
    const size_t headerSize = ReadBytes(headerPath).size();

    BuildBoardOfEveryKind();
    const std::string path = folder_.File("full.pct");
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    const std::string bytes = ReadBytes(path);
    const std::string cut = folder_.File("cut.pct");
    int32_t accepted = 0;
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        WriteBytes(cut, bytes.substr(0, length));
        const int16_t code = ReadLayoutFile(cut);
        if (code == FileError::Ok) {
            ++accepted;
            continue;
        }
        ASSERT_EQ(code, length < headerSize ? FileError::EndOfData : FileError::NotValid);
        ExpectNewLayout();
    }
    // The header alone, and the cuts after the markers (whose ring is then whole) read.
    EXPECT_GE(accepted, 2);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// A valid board with one fault each, written as it stands and read back.
TEST_F(LayoutFileTest, DamagedBoardsAreRefusedWithNotValid) {
    struct Case {
        const char* name;
        std::function<void(const TestBoard&)> damage;
    };
    const auto entry = [](int32_t e) -> LayoutEntry& { return MutableLayoutEntry(e); };
    const std::vector<Case> cases = {
        {"trace end free", [](const TestBoard& b) { TraceOf(b.trace).End1 = 200; }},
        {"trace end wrong kind", [](const TestBoard& b) { TraceOf(b.trace).End2 = b.text; }},
        // Group links are mended (BrokenGroupLinksOpenWithThoseGroupsUndone), but not beside another fault.
        {"group chain broken and a trace end free",
         [&](const TestBoard& b) {
             entry(b.text).NextMember = 250;
             TraceOf(b.trace).End1 = 200;
         }},
        {"edge next free", [](const TestBoard& b) { EdgeOf(b.outline[1]).Next = 222; }},
        {"edge next a pad", [](const TestBoard& b) { EdgeOf(b.outline[1]).Next = b.pad; }},
        {"edge previous missing", [](const TestBoard& b) { EdgeOf(b.outline[1]).Previous = 0; }},
        {"ring not closed",
         [](const TestBoard& b) {
             EdgeOf(b.outline[3]).Next = b.outline[2];  // 3 -> 4 -> 3, 1 -> 2 -> 3
         }},
        {"width row 0", [](const TestBoard& b) { TraceOf(b.trace).WidthRow = 0; }},
        {"width row above table", [](const TestBoard& b) { TraceOf(b.trace).WidthRow = 250; }},
        {"trace layer", [](const TestBoard& b) { TraceOf(b.trace).Layer = Layer::Silkscreen; }},
        {"pad shape free",
         [](const TestBoard& b) { PadRecordAt(LayoutEntryAt(b.pad).RecordIndex).Shape = 0; }},
        {"pad shape 9", [](const TestBoard& b) { PadRecordAt(LayoutEntryAt(b.pad).RecordIndex).Shape = 9; }},
        {"pad layer", [](const TestBoard& b) { PadRecordAt(LayoutEntryAt(b.pad).RecordIndex).Layer = 13; }},
        {"corner layer",
         [](const TestBoard& b) { CornerRecordAt(LayoutEntryAt(b.corner).RecordIndex).Layer = 2; }},
        {"group kind", [](const TestBoard& b) { GroupOf(b.outer).Kind = 2; }},
        {"label orientation", [](const TestBoard& b) { GroupOf(b.outer).LabelOrientation = 0; }},
        {"edge kind", [](const TestBoard& b) { EdgeOf(b.outline[0]).Kind = 3; }},
        {"text style", [](const TestBoard& b) { TextRecordAt(LayoutEntryAt(b.text).RecordIndex).Style = 3; }},
        {"text orientation",
         [](const TestBoard& b) { TextRecordAt(LayoutEntryAt(b.text).RecordIndex).Orientation = 5; }},
        {"text layer", [](const TestBoard& b) { TextRecordAt(LayoutEntryAt(b.text).RecordIndex).Layer = 5; }},
        {"rect kind", [](const TestBoard& b) { RectRecordAt(LayoutEntryAt(b.rect).RecordIndex).Kind = 0; }},
        {"rect layer",
         [](const TestBoard& b) { RectRecordAt(LayoutEntryAt(b.rect).RecordIndex).Layer = 16; }},
        {"line free marker",
         [](const TestBoard& b) { LineRecordAt(LayoutEntryAt(b.line).RecordIndex).Layer = -1; }},
        {"arc type", [](const TestBoard& b) { ArcRecordAt(LayoutEntryAt(b.arc).RecordIndex).Type = 7; }},
        {"arc orientation",
         [](const TestBoard& b) { ArcRecordAt(LayoutEntryAt(b.arc).RecordIndex).Orientation = 0; }},
        {"plane kind",
         [](const TestBoard& b) { PlaneRecordAt(LayoutEntryAt(b.plane).RecordIndex).Kind = 5; }},
        {"plane layer",
         [](const TestBoard& b) { PlaneRecordAt(LayoutEntryAt(b.plane).RecordIndex).Layer = 2; }},
        {"plane of two vertices",
         [](const TestBoard& b) { PlaneRecordAt(LayoutEntryAt(b.plane).RecordIndex).VertexCount = 2; }},
    };
    const std::string path = folder_.File("bad.pct");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const TestBoard b = BuildBoardOfEveryKind();
        c.damage(b);
        ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        EXPECT_EQ(ReadLayoutFile(path), FileError::NotValid);
        ExpectNewLayout();
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

// Groups expected after a read: each group entry with its members in chain order.
using GroupsAfterRead = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

// Every row in use that is not a group is one of `items`, in use; the groups are exactly `groups`,
// each chaining its members, which name it; every other item is top-level.
void ExpectOnlyTheseGroups(const GroupsAfterRead& groups, const std::vector<int32_t>& items) {
    std::vector<int32_t> grouped;
    for (const auto& [group, members] : groups) {
        SCOPED_TRACE(group);
        ASSERT_EQ(LayoutEntryAt(group).Kind, ItemKind::Group);
        std::vector<int32_t> chain;
        for (int32_t m = GroupOf(group).FirstMember; m != 0 && chain.size() <= members.size();
             m = LayoutEntryAt(m).NextMember) {
            chain.push_back(m);
            EXPECT_EQ(LayoutEntryAt(m).Parent, group);
        }
        EXPECT_EQ(chain, members);
        grouped.insert(grouped.end(), members.begin(), members.end());
    }
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Kind == ItemKind::Group) {
            EXPECT_TRUE(
                std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == i; }))
                << "group " << i << " left";
        } else if (LayoutEntryAt(i).Kind != ItemKind::Free) {
            EXPECT_NE(std::find(items.begin(), items.end(), i), items.end()) << "row " << i;
        }
    }
    for (int32_t item : items) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(IsLayoutEntryInUse(item));
        if (std::find(grouped.begin(), grouped.end(), item) != grouped.end()) continue;
        EXPECT_EQ(LayoutEntryAt(item).Parent, 0);
        EXPECT_EQ(LayoutEntryAt(item).NextMember, 0);
    }
}

// Files whose only fault is in their group links, as older versions' editing saved them: the groups
// those links break are undone, their members kept top-level, the groups around them linked past them;
// every item stays and the reader says so for the open commands' note. The mended board saves clean.
TEST_F(LayoutFileTest, BrokenGroupLinksOpenWithThoseGroupsUndone) {
    struct Case {
        const char* name;
        std::function<void(const TestBoard&)> damage;
        std::function<GroupsAfterRead(const TestBoard&)> groups;
    };
    const auto entry = [](int32_t e) -> LayoutEntry& { return MutableLayoutEntry(e); };
    const auto bothGroups = [](const TestBoard& b) {
        return GroupsAfterRead{{b.component, {b.pad, b.via}}, {b.outer, {b.component, b.text}}};
    };
    const auto componentOnly = [](const TestBoard& b) {
        return GroupsAfterRead{{b.component, {b.pad, b.via}}};
    };
    const std::vector<Case> cases = {
        {"a chain naming a missing row", [&](const TestBoard& b) { entry(b.text).NextMember = 250; },
         componentOnly},
        {"a first member that is not there", [](const TestBoard& b) { GroupOf(b.outer).FirstMember = 199; },
         componentOnly},
        {"a first member of no group", [](const TestBoard& b) { GroupOf(b.outer).FirstMember = b.arc; },
         componentOnly},
        {"a chain running on into another group",
         [&](const TestBoard& b) { entry(b.text).NextMember = b.via; }, componentOnly},
        {"a chain naming an outline marker",
         [&](const TestBoard& b) { entry(b.text).NextMember = b.outline[0]; }, componentOnly},
        {"a parent that is not there", [&](const TestBoard& b) { entry(b.line).Parent = 300; }, bothGroups},
        {"a parent that is not a group", [&](const TestBoard& b) { entry(b.line).Parent = b.arc; },
         bothGroups},
        {"a group its own member",
         [&](const TestBoard& b) {
             const int32_t g = AddTestGroup({b.line, b.arc});
             entry(b.arc).NextMember = g;
             entry(g).Parent = g;
         },
         bothGroups},
        {"two groups each the other's member",
         [&](const TestBoard& b) {
             entry(b.outer).Parent = b.component;
             entry(b.via).NextMember = b.outer;
         },
         [](const TestBoard&) { return GroupsAfterRead{}; }},
        {"a chain that comes round on itself", [&](const TestBoard& b) { entry(b.via).NextMember = b.pad; },
         [](const TestBoard& b) {
             return GroupsAfterRead{{b.outer, {b.text}}};
         }},
        // Rows that name a group but stand on no chain of it go top-level; the group keeps its chain.
        {"a row naming a group on no chain of it", [&](const TestBoard& b) { entry(b.line).Parent = b.component; },
         bothGroups},
        {"a second chain running into a group's chain",
         [&](const TestBoard& b) {
             entry(b.line).Parent = b.component;
             entry(b.arc).Parent = b.component;
             entry(b.line).NextMember = b.arc;
             entry(b.arc).NextMember = b.via;
         },
         bothGroups},
        {"a row naming a group with no member",
         [&](const TestBoard& b) {
             const int32_t g = AddTestGroup({b.line});
             GroupOf(g).FirstMember = 0;
         },
         bothGroups},
        {"rows naming a group on a loop of their own",
         [&](const TestBoard& b) {
             entry(b.line).Parent = b.component;
             entry(b.arc).Parent = b.component;
             entry(b.line).NextMember = b.arc;
             entry(b.arc).NextMember = b.line;
         },
         [](const TestBoard& b) { return GroupsAfterRead{{b.outer, {b.text}}}; }},
    };
    const std::string path = folder_.File("groups.pct");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        const TestBoard b = BuildBoardOfEveryKind();
        std::vector<int32_t> items = b.outline;
        items.insert(items.end(), {b.pad, b.via, b.corner, b.trace, b.text, b.rect, b.line, b.arc, b.plane});
        c.damage(b);
        ASSERT_NE(CheckLayoutFileLinks(), FileError::Ok);  // what reading refused until now
        ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_TRUE(LastLayoutReadUndidGroups());
        EXPECT_EQ(Document().FilePath, path);
        EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
        ExpectOnlyTheseGroups(c.groups(b), items);

        const std::string mended = DumpLayout();
        ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_FALSE(LastLayoutReadUndidGroups());
        EXPECT_EQ(DumpLayout(), mended);
    }
    // A refused file after a mended one does not carry the note on.
    WriteBytes(path, "not a layout");
    EXPECT_EQ(ReadLayoutFile(path), FileError::NotValid);
    EXPECT_FALSE(LastLayoutReadUndidGroups());
    EXPECT_TRUE(boxes_.Calls().empty());
}

// The file the Delete fault was found with: a group {a, b} and a corner c naming it on no chain. It
// opens with c top-level and the note, and deleting a with its group then leaves every link sound.
TEST_F(LayoutFileTest, ARowOnNoChainOpensTopLevelAndDeleteKeepsTheLinksSound) {
    ResetTestLayout();
    AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    const int32_t a = AddTestCorner(100, 100);
    const int32_t b = AddTestCorner(200, 100);
    const int32_t c = AddTestCorner(300, 100);
    const int32_t group = AddTestGroup({a, b});
    MutableLayoutEntry(c).Parent = group;
    const std::string path = folder_.File("orphan.pct");
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_TRUE(LastLayoutReadUndidGroups());
    EXPECT_EQ(LayoutEntryAt(c).Parent, 0);
    SelectEntryWithGroup(a);
    DeleteSelectedItems();
    EXPECT_FALSE(IsLayoutEntryInUse(group));
    EXPECT_TRUE(IsLayoutEntryInUse(c));
    EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
    ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_FALSE(LastLayoutReadUndidGroups());
}

// A trace from a node to itself is dropped on reading; the group chains that held it are linked past
// it without undoing anything, and a group it was the only member of goes with it.
TEST_F(LayoutFileTest, DroppedTracesLeaveTheirGroupChains) {
    const TestBoard b = BuildBoardOfEveryKind();
    const int32_t end = AddTestCorner(1200, 300);
    const int32_t first = AddTestTrace(b.corner, end);
    const int32_t alone = AddTestTrace(b.corner, end);
    const int32_t around = AddTestGroup({first, b.line, b.arc});
    const int32_t holdsAlone = AddTestGroup({alone});
    const int32_t outerOfAlone = AddTestGroup({b.rect, holdsAlone});
    TraceOf(first).End2 = b.corner;
    TraceOf(alone).End1 = end;
    // The last row of the table, dropped, at the end of a chain.
    const int32_t loose = AddTestCorner(1300, 300);
    const int32_t holdsLast = AddTestGroup({loose});
    const int32_t last = AddTestTrace(loose, end);
    TraceOf(last).End2 = loose;
    MutableLayoutEntry(loose).NextMember = last;
    MutableLayoutEntry(last).Parent = holdsLast;
    const std::string path = folder_.File("dropped.pct");
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_FALSE(LastLayoutReadUndidGroups());
    EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
    std::vector<int32_t> items = b.outline;
    items.insert(items.end(), {b.pad, b.via, b.corner, end, loose, b.trace, b.text, b.rect, b.line, b.arc, b.plane});
    ExpectOnlyTheseGroups({{b.component, {b.pad, b.via}},
                           {b.outer, {b.component, b.text}},
                           {around, {b.line, b.arc}},
                           {outerOfAlone, {b.rect}},
                           {holdsLast, {loose}}},
                          items);
}

// The writer numbers rows anew once the free rows below the last row in use pass what a reader allows
// (most of a large board deleted); up to that, every row keeps its number. Either way the board reads
// back whole, every link carried over.
TEST_F(LayoutFileTest, ABoardWithMostOfItDeletedSavesAndReopens) {
    // What is left: the outline and a few linked items, built after the filler so they stand above it.
    const auto buildKept = [] {
        AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
        const int32_t pad = AddTestPad(500, 500);
        const int32_t corner = AddTestCorner(700, 800);
        AddTestTrace(pad, corner);
        const int32_t text = AddTestText(100, 1500, "kept");
        AddTestGroup({pad, text}, GroupKind::Component, "U1");
    };
    const std::string path = folder_.File("deleted.pct");
    ResetTestLayout();
    buildKept();
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    ScaleItemsInLayout();
    const std::string keptAlone = DumpLayout();

    struct Case {
        const char* name;
        int32_t deleted;
        bool renumbered;
    };
    for (const Case& c : {Case{"everything but the outline of a 100k board", kLargeBoardFiller, true},
                          Case{"as many free rows as a reader allows", kSpareRows, false},
                          Case{"one more", kSpareRows + 1, true}}) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        for (int32_t i = 0; i < c.deleted; ++i) PlaceCorner(i % 2000, i / 2000, Layer::TopCopper);
        buildKept();
        // Deleted as a band selection's Delete leaves them: free rows below what is left.
        for (int32_t i = 1; i <= c.deleted; ++i) {
            DeleteItem(ItemKind::Corner, LayoutEntryAt(i).RecordIndex);
            FreeLayoutEntry(i);
        }
        ScaleItemsInLayout();
        const std::string before = DumpLayout();
        ASSERT_EQ(SaveLayoutFile(path), FileError::Ok);
        EXPECT_LT(fs::file_size(path), 1000u);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_FALSE(LastLayoutReadUndidGroups());
        ScaleItemsInLayout();
        EXPECT_EQ(DumpLayout(), c.renumbered ? keptAlone : before);
    }
}

// Saves the layout as the writer did before it numbered densely: every row under its own number.
void WriteWithTheRowsOwnNumbers(const std::string& path) {
    BinaryFile file;
    ASSERT_EQ(OpenBinaryFileForWriting(path, &file), FileError::Ok);
    ASSERT_EQ(WriteLayoutFileHeader(file, path), FileError::Ok);
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) ASSERT_EQ(WriteLayoutToFile(file, i, LayoutEntryAt(i)), FileError::Ok);
    ASSERT_EQ(CloseBinaryFile(&file), FileError::Ok);
}

// Files the earlier writer saved after most of a large board was deleted: their entry numbers run far
// past what the file's size allows, while the entries they hold are few. They open with the rows
// numbered densely, every link carried over, the rows dropped on reading passed over as before.
TEST_F(LayoutFileTest, OldFilesNumberedPastTheBoundOpenNumberedDensely) {
    struct Case {
        const char* name;
        std::function<void()> buildKept;
    };
    const std::vector<Case> cases = {
        {"the outline alone", [] { AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}); }},
        {"linked items and a dropped trace",
         [] {
             AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
             const int32_t pad = AddTestPad(500, 500);
             const int32_t corner = AddTestCorner(700, 800);
             const int32_t trace = AddTestTrace(pad, corner);
             const int32_t selfTrace = AddTestTrace(pad, corner);
             const int32_t text = AddTestText(100, 1500, "kept");
             AddTestGroup({pad, selfTrace, text, trace}, GroupKind::Component, "U1");
             TraceOf(selfTrace).End2 = pad;
         }},
    };
    const std::string path = folder_.File("old.pct");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestLayout();
        c.buildKept();
        WriteWithTheRowsOwnNumbers(path);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        ScaleItemsInLayout();
        const std::string keptAlone = DumpLayout();

        ResetTestLayout();
        for (int32_t i = 0; i < kLargeBoardFiller; ++i) PlaceCorner(i % 2000, i / 2000, Layer::TopCopper);
        c.buildKept();
        for (int32_t i = 1; i <= kLargeBoardFiller; ++i) {
            DeleteItem(ItemKind::Corner, LayoutEntryAt(i).RecordIndex);
            FreeLayoutEntry(i);
        }
        WriteWithTheRowsOwnNumbers(path);
        ASSERT_GT(LayoutHighestUsed(), GetLayoutFileIndexBound(static_cast<int32_t>(fs::file_size(path))));
        ResetTestLayout();  // so the table's size afterwards is what the read grew it to
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_FALSE(LastLayoutReadUndidGroups());
        EXPECT_LE(LayoutCapacity(), 100);
        ScaleItemsInLayout();
        EXPECT_EQ(DumpLayout(), keptAlone);
    }
    // The outline's four markers, in a ring.
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(LayoutEntryAt(i).Kind, ItemKind::BoardEdge);
        EXPECT_EQ(EdgeOf(EdgeOf(i).Next).Previous, i);
    }
}

// An entry numbered past the bound, and a later entry with the same number: the later one takes the
// row, the earlier one's record goes, as for any number given twice.
TEST_F(LayoutFileTest, ANumberGivenTwicePastTheBoundKeepsTheLaterEntry) {
    ResetTestLayout();
    AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    const std::string path = folder_.File("twice.pct");
    WriteWithTheRowsOwnNumbers(path);
    BinaryFile file;
    file.handle = std::fopen(path.c_str(), "ab");
    for (int32_t x : {5, 9}) {
        WriteUInt24ToFile(file, 5000000, kTrue);
        WriteByteToFile(file, ItemKind::Corner, kTrue);
        WriteUInt24ToFile(file, 0, kTrue);
        WriteUInt24ToFile(file, 0, kTrue);
        WritePointToFile(file, {x, x}, kTrue);
        WriteByteToFile(file, Layer::TopCopper, kTrue);
    }
    CloseBinaryFile(&file);
    ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
    EXPECT_EQ(LayoutHighestUsed(), 5);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(5).RecordIndex).X, 9);
    EXPECT_EQ(CountRecordsInUse(), 5);
}

// Shapes that made the mending walk one group's chain again for every group it freed. Read right, the
// groups emptied by the dropped traces go, the rest keep their chains, and no note is due.
TEST_F(LayoutFileTest, DroppedTracesInManyGroupsLeaveEveryChainWhole) {
    constexpr int32_t kGroups = 300;
    const auto selfTrace = [](int32_t node, int32_t other) {
        const int32_t t = AddTestTrace(node, other);
        TraceOf(t).End2 = node;
        return t;
    };
    const std::string path = folder_.File("shapes.pct");
    // Nested groups, each holding a dropped trace and the next group; the innermost also a corner.
    {
        ResetTestLayout();
        AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
        const int32_t node = AddTestCorner(100, 100);
        const int32_t other = AddTestCorner(200, 100);
        int32_t inner = AddTestGroup({selfTrace(node, other), other});
        for (int32_t k = 1; k < kGroups; ++k) inner = AddTestGroup({selfTrace(node, other), inner});
        ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_FALSE(LastLayoutReadUndidGroups());
        int32_t groups = 0;
        for (int32_t g = inner; g != 0; g = GroupOf(g).FirstMember) {
            if (LayoutEntryAt(g).Kind != ItemKind::Group) break;
            ++groups;
            EXPECT_EQ(LayoutEntryAt(GroupOf(g).FirstMember).NextMember, 0);
        }
        EXPECT_EQ(groups, kGroups);
    }
    // One group holding the corner and many groups, each holding only a dropped trace.
    {
        ResetTestLayout();
        AddTestOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
        const int32_t node = AddTestCorner(100, 100);
        const int32_t other = AddTestCorner(200, 100);
        std::vector<int32_t> members;
        for (int32_t k = 0; k < kGroups; ++k) members.push_back(AddTestGroup({selfTrace(node, other)}));
        members.push_back(other);
        const int32_t outer = AddTestGroup(members);
        ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        ASSERT_EQ(ReadLayoutFile(path), FileError::Ok);
        EXPECT_FALSE(LastLayoutReadUndidGroups());
        ExpectOnlyTheseGroups({{outer, {other}}}, {1, 2, 3, 4, node, other});
    }
}

// Entry frames no writer makes, appended to a valid file with the scrambling continued.
TEST_F(LayoutFileTest, DamagedEntryFramesAreRefused) {
    struct Frame {
        const char* name;
        int32_t index;
        int16_t kind;
        bool corner;  // a whole corner record follows
        int16_t expected;
        size_t boxes;
    };
    const int32_t far = 16000000;  // beyond the bound of any small file
    const std::vector<Frame> frames = {
        {"index 0", 0, ItemKind::Corner, true, FileError::NotValid, 0},
        // An index past the bound (as the earlier writer left after a large delete): the rows are
        // numbered densely, the far one last.
        {"index beyond the bound", far, ItemKind::Corner, true, FileError::Ok, 0},
        // The later entry takes the row; the links check then judges the board as it stands, and a
        // group whose chain lost its first member to the later entry is undone.
        {"index repeated: a free-standing rectangle replaced", 10, ItemKind::Corner, true, FileError::Ok, 0},
        {"index repeated: a group's first member replaced", 5, ItemKind::Corner, true, FileError::Ok, 0},
        {"kind 6", 40, ItemKind::LegacyComponent, false, FileError::NotValid, 1},
        {"kind 12", 40, 12, false, FileError::NotValid, 1},
        {"kind 0", 40, 0, false, FileError::NotValid, 1},
        {"ends inside the record", 40, ItemKind::Corner, false, FileError::NotValid, 0},
        {"far but within the bound", 60000, ItemKind::Corner, true, FileError::Ok, 0},
    };
    const std::string path = folder_.File("frame.pct");
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        boxes_.Clear();
        ResetTestLayout();
        BuildBoardOfEveryKind();
        ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        BinaryFile file;
        file.handle = std::fopen(path.c_str(), "ab");
        ASSERT_NE(file.handle, nullptr);
        WriteUInt24ToFile(file, f.index, kTrue);
        WriteByteToFile(file, f.kind, kTrue);
        WriteUInt24ToFile(file, 0, kTrue);
        WriteUInt24ToFile(file, 0, kTrue);
        if (f.corner) {
            WritePointToFile(file, {5, 5}, kTrue);
            WriteByteToFile(file, Layer::TopCopper, kTrue);
        }
        CloseBinaryFile(&file);
        EXPECT_EQ(ReadLayoutFile(path), f.expected);
        EXPECT_EQ(boxes_.Calls().size(), f.boxes);
        if (f.expected == FileError::Ok) {
            EXPECT_EQ(LayoutEntryAt(std::min(f.index, LayoutHighestUsed())).Kind, ItemKind::Corner);
            int32_t rows = 0;
            for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) rows += IsLayoutEntryInUse(i) ? 1 : 0;
            EXPECT_EQ(CountRecordsInUse(), rows);  // a replaced entry's record is freed
        } else {
            ExpectNewLayout();
        }
    }
    // The data ending right after an index field is a cut entry.
    ResetTestLayout();
    BuildBoardOfEveryKind();
    ASSERT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
    BinaryFile file;
    file.handle = std::fopen(path.c_str(), "ab");
    WriteUInt24ToFile(file, 40, kTrue);
    CloseBinaryFile(&file);
    EXPECT_EQ(ReadLayoutFile(path), FileError::NotValid);
}

TEST_F(LayoutFileTest, SaveAsPctNameAndIntoDottedFolderTouchesNoOtherFile) {
    BuildBoardOfEveryKind();
    WriteBytes(folder_.File("x.pct"), "old");
    ASSERT_EQ(SaveLayoutFile(folder_.File("x.pct")), FileError::Ok);
    EXPECT_EQ(ReadLayoutFile(folder_.File("x.pct")), FileError::Ok);
    EXPECT_EQ(FolderListing(folder_.Path()), std::vector<std::string>{"x.pct"});

    fs::create_directory(folder_.File("rev.2"));
    WriteBytes(folder_.File("rev.pct"), "bystander");
    ASSERT_EQ(SaveLayoutFile(folder_.File("rev.2/board")), FileError::Ok);
    EXPECT_EQ(ReadBytes(folder_.File("rev.pct")), "bystander");
    EXPECT_EQ(FolderListing(folder_.File("rev.2")), std::vector<std::string>{"board"});
}

TEST_F(LayoutFileTest, FailedSaveLeavesTheOldFileWhole) {
    BuildBoardOfEveryKind();
    const std::string target = folder_.File("keep.pct");
    WriteBytes(target, "the old layout");
    Document().Modified = kTrue;

    EXPECT_EQ(SaveLayoutFile(folder_.File("missing/keep.pct")), FileError::CannotOpen);

    // A row the writer cannot write stops the save half way.
    LayoutEntry odd;
    odd.Kind = ItemKind::LegacyComponent;
    SetLayoutEntryAt(odd, 90);
    EXPECT_EQ(SaveLayoutFile(target), -1);
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    FreeLayoutEntry(90);

    // A folder in the target's place can't be opened as the file; it is left alone.
    fs::create_directory(folder_.File("dir.pct"));
    WriteBytes(folder_.File("dir.pct/inside"), "x");
    EXPECT_EQ(SaveLayoutFile(folder_.File("dir.pct")), FileError::CannotOpen);
    EXPECT_EQ(ReadBytes(folder_.File("dir.pct/inside")), "x");

    if (geteuid() != 0) {  // the superuser writes into read-only folders
        ::chmod(folder_.Path().c_str(), 0555);
        EXPECT_EQ(SaveLayoutFile(target), FileError::CannotOpen);
        ::chmod(folder_.Path().c_str(), 0755);
    }
    EXPECT_EQ(ReadBytes(target), "the old layout");
    EXPECT_EQ(FolderListing(folder_.Path()), (std::vector<std::string>{"dir.pct", "keep.pct"}));
    EXPECT_EQ(Document().Modified, kTrue);
    EXPECT_EQ(Document().FilePath, "");
}

TEST_F(LayoutFileTest, SaveThroughASymbolicLinkWritesTheFileItNames) {
    BuildBoardOfEveryKind();
    fs::create_directory(folder_.File("real"));
    const std::string real = folder_.File("real/board.pct");
    WriteBytes(real, "old");
    fs::create_symlink(real, folder_.File("link.pct"));
    ASSERT_EQ(SaveLayoutFile(folder_.File("link.pct")), FileError::Ok);
    EXPECT_TRUE(fs::is_symlink(folder_.File("link.pct")));
    EXPECT_NE(ReadBytes(real), "old");
    EXPECT_EQ(ReadLayoutFile(real), FileError::Ok);
    EXPECT_EQ(FolderListing(folder_.File("real")), std::vector<std::string>{"board.pct"});
}

TEST_F(LayoutFileTest, SaveThroughADanglingLinkCreatesTheFileItNamesAndALoopIsRefused) {
    BuildBoardOfEveryKind();
    fs::create_directory(folder_.File("real"));
    fs::create_symlink("real/new.pct", folder_.File("dangling.pct"));
    ASSERT_EQ(SaveLayoutFile(folder_.File("dangling.pct")), FileError::Ok);
    EXPECT_TRUE(fs::is_symlink(folder_.File("dangling.pct")));
    EXPECT_EQ(FolderListing(folder_.File("real")), std::vector<std::string>{"new.pct"});
    EXPECT_EQ(ReadLayoutFile(folder_.File("real/new.pct")), FileError::Ok);

    struct Case {
        const char* name;
        std::string link;
    };
    fs::create_symlink("loop-b.pct", folder_.File("loop-a.pct"));
    fs::create_symlink("loop-a.pct", folder_.File("loop-b.pct"));
    fs::create_symlink("self.pct", folder_.File("self.pct"));
    fs::create_symlink("missing/new.pct", folder_.File("no-folder.pct"));
    const std::vector<std::string> before = FolderListing(folder_.Path());
    for (const Case& c : {Case{"a loop of two links", "loop-a.pct"}, Case{"a link to itself", "self.pct"},
                          Case{"a link into a missing folder", "no-folder.pct"}}) {
        SCOPED_TRACE(c.name);
        Document().Modified = kTrue;
        EXPECT_EQ(SaveLayoutFile(folder_.File(c.link)), FileError::CannotOpen);
        EXPECT_TRUE(fs::is_symlink(folder_.File(c.link)));
        EXPECT_EQ(FolderListing(folder_.Path()), before);
        EXPECT_EQ(Document().Modified, kTrue);
    }
}

// A 300 MB sparse file: a header and one entry at the highest index a uint24 holds, then zeros. The
// entry is refused before the table grows for it, and a refused read leaves a new layout's table.
TEST_F(LayoutFileTest, ASparseFileThatClaimsAHugeTableIsRefusedWithoutGrowingIt) {
    constexpr int64_t kApparentSize = 300LL * 1024 * 1024;
    const auto writeSparse = [&](const std::string& name, int32_t index) {
        ResetTestLayout();
        const std::string path = folder_.File(name);
        EXPECT_EQ(WriteLayoutFileToPath(path), FileError::Ok);
        BinaryFile file;
        file.handle = std::fopen(path.c_str(), "ab");
        WriteUInt24ToFile(file, index, kTrue);
        WriteByteToFile(file, ItemKind::Corner, kTrue);
        WriteUInt24ToFile(file, 0, kTrue);
        WriteUInt24ToFile(file, 0, kTrue);
        WritePointToFile(file, {5, 5}, kTrue);
        WriteByteToFile(file, Layer::TopCopper, kTrue);
        CloseBinaryFile(&file);
        // A seek past the end and one byte there: the gap takes no disk space.
        std::FILE* sparse = std::fopen(path.c_str(), "r+b");
        EXPECT_EQ(std::fseek(sparse, static_cast<long>(kApparentSize - 1), SEEK_SET), 0);
        std::fputc(0, sparse);
        std::fclose(sparse);
        EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), kApparentSize);
        return path;
    };
    const std::string huge = writeSparse("huge.pct", 16777215);
    // The peak: the table as the refused entries leave it, before the refusal empties it.
    {
        ClearLayout();
        BinaryFile file;
        ASSERT_EQ(OpenBinaryFileForReading(huge, &file), FileError::Ok);
        FileIO().BytesLeft = GetBinaryFileLength(file);
        ASSERT_EQ(ReadLayoutFileHeader(file, huge), FileError::Ok);
        EXPECT_EQ(ReadCurrentLayoutEntries(file), FileError::NotValid);
        CloseBinaryFile(&file);
        EXPECT_LE(LayoutCapacity(), GetLayoutFileIndexBound(4096));
        EXPECT_EQ(CountRecordsInUse(), 0);
    }
    EXPECT_EQ(ReadLayoutFile(huge), FileError::NotValid);
    ExpectNewLayout();

    // An entry within the allowance for free rows is stored; the zeros after it are not entries.
    const std::string spare = writeSparse("spare.pct", 60000);
    EXPECT_EQ(ReadLayoutFile(spare), FileError::NotValid);
    ExpectNewLayout();
}

TEST_F(LayoutFileTest, SaveKeepsTheOldFilesPermissions) {
    const std::string target = folder_.File("p.pct");
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(SaveLayoutFile(target), FileError::Ok);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace

namespace {

// The fuzz target's seeds must stay valid layout files, or the fuzzer starts from refusals only.
TEST(LayoutFileSeeds, CommittedFuzzSeedsRead) {
    MessageBoxRecorder boxes;
    ResetTestLayout();
    int32_t seeds = 0;
    for (const auto& e : fs::directory_iterator(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/layout_file")) {
        SCOPED_TRACE(e.path().string());
        EXPECT_EQ(ReadLayoutFile(e.path().string()), FileError::Ok);
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
