// Component files: saved from a board and read back into the temp list, damaged files and files whose
// links cannot be placed refused with the layout untouched, the name lists, favourites and the name
// rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/component_files.h"
#include "components/temp_component.h"
#include "components_fixture.h"
#include "layout_document/component_file_header.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/peak_memory.h"

namespace {

// Fixture for writing component files and reading them back. It builds a real component on the
// board, or writes raw files entry by entry with arbitrary links.
class ComponentFileTest : public ComponentsTest {
   protected:
    // A component U1 of three pads (pins 3, 1, 2), a silkscreen rectangle and a text, selected.
    int32_t BuildComponent() {
        // Pads are placed at x 1000, 1100 and 1200 on y 1000. Pin numbers 3, 1, 2 put pin 1 on the
        // middle pad, at (1100, 1000).
        pads_ = {AddTestPad(1000, 1000), AddTestPad(1100, 1000), AddTestPad(1200, 1000)};
        const int16_t pins[] = {3, 1, 2};
        for (int k = 0; k < 3; ++k) PadRecordAt(LayoutEntryAt(pads_[k]).RecordIndex).Pin = pins[k];
        rect_ = AddTestRect(950, 900, 1250, 1100);
        text_ = AddTestText(1000, 800, "U1");
        // The group holds five members. Selecting its tree selects six entries (the group plus its
        // members), which is the row count a read of the saved file gives.
        group_ = AddTestGroup({pads_[0], pads_[1], pads_[2], rect_, text_}, GroupKind::Component, "U1");
        // The selection is cleared first so that only this tree is selected.
        ClearSelection();
        SelectEntryTree(group_);
        return group_;
    }

    // A component file written entry by entry: each row's index, kind, links and record.
    struct RawEntry {
        int32_t index;
        int16_t kind;
        int32_t record;
        int32_t parent = 0;
        int32_t next = 0;
    };
    // WriteRaw writes a component header, then each row under its given index. A failed step is
    // reported but writing goes on, and the path is returned for reading.
    std::string WriteRaw(const std::string& name, const std::vector<RawEntry>& rows) {
        const std::string path = CustomComponentsFolder() + name + ".p";
        BinaryFile file;
        EXPECT_EQ(OpenBinaryFileForWriting(path, &file), FileError::Ok);
        EXPECT_EQ(WriteComponentFileHeader(file), FileError::Ok);
        for (const RawEntry& r : rows) {
            LayoutEntry e;
            e.Kind = r.kind;
            e.RecordIndex = r.record;
            e.Parent = r.parent;
            e.NextMember = r.next;
            // The index is passed apart from the entry, so a file can hold any numbering,
            // including 0 and repeated numbers, which the link tests need.
            EXPECT_EQ(WriteLayoutToFile(file, r.index, e), FileError::Ok);
        }
        CloseBinaryFile(&file);
        return path;
    }
    // PadRecord1 adds a round pad record (sizes 60, hole 350, all copper layers) to the record
    // store and returns its index for raw rows to point at.
    static int32_t PadRecord1() {
        PadRecord p;
        p.Shape = PadShape::Round;
        p.Size1 = p.Size2 = 60;
        p.Hole = 350;
        p.Layer = Layer::AllCopper;
        return AddPad(p);
    }
    // GroupRecord1 adds a component group record whose FirstMember is an entry number in the
    // file's own numbering.
    static int32_t GroupRecord1(int32_t firstMember) {
        GroupRecord g;
        g.Kind = GroupKind::Component;
        g.FirstMember = firstMember;
        return AddGroup(g);
    }

