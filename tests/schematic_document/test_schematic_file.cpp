// The schematic file's bytes, a save read back and saved again alike, and the damaged files a read
// refuses, leaving a fresh schematic behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/item_board_edge.h"
#include "platform/files.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/file_checks.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;
using namespace schematic_fixture;

namespace {

// Reads `width` bytes starting at `at`, least significant first, by shifting in from the highest
// byte down. For example, bytes 37 00 00 00 (hex) give 55. A 4-byte value with its top bit set
// comes back negative through the cast.
int32_t LittleEndian(const std::string& bytes, size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

// The block's length: from its 1-based position in the header to the end of the file.
size_t BlockLength(const std::string& bytes) {
    // The header holds the block's 1-based position at offset 28, so the block starts at that
    // value minus 1. For example, an 81-byte file with position 55 gives 81 - 54 = 27.
    return bytes.size() - static_cast<size_t>(LittleEndian(bytes, 28, 4) - 1);
}

class SchematicFile : public SchematicFileTest {};

// An empty sheet saves as a 32-byte header, a 22-byte body and a 27-byte block. The block position
// at offset 28 is therefore 32 + 22 + 1 = 55. The 2-byte field at offset 10 must read 3, and the
// first four bytes must equal the fixed value shown.
TEST_F(SchematicFile, EmptySheetGivesA22ByteBodyAndA27ByteBlock) {
    ASSERT_TRUE(RenameLiveSheet("Analog"));
    UserOrigin() = {-1000, 500};
    const std::string bytes = ReadFileBytes(Save());
    ASSERT_EQ(bytes.size(), 32u + 22u + 27u);
    EXPECT_EQ(LittleEndian(bytes, 0, 4), 20010616);
    EXPECT_EQ(LittleEndian(bytes, 10, 2), 3);
    // The six bytes at offset 12 must match what the save writes for the user origin set above.
    EXPECT_EQ(bytes.substr(12, 6), std::string("\x18\xFC\xFF\xF4\x01\x00", 6));
    EXPECT_EQ(LittleEndian(bytes, 28, 4), 55);
    EXPECT_EQ(BlockLength(bytes), 27u);

    // The origin is zeroed before the read, so the values checked afterwards can only have come
    // from the file.
    UserOrigin() = {0, 0};
    // Save() with no name wrote a.sch in the test folder, so this reads back that same file.
    ASSERT_EQ(ReadSchematicFile(folder_.File("a.sch")), FileError::Ok);
    EXPECT_EQ(UserOrigin().x, -1000);
    EXPECT_EQ(UserOrigin().y, 500);
    EXPECT_EQ(GetSheetNameAt(1), "Analog");
    EXPECT_EQ(SheetCount(), 1);
}

// A component with two pins and one wire between them gives a 76-byte block, against 27 for an
// empty sheet.
TEST_F(SchematicFile, OneComponentWithTwoWiredPinsGivesA76ByteBlock) {
    std::vector<int32_t> pins;
    AddComponent("U1", "74LS00", {{1, "A"}, {2, "B"}}, 1000, &pins);
    AddTestWire(pins[0], pins[1]);
    EXPECT_EQ(BlockLength(ReadFileBytes(Save())), 76u);
}

// The pin's packed name and number labels carry negative values (-1 and -5), so the read must keep
// their signs. The text is 255 copies of one byte above 127.
TEST_F(SchematicFile, PackedLabelsAndPinOrientationReadBack) {
    const int32_t pin = AddTestPin(100, 200, 4, "CLK", 3);
    PinRecord& p = PadRecordAt(EntryAt(pin).RecordIndex);
    p.Name = {1, 60, 0, 0, 0, 0, -1};
    p.Number = {2, 60, 5, -5, 0, 0, 0};
    AddTestText(10, 20, std::string(255, '\xE9'), 80, 3, 2);
    AddTestArc(500, 500, 100, SchematicArcType::Arc90, 2);
    const std::string path = Save();
    ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
    const PinRecord& q = PadRecordAt(EntryAt(pin).RecordIndex);
    EXPECT_EQ(q.Orientation, 4);
    EXPECT_EQ(q.InUse, 1);
    EXPECT_EQ(q.Name.Height, 60);
    EXPECT_EQ(q.Name.Shown, -1);
    EXPECT_EQ(q.Number.Orientation, 2);
    EXPECT_EQ(q.Number.Shown, 0);
    EXPECT_EQ(q.Number.OffsetY, -5);
    // The text and the arc were added straight after the pin, so they sit at the next two slots.
    const SchematicTextRecord& t = TextRecordAt(EntryAt(pin + 1).RecordIndex);
    EXPECT_EQ(t.Text, std::string(255, '\xE9'));
    EXPECT_EQ(t.Orientation, 3);
    EXPECT_EQ(t.Weight, 2);
    const SchematicArcRecord& a = ArcRecordAt(EntryAt(pin + 2).RecordIndex);
    EXPECT_EQ(a.Type, SchematicArcType::Arc90);
    EXPECT_EQ(a.Orientation, 2);
}

// Three sheets are saved while Power is live. Reading makes Sheet1 live, and a second save of what
// was read must match the first byte for byte.
TEST_F(SchematicFile, ThreeSheetsWrittenReadAndWrittenAgainAlike) {
    std::vector<int32_t> pins;
    AddTestBorder({{0, 0}, {10000, 0}, {10000, 7500}, {0, 7500}});
    AddComponent("U1", "74LS00", {{1, "A"}, {2, "B"}}, 1000, &pins);
    const int32_t corner = AddTestCorner(3000, 1000);
    AddTestWire(pins[0], corner);
    AddTestWire(corner, pins[1]);
    ASSERT_TRUE(AddNewSheet("Power"));
    AddPort("VCC", 500, 500);
    AddTestText(100, 100, "Note", 60);
    AddTestRect(0, 0, 400, 300);
    AddTestLine(0, 0, 100, 100);
    ASSERT_TRUE(AddNewSheet("Third"));
    AddTestArc(200, 200, 50, SchematicArcType::Circle);
    ASSERT_TRUE(SwitchToSheet("Power"));
    const std::string first = ReadFileBytes(Save("one.sch"));
    // Saving must not change which sheet is live.
    EXPECT_EQ(LiveSheetName(), "Power");

    ASSERT_EQ(ReadSchematicFile(folder_.File("one.sch")), FileError::Ok);
    EXPECT_EQ(LiveSheetName(), "Sheet1");
    EXPECT_EQ(GetSheetNameAt(3), "Third");
    EXPECT_EQ(ReadFileBytes(Save("two.sch")), first);
}

// Wire EndB is pointed at its own EndA slot before the save. The read drops that wire and frees
// its slot, while the text after it keeps its slot rather than moving down.
TEST_F(SchematicFile, WireWithBothEndsOnOneSlotIsDroppedOthersKeepTheirSlots) {
    const int32_t a = AddTestCorner(0, 0);
    const int32_t wire = AddTestWire(a, AddTestCorner(100, 0));
    const int32_t text = AddTestText(0, 0, "T");
    TraceRecordAt(EntryAt(wire).RecordIndex).EndB = a;
    ASSERT_EQ(ReadSchematicFile(Save()), FileError::Ok);
    EXPECT_EQ(EntryAt(wire).Kind, SchematicItemKind::Free);
    EXPECT_EQ(EntryAt(text).Kind, SchematicItemKind::Text);
}

// Saving to a path ending in .sct must still leave a file that reads back with its one text.
TEST_F(SchematicFile, SaveAsTheTemporaryNameKeepsTheFile) {
    AddTestText(0, 0, "kept");
    const std::string path = Save("x.sct");
    ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Text), 1);
}

