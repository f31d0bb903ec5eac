// libFuzzer target for the promise that every board the layout program can hold keeps its links whole
// and reads back from its saved file as the same board: each input's bytes choose a sequence of
// editing commands (layout_editing_session in the layout document's tests), run on a new layout with
// the links checked after every command and a save and a reopen after every 6 commands. A broken
// link, a reopen that refuses the file or gives another board, and any internal-error box abort with
// the commands that led there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "layout_document/document_tables.h"
#include "layout_document/layout_roles.h"
#include "layout_document/new_layout.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"
#include "tests/layout_document/layout_editing_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Questions are answered Yes, as a person merging items would; an internal error is a fault.
    platform::SetMessageBoxSink([](const platform::MessageBoxCall& box) {
        if (box.text.rfind("Invalid", 0) == 0) {
            std::fprintf(stderr, "internal error box: %s\n", box.text.c_str());
            std::abort();
        }
        return box.buttons == platform::Buttons::YesNo || box.buttons == platform::Buttons::YesNoCancel
                   ? platform::Answer::Yes
                   : platform::Answer::Ok;
    });
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    // A window of 800 by 600 pixels at a tenth of a pixel per mil, for the bands and the merges.
    View().Zoom = 0.1f;
    View().ViewWidth = 800;
    View().ViewHeight = 600;
    NewLayout();
    fuzz_input::MakeInputFile("fuzz-layout-editing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    layout_editing::ByteChoices choices(data, size);
    const layout_editing::SessionOutcome outcome =
        layout_editing::RunEditingSession(choices, 400, 6, fuzz_input::Path());
    if (!outcome.Fault.empty()) {
        std::fprintf(stderr, "%s", outcome.Fault.c_str());
        std::abort();
    }
    return 0;
}