    std::vector<int32_t> pads_;
    int32_t rect_ = 0, text_ = 0, group_ = 0;
};

// Members walks FirstMember and then each NextMember until 0. The cap of 100 ends the walk if the
// links form a ring.
std::vector<int32_t> Members(int32_t group) {
    std::vector<int32_t> members;
    for (int32_t m = GroupRecordAt(LayoutEntryAt(group).RecordIndex).FirstMember; m != 0 && members.size() < 100;
         m = LayoutEntryAt(m).NextMember)
        members.push_back(m);
    return members;
}

TEST_F(ComponentFileTest, SavedComponentIsReadAndPlacedWithItsLinksAndTheFilesName) {
    BuildComponent();
    const std::string path = CustomComponentsFolder() + "Header3.p";
    // Both calls return 0 when they succeed.
    ASSERT_EQ(WriteSelectionToComponentFile(path), 0);
    ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
    ASSERT_EQ(TempComponentCount(), 6);

    // The reference point is the pin-1 pad, not the first pad or the centre of the group.
    const Point r = GetTempComponentRefPoint();
    EXPECT_EQ(r, (Point{1100, 1000})) << "held by the pad with pin 1";
    Rect moved;
    // Moving the reference point to (5000, 3000) shifts everything by (+3900, +2000). The pad at
    // 1000 goes to 4900 and the rectangle from 950,900 to 1250,1100 goes to 4850,2900 to
    // 5150,3100.
    MoveTempComponentTo({5000, 3000}, &moved);
    // Clearing undo and selection leaves only what the placement itself records.
    ClearUndoList();
    ClearSelection();
    // Placed entries take numbers above the highest one now in use, so the scan below looks only
    // there.
    const int32_t before = LayoutHighestUsed();
    CopyComponentListToLayout();
    int32_t group = 0;
    for (int32_t e = before + 1; e <= LayoutHighestUsed(); ++e)
        if (LayoutEntryAt(e).Kind == ItemKind::Group) group = e;
    ASSERT_NE(group, 0);
    const GroupRecord& g = GroupRecordAt(LayoutEntryAt(group).RecordIndex);
    // The component name comes from the file name, while the label "U1" travels inside the file.
    EXPECT_EQ(g.ComponentName, "Header3");
    EXPECT_EQ(g.Label, "U1");
    const std::vector<int32_t> members = Members(group);
    // The five members keep their saved order: members[0] and members[2] are the outer pads,
    // members[3] is the rectangle.
    ASSERT_EQ(members.size(), 5u);
    for (int32_t m : members) EXPECT_EQ(LayoutEntryAt(m).Parent, group);
    EXPECT_EQ(GetItemAPos(members[0]), (Point{4900, 3000}));
    EXPECT_EQ(GetItemAPos(members[2]), (Point{5100, 3000}));
    const RectRecord& rect = RectRecordAt(LayoutEntryAt(members[3]).RecordIndex);
    EXPECT_EQ((Rect{rect.X1, rect.Y1, rect.X2, rect.Y2}), (Rect{4850, 2900, 5150, 3100}));
    // The placed group and its five members are left selected.
    EXPECT_EQ(Selection().LiveCount, 6);

    // The whole placement is one undo step.
    Undo();
    // Undo removes every placed entry at once, bringing the highest used number back to what it
    // was before the placement.
    EXPECT_EQ(LayoutHighestUsed(), before);
    ClearTempComponentList();
}

TEST_F(ComponentFileTest, DamagedFilesAreRefusedWithTheLayoutUnchanged) {
    BuildComponent();
    const std::string good = CustomComponentsFolder() + "good.p";
    ASSERT_EQ(WriteSelectionToComponentFile(good), 0);
    // The bytes of a good file are the source of every damaged variant below.
    const std::string bytes = ReadFile(good);
    ClearSelection();
    // This snapshot is compared after each refused read to show the layout was not touched.
    const std::string layout = DumpLayout();

    std::string badMagic = bytes;
    // Flipping the low bit of the first byte spoils the magic.
    badMagic[0] ^= 1;
    std::string newer = bytes;
    // Byte 10 is set to 15, which the reader reports as a newer format.
    newer[10] = 15;
    // Two extra bytes after the last entry are ignored: all six rows still read.
    std::string strays = bytes + std::string(2, '\x07');
    struct Case {
        const char* name;
        std::string bytes;
        int16_t expected;
        int32_t rows;
    };
    // Tracing the lengths: 27 bytes ends in EndOfData, while 28 bytes reads as a header with no
    // entries and succeeds with 0 rows.
    std::vector<Case> cases = {{"27 bytes", bytes.substr(0, 27), FileError::EndOfData, 0},
                               {"header only", bytes.substr(0, 28), FileError::Ok, 0},
                               {"wrong magic", badMagic, FileError::NotValid, 0},
                               {"format 15", newer, FileError::NewerVersion, 0},
                               {"two stray bytes", strays, FileError::Ok, 6}};
    // Every cut from 31 bytes upward in steps of 7 yields 102 and leaves no rows.
    for (size_t cut = 31; cut < bytes.size(); cut += 7) cases.push_back({"cut entry", bytes.substr(0, cut), 102, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = CustomComponentsFolder() + "bad.p";
        WriteFile(path, c.bytes);
        EXPECT_EQ(ReadComponentFileIntoTempList(path), c.expected);
        EXPECT_EQ(TempComponentCount(), c.rows);
        // The temp list is emptied between cases, so each row count is that case's alone.
        ClearTempComponentList();
        EXPECT_EQ(DumpLayout(), layout);
    }
    EXPECT_EQ(ReadComponentFileIntoTempList(CustomComponentsFolder() + "missing.p"), FileError::NotFound);
}

TEST_F(ComponentFileTest, LinksThatCannotBePlacedAreRefused) {
    struct Case {
        const char* name;
        std::vector<RawEntry> rows;
        int16_t expected;
    };
    // These two pad records are shared by every case. Rows of kind 1 point at group records and
    // rows of kind 3 at pad records.
    const int32_t p1 = PadRecord1(), p2 = PadRecord1();
    // Rows read {index, kind, record, parent, next}. In "sound", group 10 starts at pad 1, whose
    // next is pad 2, which ends the chain. "member ring" links 1 to 2 and back to 1. "parent ring"
    // makes 10 and 11 each other's parent.
    const std::vector<Case> cases = {
        {"sound", {{10, 1, GroupRecord1(1)}, {1, 3, p1, 10, 2}, {2, 3, p2, 10, 0}}, FileError::Ok},
        {"links to entries not in the file", {{10, 1, GroupRecord1(7)}, {1, 3, p1, 10, 9}}, FileError::Ok},
        {"repeated entry number", {{10, 1, GroupRecord1(1)}, {1, 3, p1, 10, 0}, {1, 3, p2, 10, 0}}, 102},
        {"entry number 0", {{0, 3, p1}}, 102},
        {"parent is a pad", {{1, 3, p1, 2, 0}, {2, 3, p2}}, 102},
        {"chain into another parent",
         {{10, 1, GroupRecord1(1)}, {11, 1, GroupRecord1(2)}, {1, 3, p1, 10, 2}, {2, 3, p2, 11, 0}},
         102},
        {"first member of another parent", {{10, 1, GroupRecord1(2)}, {11, 1, GroupRecord1(0)}, {2, 3, p2, 11}}, 102},
        {"member ring", {{10, 1, GroupRecord1(1)}, {1, 3, p1, 10, 2}, {2, 3, p2, 10, 1}}, 102},
        {"member names itself", {{10, 1, GroupRecord1(1)}, {1, 3, p1, 10, 1}}, 102},
        {"parent ring", {{10, 1, GroupRecord1(11), 11}, {11, 1, GroupRecord1(10), 10}}, 102},
        {"own parent", {{10, 1, GroupRecord1(0), 10}}, 102},
    };
    // The layout and the count of records in use are taken before any case runs, to compare
    // against afterwards.
    const std::string layout = DumpLayout();
    const int32_t made = CountRecordsInUse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteRaw("raw", c.rows);
        EXPECT_EQ(ReadComponentFileIntoTempList(path), c.expected);
        // An accepted file is placed and then undone, so the layout must come back to the snapshot
        // as well.
        if (c.expected == FileError::Ok) {
            ClearUndoList();
            CopyComponentListToLayout();
            ClearSelection();
            ClearTempComponentList();
            Undo();
        } else {
            EXPECT_EQ(TempComponentCount(), 0);
        }
        // The undo list is cleared after every case before the layout is compared.
        ClearUndoList();
        EXPECT_EQ(DumpLayout(), layout);
    }
    // Only the records the test made itself are left: the reader freed every record it read.
    EXPECT_EQ(CountRecordsInUse(), made);
}

TEST_F(ComponentFileTest, MemberWhoseNextIsNotInTheFileEndsTheChain) {
    const int32_t p1 = PadRecord1();
    // The pad names entry 99 as its next member, and the file holds no entry 99.
    const std::string path = WriteRaw("raw", {{10, 1, GroupRecord1(1)}, {1, 3, p1, 10, 99}});
    ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
    EXPECT_EQ(LookupNewIDOfTempItem(0), 0);
    CopyComponentListToLayout();
    // Temp rows are numbered from 1 in file order: row 1 is the group and row 2 the pad. NewEntry
    // is the layout entry each row became.
    const int32_t group = TempComponentRow(1).NewEntry;
    const int32_t pad = TempComponentRow(2).NewEntry;
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(group).RecordIndex).FirstMember, pad);
    EXPECT_EQ(LayoutEntryAt(pad).Parent, group);
    // The unknown 99 becomes 0, which ends the chain at the pad.
    EXPECT_EQ(LayoutEntryAt(pad).NextMember, 0);
    // The group takes its component name from the file name, "raw".
    EXPECT_EQ(GroupRecordAt(LayoutEntryAt(group).RecordIndex).ComponentName, "raw");
}

