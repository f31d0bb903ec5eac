// libFuzzer target for the reader of a schematic file's netlist block: each input is written to a
// temporary file and read as a linked schematic, which must be refused or accepted without crashing,
// hanging or growing without bound.
#include <cstdint>
#include <string>

#include "layout_document/layout_roles.h"
#include "fuzz/fuzz_input_file.h"
#include "layout_document/linked_netlist.h"
#include "netlist_export/netlist_reading.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallLayoutProgramRoles();
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    InitNetList();
    fuzz_input::MakeInputFile("fuzz-schematic");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz_input::WriteInput(data, size);
    int32_t errors = 0;
    int32_t warnings = 0;
    ReadNetListFromSchematicFile(path, &errors, &warnings);
    return 0;
}
