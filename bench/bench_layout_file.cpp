// Saving and reading the generated layouts of 10,000, 100,000 and 1,000,000 entries (large_board.h).
// Reports the time per entry and the peak resident memory of the whole bench process (getrusage: it
// takes in building the boards and every benchmark run before; BM_OpenPeakMemory measures a process
// that only opens the board), and beside them
// the floors: one read of the file's bytes and the descrambling of every word of them (the generator's
// words worked out as fast as the tables allow), and one write of the same bytes with its fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/large_board.h"
#include "layout_document/item_dispatch.h"
#include "tests/support/board_builder.h"
#include "layout_document/document_tables.h"
#include "layout_document/file_primitives.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_group.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_read_pieces.h"
#include "layout_document/layout_file_write_pieces.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/side_by_side.h"
#include "platform/message_box.h"

namespace {

std::string BenchPath() {
    return "/tmp/bench_layout_file_" + std::to_string(::getpid()) + ".pct";
}

void ReportMemory(benchmark::State& state) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["process_peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["time_per_entry"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The board of that many entries, saved once per size in a row of benchmarks.
const std::string& SavedBoard(benchmark::State& state) {
    static int64_t saved = 0;
    static const std::string path = BenchPath();
    if (saved != state.range(0)) {
        BuildLargeBoard(static_cast<int32_t>(state.range(0)));
        if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
        saved = state.range(0);
    }
    return path;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

void BM_SaveLayoutFile(benchmark::State& state) {
    const std::string& path = SavedBoard(state);
    for (auto _ : state) {
        if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
    }
    state.counters["file_KiB"] = static_cast<double>(FileBytes(path).size()) / 1024.0;
    ReportMemory(state);
}

// Saving with a given number of pieces put together side by side (1: one piece, still placed first);
// BM_SaveLayoutFile lets the board's size and the machine choose.
void BM_SaveLayoutFileInPieces(benchmark::State& state) {
    const std::string& path = SavedBoard(state);
    SetLayoutWritePiecesForTests(static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
    }
    SetLayoutWritePiecesForTests(0);
    ReportMemory(state);
}

// The floor of a save: the file's bytes put together in memory, one write and the fsync.
void BM_SaveFloor(benchmark::State& state) {
    const std::vector<uint8_t> bytes = FileBytes(SavedBoard(state));
    const std::string path = BenchPath() + ".floor";
    for (auto _ : state) {
        std::vector<uint8_t> built;
        built.reserve(bytes.size());
        built.insert(built.end(), bytes.begin(), bytes.end());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, built.data(), built.size()) != static_cast<ssize_t>(built.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        if (fd >= 0) ::close(fd);
    }
    std::remove(path.c_str());
}

void BM_ReadLayoutFile(benchmark::State& state) {
    const std::string& path = SavedBoard(state);
    for (auto _ : state) {
        if (ReadLayoutFile(path) != 0) state.SkipWithError("read failed");
    }
    if (LayoutHighestUsed() != state.range(0)) state.SkipWithError("wrong entry count");
    state.counters["pieces"] = LastLayoutReadPieces();  // 0: read entry by entry
    state.counters["threads"] = SideBySideThreads();
    ReportMemory(state);
}

// The floor of an open: one read of the file and the descrambling of each of its 16-bit words.
void BM_ReadFloor(benchmark::State& state) {
    const std::string& path = SavedBoard(state);
    std::vector<uint8_t> bytes;
    // The generator's words a block at a time, in a store that stays in the nearest cache.
    constexpr size_t kBlockWords = 2048;
    uint16_t words[kBlockWords];
    for (auto _ : state) {
        bytes = FileBytes(path);
        uint16_t generator = 1234;
        uint32_t sum = 0;
        const size_t total = bytes.size() / 2;
        for (size_t first = 0; first < total; first += kBlockWords) {
            const size_t count = std::min(kBlockWords, total - first);
            FillScrambleWords(generator, words, count);
            generator = words[count - 1];
            const uint8_t* in = bytes.data() + 2 * first;
            for (size_t i = 0; i < count; ++i) sum += static_cast<uint16_t>((in[2 * i] | (in[2 * i + 1] << 8)) ^ words[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The peak resident memory of a process that does nothing but open the saved board: this program run
// again with --open-only, which prints its own peak in KiB.
void BM_OpenPeakMemory(benchmark::State& state) {
    const std::string& path = SavedBoard(state);
    const std::string report = BenchPath() + ".rss";
    double peakKiB = 0;
    for (auto _ : state) {
        const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --open-only '" + path + "' > '" + report + "'";
        if (std::system(command.c_str()) != 0) state.SkipWithError("open failed");
        if (std::FILE* f = std::fopen(report.c_str(), "r")) {
            if (std::fscanf(f, "%lf", &peakKiB) != 1) state.SkipWithError("no report");
            std::fclose(f);
        }
    }
    std::remove(report.c_str());
    state.counters["open_peak_rss_MiB"] = peakKiB / 1024.0;
}

// The board's rows in the opposite order (row i moved to row highest + 1 - i, every link following):
// every parent and next-member link then leads back up the table, where the generated board's all
// lead down.
void ReverseLayoutRows() {
    const int32_t highest = LayoutHighestUsed();
    const auto moved = [&](int32_t row) { return row == 0 ? 0 : highest + 1 - row; };
    std::vector<LayoutEntry> rows(static_cast<size_t>(highest) + 1);
    for (int32_t i = 1; i <= highest; ++i) rows[static_cast<size_t>(i)] = LayoutEntryAt(i);
    FreeAllLayoutEntries();
    for (int32_t i = 1; i <= highest; ++i) {
        LayoutEntry e = rows[static_cast<size_t>(i)];
        if (e.Kind == ItemKind::Free) continue;
        e.Parent = moved(e.Parent);
        e.NextMember = moved(e.NextMember);
        if (e.Kind == ItemKind::Trace) {
            TraceRecord& t = TraceRecordAt(e.RecordIndex);
            t.End1 = moved(t.End1);
            t.End2 = moved(t.End2);
        } else if (e.Kind == ItemKind::Group) {
            GroupRecord& g = GroupRecordAt(e.RecordIndex);
            g.FirstMember = moved(g.FirstMember);
        } else if (e.Kind == ItemKind::BoardEdge) {
            BoardEdgeRecord& b = BoardEdgeRecordAt(e.RecordIndex);
            b.Previous = moved(b.Previous);
            b.Next = moved(b.Next);
        }
        SetLayoutEntryAt(e, moved(i));
    }
}

// The links check an open ends with, alone: on the generated board (links leading down the table)
// and, with the second argument 1, on the board with its rows reversed (every link leading back).
void BM_CheckLayoutFileLinks(benchmark::State& state) {
    BuildLargeBoard(static_cast<int32_t>(state.range(0)));
    if (state.range(1) != 0) ReverseLayoutRows();
    for (auto _ : state) {
        if (CheckLayoutFileLinks() != 0) state.SkipWithError("links refused");
    }
}

// Files crafted to find a reader that is not linear in its rows, `n` groups or rows each. Shape 0: n
// nested groups, each holding a trace from a node to itself (dropped on reading) and the next group.
// Shape 1: one group holding n groups that each hold only such a trace, so every one is left empty.
// Shape 2: a group of two corners and n corners naming it on no chain. Shape 3: a group of n / 2
// corners and n / 2 more naming it on chains of their own that run into its chain at its first member.
void BuildCraftedGroups(int32_t shape, int32_t n) {
    ResetTestLayout();
    PlaceOutline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    const int32_t node = PlaceCorner(100, 100, Layer::TopCopper);
    const int32_t other = PlaceCorner(200, 100, Layer::TopCopper);
    const auto selfTrace = [&] {
        const int32_t t = PlaceTrace(node, other, Layer::TopCopper, 10);
        TraceRecordAt(LayoutEntryAt(t).RecordIndex).End2 = node;
        return t;
    };
    GroupRecord plain;
    plain.Kind = GroupKind::Plain;
    const auto corners = [](int32_t count) {
        std::vector<int32_t> rows;
        for (int32_t k = 0; k < count; ++k) rows.push_back(PlaceCorner(k % 1000 * 10, k / 1000 * 10, Layer::TopCopper));
        return rows;
    };
    switch (shape) {
        case 0: {
            int32_t inner = PlaceGroup(plain, {selfTrace(), other});
            for (int32_t k = 1; k < n; ++k) inner = PlaceGroup(plain, {selfTrace(), inner});
            break;
        }
        case 1: {
            std::vector<int32_t> members;
            for (int32_t k = 0; k < n; ++k) members.push_back(PlaceGroup(plain, {selfTrace()}));
            members.push_back(other);
            PlaceGroup(plain, members);
            break;
        }
        case 2: {
            const int32_t group = PlaceGroup(plain, {node, other});
            for (int32_t row : corners(n)) MutableLayoutEntry(row).Parent = group;
            break;
        }
        default: {
            const std::vector<int32_t> chain = corners(n / 2);
            const int32_t group = PlaceGroup(plain, chain);
            for (int32_t row : corners(n / 2)) {
                MutableLayoutEntry(row).Parent = group;
                MutableLayoutEntry(row).NextMember = chain.front();
            }
            break;
        }
    }
}

// Opening each crafted file; `undone` says whether the note was due (shapes 2 and 3).
void BM_OpenCraftedGroups(benchmark::State& state) {
    const auto shape = static_cast<int32_t>(state.range(0));
    const auto n = static_cast<int32_t>(state.range(1));
    const std::string path = BenchPath();
    BuildCraftedGroups(shape, n);
    if (WriteLayoutFileToPath(path) != 0) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (ReadLayoutFile(path) != 0) state.SkipWithError("read failed");
    }
    state.counters["undone"] = LastLayoutReadUndidGroups() ? 1 : 0;
    state.counters["rows"] = LayoutHighestUsed();
    std::remove(path.c_str());
}

// The 100k board with everything but its outline deleted, saved as the writer did before it numbered
// densely (every row under its own number, up to 100,000, in a file of a few hundred bytes): it opens
// with the outline's four markers.
void BM_OpenOldNumberedDeletedBoard(benchmark::State& state) {
    const std::string path = BenchPath();
    BuildLargeBoard(kLargeBoardEntries);
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind == ItemKind::Free || e.Kind == ItemKind::BoardEdge) continue;
        DeleteItem(e.Kind, e.RecordIndex);
        FreeLayoutEntry(i);
    }
    BinaryFile file;
    bool written = OpenBinaryFileForWriting(path, &file) == 0 && WriteLayoutFileHeader(file, path) == 0;
    for (int32_t i = 1; i <= LayoutHighestUsed() && written; ++i) written = WriteLayoutToFile(file, i, LayoutEntryAt(i)) == 0;
    if (CloseBinaryFile(&file) != 0 || !written) state.SkipWithError("save failed");
    state.counters["highest_number"] = LayoutHighestUsed();
    state.counters["file_bytes"] = static_cast<double>(FileBytes(path).size());
    for (auto _ : state) {
        if (ReadLayoutFile(path) != 0) state.SkipWithError("read failed");
    }
    int32_t markers = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) markers += LayoutEntryAt(i).Kind == ItemKind::BoardEdge ? 1 : 0;
    state.counters["markers"] = markers;
    state.counters["rows"] = LayoutHighestUsed();
    std::remove(path.c_str());
}

void BoardSizes(benchmark::internal::Benchmark* b) {
    for (int32_t entries : {kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}) b->Arg(entries);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_SaveLayoutFile)->Apply(BoardSizes);
BENCHMARK(BM_SaveFloor)->Apply(BoardSizes);
BENCHMARK(BM_SaveLayoutFileInPieces)
    ->ArgsProduct({{kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}, {1, 2, 3, 4, 8}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLayoutFile)->Apply(BoardSizes);
BENCHMARK(BM_ReadFloor)->Apply(BoardSizes);
BENCHMARK(BM_CheckLayoutFileLinks)
    ->ArgsProduct({{kSmallBoardEntries, kLargeBoardEntries, kHugeBoardEntries}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPeakMemory)->Apply(BoardSizes)->Iterations(1);
BENCHMARK(BM_OpenCraftedGroups)->ArgsProduct({{0, 1, 2, 3}, {20000, 50000, 100000, 200000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOldNumberedDeletedBoard)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    if (argc == 3 && std::string(argv[1]) == "--open-only") {
        const int16_t code = ReadLayoutFile(argv[2]);
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        return code == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(BenchPath().c_str());
    return 0;
}
