// libFuzzer target for the favourites file reader: each input is read as the file's text and written
// back; reading what was written must give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "components/component_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadFavoriteComponentsText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = GetFavoriteComponentsText();
    ReadFavoriteComponentsText(written);
    if (GetFavoriteComponentsText() != written) std::abort();
    return 0;
}