// A member naming its group whose place in the chain is an entry the file does not hold: no chain of
// the placed group holds it, so it is placed top-level and the board's links stay sound.
TEST_F(ComponentFileTest, MemberOnNoChainInTheFileIsPlacedTopLevel) {
    const int32_t p1 = PadRecord1();
    // Both the group's first member (7) and the pad's next (9) are missing from the file, so pad 1
    // sits on no chain even though it names group 10.
    const std::string path = WriteRaw("raw", {{10, 1, GroupRecord1(7)}, {1, 3, p1, 10, 9}});
    ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
    CopyComponentListToLayout();
    const int32_t pad = TempComponentRow(2).NewEntry;
    EXPECT_EQ(LayoutEntryAt(pad).Parent, 0);
    EXPECT_EQ(LayoutEntryAt(pad).NextMember, 0);
    // CheckLayoutFileLinks shows that the board's links as a whole stay consistent after placing
    // it.
    EXPECT_EQ(CheckLayoutFileLinks(), FileError::Ok);
}

TEST_F(ComponentFileTest, FailedSaveKeepsTheOldFileWhole) {
    BuildComponent();
    const std::string path = CustomComponentsFolder() + "keep.p";
    WriteFile(path, "old contents");
    // The limit of 8 makes the component write fail with WriteFailed.
    const int16_t code = WriteWithFileSizeLimit(8, [&] { return WriteSelectionToComponentFile(path); });
    EXPECT_EQ(code, FileError::WriteFailed);
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(CustomComponentsFolder()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(ComponentFileTest, AFailedFavouritesSaveIsToldAndKeepsTheOldFile) {
    const std::string path = CustomFolder() + "FavoritePCBComponents.cfg";
    // WriteFileBytes keeps the CR LF exactly as given.
    WriteFileBytes(path, " 1 Opamp\r\n");
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    AddFavoriteComponent("A much longer name than the limit allows", 1);
    // The write's result is not returned, so the failure shows only as the box checked below.
    WriteWithFileSizeLimit(8, [] {
        WriteFavoriteComponentsFile();
        return 0;
    });
    EXPECT_EQ(ReadFile(path), " 1 Opamp\r\n");
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].text, "The file \"" + path + "\" can not be written: File too large.");
    // The added name stays at slot 2 even though the file was not written.
    EXPECT_EQ(FindFavoriteComponent("A much longer name than the limit allows", 1), 2) << "the list stays as chosen";
}

