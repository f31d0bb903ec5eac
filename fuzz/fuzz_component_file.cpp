// libFuzzer target for the component file reader: each input is written to a temporary file, read
// into the temp component list and, when accepted, placed into the layout and undone, so that the
// links the reader let through are walked as a placement walks them. No input may crash, hang or
// grow without bound. Every message box is answered at once.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/component_files.h"
#include "components/temp_component.h"
#include "layout_document/document_tables.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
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
    InitComponentLists();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-component-XXXXXX";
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
    if (ReadComponentFileIntoTempList(g_path) == 0) {
        Rect moved;
        RotateTempComponent(2);
        MoveTempComponentTo({1000, 1000}, &moved);
        ClearUndoList();
        CopyComponentListToLayout();
        ClearSelection();
        Undo();
    }
    ClearTempComponentList();
    ClearUndoList();
    ClearLayout();
    return 0;
}
