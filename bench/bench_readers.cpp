// The readers of outside files at the sizes their bounds let through:
// - the pricing file with ever more country records (or rate records) up to the largest file under
//   its 4 MB bound, at four sizes each twice the last, so that the time is seen to grow with the size;
// - the three netlist text dialects on valid files of many parts, nets and connections, and on a
//   300 MB sparse file with a line end every 120,000 bytes, which each refuses;
// - both programs' favourites files: 16 MB of one-character lines, and 16 MB of valid lines, many
//   more than the favourites list holds.
// The memory benchmarks run the reader once in a child process and report its peak resident memory
// (peak_rss_MiB), what it held before the read began (start_rss_MiB, inherited from the bench) and
// the difference (read_MiB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "components/component_files.h"
#include "layout_document/layout_roles.h"
#include "layout_document/linked_netlist.h"
#include "netlist_export/netlist_reading.h"
#include "ordering/pricing_file.h"
#include "platform/message_box.h"
#include "schematic_document/component_files.h"
#include "tests/support/peak_memory.h"
#include "tests/support/pricing_writer.h"

namespace {

std::string g_folder;

std::string BenchFile(const std::string& name) {
    return g_folder + "/" + name;
}
std::string CustomFilesFolder() {
    return g_folder + "/";
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// ---- The pricing file ----

// A country record of 46 bytes: "*Country 000001", zone "B", handling "2500".
PricingRecord CountryRecord(int64_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "*Country %06lld", static_cast<long long>(n % 1000000));
    return {name, "B", "2500"};
}
// A rate record of 32 bytes that no rule looks up: "Rate 000001", "1", "1".
PricingRecord RateRecord(int64_t n) {
    char key[32];
    std::snprintf(key, sizeof key, "Rate %06lld", static_cast<long long>(n % 1000000));
    return {key, "1", "1"};
}
constexpr int64_t kCountryRecordBytes = 46;
constexpr int64_t kRateRecordBytes = 32;

// The standard file with `count` extra records (rates before the named ones, so that every named rate
// is found only after them; countries after).
std::string WritePricing(int64_t count, bool rates) {
    PricingFileContents contents;
    contents.records = StandardPricingRecords();
    std::vector<PricingRecord> extra;
    for (int64_t i = 1; i <= count; ++i) extra.push_back(rates ? RateRecord(i) : CountryRecord(i));
    if (rates)
        contents.records.insert(contents.records.begin(), extra.begin(), extra.end());
    else
        contents.records.insert(contents.records.end(), extra.begin(), extra.end());
    const std::string path = BenchFile(std::string("Pricing-") + (rates ? "rates-" : "countries-") +
                                       std::to_string(count) + ".dat");
    if (!std::filesystem::exists(path)) WritePricingFile(path, contents);
    return path;
}

// The most extra records of one kind that keep the file within its bound.
int64_t MostExtraRecords(bool rates) {
    PricingFileContents contents;
    contents.records = StandardPricingRecords();
    const int64_t base = static_cast<int64_t>(BuildPricingFile(contents).size());
    return (kMaxPricingFileBytes - base) / (rates ? kRateRecordBytes : kCountryRecordBytes);
}

void LoadPricing(benchmark::State& state, bool rates) {
    const std::string path = WritePricing(state.range(0), rates);
    for (auto _ : state)
        if (LoadPricingFileFrom(path) != 0) state.SkipWithError("the pricing file did not load");
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadPricingFileCountries(benchmark::State& state) {
    LoadPricing(state, false);
}
void BM_LoadPricingFileRates(benchmark::State& state) {
    LoadPricing(state, true);
}

// ---- The netlist text files ----

constexpr int kOwn = 2;
constexpr int kPads = 3;
constexpr int kMultiwire = 5;

// A valid netlist of `parts` parts, one connection each, four connections to a net.
std::string WriteNetlist(int linkType, int32_t parts) {
    std::string text;
    const int32_t nets = (parts + 3) / 4;
    const auto net = [](int32_t part) { return (part - 1) / 4 + 1; };
    if (linkType == kOwn) {
        text = "\"TRACEMILL NETLIST\"\n\"Bench\"\n1\n0\n0\n\"\"\n\"\"\n\"\"\n\"PART IDS TABLE\"\n";
        for (int32_t p = 1; p <= parts; ++p) text += "\"U" + std::to_string(p) + "\" \"74HC00\" \"\"\n";
        text += "\n\"NET NAMES TABLE\"\n";
        for (int32_t n = 1; n <= nets; ++n) text += "\"N" + std::to_string(n) + "\" " + std::to_string(4 * n - 3) + "\n";
        text += "\n\"NET CONNECTIONS TABLE\"\n";
        for (int32_t p = 1; p <= parts; ++p) {
            const int32_t next = p % 4 == 0 || p == parts ? 0 : p + 1;
            text += std::to_string(net(p)) + " " + std::to_string(p) + " 1 " + std::to_string(next) + "\n";
        }
    } else if (linkType == kPads) {
        text = "*PADS-PCB*\n*PART*\n";
        for (int32_t p = 1; p <= parts; ++p) text += "U" + std::to_string(p) + " 74HC00\n";
        text += "\n*NET*\n";
        for (int32_t n = 1; n <= nets; ++n) {
            text += "*SIGNAL* N" + std::to_string(n) + "\n";
            for (int32_t p = 4 * n - 3; p <= 4 * n && p <= parts; ++p) text += "U" + std::to_string(p) + ".1 ";
            text += "\n";
        }
        text += "*END*\n";
    } else {
        for (int32_t p = 1; p <= parts; ++p)
            text += "N" + std::to_string(net(p)) + " U" + std::to_string(p) + " 1\n";
        text += "-1\n";
    }
    const std::string path = BenchFile("netlist-" + std::to_string(linkType) + "-" + std::to_string(parts) + ".net");
    if (!std::filesystem::exists(path)) WriteText(path, text);
    return path;
}

// 300 MB of zero bytes with a line end every 120,000 bytes, nearly all of it holes.
std::string SparseNetlist() {
    const std::string path = BenchFile("sparse.net");
    if (std::filesystem::exists(path)) return path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const off_t size = off_t{300} << 20;
    bool made = fd >= 0 && ::ftruncate(fd, size) == 0;
    for (off_t at = 119999; made && at < size; at += 120000) made = ::pwrite(fd, "\n", 1, at) == 1;
    if (fd >= 0) ::close(fd);
    return path;
}

std::string ReadNetlist(const std::string& path, int linkType) {
    int32_t errors = 0;
    int32_t warnings = 0;
    const int16_t code = ReadNetListFromFile(path, static_cast<int16_t>(linkType), &errors, &warnings);
    return std::to_string(code) + " " + LastNetListError();
}

void BM_ReadNetlistText(benchmark::State& state) {
    const int linkType = static_cast<int>(state.range(0));
    const auto parts = static_cast<int32_t>(state.range(1));
    const std::string path = WriteNetlist(linkType, parts);
    for (auto _ : state)
        if (ReadNetlist(path, linkType) != "0 ") state.SkipWithError("the netlist did not load");
    state.SetItemsProcessed(state.iterations() * parts);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}

void ReportPeak(benchmark::State& state, const ChildPeak& peak) {
    state.counters["start_rss_MiB"] = peak.startMiB;
    state.counters["peak_rss_MiB"] = peak.peakMiB;
    state.counters["read_MiB"] = peak.peakMiB - peak.startMiB;
}

void BM_RefuseSparseNetlist(benchmark::State& state) {
    const int linkType = static_cast<int>(state.range(0));
    const std::string path = SparseNetlist();
    for (auto _ : state)
        if (ReadNetlist(path, linkType).rfind("114 ", 0) != 0) state.SkipWithError("the sparse file was not refused");
    ReportPeak(state, RunInChildMeasuringPeak([&] { return ReadNetlist(path, linkType); }));
}

void BM_ReadNetlistTextPeakMemory(benchmark::State& state) {
    const int linkType = static_cast<int>(state.range(0));
    const std::string path = WriteNetlist(linkType, static_cast<int32_t>(state.range(1)));
    ChildPeak peak;
    for (auto _ : state) peak = RunInChildMeasuringPeak([&] { return ReadNetlist(path, linkType); });
    if (peak.result != "0 ") state.SkipWithError("the netlist did not load");
    ReportPeak(state, peak);
}

// ---- Favourites ----

constexpr int64_t kFavouritesFileBytes = 16 << 20;

std::string FavouritesText(bool valid) {
    std::string text;
    text.reserve(kFavouritesFileBytes + 32);
    for (int64_t n = 0; static_cast<int64_t>(text.size()) < kFavouritesFileBytes; ++n)
        text += valid ? " 1 Component " + std::to_string(n) + "\r\n" : std::string("x\n");
    text.resize(kFavouritesFileBytes);
    return text;
}

// Both programs' favourites files, written into the custom files folder.
void WriteFavourites(bool valid) {
    const std::string text = FavouritesText(valid);
    WriteText(BenchFile("FavoritePCBComponents.cfg"), text);
    WriteText(BenchFile("FavoriteSchComponents.cfg"), text);
}

int32_t UsedFavourites() {
    int32_t used = 0;
    for (int32_t slot = 1; slot <= FavoriteCapacity(); ++slot) used += FavoriteAt(slot).Source != -1 ? 1 : 0;
    return used;
}

std::string ReadFavourites(bool schematic) {
    const int16_t code = schematic ? wiremill::ReadFavoriteComponentsFile() : ReadFavoriteComponentsFile();
    return std::to_string(code) + " " + std::to_string(UsedFavourites());
}

// range(0): 0 Tracemill, 1 Wiremill; range(1): 0 one-character lines, 1 valid lines.
void BM_ReadFavorites(benchmark::State& state) {
    const bool schematic = state.range(0) != 0;
    WriteFavourites(state.range(1) != 0);
    std::string result;
    for (auto _ : state) result = ReadFavourites(schematic);
    state.counters["favourites"] = std::strtod(result.substr(result.find(' ') + 1).c_str(), nullptr);
    ClearFavoriteComponents();  // the child starts from an empty list
    ReportPeak(state, RunInChildMeasuringPeak([&] { return ReadFavourites(schematic); }));
    state.SetBytesProcessed(state.iterations() * kFavouritesFileBytes);
}

}  // namespace

// First, while the bench process holds no tables of earlier reads.
BENCHMARK(BM_ReadNetlistTextPeakMemory)
    ->ArgsProduct({{kOwn, kPads, kMultiwire}, {100000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNetlistText)
    ->ArgsProduct({{kOwn, kPads, kMultiwire}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseSparseNetlist)->Arg(kOwn)->Arg(kPads)->Arg(kMultiwire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFavorites)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    char folder[] = "/tmp/bench_readers_XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    g_folder = folder;
    ProgramRoles roles = WindowlessProgramRoles();
    roles.GetCustomFilesDirectory = CustomFilesFolder;
    SetProgramRoles(roles);
    InitNetList();

    // Four sizes up to the largest file under the bound, each twice the one before (known only once
    // the standard records can be built, so registered here).
    for (bool rates : {false, true}) {
        const int64_t most = MostExtraRecords(rates);
        auto* b = benchmark::RegisterBenchmark(rates ? "BM_LoadPricingFileRates" : "BM_LoadPricingFileCountries",
                                               rates ? BM_LoadPricingFileRates : BM_LoadPricingFileCountries);
        for (int64_t count : {most / 8, most / 4, most / 2, most}) b->Arg(count);
        b->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
