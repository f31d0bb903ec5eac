// The bytes of a save stay what they are: a schematic of three sheets holding every kind of item
// (components and port symbols with their labels, wires and corners, texts, rectangles, lines, arcs),
// saved with a fixed seed, must give the very bytes the writer gave when this test was
// written (their length and a 64-bit FNV-1a sum), and reading them back and saving again must give
// them once more.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "layout_document/undo.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t sum = 14695981039346656037ULL;
    for (char b : bytes) {
        sum ^= static_cast<uint8_t>(b);
        sum *= 1099511628211ULL;
    }
    return sum;
}

void AddSheetOfEveryKind(int32_t n) {
    const int32_t x = 1000 * n;
    const std::string id = std::to_string(n);
    const int32_t a1 = AddTestPin(x, 1000, 1, "A", 1);
    const int32_t a2 = AddTestPin(x, 1100, 3, "B", 2);
    AddTestGroup({a1, a2}, SchematicGroupKind::Component, "10k", "R" + id);
    const int32_t b1 = AddTestPin(x + 400, 1000, 2, "", 1);
    const int32_t b2 = AddTestPin(x + 400, 1100, 4, "OUT", 0);
    AddTestGroup({b1, b2}, SchematicGroupKind::Component, "1u", "C" + id);
    const int32_t c = AddTestCorner(x + 200, 1000);
    AddTestWire(a1, c);
    AddTestWire(c, b1);
    const int32_t port = AddTestPin(x + 200, 1300);
    PadRecordAt(EntryAt(port).RecordIndex).SymbolNetName = "GND";
    AddTestGroup({port}, SchematicGroupKind::Symbol, "GND", "");
    AddTestWire(a2, port);
    AddTestText(x, 1500, "Sheet " + id, 80, static_cast<int16_t>(1 + n % 4), 2);
    AddTestRect(x - 100, 900, x + 500, 1600);
    AddTestLine(x, 1700, x + 300, 1900);
    AddTestArc(x + 100, 2000, 60, static_cast<int16_t>(1 + n % 6), static_cast<int16_t>(1 + n % 4));
    ClearUndoList();
}

TEST(SchematicFileBytes, AFixedSeedSaveWritesTheBytesItAlwaysHas) {
    MessageBoxRecorder boxes;
    ResetTestSheet(0.5f);
    InitSheetBank();
    for (int32_t n = 1; n <= 3; ++n) {
        AddNewSheet("Sheet" + std::to_string(n));
        AddSheetOfEveryKind(n);
    }
    SwitchToSheet("Sheet2");
    SetFixedSaveSeed(4321);
    TempFolder folder;
    const std::string path = folder.File("fixed.sch");
    ASSERT_EQ(SaveSchematicFile(path), 0);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.size(), 1843u);
    EXPECT_EQ(Fnv1a(bytes), 8905218215498426641ULL);

    ASSERT_EQ(ReadSchematicFile(path), 0);
    const std::string again = folder.File("again.sch");
    ASSERT_EQ(SaveSchematicFile(again), 0);
    EXPECT_EQ(ReadFileBytes(again), bytes);
    for (const auto& call : boxes.Calls()) ADD_FAILURE() << call.text;
    SetFixedSaveSeed(0);
    InitSheetBank();
}

}  // namespace
}  // namespace wiremill