// Writes a header and then the given body, as a damaged or forged file would hold it.
std::string Compose(const std::string& path, const std::function<void(BinaryFile&)>& body) {
    BinaryFile file;
    EXPECT_EQ(OpenBinaryFileForWriting(path, &file), FileError::Ok);
    WriteSchematicFileHeader(file);
    body(file);
    CloseBinaryFile(&file);
    return path;
}

// Counts the rows that are not Free, from slot 1 to HighestUsed. Slot 0 is never counted.
int32_t CountRowsInUse(const SchematicTableState& table) {
    int32_t used = 0;
    for (int32_t slot = 1; slot <= table.HighestUsed; ++slot)
        used += table.Rows[static_cast<size_t>(slot)].Kind != SchematicItemKind::Free ? 1 : 0;
    return used;
}

// The end mark is a 24-bit zero followed by the end-of-body kind byte: 4 bytes in all, which the
// cuts below rely on.
void EndMark(BinaryFile& f) {
    WriteUInt24ToFile(f, 0, -1);
    WriteByteToFile(f, kEndOfBodyKind, -1);
}

// Each forged body must be refused with NotValid. What is left afterwards must be a new schematic:
// one sheet named Sheet1, no wire corners and four page edges.
TEST_F(SchematicFile, DamagedFilesAreRefusedAndLeaveANewSchematic) {
    int32_t corner = 0, corner2 = 0, text = 0, wire = 0, group = 0, arc = 0;
    std::vector<int32_t> ring;
    // Each read replaces the schematic, so every case starts from the same sheet again.
    auto build = [&] {
        StartSchematic();
        corner = AddTestCorner(0, 0);
        corner2 = AddTestCorner(100, 0);
        text = AddTestText(0, 0, "T");
        wire = AddTestWire(corner, corner2);
        group = AddTestGroup({corner, corner2});
        arc = AddTestArc(0, 0, 10, SchematicArcType::Circle);
        ring = AddTestBorder({{0, 0}, {10, 0}, {10, 10}});
    };
    build();
    // A sound save of the same sheet, kept for the truncation cases at the end.
    const std::string good = ReadFileBytes(Save("good.sch"));

    struct Case {
        const char* name;
        std::function<void(BinaryFile&)> body;
    };
    // `entry` writes one entry under any slot given, and `header` writes a sheet header named S.
    auto entry = [](BinaryFile& f, int32_t slot, SchematicEntry e) { WriteLayoutToFile(f, slot, e); };
    auto header = [](BinaryFile& f) { WriteSheetHeaderToFile(f, "S"); };
    const Case cases[] = {
        {"no end mark",
         [&](BinaryFile& f) {
             // The body stops after an entry, with no end mark.
             header(f);
             entry(f, text, EntryAt(text));
         }},
        {"item before the first sheet",
         [&](BinaryFile& f) {
             // The entry comes before any sheet header.
             entry(f, text, EntryAt(text));
             header(f);
             EndMark(f);
         }},
        {"unknown kind",
         [&](BinaryFile& f) {
             header(f);
             // Hand-built entry: slot 1, kind byte 12, then three 24-bit zeros. This case expects
             // the reader to know no kind 12.
             WriteUInt24ToFile(f, 1, -1);
             WriteByteToFile(f, 12, -1);
             for (int i = 0; i < 3; ++i) WriteUInt24ToFile(f, 0, -1);
             EndMark(f);
         }},
        {"slot 0",
         [&](BinaryFile& f) {
             header(f);
             entry(f, 0, EntryAt(text));
             EndMark(f);
         }},
        {"slot repeated",
         [&](BinaryFile& f) {
             header(f);
             entry(f, 3, EntryAt(text));
             entry(f, 3, EntryAt(text));
             EndMark(f);
         }},
        {"slot far beyond the file, given twice",
         [&](BinaryFile& f) {
             header(f);
             // 16777215 is 2^24 - 1, the largest slot a 24-bit field can name. It is given twice,
             // so the reader must notice the repeat without first growing a table to that size.
             entry(f, 16777215, EntryAt(text));
             entry(f, 16777215, EntryAt(text));
             EndMark(f);
         }},
        {"31 sheets",
         [&](BinaryFile& f) {
             // Thirty-one sheet headers and no entries must still be refused.
             for (int i = 1; i <= 31; ++i) WriteSheetHeaderToFile(f, "S" + std::to_string(i));
             EndMark(f);
         }},
        {"wire end on a text",
         [&](BinaryFile& f) {
             header(f);
             entry(f, corner, EntryAt(corner));
             entry(f, text, EntryAt(text));
             // The wire record is patched only while it is written, then put back, so build() and
             // later cases see the sound record.
             TraceRecordAt(EntryAt(wire).RecordIndex).EndB = text;
             entry(f, wire, EntryAt(wire));
             TraceRecordAt(EntryAt(wire).RecordIndex).EndB = corner2;
             EndMark(f);
         }},
        // Group links are mended (BrokenGroupLinksOpenWithThoseGroupsUndone), but not beside another fault.
        {"group chain loops and a wire end on a text",
         [&](BinaryFile& f) {
             header(f);
             // corner and corner2 each name the other as the next member, which makes a loop. On
             // its own, group-link damage is mended, but the wire ending on a text beside it must
             // still make the whole read fail.
             SchematicEntry a = EntryAt(corner);
             a.NextMember = corner2;
             SchematicEntry b = EntryAt(corner2);
             b.NextMember = corner;
             entry(f, corner, a);
             entry(f, corner2, b);
             entry(f, group, EntryAt(group));
             entry(f, text, EntryAt(text));
             TraceRecordAt(EntryAt(wire).RecordIndex).EndB = text;
             entry(f, wire, EntryAt(wire));
             TraceRecordAt(EntryAt(wire).RecordIndex).EndB = corner2;
             EndMark(f);
         }},
        {"group kind 4",
         [&](BinaryFile& f) {
             header(f);
             // Each of these three cases writes one out-of-range field value and then restores it
             // at once.
             GroupRecordAt(EntryAt(group).RecordIndex).Kind = 4;
             entry(f, group, EntryAt(group));
             GroupRecordAt(EntryAt(group).RecordIndex).Kind = SchematicGroupKind::Plain;
             EndMark(f);
         }},
        {"arc type 7",
         [&](BinaryFile& f) {
             header(f);
             ArcRecordAt(EntryAt(arc).RecordIndex).Type = 7;
             entry(f, arc, EntryAt(arc));
             ArcRecordAt(EntryAt(arc).RecordIndex).Type = SchematicArcType::Circle;
             EndMark(f);
         }},
        {"text weight 3",
         [&](BinaryFile& f) {
             header(f);
             TextRecordAt(EntryAt(text).RecordIndex).Weight = 3;
             entry(f, text, EntryAt(text));
             TextRecordAt(EntryAt(text).RecordIndex).Weight = 1;
             EndMark(f);
         }},
        {"border ring open",
         [&](BinaryFile& f) {
             header(f);
             // Only two entries of the border ring are written, leaving the ring open.
             entry(f, ring[0], EntryAt(ring[0]));
             entry(f, ring[1], EntryAt(ring[1]));
             EndMark(f);
         }},
    };
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // build() runs before Compose because the bodies use the slots and records it sets.
        build();
        const std::string path = Compose(folder_.File("bad.sch"), c.body);
        boxes.Clear();
        EXPECT_EQ(ReadSchematicFile(path), FileError::NotValid);
        // Only an entry of no known kind is an internal error as well.
        if (std::string(c.name) == "unknown kind") {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, "Invalid case in ReadLayoutEntryFromFile()");
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
        EXPECT_EQ(SheetCount(), 1);
        EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::WireCorner), 0);
        EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::PageEdge), 4);
        EXPECT_EQ(LiveSheetName(), "Sheet1");
    }

    // The block position minus 1 is the 0-based end of the body. A 20-byte cut falls inside the
    // 32-byte header, bodyEnd - 7 falls inside the last entry, and bodyEnd - 4 removes exactly the
    // 4-byte end mark.
    const size_t bodyEnd = static_cast<size_t>(LittleEndian(good, 28, 4) - 1);
    const struct {
        const char* name;
        size_t length;
        int16_t code;
    } cuts[] = {{"inside the header", 20, FileError::EndOfData},
                {"inside an entry", bodyEnd - 7, FileError::NotValid},
                {"before the end mark", bodyEnd - 4, FileError::NotValid}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        WriteFileBytes(folder_.File("cut.sch"), good.substr(0, cut.length));
        EXPECT_EQ(ReadSchematicFile(folder_.File("cut.sch")), cut.code);
    }
}

