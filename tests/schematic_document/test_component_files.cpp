// Component and symbol files: a selection written and read back into the temp list, the damaged and
// forged files the reader refuses (records freed, list empty), the atomic replace, the name lists,
// the favourites file and the name rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "components/component_files.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "schematic_document/component_files.h"
#include "schematic_document/file_checks.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/temp_component.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_folder.h"
#include "tests/support/working_folder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

std::string g_customFolder;

std::string TestCustomFolder() {
    return g_customFolder + "/";
}

// With WRITE_FUZZ_SEEDS set to a folder (fuzz/corpus/schematic_component_file), the files the tests
// write become the fuzz target's seeds.
void KeepAsFuzzSeed(const std::string& path, const std::string& name) {
    if (const char* seeds = std::getenv("WRITE_FUZZ_SEEDS")) {
        std::filesystem::copy_file(path, std::string(seeds) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

int32_t CountUsedRecords() {
    int32_t n = 0;
    for (int32_t i = 1; i <= PadRecordCapacity(); ++i) n += IsPadRecordInUse(i) ? 1 : 0;
    for (int32_t i = 1; i <= TextRecordCapacity(); ++i) n += IsTextRecordInUse(i) ? 1 : 0;
    for (int32_t i = 1; i <= GroupRecordCapacity(); ++i) n += IsGroupRecordInUse(i) ? 1 : 0;
    for (int32_t i = 1; i <= TraceRecordCapacity(); ++i) n += IsTraceRecordInUse(i) ? 1 : 0;
    for (int32_t i = 1; i <= CornerRecordCapacity(); ++i) n += IsCornerRecordInUse(i) ? 1 : 0;
    for (int32_t i = 1; i <= ArcRecordCapacity(); ++i) n += IsArcRecordInUse(i) ? 1 : 0;
    for (int32_t i = 1; i <= RectRecordCapacity(); ++i) n += IsRectRecordInUse(i) ? 1 : 0;
    return n;
}

class ComponentFiles : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet();
        InitComponentLists();
        SetFixedSaveSeed(77);
        g_customFolder = folder_.Path();
        ProgramRoles roles = Roles();
        roles.GetCustomFilesDirectory = &TestCustomFolder;
        SetProgramRoles(roles);
    }
    void TearDown() override {
        ClearTempComponentList();
        InitComponentLists();
        SetFixedSaveSeed(0);
        ResetTestSheet();
    }

    // A component: group (kind 2, labels "U1" and "7400") over two pins, a text, a rectangle and a
    // corner arc; a wire with two corners beside it. Every entry is selected.
    void BuildAndSelectComponent() {
        pin1_ = AddTestPin(1000, 1000, 1, "A", 1);
        pin2_ = AddTestPin(1100, 1200, 1, "B", 2);
        text_ = AddTestText(1100, 1000, "AND", 60);
        rect_ = AddTestRect(1050, 1050, 1150, 1100);
        arc_ = AddTestArc(1200, 1300, 50, SchematicArcType::CornerArc, 1);
        group_ = AddTestGroup({pin1_, pin2_, text_, rect_, arc_}, SchematicGroupKind::Component, "7400", "U1");
        const int32_t c1 = AddTestCorner(0, 0);
        const int32_t c2 = AddTestCorner(0, 500);
        const int32_t wire = AddTestWire(c1, c2);
        for (int32_t slot : {pin1_, pin2_, text_, rect_, arc_, group_, c1, c2, wire}) AddEntryToSelection(slot);
    }

    // Writes a component file of the given (slot, entry) rows as they stand.
    std::string WriteRows(const std::vector<std::pair<int32_t, SchematicEntry>>& rows, const std::string& name = "f.s") {
        const std::string path = folder_.File(name);
        EXPECT_EQ(WriteFileSafely(path,
                                  [&](BinaryFile& file) {
                                      int16_t code = WriteComponentFileHeader(file);
                                      for (const auto& [slot, entry] : rows)
                                          if (code == 0) code = WriteLayoutToFile(file, slot, entry);
                                      return code;
                                  }),
                  0);
        return path;
    }

    TempFolder folder_;
    int32_t pin1_ = 0, pin2_ = 0, text_ = 0, rect_ = 0, arc_ = 0, group_ = 0;
};

TEST_F(ComponentFiles, SelectionWrittenWithoutWiresReadsBackAndPlacesAsOneGroupTree) {
    BuildAndSelectComponent();
    const std::string path = folder_.File("7400.s");
    ASSERT_EQ(WriteSelectionToComponentFile(path), 0);
    KeepAsFuzzSeed(path, "component.s");
    const int32_t recordsBefore = CountUsedRecords();

    ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
    ASSERT_EQ(TempComponentCount(), 6);  // no wire, no corners
    std::vector<int16_t> kinds;
    for (int32_t r = 1; r <= TempComponentCount(); ++r) kinds.push_back(TempComponentRow(r).Kind);
    EXPECT_EQ(kinds, (std::vector<int16_t>{3, 3, 6, 7, 9, 1}));  // selection order
    const TempComponentEntry& group = TempComponentRow(6);
    EXPECT_EQ(group.OldEntry, group_);
    EXPECT_EQ(GroupRecordAt(group.RecordIndex).FirstMember, pin1_);
    EXPECT_EQ(GroupRecordAt(group.RecordIndex).Label2.Text, "U1");
    EXPECT_EQ(TempComponentRow(1).OldParent, group_);
    EXPECT_EQ(TempComponentRow(1).OldNextMember, pin2_);
    EXPECT_EQ(CountUsedRecords(), recordsBefore + 6);  // the passed-over wire and corners kept nothing

    // Placed into an empty sheet: new entries, links mapped, all selected, one group tree.
    ResetTestSheet();
    ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
    CopyComponentListToLayout();
    EXPECT_TRUE(AreLiveSheetLinksSound());
    EXPECT_EQ(Selection().LiveCount, 6);
    const int32_t newGroup = TempComponentRow(6).NewEntry;
    EXPECT_EQ(EntryAt(newGroup).Kind, SchematicItemKind::Group);
    EXPECT_EQ(GroupRecordAt(EntryAt(newGroup).RecordIndex).FirstMember, TempComponentRow(1).NewEntry);
    for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(EntryAt(TempComponentRow(r).NewEntry).Parent, newGroup);
    EXPECT_EQ(EntryAt(TempComponentRow(5).NewEntry).NextMember, 0);
}

TEST_F(ComponentFiles, ReplacingIsAtomicAndAFailedWriteKeepsTheOldFile) {
    BuildAndSelectComponent();
    const std::string path = folder_.File("c.s");
    ASSERT_EQ(WriteSelectionToComponentFile(path), 0);
    const std::string whole = ReadFileBytes(path);

    // A smaller selection replaces the file wholly: no tail of the old one is left.
    ClearSelection();
    AddEntryToSelection(text_);
    ASSERT_EQ(WriteSelectionToComponentFile(path), 0);
    const std::string small = ReadFileBytes(path);
    KeepAsFuzzSeed(path, "text_only.s");
    ASSERT_LT(small.size(), whole.size());
    ASSERT_EQ(ReadComponentFileIntoTempList(path), 0);
    EXPECT_EQ(TempComponentCount(), 1);

    // A write that fails part-way (the file size limit stops it) leaves the old file as it was.
    ClearSelection();
    for (int32_t slot : {pin1_, pin2_, text_, rect_, arc_, group_}) AddEntryToSelection(slot);
    int16_t code = 0;
    {
        const FileSizeLimit limit(40, FileSizeLimit::Signal::IgnoredHere);
        code = WriteSelectionToComponentFile(path);
    }
    EXPECT_NE(code, 0);
    EXPECT_EQ(ReadFileBytes(path), small);
    int32_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "the temporary file is removed";
}

// A folder standing at the file's path is a failure to create the file (the code the save dialog adds
// its note on user rights to), and the folder is left alone.
TEST_F(ComponentFiles, FolderAtThePathIsAFailureToCreate) {
    BuildAndSelectComponent();
    const std::string path = folder_.File("taken.s");
    std::filesystem::create_directories(path);
    EXPECT_EQ(WriteSelectionToComponentFile(path), 101);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(ComponentFiles, DamagedAndForgedFilesAreRefusedWithTheirRecordsFreed) {
    BuildAndSelectComponent();
    const auto row = [](int32_t slot) { return std::pair<int32_t, SchematicEntry>{slot, EntryAt(slot)}; };
    const auto withLinks = [&](int32_t slot, int32_t parent, int32_t next) {
        auto r = row(slot);
        r.second.Parent = parent;
        r.second.NextMember = next;
        return r;
    };
    std::string good = ReadFileBytes([&] {
        const std::string p = folder_.File("good.s");
        EXPECT_EQ(WriteSelectionToComponentFile(p), 0);
        return p;
    }());
    const auto bytesFile = [&](const std::string& bytes, const std::string& name) {
        const std::string p = folder_.File(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    };
    std::string newer = good;
    newer[10] = 4;  // format 4
    std::string older = good;
    older[10] = 1;
    std::string magic = good;
    magic[0] ^= 1;
    const int16_t groupKind = GroupRecordAt(EntryAt(group_).RecordIndex).Kind;

    struct Case {
        const char* name;
        std::function<std::string()> file;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {"missing", [&] { return folder_.File("none.s"); }, FileError::NotFound},
        {"wrong magic", [&] { return bytesFile(magic, "m.s"); }, FileError::NotValid},
        {"newer format", [&] { return bytesFile(newer, "n.s"); }, FileError::NewerVersion},
        {"older format", [&] { return bytesFile(older, "o.s"); }, FileError::SchematicNotValid},
        {"cut inside an entry", [&] { return bytesFile(good.substr(0, good.size() - 5), "cut.s"); }, FileError::NotValid},
        {"repeated slot", [&] { return WriteRows({row(pin1_), row(pin1_)}); }, FileError::NotValid},
        {"slot 0", [&] { return WriteRows({{0, EntryAt(pin1_)}}); }, FileError::NotValid},
        {"member chain loops",
         [&] { return WriteRows({row(group_), withLinks(pin1_, group_, pin2_), withLinks(pin2_, group_, pin1_)}); },
         FileError::NotValid},
        {"parent chain loops",
         [&] {
             const int32_t g2 = AddTestGroup({}, SchematicGroupKind::Plain);
             return WriteRows({withLinks(group_, g2, 0), withLinks(g2, group_, 0), withLinks(pin1_, group_, 0)});
         },
         FileError::NotValid},
        {"parent is a pin", [&] { return WriteRows({row(pin2_), withLinks(pin1_, pin2_, 0)}); }, FileError::NotValid},
        {"group kind out of range",
         [&] {
             GroupRecordAt(EntryAt(group_).RecordIndex).Kind = 4;
             const std::string p = WriteRows({row(group_), row(pin1_)});
             GroupRecordAt(EntryAt(group_).RecordIndex).Kind = groupKind;
             return p;
         },
         FileError::NotValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.file();
        const int32_t before = CountUsedRecords();
        EXPECT_EQ(ReadComponentFileIntoTempList(path), c.expected);
        EXPECT_EQ(TempComponentCount(), 0);
        EXPECT_EQ(CountUsedRecords(), before);
    }
}

TEST_F(ComponentFiles, LinksToSlotsOutsideTheFileBecomeZero) {
    BuildAndSelectComponent();
    // The group names pin 1 first, but only pin 2 (whose next member is pin 1's slot) is written.
    auto g = std::pair<int32_t, SchematicEntry>{group_, EntryAt(group_)};
    auto p2 = std::pair<int32_t, SchematicEntry>{pin2_, EntryAt(pin2_)};
    p2.second.NextMember = pin1_;
    auto t = std::pair<int32_t, SchematicEntry>{text_, EntryAt(text_)};
    t.second.Parent = 999;
    ASSERT_EQ(ReadComponentFileIntoTempList(WriteRows({g, p2, t})), 0);
    ASSERT_EQ(TempComponentCount(), 3);
    EXPECT_EQ(GroupRecordAt(TempComponentRow(1).RecordIndex).FirstMember, 0);
    // Pin 2 still names the group, but no chain of it holds pin 2 any more: it is placed top-level.
    EXPECT_EQ(TempComponentRow(2).OldParent, 0);
    EXPECT_EQ(TempComponentRow(2).OldNextMember, 0);
    EXPECT_EQ(TempComponentRow(3).OldParent, 0);
    ResetTestSheet();
    ASSERT_EQ(ReadComponentFileIntoTempList(folder_.File("f.s")), 0);
    CopyComponentListToLayout();
    EXPECT_TRUE(AreLiveSheetLinksSound());
}

TEST_F(ComponentFiles, NameListsMatchTheExtensionInAnyCaseAndSortByCharacterCodes) {
    const std::string folder = folder_.File("SchSymbols_Custom");
    std::filesystem::create_directories(folder + "/dir.s");
    for (const char* name : {"Zener.s", "amp.s", "Bridge.s", "a.b.s", "X.S", "pad.p", "s"})
        std::ofstream(folder + "/" + name) << "x";
    ReadCustomSymbolNames();
    EXPECT_EQ(ComponentNames(ComponentSource::CustomSymbols),
              (std::vector<std::string>{"Bridge", "X", "Zener", "a.b", "amp"}));
    ReadCustomComponentNames();
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File("SchComponents_Custom")));
    EXPECT_TRUE(ComponentNames(ComponentSource::CustomComponents).empty());
    EXPECT_TRUE(ComponentNames(ComponentSource::None).empty());
    EXPECT_EQ(GetComponentFilePath("Zener", ComponentSource::CustomSymbols), folder + "/Zener.s");
    EXPECT_EQ(GetComponentFilePath("Zener", ComponentSource::None), "");
    EXPECT_EQ(GetComponentFilePath("", ComponentSource::CustomSymbols), "");

    // A program that knows no custom files folder has no custom folders: nothing is made, and no file
    // is named, in the folder it was started from.
    ProgramRoles roles = Roles();
    roles.GetCustomFilesDirectory = [] { return std::string(); };
    SetProgramRoles(roles);
    const TempFolder started;
    {
        const WorkingFolderChange startedHere(started.Path());
        EXPECT_EQ(GetCustomComponentsDirectory(), "");
        EXPECT_EQ(GetCustomSymbolsDirectory(), "");
        EXPECT_EQ(GetComponentFilePath("Zener", ComponentSource::CustomSymbols), "");
        ReadCustomSymbolNames();
    }
    EXPECT_TRUE(ComponentNames(ComponentSource::CustomSymbols).empty());
    EXPECT_TRUE(std::filesystem::is_empty(started.Path()));
}

TEST_F(ComponentFiles, FavouritesFileLines) {
    struct Row {
        std::string line;
        int16_t source;  // -1: the line adds nothing
        const char* name;
    };
    const std::vector<Row> rows = {
        {"  3  My symbol", 3, "My symbol"},
        {"x abc", 0, "abc"},
        {" 1 LM358\r", 1, "LM358"},
        {" 4 Too high", -1, ""},
        {" 2 a/b", -1, ""},
        {" 0 ", -1, ""},
        {"", -1, ""},
        {" 2 " + std::string(61, 'n'), 2, ""},
        {" 2 " + std::string(62, 'n'), -1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string& line = r.line;
        ReadFavoriteComponentsText(line + "\n");
        if (r.source < 0) {
            EXPECT_EQ(FavoriteAt(1).Source, -1);
            continue;
        }
        EXPECT_EQ(FavoriteAt(1).Source, r.source);
        const std::string expected = *r.name != '\0' ? r.name : line.substr(3);
        EXPECT_EQ(FavoriteAt(1).Name, expected);
    }

    // Written in name order with a free slot kept in its place, and read back in line order.
    ReadFavoriteComponentsText(" 1 zeta\r\n 0 Alpha\r\n 3 beta\r\n 2 Alpha\r\n");
    RemoveFavoriteComponent("beta", 3);
    SortFavoriteComponents();
    EXPECT_EQ(FavoriteAt(3).Source, -1);
    WriteFavoriteComponentsFile();
    EXPECT_EQ(ReadFileBytes(folder_.File("FavoriteSchComponents.cfg")), " 0 Alpha\r\n 2 Alpha\r\n 1 zeta\r\n");
    ClearFavoriteComponents();
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_EQ(FindFavoriteComponent("zeta", 1), 3);
    EXPECT_EQ(FindFavoriteComponent("Alpha", 2), 2);
    std::filesystem::remove(folder_.File("FavoriteSchComponents.cfg"));
    EXPECT_EQ(ReadFavoriteComponentsFile(), -1);
    EXPECT_EQ(FavoriteCapacity(), 0);
}

// The file is read only as far as the favourites list goes, is then never written over with the
// shorter list, and holds no more than a line while it is read however large it is (the peak of a
// child process that reads 16 MB of one-character lines).
TEST_F(ComponentFiles, FavouritesFileIsReadAsFarAsTheListGoes) {
    std::string text = " 5 Skipped\r\n";
    for (int k = 1; k <= 2 * kMostFavoriteComponents; ++k) text += "x C" + std::to_string(k) + "\r\n";
    WriteFileBytes(folder_.File("FavoriteSchComponents.cfg"), text);
    ASSERT_EQ(ReadFavoriteComponentsFile(), 0);
    EXPECT_EQ(FavoriteCapacity(), kMostFavoriteComponents);
    EXPECT_EQ(FavoriteAt(1).Name, "C1");
    EXPECT_EQ(FavoriteAt(kMostFavoriteComponents).Name, "C" + std::to_string(kMostFavoriteComponents));
    EXPECT_EQ(FavoriteAt(kMostFavoriteComponents).Source, 0);
    EXPECT_TRUE(IsFavouritesFileCut());
    RemoveFavoriteComponent("C1", 0);
    WriteFavoriteComponentsFile();
    EXPECT_EQ(ReadFileBytes(folder_.File("FavoriteSchComponents.cfg")), text);

    std::string ones;
    while (ones.size() < (size_t{16} << 20)) ones += "x\n";
    WriteFileBytes(folder_.File("FavoriteSchComponents.cfg"), ones);
    std::string().swap(ones);
    ClearFavoriteComponents();
    const ChildPeak peak = RunInChildMeasuringPeak(
        [] { return std::to_string(ReadFavoriteComponentsFile()) + " " + std::to_string(FavoriteCapacity()); });
    ASSERT_TRUE(peak.ran);
    EXPECT_EQ(peak.result, "0 0");
    if (!IsSanitizedBuild()) {
        EXPECT_LT(peak.peakMiB - peak.startMiB, 4) << "MiB more at the peak";
    }
}

TEST_F(ComponentFiles, NameRule) {
    const std::vector<std::pair<std::string, int16_t>> rows = {
        {std::string(61, 'a'), -1}, {std::string(62, 'a'), 0}, {"", 0},      {"a/b", 0},
        {"a\\b", 0},                {"R:1", 0},                {"7400 (DIP)", -1}};
    for (const auto& [name, valid] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsComponentNameValid(name), valid);
    }
}

}  // namespace
}  // namespace wiremill