TEST_F(ComponentFileTest, NameListsMatchPInAnyCaseAndSortByCodeUnit) {
    // Only names ending in .p, in either case, count. "x.pp" and "notes.txt" do not, and neither
    // does the folder named folder.p made below.
    for (const char* name : {"abc.p", "ABC.P", "b.p", "notes.txt", "x.pp", "Zed.p"})
        WriteFile(CustomComponentsFolder() + name, "");
    std::filesystem::create_directories(CustomComponentsFolder() + "folder.p");
    ReadCustomComponentNames();
    // Code-unit order puts capitals first: "ABC" < "Zed" < "abc" < "b". "abc" and "ABC" are listed
    // apart.
    EXPECT_EQ(CustomComponentNames(), (std::vector<std::string>{"ABC", "Zed", "abc", "b"}));
    ReadLibraryComponentNames();
    // The fixture's library folder is empty.
    EXPECT_TRUE(LibraryComponentNames().empty());
}

TEST_F(ComponentFileTest, FavouritesLinesAndTable) {
    // Each line is trimmed, its first character is the source, the second is skipped, and the rest
    // is the name. "1 Opamp", "0 DIP8" and "2 Other" are kept in slots 1 to 3. "7 Seven", the
    // blank line, "a/b" (an invalid name) and "Resistor" leave nothing.
    ReadFavoriteComponentsText(" 1 Opamp\r\n7 Seven\r\n\r\n 0 a/b\r\n0 DIP8\r\n 2 Other\r\nResistor\r\n");
    ASSERT_EQ(FavoriteCapacity(), 100);
    EXPECT_EQ(FavoriteAt(1).Name, "Opamp");
    EXPECT_EQ(FavoriteAt(1).Source, 1);
    EXPECT_EQ(FavoriteAt(2).Name, "DIP8");
    EXPECT_EQ(FavoriteAt(2).Source, 0);
    EXPECT_EQ(FavoriteAt(3).Source, 2);
    EXPECT_EQ(FavoriteAt(4).Source, -1);
    // A find needs the name in its exact case and the matching source.
    EXPECT_EQ(FindFavoriteComponent("opamp", 1), -1);
    EXPECT_EQ(FindFavoriteComponent("Opamp", 0), -1);
    SortFavoriteComponents();
    // The written form is a blank, the source digit, a blank and the name, with CR LF after each
    // line.
    EXPECT_EQ(GetFavoriteComponentsText(), " 0 DIP8\r\n 1 Opamp\r\n 2 Other\r\n");
    // DIP8 sat in slot 1 after the sort, yet "New" goes to slot 4, after the last slot used.
    RemoveFavoriteComponent("DIP8", 0);
    AddFavoriteComponent("New", 1);
    EXPECT_EQ(FindFavoriteComponent("New", 1), 4) << "removing leaves the hint where it was";

    // Resetting the lists here empties the favourites, so the adds below start from nothing.
    InitComponentLists();
    // One hundred adds fill a capacity of 100 exactly, without growing it.
    for (int k = 1; k <= 100; ++k) AddFavoriteComponent("C" + std::to_string(k), 1);
    EXPECT_EQ(FavoriteCapacity(), 100);
    WriteFavoriteComponentsFile();
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_EQ(FavoriteAt(100).Name, "C100");
    // One add past 100 raises the capacity from 100 to 200.
    AddFavoriteComponent("C101", 1);
    EXPECT_EQ(FavoriteCapacity(), 200);

    std::remove((CustomFolder() + "FavoritePCBComponents.cfg").c_str());
    // With the file gone, the read returns -1 and leaves an empty list of capacity 0.
    EXPECT_EQ(ReadFavoriteComponentsFile(), -1);
    EXPECT_EQ(FavoriteCapacity(), 0);
}

