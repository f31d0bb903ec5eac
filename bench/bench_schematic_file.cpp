// Wiremill's schematic file and net extraction: saving and opening 30 sheets of 100,000 entries in
// all (components wired pin to pin, port symbols joining nets across sheets, texts), the silent net
// extraction of every save and the net check with its fix-up, at 10,000 and at 100,000 entries; and
// beside them the floors: one read of the file's bytes and their descrambling, one write of them with
// its fsync, and the same write through the safe writer every save uses.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "layout_document/file_primitives.h"
#include "layout_document/safe_file_write.h"

#include "layout_document/undo.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/net_extraction.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "sheet_builder.h"

namespace {

using namespace wiremill;

// One block of 18 entries: two components of two pins (3 entries each), two wires joining them with a
// corner between (3), a GND port on the second pin of the first (pin, group, wire: 3), a text, and a
// loop of three wires through two corners on the second pin of the second (5).
constexpr int32_t kEntriesPerBlock = 18;

// With port names of their own, every block's port names a net of its own (else all are GND).
void AddBlock(int32_t n, bool ownPortNames) {
    const int32_t x = (n % 40) * 600;
    const int32_t y = (n / 40) * 600;
    const std::string id = std::to_string(n);
    const int32_t a1 = sheet_builder::AddTestPin(x, y, 1, "A", 1);
    const int32_t a2 = sheet_builder::AddTestPin(x, y + 100, 1, "B", 2);
    sheet_builder::AddTestGroup({a1, a2}, SchematicGroupKind::Component, "10k", "R" + id);
    const int32_t b1 = sheet_builder::AddTestPin(x + 400, y, 1, "A", 1);
    const int32_t b2 = sheet_builder::AddTestPin(x + 400, y + 100, 1, "B", 2);
    sheet_builder::AddTestGroup({b1, b2}, SchematicGroupKind::Component, "1u", "C" + id);
    const int32_t c = sheet_builder::AddTestCorner(x + 200, y);
    sheet_builder::AddTestWire(a1, c);
    sheet_builder::AddTestWire(c, b1);
    const int32_t port = sheet_builder::AddTestPin(x + 200, y + 300);
    const std::string portName = ownPortNames ? "N" + id : "GND";
    PadRecordAt(EntryAt(port).RecordIndex).SymbolNetName = portName;
    sheet_builder::AddTestGroup({port}, SchematicGroupKind::Symbol, portName, "");
    sheet_builder::AddTestWire(a2, port);
    sheet_builder::AddTestText(x, y + 400, "Block " + id);
    const int32_t c2 = sheet_builder::AddTestCorner(x + 200, y + 100);
    const int32_t c3 = sheet_builder::AddTestCorner(x + 300, y + 100);
    sheet_builder::AddTestWire(b2, c2);
    sheet_builder::AddTestWire(c2, c3);
    sheet_builder::AddTestWire(c3, b2);
}

// A schematic of the given sheets holding about this many entries in all.
void BuildSchematic(int32_t sheets, int32_t entries, bool ownPortNames = false) {
    sheet_builder::ResetTestSheet(0.1f);
    InitSheetBank();
    InitNetList();
    const int32_t blocksPerSheet = entries / kEntriesPerBlock / sheets;
    int32_t n = 0;
    for (int32_t s = 1; s <= sheets; ++s) {
        AddNewSheet("Sheet" + std::to_string(s));
        for (int32_t b = 0; b < blocksPerSheet; ++b) AddBlock(n++, ownPortNames);
        ClearUndoList();
    }
    SwitchToSheet("Sheet1");
    SetFixedSaveSeed(77);
}

std::string TempPath() {
    return "/tmp/bench_schematic_" + std::to_string(getpid()) + ".sch";
}

void BM_SaveSchematic(benchmark::State& state) {
    BuildSchematic(30, static_cast<int32_t>(state.range(0)));
    const std::string path = TempPath();
    for (auto _ : state) {
        if (SaveSchematicFile(path) != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveSchematic)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenSchematic(benchmark::State& state) {
    BuildSchematic(30, static_cast<int32_t>(state.range(0)));
    const std::string path = TempPath();
    if (SaveSchematicFile(path) != 0) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (ReadSchematicFile(path) != 0) state.SkipWithError("open failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenSchematic)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The bytes a save of the schematic of that size writes.
std::vector<char> SavedBytes(int32_t entries) {
    BuildSchematic(30, entries);
    const std::string path = TempPath();
    if (SaveSchematicFile(path) != 0) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// The floor of a save: the same bytes put together in memory, written at once and synced.
void BM_SaveFloor(benchmark::State& state) {
    const std::vector<char> bytes = SavedBytes(static_cast<int32_t>(state.range(0)));
    const std::string path = TempPath() + ".floor";
    for (auto _ : state) {
        const std::vector<char> built(bytes.begin(), bytes.end());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, built.data(), built.size()) != static_cast<ssize_t>(built.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        if (fd >= 0) ::close(fd);
    }
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of a save that keeps the old file whole until the new one is: the same bytes, put
// together in memory, through the writer every save uses (a temporary file beside it, its fsync, the
// rename over the old file and the folder's fsync).
void BM_SafeSaveFloor(benchmark::State& state) {
    const std::vector<char> bytes = SavedBytes(static_cast<int32_t>(state.range(0)));
    const std::string path = TempPath() + ".safe";
    for (auto _ : state) {
        const std::vector<char> built(bytes.begin(), bytes.end());
        const int16_t code = WriteFileSafely(path, [&](BinaryFile& file) {
            return WriteBytesToFile(file, reinterpret_cast<const uint8_t*>(built.data()), built.size());
        });
        if (code != 0) state.SkipWithError("write failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SafeSaveFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of an open: one read of the same bytes and the descrambling of every 16-bit word of them
// with the generator's words as fast as its tables give them.
void BM_OpenFloor(benchmark::State& state) {
    const std::vector<char> saved = SavedBytes(static_cast<int32_t>(state.range(0)));
    const std::string path = TempPath() + ".floor";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(saved.data(), static_cast<std::streamsize>(saved.size()));
    }
    std::vector<uint16_t> words;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        words.resize(bytes.size() / 2);
        FillScrambleWords(1234, words.data(), words.size());
        uint32_t sum = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            sum += static_cast<uint16_t>((static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)) ^
                                         words[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The silent extraction of a save, at two sizes ten times apart (30 sheets each).
void BM_ExtractNetlist(benchmark::State& state) {
    BuildSchematic(30, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) ExtractNetlistSilently();
    state.counters["nets"] = static_cast<double>(TheNetlist().Nets.size() - 1);
    state.counters["warnings"] = TheNetlist().WarningCount;
}
BENCHMARK(BM_ExtractNetlist)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with a net name of its own at every block's port: the joining of nets by name.
void BM_ExtractNetlistManyNames(benchmark::State& state) {
    BuildSchematic(30, static_cast<int32_t>(state.range(0)), true);
    for (auto _ : state) ExtractNetlistSilently();
    state.counters["nets"] = static_cast<double>(TheNetlist().Nets.size() - 1);
}
BENCHMARK(BM_ExtractNetlistManyNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The net check with its fix-up (overlaid nodes merged, wires split at the nodes on them), after one
// run that made the fixes, at two sizes ten times apart (30 sheets each).
void BM_CheckNetlist(benchmark::State& state) {
    BuildSchematic(30, static_cast<int32_t>(state.range(0)));
    ExtractNetlist(false, true, false);
    for (auto _ : state) ExtractNetlist(false, true, false);
    state.counters["nets"] = static_cast<double>(TheNetlist().Nets.size() - 1);
}
BENCHMARK(BM_CheckNetlist)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// Files crafted to find a reader that is not linear in its rows, `n` groups or entries each, on one
// sheet. Shape 0: n nested groups, each holding a wire from a corner to itself (dropped on reading)
// and the next group. Shape 1: one group holding n groups that each hold only such a wire, so every
// one is left empty. Shape 2: a group of two corners and n corners naming it on no chain. Shape 3: a
// group of n / 2 corners and n / 2 more naming it on chains of their own that run into its chain at
// its first member.
void BuildCraftedGroups(int32_t shape, int32_t n) {
    sheet_builder::ResetTestSheet(0.1f);
    InitSheetBank();
    AddNewSheet("Sheet1");
    const int32_t node = sheet_builder::AddTestCorner(100, 100);
    const int32_t other = sheet_builder::AddTestCorner(200, 100);
    const auto selfWire = [&] {
        const int32_t w = sheet_builder::AddTestWire(node, other);
        TraceRecordAt(EntryAt(w).RecordIndex).EndB = node;
        return w;
    };
    const auto corners = [](int32_t count) {
        std::vector<int32_t> slots;
        for (int32_t k = 0; k < count; ++k) slots.push_back(sheet_builder::AddTestCorner(k % 1000 * 10, k / 1000 * 10));
        return slots;
    };
    switch (shape) {
        case 0: {
            int32_t inner = sheet_builder::AddTestGroup({selfWire(), other});
            for (int32_t k = 1; k < n; ++k) inner = sheet_builder::AddTestGroup({selfWire(), inner});
            break;
        }
        case 1: {
            std::vector<int32_t> members;
            for (int32_t k = 0; k < n; ++k) members.push_back(sheet_builder::AddTestGroup({selfWire()}));
            members.push_back(other);
            sheet_builder::AddTestGroup(members);
            break;
        }
        case 2: {
            const int32_t group = sheet_builder::AddTestGroup({node, other});
            for (int32_t slot : corners(n)) MutableEntry(slot).Parent = group;
            break;
        }
        default: {
            const std::vector<int32_t> chain = corners(n / 2);
            const int32_t group = sheet_builder::AddTestGroup(chain);
            for (int32_t slot : corners(n / 2)) {
                MutableEntry(slot).Parent = group;
                MutableEntry(slot).NextMember = chain.front();
            }
            break;
        }
    }
    ClearUndoList();
}

// The live sheet written as a save writes its body, without the netlist block (which the reader does
// not read): a save's net extraction would judge the crafted links first.
bool WriteSheetBody(const std::string& path) {
    BinaryFile file;
    if (OpenBinaryFileForWriting(path, &file) != 0) return false;
    bool written = WriteSchematicFileHeader(file) == 0 && WriteSheetHeaderToFile(file, "Sheet1") == 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed() && written; ++slot)
        written = WriteLayoutToFile(file, slot, EntryAt(slot)) == 0;
    written = written && WriteUInt24ToFile(file, 0, -1) == 0 && WriteByteToFile(file, kEndOfBodyKind, -1) == 0;
    return CloseBinaryFile(&file) == 0 && written;
}

// Opening each crafted file; `undone` says whether the note was due (shapes 2 and 3).
void BM_OpenCraftedGroups(benchmark::State& state) {
    BuildCraftedGroups(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    const std::string path = TempPath();
    if (!WriteSheetBody(path)) state.SkipWithError("write failed");
    for (auto _ : state) {
        if (ReadSchematicFile(path) != 0) state.SkipWithError("open failed");
    }
    state.counters["undone"] = LastSchematicReadUndidGroups() ? 1 : 0;
    state.counters["rows"] = LayoutHighestUsed();
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenCraftedGroups)->ArgsProduct({{0, 1, 2, 3}, {20000, 50000, 100000, 200000}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
