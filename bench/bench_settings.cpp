// The settings store with a large settings file: a program's start (a fresh store reading 70 keys), the
// save of a group of 30 keys with one of them changed, and a key read again with the file unchanged.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;

constexpr char kApp[] = "Tracemill";
constexpr int kKeysRead = 70;

class SettingsFolder {
   public:
    explicit SettingsFolder(int64_t bytes) {
        char name[] = "/tmp/bench_settings_XXXXXX";
        path_ = ::mkdtemp(name) != nullptr ? name : "/tmp/bench_settings";
        platform::SetSettingsFolder(path_);
        std::ofstream out(platform::SettingsFilePath(kApp), std::ios::binary);
        out << "[Startup]\n";
        for (int i = 0; i < kKeysRead; ++i) out << "Key" << i << "=" << i << "\n";
        out << "[Filler]\n";
        for (int64_t written = 0, i = 0; written < bytes; ++i) {
            const std::string line = "Filler" + std::to_string(i) + "=\"a value, with words to fill the line\"\n";
            out << line;
            written += static_cast<int64_t>(line.size());
        }
        out.close();
        // Older than a step of the system's file clock, as a settings file at a program's start is.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~SettingsFolder() {
        platform::SetSettingsFolder("");
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
    const std::string& Path() const { return path_; }

   private:
    std::string path_;
};

void ReadKeys() {
    for (int i = 0; i < kKeysRead; ++i)
        benchmark::DoNotOptimize(platform::GetSetting(kApp, "Startup", "Key" + std::to_string(i), ""));
}

void BM_StartWithSettingsFile(benchmark::State& state) {
    const SettingsFolder folder(state.range(0) << 20);
    for (auto _ : state) {
        platform::SetSettingsFolder(folder.Path());  // a new run
        ReadKeys();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void BM_SaveGroupOfKeys(benchmark::State& state) {
    const SettingsFolder folder(state.range(0) << 20);
    ReadKeys();
    int round = 0;
    for (auto _ : state) {
        const platform::SettingsBatch batch;
        for (int i = 0; i < 30; ++i)
            platform::SaveSetting(kApp, "Startup", "Key" + std::to_string(i), i == 0 ? std::to_string(++round) : std::to_string(i));
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void BM_ReadKeyOfUnchangedFile(benchmark::State& state) {
    const SettingsFolder folder(state.range(0) << 20);
    ReadKeys();
    for (auto _ : state) benchmark::DoNotOptimize(platform::GetSetting(kApp, "Startup", "Key69", ""));
}

}  // namespace

BENCHMARK(BM_StartWithSettingsFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGroupOfKeys)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKeyOfUnchangedFile)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
