// libFuzzer target for the schematic program's file reader: each input is written to a temporary
// file and opened as a schematic, which must be refused or accepted without crashing, hanging or
// growing without bound. A refused file leaves a new schematic behind.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "platform/message_box.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    wiremill::InstallSchematicProgramRoles();
    wiremill::InitNetList();
    wiremill::NewSchematic();
    fuzz_input::MakeInputFile("fuzz-schematic-file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wiremill::ReadSchematicFile(fuzz_input::WriteInput(data, size));
    return 0;
}
