// libFuzzer target for the pricing file reader: each input is written to a temporary file and loaded
// with LoadPricingFileFrom (header, tables and named rates) and checked with IsPricingFileValid; both
// must refuse or accept it without crashing, hanging or growing without bound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layout_document/layout_roles.h"
#include "ordering/order_clock.h"
#include "ordering/pricing_file.h"
#include "platform/message_box.h"

namespace {

std::string g_path;

void RemoveInputFile() {
    if (!g_path.empty()) std::remove(g_path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallLayoutProgramRoles();
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    OrderMoment today;
    today.Year = 2030;
    today.Month = 6;
    today.Day = 15;
    SetOrderMomentForTests(&today);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-pricing-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    g_path = pattern;
    std::atexit(RemoveInputFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    IsPricingFileValid(g_path);
    LoadPricingFileFrom(g_path);
    int32_t handling = 0;
    std::string zone;
    FindCountryShipping("Canada", &handling, &zone);
    return 0;
}
