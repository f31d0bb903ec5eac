// The item property commands of the schematic program: each copies the item's record into the dialog
// transfer, shows its dialog and applies the edited copy with one undo step, to the item or to every
// selected item of its kind. Owns the transfer and the heights and pin number the dialogs remember
// for the whole run.
#pragma once

#include <cstdint>

#include "schematic_document/item_arc.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"

namespace wiremill {

struct PropertiesDialogTransfer {
    int32_t SelectedCount = 0;
    int16_t Cancelled = 0;  // -1 after Cancel, 0 after OK
    PinRecord Pin;
    SchematicTextRecord Text;
    SchematicRectRecord Rect;
    SchematicLineRecord Line;
    SchematicArcRecord Arc;
    SchematicGroupRecord Group;
    int32_t GroupRecordIndex = 0;
};

// The heights shown for an empty label and the pin number the pin dialog offers next.
struct RememberedPropertyValues {
    int32_t ComponentValueHeight = 60;
    int32_t PartIDHeight = 60;
    int32_t SymbolNetNameHeight = 60;
    int32_t PinNameHeight = 60;
    int32_t PinNumberHeight = 60;
    int16_t NextPinNumber = 1;
};

PropertiesDialogTransfer& DialogTransfer();
RememberedPropertyValues& RememberedValues();
// Start-up: the remembered values at their start.
void InitPropertiesCommands();

void EditGroupProperties(int32_t slot);
void EditComponentProperties(int32_t slot);
void EditSymbolProperties(int32_t slot);
void EditPinProperties(int32_t slot);
void EditTextProperties(int32_t slot);
void EditRectProperties(int32_t slot);
void EditLineProperties(int32_t slot);
void EditArcProperties(int32_t slot);

// The first pin of the group's member chain; 0 when it has none.
int32_t FindSymbolPin(int32_t groupSlot);

}  // namespace wiremill