// A line is taken apart as it comes, without holding more of it than a name can take: the blanks
// around a line, a CR before its end, the name from the third character of the line on.
TEST_F(ComponentFileTest, FavouritesLinesTakenApartAsTheyCome) {
    struct Case {
        const char* name;
        std::string text;
        std::string read;  // the table written back
    };
    // Going by the cases below, this name length of 61 is the longest the rule accepts.
    const std::string longest(kLongestComponentName, 'a');
    // Tracing the cases: "3" has no name and is dropped. A name of 62 characters, or one with 300
    // blanks inside, is longer than any name can be and is dropped. Blanks outside the line are
    // trimmed whatever their number.
    const Case cases[] = {
        {"blanks around the line and the name", "   1   My part  \r\n", " 1 My part\r\n"},
        {"the second character is passed over", "1xName\n3\n", " 1 Name\r\n"},
        {"a last line without a line end, its CR dropped", " 1 A\n 0 DIP8\r", " 1 A\r\n 0 DIP8\r\n"},
        {"a name of 61 characters, one of 62", " 1 " + longest + "\n 1 " + longest + "b\n", " 1 " + longest + "\r\n"},
        {"a name holding a long run of blanks", " 1 a" + std::string(300, ' ') + "b\n 1 c\n", " 1 c\r\n"},
        {"blanks beyond any name around a valid line",
         std::string(100000, ' ') + "1 a" + std::string(100000, ' ') + "\n", " 1 a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reading replaces the list, so each expected output holds only that case's lines.
        ReadFavoriteComponentsText(c.text);
        EXPECT_EQ(GetFavoriteComponentsText(), c.read);
    }
}

// A favourites file of `count` valid names C1, C2, ... after a line that names nothing.
std::string FavouritesText(int count) {
    // The first line keeps nothing (source 7), so a file of count names has count + 1 lines.
    std::string text = "7 Skipped\r\n";
    for (int k = 1; k <= count; ++k) text += " 1 C" + std::to_string(k) + "\r\n";
    return text;
}

// The list holds kMostFavoriteComponents: a longer file is read only as far as that and left as it is
// by the writer, so that the names past the list are not lost; a file the list holds whole is written
// back whole, a full list takes no more, and a slot freed by a removal takes the next one.
TEST_F(ComponentFileTest, FavouritesFileIsReadAsFarAsTheListGoes) {
    const std::string path = CustomFolder() + "FavoritePCBComponents.cfg";
    // Files longer than the list are marked cut; a file exactly as long as the list is not.
    const struct {
        const char* name;
        int count;
        bool cut;
    } cases[] = {
        {"twice as many names as the list holds", 2 * kMostFavoriteComponents, true},
        {"one name more than the list holds", kMostFavoriteComponents + 1, true},
        {"as many as the list holds", kMostFavoriteComponents, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = FavouritesText(c.count);
        WriteFileBytes(path, text);
        ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
        // Whatever the file's length, the capacity stays at the list's limit.
        EXPECT_EQ(FavoriteCapacity(), kMostFavoriteComponents);
        EXPECT_EQ(FavoriteAt(kMostFavoriteComponents).Name, "C" + std::to_string(kMostFavoriteComponents));
        EXPECT_EQ(IsFavouritesFileCut(), c.cut);
        EXPECT_EQ(FavouritesFileReadLast(), path);
        // After C17 is removed and the list written, a cut file keeps its exact text. A whole file
        // is rewritten without C17, so it differs from the text.
        RemoveFavoriteComponent("C17", 1);
        WriteFavoriteComponentsFile();
        EXPECT_EQ(ReadFile(path) == text, c.cut) << "a file cut short on reading is never written over";
    }
    // A new reading, of a file the list holds or of text, starts without the mark.
    WriteFileBytes(path, " 1 A\r\n");
    // Reading a whole file clears the cut mark left by the cases above.
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_FALSE(IsFavouritesFileCut());
    // Text can be cut as well, but it names no file, so the last file read is empty.
    ReadFavoriteComponentsText(FavouritesText(kMostFavoriteComponents + 1));
    EXPECT_TRUE(IsFavouritesFileCut());
    EXPECT_EQ(FavouritesFileReadLast(), "");
    // A file longer than the bytes read may hold names past them.
    std::string longer;
    while (longer.size() < (size_t{16} << 20)) longer += "x\n";
    longer += " 1 Late\r\n";
    WriteFileBytes(path, longer);
    // None of the bytes read yields a name, yet the file is marked cut, and writing leaves it byte
    // for byte as it was.
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_TRUE(IsFavouritesFileCut());
    WriteFavoriteComponentsFile();
    EXPECT_EQ(ReadFile(path), longer);

    WriteFileBytes(path, FavouritesText(kMostFavoriteComponents));
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_TRUE(IsFavoriteListFull());
    // With the list full, the add is refused and finds nothing.
    AddFavoriteComponent("Extra", 1);
    EXPECT_EQ(FindFavoriteComponent("Extra", 1), -1);
    RemoveFavoriteComponent("C17", 1);
    EXPECT_FALSE(IsFavoriteListFull());
    // Removing C17 frees slot 17, and the next add fills that slot.
    AddFavoriteComponent("Extra", 1);
    EXPECT_EQ(FindFavoriteComponent("Extra", 1), 17);
    EXPECT_EQ(FavoriteCapacity(), kMostFavoriteComponents);
    WriteFavoriteComponentsFile();
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_EQ(FindFavoriteComponent("Extra", 1), 17) << "what the full list writes reads back whole";
}

// Files of the size a favourites file is read to, made of what no list keeps, hold no more than a
// line while they are read (the peak of a child process that reads one).
TEST_F(ComponentFileTest, LargeFavouritesFilesAreReadHoldingOneLine) {
    // The size matches the long file of the previous test, whose name past these bytes was not
    // read.
    constexpr size_t kBytes = size_t{16} << 20;
    struct Case {
        const char* name;
        std::string line;
    };
    // One case is many short lines that each name nothing; the other is a single line with no end
    // that repeats " 1 " across the whole file.
    const Case cases[] = {{"one-character lines", "x\n"}, {"one line without an end", " 1 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The text's scope ends before the measured run starts.
            std::string text;
            text.reserve(kBytes + 2);
            while (text.size() < kBytes) text += c.line;
            // Cutting to kBytes - 2 and adding CR LF makes the file exactly kBytes long.
            text.resize(kBytes - 2);
            text += "\r\n";
            WriteFileBytes(CustomFolder() + "FavoritePCBComponents.cfg", text);
        }
        const ChildPeak peak = RunInChildMeasuringPeak([] {
            return std::to_string(ReadFavoriteComponentsFile()) + " " + std::to_string(FavoriteCapacity());
        });
        ASSERT_TRUE(peak.ran);
        // "0 0" means the read succeeded and kept no name, leaving a capacity of 0.
        EXPECT_EQ(peak.result, "0 0");
        // The memory bound is checked only outside sanitized builds: growth must stay under 4 MiB
        // for a 16 MiB file.
        if (!IsSanitizedBuild()) {
            EXPECT_LT(peak.peakMiB - peak.startMiB, 4) << "MiB more at the peak";
        }
    }
}

TEST_F(ComponentFileTest, NameRule) {
    struct Case {
        const char* name;
        std::string text;
        int16_t expected;
    };
    // Sixty-one two-byte characters (122 bytes) pass while 62 ASCII characters fail, so the limit
    // counts characters, not bytes. A blank inside a name is allowed; an empty name, '*' and '/'
    // are not.
    for (const Case& c : std::vector<Case>{{"61 characters", std::string(61, 'a'), kTrue},
                                           {"62 characters", std::string(62, 'a'), kFalse},
                                           {"61 letters beyond ASCII", [] { std::string t; for (int k = 0; k < 61; ++k) t += "\xC3\xA9"; return t; }(), kTrue},
                                           {"empty", "", kFalse},
                                           {"asterisk", "a*b", kFalse},
                                           {"slash", "a/b", kFalse},
                                           {"blank inside", "DIP 8", kTrue}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsComponentNameValid(c.text), c.expected);
    }
}

}  // namespace
