// libFuzzer target for the settings files' text: each input is read as a settings file and its keys
// written back as the store writes them (section by section); reading what was written must give the
// same keys with the same values.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_text.h"

namespace {

std::map<std::string, std::optional<std::string>> Values(const std::vector<platform::IniEntry>& entries) {
    std::map<std::string, std::optional<std::string>> values;
    for (const platform::IniEntry& entry : entries) values[entry.Name] = platform::ReadIniValue(entry.Written);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<platform::IniEntry> read =
        platform::ParseIniText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<platform::IniEntry> again = platform::ParseIniText(platform::FormatIniText(read));
    if (again.size() != read.size() || Values(again) != Values(read)) std::abort();
    return 0;
}
