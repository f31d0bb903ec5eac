#include "schematic_editor/component_commands.h"

#include "schematic_document/schematic_types.h"
#include "schematic_document/selection_commands.h"
#include "schematic_editor/properties.h"

namespace wiremill {

ComponentMenuStates GetComponentMenuStates() {
    ComponentMenuStates s;
    int16_t singleKind = 0;
    int32_t singleSlot = 0;
    const bool single = IsSingleGroupSelected(&singleKind, &singleSlot) != 0;
    const bool component = single && singleKind == SchematicGroupKind::Component;
    const bool symbol = single && singleKind == SchematicGroupKind::Symbol;
    s.RotateAndFlip = component || symbol;
    int32_t pins = 0;
    const bool several = AreSeveralItemsSelected(&pins) != 0;
    s.GroupComponent = several && pins >= 1;
    s.GroupSymbol = several && pins == 1;
    s.UngroupComponent = component;
    s.UngroupSymbol = symbol;
    int16_t selectedKind = 0;
    const bool group = GetSelectedGroupKind(&selectedKind) != 0;
    s.SaveComponent = group && selectedKind == SchematicGroupKind::Component;
    s.SaveSymbol = group && selectedKind == SchematicGroupKind::Symbol;
    return s;
}

void ShowComponentPropertiesOfSelection() {
    int16_t kind = 0;
    int32_t slot = 0;
    if (IsSingleGroupSelected(&kind, &slot) != 0) EditGroupProperties(slot);
}

void ShowSymbolPropertiesOfSelection() {
    int16_t kind = 0;
    int32_t slot = 0;
    if (IsSingleGroupSelected(&kind, &slot) != 0 && kind == SchematicGroupKind::Symbol) EditSymbolProperties(slot);
}

}  // namespace wiremill
