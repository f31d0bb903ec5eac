// libFuzzer target for the layout file reader: each input is written to a temporary file and read
// with ReadLayoutFile, which must refuse or accept it without crashing, hanging or growing without
// bound. Every message box is answered at once, so none can block a run.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "layout_document/document_tables.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    fuzz_input::MakeInputFile("fuzz-layout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz_input::WriteInput(data, size);
    ReadLayoutFile(path);
    return 0;
}
