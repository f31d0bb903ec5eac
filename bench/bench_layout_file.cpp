// Saving and reading the generated layout of 100,000 entries (large_board.h). Reports the time per
// entry and the peak resident memory of the process (getrusage).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/large_board.h"
#include "layout_document/document_tables.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "platform/message_box.h"

namespace {

std::string BenchPath() {
    return "/tmp/bench_layout_file_" + std::to_string(::getpid()) + ".pct";
}

void ReportMemory(benchmark::State& state) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["time_per_entry"] = benchmark::Counter(
        kLargeBoardEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveLayoutFile(benchmark::State& state) {
    BuildLargeBoard();
    const std::string path = BenchPath();
    for (auto _ : state) {
        if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
    }
    state.counters["file_KiB"] = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        state.counters["file_KiB"] = static_cast<double>(std::ftell(f)) / 1024.0;
        std::fclose(f);
    }
    ReportMemory(state);
}

void BM_ReadLayoutFile(benchmark::State& state) {
    BuildLargeBoard();
    const std::string path = BenchPath();
    if (SaveLayoutFile(path) != 0) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (ReadLayoutFile(path) != 0) state.SkipWithError("read failed");
    }
    if (LayoutHighestUsed() != kLargeBoardEntries) state.SkipWithError("wrong entry count");
    ReportMemory(state);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_SaveLayoutFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLayoutFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
