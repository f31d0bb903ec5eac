/*
 * Puts the layout program's component file procedures into the program roles, so shared code
 * reads, turns, moves and copies components through them and asks for a source's names.
 */
#include "components/component_roles.h"

#include "components/component_files.h"
#include "components/temp_component.h"
#include "layout_document/program_roles.h"

void AddComponentFileRoles(ProgramRoles& roles) {
    roles.ReadComponentFileIntoTempList = ReadComponentFileIntoTempList;
    roles.MoveTempComponentTo = MoveTempComponentTo;
    roles.RotateTempComponent = RotateTempComponent;
    roles.CopyComponentListToLayout = CopyComponentListToLayout;
    roles.ComponentNames = [](int16_t source) -> const std::vector<std::string>& {
        // A static empty list, so a source other than 0 or 1 still gets a reference that outlives
        // the call.
        static const std::vector<std::string> kNone;
        if (source == 0) return LibraryComponentNames();
        if (source == 1) return CustomComponentNames();
        return kNone;
    };
}