// The slots a file may use follow the entries it holds, not the length it claims: a sparse file of
// 17 MB whose one entry sits at the highest slot a file can name is refused without a large table, as
// is one that spreads its claims over sheets; a slot within the free rows that deletions may leave is
// read.
// A sheet whose slots run past the rows the file may claim (summed over the sheets) is read with its
// rows numbered densely: the table grows with the entries held, never with the slots or the length.
TEST_F(SchematicFile, SlotsPastTheBoundAreNumberedDenselyNotGrowingTheTable) {
    const struct {
        const char* name;
        std::vector<int32_t> slots;  // one sheet for each
    } cases[] = {{"highest slot", {16777215}}, {"within the free rows", {60000}}, {"spread over sheets", {40000, 40000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSchematic();
        const int32_t text = AddTestText(0, 0, "T");
        const std::string path = Compose(folder_.File("sparse.sch"), [&](BinaryFile& f) {
            for (size_t i = 0; i < c.slots.size(); ++i) {
                WriteSheetHeaderToFile(f, "S" + std::to_string(i));
                WriteLayoutToFile(f, c.slots[i], EntryAt(text));
            }
            EndMark(f);
        });
        // Padding the file to 17 MB makes it claim a length that would fit a huge slot. The read
        // must still give each sheet a table of at most 60100 rows, with exactly one row in use.
        std::filesystem::resize_file(path, 17 * 1024 * 1024);
        ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
        EXPECT_EQ(SheetCount(), static_cast<int32_t>(c.slots.size()));
        for (int32_t n = 1; n <= SheetCount(); ++n) {
            const SchematicTableState& table = SheetRowsAt(n);
            EXPECT_LE(table.Capacity, 60100);
            EXPECT_EQ(CountRowsInUse(table), 1);
        }
    }
}

// Sheets an earlier version saved after most of a large sheet was deleted, every row under its own
// slot: they open with the rows numbered densely, every link carried over, a dropped wire passed over.
TEST_F(SchematicFile, OldFilesWithSlotsPastTheBoundOpenNumberedDensely) {
    // Builds two corners, two wires between them and a group. The second wire's EndB is set to a,
    // so a read drops it from the group's chain.
    const auto buildKept = [] {
        const int32_t a = AddTestCorner(0, 0);
        const int32_t b = AddTestCorner(100, 0);
        AddTestWire(a, b);
        const int32_t dropped = AddTestWire(a, b);
        const int32_t text = AddTestText(0, 100, "kept");
        AddTestGroup({a, dropped, text});
        TraceRecordAt(EntryAt(dropped).RecordIndex).EndB = a;
    };
    // Writes each sheet's header and then every row from 1 to HighestUsed under its own slot, the
    // way the older files held them.
    const auto writeOwnSlots = [&](const std::string& name) {
        return Compose(folder_.File(name), [](BinaryFile& f) {
            for (int32_t n = 1; n <= SheetCount(); ++n) {
                WriteSheetHeaderToFile(f, GetSheetNameAt(n));
                const SchematicTableState& table = SheetRowsAt(n);
                for (int32_t slot = 1; slot <= table.HighestUsed; ++slot)
                    WriteLayoutToFile(f, slot, table.Rows[static_cast<size_t>(slot)]);
            }
            EndMark(f);
        });
    };
    StartSchematic();
    buildKept();
    // Baseline: the kept items alone, read back, give the dump that the sparse file must
    // reproduce.
    ASSERT_EQ(ReadSchematicFile(writeOwnSlots("alone.sch")), FileError::Ok);
    const std::string keptAlone = DumpSheet();

    StartSchematic();
    constexpr int32_t kDeleted = 100000;
    // 100000 corners fill slots 1 to 100000 on a grid; for example, i 1234 lands at (2340, 10).
    // The kept items therefore start at slot 100001.
    for (int32_t i = 0; i < kDeleted; ++i) AddTestCorner(i % 1000 * 10, i / 1000 * 10);
    buildKept();
    for (int32_t slot = 1; slot <= kDeleted; ++slot) {
        DeleteItem(SchematicItemKind::WireCorner, EntryAt(slot).RecordIndex);
        FreeLayoutEntry(slot);
    }
    AddNewSheet("Second");  // the sheet after it is read at its own slots
    AddTestText(0, 0, "second");
    const std::string path = writeOwnSlots("old.sch");
    // The read must renumber the kept rows densely, so the dump equals the baseline. The dropped
    // wire leaves its group without any group being undone, and the second sheet's single text
    // ends up at slot 1.
    ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
    EXPECT_FALSE(LastSchematicReadUndidGroups());
    ASSERT_EQ(LiveSheetName(), "Sheet1");
    EXPECT_TRUE(AreLiveSheetLinksSound());
    EXPECT_EQ(DumpSheet(), keptAlone);
    SwitchToSheet("Second");
    EXPECT_EQ(LayoutHighestUsed(), 1);
}

// Groups expected after a read: each group slot with its members in chain order.
using GroupsAfterRead = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

// The live sheet's groups are exactly `groups`, each chaining its members, which name it; every one of
// `items` is in use, and top-level unless a group holds it.
void ExpectOnlyTheseGroups(const GroupsAfterRead& groups, const std::vector<int32_t>& items) {
    std::vector<int32_t> grouped;
    for (const auto& [group, members] : groups) {
        SCOPED_TRACE(group);
        ASSERT_EQ(EntryAt(group).Kind, SchematicItemKind::Group);
        std::vector<int32_t> chain;
        for (int32_t m = GroupRecordAt(EntryAt(group).RecordIndex).FirstMember;
             m != 0 && chain.size() <= members.size(); m = EntryAt(m).NextMember) {
            chain.push_back(m);
            EXPECT_EQ(EntryAt(m).Parent, group);
        }
        EXPECT_EQ(chain, members);
        grouped.insert(grouped.end(), members.begin(), members.end());
    }
    EXPECT_EQ(CountEntriesOfKind(SchematicItemKind::Group), static_cast<int32_t>(groups.size()));
    // Each listed item must be in use, and any item outside the groups must have both Parent and
    // NextMember at 0.
    for (int32_t item : items) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(IsEntryInUse(item));
        if (std::find(grouped.begin(), grouped.end(), item) != grouped.end()) continue;
        EXPECT_EQ(EntryAt(item).Parent, 0);
        EXPECT_EQ(EntryAt(item).NextMember, 0);
    }
}

// Files whose only fault is in their group links, as older versions' editing saved them (a group that
// took itself as its member after a merge among them): the groups those links break are undone, their
// members kept top-level, on whichever sheet they are; the reader says so for the open commands' note,
// and the mended schematic saves clean. A wire dropped for joining a node to itself leaves its group's
// chain without undoing the group.
TEST_F(SchematicFile, BrokenGroupLinksOpenWithThoseGroupsUndone) {
    int32_t corner = 0, corner2 = 0, text = 0, text2 = 0, wire = 0, group = 0, arc = 0;
    auto build = [&] {
        StartSchematic();
        corner = AddTestCorner(0, 0);
        corner2 = AddTestCorner(100, 0);
        text = AddTestText(0, 0, "T");
        text2 = AddTestText(0, 100, "U");
        wire = AddTestWire(corner, corner2);
        group = AddTestGroup({corner, corner2});
        arc = AddTestArc(0, 0, 10, SchematicArcType::Circle);
    };
    struct Case {
        const char* name;
        std::function<GroupsAfterRead()> damage;  // returns the groups left after the read
        bool noted;
    };
    // Each damage edits Sheet1 only and returns the groups that should survive the read. `noted`
    // says whether LastSchematicReadUndidGroups must report the undoing.
    const Case cases[] = {
        {"a chain naming a missing slot",
         [&] {
             // Slot 500 is far past anything this small sheet uses.
             MutableEntry(corner2).NextMember = 500;
             return GroupsAfterRead{};
         },
         true},
        {"a parent that is not a group",
         [&] {
             MutableEntry(text).Parent = arc;
             return GroupsAfterRead{{group, {corner, corner2}}};
         },
         true},
        {"a group its own member",
         [&] {
             const int32_t self = AddTestGroup({text, text2});
             MutableEntry(text2).NextMember = self;
             MutableEntry(self).Parent = self;
             return GroupsAfterRead{{group, {corner, corner2}}};
         },
         true},
        {"two groups each the other's member",
         [&] {
             // outer holds group, group's chain runs on into outer, and outer names group as its
             // parent. Each group is then inside the other, so both are undone.
             const int32_t outer = AddTestGroup({group, text});
             MutableEntry(outer).Parent = group;
             MutableEntry(corner2).NextMember = outer;
             return GroupsAfterRead{};
         },
         true},
        {"a chain that comes round on itself, inside another group",
         [&] {
             const int32_t outer = AddTestGroup({text, group, text2});
             // corner2 points back to corner, so the inner group is undone. outer keeps text and
             // text2 and drops the group from its chain.
             MutableEntry(corner2).NextMember = corner;
             return GroupsAfterRead{{outer, {text, text2}}};
         },
         true},
        // Entries that name a group but stand on no chain of it go top-level.
        {"an entry naming a group on no chain of it",
         [&] {
             MutableEntry(text).Parent = group;
             return GroupsAfterRead{{group, {corner, corner2}}};
         },
         true},
        {"a second chain running into a group's chain",
         [&] {
             MutableEntry(text).Parent = group;
             MutableEntry(text2).Parent = group;
             MutableEntry(text).NextMember = text2;
             MutableEntry(text2).NextMember = corner2;
             return GroupsAfterRead{{group, {corner, corner2}}};
         },
         true},
        {"an entry naming a group with no member",
         [&] {
             // The empty group's record has no first member, while text still names it as parent.
             // The group is gone after the read, and text goes top-level.
             const int32_t empty = AddTestGroup({text});
             GroupRecordAt(EntryAt(empty).RecordIndex).FirstMember = 0;
             return GroupsAfterRead{{group, {corner, corner2}}};
         },
         true},
        {"a dropped wire in a chain",
         [&] {
             const int32_t held = AddTestGroup({text, wire, text2});
             // The wire's EndB is set to corner, so both its ends are on one slot. The read drops
             // the wire from held's chain, but held survives and nothing is noted.
             TraceRecordAt(EntryAt(wire).RecordIndex).EndB = corner;
             return GroupsAfterRead{{group, {corner, corner2}}, {held, {text, text2}}};
         },
         false},
        {"groups left empty by dropped wires, inside another group",
         [&] {
             // first and second each hold only a wire that the read drops. Both groups vanish,
             // outer is left holding text alone, and nothing is noted.
             const int32_t wire2 = AddTestWire(corner, corner2);
             const int32_t first = AddTestGroup({wire});
             const int32_t second = AddTestGroup({wire2});
             const int32_t outer = AddTestGroup({first, text, second});
             TraceRecordAt(EntryAt(wire).RecordIndex).EndB = corner;
             TraceRecordAt(EntryAt(wire2).RecordIndex).EndA = corner2;
             return GroupsAfterRead{{group, {corner, corner2}}, {outer, {text}}};
         },
         false},
    };
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // A second sheet follows, so the damaged Sheet1 is read before it. Sheet1 is made live
        // again so that the damage lands on it.
        AddNewSheet("Second");  // the damaged sheet is read before another
        AddTestText(0, 0, "second");
        SwitchToSheet("Sheet1");
        const GroupsAfterRead groups = c.damage();
        // The net extraction of the save may complain of the damaged links; the read must not.
        const std::string path = Save("groups.sch");
        boxes.Clear();
        ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
        // The read itself must raise no message box, whatever the save's net extraction may have
        // shown before boxes.Clear().
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(LastSchematicReadUndidGroups(), c.noted);
        EXPECT_EQ(SheetCount(), 2);
        ASSERT_EQ(LiveSheetName(), "Sheet1");
        EXPECT_TRUE(AreLiveSheetLinksSound());
        ExpectOnlyTheseGroups(groups, {corner, corner2, text, text2, arc});

        // Saving the mended sheet and reading it again must report nothing undone and give the
        // same dump.
        const std::string mended = DumpSheet();
        ASSERT_EQ(ReadSchematicFile(Save("again.sch")), FileError::Ok);
        EXPECT_FALSE(LastSchematicReadUndidGroups());
        EXPECT_EQ(DumpSheet(), mended);
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

// Sheets holding more free rows than a reader allows (most of a large sheet deleted) save with their
// rows numbered anew, every link carried over; up to that, every row keeps its slot.
TEST_F(SchematicFile, ASheetWithMostOfItDeletedSavesAndReopens) {
    const auto buildKept = [] {
        const int32_t a = AddTestCorner(0, 0);
        const int32_t b = AddTestCorner(100, 0);
        AddTestWire(a, b);
        const int32_t text = AddTestText(0, 100, "kept");
        AddTestGroup({a, text});
    };
    StartSchematic();
    buildKept();
    ASSERT_EQ(ReadSchematicFile(Save("alone.sch")), FileError::Ok);
    const std::string keptAlone = DumpSheet();
    const struct {
        const char* name;
        int32_t deleted;
        bool renumbered;
    } cases[] = {{"as many free rows as a reader allows", 65536, false}, {"one more", 65537, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSchematic();
        for (int32_t i = 0; i < c.deleted; ++i) AddTestCorner(i % 1000 * 10, i / 1000 * 10);
        buildKept();
        for (int32_t slot = 1; slot <= c.deleted; ++slot) {
            DeleteItem(SchematicItemKind::WireCorner, EntryAt(slot).RecordIndex);
            FreeLayoutEntry(slot);
        }
        ASSERT_EQ(ReadSchematicFile(Save("deleted.sch")), FileError::Ok);
        if (c.renumbered) {
            EXPECT_EQ(DumpSheet(), keptAlone);
        } else {
            EXPECT_EQ(LayoutHighestUsed(), c.deleted + 5);
        }
    }
}

// An empty name and two repeats of Sheet1 must read back as Sheet1, Sheet2 and Sheet3.
TEST_F(SchematicFile, EmptyAndRepeatedSheetNamesGetFreeNames) {
    const std::string path = Compose(folder_.File("names.sch"), [](BinaryFile& f) {
        WriteSheetHeaderToFile(f, "");
        WriteSheetHeaderToFile(f, "Sheet1");
        WriteSheetHeaderToFile(f, "Sheet1");
        EndMark(f);
    });
    ASSERT_EQ(ReadSchematicFile(path), FileError::Ok);
    EXPECT_EQ(GetSheetNameAt(1), "Sheet1");
    EXPECT_EQ(GetSheetNameAt(2), "Sheet2");
    EXPECT_EQ(GetSheetNameAt(3), "Sheet3");
}

TEST_F(SchematicFile, HeaderFormatsAndMissingFiles) {
    const std::string good = ReadFileBytes(Save());
    const struct {
        int16_t format;
        int16_t code;
    } formats[] = {{1, FileError::SchematicNotValid}, {4, FileError::NewerVersion}, {2, FileError::Ok}};
    for (const auto& c : formats) {
        SCOPED_TRACE(c.format);
        std::string bytes = good;
        // Only the low byte of the 2-byte format field at offset 10 is replaced. Format 1 is
        // refused as not a schematic, 4 as newer, and 2 still reads.
        bytes[10] = static_cast<char>(c.format);
        WriteFileBytes(folder_.File("f.sch"), bytes);
        EXPECT_EQ(ReadSchematicFile(folder_.File("f.sch")), c.code);
    }
    // A path that does not exist gives NotFound.
    EXPECT_EQ(ReadSchematicFile(folder_.File("none.sch")), FileError::NotFound);
    EXPECT_EQ(GetFileErrorMessage(FileError::NotValid, "a.sch"), "The file \"a.sch\" is not a valid Wiremill file.");
}

// Wiremill tells a failed save as the layout program does: with what the writer noted for that file, or
// without a note the code's own text; a save through another user's link in a shared folder is refused.
TEST_F(SchematicFile, AFailedSaveIsToldWithWhatStoppedTheWriter) {
    using platform::FileReplaceStep;
    const std::string path = "/home/me/a.sch";
    const std::string readOnly = "The file \"/home/me/a.sch\" is read-only.  It was not replaced.";
    const std::string foreignLink =
        "The file \"/home/me/a.sch\" is a link made by another user in a shared folder.  It was not "
        "followed, and "
        "nothing was written.";
    const struct {
        const char* name;
        int16_t code;
        std::string notedPath;
        platform::FileReplaceResult noted;
        std::string expected;
    } cases[] = {
        {"a size limit",
         FileError::WriteFailed,
         path,
         {FileReplaceStep::Write, "File too large", EFBIG, {}},
         "The file \"/home/me/a.sch\" can not be written: File too large."},
        {"a full disk",
         FileError::WriteFailed,
         path,
         {FileReplaceStep::Write, "No space left on device", ENOSPC, {}},
         "Can not write the file to disk.  The disk is full.  File: \"/home/me/a.sch\""},
        {"a folder that refuses a new file",
         FileError::WriteFailed,
         path,
         {FileReplaceStep::Open, "Permission denied", EACCES, "/home/me"},
         "The file \"/home/me/a.sch\" can not be written: no new file can be made in the folder "
         "\"/home/me\": "
         "Permission denied."},
        {"a write without a note",
         FileError::WriteFailed,
         "",
         {},
         "Can not write the file to disk.  The disk is full."},
        {"a rename refused",
         FileError::RenameFailed,
         path,
         {FileReplaceStep::Replace, "Device or resource busy", EBUSY, {}},
         "File failed to rename.  The file \"/home/me/a.sch\" can not be replaced: Device or resource busy."},
        {"a rename without a note", FileError::RenameFailed, "", {}, "File failed to rename."},
        {"a read-only file",
         FileError::ReadOnlyFile,
         path,
         {FileReplaceStep::ReadOnly, platform::kReadOnlyReason, 0, {}},
         readOnly},
        {"a read-only file without a note", FileError::ReadOnlyFile, "", {}, readOnly},
        {"another user's link without a note", FileError::ForeignLink, "", {}, foreignLink},
        {"another user's file in a shared folder without a note",
         FileError::ForeignFile,
         "",
         {},
         "The file \"/home/me/a.sch\" was made by another user in a shared folder.  It was not replaced."},
    };
    // Each case notes an outcome under notedPath, or notes none when that path is empty. The
    // message for `path` must then use the note's step, text and errno, or fall back to the code's
    // own text without one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoteWriteOutcome(c.notedPath, c.noted);
        EXPECT_EQ(GetFileErrorMessage(c.code, path), c.expected);
    }
    // The note is cleared so it cannot carry into the link save below.
    NoteWriteOutcome("", {});

    const std::string shared = folder_.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    // Mode 01777 makes the folder writable by everyone, with the sticky bit set, which is the
    // shared folder this case needs.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string link = shared + "/a.sch";
    ASSERT_EQ(::symlink(folder_.File("a.sch").c_str(), link.c_str()), 0);
    // Giving the link to uid 65534 needs root; without it the test is skipped here.
    if (::lchown(link.c_str(), 65534, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "another user's links need root";
    // The save through the link must be refused with ForeignLink. The check below confirms the
    // link's target was never created.
    const int16_t code = SaveSchematicFile(link);
    EXPECT_EQ(code, FileError::ForeignLink);
    EXPECT_EQ(GetFileErrorMessage(code, link),
              "The file \"" + link +
                  "\" is a link made by another user in a shared folder.  It was "
                  "not followed, and nothing was written.");
    EXPECT_FALSE(std::filesystem::exists(folder_.File("a.sch")));
    NoteWriteOutcome("", {});
}

}  // namespace
}  // namespace wiremill
