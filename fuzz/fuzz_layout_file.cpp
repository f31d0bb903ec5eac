// libFuzzer target for the layout file reader: each input is written to a temporary file and read
// with ReadLayoutFile, which must refuse or accept it without crashing, hanging or growing without
// bound. Every message box is answered at once, so none can block a run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layout_document/document_tables.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "platform/message_box.h"

namespace {

std::string g_path;

void RemoveInputFile() {
    if (!g_path.empty()) std::remove(g_path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-layout-XXXXXX";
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
    ReadLayoutFile(g_path);
    return 0;
}
