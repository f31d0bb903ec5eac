// libFuzzer target for the custom pads file reader: each input is read as the file's text into a
// freshly built pad library and written back; reading what was written must give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layout_document/layout_roles.h"
#include "components/pad_library.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallLayoutProgramRoles();
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildPadLibrary();
    ReadCustomPadsText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = GetCustomPadsFileText();
    BuildPadLibrary();
    ReadCustomPadsText(written);
    if (GetCustomPadsFileText() != written) std::abort();
    return 0;
}
