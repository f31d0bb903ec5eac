// libFuzzer target for the reader of the "Multiwire" netlist text format: each input is read as the file's
// bytes, which must be refused with a message or accepted without crashing, hanging or growing
// without bound.
#include <cstdint>
#include <string>

#include "layout_document/layout_roles.h"
#include "layout_document/linked_netlist.h"
#include "netlist_export/netlist_text_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallLayoutProgramRoles();
    InitNetList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadMultiwireNetListText(text);
    return 0;
}
