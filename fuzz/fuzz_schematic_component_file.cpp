// libFuzzer target for the schematic program's component and symbol file reader: each input is read
// into the temp component list and, when accepted, turned, moved and placed into a sheet, its group
// trees selected as a click selects them, and undone, so that the links the reader let through are
// walked as a placement walks them. No input may crash, hang or grow without bound.
#include <cstdint>
#include <string>

#include "components/component_files.h"
#include "fuzz/fuzz_input_file.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "schematic_document/component_files.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/temp_component.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    wiremill::InstallSchematicProgramRoles();
    wiremill::InitNetList();
    wiremill::InitComponentLists();
    wiremill::NewSchematic();
    fuzz_input::MakeInputFile("fuzz-schematic-component-file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (wiremill::ReadComponentFileIntoTempList(fuzz_input::WriteInput(data, size)) == 0) {
        gdi::Rect moved;
        wiremill::RotateTempComponent(wiremill::ComponentOrientation::FlipRightToLeft);
        wiremill::RotateTempComponent(wiremill::ComponentOrientation::BodyAndTextRight);
        wiremill::MoveTempComponentTo({1000, 1000}, &moved);
        ClearUndoList();
        wiremill::CopyComponentListToLayout();
        wiremill::ClearSelection();
        for (int32_t slot = 1; slot <= wiremill::LayoutHighestUsed(); ++slot)
            if (wiremill::IsEntryInUse(slot)) wiremill::SelectEntryWithGroup(slot);
        wiremill::ClearSelection();
        wiremill::Undo();
    }
    ClearTempComponentList();
    ClearUndoList();
    wiremill::NewSchematic();
    return 0;
}
