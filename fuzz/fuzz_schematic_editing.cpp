// libFuzzer target for the schematic file's promise that every schematic the program can hold reads
// back from its saved file as the same sheets: each input's bytes choose a sequence of editing commands
// (random_editing in the schematic document's tests, drags that merge selected nodes and grouping after
// them among them), run on a new schematic with the group links and the selection list checked after
// every command and a save and a reopen after every 6 commands. Broken links, a reopen that refuses
// the file or gives other sheets, and any internal-error box (a walk that met broken group links
// among them) abort with the commands that led there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "tests/schematic_document/random_editing.h"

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
    // A window of 800 by 600 pixels at a tenth of a pixel per mil, for the band selections.
    View().Zoom = 0.1f;
    View().ViewWidth = 800;
    View().ViewHeight = 600;
    wiremill::InstallSchematicProgramRoles();
    wiremill::InitNetList();
    wiremill::NewSchematic();
    wiremill::SetFixedSaveSeed(77);
    fuzz_input::MakeInputFile("fuzz-schematic-editing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    random_editing::ByteChoices choices(data, size);
    const std::string fault = random_editing::RunEditingSession(choices, 400, 6, fuzz_input::Path());
    if (!fault.empty()) {
        std::fprintf(stderr, "%s", fault.c_str());
        std::abort();
    }
    return 0;
}
